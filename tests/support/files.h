#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace ostrake::testing {

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& content);
// The names of the entries of a folder, hidden ones included.
std::set<std::string> FolderEntries(const std::filesystem::path& folder);
// Every regular file of a folder (not below it) by name, with its bytes.
std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder);

// A fresh folder for one test (its name holds non-ASCII letters and a blank), removed at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Compares a text with a golden file under tests/golden/; with UPDATE_GOLDEN=1 in the
// environment the golden file is rewritten instead. On a difference the message shows the
// first differing line with some context.
::testing::AssertionResult MatchesGolden(const std::string& actual, const std::string& goldenName);
// The same for a golden file at any path.
::testing::AssertionResult MatchesGoldenFile(const std::string& actual, const std::filesystem::path& golden);
// Whether UPDATE_GOLDEN=1 asks for golden files to be rewritten.
bool UpdatingGoldenFiles();

}  // namespace ostrake::testing
