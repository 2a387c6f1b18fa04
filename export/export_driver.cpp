#include "export/export_driver.h"

#include <string>

#include "export/camera.h"
#include "export/file_output.h"
#include "export/integrator.h"
#include "export/model_instances.h"
#include "export/scene_inventory.h"
#include "export/scene_paths.h"
#include "export/scene_text.h"
#include "geometry/hair_export.h"
#include "geometry/mesh_export.h"
#include "geometry/point_cloud_export.h"
#include "geometry/side_file_names.h"
#include "lights/light_export.h"
#include "materials/material_export.h"
#include "plugin/messages.h"
#include "plugin/run_state.h"
#include "xsi_uitoolkit.h"

namespace ostrake {
namespace {

constexpr const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<scene version=\"0.4.0\">\n"
    "\n"
    "<!--\n"
    "# Created by Ostrake; Velorin Exporter for Autodesk Softimage. \n"
    " --> \n";

constexpr const char* kClosingTag = "</scene>";

// Runs a per-item writer over a list. After each item the progress bar is asked for cancel:
// pressed, the loop ends at once; otherwise the bar advances by one. With `keepLast` only
// the last item's text is kept, else the texts are appended.
template <typename Writer>
std::string EachItem(const XSI::CRefArray& items, XSI::ProgressBar& bar, bool keepLast, Writer writer) {
    std::string section;
    for (const XSI::CRef& ref : items) {
        std::string text = writer(XSI::X3DObject(ref));
        if (keepLast) section = std::move(text);
        else section += text;
        if (bar.IsCancelPressed()) break;
        bar.Increment();
    }
    return section;
}

}  // namespace

void ExportScene(double exportTime) {
    ResetSideFileNames();
    const ExportSettings& settings = Settings();
    RunState& state = State();
    // Every writer reads the scene at this time, whoever asked for the export.
    state.exportTime = exportTime;
    if (settings.fileExport.IsEmpty()) {
        Log("Filename is empty", XSI::siFatalMsg);
        return;
    }

    BuildSceneInventory();
    const SceneInventory& inventory = Inventory();
    if (inventory.polygonMeshes.GetCount() == 0 && inventory.surfaceMeshes.GetCount() == 0) {
        Log("Any objects. Check a visible objects in scene or switch ON 'Export hidden items..' in GUI", XSI::siFatalMsg);
        return;
    }
    if (inventory.cameras.GetCount() == 0) {
        Log("Any camera! Check a visible cameras in scene or switch ON 'export hidden cameras'", XSI::siFatalMsg);
        return;
    }

    // A failed write leaves the path of the last file written as it was.
    const std::string previousScenePath = state.sceneFilePath;
    state.sceneFilePath = settings.fileExport.Str();
    LogDebug("[DEBUG]: ftime is: " + text::Number(exportTime));

    std::string queueLine;
    if (exportTime != XSI::kCurrentTimeMarker) {
        state.sceneFilePath = PathWithoutExtension(settings.fileExport.Str()) + "_" + text::Number(exportTime) + ".xml";
        if (state.animationExport) queueLine = SceneBaseName(state.sceneFilePath).Str() + ".xml\n";
    }

    XSI::ProgressBar bar = XSI::Application().GetUIToolkit().GetProgressBar();
    bar.PutValue(0);
    bar.PutMaximum(inventory.allItems.GetCount());
    bar.PutStep(1);
    bar.PutVisible(true);
    bar.PutCaption("Exporting Scene data..");
    bar.PutCancelEnabled(true);

    LogDebug("[DEBUG]: Open files for write data " + state.sceneFilePath);

    // Sections in their order of computation; the meshes write their side files as they go.
    const std::string header = kHeader;
    const std::string cameraSection = EachItem(inventory.cameras, bar, true, ExportCamera);
    const std::string integratorSection = ExportIntegrator();
    const std::string lightSection = ExportLights();
    const std::string materialSection = ExportMaterials();
    const std::string hairSection = EachItem(inventory.hairObjects, bar, false, ExportHairShapes);
    const std::string meshSection = EachItem(inventory.polygonMeshes, bar, false, ExportMeshShape);
    const std::string instanceSection = ExportModelInstances();
    const std::string pointCloudSection = EachItem(inventory.pointClouds, bar, false, ExportPointCloudShapes);

    AtomicFile file(state.sceneFilePath);
    if (file.Open()) {
        for (const std::string* section : {&header, &cameraSection, &integratorSection, &lightSection,
                                           &materialSection, &meshSection, &pointCloudSection, &hairSection,
                                           &instanceSection}) {
            file.Write(*section);
        }
        file.Write(kClosingTag);
    }
    const bool written = file.Commit();
    bar.PutVisible(false);

    if (!written) {
        state.sceneFilePath = previousScenePath;
        return;
    }
    state.sceneWritten = true;
    state.queueText += queueLine;
}

}  // namespace ostrake
