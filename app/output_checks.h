#pragma once
#include <optional>
#include <string>

#include "command_line.h"
#include "xsi_customproperty.h"

// Whether a command may write where its output settings say, checked once the scene and its
// settings are loaded and before anything is written.
namespace ostrake::cli {

// An output setting as it stands in the end, and where its value came from.
struct OutputSetting {
    std::string name;    // "fileExport"
    std::string value;   // the path
    std::string source;  // for messages: "-o out.xml", "--set fileExport=x", "fileExport \"x\" saved in the scene"
    bool saved = false;  // the scene's saved settings gave it (neither -o nor --set, nor the default)
};

// The setting's final value and its source: the last -o or --set that changes it, else the
// property's value (saved in the scene, or the property's default).
OutputSetting FinalOutputSetting(const CommandLine& commandLine, const XSI::CustomProperty& property, const char* name);

// What stands at a path (links followed) that is not a regular file, as a message says it ("is
// a character device, not a file"); empty for a regular file or nothing.
std::string NotAFile(const std::string& path);

// Why the file an output setting names may not be written, or empty: something other than a
// regular file stands there; it is the input scene itself, or a file the scene was read from (a
// model, a mesh file); or, for a path saved in the scene, it lies outside both the scene file's
// folder and the working folder (a scene from elsewhere may name any file of the machine).
std::string OutputRefusal(const CommandLine& commandLine, const OutputSetting& output);

}  // namespace ostrake::cli
