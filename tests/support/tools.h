#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace ostrake::testing {

// Whether a command-line tool answers its probe ("assimp version", "xmllint --version").
inline bool ToolInstalled(const std::string& probe) {
    return std::system((probe + " >/dev/null 2>&1").c_str()) == 0;
}

// The full path of a program found on PATH, or empty.
inline std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
        std::error_code error;
        if (end > start && std::filesystem::is_regular_file(candidate, error) && access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
        start = end + 1;
    }
    return std::string();
}

// Whether the tests run in CI (CI=true), where every tool the tests use must be installed.
inline bool InContinuousIntegration() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

}  // namespace ostrake::testing

// A test that needs a tool: skipped on a machine without it, failed in CI, where
// scripts/install-deps has installed it.
#define OSTRAKE_REQUIRE_TOOL(name, probe)                                                   \
    do {                                                                                      \
        if (!::ostrake::testing::ToolInstalled(probe)) {                                      \
            if (::ostrake::testing::InContinuousIntegration()) {                              \
                FAIL() << name << " is not installed; scripts/install-deps installs it";      \
            }                                                                                 \
            GTEST_SKIP() << name << " is not installed (scripts/install-deps installs it)";  \
        }                                                                                     \
    } while (false)
