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

bool IsCommandName(const std::string& name) {
    return name == "export" || name == "settings" || name == "convert" || name == "help";
}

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

bool TakeFlag(const Option& option, bool& flag, bool value, std::string& error) {
    if (option.attached) {
        error = option.name + " takes no value";
        return false;
    }
    flag = value;
    return true;
}

bool TakePathMode(const Option& option, Arguments& arguments, CommandLine& out, std::string& error) {
    std::string mode;
    if (!TakeValue(option, arguments, "absolute, relative or copy", mode, error)) return false;
    if (mode == "absolute") out.paths = PathMode::Absolute;
    else if (mode == "relative") out.paths = PathMode::Relative;
    else if (mode == "copy") out.paths = PathMode::Copy;
    else {
        error = "--paths " + mode + ": expected absolute, relative or copy";
        return false;
    }
    return true;
}

enum class Taken { Yes, NotMine, Failed };

// The options of scene and model input that export and convert share: --paths, --frame,
// --no-default-light, --plugin.
Taken TakeInputOption(const Option& option, Arguments& arguments, CommandLine& out, std::string& error) {
    bool ok = true;
    if (option.name == "--paths") ok = TakePathMode(option, arguments, out, error);
    else if (option.name == "--frame") ok = TakeFlag(option, out.frame, true, error);
    else if (option.name == "--no-default-light") ok = TakeFlag(option, out.defaultLight, false, error);
    else if (option.name == "--plugin") ok = TakePluginPath(option, arguments, out, error);
    else return Taken::NotMine;
    return ok ? Taken::Yes : Taken::Failed;
}

// The arguments of a command that takes one scene: its SCENE (`what` in messages), "--" ending
// the options, help, the shared input options, and the command's own options through
// `takeOption` (Taken::NotMine for an option it does not know).
template <typename TakeOption>
bool ParseSceneCommand(Arguments& arguments, CommandLine& out, const std::string& what, TakeOption takeOption,
                       std::string& error) {
    bool optionsEnded = false;
    while (!arguments.Empty()) {
        const std::string& argument = arguments.Take();
        if (optionsEnded || !IsOption(argument)) {
            if (out.scenePath) {
                error = "unexpected argument " + Quoted(argument) + " (" + what + ")";
                return false;
            }
            out.scenePath = argument;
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
        Taken taken = takeOption(option, arguments, error);
        if (taken == Taken::NotMine) taken = TakeInputOption(option, arguments, out, error);
        if (taken == Taken::NotMine) return Reject(argument, error);
        if (taken == Taken::Failed) return false;
    }
    return true;
}

bool ParseExport(Arguments& arguments, CommandLine& out, std::string& error) {
    out.command = Command::Export;
    return ParseSceneCommand(arguments, out, "export takes one SCENE", [&](const Option& option, Arguments& rest, std::string& fault) {
        bool ok = true;
        if (option.name == "-o") {
            std::string file;
            ok = TakeValue(option, rest, "a FILE", file, fault);
            if (ok) out.changes.push_back({"-o " + file, "fileExport", file});
        } else if (option.name == "--set") {
            ok = TakeNameValue(option, rest, out, fault);
        } else if (option.name == "--anim") {
            ok = TakeFlag(option, out.animation, true, fault);
        } else {
            return Taken::NotMine;
        }
        return ok ? Taken::Yes : Taken::Failed;
    }, error);
}

bool ParseConvert(Arguments& arguments, CommandLine& out, std::string& error) {
    out.command = Command::Convert;
    const bool parsed = ParseSceneCommand(arguments, out, "convert takes one MODEL", [&](const Option& option, Arguments& rest, std::string& fault) {
        if (option.name != "-o") return Taken::NotMine;
        return TakeValue(option, rest, "a FILE", out.outputPath, fault) ? Taken::Yes : Taken::Failed;
    }, error);
    if (!parsed || out.command != Command::Convert) return parsed;
    if (!out.scenePath) {
        error = "convert needs a MODEL";
        return false;
    }
    if (out.outputPath.empty()) {
        error = "convert needs -o SCENE.scene.json";
        return false;
    }
    return true;
}

bool ParseSettings(Arguments& arguments, CommandLine& out, std::string& error) {
    out.command = Command::Settings;
    return ParseSceneCommand(arguments, out, "settings takes one SCENE", [&](const Option& option, Arguments& rest, std::string& fault) {
        bool ok = true;
        if (option.name == "--set") {
            ok = TakeNameValue(option, rest, out, fault);
        } else if (option.name == "--html") {
            std::string file;
            ok = TakeValue(option, rest, "a FILE", file, fault);
            if (ok && file.empty()) {
                fault = "--html needs a FILE";
                ok = false;
            }
            if (ok) out.htmlPath = file;
        } else if (option.name == "--parameters") {
            ok = TakeFlag(option, out.listParameters, true, fault);
        } else {
            return Taken::NotMine;
        }
        return ok ? Taken::Yes : Taken::Failed;
    }, error);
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
    if (command == "convert") return ParseConvert(arguments, out, error);
    error = IsOption(command) ? "unknown option " + Quoted(command) : "unknown command " + Quoted(command);
    return false;
}

}  // namespace ostrake::cli
