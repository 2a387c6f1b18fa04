/*
 * Encodes the header and the pieces of a binary hair file. HairPieceBytes gives a piece's size
 * before PutHairPiece writes it, so the two must agree on where separators go. Both take this from
 * afterStrand, which lets pieces be formatted independently of each other.
 */
#include "geometry/hair_file.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace ostrake {
namespace {

// Low byte first whatever the machine's order: 258 becomes the bytes 2, 1, 0, 0. Returns the
// position after the fourth byte.
char* PutLittleEndian(char* at, uint32_t value) {
    for (int byte = 0; byte < 4; ++byte) *at++ = static_cast<char>((value >> (8 * byte)) & 0xFF);
    return at;
}

constexpr uint32_t kSeparator = std::bit_cast<uint32_t>(std::numeric_limits<float>::infinity());

// `count` vertices from `values`, as the file's floats: the bytes as they stand on a
// little-endian machine, else a line's room of vertices at a time, each float turned.
void PutVertices(BodyWriter& out, const float* values, size_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        out.Append(std::string_view(reinterpret_cast<const char*>(values), count * 3 * sizeof(float)));
    } else {
        // Rounded down to whole vertices, so a batch never exceeds the room of one line.
        constexpr size_t kVerticesPerLine = BodyWriter::kMaxLine / (3 * sizeof(float));
        for (size_t done = 0; done < count;) {
            const size_t now = std::min(kVerticesPerLine, count - done);
            char* at = out.Line();
            for (size_t i = 0; i < 3 * now; ++i) {
                at = PutLittleEndian(at, std::bit_cast<uint32_t>(values[3 * done + i]));
            }
            out.EndLine(at);
            done += now;
        }
    }
}

}  // namespace

std::string HairFileHeader(uint32_t vertices) {
    std::string header(kHairFileMagic);
    char count[4];
    PutLittleEndian(count, vertices);
    // The length is explicit because the count's bytes may be zero, which would end a C string
    // early.
    header.append(count, sizeof count);
    return header;
}

size_t HairPieceBytes(const HairPiece& piece) {
    // A file's first piece has one separator fewer than strands; an empty piece has none. Strands
    // of 2 and 3 vertices hold 15 floats: 64 bytes in the first piece, 68 in a later one.
    const size_t separators = piece.strandSizes.size() - (piece.afterStrand || piece.strandSizes.empty() ? 0 : 1);
    return (piece.positions.size() + separators) * sizeof(float);
}

void PutHairPiece(BodyWriter& out, const HairPiece& piece) {
    const float* vertex = piece.positions.data();
    bool separate = piece.afterStrand;
    for (const int32_t size : piece.strandSizes) {
        if (separate) out.EndLine(PutLittleEndian(out.Line(), kSeparator));
        separate = true;
        PutVertices(out, vertex, static_cast<size_t>(size));
        vertex += 3 * static_cast<size_t>(size);
    }
}

}  // namespace ostrake
