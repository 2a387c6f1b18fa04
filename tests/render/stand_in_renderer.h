#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ostrake::testing {

// A stand-in for one of the renderer's executables: a small script that appends each call's
// arguments to "<script>.calls" beside it and ends at once.
void WriteStandInRenderer(const std::filesystem::path& script);
// A stand-in for the console renderer that renders: the program of stand_in_console_renderer.cpp
// (built with the tests) copied to `path`. It records its calls as the scripts do.
void InstallStandInConsoleRenderer(const std::filesystem::path& path);
// The arguments of every call of a stand-in renderer so far, in order (argv[0] left out).
std::vector<std::vector<std::string>> CallsOf(const std::filesystem::path& script);

// Waits until this process has no child process left, running or ended but not collected;
// fails naming those still there after some seconds. Once it passes, every stand-in started
// has finished its record, and none is left a zombie.
::testing::AssertionResult NoChildProcessesRemain();

}  // namespace ostrake::testing
