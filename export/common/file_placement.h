#pragma once
#include <string>
#include <string_view>

#include "export/common/file_system.h"

namespace ostrake {

class ExportInputs;

// The longest file name that the file systems take, in bytes; and what a file's temporary name
// adds to its name ("." before, ".tmp-XXXXXX" after) when the name leaves room for it.
constexpr size_t kMaxFileNameBytes = 255;
constexpr size_t kTemporaryNameExtra = 12;

// The path of the file that `path` stands for: each symbolic link is followed (a relative one
// from its own folder) to the file it names, which need not exist yet. A file is replaced where
// it is, and the link that names it stays.
std::string FollowLinks(FileSystem& files, const std::string& path);

// Why the file at `place` (links followed) may not be replaced by a file of an export, or empty:
// only a regular file is replaced, never a folder, a device, a FIFO or a socket, nor one of the
// export's inputs.
std::string TargetRefusal(FileSystem& files, const std::string& place, const ExportInputs* inputs);

// A hidden name beside `path` in its folder: "." and the file's name, cut on a character
// boundary where the whole would exceed 255 bytes, then `suffix`.
std::string HiddenNameBeside(const std::string& path, std::string_view suffix);

// How a complete file was put in its place, so that it can be taken back.
struct Placement {
    enum class Kind {
        New,         // nothing stood there: the file was renamed into place
        Exchanged,   // the earlier file traded places with it, and is now under the temporary name
        MovedAside,  // the earlier file was renamed aside first (a file system that cannot trade)
    };
    Kind kind = Kind::New;
    std::string temporaryPath;
    std::string place;
    std::string aside;
};

// Puts a complete file in place. Where an earlier file stands, the two trade places in one step
// and the earlier one waits under the temporary name (a rename over it would have the file
// system write the new file out before returning, one file after another); where the file
// system cannot trade places, the earlier file is first renamed aside. False, with errno, when
// nothing was changed.
bool PutInPlace(FileSystem& files, const std::string& temporaryPath, const std::string& place, Placement& done);
// Undoes a placement: the earlier file is back in its place (or nothing, where none stood) and
// the new file waits under its temporary name again (gone, after a move aside). False, with
// errno, when that could not be done.
bool TakeBack(FileSystem& files, const Placement& done);
// The earlier file that a placement replaced, to be removed once the commit holds; or empty.
std::string ReplacedFile(const Placement& done);

}  // namespace ostrake
