/*
 * Extracts the emissive strengths of a glTF file's materials by parsing its JSON separately from
 * assimp. GltfJson finds the text in either container, and GltfEmissiveStrengths reads the values
 * from it. Unreadable or malformed input ends as an empty result, not an exception.
 */
#include "importers/gltf_extensions.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace XSI::host::import {
namespace {

// Built from the top byte down, so the machine's byte order does not matter: 01 02 00 00 gives
// 513.
uint32_t LittleEndian(const char* bytes) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[i]);
    return value;
}

// The JSON of a glTF file: the whole file, or the first chunk of a binary glTF (GLB), read
// without its binary chunk.
std::string GltfJson(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // The 12-byte GLB header, then the first chunk's length (at 12) and type (at 16).
    char head[20] = {};
    file.read(head, sizeof head);
    if (file.gcount() == sizeof head && std::memcmp(head, "glTF", 4) == 0) {
        if (std::memcmp(head + 16, "JSON", 4) != 0) return {};
        std::string json(LittleEndian(head + 12), '\0');
        file.read(json.data(), static_cast<std::streamsize>(json.size()));
        json.resize(static_cast<size_t>(file.gcount()));
        return json;
    }
    // A file under 20 bytes has set the fail bit, and seekg would do nothing until it is cleared.
    file.clear();
    file.seekg(0);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace

std::vector<double> GltfEmissiveStrengths(const std::string& path) {
    const nlohmann::json document = nlohmann::json::parse(GltfJson(path), nullptr, false);
    std::vector<double> strengths;
    if (!document.is_object() || !document.contains("materials") || !document["materials"].is_array()) return strengths;
    for (const nlohmann::json& material : document["materials"]) {
        double strength = 1.0;
        const nlohmann::json::json_pointer pointer("/extensions/KHR_materials_emissive_strength/emissiveStrength");
        if (material.is_object() && material.contains(pointer) && material[pointer].is_number()) {
            strength = material[pointer].get<double>();
        }
        // Materials without a usable number still get an entry, so indices match the file's
        // materials.
        strengths.push_back(strength);
    }
    return strengths;
}

}  // namespace XSI::host::import
