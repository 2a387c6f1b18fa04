/*
 * Picks the shell commands to run out of a Markdown text. One pass over the lines tracks the
 * current section and whether a fence is open; when a ```sh fence closes, its collected lines are
 * joined into commands and stored in that section. RunBlocks then keeps the blocks of the marked
 * sections.
 */
#include "readme/readme_examples.h"

#include <sstream>

namespace ostrake::testing {
namespace {

constexpr std::string_view kFence = "```";

// Needs a space right after the hashes: "## A" is a heading, "#!/bin/sh" and a bare "##" are not.
bool IsHeading(const std::string& line) {
    const size_t hashes = line.find_first_not_of('#');
    return hashes > 0 && hashes != std::string::npos && line[hashes] == ' ';
}

std::string HeadingText(const std::string& line) {
    const size_t text = line.find_first_not_of("# ");
    return text == std::string::npos ? std::string() : line.substr(text);
}

bool IsCommentOrBlank(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos || line[first] == '#';
}

// The commands of a block's lines: a line ending in "\" goes on with the next one.
std::vector<std::string> Commands(const std::vector<std::string>& lines) {
    std::vector<std::string> commands;
    std::string pending;
    for (const std::string& line : lines) {
        // Skipped only between commands: after a trailing backslash such a line belongs to the
        // command.
        if (pending.empty() && IsCommentOrBlank(line)) continue;
        pending += line;
        if (!line.empty() && line.back() == '\\') {
            // The backslash and the newline both stay, so the shell does the joining.
            pending += "\n";
            continue;
        }
        commands.push_back(pending);
        pending.clear();
    }
    // The last line ended in a backslash: what was gathered still counts as a command.
    if (!pending.empty()) commands.push_back(pending);
    return commands;
}

}  // namespace

std::vector<ReadmeSection> ReadmeSections(const std::string& markdown) {
    // Starts with one unnamed section, so sections.back() is valid before any heading.
    std::vector<ReadmeSection> sections(1);
    std::istringstream text(markdown);
    std::string line, fenceInfo;
    bool inFence = false;
    std::vector<std::string> blockLines;
    while (std::getline(text, line)) {
        if (line.starts_with(kFence)) {
            if (inFence && fenceInfo == "sh") {
                ReadmeSection& section = sections.back();
                section.blocks.push_back({section.heading, static_cast<int>(section.blocks.size()) + 1, Commands(blockLines)});
            }
            inFence = !inFence;
            // Changed only after the closing fence has been tested against the old value.
            fenceInfo = inFence ? line.substr(kFence.size()) : std::string();
            blockLines.clear();
        } else if (inFence) {
            blockLines.push_back(line);
        } else if (IsHeading(line)) {
            sections.push_back({HeadingText(line), false, {}});
        } else if (line.starts_with(kRunMarker)) {
            sections.back().marked = true;
        }
    }
    return sections;
}

std::vector<ReadmeBlock> RunBlocks(const std::string& markdown) {
    std::vector<ReadmeBlock> blocks;
    for (const ReadmeSection& section : ReadmeSections(markdown)) {
        if (section.marked) blocks.insert(blocks.end(), section.blocks.begin(), section.blocks.end());
    }
    return blocks;
}

}  // namespace ostrake::testing
