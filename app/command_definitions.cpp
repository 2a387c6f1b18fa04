#include "command_definitions.h"

#include <cstdint>

#include "common_options.h"
#include "frame_time.h"
#include "value_parsers.h"

namespace ostrake::cli {
namespace {

using Kind = OptionDefinition::Kind;

constexpr const char* kSetHelp = "change the setting NAME first; may be repeated";

OptionDefinition SceneArgument(CommandLine& out, const char* withoutScene) {
    return {.kind = Kind::Positional,
            .names = "SCENE",
            .description = std::string(kSceneHelp) + "; default: " + withoutScene,
            .take = [&out](const std::string& scene) { out.scenePath = scene; }};
}

// -o FILE as a change of the output setting `parameter` (fileExport, bmatPreviewExport).
OptionDefinition OutputSetting(CommandLine& out, std::string parameter, std::string description) {
    return {.names = "-o",
            .placeholder = "FILE",
            .description = std::move(description),
            .needs = "a FILE",
            .take = [&out, parameter](const std::string& file) {
                out.changes.push_back({"-o " + file, parameter, file, true});
            }};
}

// -o as the file that the command writes itself (renderview, convert).
OptionDefinition OutputFile(CommandLine& out, std::string placeholder, std::string description) {
    return {.names = "-o",
            .placeholder = std::move(placeholder),
            .description = std::move(description),
            .needs = "a FILE",
            .emptyAllowed = false,
            .required = true,
            .take = [&out](const std::string& file) { out.outputPath = file; }};
}

void Append(std::vector<OptionDefinition>& options, std::vector<OptionDefinition> more) {
    for (OptionDefinition& option : more) options.push_back(std::move(option));
}

// render --servers LIST: a change of the setting bservers.
OptionDefinition ServersOption(CommandLine& out) {
    return {.names = "--servers",
            .placeholder = "LIST",
            .description = "render on these render servers, HOST[:PORT] separated by \";\"\n"
                           "(the setting bservers; velorin.exe only)",
            .needs = "a LIST",
            .take = [&out](const std::string& list) { out.changes.push_back({"--servers " + list, "bservers", list}); }};
}

CommandDefinition Export(CommandLine& out, Command command) {
    const bool render = command == Command::Render;
    CommandDefinition definition{
        .command = command,
        .synopsis = "[SCENE] [-o FILE] [OPTIONS]",
        .description = render ? "Exports SCENE as export does, then starts the renderer on the file written."
                              : "Exports SCENE to a renderer scene file, its meshes to side files beside it.",
        .footer = "Without -o the scene file goes where the scene's saved settings say (fileExport), else to\n"
                  "tmp.xml in the working folder ($OSTRAKE_USER_PATH when set); the side files go beside it.\n",
        .extraNote = std::string(CommandName(command)) + " takes one SCENE",
        .options = {SceneArgument(out, "the bundled sample scene"),
                    OutputSetting(out, "fileExport",
                                  "write the scene to FILE (the setting fileExport); missing folders\n"
                                  "are made; an existing folder, or a path ending in \"/\", gets\n"
                                  "FOLDER/<scene's name>.xml"),
                    SettingOption(out, kSetHelp),
                    {.kind = Kind::Flag,
                     .names = "--anim",
                     .description = render ? "export every frame of the play range as export --anim does, then\n"
                                             "render the last frame's file"
                                           : "export every frame of the scene's play range (step: bframestep)\n"
                                             "to FILE_<frame>.xml, and the frame list to FILE.lxq",
                     .take = [&out](const std::string&) { out.animation = true; }},
                    {.names = "--camera",
                     .placeholder = "NAME",
                     .description = "write the view of the scene's camera NAME (the setting bcamera)\n"
                                    "instead of the last camera's",
                     .needs = "a NAME",
                     .emptyAllowed = false,
                     .take = [&out](const std::string& name) {
                         out.camera = name;
                         out.changes.push_back({"--camera " + name, "bcamera", name});
                     }}}};
    if (render) definition.options.push_back(ServersOption(out));
    Append(definition.options, SceneInputOptions(out));
    if (render) {
        definition.footer += "The renderer is the setting binPath's vlrgui.exe, or velorin.exe with --set brmode=1 (on\n"
                             "this platform the same names without \".exe\" where only those exist); it starts on\n"
                             "the file written and runs on its own. velorin.exe also takes -p with the setting\n"
                             "bthreads above 0 and -c with the render servers.\n";
    }
    definition.footer += std::string(kSettingsListHelp) + kExitStatusHelp;
    return definition;
}

CommandDefinition RenderFile(CommandLine& out) {
    return {
        .command = Command::RenderFile,
        .synopsis = "FILE [OPTIONS]",
        .description = "Starts the renderer's GUI on a renderer scene file.",
        .footer = "The renderer's GUI, vlrgui.exe in the folder of the setting binPath, starts on FILE and\n"
                  "runs on its own.\n" + std::string(kSettingsListHelp) + kExitStatusHelp,
        .extraNote = "render-file takes one FILE",
        .options = {{.kind = Kind::Positional,
                     .names = "FILE",
                     .description = "the renderer scene file to open",
                     .required = true,
                     .take = [&out](const std::string& file) {
                         // The file to render is the first change, before any --set.
                         out.renderFile = file;
                         out.changes.insert(out.changes.begin(), {file, "blxs_file", file});
                     }},
                    {.names = "--scene",
                     .placeholder = "SCENE",
                     .description = "the host scene (or model, or - for standard input) whose saved\n"
                                    "settings are used (default: the bundled sample scene)",
                     .needs = "a SCENE",
                     .take = [&out](const std::string& scene) { out.scenePath = scene; }},
                    SettingOption(out, kSetHelp),
                    PluginOption(out)}};
}

CommandDefinition Preview(CommandLine& out) {
    return {
        .command = Command::Preview,
        .synopsis = "[SCENE] --material NAME [--export-only [-o FILE]] [OPTIONS]",
        .description = "Writes one material of SCENE to the preview file and renders it on the installed preview\n"
                       "scene, or only writes it (--export-only).",
        .footer = "Without --export-only the material goes to the installed preview file\n"
                  "($OSTRAKE_ADDON_PATH/Velorin/resources/preview.xml) and the renderer's GUI starts on the\n"
                  "preview scene matpreview.xml beside it, which takes its material from there.\n" +
                  std::string(kSettingsListHelp) + kExitStatusHelp,
        .extraNote = "preview takes one SCENE",
        .options = {SceneArgument(out, "the bundled sample scene"),
                    {.names = "--material",
                     .placeholder = "NAME",
                     .description = "the material of the scene to preview (the setting bmatPreview)",
                     .needs = "a NAME",
                     .emptyAllowed = false,
                     .required = true,
                     .take = [&out](const std::string& name) {
                         out.material = name;
                         out.changes.push_back({"--material " + name, "bmatPreview", name});
                     }},
                    {.kind = Kind::Flag,
                     .names = "--export-only",
                     .description = "write the material's file only and start no renderer",
                     .take = [&out](const std::string&) { out.exportOnly = true; }},
                    OutputSetting(out, "bmatPreviewExport",
                                  "with --export-only: write the material to FILE (the setting\n"
                                  "bmatPreviewExport) instead of the installed preview file;\n"
                                  "an existing folder gets FOLDER/<material>.xml"),
                    SettingOption(out, kSetHelp),
                    PluginOption(out)},
        .finish = [&out]() -> std::string {
            if (out.exportOnly) return "";
            for (const ParameterChange& change : out.changes) {
                if (change.output) {
                    return change.option + " needs --export-only (a rendered preview always uses the installed preview file)";
                }
            }
            return "";
        }};
}

// renderview's crop window, once the frame's size is known: "" when it fits.
std::string CropFault(const CommandLine& out) {
    if (!out.crop) return "";
    const Crop& crop = *out.crop;
    if (crop.width > 0 && crop.height > 0 && uint64_t(crop.left) + crop.width <= out.width &&
        uint64_t(crop.bottom) + crop.height <= out.height) {
        return "";
    }
    return "--crop " + std::to_string(crop.left) + "," + std::to_string(crop.bottom) + "," + std::to_string(crop.width) +
           "," + std::to_string(crop.height) + ": the window must hold at least one pixel and lie within the frame of " +
           std::to_string(out.width) + "x" + std::to_string(out.height) + " pixels";
}

CommandDefinition RenderView(CommandLine& out) {
    CommandDefinition definition{
        .command = Command::RenderView,
        .synopsis = "[SCENE] -o FRAME.png [--size WxH] [--crop L,B,W,H] [OPTIONS]",
        .description = "Renders a frame of SCENE through the plug-in's renderer item, as the host's render view\n"
                       "does, and writes it as a PNG image.",
        .footer = "The plug-in's renderer item \"Velorin Renderer\" exports the scene into a temporary folder,\n"
                  "runs the console renderer (velorin.exe in the folder of the setting binPath) on it and\n"
                  "shows its partial images as they come, tile by tile, as in the host's render view; with\n"
                  "no renderer there it fills the frame with its colour. Pixels outside the crop window\n"
                  "stay transparent.\n" +
                  std::string(kSettingsListHelp) + kExitStatusHelp,
        .extraNote = "renderview takes one SCENE",
        .options = {SceneArgument(out, "the bundled sample scene"),
                    {.names = "--size",
                     .placeholder = "WxH",
                     .description = "the frame's width and height in pixels (default: 640x480), at\n"
                                    "most 7500 tiles of 32x32 pixels: 5 minutes at 40 ms a tile",
                     .needs = "WIDTHxHEIGHT",
                     .reads = [](std::string_view text) { return ReadFrameSize(text).has_value(); },
                     .expected = "WIDTHxHEIGHT, each from 1 to " + std::to_string(kLargestFrameSide) + " pixels",
                     .refuses = [](std::string_view text) {
                         const FrameSize size = *ReadFrameSize(text);
                         return FrameTimeFault(size.width, size.height);
                     },
                     .take = [&out](const std::string& text) {
                         const FrameSize size = *ReadFrameSize(text);
                         out.width = size.width;
                         out.height = size.height;
                     }},
                    {.names = "--crop",
                     .placeholder = "L,B,W,H",
                     .description = "render only this window: left and bottom edge, width and height\n"
                                    "in pixels (default: the whole frame)",
                     .needs = "LEFT,BOTTOM,WIDTH,HEIGHT",
                     .reads = [](std::string_view text) { return ReadCrop(text).has_value(); },
                     .expected = "LEFT,BOTTOM,WIDTH,HEIGHT in pixels",
                     .take = [&out](const std::string& text) { out.crop = ReadCrop(text); }},
                    {.names = "--color",
                     .placeholder = "R,G,B,A",
                     .description = "the renderer property's colour, each channel from 0 to 1 (default:\n"
                                    "0.5,0.5,0.5,1), which fills the frame where there is no renderer;\n"
                                    "the renderer item clamps channels outside",
                     .needs = "R,G,B,A",
                     .reads = [](std::string_view text) { return ReadColor(text).has_value(); },
                     .expected = "R,G,B,A, four numbers",
                     .take = [&out](const std::string& text) { out.color = *ReadColor(text); }},
                    OutputFile(out, "FRAME.png", "write the frame there as a PNG image (required)"),
                    SettingOption(out, kSetHelp)},
        .finish = [&out] { return CropFault(out); }};
    // The renderer item writes the scene into a folder of its own, with full paths.
    Append(definition.options, SceneInputOptions(out, false));
    return definition;
}

CommandDefinition Convert(CommandLine& out) {
    CommandDefinition definition{
        .command = Command::Convert,
        .synopsis = "MODEL -o SCENE.scene.json [OPTIONS]",
        .description = "Imports MODEL (or a .scene.json file) and writes it as a host scene file.",
        .footer = kExitStatusHelp,
        .extraNote = "convert takes one MODEL",
        .options = {{.kind = Kind::Positional,
                     .names = "MODEL",
                     .description = "a model, or a .scene.json file",
                     .required = true,
                     .take = [&out](const std::string& model) { out.scenePath = model; }},
                    OutputFile(out, "SCENE.scene.json",
                               "write the host scene file there (required); missing folders are\n"
                               "made; an existing folder gets FOLDER/<model's name>.scene.json")}};
    Append(definition.options, SceneInputOptions(out));
    return definition;
}

CommandDefinition Settings(CommandLine& out) {
    CommandDefinition definition{
        .command = Command::Settings,
        .synopsis = "[SCENE] [OPTIONS]",
        .description = "Shows the settings page of SCENE as the host draws it: tabs, groups, rows, controls and\n"
                       "their values.",
        .footer = std::string(kSettingsListHelp) + kExitStatusHelp,
        .extraNote = "settings takes one SCENE",
        .options = {SceneArgument(out, "a new, empty scene"),
                    SettingOption(out, "change the setting NAME on the page first; may be repeated"),
                    {.names = "--html",
                     .placeholder = "FILE",
                     .description = "write the page to FILE as one HTML file to open in a browser,\n"
                                    "instead of printing it (exit status 1 when it cannot be written)",
                     .needs = "a FILE",
                     .emptyAllowed = false,
                     .take = [&out](const std::string& file) { out.htmlPath = file; }},
                    {.kind = Kind::Flag,
                     .names = "--parameters",
                     .description = "print the settings that --set accepts instead of the page:\n"
                                    "name, type, default, range; what a list's values mean",
                     .take = [&out](const std::string&) { out.listParameters = true; }}}};
    Append(definition.options, SceneInputOptions(out));
    return definition;
}

}  // namespace

std::vector<CommandDefinition> DefineCommands(CommandLine& out) {
    std::vector<CommandDefinition> commands;
    commands.push_back(Export(out, Command::Export));
    commands.push_back(Export(out, Command::Render));
    commands.push_back(RenderFile(out));
    commands.push_back(Preview(out));
    commands.push_back(RenderView(out));
    commands.push_back(Convert(out));
    commands.push_back(Settings(out));
    for (CommandDefinition& command : commands) Append(command.options, VerbosityOptions(out));
    return commands;
}

}  // namespace ostrake::cli
