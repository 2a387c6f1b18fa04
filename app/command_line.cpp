#include "command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "usage.h"

namespace ostrake::cli {
namespace {

// What CLI11 hands over for an option given without a value ("-o" last on the line, "--anim"),
// so that it is told apart from an empty value ("-o ''").
constexpr const char* kNoValue = "\x01";
// The largest frame that renderview draws, in pixels on each side.
constexpr unsigned int kLargestFrameSide = 16384;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

std::string Unknown(const std::string& argument) {
    return IsOption(argument) ? "unknown option " + Quoted(argument) : "unexpected argument " + Quoted(argument);
}

// Each command's own usage line and its layout of options: "-o FILE", descriptions in a column.
class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter() { column_width(24); }

    void Synopsis(const CLI::App* app, std::string synopsis) { synopses_[app] = std::move(synopsis); }

    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override {
        if (app->get_parent() == nullptr) return HelpText();
        return CLI::Formatter::make_help(app, std::move(name), mode);
    }
    std::string make_usage(const CLI::App* app, std::string name) const override {
        auto found = synopses_.find(app);
        return "Usage: " + name + (found == synopses_.end() ? std::string() : " " + found->second) + "\n";
    }
    std::string make_description(const CLI::App* app) const override {
        return app->get_description().empty() ? std::string() : app->get_description() + "\n\n";
    }
    // Without the markers that tell a flag given alone ("--anim{...}").
    std::string make_option_name(const CLI::Option* option, bool positional) const override {
        std::string name = CLI::Formatter::make_option_name(option, positional);
        for (size_t open = name.find('{'); open != std::string::npos; open = name.find('{', open)) {
            name.erase(open, name.find('}', open) - open + 1);
        }
        return name;
    }
    std::string make_option_opts(const CLI::Option* option) const override {
        return option->get_option_text().empty() ? std::string() : " " + option->get_option_text();
    }

private:
    std::map<const CLI::App*, std::string> synopses_;
};

// One command's definition: its CLI11 app, and what its options gave, read once the line is
// parsed. Values are checked in the order given; the first fault is the one reported.
class CommandDefinition {
public:
    CommandDefinition(CLI::App& parent, HelpFormatter& formatter, Command command, std::string synopsis,
                      std::string description)
        : command_(command) {
        app_ = parent.add_subcommand(CommandName(command), description);
        app_->allow_extras();
        app_->set_help_flag("-h,--help", "show this help");
        formatter.Synopsis(app_, std::move(synopsis));
    }

    Command Which() const { return command_; }
    CLI::App& App() { return *app_; }
    bool Chosen() const { return app_->parsed(); }

    // The positional argument (SCENE, MODEL, FILE): each command takes at most one.
    void Positional(const std::string& name, const std::string& description) {
        app_->add_option(name, positionals_, description)->expected(0, -1);
        positionalLimit_ = 1;
    }
    // What a message about one positional too many adds ("export takes one SCENE").
    void ExtraNote(std::string note) { extraNote_ = std::move(note); }
    // An option with one value; `take` gets it, or the missing value is reported as
    // "<name> needs <what>" (an empty one too, unless `emptyAllowed`).
    void Value(const std::string& names, const std::string& valueName, const std::string& description,
               std::function<void(const std::string& given, const std::string& value)> take, const std::string& what,
               bool emptyAllowed = true) {
        app_->add_option_function<std::string>(
                names,
                [this, take, what, names, emptyAllowed](const std::string& value) {
                    const std::string given = LongestName(names);
                    if (value == kNoValue || (value.empty() && !emptyAllowed)) return Fail(given + " needs " + what);
                    take(given, value);
                },
                description)
            ->expected(0, 1)
            ->default_str(kNoValue)
            ->option_text(valueName)
            ->trigger_on_parse();
    }
    // A switch that takes no value.
    void Flag(const std::string& names, const std::string& description, std::function<void()> set) {
        flags_.push_back({LongestName(names), {}, std::move(set)});
        std::string withMarkers;
        for (const std::string& name : CLI::detail::split(names, ',')) {
            withMarkers += (withMarkers.empty() ? "" : ",") + name + "{" + kNoValue + "}";
        }
        app_->add_flag(withMarkers, flags_.back().given, description);
    }
    void Footer(std::string footer) { app_->footer(std::move(footer)); }

    void Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }

    // After parsing: what the options gave, the positionals (with those after "--"), the first
    // fault. False with `error` on a fault.
    bool Finish(const std::vector<std::string>& afterEnd, std::optional<std::string>& positional, std::string& error) {
        for (const std::string& extra : app_->remaining()) {
            if (IsOption(extra)) return Report(Unknown(extra), error);
        }
        for (Flagged& flag : flags_) {
            for (const std::string& value : flag.given) {
                if (value != kNoValue) return Report(flag.name + " takes no value", error);
            }
            if (!flag.given.empty()) flag.set();
        }
        if (!error_.empty()) return Report(error_, error);
        std::vector<std::string> all = positionals_;
        for (const std::string& extra : app_->remaining()) all.push_back(extra);
        all.insert(all.end(), afterEnd.begin(), afterEnd.end());
        if (all.size() > positionalLimit_) {
            return Report("unexpected argument " + Quoted(all[positionalLimit_]) +
                              (extraNote_.empty() ? "" : " (" + extraNote_ + ")"),
                          error);
        }
        if (!all.empty()) positional = all.front();
        return true;
    }

private:
    struct Flagged {
        std::string name;
        std::vector<std::string> given;
        std::function<void()> set;
    };

    static std::string LongestName(const std::string& names) {
        std::string longest;
        for (const std::string& name : CLI::detail::split(names, ',')) {
            if (name.size() > longest.size()) longest = name;
        }
        return longest;
    }
    static bool Report(const std::string& message, std::string& error) {
        error = message;
        return false;
    }

    Command command_;
    CLI::App* app_ = nullptr;
    std::vector<std::string> positionals_;
    size_t positionalLimit_ = 0;
    std::string extraNote_;
    std::deque<Flagged> flags_;  // CLI11 keeps references to their `given`
    std::string error_;
};

// "--set NAME=VALUE" as a change.
void TakeSetting(CommandDefinition& definition, CommandLine& out, const char* description) {
    definition.Value("--set", "NAME=VALUE", description, [&definition, &out](const std::string&, const std::string& text) {
        const std::string written = "--set " + text;
        const size_t equals = text.find('=');
        if (equals == std::string::npos || equals == 0) return definition.Fail(written + ": expected NAME=VALUE");
        out.changes.push_back({written, text.substr(0, equals), text.substr(equals + 1)});
    }, "NAME=VALUE");
}

// Whole numbers of a list such as "64x48" or "10,20,100,50", each within 0..limit.
bool ReadWholeNumbers(const std::string& text, char separator, size_t count, unsigned long long limit,
                      std::vector<unsigned int>& numbers) {
    numbers.clear();
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (numbers.size() < count) {
        unsigned long long value = 0;
        const auto [next, fault] = std::from_chars(at, end, value);
        if (fault != std::errc() || value > limit) return false;
        numbers.push_back(static_cast<unsigned int>(value));
        at = next;
        if (numbers.size() < count) {
            if (at == end || *at != separator) return false;
            ++at;
        }
    }
    return at == end;
}

bool ReadColor(const std::string& text, std::array<double, 4>& color) {
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (size_t channel = 0; channel < color.size(); ++channel) {
        const auto [next, fault] = std::from_chars(at, end, color[channel]);
        if (fault != std::errc() || !std::isfinite(color[channel])) return false;
        at = next;
        if (channel + 1 < color.size()) {
            if (at == end || *at != ',') return false;
            ++at;
        }
    }
    return at == end;
}

constexpr const char* kSetHelp = "change the setting NAME first; may be repeated";
constexpr const char* kSceneHelp =
    "a host scene file (.scene.json), a model (glTF, FBX, Collada, OBJ,\n"
    "PLY or another format that assimp reads), or - for a host scene file\n"
    "on standard input";
constexpr const char* kExitStatusHelp =
    "Exit status: 0 on success; 1 when the plug-in logged a fatal error or an error, or an output\n"
    "could not be written; 2 for a usage error, or a scene or plug-in that cannot be loaded\n"
    "(nothing is written); 130 when interrupted (Ctrl-C, SIGTERM).";

void AddPluginOption(CommandDefinition& definition, CommandLine& out, const char* description) {
    definition.Value("--plugin", "PATH", description,
                     [&out](const std::string&, const std::string& value) { out.pluginPath = value; }, "a PATH", false);
}

// The options that load a scene or model: --plugin; for the commands that export or show the
// scene, also --paths, --frame, --no-default-light.
void AddInputOptions(CommandDefinition& definition, CommandLine& out, bool forExport) {
    AddPluginOption(definition, out,
                    "the plug-in library (default: $OSTRAKE_PLUGIN, else libostrake.so\n"
                    "next to ostrake or in its parent folder, else the one built with it)");
    if (!forExport) return;
    definition.Value("--paths", "MODE",
                     "how the files the scene names (textures, environment images) are\n"
                     "written: absolute (the default), relative to the scene file's\n"
                     "folder, or copy (copied beside the scene file, written relative)",
                     [&definition, &out](const std::string&, const std::string& mode) {
                         if (mode == "absolute") out.paths = PathMode::Absolute;
                         else if (mode == "relative") out.paths = PathMode::Relative;
                         else if (mode == "copy") out.paths = PathMode::Copy;
                         else definition.Fail("--paths " + mode + ": expected absolute, relative or copy");
                     },
                     "absolute, relative or copy");
    definition.Flag("--frame",
                    "add a camera that frames the scene and export through it (a model\n"
                    "without a camera gets one anyway)",
                    [&out] { out.frame = true; });
    definition.Flag("--no-default-light", "give a model without lights no sky", [&out] { out.defaultLight = false; });
}

// -o FILE as the output setting `parameter` (fileExport, bmatPreviewExport).
void AddOutputSetting(CommandDefinition& definition, CommandLine& out, std::string parameter, const char* description) {
    definition.Value("-o", "FILE", description,
                     [&out, parameter](const std::string&, const std::string& file) {
                         out.changes.push_back({"-o " + file, parameter, file, true});
                     },
                     "a FILE");
}

constexpr const char* kWithoutOutputHelp =
    "Without -o the scene file goes where the scene's saved settings say (fileExport), else to\n"
    "tmp.xml in the working folder ($OSTRAKE_USER_PATH when set); the side files go beside it.";

constexpr const char* kSettingsListHelp =
    "The settings, with their types, defaults and ranges, are listed by: ostrake settings --parameters\n";

void DefineExport(CommandDefinition& definition, CommandLine& out, bool render) {
    definition.Positional("SCENE", std::string(kSceneHelp) + "; default: the bundled sample scene");
    definition.ExtraNote(std::string(CommandName(definition.Which())) + " takes one SCENE");
    AddOutputSetting(definition, out, "fileExport",
                     "write the scene to FILE (the setting fileExport); missing folders\n"
                     "are made; an existing folder, or a path ending in \"/\", gets\n"
                     "FOLDER/<scene's name>.xml");
    TakeSetting(definition, out, kSetHelp);
    definition.Flag("--anim",
                    render ? "export every frame of the play range as export --anim does, then\n"
                             "render the last frame's file"
                           : "export every frame of the scene's play range (step: bframestep)\n"
                             "to FILE_<frame>.xml, and the frame list to FILE.lxq",
                    [&out] { out.animation = true; });
    AddInputOptions(definition, out, true);
    std::string footer = std::string(kWithoutOutputHelp) + "\n";
    if (render) {
        footer += "The renderer is the setting binPath's vlrgui.exe, or velorin.exe with --set brmode=1 (on\n"
                  "this platform the same names without \".exe\" where only those exist); it starts on\n"
                  "the file written and runs on its own.\n";
    }
    definition.Footer(footer + std::string(kSettingsListHelp) + kExitStatusHelp);
}

void DefineRenderFile(CommandDefinition& definition, CommandLine& out) {
    definition.Positional("FILE", "the renderer scene file to open");
    definition.ExtraNote("render-file takes one FILE");
    definition.Value("--scene", "SCENE",
                     "the host scene (or model, or - for standard input) whose saved\n"
                     "settings are used (default: the bundled sample scene)",
                     [&out](const std::string&, const std::string& scene) { out.scenePath = scene; }, "a SCENE");
    TakeSetting(definition, out, kSetHelp);
    AddInputOptions(definition, out, false);
    definition.Footer("The renderer's GUI, vlrgui.exe in the folder of the setting binPath, starts on FILE and\n"
                      "runs on its own.\n" + std::string(kSettingsListHelp) + kExitStatusHelp);
}

void DefinePreview(CommandDefinition& definition, CommandLine& out) {
    definition.Positional("SCENE", std::string(kSceneHelp) + "; default: the bundled sample scene");
    definition.ExtraNote("preview takes one SCENE");
    definition.Value("--material", "NAME", "the material of the scene to preview (the setting bmatPreview)",
                     [&out](const std::string&, const std::string& name) {
                         out.material = name;
                         out.changes.push_back({"--material " + name, "bmatPreview", name});
                     },
                     "a NAME", false);
    definition.Flag("--export-only", "write the material's file only and start no renderer", [&out] { out.exportOnly = true; });
    AddOutputSetting(definition, out, "bmatPreviewExport",
                     "with --export-only: write the material to FILE (the setting\n"
                     "bmatPreviewExport) instead of the installed preview file;\n"
                     "an existing folder gets FOLDER/<material>.xml");
    TakeSetting(definition, out, kSetHelp);
    AddInputOptions(definition, out, false);
    definition.Footer("Without --export-only the material goes to the installed preview file\n"
                      "($OSTRAKE_ADDON_PATH/Velorin/resources/preview.xml) and the renderer's GUI starts on the\n"
                      "preview scene matpreview.xml beside it, which takes its material from there.\n" +
                      std::string(kSettingsListHelp) + kExitStatusHelp);
}

void DefineRenderView(CommandDefinition& definition, CommandLine& out) {
    definition.ExtraNote("renderview takes no SCENE");
    definition.Value("--size", "WxH", "the frame's width and height in pixels (default: 640x480)",
                     [&definition, &out](const std::string&, const std::string& text) {
                         std::vector<unsigned int> size;
                         if (!ReadWholeNumbers(text, 'x', 2, kLargestFrameSide, size) || size[0] == 0 || size[1] == 0) {
                             return definition.Fail("--size " + text + ": expected WIDTHxHEIGHT, each from 1 to " +
                                                    std::to_string(kLargestFrameSide) + " pixels");
                         }
                         out.width = size[0];
                         out.height = size[1];
                     },
                     "WIDTHxHEIGHT");
    definition.Value("--crop", "L,B,W,H",
                     "render only this window: left and bottom edge, width and height\n"
                     "in pixels (default: the whole frame)",
                     [&definition, &out](const std::string&, const std::string& text) {
                         std::vector<unsigned int> crop;
                         if (!ReadWholeNumbers(text, ',', 4, kLargestFrameSide, crop)) {
                             return definition.Fail("--crop " + text + ": expected LEFT,BOTTOM,WIDTH,HEIGHT in pixels");
                         }
                         out.crop = Crop{crop[0], crop[1], crop[2], crop[3]};
                     },
                     "LEFT,BOTTOM,WIDTH,HEIGHT");
    definition.Value("--color", "R,G,B,A",
                     "the renderer property's colour, each channel from 0 to 1 (default:\n"
                     "0.5,0.5,0.5,1); the renderer clamps channels outside",
                     [&definition, &out](const std::string&, const std::string& text) {
                         if (!ReadColor(text, out.color)) return definition.Fail("--color " + text + ": expected R,G,B,A, four numbers");
                     },
                     "R,G,B,A");
    definition.Value("-o", "FRAME.png", "write the frame there as a PNG image (required)",
                     [&out](const std::string&, const std::string& file) { out.outputPath = file; }, "a FILE");
    AddPluginOption(definition, out, "the plug-in library, as for export");
    definition.Footer("The plug-in's renderer item \"Velorin Renderer\" fills the frame with its colour, tile by tile,\n"
                      "as in the host's render view; pixels outside the crop window stay transparent.\n" +
                      std::string(kExitStatusHelp));
}

void DefineConvert(CommandDefinition& definition, CommandLine& out) {
    definition.Positional("MODEL", "a model, or a .scene.json file");
    definition.ExtraNote("convert takes one MODEL");
    definition.Value("-o", "SCENE.scene.json",
                     "write the host scene file there (required); missing folders are\n"
                     "made; an existing folder gets FOLDER/<model's name>.scene.json",
                     [&out](const std::string&, const std::string& file) { out.outputPath = file; }, "a FILE");
    AddInputOptions(definition, out, true);
    definition.Footer(kExitStatusHelp);
}

void DefineSettings(CommandDefinition& definition, CommandLine& out) {
    definition.Positional("SCENE", std::string(kSceneHelp) + "; default: a new, empty scene");
    definition.ExtraNote("settings takes one SCENE");
    TakeSetting(definition, out, "change the setting NAME on the page first; may be repeated");
    definition.Value("--html", "FILE",
                     "write the page to FILE as one HTML file to open in a browser,\n"
                     "instead of printing it (exit status 1 when it cannot be written)",
                     [&out](const std::string&, const std::string& file) { out.htmlPath = file; }, "a FILE", false);
    definition.Flag("--parameters",
                    "print the settings that --set accepts instead of the page:\n"
                    "name, type, default, range",
                    [&out] { out.listParameters = true; });
    AddInputOptions(definition, out, true);
    definition.Footer(std::string(kSettingsListHelp) + kExitStatusHelp);
}

using Definitions = std::vector<std::unique_ptr<CommandDefinition>>;

// -v and -q of whichever command was chosen.
struct Verbosities {
    bool verbose = false, quiet = false;
};

Definitions DefineCommands(CLI::App& app, HelpFormatter& formatter, CommandLine& out, Verbosities& verbosities) {
    Definitions definitions;
    const auto define = [&](Command command, const char* synopsis, const char* description) -> CommandDefinition& {
        definitions.push_back(std::make_unique<CommandDefinition>(app, formatter, command, synopsis, description));
        return *definitions.back();
    };
    DefineExport(define(Command::Export, "[SCENE] [-o FILE] [OPTIONS]",
                        "Exports SCENE to a renderer scene file, its meshes to side files beside it."),
                 out, false);
    DefineExport(define(Command::Render, "[SCENE] [-o FILE] [OPTIONS]",
                        "Exports SCENE as export does, then starts the renderer on the file written."),
                 out, true);
    DefineRenderFile(define(Command::RenderFile, "FILE [OPTIONS]", "Starts the renderer's GUI on a renderer scene file."),
                     out);
    DefinePreview(define(Command::Preview, "[SCENE] --material NAME [--export-only [-o FILE]] [OPTIONS]",
                         "Writes one material of SCENE to the preview file and renders it on the installed preview\n"
                         "scene, or only writes it (--export-only)."),
                  out);
    DefineRenderView(define(Command::RenderView, "[--size WxH] [--crop L,B,W,H] [--color R,G,B,A] -o FRAME.png",
                            "Renders a frame through the plug-in's renderer item, as the host's render view does, and\n"
                            "writes it as a PNG image."),
                     out);
    DefineConvert(define(Command::Convert, "MODEL -o SCENE.scene.json [OPTIONS]",
                         "Imports MODEL (or a .scene.json file) and writes it as a host scene file."),
                  out);
    DefineSettings(define(Command::Settings, "[SCENE] [OPTIONS]",
                          "Shows the settings page of SCENE as the host draws it: tabs, groups, rows, controls and\n"
                          "their values."),
                   out);
    for (const std::unique_ptr<CommandDefinition>& definition : definitions) {
        definition->Flag("-v,--verbose", "print every message of the plug-in, information included",
                         [&verbosities] { verbosities.verbose = true; });
        definition->Flag("-q,--quiet", "print errors only", [&verbosities] { verbosities.quiet = true; });
    }
    return definitions;
}

// The first argument names the command, or asks for help: CLI11 alone would also take a
// command's name found later on the line.
bool CheckFirstArgument(const std::string& first, const Definitions& definitions, std::string& error) {
    if (first == "-h" || first == "--help" || first == "help") return true;
    for (const std::unique_ptr<CommandDefinition>& definition : definitions) {
        if (first == CommandName(definition->Which())) return true;
    }
    error = IsOption(first) ? "unknown option " + Quoted(first) : "unknown command " + Quoted(first);
    return false;
}

// "help" alone, "help help", or "help COMMAND" for that command's own help.
bool ReadHelpTopics(const std::vector<std::string>& topics, const Definitions& definitions, CommandLine& out,
                    std::string& error) {
    out.command = Command::Help;
    out.helpText = HelpText();
    if (topics.empty()) return true;
    if (IsOption(topics.front())) {
        error = Unknown(topics.front());
        return false;
    }
    if (topics.front() != "help") {
        auto found = std::find_if(definitions.begin(), definitions.end(),
                                  [&](const auto& definition) { return topics.front() == CommandName(definition->Which()); });
        if (found == definitions.end()) {
            error = "unknown command " + Quoted(topics.front());
            return false;
        }
        out.helpText = (*found)->App().help("ostrake");
    }
    if (topics.size() > 1) {
        error = Unknown(topics[1]);
        return false;
    }
    return true;
}

// What each command needs beyond its options, once all are read.
bool FinishCommand(CommandLine& out, const std::optional<std::string>& positional, std::string& error) {
    const auto fail = [&error](std::string message) {
        error = std::move(message);
        return false;
    };
    switch (out.command) {
        case Command::Convert:
            out.scenePath = positional;
            if (!out.scenePath) return fail("convert needs a MODEL");
            if (out.outputPath.empty()) return fail("convert needs -o SCENE.scene.json");
            return true;
        case Command::RenderFile:
            if (!positional) return fail("render-file needs a FILE");
            out.renderFile = *positional;
            out.changes.insert(out.changes.begin(), {*positional, "blxs_file", *positional});
            return true;
        case Command::Preview:
            out.scenePath = positional;
            if (out.material.empty()) return fail("preview needs --material NAME");
            if (!out.exportOnly) {
                for (const ParameterChange& change : out.changes) {
                    if (change.output) return fail(change.option + " needs --export-only (a rendered preview always uses the installed preview file)");
                }
            }
            return true;
        case Command::RenderView: {
            if (out.outputPath.empty()) return fail("renderview needs -o FRAME.png");
            if (!out.crop) return true;
            const Crop& crop = *out.crop;
            if (crop.width == 0 || crop.height == 0 || uint64_t(crop.left) + crop.width > out.width ||
                uint64_t(crop.bottom) + crop.height > out.height) {
                return fail("--crop " + std::to_string(crop.left) + "," + std::to_string(crop.bottom) + "," +
                            std::to_string(crop.width) + "," + std::to_string(crop.height) +
                            ": the window must hold at least one pixel and lie within the frame of " +
                            std::to_string(out.width) + "x" + std::to_string(out.height) + " pixels");
            }
            return true;
        }
        default:
            out.scenePath = positional;
            return true;
    }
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
    }
    return "";
}

bool ParseCommandLine(std::span<const std::string> arguments, CommandLine& out, std::string& error) {
    out = CommandLine();
    if (arguments.empty()) {
        error = "no command given";
        return false;
    }

    CLI::App app("", "ostrake");
    auto formatter = std::make_shared<HelpFormatter>();
    app.formatter(formatter);
    app.allow_extras();
    app.require_subcommand(0, 1);
    app.set_help_flag("-h,--help");
    Verbosities verbosities;
    const Definitions definitions = DefineCommands(app, *formatter, out, verbosities);
    CLI::App* help = app.add_subcommand("help", "");
    help->allow_extras();
    std::vector<std::string> topics;
    help->add_option("COMMAND", topics)->expected(0, -1);

    if (!CheckFirstArgument(arguments.front(), definitions, error)) return false;
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out.helpText = app.help();
        return true;
    } catch (const CLI::ParseError& fault) {
        error = fault.what();
        return false;
    }

    // The arguments after "--" stay with the top level.
    const std::vector<std::string> afterEnd = app.remaining();
    if (help->parsed()) {
        std::vector<std::string> rest = topics;
        for (const std::string& extra : help->remaining()) rest.push_back(extra);
        rest.insert(rest.end(), afterEnd.begin(), afterEnd.end());
        return ReadHelpTopics(rest, definitions, out, error);
    }
    for (const std::unique_ptr<CommandDefinition>& definition : definitions) {
        if (!definition->Chosen()) continue;
        out.command = definition->Which();
        std::optional<std::string> positional;
        if (!definition->Finish(afterEnd, positional, error)) return false;
        if (verbosities.verbose && verbosities.quiet) {
            error = "--verbose and --quiet cannot go together";
            return false;
        }
        out.verbosity = verbosities.verbose ? Verbosity::Verbose : verbosities.quiet ? Verbosity::Quiet : Verbosity::Normal;
        return FinishCommand(out, positional, error);
    }
    out.helpText = HelpText();
    return true;
}

}  // namespace ostrake::cli
