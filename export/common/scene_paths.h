#pragma once
#include <string>
#include <string_view>

#include "xsi_string.h"

namespace ostrake {

// Every "/" and every "\" of a path replaced by two backslashes.
std::string SeparatorsAsDoubleBackslashes(std::string_view path);
// A path's bare file name, without folder and without its last extension: the name of the file
// written, whose folder ends at the last separator of the file system ("/" on this platform).
XSI::CString SceneBaseName(const XSI::CString& path);
// The path without its file name's extension. Only a "." of the file name starts the
// extension, never one of a folder; a file name without "." is kept whole.
std::string PathWithoutExtension(std::string_view path);
// The path's file name: what follows its last separator of the file system.
std::string FileNameOf(std::string_view path);
// Whether a file that the scene names exists; a relative path is taken from the folder of
// the scene file being written. The file is one that the export reads (a texture, an
// environment image, a spectrum file): it joins the current export's inputs, which no file of
// the export may replace.
bool SceneFileExists(const std::string& path);

}  // namespace ostrake
