#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"

// What each command accepts, as data: the parser (command_line.cpp) hands it to CLI11, the
// help shows it. Nothing here depends on CLI11.
namespace ostrake::cli {

// One option, or the one positional argument, of a command.
struct OptionDefinition {
    // Positionals: the rest of the line's arguments, each taken in turn.
    enum class Kind { Positional, Positionals, Value, Flag };
    Kind kind = Kind::Value;
    std::string names{};        // "-o", "-v,--verbose"; a positional's name ("SCENE")
    std::string placeholder{};  // the value as the help shows it: "-o FILE"
    std::string description{};
    // What the value is, for "-o needs a FILE" when it is missing (or empty, unless emptyAllowed).
    std::string needs{};
    bool emptyAllowed = true;
    bool required = false;  // "convert needs -o SCENE.scene.json", "convert needs a MODEL"
    // A value that `reads` refuses is reported as "--size 64: expected <expected>".
    std::function<bool(std::string_view)> reads{};
    std::string expected{};
    // A value that reads but that the command cannot take: why, as "--size 9000x9000: <why>".
    std::function<std::string(std::string_view)> refuses{};
    std::string excludes{};  // an option that cannot go with this one: "--verbose and --quiet cannot go together"
    // Gets each value once it is read, in the order of the line; a flag's is empty.
    std::function<void(const std::string&)> take{};
};

struct CommandDefinition {
    Command command = Command::Help;
    std::string synopsis{};     // the usage line after "Usage: ostrake <command> "
    std::string description{};  // the help's first paragraph
    std::string footer{};       // the help's last paragraph
    std::string extraNote{};    // what "unexpected argument" adds: "export takes one SCENE"
    std::vector<OptionDefinition> options{};
    // Once every option is read: the fault that only their combination shows, or "".
    std::function<std::string()> finish{};
};

// The commands, each with -h, -v and -q; what their options give goes to `out`.
std::vector<CommandDefinition> DefineCommands(CommandLine& out);

}  // namespace ostrake::cli
