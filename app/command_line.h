#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

// The `ostrake` command line, parsed by hand into what the commands need.
namespace ostrake::cli {

enum class Command { Help, Export, Settings, Convert };

// How the scene names the files it takes along (textures, environment images): --paths.
enum class PathMode { Absolute, Relative, Copy };

// A change of one settings parameter asked for on the command line ("-o FILE" or
// "--set NAME=VALUE"), kept in the order given; `option` is the option as written, for messages.
struct ParameterChange {
    std::string option;
    std::string name;
    std::string value;
};

struct CommandLine {
    Command command = Command::Help;
    std::string pluginPath;                // --plugin; empty for the default search
    std::optional<std::string> scenePath;  // SCENE (a host scene file or a model); none for the bundled sample scene
    std::vector<ParameterChange> changes;
    bool animation = false;                // --anim
    std::optional<std::string> htmlPath;   // settings --html FILE
    bool listParameters = false;           // settings --parameters
    std::string outputPath;                // convert: -o SCENE.scene.json
    PathMode paths = PathMode::Absolute;   // --paths
    bool frame = false;                    // --frame
    bool defaultLight = true;              // off with --no-default-light
};

// Parses the arguments after the program name. False on a usage error, with `error` saying
// which argument and what was expected.
bool ParseCommandLine(std::span<const std::string> arguments, CommandLine& out, std::string& error);

}  // namespace ostrake::cli
