/*
 * Turns output options into file paths, refuses unsuitable ones and does the writing.
 * ResolveOutputChanges rewrites the command line's output changes in place through
 * ResolveOutputPath, so FinalOutputFiles gives resolved paths only when it is called afterwards.
 * Failures come back as false with a message in the caller's string.
 */
#include "output_path.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>

#include "output_checks.h"
#include "scene_files/file_writing.h"
#include "scene_input.h"

namespace ostrake::cli {
namespace fs = std::filesystem;
namespace {

constexpr const char* kSampleStem = "sample";
constexpr const char* kStandardInputStem = "scene";

bool EndsWithIgnoringCase(const std::string& text, const std::string& end) {
    // Keeps the iterator arithmetic below from starting before the beginning of a short text.
    if (text.size() < end.size()) return false;
    return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The same file, when both exist; an output that does not exist yet is no input.
bool SameFile(const std::string& a, const std::string& b) {
    // Compares file identity, not spelling, so a link to the scene counts as the scene.
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

}  // namespace

std::string SceneStem(const std::optional<std::string>& scene) {
    if (!scene) return kSampleStem;
    if (*scene == kStandardInput) return kStandardInputStem;
    std::string name = fs::path(*scene).filename().string();
    const std::string sceneExtension = ".scene.json";
    if (EndsWithIgnoringCase(name, sceneExtension)) return name.substr(0, name.size() - sceneExtension.size());
    const size_t dot = name.rfind('.');
    // Only the last extension goes: "a.tar.gz" gives "a.tar". A leading dot starts no extension,
    // so ".hidden" stays whole.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool ResolveOutputPath(const std::string& option, const std::string& value, const std::string& defaultName,
                       const std::optional<std::string>& scene, std::string& resolved, std::string& error) {
    resolved = value;
    std::error_code ignored;
    // A trailing "/" marks a folder even if it does not exist yet: "out/" with the default
    // "my.xml" gives "out/my.xml". The empty test must come first, since back() needs a character.
    if (!value.empty() && (value.back() == '/' || fs::is_directory(value, ignored))) {
        resolved = (fs::path(value) / defaultName).string();
    }
    std::string refusal = NotAFile(resolved);
    if (refusal.empty() && scene && *scene != kStandardInput && SameFile(resolved, *scene)) refusal = "is the input scene itself";
    if (refusal.empty()) return true;
    error = option + ": " + (resolved == value ? std::string() : resolved + " ") + refusal + "; choose another output file";
    return false;
}

bool ResolveOutputChanges(CommandLine& commandLine, const std::string& defaultName, std::string& error) {
    for (ParameterChange& change : commandLine.changes) {
        // The same string is input and result. That works because the joined path is built in a
        // temporary before it is assigned.
        if (change.output && !ResolveOutputPath(change.option, change.value, defaultName, commandLine.scenePath,
                                                change.value, error)) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> FinalOutputFiles(const std::vector<ParameterChange>& changes) {
    std::map<std::string, const ParameterChange*> last;
    // A later change of the same name replaces the earlier one, whether or not it is an output.
    // The files therefore come out in order of setting name, not of the command line.
    for (const ParameterChange& change : changes) last[change.name] = &change;
    std::vector<std::string> files;
    for (const auto& [name, change] : last) {
        if (change->output) files.push_back(change->value);
    }
    return files;
}

bool WriteOutput(const std::string& path, const std::string& bytes, std::string& error) {
    if (path != kStandardOutput) return XSI::host::WriteWholeFile(path, bytes, error);
    // The flush is part of the test: buffered bytes may fail only when they really go out.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0) return true;
    error = std::string("cannot write to standard output: ") + std::strerror(errno);
    return false;
}

bool MakeFoldersFor(const std::string& file, std::string& error) {
    const fs::path folder = fs::path(file).parent_path();
    // A bare file name such as "out.xml" has no folder part and needs nothing made.
    if (folder.empty()) return true;
    std::error_code fault;
    if (fs::is_directory(folder, fault)) return true;
    fs::create_directories(folder, fault);
    // The error code decides, not the return value, which is also false when the folder already
    // exists.
    if (!fault) return true;
    error = "cannot make the folder " + folder.string() + " for " + file + ": " + fault.message();
    return false;
}

}  // namespace ostrake::cli
