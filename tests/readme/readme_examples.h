#pragma once
#include <string>
#include <string_view>
#include <vector>

// The README's examples that the tests run: the ```sh blocks of the sections that carry the
// marker line.
namespace ostrake::testing {

// A line of a section that begins so marks it: every command of its ```sh blocks is run.
inline constexpr std::string_view kRunMarker = "*Tested: every command of this section";

struct ReadmeBlock {
    std::string section;                // the heading of its section
    int number = 0;                     // 1 for the section's first ```sh block
    std::vector<std::string> commands;  // in order; a command continued with "\" is one
};

struct ReadmeSection {
    std::string heading;
    bool marked = false;
    std::vector<ReadmeBlock> blocks;  // its ```sh blocks
};

// Every section of a Markdown text (the text before the first heading is one without a heading),
// split at the headings of any level outside code blocks.
std::vector<ReadmeSection> ReadmeSections(const std::string& markdown);

// The blocks of the marked sections, in the text's order.
std::vector<ReadmeBlock> RunBlocks(const std::string& markdown);

}  // namespace ostrake::testing
