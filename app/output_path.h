#pragma once
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"

// Where -o writes, and the folders it needs.
namespace ostrake::cli {

// A scene's name for the files made from it: the file name without its extension
// (".scene.json" counts as one): "renders/my.scene.json" gives "my", "house.fbx" "house"; the
// bundled sample scene (no SCENE) "sample", standard input "scene".
std::string SceneStem(const std::optional<std::string>& scene);

// The file that an -o value names: the value itself, or `defaultName` inside it when it names an
// existing folder or ends in "/". False, with `error` naming the option, when that file is the
// input scene itself (writing it would destroy the scene) or something other than a regular
// file stands there (a device, a FIFO, a socket: links followed).
bool ResolveOutputPath(const std::string& option, const std::string& value, const std::string& defaultName,
                       const std::optional<std::string>& scene, std::string& resolved, std::string& error);

// Resolves every output change of the command line (-o of export, render and preview) in place,
// `defaultName` for a folder. False with `error` as above.
bool ResolveOutputChanges(CommandLine& commandLine, const std::string& defaultName, std::string& error);

// The settings that the command line's -o decides in the end (no later --set of the same name),
// with their files.
std::vector<std::string> FinalOutputFiles(const std::vector<ParameterChange>& changes);

// The output path that stands for standard output (convert -o, settings --html).
inline constexpr const char* kStandardOutput = "-";

// Writes a command's output whole: to standard output for "-", else as WriteWholeFile does
// (through a temporary file, a link followed, never over anything but a regular file). False,
// with `error` ("cannot write PATH: reason"), when it cannot be written.
bool WriteOutput(const std::string& path, const std::string& bytes, std::string& error);

// Makes the folders of a file's path that are missing. False, with `error` ("cannot make the
// folder F for FILE: reason"), when one cannot be made.
bool MakeFoldersFor(const std::string& file, std::string& error);

}  // namespace ostrake::cli
