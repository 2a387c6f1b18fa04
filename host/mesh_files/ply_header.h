#pragma once
#include "../standin.h"
// The header of a PLY file: its format, its elements and their properties.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace XSI::host::mesh_file {

enum class PlyFormat { Ascii, BinaryLittleEndian, BinaryBigEndian };
enum class PlyType { Int8, UInt8, Int16, UInt16, Int32, UInt32, Float32, Float64 };

size_t SizeOf(PlyType type);

struct PlyProperty {
    std::string name;
    PlyType type = PlyType::Float32;  // of the value, or of a list's items
    bool list = false;
    PlyType countType = PlyType::UInt8;  // of a list's count
};

struct PlyElement {
    std::string name;
    uint64_t count = 0;
    std::vector<PlyProperty> properties;
};

struct PlyHeader {
    PlyFormat format = PlyFormat::Ascii;
    std::vector<PlyElement> elements;
    size_t bodyOffset = 0;  // the first byte after "end_header" and its line end
};

// Whether the bytes start as a PLY file does ("ply" alone on the first line).
bool HasPlyMagic(std::string_view bytes);

// Reads the header. False, with `error`, for a header that is not well formed (no end_header
// line, an unknown format, type or line, a count that is not a number).
bool ReadPlyHeader(std::string_view bytes, PlyHeader& header, std::string& error);

// Checks the counts of the header against what the body can hold, before anything is made of
// them: a binary body holds at least the bytes of its rows (exactly those when no element has a
// list), an ASCII one at least one byte per value. False, with `error` saying what the header
// declares and what the file holds.
bool CheckPlyBodySize(const PlyHeader& header, size_t bodyBytes, std::string& error);

}  // namespace XSI::host::mesh_file
