#include "command_line.h"

#include <CLI/CLI.hpp>

#include <map>

#include "command_definitions.h"
#include "help_formatter.h"
#include "usage.h"
#include "usage_errors.h"
#include "version.h"

namespace ostrake::cli {
namespace {

// A fault that the command's own checks find (an unknown help topic, a crop window outside the
// frame); its text is the whole message.
class UsageError : public CLI::ParseError {
public:
    explicit UsageError(std::string message)
        : CLI::ParseError("UsageError", std::move(message), CLI::ExitCodes::ValidationError) {}
};

// The checks of one value. Each gives what CLI11 reports after the option's name, or "".
CLI::Validator NotEmpty(const std::string& needs) {
    return {[needs](std::string& value) { return value.empty() ? "needs " + needs : std::string(); }, ""};
}
CLI::Validator Reads(const OptionDefinition& definition) {
    return {[reads = definition.reads, expected = definition.expected](std::string& value) {
                return reads(value) ? std::string() : value + ": expected " + expected;
            },
            ""};
}
CLI::Validator Refuses(const OptionDefinition& definition) {
    return {[refuses = definition.refuses](std::string& value) {
                const std::string why = refuses(value);
                return why.empty() ? why : value + ": " + why;
            },
            ""};
}
// A value that is one of the command's own options is that option, not the value: "-o --anim"
// says "-o needs a FILE", as a value missing at the end of the line does.
CLI::Validator NotAnOption(const CLI::App& command, const std::string& needs) {
    return {[&command, needs](std::string& value) {
                if (!IsOption(value)) return std::string();
                const std::string name = value.rfind("--", 0) == 0 ? value.substr(0, value.find('=')) : value.substr(0, 2);
                return command.get_option_no_throw(name) == nullptr ? std::string() : "needs " + needs;
            },
            ""};
}
// A flag given alone reads "true" (CLI11 gives "--anim=yes" as "yes").
CLI::Validator NoValue() {
    return {[](std::string& value) { return value == "true" ? std::string() : std::string("takes no value"); }, ""};
}

// An option's value is checked and taken as it is read, so that the changes keep the line's
// order and the first fault on the line is the one reported; the positional argument is taken
// once the line is read.
CLI::Option* AddOption(CLI::App& command, const OptionDefinition& definition) {
    using Kind = OptionDefinition::Kind;
    switch (definition.kind) {
        case Kind::Positional:
            return command.add_option_function<std::string>(definition.names, definition.take, definition.description)
                ->required(definition.required);
        case Kind::Positionals:
            return command
                .add_option_function<std::vector<std::string>>(
                    definition.names,
                    [take = definition.take](const std::vector<std::string>& values) {
                        for (const std::string& value : values) take(value);
                    },
                    definition.description)
                ->required(definition.required);
        case Kind::Flag:
            return command.add_flag_callback(definition.names, [take = definition.take] { take({}); }, definition.description)
                ->check(NoValue())
                ->trigger_on_parse();
        case Kind::Value: break;
    }
    // CLI11's name of the value's type is what a message calls it ("-o needs a FILE").
    CLI::Option* option = command.add_option_function<std::string>(definition.names, definition.take, definition.description)
                              ->type_name(definition.needs)
                              ->option_text(definition.placeholder)
                              ->required(definition.required)
                              ->trigger_on_parse();
    option->check(NotAnOption(command, definition.needs));
    if (!definition.emptyAllowed) option->check(NotEmpty(definition.needs));
    if (definition.reads) option->check(Reads(definition));
    if (definition.refuses) option->check(Refuses(definition));
    return option;
}

CLI::App* AddCommand(CLI::App& root, const CommandDefinition& definition) {
    CLI::App* command = root.add_subcommand(CommandName(definition.command), definition.description);
    command->formatter(CommandHelpFormatter(definition.synopsis));
    command->set_help_flag("-h,--help", "show this help");
    command->footer(definition.footer);
    std::vector<std::pair<CLI::Option*, std::string>> exclusions;
    for (const OptionDefinition& option : definition.options) {
        CLI::Option* added = AddOption(*command, option);
        if (!option.excludes.empty()) exclusions.emplace_back(added, option.excludes);
    }
    for (const auto& [option, other] : exclusions) option->excludes(other);
    if (definition.finish) {
        command->callback([finish = definition.finish] {
            if (std::string fault = finish(); !fault.empty()) throw UsageError(std::move(fault));
        });
    }
    return command;
}

const CLI::App* FindCommand(const CLI::App& root, const std::string& name) {
    const auto found = root.get_subcommands([&name](const CLI::App* command) { return command->get_name() == name; });
    return found.empty() ? nullptr : found.front();
}

// "help", "help help": the overall help; "help COMMAND": that command's.
void AddHelpCommand(CLI::App& root, CommandLine& out) {
    CLI::App* help = root.add_subcommand("help");
    help->formatter(OverallHelpFormatter());
    help->add_option_function<std::string>("COMMAND", [&root, &out](const std::string& topic) {
        const CLI::App* command = FindCommand(root, topic);
        if (command == nullptr) throw UsageError("unknown command " + Quoted(topic));
        out.helpText = command->help("ostrake");
    });
}

// The first argument names the command, or asks for the help or the version: CLI11 would also
// take a command's name found later on the line.
bool CheckFirstArgument(const CLI::App& root, const CLI::Option& version, const std::string& first, std::string& error) {
    if (FindCommand(root, first) != nullptr || root.get_help_ptr()->check_name(first) || version.check_name(first)) {
        return true;
    }
    error = (IsOption(first) ? "unknown option " : "unknown command ") + Quoted(first);
    return false;
}

}  // namespace

const char* CommandName(Command command) {
    switch (command) {
        case Command::Help: return "help";
        case Command::Export: return "export";
        case Command::Render: return "render";
        case Command::RenderFile: return "render-file";
        case Command::Preview: return "preview";
        case Command::RenderView: return "renderview";
        case Command::Settings: return "settings";
        case Command::Convert: return "convert";
        case Command::Queue: return "queue";
        case Command::Farm: return "farm";
    }
    return "";
}

bool ParseCommandLine(std::span<const std::string> arguments, CommandLine& out, std::string& error) {
    out = CommandLine();
    if (arguments.empty()) {
        error = "no command given";
        return false;
    }
    const std::vector<CommandDefinition> definitions = DefineCommands(out);
    CLI::App root("", "ostrake");
    root.formatter(OverallHelpFormatter());
    root.set_help_flag("-h,--help");
    // Taken as it is read, so that "--version export" is refused as a whole line.
    CLI::Option* version = root.set_version_flag("--version", [] { return VersionText(); })->trigger_on_parse();
    root.require_subcommand(1);
    std::map<const CLI::App*, const CommandDefinition*> defined;
    for (const CommandDefinition& definition : definitions) defined[AddCommand(root, definition)] = &definition;
    AddHelpCommand(root, out);
    if (!CheckFirstArgument(root, *version, arguments.front(), error)) return false;

    const auto chosen = [&root, &defined]() -> const CommandDefinition* {
        const std::vector<CLI::App*> given = root.get_subcommands();
        const auto found = given.empty() ? defined.end() : defined.find(given.front());
        return found == defined.end() ? nullptr : found->second;
    };
    try {
        root.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend()));  // CLI11 reads it last first
    } catch (const CLI::CallForHelp&) {
        out = CommandLine();
        out.helpText = root.help();
        return true;
    } catch (const CLI::CallForVersion& asked) {
        out = CommandLine();
        if (arguments.size() == 1) {
            out.helpText = asked.what();
            return true;
        }
        error = "--version goes alone on the line";
        return false;
    } catch (const UsageError& fault) {
        out.command = chosen() == nullptr ? Command::Help : chosen()->command;
        error = fault.what();
        return false;
    } catch (const CLI::ParseError& fault) {
        const std::vector<CLI::App*> given = root.get_subcommands();
        const CommandDefinition* definition = chosen();
        out.command = definition == nullptr ? Command::Help : definition->command;
        error = UsageMessage(fault, {.root = root,
                                     .command = given.empty() ? nullptr : given.front(),
                                     .extraNote = definition == nullptr ? "" : definition->extraNote,
                                     .lastArgument = arguments.back()});
        return false;
    }
    if (const CommandDefinition* definition = chosen()) out.command = definition->command;
    if (out.command == Command::Help && out.helpText.empty()) out.helpText = HelpText();
    return true;
}

}  // namespace ostrake::cli
