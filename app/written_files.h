#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What a command wrote into a folder, for its summary line.
namespace ostrake::cli {

// The files of one folder (not below it) as they are at one moment: a file that is renamed into
// place is a new file, even when its bytes are the same.
class FolderSnapshot {
public:
    explicit FolderSnapshot(const std::string& folder);

    struct File {
        uint64_t device = 0, inode = 0;
        int64_t modified = 0;  // nanoseconds
        uint64_t size = 0;
        friend bool operator==(const File&, const File&) = default;
    };

    // The names of the files that are new or different now, with their sizes.
    std::map<std::string, uint64_t> WrittenSince(const FolderSnapshot& before) const;
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
    std::map<std::string, File> files_;
};

// The folder of a file as a path names it ("." for a bare name).
std::string FolderOf(const std::string& file);

// How many shape elements a scene file holds, read in blocks.
uint64_t CountShapes(const std::string& sceneFile);

// "812 MB", "4.2 KB", "96 bytes".
std::string SizeText(uint64_t bytes);
// "3.1 s", "0.25 s".
std::string SecondsText(double seconds);
// "1 shape", "12 shapes".
std::string Counted(uint64_t count, const std::string& singular, const std::string& plural);

}  // namespace ostrake::cli
