#include "render/material_preview.h"

#include <string>

#include "export/common/export_in_progress.h"
#include "export/common/export_inputs.h"
#include "export/common/file_output.h"
#include "export/common/file_system.h"
#include "export/common/scene_file_frame.h"
#include "materials/material_export.h"
#include "plugin/state/messages.h"
#include "render/renderer_launch.h"
#include "settings/record/export_settings.h"
#include "xsi_application.h"

namespace ostrake {
namespace {

// Below the add-on folder (installation path code 5), where the plug-in's resources are.
constexpr const char* kPreviewFile = "/Velorin/resources/preview.xml";
constexpr const char* kPreviewScene = "/Velorin/resources/matpreview.xml";

// The materials section, written outside an export: in a record of its own, on this thread.
std::string PreviewMaterials() {
    FileSystem system;
    ExportInProgress preview(system, nullptr, 1);
    return ExportMaterials();
}

}  // namespace

void RenderMaterialPreview(bool exportOnly) {
    const ExportSettings& settings = Settings();
    const std::string resources = XSI::Application().GetInstallationPath(XSI::siUserAddonPath).Str();
    std::string previewFile = resources + kPreviewFile;
    if (exportOnly && !settings.bmatPreviewExport.IsEmpty()) previewFile = settings.bmatPreviewExport.Str();
    LogDebug("File for material preview: " + previewFile);

    const std::string material = PreviewMaterials();
    LogDebug("Data for Material Preview: " + material);
    if (material.empty()) {
        Log("Any material data");
        return;
    }

    // Rendering the preview scene after a failed write would show the previous material. The
    // preview file never replaces a file that the scene was read from.
    FileSystem system;
    ExportInputs inputs(system);
    inputs.AddActiveScene();
    const std::string text = std::string(kSceneStart) + material + "\n" + std::string(kSceneClosingTag) + "\n";
    if (!WriteFileAtomically(previewFile, text, &inputs)) return;
    if (!exportOnly) RenderLoadedFile(XSI::CString(resources + kPreviewScene));
}

}  // namespace ostrake
