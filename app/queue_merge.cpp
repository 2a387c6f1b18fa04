/*
 * Merges lists of frame files into one list ordered by frame number. Each line is split into
 * animation name and frame; a map keyed by the frame keeps the first listing, while a second map
 * remembers which files repeated it. `merged` is filled only after every file has been read
 * without error, so a failed call leaves it as it was. Callers pass it in empty, because text and
 * warnings are appended.
 */
#include "queue_merge.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <utility>

#include "settings/frames/frame_list.h"
#include <optional>
#include <sstream>


namespace ostrake::cli {
namespace {

constexpr std::string_view kFrameExtension = ".xml";

// A frame file's name, "<animation>_<frame>.xml", in the frame's own digits as the plug-in
// writes them ("12", "-3").
struct FrameFile {
    std::string animation;
    int64_t frame = 0;
};

std::optional<FrameFile> ReadFrameFile(const std::string& name) {
    if (!name.ends_with(kFrameExtension) || name.find('/') != std::string::npos) return std::nullopt;
    const std::string stem = name.substr(0, name.size() - kFrameExtension.size());
    // The last underscore splits, so the animation's name may hold others: "walk_a_12.xml" is
    // frame 12 of "walk_a".
    const size_t underscore = stem.rfind('_');
    if (underscore == std::string::npos) return std::nullopt;
    const std::string digits = stem.substr(underscore + 1);
    int64_t frame = 0;
    const auto [end, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), frame);
    // Converting back and comparing admits one spelling per frame: "007" and "-0" are refused, as
    // are trailing characters and numbers beyond int64_t. Otherwise two different names could
    // claim the same key in the map.
    if (fault != std::errc() || end != digits.data() + digits.size() || std::to_string(frame) != digits) {
        return std::nullopt;
    }
    return FrameFile{stem.substr(0, underscore), frame};
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines, std::string& error) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) {
        error = path + (std::filesystem::exists(path, ignored) ? ": is not a queue file" : ": no such queue file");
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    // Inserting an empty file sets the fail bit on `bytes`, not on `file`, so an empty queue file
    // passes and gives no lines.
    if (file) bytes << file.rdbuf();
    if (!file) {
        error = path + ": cannot read the queue file";
        return false;
    }
    for (std::string line; std::getline(bytes, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // a queue file written on Windows
        lines.push_back(line);
    }
    return true;
}

// "frame 7", "frames 4-6", "frames 4,6", "frames 4-10:2": the frames from `first` to `last` in
// steps of `step`.
std::string FramesText(int64_t first, int64_t last, int64_t step) {
    if (first == last) return "frame " + std::to_string(first);
    // Two frames of a wider step are named singly, "4,6"; in steps of 1 they read as a range,
    // "4-5".
    if (last - first == step && step > 1) return "frames " + std::to_string(first) + "," + std::to_string(last);
    return "frames " + std::to_string(first) + "-" + std::to_string(last) + (step > 1 ? ":" + std::to_string(step) : "");
}

struct Listed {
    std::string name;
    std::string file;  // the queue file that listed it first
};

// The gaps between the frames listed, in their order.
std::vector<std::string> Gaps(const std::map<int64_t, Listed>& frames) {
    // Starting from 0 works because gcd(0, d) is d. Frames 1, 3 and 11 lie 2 and 8 apart, so the
    // step is 2. A single frame leaves it 0, and the second loop then has nothing to compare.
    int64_t step = 0;
    for (auto it = frames.begin(); it != frames.end() && std::next(it) != frames.end(); ++it) {
        step = std::gcd(step, std::next(it)->first - it->first);
    }
    std::vector<std::string> gaps;
    for (auto it = frames.begin(); it != frames.end() && std::next(it) != frames.end(); ++it) {
        const int64_t next = std::next(it)->first;
        if (next - it->first == step) continue;
        // The missing frames run from one step after this frame to one step before the next:
        // between 3 and 11 in steps of 2 that is "frames 5-9:2 are". A distance of two steps lacks
        // just one frame, hence "is".
        gaps.push_back(FramesText(it->first + step, next - step, step) + (next - it->first == 2 * step ? " is" : " are") +
                       " in no queue file");
    }
    return gaps;
}

}  // namespace

bool MergeQueueFiles(const std::vector<std::string>& paths, MergedQueue& merged, std::string& error) {
    std::map<int64_t, Listed> frames;
    // The frames listed again, by the file that listed them first and the file that did again.
    std::map<std::pair<std::string, std::string>, std::vector<int64_t>> twice;
    std::optional<std::pair<std::string, std::string>> animation;  // its name, and the file that named it
    for (const std::string& path : paths) {
        std::vector<std::string> lines;
        if (!ReadLines(path, lines, error)) return false;
        for (size_t i = 0; i < lines.size(); ++i) {
            // Skipped lines still count in `i`, so the line numbers in messages match the file.
            if (lines[i].empty()) continue;
            const std::string where = path + ": line " + std::to_string(i + 1) + ": ";
            const std::optional<FrameFile> frame = ReadFrameFile(lines[i]);
            if (!frame) {
                error = where + "\"" + lines[i] + "\" is not the name of a frame file (NAME_FRAME.xml)";
                return false;
            }
            if (!animation) animation.emplace(frame->animation, path);
            if (frame->animation != animation->first) {
                error = where + lines[i] + " is a frame of \"" + frame->animation + "\", " + animation->second +
                        " lists frames of \"" + animation->first + "\"";
                return false;
            }
            // try_emplace leaves an existing entry alone, so `listed` then points at the first
            // listing, whose file becomes the first half of the key.
            const auto [listed, added] = frames.try_emplace(frame->frame, Listed{lines[i], path});
            if (!added) twice[{listed->second.file, path}].push_back(frame->frame);
        }
    }
    for (auto& [files, listedTwice] : twice) {
        std::sort(listedTwice.begin(), listedTwice.end());
        listedTwice.erase(std::unique(listedTwice.begin(), listedTwice.end()), listedTwice.end());
        merged.warnings.push_back((listedTwice.size() == 1 ? "frame " : "frames ") + FrameListText(listedTwice) +
                                  (listedTwice.size() == 1 ? " is" : " are") + " in " + files.first + " and in " +
                                  files.second + "; listed once");
    }
    // The map is ordered by number, not by text, so frame 2 comes before 10 and -3 before both.
    for (const auto& [frame, listed] : frames) merged.text += listed.name + "\n";
    merged.frames = frames.size();
    merged.gaps = Gaps(frames);
    return true;
}

}  // namespace ostrake::cli
