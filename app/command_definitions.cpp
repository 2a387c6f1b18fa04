/*
 * Builds, for each command, the options it accepts and the callbacks that store what the line
 * gives. The take and finish callbacks made here refer to the one CommandLine passed to
 * DefineCommands, so that object must stay in place while the definitions are in use. An option
 * fills a field of its own, adds an entry to the ordered list of changes, or does both where a
 * later check needs the plain value. The parser judges a value by reads and refuses before take
 * sees it, and runs finish once the line is read.
 */
#include "command_definitions.h"

#include <cstdint>

#include "common_options.h"
#include "frame_time.h"
#include "value_parsers.h"

namespace ostrake::cli {
namespace {

using Kind = OptionDefinition::Kind;

constexpr const char* kSetHelp = "change the setting NAME first; may be repeated";

// withoutScene only words the help. With no SCENE on the line take is not called and scenePath
// keeps its value, so the text must match what the command does with an unset scenePath.
OptionDefinition SceneArgument(CommandLine& out, const char* withoutScene) {
    return {.kind = Kind::Positional,
            .names = "SCENE",
            .description = std::string(kSceneHelp) + "; default: " + withoutScene,
            .take = [&out](const std::string& scene) { out.scenePath = scene; }};
}

// -o FILE as a change of the output setting `parameter` (fileExport, bmatPreviewExport).
OptionDefinition OutputSetting(CommandLine& out, std::string parameter, std::string description) {
    // parameter is captured by value, since the callback runs after this function has returned;
    // out is captured by reference and must still exist then. emptyAllowed keeps its default of
    // true, so an empty FILE is taken here, unlike in OutputFile.
    return {.names = "-o",
            .placeholder = "FILE",
            .description = std::move(description),
            .needs = "a FILE",
            .take = [&out, parameter](const std::string& file) {
                // With fileExport, "-o a.xml" becomes {"-o a.xml", "fileExport", "a.xml", true}.
                // The first member is the text that messages quote, and the true marks an output
                // change, which Preview's finish looks for.
                out.changes.push_back({"-o " + file, parameter, file, true});
            }};
}

// -o as the file that the command writes itself (renderview, convert).
OptionDefinition OutputFile(CommandLine& out, std::string placeholder, std::string description) {
    // The path goes to outputPath and not into changes. As the option is required and refuses an
    // empty value, a command that uses it unchanged has a path once its line is accepted;
    // MergedQueueOption lifts the first of these two rules.
    return {.names = "-o",
            .placeholder = std::move(placeholder),
            .description = std::move(description),
            .needs = "a FILE",
            .emptyAllowed = false,
            .required = true,
            .take = [&out](const std::string& file) { out.outputPath = file; }};
}

// more is taken by value, so the temporary list that a helper returns is moved in and its strings
// and callbacks move on into options without copies.
void Append(std::vector<OptionDefinition>& options, std::vector<OptionDefinition> more) {
    for (OptionDefinition& option : more) options.push_back(std::move(option));
}

// render --servers LIST: a change of the setting bservers.
OptionDefinition ServersOption(CommandLine& out) {
    // The list is passed on whole: "--servers a;b:2000" adds the change bservers = "a;b:2000", and
    // neither separators nor ports are looked at here. An empty LIST is taken too and adds a
    // change with an empty value.
    return {.names = "--servers",
            .placeholder = "LIST",
            .description = "render on these render servers, HOST[:PORT] separated by \";\"\n"
                           "(the setting bservers; velorin.exe only)",
            .needs = "a LIST",
            .take = [&out](const std::string& list) { out.changes.push_back({"--servers " + list, "bservers", list}); }};
}

// --camera NAME: a change of the setting bcamera, checked once the scene is loaded.
OptionDefinition CameraOption(CommandLine& out) {
    return {.names = "--camera",
            .placeholder = "NAME",
            .description = "write the view of the scene's camera NAME (the setting bcamera)\n"
                           "instead of the last camera's",
            .needs = "a NAME",
            .emptyAllowed = false,
            .take = [&out](const std::string& name) {
                // Stored twice: out.camera keeps the bare name for the later check, and the change
                // carries it to bcamera in its place among the other changes.
                out.camera = name;
                out.changes.push_back({"--camera " + name, "bcamera", name});
            }};
}

// --frames LIST: a change of the setting bframes, checked against the play range once the scene
// is loaded (an empty LIST too, so that its message can say the play range).
OptionDefinition FramesOption(CommandLine& out, std::string description) {
    return {.names = "--frames",
            .placeholder = "LIST",
            .description = std::move(description),
            .needs = "a LIST",
            .take = [&out](const std::string& frames) {
                // An empty LIST still makes out.frames hold a value, so FramesNeedAnimation can
                // tell an empty --frames from none at all.
                out.frames = frames;
                out.changes.push_back({"--frames " + frames, "bframes", frames});
            }};
}

// By this notation 1-10,15,20-30:5 stands for frames 1 to 10, then 15, then 20, 25 and 30. Farm
// passes its own text to FramesOption, without the remark on --anim, which it demands in any case.
constexpr const char* kFramesHelp =
    "with --anim: only these frames of the play range (the setting\n"
    "bframes): A, A-B, A-B:STEP, separated by \",\" (1-10,15,20-30:5);\n"
    "their queue file is FILE_<first>-<last>.lxq";

// A finish check and not part of the take of --frames, because --anim may come later on the line:
// "--frames 1-5 --anim" must pass.
std::string FramesNeedAnimation(const CommandLine& out) {
    return out.frames && !out.animation ? "--frames needs --anim" : "";
}

// One builder for two commands that differ in wording, in --servers and in a footer paragraph.
// command has to be Export or Render: any other value would get export's texts under its own name.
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
                    FramesOption(out, kFramesHelp),
                    CameraOption(out)},
        .finish = [&out] { return FramesNeedAnimation(out); }};
    if (render) definition.options.push_back(ServersOption(out));
    Append(definition.options, SceneInputOptions(out));
    if (render) {
        // Added before the common closing texts, so that the help of both commands ends with the
        // settings list and the exit statuses.
        definition.footer += "The renderer is the setting binPath's vlrgui.exe, or velorin.exe with --set brmode=1 (on\n"
                             "this platform the same names without \".exe\" where only those exist); it starts on\n"
                             "the file written and runs on its own. velorin.exe also takes -p with the setting\n"
                             "bthreads above 0 and -c with the render servers.\n";
    }
    definition.footer += std::string(kSettingsListHelp) + kExitStatusHelp;
    return definition;
}

// The positional is the renderer file here, so the scene that supplies the settings comes through
// --scene and fills the same scenePath that SCENE fills elsewhere.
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
                         // The parser takes a positional argument only after the whole line is
                         // read, when the --set changes are already listed, so push_back would put
                         // the file last. "render-file a.xml --set brmode=1" thus gives blxs_file
                         // = a.xml first and brmode = 1 second. There is no option name to quote,
                         // so the first member is the file itself.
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

// Two modes share one option list: -o goes only with --export-only, and finish enforces that after
// the line is read, so the two may come in either order. --material is required and non-empty in
// both modes.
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
            // With --export-only an output change is allowed, so the search is skipped. The lambda
            // states its return type because its branches return both literals and a built string.
            if (out.exportOnly) return "";
            // -o sets no field of its own, only a change marked as output, so the changes are
            // searched for one. "preview --material Red -o a.xml" stops here with "-o a.xml needs
            // --export-only" and the reason.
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
    // No window given means the whole frame, so there is nothing to check; past this point
    // out.crop holds a value.
    if (!out.crop) return "";
    const Crop& crop = *out.crop;
    // The window may touch the frame's edge: in 640x480, 600,0,40,480 ends at 600 + 40 = 640 and
    // fits, while 601,0,40,480 ends at 641 and is refused. left and bottom are widened to 64 bits
    // before the sum, so that large values cannot wrap round to a small one and pass. A width or
    // height of 0 holds no pixel and fails first.
    if (crop.width > 0 && crop.height > 0 && uint64_t(crop.left) + crop.width <= out.width &&
        uint64_t(crop.bottom) + crop.height <= out.height) {
        return "";
    }
    return "--crop " + std::to_string(crop.left) + "," + std::to_string(crop.bottom) + "," + std::to_string(crop.width) +
           "," + std::to_string(crop.height) + ": the window must hold at least one pixel and lie within the frame of " +
           std::to_string(out.width) + "x" + std::to_string(out.height) + " pixels";
}

// The fit of the crop window is left to finish, since --size may follow it: in "--crop 0,0,800,600
// --size 800x600" the frame still has its default size when the crop is read, and a check at that
// moment would refuse a window that fits.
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
                         // The optional holds a value here because AddOption adds the reads check
                         // before the refuses check, and a text that fails the first goes no
                         // further. Swapping them would dereference an empty optional on a value
                         // such as "64".
                         const FrameSize size = *ReadFrameSize(text);
                         // An empty result accepts the size; other text is the reason shown after
                         // the value. By the help's figures 7500 tiles at 40 ms make 300 seconds,
                         // the 5 minutes named, and the default 640x480 has 20 x 15 = 300 tiles.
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

// MODEL fills scenePath, the field that SCENE fills in other commands. Both it and -o are marked
// required, so the parser itself reports a missing one and no finish check is set.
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

// The default scene is not the sample scene of the other commands, so code that loads the scene
// has to tell this command apart when scenePath is unset. --html refuses an empty FILE, so a path
// that reaches htmlPath has text in it.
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

// queue merge -o: checked once the action and the files are, which come first on the line.
OptionDefinition MergedQueueOption(CommandLine& out) {
    OptionDefinition option = OutputFile(out, "ALL.lxq",
                                         "write the merged queue file there (required; a folder gets\n"
                                         "FOLDER/<animation>.lxq); missing folders are made");
    // CLI11 checks required options before the callback that runs finish. Left required, a bare
    // "queue" would be told of the missing -o and not of the missing action. The last check in
    // Queue's finish takes over the demand.
    option.required = false;
    return option;
}

// The first bare argument is the action and the rest are files: "queue merge a.lxq b.lxq -o
// all.lxq" gives queueAction merge and queueFiles a.lxq and b.lxq. Neither positional is marked
// required, so that finish words and orders the messages.
CommandDefinition Queue(CommandLine& out) {
    return {
        .command = Command::Queue,
        .synopsis = "merge QUEUE.lxq... -o ALL.lxq [OPTIONS]",
        .description = "Merges the queue files of exports of some of an animation's frames (export --anim\n"
                       "--frames) into the queue file that one export of them all writes.",
        .footer = "The merged file lists every frame file once, in the order of the frames. A frame that\n"
                  "several queue files list is listed once (a warning says so); frames missing between\n"
                  "the others (a chunk that did not run) are an error, after the merged file is written.\n" +
                  std::string(kExitStatusHelp),
        .extraNote = "queue takes an action and QUEUE files",
        .options = {{.kind = Kind::Positional,
                     .names = "ACTION",
                     .description = "merge: the only action",
                     .take = [&out](const std::string& action) { out.queueAction = action; }},
                    {.kind = Kind::Positionals,
                     .names = "QUEUE",
                     .description = "the queue files (.lxq) to merge, in any order",
                     .take = [&out](const std::string& file) { out.queueFiles.push_back(file); }},
                    MergedQueueOption(out)},
        .finish = [&out]() -> std::string {
            // The checks follow the order of the line, so the message names the first thing
            // missing: "queue" asks for the action, "queue merge" for a file, "queue merge a.lxq"
            // for -o.
            if (out.queueAction.empty()) return "queue needs an action: merge";
            // A forgotten action shows up here: in "queue a.lxq b.lxq" the first file is taken as
            // the action and reported as unknown.
            if (out.queueAction != "merge") return "unknown queue action \"" + out.queueAction + "\" (queue takes merge)";
            if (out.queueFiles.empty()) return "queue merge needs a QUEUE.lxq";
            if (out.outputPath.empty()) return "queue merge needs -o ALL.lxq";
            return "";
        }};
}

// SCENE is spelled out instead of coming from SceneArgument because its help rules out standard
// input; it stores the same field. The take callbacks of --chunk and --scheduler dereference their
// optionals without a test, relying on reads having accepted the same text.
CommandDefinition Farm(CommandLine& out) {
    CommandDefinition definition{
        .command = Command::Farm,
        .synopsis = "[SCENE] --anim --chunk N -o OUT/ [OPTIONS]",
        .description = "Writes the scripts of a farm job that exports SCENE's animation in chunks of N frames,\n"
                       "one task per chunk, on a job queue (Slurm) or on this machine (a shell loop).",
        .footer = "OUT/ gets the scripts in OUT/farm/ and OUT/SUBMIT.txt, which gives the one command that\n"
                  "submits the job. Each task runs export --anim --frames for its chunk into OUT/ (and, with\n"
                  "--render, the console renderer on each frame); a last job merges the chunks' queue\n"
                  "files into the whole animation's. The scripts name ostrake, the plug-in and every file\n"
                  "by absolute path, so that they run on any node that sees the same files.\n" +
                  std::string(kSettingsListHelp) + kExitStatusHelp,
        .extraNote = "farm takes one SCENE",
        .options = {{.kind = Kind::Positional,
                     .names = "SCENE",
                     .description = "a host scene file (.scene.json) or a model, which every task reads\n"
                                    "(not standard input); default: the bundled sample scene",
                     .take = [&out](const std::string& scene) { out.scenePath = scene; }},
                    {.kind = Kind::Flag,
                     .names = "--anim",
                     .description = "export the scene's animation (required: only an animation is cut\n"
                                    "into chunks)",
                     .take = [&out](const std::string&) { out.animation = true; }},
                    {.names = "--chunk",
                     .placeholder = "N",
                     .description = "frames per task (required)",
                     .needs = "N",
                     .required = true,
                     .reads = [](std::string_view text) { return ReadChunkSize(text).has_value(); },
                     .expected = "a whole number of frames from 1 to 1000000",
                     .take = [&out](const std::string& text) { out.chunk = *ReadChunkSize(text); }},
                    OutputFile(out, "OUT/", "the job's folder (required): the frame files, the queue files and\n"
                                            "the scripts go there; missing folders are made"),
                    {.kind = Kind::Flag,
                     .names = "--render",
                     .description = "also run the console renderer (velorin.exe in binPath) on every\n"
                                    "frame, with the run settings bthreads and bservers",
                     .take = [&out](const std::string&) { out.renderFrames = true; }},
                    {.names = "--scheduler",
                     .placeholder = "NAME",
                     .description = "slurm (the default: a job array and a merge job that depends on\n"
                                    "it) or shell (xargs -P on this machine)",
                     .needs = "slurm or shell",
                     .reads = [](std::string_view text) { return ReadScheduler(text).has_value(); },
                     .expected = "slurm or shell",
                     .take = [&out](const std::string& text) { out.scheduler = *ReadScheduler(text); }},
                    FramesOption(out, "only these frames of the play range (A, A-B, A-B:STEP, separated\n"
                                      "by \",\"), cut into chunks"),
                    SettingOption(out, "change the setting NAME for every task; may be repeated"),
                    CameraOption(out),
                    ServersOption(out)},
        .finish = [&out]() -> std::string {
            // AddOption does not pass a flag's required mark on to the parser, so --anim is
            // demanded here. That covers --frames too, which therefore needs no
            // FramesNeedAnimation check.
            return out.animation ? "" : "farm needs --anim (only an animation is cut into chunks)";
        }};
    Append(definition.options, SceneInputOptions(out));
    return definition;
}

}  // namespace

// The caller may reset the contents of out but must not move or destroy it before parsing ends.
// ParseCommandLine does assign a new CommandLine to it after help or version requests, and the
// callbacks still refer to the same object. The help command is not built here; the parser adds it
// by itself.
std::vector<CommandDefinition> DefineCommands(CommandLine& out) {
    std::vector<CommandDefinition> commands;
    commands.push_back(Export(out, Command::Export));
    commands.push_back(Export(out, Command::Render));
    commands.push_back(RenderFile(out));
    commands.push_back(Preview(out));
    commands.push_back(RenderView(out));
    commands.push_back(Convert(out));
    commands.push_back(Settings(out));
    commands.push_back(Queue(out));
    commands.push_back(Farm(out));
    // Runs after the builders, so a command added above gets the verbosity options without naming
    // them. A fresh list is made for each command, because Append moves its entries away.
    for (CommandDefinition& command : commands) Append(command.options, VerbosityOptions(out));
    return commands;
}

}  // namespace ostrake::cli
