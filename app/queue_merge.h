#pragma once
#include <string>
#include <vector>

// The queue files of exports of some of an animation's frames, merged into the one that an
// export of all of them writes.
namespace ostrake::cli {

struct MergedQueue {
    std::string text;                   // the merged queue file: one frame file a line, LF ends
    size_t frames = 0;
    std::vector<std::string> warnings;  // frames that several files list
    std::vector<std::string> gaps;      // frames missing between those listed
};

// Reads the queue files and lists every frame file they list once, in the order of the frames
// (the number after the last "_" of "<name>_<frame>.xml"). The frames' step is the largest that
// divides every distance between them; a distance larger than it is a gap ("frames 4-6 are in
// no queue file"). False, with `error`, when a file cannot be read, a line is not the name of a
// frame file, or the files list frames of animations of different names.
bool MergeQueueFiles(const std::vector<std::string>& paths, MergedQueue& merged, std::string& error);

}  // namespace ostrake::cli
