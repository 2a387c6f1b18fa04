#include "export/driver/export_driver.h"

#include <memory>
#include <optional>
#include <string>

#include "export/driver/camera.h"
#include "export/common/file_output.h"
#include "export/driver/integrator.h"
#include "export/common/message_order.h"
#include "export/driver/model_instances.h"
#include "export/common/scene_inventory.h"
#include "export/common/scene_file_frame.h"
#include "export/common/scene_paths.h"
#include "export/common/scene_text.h"
#include "export/driver/spill_file.h"
#include "export/common/worker_pool.h"
#include "geometry/hair_export.h"
#include "geometry/mesh_export.h"
#include "geometry/piece_stream.h"
#include "geometry/point_cloud_export.h"
#include "geometry/side_file_names.h"
#include "geometry/side_file_reuse.h"
#include "lights/light_export.h"
#include "materials/material_export.h"
#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"
#include "xsi_uitoolkit.h"

namespace ostrake {
namespace {

constexpr std::string_view kCreatorComment =
    "\n"
    "<!--\n"
    "# Created by Ostrake; Velorin Exporter for Autodesk Softimage. \n"
    " --> \n";

constexpr const char* kCancelled = "Export cancelled: nothing was written";
constexpr const char* kFailed = "Export failed: nothing was written";

// Runs a per-item writer over a list. Around each item the progress bar is asked for cancel:
// pressed, the loop ends at once; otherwise the bar advances by one.
template <typename Visit>
void EachItem(const XSI::CRefArray& items, XSI::ProgressBar& bar, Visit visit) {
    for (const XSI::CRef& ref : items) {
        if (bar.IsCancelPressed()) break;
        visit(XSI::X3DObject(ref));
        if (bar.IsCancelPressed()) break;
        bar.Increment();
    }
}

// The same for a writer that queues a large section on a stream, which is written once every
// piece is (the stream's writing reports after the writers' own messages).
template <typename Writer>
void StreamItems(const XSI::CRefArray& items, XSI::ProgressBar& bar, const PieceStream::Write& write, Writer writer) {
    if (items.GetCount() == 0) return;
    PieceStream stream(write);
    EachItem(items, bar, [&](const XSI::X3DObject& item) { writer(item, stream); });
    stream.Finish();
}

// StreamItems in a segment of messages of its own.
template <typename Writer>
void StreamEachItem(const XSI::CRefArray& items, XSI::ProgressBar& bar, const PieceStream::Write& write, Writer writer) {
    if (items.GetCount() == 0) return;
    const OwnMessageSegment segment;
    StreamItems(items, bar, write, writer);
}

}  // namespace

ExportOutcome ExportScene(double exportTime) {
    ResetSideFileNames();
    const ExportSettings& settings = Settings();
    RunState& state = State();
    // Every writer reads the scene at this time, whoever asked for the export.
    state.exportTime = exportTime;
    if (settings.fileExport.IsEmpty()) {
        Log("Filename is empty", XSI::siFatalMsg);
        return ExportOutcome::Refused;
    }

    BuildSceneInventory();
    const SceneInventory& inventory = Inventory();
    if (inventory.polygonMeshes.GetCount() == 0 && inventory.surfaceMeshes.GetCount() == 0) {
        Log("Any objects. Check a visible objects in scene or switch ON 'Export hidden items..' in GUI", XSI::siFatalMsg);
        return ExportOutcome::Refused;
    }
    if (inventory.cameras.GetCount() == 0) {
        Log("Any camera! Check a visible cameras in scene or switch ON 'export hidden cameras'", XSI::siFatalMsg);
        return ExportOutcome::Refused;
    }

    // Every file of the export is renamed into place only when all were written; a failure or
    // a cancel leaves the files and the path of the last export as they were. The host is read
    // here, on the calling thread; the large files are formatted and written by the workers,
    // and the messages come out in the order of a serial export. (The workers are done before
    // the messages are logged, and both before the files' transaction ends.)
    FileTransaction files;
    MessageOrder messages;
    ExportWorkers workers;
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
    // Hair and point clouds can be far larger than memory should hold. The point clouds, built
    // last, go straight into the scene file after the meshes. The hair's place comes after the
    // point clouds: in a scene without them the hair is built when its place comes, straight
    // into the file (its messages keep their place before the meshes'); else it waits on disk.
    const std::string header = std::string(kSceneStart) + std::string(kCreatorComment);
    std::string cameraSection;
    EachItem(inventory.cameras, bar, [&](const XSI::X3DObject& camera) { cameraSection = ExportCamera(camera); });
    const std::string integratorSection = ExportIntegrator();
    const std::string lightSection = ExportLights();
    const std::string materialSection = ExportMaterials();
    SpillFile hairSpill(state.sceneFilePath);
    std::optional<HeldSegment> hairInPlace;
    if (inventory.pointClouds.GetCount() == 0 && inventory.hairObjects.GetCount() > 0) hairInPlace.emplace();
    else StreamEachItem(inventory.hairObjects, bar, [&](std::string_view bytes) { hairSpill.Write(bytes); }, ExportHairShapes);
    std::string meshSection;
    EachItem(inventory.polygonMeshes, bar, [&](const XSI::X3DObject& mesh) { meshSection += ExportMeshShape(mesh); });
    const std::string instanceSection = ExportModelInstances();

    // A cancel or a failure: nothing of this export is kept, and the last export's path stays.
    const auto giveUp = [&](ExportOutcome outcome) {
        EndFrameSideFiles(false);
        bar.PutVisible(false);
        Log(outcome == ExportOutcome::Cancelled ? kCancelled : kFailed, XSI::siWarningMsg);
        state.sceneFilePath = previousScenePath;
        return outcome;
    };
    if (bar.IsCancelPressed()) {
        workers.Pool().WaitIdle();
        return giveUp(ExportOutcome::Cancelled);
    }

    AtomicFile file(state.sceneFilePath);
    file.Open();
    for (const std::string* section : std::initializer_list<const std::string*>{
             &header, &cameraSection, &integratorSection, &lightSection, &materialSection, &meshSection}) {
        file.Write(*section);
    }
    // The point clouds log a message per particle: everything before them is logged first, so
    // that theirs go straight to the log instead of being held until the side files are done.
    workers.Pool().WaitIdle();
    messages.LogCompleted();
    const PieceStream::Write intoFile = [&](std::string_view bytes) { file.Write(bytes); };
    StreamEachItem(inventory.pointClouds, bar, intoFile, ExportPointCloudShapes);
    if (hairInPlace) hairInPlace->Fill([&] { StreamItems(inventory.hairObjects, bar, intoFile, ExportHairShapes); });
    else hairSpill.CopyTo(file);
    file.Write(instanceSection);
    file.Write(kSceneClosingTag);
    file.Commit();
    // Every side file is complete (or failed) before the export's files are put in place.
    workers.Pool().WaitIdle();
    messages.LogCompleted();
    if (bar.IsCancelPressed()) return giveUp(ExportOutcome::Cancelled);
    if (!files.Commit()) return giveUp(ExportOutcome::Failed);
    EndFrameSideFiles(true);
    bar.PutVisible(false);
    state.sceneWritten = true;
    state.queueText += queueLine;
    return ExportOutcome::Written;
}

struct FrameSeries::Scope {
    SideFileReuse reuse;
};

FrameSeries::FrameSeries() : scope_(new Scope) {}

FrameSeries::~FrameSeries() { delete scope_; }

}  // namespace ostrake
