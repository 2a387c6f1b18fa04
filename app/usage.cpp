/*
 * Holds the overall help text and prints usage errors as two lines: what is wrong, then which help
 * to read. The two public error functions only choose the second line; Report prints both and
 * supplies the exit status, so a caller can return the result directly.
 */
#include "usage.h"

#include <cstdio>

#include "exit_status.h"
#include "terminal_text.h"

namespace ostrake::cli {

// The compiler joins the pieces into one literal, so each line needs its own "\n" and the caller
// gets static storage that it must not free. Nothing here ties the text to the code: a new
// command, a changed default or another exit status has to be entered by hand, with the columns
// aligned by blanks. The exit statuses are typed as numbers, while the code returns constants such
// as kExitUsage, so the two must change together.
const char* HelpText() {
    return "Usage: ostrake COMMAND [OPTIONS]\n"
           "\n"
           "Loads the Ostrake plug-in and a host scene, and drives the plug-in as the host would.\n"
           "\n"
           "Commands:\n"
           "  export [SCENE]      export SCENE (a .scene.json file; default: the bundled sample\n"
           "                      scene) to a renderer scene file\n"
           "                      SCENE may also be a model: glTF (.gltf, .glb), FBX, Collada (.dae),\n"
           "                      OBJ, PLY or another format that assimp reads; or - for a host\n"
           "                      scene file on standard input\n"
           "  render [SCENE]      export SCENE as export does, then start the renderer on the file\n"
           "  render-file FILE    start the renderer's GUI on a renderer scene file\n"
           "  preview [SCENE]     write one material of SCENE (--material NAME) to the preview file\n"
           "                      and render it on the installed preview scene\n"
           "  renderview          render a frame through the plug-in's renderer item, as the host's\n"
           "                      render view does, and write it as a PNG image\n"
           "  convert MODEL       import MODEL (or a .scene.json file) and write it as a host\n"
           "                      scene file\n"
           "  settings [SCENE]    show the settings page of SCENE (default: a new, empty scene) as\n"
           "                      the host draws it: tabs, groups, rows, controls and their values\n"
           "  farm [SCENE]        write the scripts of a farm job that exports SCENE's animation in\n"
           "                      chunks of frames, on Slurm or on this machine\n"
           "  queue merge QUEUE...  merge the queue files of chunks of an animation into one\n"
           "  help [COMMAND]      show this help, or a command's (also: ostrake COMMAND --help)\n"
           "\n"
           "Options:\n"
           "  -h, --help          show this help\n"
           "  --version           say what was built and with what: the program's version, the\n"
           "                      scene format it writes, the libraries' versions\n"
           "\n"
           "Each command's options: ostrake COMMAND --help. Every command takes -v (--verbose: every\n"
           "message of the plug-in) and -q (--quiet: errors only); by default it prints warnings,\n"
           "errors and, on success, one line that says what was written.\n"
           "\n"
           "The settings, with their types, defaults and ranges, are listed by: ostrake settings --parameters\n"
           "\n"
           "Exit status: 0 on success; 1 when the plug-in logged a fatal error or an error, or an output\n"
           "could not be written; 2 for a usage error, or a scene or plug-in that cannot be loaded\n"
           "(nothing is written); 130 when interrupted (Ctrl-C, SIGTERM; 129 for SIGHUP): the export in\n"
           "progress is cancelled and nothing of it is written.\n";
}

namespace {

// The message may quote what the user typed, so it goes through PrintCommandMessage, which writes
// out control characters and adds the "ostrake: " prefix. The pointer is worded in this file and
// goes to PutLines directly, which expects the line end to be included. Both land on standard
// error, which keeps them out of piped output.
int Report(const std::string& message, const std::string& pointer) {
    PrintCommandMessage(message);
    PutLines(pointer + "\n");
    return kExitUsage;
}

}  // namespace

int ReportUsageError(const std::string& message, Command command) {
    // Handled first because its pointer is the overall help; the general wording below would send
    // the reader to "ostrake help --help".
    if (command == Command::Help) return Report(message, "Run \"ostrake --help\" for the commands and options.");
    const std::string name = CommandName(command);
    // For a command named "export" this reads: Run "ostrake export --help" for the options of
    // export.
    return Report(message, "Run \"ostrake " + name + " --help\" for the options of " + name + ".");
}

// Takes no Command, because the list of settings is shown by the same command line whichever
// command met the bad setting.
int ReportSettingError(const std::string& message) {
    return Report(message, "Run \"ostrake settings --parameters\" for the settings, their types, defaults and ranges.");
}

}  // namespace ostrake::cli
