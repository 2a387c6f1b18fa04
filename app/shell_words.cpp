/*
 * Builds text for shell scripts in single passes over the input: words are quoted for commands,
 * comments and job names have unfit bytes replaced.
 */
#include "shell_words.h"

namespace ostrake::cli {

std::string ShellWord(std::string_view text) {
    std::string word = "'";
    for (const char c : text) {
        if (c == '\'') word += "'\\''";
        else word += c;
    }
    return word + "'";
}

std::string ShellWords(const std::vector<std::string>& words) {
    std::string line;
    // An empty word still adds '', so it stays an argument of its own.
    for (const std::string& word : words) line += (line.empty() ? "" : " ") + ShellWord(word);
    return line;
}

std::string CommentText(std::string_view text) {
    std::string line;
    // Without the cast, a UTF-8 byte such as 0xC3 would be negative where char is signed, and
    // become "?".
    for (const char c : text) line += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    return line;
}

std::string JobName(std::string_view text) {
    std::string name;
    for (const char c : text) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.';
        name += kept ? c : '_';
    }
    return name;
}

}  // namespace ostrake::cli
