#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The `ostrake` command line, parsed into what the commands need.
namespace ostrake::cli {

enum class Command { Help, Export, Render, RenderFile, Preview, RenderView, Settings, Convert, Queue, Farm };

// How the scene names the files it takes along (textures, environment images): --paths.
enum class PathMode { Absolute, Relative, Copy };

// How much the command says: --quiet errors only; by default warnings, errors and one summary
// line on success; --verbose every message of the plug-in as well.
enum class Verbosity { Quiet, Normal, Verbose };

// A change of one settings parameter asked for on the command line ("-o FILE",
// "--set NAME=VALUE", "--material NAME", "--camera NAME", render-file's FILE), kept in the order given; `option`
// is the option as written, for messages. An output change's value is a path that is placed
// first (an existing folder gets a file name, missing folders are made).
struct ParameterChange {
    std::string option;
    std::string name;
    std::string value;
    bool output = false;
};

// The job queue that `farm` writes scripts for: --scheduler.
enum class Scheduler { Slurm, Shell };

// The part of the frame that renderview renders: --crop LEFT,BOTTOM,WIDTH,HEIGHT.
struct Crop {
    unsigned int left = 0, bottom = 0, width = 0, height = 0;
};

struct CommandLine {
    Command command = Command::Help;
    std::string helpText;                  // help: the text to print (the help, or the version)
    std::string pluginPath;                // --plugin; empty for the default search
    std::optional<std::string> scenePath;  // SCENE (a host scene file, a model, or "-" for standard input)
    std::vector<ParameterChange> changes;
    bool animation = false;                // --anim
    std::optional<std::string> frames;     // export, render and farm: --frames LIST
    std::optional<std::string> htmlPath;   // settings --html FILE
    bool listParameters = false;           // settings --parameters
    std::string outputPath;                // convert and renderview: -o
    PathMode paths = PathMode::Absolute;   // --paths
    bool frame = false;                    // --frame
    bool defaultLight = true;              // off with --no-default-light
    Verbosity verbosity = Verbosity::Normal;
    std::string renderFile;                // render-file FILE
    bool exportOnly = false;               // preview --export-only
    std::string material;                  // preview --material
    std::optional<std::string> camera;     // export and render: --camera
    // renderview: --size, --crop, --color.
    unsigned int width = 640, height = 480;
    std::optional<Crop> crop;
    std::array<double, 4> color = {0.5, 0.5, 0.5, 1.0};
    // queue: the action and the queue files.
    std::string queueAction;
    std::vector<std::string> queueFiles;
    // farm: --chunk, --render, --scheduler.
    int64_t chunk = 0;
    bool renderFrames = false;
    Scheduler scheduler = Scheduler::Slurm;
};

// The command's name as it is typed ("render-file").
const char* CommandName(Command command);

// Parses the arguments after the program name. False on a usage error, with `error` saying
// which argument and what was expected, and `out.command` the command that the line names
// (Help when it names none), whose help the error points to.
bool ParseCommandLine(std::span<const std::string> arguments, CommandLine& out, std::string& error);

}  // namespace ostrake::cli
