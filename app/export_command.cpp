#include "export_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "camera_option.h"
#include "exit_status.h"
#include "interruption.h"
#include "output_path.h"
#include "plugins/property_pages.h"
#include "referenced_files.h"
#include "scene_input.h"
#include "scene_session.h"
#include "written_files.h"
#include "xsi_application.h"
#include "xsi_time.h"

namespace ostrake::cli {
namespace {

const char* Button(const CommandLine& commandLine) {
    if (commandLine.command == Command::Render) return commandLine.animation ? "render_ani" : "render_vel";
    return commandLine.animation ? "export_ani" : "export_vel";
}

// How many frames the animation export goes through: the play range, In to Out, by the frame
// step (at least 1).
int FramesToExport(SceneSession& session) {
    const XSI::Property playControl(
        XSI::Application().GetActiveProject().GetProperties().GetItem("Play Control"));
    if (!playControl.IsValid()) return 0;
    const int first = static_cast<int>(playControl.GetParameterValue("In", XSI::kCurrentTimeMarker));
    const int last = static_cast<int>(playControl.GetParameterValue("Out", XSI::kCurrentTimeMarker));
    const long long step = std::max(1, static_cast<int>(session.Property().GetParameterValue("bframestep")));
    return first > last ? 0 : static_cast<int>((static_cast<long long>(last) - first) / step + 1);
}

// The path with another extension, as the plug-in names the queue file: the extension is what
// follows the last "." of the file name, never a "." of a folder ("out.xml" gives "out.lxq").
std::string WithExtension(const std::string& file, const std::string& extension) {
    const size_t slash = file.rfind('/');
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file + extension;
    return file.substr(0, dot) + extension;
}

std::string InFolder(const std::string& folder, const std::string& name) {
    return folder == "." ? name : folder + "/" + name;
}

// "Wrote out.xml: 12 shapes, 24 side files, 812 MB in 3.1 s": what the export wrote into the
// scene file's folder. Empty when the scene file (or, for an animation, the queue file) was not
// written.
std::string WrittenLine(const SceneSession& session, bool animation, const std::string& sceneFile,
                        const FolderSnapshot& before) {
    const FolderSnapshot after(before.Folder());
    const std::map<std::string, uint64_t> written = after.WrittenSince(before);
    const std::string folder = before.Folder();
    const std::string shown = animation ? WithExtension(sceneFile, ".lxq") : sceneFile;
    const std::string shownName = std::filesystem::path(shown).filename().string();
    if (!written.contains(shownName)) return std::string();

    std::set<std::string> sceneFiles;
    if (animation) {
        std::ifstream queue(InFolder(folder, shownName));
        for (std::string line; std::getline(queue, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (written.contains(line)) sceneFiles.insert(line);
        }
    } else {
        sceneFiles.insert(shownName);
    }
    uint64_t shapes = 0, bytes = 0, sideFiles = 0;
    for (const auto& [name, size] : written) {
        bytes += size;
        if (sceneFiles.contains(name)) shapes += CountShapes(InFolder(folder, name));
        else if (name != shownName) ++sideFiles;
    }
    std::string line = "Wrote " + shown + ": ";
    if (animation) line += Counted(sceneFiles.size(), "frame", "frames") + ", ";
    return line + Counted(shapes, "shape", "shapes") + ", " + Counted(sideFiles, "side file", "side files") + ", " +
           SizeText(bytes) + " in " + SecondsText(session.Elapsed());
}

}  // namespace

int RunExport(const CommandLine& given) {
    CommandLine commandLine = given;
    std::string error;
    if (!ResolveOutputChanges(commandLine, SceneStem(commandLine.scenePath) + ".xml", error)) {
        std::fprintf(stderr, "ostrake: %s\n", error.c_str());
        return kExitUsage;
    }
    SceneSession session(commandLine);
    if (std::optional<int> failed = session.Open(BundledSampleScene())) return *failed;
    if (commandLine.camera) {
        if (std::optional<int> refused = RefuseUnknownCamera(session, *commandLine.camera)) return *refused;
    }

    // The files the scene names are placed for the scene file the export writes (with no file
    // named, the export itself refuses).
    const std::string sceneFile = session.Setting("fileExport");
    if (!sceneFile.empty() && !PlaceReferencedFiles(sceneFile, commandLine.paths, session.Scene().embeddedImages, error)) {
        std::fprintf(stderr, "ostrake: %s\n", error.c_str());
        return kExitLoggedError;
    }
    if (Interrupted()) return session.Status();

    const FolderSnapshot before(FolderOf(sceneFile));
    if (commandLine.animation) session.Progress().CountFrames(FramesToExport(session));
    XSI::host::PressButton(session.Property(), Button(commandLine));
    const int status = session.Status();
    if (status == kExitInterrupted) return status;

    std::string line = WrittenLine(session, commandLine.animation, sceneFile, before);
    if (!line.empty()) {
        if (commandLine.command == Command::Render && status == kExitSuccess) line += "; renderer started";
        session.Messages().Summary(line);
    }
    return status;
}

}  // namespace ostrake::cli
