#include "help_formatter.h"

#include <CLI/CLI.hpp>

#include "usage.h"

namespace ostrake::cli {
namespace {

// The options' names take this many columns, their descriptions the rest of the line.
constexpr size_t kNameColumns = 24;

class CommandHelp : public CLI::Formatter {
public:
    explicit CommandHelp(std::string synopsis) : synopsis_(std::move(synopsis)) { column_width(kNameColumns); }

    std::string make_usage(const CLI::App*, std::string name) const override {
        return "Usage: " + name + " " + synopsis_ + "\n";
    }
    // A blank line between the description and the usage line.
    std::string make_description(const CLI::App* app) const override { return app->get_description() + "\n\n"; }
    // What an option needs or excludes, its description says; CLI11 would add "REQUIRED",
    // "Excludes: --quiet" or a positional's value type.
    std::string make_option_opts(const CLI::Option* option) const override {
        return option->get_option_text().empty() ? std::string() : " " + option->get_option_text();
    }

private:
    std::string synopsis_;
};

class OverallHelp : public CLI::Formatter {
public:
    std::string make_help(const CLI::App*, std::string, CLI::AppFormatMode) const override { return HelpText(); }
};

}  // namespace

std::shared_ptr<CLI::FormatterBase> CommandHelpFormatter(std::string synopsis) {
    return std::make_shared<CommandHelp>(std::move(synopsis));
}

std::shared_ptr<CLI::FormatterBase> OverallHelpFormatter() { return std::make_shared<OverallHelp>(); }

}  // namespace ostrake::cli
