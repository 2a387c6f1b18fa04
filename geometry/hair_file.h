#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/body_writer.h"

namespace ostrake {

// The renderer's binary hair file: the 11 bytes "BINARY_HAIR", the number of vertices as a
// 32-bit little-endian unsigned integer, then every vertex as three 32-bit little-endian floats,
// strand after strand, with one +infinity float between two strands.
inline constexpr std::string_view kHairFileMagic = "BINARY_HAIR";

// The magic and the vertex count.
std::string HairFileHeader(uint32_t vertices);

// A piece of one hair file's body: whole strands, their vertices one after another.
struct HairPiece {
    std::vector<float> positions;      // three per vertex
    std::vector<int32_t> strandSizes;  // the vertices of each strand, none empty
    bool afterStrand = false;          // an earlier piece of the file holds a strand
};

// The bytes of a piece: its vertices, and a separator before each strand but the file's first.
size_t HairPieceBytes(const HairPiece& piece);
void PutHairPiece(BodyWriter& out, const HairPiece& piece);

}  // namespace ostrake
