#pragma once
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace ostrake::testing {

// Whether a command-line tool answers its probe ("assimp version", "xmllint --version").
inline bool ToolInstalled(const std::string& probe) {
    return std::system((probe + " >/dev/null 2>&1").c_str()) == 0;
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
