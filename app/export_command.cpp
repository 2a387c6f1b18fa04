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
#include "frames_option.h"
#include "interruption.h"
#include "output_checks.h"
#include "output_path.h"
#include "plugins/property_pages.h"
#include "referenced_files.h"
#include "scene_files/file_writing.h"
#include "scene_input.h"
#include "scene_session.h"
#include "terminal_text.h"
#include "written_files.h"
#include "xsi_application.h"
#include "xsi_time.h"

namespace ostrake::cli {
namespace {

const char* Button(const CommandLine& commandLine) {
    if (commandLine.command == Command::Render) return commandLine.animation ? "render_ani" : "render_vel";
    return commandLine.animation ? "export_ani" : "export_vel";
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

// The scene files an export wrote into the folder of its scene file (for an animation, the
// frames of the queue file that were written), with the names of everything it wrote there.
struct WrittenScene {
    std::map<std::string, uint64_t> written;
    std::set<std::string> sceneFiles;
    std::string shown;  // the file the summary names: the scene file, or the queue file
};

// An animation's queue file is named after its frames (`frames`).
WrittenScene WhatWasWritten(const std::optional<FrameSelection>& frames, const std::string& sceneFile,
                            const FolderSnapshot& before) {
    const bool animation = frames.has_value();
    WrittenScene scene;
    scene.written = FolderSnapshot(before.Folder()).WrittenSince(before);
    scene.shown = animation ? WithExtension(sceneFile, QueueSuffix(*frames) + ".lxq") : sceneFile;
    const std::string shownName = std::filesystem::path(scene.shown).filename().string();
    if (!scene.written.contains(shownName)) return scene;
    if (!animation) {
        scene.sceneFiles.insert(shownName);
        return scene;
    }
    std::ifstream queue(InFolder(before.Folder(), shownName));
    for (std::string line; std::getline(queue, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (scene.written.contains(line)) scene.sceneFiles.insert(line);
    }
    return scene;
}

// "Wrote out.xml: 12 shapes, 24 side files, 812 MB in 3.1 s": what the export wrote into the
// scene file's folder. Empty when the scene file (or, for an animation, the queue file) was not
// written.
std::string WrittenLine(const SceneSession& session, bool animation, const WrittenScene& scene, const std::string& folder) {
    const std::string shownName = std::filesystem::path(scene.shown).filename().string();
    if (!scene.written.contains(shownName)) return std::string();
    uint64_t shapes = 0, bytes = 0, sideFiles = 0;
    for (const auto& [name, size] : scene.written) {
        bytes += size;
        if (scene.sceneFiles.contains(name)) shapes += CountShapes(InFolder(folder, name));
        else if (name != shownName) ++sideFiles;
    }
    std::string line = "Wrote " + scene.shown + ": ";
    if (animation) line += Counted(scene.sceneFiles.size(), "frame", "frames") + ", ";
    return line + Counted(shapes, "shape", "shapes") + ", " + Counted(sideFiles, "side file", "side files") + ", " +
           SizeText(bytes) + " in " + SecondsText(session.Elapsed());
}

// Says why the command stops before anything is written.
int Refuse(const std::string& message, int status) {
    PrintCommandMessage(message);
    return status;
}

}  // namespace

int RunExport(const CommandLine& given) {
    CommandLine commandLine = given;
    std::string error;
    if (!ResolveOutputChanges(commandLine, SceneStem(commandLine.scenePath) + ".xml", error)) return Refuse(error, kExitUsage);
    SceneSession session(commandLine);
    if (std::optional<int> failed = session.Open(BundledSampleScene())) return *failed;
    if (commandLine.camera) {
        if (std::optional<int> refused = RefuseUnknownCamera(session, *commandLine.camera)) return *refused;
    }
    const OutputSetting output = FinalOutputSetting(commandLine, session.Property(), "fileExport");
    if (const std::string refusal = OutputRefusal(commandLine, output); !refusal.empty()) return Refuse(refusal, kExitUsage);
    std::optional<FrameSelection> frames;
    if (commandLine.animation) {
        frames = ChosenAnimationFrames(session, commandLine);
        if (!frames) return kExitUsage;
    }

    // The files the scene names are placed for the scene file the export writes (with no file
    // named, the export itself refuses). What is placed stays only with a scene file written.
    const std::string& sceneFile = output.value;
    std::vector<std::string> placed;
    if (!sceneFile.empty() && !PlaceReferencedFiles(sceneFile, commandLine.paths, session.Scene().embeddedImages, placed, error)) {
        RemovePlacedFiles(placed);
        return Refuse(error, kExitLoggedError);
    }
    // A scene file that is a link is written where it points, its side files beside it (the
    // frames of an animation are named after the link, beside it).
    const std::string writtenFile = commandLine.animation ? sceneFile : XSI::host::FollowLinks(sceneFile);
    const FolderSnapshot before(FolderOf(writtenFile));
    if (!Interrupted()) {
        if (frames) session.Progress().CountFrames(static_cast<int>(frames->Count()));
        XSI::host::PressButton(session.Property(), Button(commandLine));
    }
    const int status = session.Status();
    const WrittenScene written = WhatWasWritten(frames, writtenFile, before);
    if (written.sceneFiles.empty()) RemovePlacedFiles(placed);
    if (Interrupted()) return status;

    std::string line = WrittenLine(session, commandLine.animation, written, before.Folder());
    if (!line.empty()) {
        if (commandLine.command == Command::Render && status == kExitSuccess) line += "; renderer started";
        session.Messages().Summary(line);
    }
    return status;
}

}  // namespace ostrake::cli
