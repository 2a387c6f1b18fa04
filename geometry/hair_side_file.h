#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "geometry/hair_chunk.h"
#include "geometry/hair_file.h"
#include "geometry/side_file_digest.h"
#include "geometry/side_file_writer.h"

namespace ostrake {

// One hair file of the current export, for one shape of a hair object. Its header is written
// at once; the strands are held a chunk at a time and queued as pieces, formatted and written on
// the export's workers; everything is noted in the file's digest. When an earlier frame of an
// animation wrote the very same file, this one is given up and the scene names that one. With a
// digest alone (SideFileDigest::Only) nothing is written: Digest gives what the file would hold.
class HairSideFile {
public:
    // `fileName`: the file's name as the scene names it; `vertices`: all that the file holds.
    HairSideFile(const std::string& path, std::string fileName, uint32_t vertices, SideFileDigest digest);

    void Add(const HairChunk::Strand& strand);
    // Queues the strands added since the last piece.
    void QueueHeld();
    // After the last strand (and QueueHeld): the name that the scene gives the file.
    std::string Finish();
    // After the last strand of a digest alone.
    SideFileReuse::Digest Digest() { return digest_.Finish(); }

private:
    std::optional<SideFileWriter> writer_;
    SideFileDigest digest_;
    std::string fileName_;
    HairPiece held_;
    bool strandQueued_ = false;
};

}  // namespace ostrake
