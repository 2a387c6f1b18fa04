/*
 * Presses the preview or export button of the plug-in's page for one material and reports what
 * came of it. RunPreview settles the output options, opens a scene session, checks an export's
 * destination, notes the state of the target folder and then presses the button. The outcome is
 * pieced together afterwards from the session's status, its logged messages and the changes in
 * that folder.
 */
#include "preview_command.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "document/session.h"
#include "exit_status.h"
#include "interruption.h"
#include "output_checks.h"
#include "output_path.h"
#include "plugins/property_pages.h"
#include "referenced_files.h"
#include "scene_input.h"
#include "scene_session.h"
#include "terminal_text.h"
#include "written_files.h"
#include "xsi_application.h"

namespace ostrake::cli {
namespace {

// Where the plug-in's resources keep the preview file, below the add-on folder (installation
// path 5).
constexpr const char* kResourcePreviewFile = "/Velorin/resources/preview.xml";
// What the plug-in logs when the scene uses no material of the name asked for.
constexpr const char* kNoSuchMaterial = "Any material data";

int Refuse(const std::string& message) {
    PrintCommandMessage(message);
    return kExitUsage;
}

}  // namespace

int RunPreview(const CommandLine& given) {
    CommandLine commandLine = given;
    std::string error;
    // The material name may hold characters that a file name cannot, so it is cleaned before the
    // extension is added: "Wood/Dark" gives "Wood_Dark.xml".
    if (!ResolveOutputChanges(commandLine, PortableFileName(commandLine.material) + ".xml", error)) {
        return Refuse(error);
    }
    SceneSession session(commandLine);
    if (std::optional<int> failed = session.Open(BundledSampleScene())) return *failed;
    if (commandLine.exportOnly) {
        // Needs the opened session for its property, and has to come before the button is pressed,
        // so that a refused destination is never exported to.
        const OutputSetting output = FinalOutputSetting(commandLine, session.Property(), "bmatPreviewExport");
        if (const std::string refusal = OutputRefusal(commandLine, output); !refusal.empty()) return Refuse(refusal);
    }

    std::string previewFile = XSI::host::InstallationPath(XSI::siUserAddonPath) + kResourcePreviewFile;
    if (commandLine.exportOnly && !session.Setting("bmatPreviewExport").empty()) previewFile = session.Setting("bmatPreviewExport");
    // Taken before the press, as the comparison further down counts only what was written in the
    // folder since.
    const FolderSnapshot before(FolderOf(previewFile));
    XSI::host::PressButton(session.Property(), commandLine.exportOnly ? "bExportPrev" : "blpreview");
    const int status = session.Status();
    if (Interrupted()) return status;
    // Goes by the logged text and comes ahead of the summary, so an unknown name ends in the usage
    // status whatever `status` holds.
    if (session.Messages().Logged(kNoSuchMaterial)) {
        return Refuse("--material " + commandLine.material +
                      ": the scene has no material of that name that an object uses; nothing was written");
    }
    const std::string name = std::filesystem::path(previewFile).filename().string();
    if (FolderSnapshot(before.Folder()).WrittenSince(before).contains(name)) {
        std::string line = "Wrote " + previewFile + ": material \"" + commandLine.material + "\"";
        if (!commandLine.exportOnly && status == kExitSuccess) line += "; renderer started on the preview scene";
        session.Messages().Summary(line);
    }
    return status;
}

}  // namespace ostrake::cli
