/*
 * Gathers strands into a held piece, notes its content in the digest and, if there is a writer,
 * queues it for the file. Call Add for a chunk's strands, then QueueHeld, and at the end Finish or
 * Digest; strands still held at Finish are not written.
 */
#include "geometry/hair_side_file.h"

#include <memory>
#include <utility>

#include "geometry/pieces.h"

namespace ostrake {

HairSideFile::HairSideFile(const std::string& path, std::string fileName, uint32_t vertices, SideFileDigest digest)
    : digest_(std::move(digest)), fileName_(std::move(fileName)) {
    if (!digest_.Only()) writer_.emplace(path, HairFileHeader(vertices));
    digest_.Note(HairFileHeader(vertices));
}

void HairSideFile::Add(const HairChunk::Strand& strand) {
    held_.positions.insert(held_.positions.end(), strand.positions.begin(), strand.positions.end());
    held_.strandSizes.push_back(static_cast<int32_t>(strand.Vertices()));
}

void HairSideFile::QueueHeld() {
    if (held_.strandSizes.empty()) return;
    // Set from the earlier pieces before the flag is raised, so only the file's first piece starts
    // without a separator.
    held_.afterStrand = strandQueued_;
    strandQueued_ = true;
    // Noted before held_ is emptied below. Sizes count too, since equal positions can be divided
    // into different strands.
    digest_.Note(held_.positions);
    digest_.Note(held_.strandSizes);
    if (!writer_) {
        held_ = HairPiece{};
        return;
    }
    auto piece = std::make_shared<const HairPiece>(std::exchange(held_, HairPiece{}));
    writer_->Queue(BytesOf(piece->positions) + BytesOf(piece->strandSizes), HairPieceBytes(*piece),
                  [piece](BodyWriter& out) { PutHairPiece(out, *piece); });
}

std::string HairSideFile::Finish() {
    if (!writer_) return fileName_;
    if (digest_.NamesEarlierFile()) {
        writer_->Abandon();
        return digest_.EarlierFile();
    }
    writer_->Finish();
    return fileName_;
}

}  // namespace ostrake
