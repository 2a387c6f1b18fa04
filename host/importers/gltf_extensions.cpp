#include "importers/gltf_extensions.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace XSI::host::import {
namespace {

uint32_t LittleEndian(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// The JSON of a glTF file: the file itself, or the first chunk of a GLB.
std::string GltfJson(const std::string& bytes) {
    if (bytes.size() < 20 || bytes.compare(0, 4, "glTF") != 0) return bytes;
    const uint32_t length = LittleEndian(bytes, 12);
    if (bytes.compare(16, 4, "JSON") != 0 || 20 + size_t{length} > bytes.size()) return {};
    return bytes.substr(20, length);
}

}  // namespace

std::vector<double> GltfEmissiveStrengths(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const nlohmann::json document = nlohmann::json::parse(GltfJson(bytes), nullptr, false);
    std::vector<double> strengths;
    if (!document.is_object() || !document.contains("materials") || !document["materials"].is_array()) return strengths;
    for (const nlohmann::json& material : document["materials"]) {
        double strength = 1.0;
        const nlohmann::json::json_pointer pointer("/extensions/KHR_materials_emissive_strength/emissiveStrength");
        if (material.is_object() && material.contains(pointer) && material[pointer].is_number()) {
            strength = material[pointer].get<double>();
        }
        strengths.push_back(strength);
    }
    return strengths;
}

}  // namespace XSI::host::import
