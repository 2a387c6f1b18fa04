#pragma once
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

// A reader of the PLY side files as the writer means them, in either encoding: the header's
// lines, then every vertex row as the floats of its properties and every face as its three
// rows. A reader of its own, so that a test sees what a file holds field by field.
namespace ostrake::testing {

struct PlyContent {
    std::vector<std::string> header;  // the lines up to "end_header"
    bool binary = false;
    int64_t vertexCount = -1, faceCount = -1;
    std::vector<std::vector<float>> rows;
    std::vector<std::array<uint32_t, 3>> faces;
    // The body held exactly the counts' rows and faces, every face of three corners.
    bool wellFormed = false;
};

namespace ply_detail {

inline uint32_t LittleEndian32(const unsigned char* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

inline bool ReadBinaryBody(const std::string& bytes, size_t at, int properties, PlyContent& ply) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (int64_t r = 0; r < ply.vertexCount; ++r) {
        if (at + 4 * static_cast<size_t>(properties) > bytes.size()) return false;
        std::vector<float> row(static_cast<size_t>(properties));
        for (float& value : row) {
            const uint32_t bits = LittleEndian32(data + at);
            std::memcpy(&value, &bits, sizeof value);
            at += 4;
        }
        ply.rows.push_back(std::move(row));
    }
    for (int64_t f = 0; f < ply.faceCount; ++f) {
        if (at + 13 > bytes.size() || data[at] != 3) return false;
        const unsigned char* corners = data + at + 1;
        ply.faces.push_back({LittleEndian32(corners), LittleEndian32(corners + 4), LittleEndian32(corners + 8)});
        at += 13;
    }
    return at == bytes.size();
}

inline bool ReadAsciiBody(std::istringstream& body, int properties, PlyContent& ply) {
    std::string line;
    for (int64_t r = 0; r < ply.vertexCount; ++r) {
        if (!std::getline(body, line)) return false;
        std::istringstream fields(line);
        std::vector<float> row;
        for (std::string field; fields >> field;) row.push_back(std::strtof(field.c_str(), nullptr));
        if (row.size() != static_cast<size_t>(properties)) return false;
        ply.rows.push_back(std::move(row));
    }
    for (int64_t f = 0; f < ply.faceCount; ++f) {
        if (!std::getline(body, line)) return false;
        std::istringstream fields(line);
        int corners = 0;
        std::array<uint32_t, 3> face{};
        if (!(fields >> corners >> face[0] >> face[1] >> face[2]) || corners != 3) return false;
        ply.faces.push_back(face);
    }
    return !std::getline(body, line);
}

}  // namespace ply_detail

inline PlyContent ReadPly(const std::string& bytes) {
    PlyContent ply;
    int properties = 0;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = bytes.find('\n', at);
        if (end == std::string::npos) return ply;
        const std::string line = bytes.substr(at, end - at);
        at = end + 1;
        ply.header.push_back(line);
        if (line == "format binary_little_endian 1.0") ply.binary = true;
        if (line.rfind("element vertex ", 0) == 0) ply.vertexCount = std::stoll(line.substr(15));
        if (line.rfind("element face ", 0) == 0) ply.faceCount = std::stoll(line.substr(13));
        if (line.rfind("property float ", 0) == 0) ++properties;
        if (line == "end_header") break;
    }
    if (ply.header.empty() || ply.header.back() != "end_header") return ply;
    if (ply.binary) {
        ply.wellFormed = ply_detail::ReadBinaryBody(bytes, at, properties, ply);
    } else {
        std::istringstream body(bytes.substr(at));
        ply.wellFormed = ply_detail::ReadAsciiBody(body, properties, ply);
    }
    return ply;
}

}  // namespace ostrake::testing
