#include "export/driver/export_driver.h"

#include <optional>
#include <string>

#include "export/common/export_in_progress.h"
#include "export/common/file_output.h"
#include "export/common/file_system.h"
#include "export/common/message_order.h"
#include "export/common/scene_file_frame.h"
#include "export/common/scene_inventory.h"
#include "export/common/scene_paths.h"
#include "export/common/scene_text.h"
#include "export/driver/camera.h"
#include "export/driver/camera_choice.h"
#include "export/driver/integrator.h"
#include "export/driver/model_instances.h"
#include "export/driver/spill_file.h"
#include "geometry/hair_export.h"
#include "geometry/mesh_export.h"
#include "geometry/piece_stream.h"
#include "geometry/point_cloud_export.h"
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
void StreamItems(ExportInProgress& run, const XSI::CRefArray& items, XSI::ProgressBar& bar,
                 const PieceStream::Write& write, Writer writer) {
    if (items.GetCount() == 0) return;
    PieceStream stream(run.workers, run.messages, write);
    EachItem(items, bar, [&](const XSI::X3DObject& item) { writer(item, stream); });
    stream.Finish();
}

// StreamItems in a segment of messages of its own.
template <typename Writer>
void StreamEachItem(ExportInProgress& run, const XSI::CRefArray& items, XSI::ProgressBar& bar,
                    const PieceStream::Write& write, Writer writer) {
    if (items.GetCount() == 0) return;
    const OwnMessageSegment segment(run.messages);
    StreamItems(run, items, bar, write, writer);
}

// Whether there is a file name to export to; logs the refusal when there is none.
bool HasFileName() {
    if (!Settings().fileExport.IsEmpty()) return true;
    Log("Filename is empty", XSI::siFatalMsg);
    return false;
}

// Whether the scene has something to draw and a camera to see it; logs the refusal otherwise.
bool HasObjectsAndCamera(const SceneInventory& inventory) {
    if (inventory.polygonMeshes.GetCount() == 0 && inventory.surfaceMeshes.GetCount() == 0) {
        Log("Any objects. Check a visible objects in scene or switch ON 'Export hidden items..' in GUI", XSI::siFatalMsg);
        return false;
    }
    if (inventory.cameras.GetCount() == 0) {
        Log("Any camera! Check a visible cameras in scene or switch ON 'export hidden cameras'", XSI::siFatalMsg);
        return false;
    }
    return true;
}

// Where one export goes: the scene file to write, its film, and whether it is one of the user's
// exports (named from fileExport, then the last export that the run state records) or a file
// of the caller's own.
struct ExportPlan {
    std::string sceneFile;
    std::optional<FilmSize> film;
    bool ownFile = false;
    // The queue file's line for a frame of an animation export, else empty.
    std::string queueLine;
};

// The user's export: fileExport for the current time, "<fileExport without extension>_<frame>.xml"
// for a frame, with the queue line of an animation export's frame.
ExportPlan UserExportPlan(double exportTime) {
    ExportPlan plan;
    plan.sceneFile = Settings().fileExport.Str();
    LogDebug("[DEBUG]: ftime is: " + text::Number(exportTime));
    if (exportTime == XSI::kCurrentTimeMarker) return plan;
    plan.sceneFile = FrameScenePath(plan.sceneFile, exportTime);
    if (State().animationExport) plan.queueLine = SceneBaseName(plan.sceneFile).Str() + ".xml\n";
    return plan;
}

ExportPlan OwnFilePlan(const OwnSceneFile& target) {
    ExportPlan plan;
    plan.sceneFile = target.path;
    plan.film = target.film;
    plan.ownFile = true;
    return plan;
}

// The progress bar, one step per item of the scene, shown with its cancel button.
XSI::ProgressBar ShowProgress(const SceneInventory& inventory) {
    XSI::ProgressBar bar = XSI::Application().GetUIToolkit().GetProgressBar();
    bar.PutValue(0);
    bar.PutMaximum(inventory.allItems.GetCount());
    bar.PutStep(1);
    bar.PutVisible(true);
    bar.PutCaption("Exporting Scene data..");
    bar.PutCancelEnabled(true);
    return bar;
}

// The scene file's sections, in their order in the file. Hair and point clouds can be far
// larger than memory should hold: they go into the file as it is written, the hair from the
// disk when it had to be built before its place came.
struct SceneSections {
    explicit SceneSections(const std::string& scenePath) : hairSpill(scenePath) {}

    std::string header, camera, integrator, lights, materials, meshes, instances;
    SpillFile hairSpill;
    // The hair's place among the messages, when the hair is built in its place in the file.
    std::optional<HeldSegment> hairInPlace;
};

// The sections in their order of computation; the meshes write their side files as they go.
// The point clouds, built last, go straight into the scene file after the meshes. The hair's
// place comes after the point clouds: in a scene without them the hair is built when its place
// comes, straight into the file (its messages keep their place before the meshes'); else it
// waits on disk.
void BuildSections(ExportInProgress& run, const SceneInventory& inventory, const ExportPlan& plan, XSI::ProgressBar& bar,
                   FrameSeries* frames, SceneSections& out) {
    out.header = std::string(kSceneStart) + std::string(kCreatorComment);
    // Every camera is evaluated; the chosen one's sensor is kept.
    const XSI::CRef chosen = ChosenCamera(inventory.cameras);
    EachItem(inventory.cameras, bar, [&](const XSI::X3DObject& camera) {
        std::string sensor = ExportCamera(camera, plan.film);
        if (camera.GetRef() == chosen) out.camera = std::move(sensor);
    });
    if (!out.camera.empty() && !(frames && frames->writtenCameraSaid)) {
        ReportWrittenCamera(inventory.cameras, chosen);
        if (frames) frames->writtenCameraSaid = true;
    }
    out.integrator = ExportIntegrator();
    out.lights = ExportLights();
    out.materials = ExportMaterials();
    if (inventory.pointClouds.GetCount() == 0 && inventory.hairObjects.GetCount() > 0) {
        out.hairInPlace.emplace(run.messages);
    } else {
        StreamEachItem(run, inventory.hairObjects, bar, [&](std::string_view bytes) { out.hairSpill.Write(bytes); },
                       ExportHairShapes);
    }
    EachItem(inventory.polygonMeshes, bar, [&](const XSI::X3DObject& mesh) { out.meshes += ExportMeshShape(mesh); });
    out.instances = ExportModelInstances();
}

// Writes the scene file, one of the export's files: the sections built, then the point clouds
// and the hair, then the instances; and waits until every side file is complete (or failed).
void WriteSceneFile(ExportInProgress& run, const SceneInventory& inventory, XSI::ProgressBar& bar, SceneSections& sections) {
    AtomicFile file(State().sceneFilePath, run.files);
    file.Open();
    for (const std::string* section : {&sections.header, &sections.camera, &sections.integrator, &sections.lights,
                                       &sections.materials, &sections.meshes}) {
        file.Write(*section);
    }
    // The point clouds log a message per particle: everything before them is logged first, so
    // that theirs go straight to the log instead of being held until the side files are done.
    run.workers.WaitIdle();
    run.messages.LogCompleted();
    const PieceStream::Write intoFile = [&](std::string_view bytes) { file.Write(bytes); };
    StreamEachItem(run, inventory.pointClouds, bar, intoFile, ExportPointCloudShapes);
    if (sections.hairInPlace) {
        sections.hairInPlace->Fill([&] { StreamItems(run, inventory.hairObjects, bar, intoFile, ExportHairShapes); });
    } else {
        sections.hairSpill.CopyTo(file);
    }
    file.Write(sections.instances);
    file.Write(kSceneClosingTag);
    file.Commit();
    run.workers.WaitIdle();
    run.messages.LogCompleted();
}

// A cancel or a failure: nothing of this export is kept, and the last export's path stays. A
// frame of an animation that fails leaves the message to the animation, which says what the
// frames before wrote.
ExportOutcome GiveUp(ExportInProgress& run, XSI::ProgressBar& bar, const std::string& previousScenePath,
                     ExportOutcome outcome) {
    if (run.reuse) run.reuse->EndFrame(false);
    bar.PutVisible(false);
    if (outcome == ExportOutcome::Cancelled) Log(kCancelled, XSI::siWarningMsg);
    else if (!run.reuse) Log(kFailed, XSI::siWarningMsg);
    State().sceneFilePath = previousScenePath;
    return outcome;
}

// Every file of the export is in place. A user's export is now the last one; a file of the
// caller's own leaves the last export's path as it was.
ExportOutcome Written(ExportInProgress& run, XSI::ProgressBar& bar, const ExportPlan& plan,
                      const std::string& previousScenePath) {
    if (run.reuse) run.reuse->EndFrame(true);
    bar.PutVisible(false);
    RunState& state = State();
    if (plan.ownFile) {
        state.sceneFilePath = previousScenePath;
        return ExportOutcome::Written;
    }
    state.sceneWritten = true;
    state.queueText += plan.queueLine;
    return ExportOutcome::Written;
}

// An export that may be written, from the naming of its file to its commit. The host is read
// here, on the calling thread; the large files are formatted and written by the workers, and
// the messages come out in the order of a serial export.
// The writers find the file being written in the run state's sceneFilePath while the export runs.
ExportOutcome WriteExport(ExportInProgress& run, const SceneInventory& inventory, const ExportPlan& plan,
                          FrameSeries* frames) {
    const std::string previousScenePath = State().sceneFilePath;
    State().sceneFilePath = plan.sceneFile;
    XSI::ProgressBar bar = ShowProgress(inventory);
    // A place that cannot take the scene file (a device, a folder, an input) is refused before
    // any file of the export is made.
    if (const std::string refusal = run.files.Refusal(State().sceneFilePath); !refusal.empty()) {
        Log("Cannot write file: " + State().sceneFilePath + ": " + refusal, XSI::siErrorMsg);
        return GiveUp(run, bar, previousScenePath, ExportOutcome::Failed);
    }
    // A scene file that is a symbolic link is written where the link points, and its side files
    // beside it, so that the file finds them; the link stays.
    State().sceneFilePath = FollowLinks(run.files.Files(), State().sceneFilePath);
    LogDebug("[DEBUG]: Open files for write data " + State().sceneFilePath);

    SceneSections sections(State().sceneFilePath);
    BuildSections(run, inventory, plan, bar, frames, sections);
    if (bar.IsCancelPressed()) {
        run.workers.WaitIdle();
        return GiveUp(run, bar, previousScenePath, ExportOutcome::Cancelled);
    }
    WriteSceneFile(run, inventory, bar, sections);
    if (bar.IsCancelPressed()) return GiveUp(run, bar, previousScenePath, ExportOutcome::Cancelled);
    if (!run.files.Commit(&run.workers)) return GiveUp(run, bar, previousScenePath, ExportOutcome::Failed);
    return Written(run, bar, plan, previousScenePath);
}

// Refuses a scene without exportable objects or cameras; otherwise writes the export. Every file
// of the export is renamed into place only when all were written; a failure or a cancel leaves
// the files and the path of the last export as they were. The record ends with this call, its
// workers done and its messages logged. Without `own`, the user's export.
ExportOutcome ExportInventory(double exportTime, FileSystem& files, FrameSeries* frames, const OwnSceneFile* own) {
    BuildSceneInventory();
    const SceneInventory& inventory = Inventory();
    if (!HasObjectsAndCamera(inventory)) return ExportOutcome::Refused;
    ExportInProgress run(files, frames ? &frames->sideFiles : nullptr);
    return WriteExport(run, inventory, own ? OwnFilePlan(*own) : UserExportPlan(exportTime), frames);
}

}  // namespace

std::string FrameScenePath(const std::string& fileExport, double frame) {
    return PathWithoutExtension(fileExport) + "_" + text::Number(frame) + ".xml";
}

ExportOutcome ExportScene(double exportTime, FrameSeries* frames) {
    FileSystem system;
    return ExportScene(exportTime, system, frames);
}

ExportOutcome ExportScene(double exportTime, FileSystem& files, FrameSeries* frames) {
    // Every writer reads the scene at this time, whoever asked for the export.
    State().exportTime = exportTime;
    if (!HasFileName()) return ExportOutcome::Refused;
    return ExportInventory(exportTime, files, frames, nullptr);
}

ExportOutcome ExportSceneTo(double exportTime, const OwnSceneFile& target) {
    State().exportTime = exportTime;
    FileSystem system;
    return ExportInventory(exportTime, system, nullptr, &target);
}

}  // namespace ostrake
