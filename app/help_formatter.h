#pragma once
#include <memory>
#include <string>

namespace CLI {
class FormatterBase;
}

// How CLI11 lays out the help of the `ostrake` command.
namespace ostrake::cli {

// A command's help: CLI11's layout (description, usage, positionals, options, footer) with the
// command's own usage line after "Usage: ostrake <command> ", and each option as its names and
// its value's placeholder only.
std::shared_ptr<CLI::FormatterBase> CommandHelpFormatter(std::string synopsis);

// The overall help (usage.h): `ostrake --help`, and `ostrake help --help`.
std::shared_ptr<CLI::FormatterBase> OverallHelpFormatter();

}  // namespace ostrake::cli
