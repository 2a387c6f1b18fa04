#pragma once
#include <string>

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

// The messages of the usage errors that CLI11 finds, in the words the README documents.
namespace ostrake::cli {

// Where CLI11 stopped: the line's command, what a message about one argument too many adds
// ("export takes one SCENE"), and the line's last argument.
struct ParseState {
    const CLI::App& root;
    const CLI::App* command = nullptr;  // none when the line has no command
    std::string extraNote{};
    std::string lastArgument{};
};

// "unknown option \"X\"", "-o needs a FILE", "--size 64: expected ...", "--anim takes no value",
// "--verbose and --quiet cannot go together", "convert needs a MODEL", "unexpected argument
// \"X\" (export takes one SCENE)"; CLI11's own text for what this command never meets.
std::string UsageMessage(const CLI::ParseError& error, const ParseState& state);

// "\"X\"".
std::string Quoted(const std::string& text);
// Whether an argument is written as an option ("-x", "--name"); "-" alone is standard input.
bool IsOption(const std::string& argument);

}  // namespace ostrake::cli
