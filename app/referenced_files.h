#pragma once
#include <string>
#include <vector>

#include "command_line.h"
#include "importers/model_import.h"

// Paths that travel: how the files that a scene names for the renderer (textures, environment
// images, spectrum files) are written, before the scene is.
namespace ostrake::cli {

// Writes a model's embedded images beside `sceneFile` and sets every file path of the active
// scene as `mode` asks:
//   absolute  the full path (a relative one taken from the scene's own folder);
//   relative  relative to the folder of `sceneFile`;
//   copy      the file copied beside `sceneFile` under a safe name of its own, written relative.
// A file that another file of the same name and other content already holds beside the scene
// file takes "_2", "_3", ... before its extension; one with the same content is used as it is.
// Only files that the renderer reads are copied (renderer_files.h): any other, or one that does
// not exist, keeps its full path, with a warning. `made` gets every file written, which the
// command removes again when the export writes no scene file. False, with `error`, when a file
// cannot be written.
bool PlaceReferencedFiles(const std::string& sceneFile, PathMode mode, const std::vector<XSI::host::EmbeddedImage>& embedded,
                          std::vector<std::string>& made, std::string& error);

// Removes the files that PlaceReferencedFiles made, for an export that wrote nothing.
void RemovePlacedFiles(const std::vector<std::string>& made);

// A file name as it may stand in any file system the scene is copied to: characters that
// Windows refuses, and control characters, become "_"; a reserved device name ("CON", "NUL",
// "COM1", ...) and a name ending in "." or " " get "_"; at most `limit` bytes, cut at a
// character's start and keeping the extension.
std::string PortableFileName(const std::string& name, size_t limit = 240);

}  // namespace ostrake::cli
