#include "command_line.h"

namespace ostrake::cli {
namespace {

// The arguments still to read, front first.
class Arguments {
public:
    explicit Arguments(std::span<const std::string> all) : rest_(all) {}

    bool Empty() const { return rest_.empty(); }
    const std::string& Take() {
        const std::string& front = rest_.front();
        rest_ = rest_.subspan(1);
        return front;
    }

private:
    std::span<const std::string> rest_;
};

// A long option's value comes after "=" or as the next argument; a short option's as the next.
struct Option {
    std::string name;
    std::optional<std::string> attached;
};

Option SplitOption(const std::string& argument) {
    if (argument.starts_with("--")) {
        size_t equals = argument.find('=');
        if (equals != std::string::npos) return {argument.substr(0, equals), argument.substr(equals + 1)};
    }
    return {argument, std::nullopt};
}

bool TakeValue(const Option& option, Arguments& arguments, const char* what, std::string& value, std::string& error) {
    if (option.attached) {
        value = *option.attached;
    } else if (!arguments.Empty()) {
        value = arguments.Take();
    } else {
        error = option.name + " needs " + what;
        return false;
    }
    return true;
}

bool IsHelp(const std::string& argument) { return argument == "-h" || argument == "--help"; }

bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

bool IsCommandName(const std::string& name) { return name == "export" || name == "settings" || name == "help"; }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

bool Reject(const std::string& argument, std::string& error) {
    error = IsOption(argument) ? "unknown option " + Quoted(argument) : "unexpected argument " + Quoted(argument);
    return false;
}

bool TakePluginPath(const Option& option, Arguments& arguments, CommandLine& out, std::string& error) {
    if (!TakeValue(option, arguments, "a PATH", out.pluginPath, error)) return false;
    if (out.pluginPath.empty()) {
        error = option.name + " needs a PATH";
        return false;
    }
    return true;
}

bool TakeNameValue(const Option& option, Arguments& arguments, CommandLine& out, std::string& error) {
    std::string text;
    if (!TakeValue(option, arguments, "NAME=VALUE", text, error)) return false;
    const std::string written = "--set " + text;
    size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        error = written + ": expected NAME=VALUE";
        return false;
    }
    out.changes.push_back({written, text.substr(0, equals), text.substr(equals + 1)});
    return true;
}

// An option without a value turns its switch on.
bool TakeSwitch(const Option& option, bool& on, std::string& error) {
    if (option.attached) {
        error = option.name + " takes no value";
        return false;
    }
    on = true;
    return true;
}

// A command's one SCENE argument.
bool TakeScene(const std::string& argument, const char* command, CommandLine& out, std::string& error) {
    if (out.scenePath) {
        error = "unexpected argument " + Quoted(argument) + " (" + command + " takes one SCENE)";
        return false;
    }
    out.scenePath = argument;
    return true;
}

bool ParseExport(Arguments& arguments, CommandLine& out, std::string& error) {
    out.command = Command::Export;
    bool optionsEnded = false;
    while (!arguments.Empty()) {
        const std::string& argument = arguments.Take();
        if (optionsEnded || !IsOption(argument)) {
            if (!TakeScene(argument, "export", out, error)) return false;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (IsHelp(argument)) {
            out = CommandLine();
            return true;
        }
        const Option option = SplitOption(argument);
        if (option.name == "-o") {
            std::string file;
            if (!TakeValue(option, arguments, "a FILE", file, error)) return false;
            out.changes.push_back({"-o " + file, "fileExport", file});
        } else if (option.name == "--set") {
            if (!TakeNameValue(option, arguments, out, error)) return false;
        } else if (option.name == "--anim") {
            if (!TakeSwitch(option, out.animation, error)) return false;
        } else if (option.name == "--plugin") {
            if (!TakePluginPath(option, arguments, out, error)) return false;
        } else {
            return Reject(argument, error);
        }
    }
    return true;
}

bool ParseSettings(Arguments& arguments, CommandLine& out, std::string& error) {
    out.command = Command::Settings;
    bool optionsEnded = false;
    while (!arguments.Empty()) {
        const std::string& argument = arguments.Take();
        if (optionsEnded || !IsOption(argument)) {
            if (!TakeScene(argument, "settings", out, error)) return false;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (IsHelp(argument)) {
            out = CommandLine();
            return true;
        }
        const Option option = SplitOption(argument);
        if (option.name == "--set") {
            if (!TakeNameValue(option, arguments, out, error)) return false;
        } else if (option.name == "--html") {
            std::string file;
            if (!TakeValue(option, arguments, "a FILE", file, error)) return false;
            if (file.empty()) {
                error = "--html needs a FILE";
                return false;
            }
            out.htmlPath = file;
        } else if (option.name == "--parameters") {
            if (!TakeSwitch(option, out.listParameters, error)) return false;
        } else if (option.name == "--plugin") {
            if (!TakePluginPath(option, arguments, out, error)) return false;
        } else {
            return Reject(argument, error);
        }
    }
    return true;
}

// "help" alone, or "help COMMAND" for a known command: every command shares one help text.
bool ParseHelp(Arguments& arguments, CommandLine& out, std::string& error) {
    out = CommandLine();
    if (arguments.Empty()) return true;
    const std::string& topic = arguments.Take();
    if (IsOption(topic)) return Reject(topic, error);
    if (!IsCommandName(topic)) {
        error = "unknown command " + Quoted(topic);
        return false;
    }
    if (!arguments.Empty()) return Reject(arguments.Take(), error);
    return true;
}

}  // namespace

bool ParseCommandLine(std::span<const std::string> all, CommandLine& out, std::string& error) {
    out = CommandLine();
    Arguments arguments(all);
    if (arguments.Empty()) {
        error = "no command given";
        return false;
    }
    const std::string& command = arguments.Take();
    if (IsHelp(command) || command == "help") return ParseHelp(arguments, out, error);
    if (command == "export") return ParseExport(arguments, out, error);
    if (command == "settings") return ParseSettings(arguments, out, error);
    error = IsOption(command) ? "unknown option " + Quoted(command) : "unknown command " + Quoted(command);
    return false;
}

}  // namespace ostrake::cli
