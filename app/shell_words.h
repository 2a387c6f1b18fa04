#pragma once
#include <string>
#include <string_view>
#include <vector>

// Text for the scripts that `farm` writes, which a POSIX shell reads.
namespace ostrake::cli {

// The text as one word of a shell command, whatever it holds: in single quotes, each "'" of it
// written as '\'' ("it's" gives 'it'\''s'). Every path and value goes into a script this way.
std::string ShellWord(std::string_view text);
// The words, each quoted, separated by blanks.
std::string ShellWords(const std::vector<std::string>& words);
// The text on one line of a comment: control characters (a line end would end the comment)
// become "?".
std::string CommentText(std::string_view text);
// A name that a job queue shows for a job, from any text: letters, digits, "-", "_" and "."
// kept, anything else "_" ("my shot" gives "my_shot").
std::string JobName(std::string_view text);

}  // namespace ostrake::cli
