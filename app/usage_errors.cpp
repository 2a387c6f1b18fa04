#include "usage_errors.h"

#include <CLI/CLI.hpp>

#include <optional>

namespace ostrake::cli {
namespace {

// A failed check: CLI11 reports "<option>: <check's message>", the command "<option> <message>"
// ("--size 64: expected ...", "--plugin needs a PATH", "--anim takes no value").
std::string CheckFault(const CLI::ParseError& error) {
    const std::string text = error.what();
    const size_t colon = text.find(": ");
    return colon == std::string::npos ? text : text.substr(0, colon) + " " + text.substr(colon + 2);
}

// A value missing: CLI11 takes an option's value from the next argument, so only the line's last
// argument can lack one ("-o", "--set=", or "-o" last in a group of short options "-vo").
std::string MissingValue(const CLI::ParseError& error, const ParseState& state) {
    const std::string& last = state.lastArgument;
    if (!IsOption(last)) return error.what();
    const std::string name = last.rfind("--", 0) == 0 ? last.substr(0, last.find('=')) : std::string{'-', last.back()};
    const CLI::Option* option = state.command->get_option_no_throw(name);
    return option == nullptr ? error.what() : option->get_name() + " needs " + option->get_type_name();
}

// "--verbose and --quiet cannot go together", in the order the command defines them.
std::string Exclusion(const CLI::ParseError& error, const CLI::App& command) {
    for (const CLI::Option* option : command.get_options()) {
        if (option->count() == 0) continue;
        for (const CLI::Option* other : option->get_excludes()) {
            if (other->count() > 0) return option->get_name() + " and " + other->get_name() + " cannot go together";
        }
    }
    return error.what();
}

// "convert needs a MODEL", "convert needs -o SCENE.scene.json".
std::string MissingRequirement(const CLI::ParseError& error, const CLI::App& command) {
    for (const CLI::Option* option : command.get_options()) {
        if (!option->get_required() || option->count() > 0) continue;
        const std::string what = option->get_positional() ? "a " + option->get_name()
                                                           : option->get_name() + " " + option->get_option_text();
        return command.get_name() + " needs " + what;
    }
    return error.what();
}

// What CLI11 left over: an unknown option before any "--" is named first; else the first
// argument too many. A command stops at a "--" after its positional argument, so what follows
// is left over on the top level, all of it arguments.
std::optional<std::string> Leftover(const ParseState& state) {
    std::optional<std::string> extra;
    bool afterEnd = false;
    for (const std::string& argument : state.command->remaining()) {
        if (argument == "--" && !afterEnd) {
            afterEnd = true;
        } else if (!afterEnd && IsOption(argument)) {
            return "unknown option " + Quoted(argument);
        } else if (!extra) {
            extra = argument;
        }
    }
    afterEnd = false;
    for (const std::string& argument : state.root.remaining()) {
        if (argument == "--" && !afterEnd) afterEnd = true;
        else if (!extra) extra = argument;
    }
    if (!extra) return std::nullopt;
    return "unexpected argument " + Quoted(*extra) + (state.extraNote.empty() ? "" : " (" + state.extraNote + ")");
}

}  // namespace

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

std::string UsageMessage(const CLI::ParseError& error, const ParseState& state) {
    if (state.command == nullptr) return error.what();
    // CLI11 sets aside what it does not know as it reads, and reports it once the line is read:
    // what it set aside before a fault came before it on the line. What the line lacks (a
    // required option, a pair that cannot go together) is found once the line is read.
    if (std::optional<std::string> leftover = Leftover(state)) return *leftover;
    if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) return CheckFault(error);
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) return MissingValue(error, state);
    if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr) return Exclusion(error, *state.command);
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) return MissingRequirement(error, *state.command);
    return error.what();
}

}  // namespace ostrake::cli
