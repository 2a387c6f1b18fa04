/*
 * Gives tests whole-file reads and writes in binary mode, folder listings, a temporary folder that
 * removes itself and a comparison with golden files. MatchesGolden resolves a name below the test
 * data folder and hands over to MatchesGoldenFile, which either rewrites the file through
 * WriteFile or reads it through ReadFile and reports the first difference.
 */
#include "support/files.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace ostrake::testing {

std::string ReadFile(const std::filesystem::path& path) {
    // A file that cannot be opened reads as empty text, so MatchesGoldenFile tests for existence
    // before it calls this.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
}

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs that run at once apart, and the counter keeps the folders
    // of one program apart.
    path_ = std::filesystem::temp_directory_path() /
            ("ostrake tést-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // An earlier process with the same id may have left a folder of this name behind.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The overload with an error code does not throw on a file system error; an exception leaving
    // a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

bool UpdatingGoldenFiles() {
    const char* update = std::getenv("UPDATE_GOLDEN");
    return update && std::string(update) == "1";
}

std::set<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadFile(entry.path());
    }
    return files;
}

::testing::AssertionResult MatchesGolden(const std::string& actual, const std::string& goldenName) {
    return MatchesGoldenFile(actual, std::filesystem::path(OSTRAKE_TEST_DATA_DIR) / "golden" / goldenName);
}

::testing::AssertionResult MatchesGoldenFile(const std::string& actual, const std::filesystem::path& golden) {
    if (UpdatingGoldenFiles()) {
        WriteFile(golden, actual);
        return ::testing::AssertionSuccess();
    }
    if (!std::filesystem::exists(golden)) {
        return ::testing::AssertionFailure() << "golden file " << golden << " is missing (run with UPDATE_GOLDEN=1)";
    }
    const std::string expected = ReadFile(golden);
    if (expected == actual) return ::testing::AssertionSuccess();
    std::vector<std::string> want = Lines(expected), got = Lines(actual);
    size_t line = 0;
    while (line < want.size() && line < got.size() && want[line] == got[line]) ++line;
    auto failure = ::testing::AssertionFailure();
    failure << "differs from " << golden << " at line " << (line + 1) << "\n";
    for (size_t i = line >= 2 ? line - 2 : 0; i < line + 3 && (i < want.size() || i < got.size()); ++i) {
        failure << (i == line ? "> " : "  ") << (i + 1) << " expected: " << (i < want.size() ? want[i] : "<end>") << "\n";
        failure << (i == line ? "> " : "  ") << (i + 1) << " actual:   " << (i < got.size() ? got[i] : "<end>") << "\n";
    }
    // Lines drops the line feeds, so "a" and "a\n" both give one line "a": all lines can match
    // although the bytes differ.
    if (want.size() == got.size() && line == want.size()) failure << "(the files differ in their final line feed)\n";
    return failure;
}

}  // namespace ostrake::testing
