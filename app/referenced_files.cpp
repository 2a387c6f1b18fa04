#include "referenced_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "document/message_log.h"
#include "scene_files/file_references.h"
#include "renderer_files.h"
#include "scene_files/file_writing.h"

namespace ostrake::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kReservedNames[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                          "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                          "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool ReadAll(const fs::path& path, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// The files placed beside one scene file: names given out and what each holds. Names are told
// apart without regard to case, as on the file systems the folder may be copied to.
class FolderPlacement {
public:
    FolderPlacement(fs::path folder, std::vector<std::string>& made) : folder_(std::move(folder)), made_(made) {
        std::error_code error;
        for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
            existing_[Upper(it->path().filename().string())] = it->path();
        }
    }

    // Places the bytes under `name` or a numbered form of it; returns the file's path.
    bool Place(const std::string& wanted, const std::string& bytes, fs::path& placed, std::string& error) {
        const fs::path safe = PortableFileName(wanted.empty() ? std::string("file") : wanted);
        const std::string stem = safe.stem().string(), extension = safe.extension().string();
        for (int number = 1;; ++number) {
            const std::string name = number == 1 ? safe.string() : stem + "_" + std::to_string(number) + extension;
            const std::string key = Upper(name);
            if (auto given = given_.find(key); given != given_.end()) {
                if (given->second == bytes) {
                    placed = folder_ / name;
                    return true;
                }
                continue;
            }
            fs::path path = folder_ / name;
            if (auto there = existing_.find(key); there != existing_.end()) {
                // A file of that name already there serves when it holds these bytes.
                std::string held;
                if (!ReadAll(there->second, held) || held != bytes) continue;
                path = there->second;
            } else if (XSI::host::WriteWholeFile(path.string(), bytes, error)) {
                made_.push_back(path.string());
            } else {
                return false;
            }
            given_[key] = bytes;
            placed = path;
            return true;
        }
    }

private:
    fs::path folder_;
    std::map<std::string, fs::path> existing_;    // the folder's files before, by upper-case name
    std::map<std::string, std::string> given_;    // names given out, by upper-case name: their bytes
    std::vector<std::string>& made_;              // the files written
};

fs::path Absolute(const fs::path& path, const fs::path& base) {
    return (path.is_absolute() ? path : base / path).lexically_normal();
}

// Why a file is not copied, or empty.
std::string CopyRefusal(const fs::path& file, std::string& bytes) {
    std::error_code ignored;
    if (!fs::exists(file, ignored)) return "no such file";
    if (std::string refusal = NotARendererFile(file.string()); !refusal.empty()) return refusal;
    return ReadAll(file, bytes) ? std::string() : "cannot be read";
}

// Puts the copy of `file` beside the scene file in its place (one copy per file). A file that is
// not copied stays where it is (`copied` false), with a warning. False when a copy cannot be
// written.
bool CopyBeside(FolderPlacement& placement, std::map<fs::path, fs::path>& copies, fs::path& file, bool& copied,
                std::string& error) {
    copied = true;
    if (auto copied = copies.find(file); copied != copies.end()) {
        file = copied->second;
        return true;
    }
    std::string bytes;
    if (const std::string refusal = CopyRefusal(file, bytes); !refusal.empty()) {
        XSI::host::AppendLog("Cannot copy " + file.string() + ": " + refusal + "; the scene names it by its full path", 4);
        copied = false;
        return true;
    }
    fs::path placed;
    if (!placement.Place(file.filename().string(), bytes, placed, error)) return false;
    copies[file] = placed;
    file = placed;
    return true;
}

}  // namespace

std::string PortableFileName(const std::string& name, size_t limit) {
    std::string safe;
    for (char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        const bool refused = byte < 0x20 || byte == 0x7F || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos;
        safe += refused ? '_' : c;
    }
    if (safe.empty() || safe == "." || safe == "..") safe = "_";
    if (safe.back() == '.' || safe.back() == ' ') safe += '_';
    const std::string device = Upper(fs::path(safe).stem().string());
    if (std::find(std::begin(kReservedNames), std::end(kReservedNames), device) != std::end(kReservedNames)) safe = "_" + safe;
    if (safe.size() > limit) {
        std::string extension = fs::path(safe).extension().string();
        if (extension.size() > limit / 2) extension.clear();
        size_t keep = limit - extension.size();
        // Cut at the start of a UTF-8 character, never inside one.
        while (keep > 0 && (static_cast<unsigned char>(safe[keep]) & 0xC0) == 0x80) --keep;
        safe = safe.substr(0, keep) + extension;
    }
    return safe;
}

bool PlaceReferencedFiles(const std::string& sceneFile, PathMode mode, const std::vector<XSI::host::EmbeddedImage>& embedded,
                          std::vector<std::string>& made, std::string& error) {
    std::error_code ignored;
    const fs::path outputFolder = fs::absolute(fs::path(sceneFile), ignored).lexically_normal().parent_path();
    const fs::path sceneFolder = XSI::host::SceneFolder();
    FolderPlacement placement(outputFolder, made);
    std::map<fs::path, fs::path> copies;  // source file: where its copy went
    bool failed = false;

    XSI::host::ForEachFileReference([&](std::string& path) {
        if (failed) return;
        fs::path file;
        const auto image = std::find_if(embedded.begin(), embedded.end(), [&](const XSI::host::EmbeddedImage& e) { return e.name == path; });
        if (image != embedded.end()) {
            if (!placement.Place(image->name, image->bytes, file, error)) {
                failed = true;
                return;
            }
        } else {
            file = Absolute(fs::path(path), sceneFolder);
            bool copied = true;
            if (mode == PathMode::Copy && file.parent_path() != outputFolder && !CopyBeside(placement, copies, file, copied, error)) {
                failed = true;
                return;
            }
            if (!copied) {
                path = file.string();
                return;
            }
        }
        path = mode == PathMode::Absolute ? file.string() : file.lexically_relative(outputFolder).string();
    });
    return !failed;
}

void RemovePlacedFiles(const std::vector<std::string>& made) {
    std::error_code ignored;
    for (const std::string& file : made) fs::remove(file, ignored);
}

}  // namespace ostrake::cli
