#include "usage.h"

#include <cstdio>

#include "exit_status.h"

namespace ostrake::cli {

const char* HelpText() {
    return "Usage: ostrake COMMAND [OPTIONS]\n"
           "\n"
           "Loads the Ostrake plug-in and a host scene, and drives the plug-in as the host would.\n"
           "\n"
           "Commands:\n"
           "  export [SCENE]      export SCENE (a .scene.json file; default: the bundled sample\n"
           "                      scene) to a renderer scene file\n"
           "                      SCENE may also be a model: glTF (.gltf, .glb), FBX, Collada (.dae),\n"
           "                      OBJ, PLY or another format that assimp reads\n"
           "  convert MODEL       import MODEL (or a .scene.json file) and write it as a host\n"
           "                      scene file\n"
           "  settings [SCENE]    show the settings page of SCENE (default: a new, empty scene) as\n"
           "                      the host draws it: tabs, groups, rows, controls and their values\n"
           "  help                show this help (also: ostrake --help, ostrake export --help)\n"
           "\n"
           "Options of export:\n"
           "  -o FILE             write the scene to FILE (the setting fileExport)\n"
           "  --set NAME=VALUE    change the setting NAME before the export; may be repeated\n"
           "  --anim              export every frame of the scene's play range (step: bframestep)\n"
           "                      to FILE_<frame>.xml, and the frame list to FILE.lxq\n"
           "  --plugin PATH       the plug-in library (default: $OSTRAKE_PLUGIN, else libostrake.so\n"
           "                      next to ostrake or in its parent folder, else the one built with it)\n"
           "  --paths MODE        how the files the scene names (textures, environment images) are\n"
           "                      written: absolute (the default), relative to the scene file's\n"
           "                      folder, or copy (copied beside the scene file, written relative)\n"
           "  --frame             add a camera that frames the scene and export through it (a model\n"
           "                      without a camera gets one anyway)\n"
           "  --no-default-light  give a model without lights no sky\n"
           "  -h, --help          show this help\n"
           "\n"
           "Options of convert:\n"
           "  -o SCENE.scene.json write the host scene file there (required)\n"
           "  --paths MODE, --frame, --no-default-light, --plugin PATH   as for export\n"
           "\n"
           "Options of settings:\n"
           "  --set NAME=VALUE    change the setting NAME on the page first; may be repeated\n"
           "  --html FILE         write the page to FILE as one HTML file to open in a browser,\n"
           "                      instead of printing it (exit status 1 when it cannot be written)\n"
           "  --parameters        print the settings that --set accepts instead of the page:\n"
           "                      name, type, default, range\n"
           "  --plugin PATH       the plug-in library, as for export\n"
           "\n"
           "The settings, with their types, defaults and ranges, are listed by: ostrake settings --parameters\n"
           "\n"
           "Exit status: 0 on success; 1 when the plug-in logged a fatal error or an error;\n"
           "2 for a usage error, or a scene or plug-in that cannot be loaded (nothing is written).\n";
}

int ReportUsageError(const std::string& message) {
    std::fprintf(stderr, "ostrake: %s\nRun \"ostrake --help\" for the commands and options.\n", message.c_str());
    return kExitUsage;
}

}  // namespace ostrake::cli
