/*
 * Finds which files of a folder were written between two moments, and words counts, sizes and
 * times for a person to read. Take one FolderSnapshot before the work and one after, then call
 * WrittenSince on the later one with the earlier. Read failures are not reported: a snapshot or a
 * shape count holds whatever was read until then.
 */
#include "written_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace ostrake::cli {
namespace fs = std::filesystem;

FolderSnapshot::FolderSnapshot(const std::string& folder) : folder_(folder) {
    std::error_code error;
    // The error_code forms make a missing folder an empty snapshot instead of an exception.
    // Subfolders are not entered.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        struct stat status;
        // stat follows symbolic links, so a link to a regular file is recorded with its target's
        // state. A file that vanishes after being listed is skipped.
        if (::stat(entry->path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        // A file renamed over the old one has another inode, even where time and size agree.
        files_[entry->path().filename().string()] = {
            static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
            int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec, static_cast<uint64_t>(status.st_size)};
    }
}

std::map<std::string, uint64_t> FolderSnapshot::WrittenSince(const FolderSnapshot& before) const {
    std::map<std::string, uint64_t> written;
    // Walks the later files only, so a deleted file is not listed.
    for (const auto& [name, file] : files_) {
        auto earlier = before.files_.find(name);
        if (earlier == before.files_.end() || !(earlier->second == file)) written[name] = file.size;
    }
    return written;
}

std::string FolderOf(const std::string& file) {
    const fs::path folder = fs::path(file).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

uint64_t CountShapes(const std::string& sceneFile) {
    constexpr std::string_view kShape = "<shape ";
    const int descriptor = ::open(sceneFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return 0;
    uint64_t count = 0;
    // Each block starts with the end of the one before, so that a tag cut between two is found.
    std::string block(size_t(1) << 20, '\0');
    size_t kept = 0;
    for (;;) {
        const ssize_t got = ::read(descriptor, block.data() + kept, block.size() - kept);
        if (got <= 0) break;
        const std::string_view text(block.data(), kept + static_cast<size_t>(got));
        for (size_t at = text.find(kShape); at != std::string_view::npos; at = text.find(kShape, at + kShape.size())) ++count;
        // Keeps 6 bytes, one fewer than the 7 of the tag: enough to complete a cut tag, too few to
        // count a whole one twice.
        kept = std::min(text.size(), kShape.size() - 1);
        // The two ranges overlap when a read returned only a few bytes, hence memmove.
        std::memmove(block.data(), text.data() + text.size() - kept, kept);
    }
    ::close(descriptor);
    return count;
}

std::string SizeText(uint64_t bytes) {
    if (bytes < 1000) return Counted(bytes, "byte", "bytes");
    const char* units[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / 1000.0;
    size_t unit = 0;
    // From 999.5 on, "%.0f" would round to 1000: 999600 bytes become "1.0 MB", not "1000 KB".
    // Beyond the last unit the number just grows.
    while (value >= 999.5 && unit + 1 < std::size(units)) {
        value /= 1000.0;
        ++unit;
    }
    char text[32];
    // 9.95 is where one decimal would round to "10.0": 1234 bytes give "1.2 KB", 9960 give "10
    // KB".
    std::snprintf(text, sizeof text, value < 9.95 ? "%.1f %s" : "%.0f %s", value, units[unit]);
    return text;
}

std::string SecondsText(double seconds) {
    char text[32];
    // Switches where two decimals would round to "1.00", so 0.997 gives "1.0 s".
    std::snprintf(text, sizeof text, seconds < 0.995 ? "%.2f s" : "%.1f s", seconds);
    return text;
}

std::string Counted(uint64_t count, const std::string& singular, const std::string& plural) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

}  // namespace ostrake::cli
