#include "export/driver/skipped_frames.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "export/common/export_in_progress.h"
#include "export/common/file_system.h"
#include "export/common/object_key.h"
#include "export/common/scene_inventory.h"
#include "export/common/scene_paths.h"
#include "geometry/hair_export.h"
#include "geometry/mesh_export.h"
#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"

namespace ostrake {
namespace {

// One side file's run of equal files, followed back from the frame to come: the digest, the
// file of the earliest frame of the run so far, and whether an earlier frame ended the run.
struct EqualRun {
    XSI::CRef object;
    std::optional<SideFileReuse::Digest> digest;
    std::string file;
    bool ended = false;
};

// The runs of every side file (an object's, by part) that the frames walked back have shown.
class EqualRuns {
public:
    // Takes one side file at one more frame back. A side file that a frame does not write (a
    // number not finite, a shape fewer) leaves its run as it was, as in a whole export.
    void StepBack(const XSI::X3DObject& object, int part, std::string file, const SideFileReuse::Digest& digest) {
        EqualRun& run = runs_[{KeyOf(object.GetRef()), part}];
        run.object = object.GetRef();
        if (run.ended) return;
        if (run.digest && *run.digest != digest) {
            run.ended = true;
            return;
        }
        run.digest = digest;
        run.file = std::move(file);
        going_ = true;
    }
    // Whether a run went on at the frame since the last call.
    bool Going() { return std::exchange(going_, false); }
    // Whether the side file's run so far holds files of that digest.
    bool Holds(const XSI::X3DObject& object, int part, const SideFileReuse::Digest& digest) const {
        const auto found = runs_.find({KeyOf(object.GetRef()), part});
        return found != runs_.end() && found->second.digest == digest;
    }
    bool Ended(const XSI::X3DObject& object, int part) const {
        const auto found = runs_.find({KeyOf(object.GetRef()), part});
        return found != runs_.end() && found->second.ended;
    }
    void RecallInto(SideFileReuse& reuse) const {
        for (const auto& [key, run] : runs_) {
            if (run.digest) reuse.Recall(XSI::X3DObject(run.object), *run.digest, run.file, !run.ended, key.second);
        }
    }

private:
    std::map<std::pair<ObjectKey, int>, EqualRun> runs_;
    bool going_ = false;
};

void StepBackMeshes(const XSI::CRefArray& meshes, ExportInProgress& run, EqualRuns& runs) {
    for (const XSI::CRef& ref : meshes) {
        const XSI::X3DObject mesh(ref);
        // Every mesh takes its name part in order, as in the frame's own export.
        std::string file = MeshSideFileName(run.sideFileNames, mesh, State().sceneFilePath);
        if (runs.Ended(mesh, 0)) {
            DrawSubdivisionBudget(mesh);
            continue;
        }
        // A digest that the run holds was written at a later frame, so a file of it is written:
        // only a new one needs the mesh read to see whether its file would be.
        std::optional<SideFileReuse::Digest> digest = MeshSideFileDigest(mesh, false);
        if (!runs.Holds(mesh, 0, *digest)) digest = MeshSideFileDigest(mesh, true);
        if (digest) runs.StepBack(mesh, 0, std::move(file), *digest);
    }
}

void StepBackHair(const XSI::CRefArray& hairObjects, EqualRuns& runs) {
    for (const XSI::CRef& ref : hairObjects) {
        const XSI::X3DObject hair(ref);
        const std::vector<HairFileIdentity> files = HairSideFiles(hair);
        for (size_t part = 0; part < files.size(); ++part) {
            runs.StepBack(hair, static_cast<int>(part), files[part].fileName, files[part].digest);
        }
    }
}

// The side files of one frame walked back, in the order of the frame's own export, which gives
// out their names: the hair before the meshes in a scene with point clouds, after them in one
// without (driver: BuildSections).
bool StepBack(const SceneInventory& inventory, EqualRuns& runs) {
    FileSystem files;
    ExportInProgress run(files, nullptr, 1);
    // The record of the export sends messages to the log: these go nowhere.
    MessageBuffer dropped;
    const MessagesTo quiet(&dropped);
    const bool hairFirst = inventory.pointClouds.GetCount() > 0;
    if (hairFirst) StepBackHair(inventory.hairObjects, runs);
    if (!Settings().over_geo) StepBackMeshes(inventory.polygonMeshes, run, runs);
    if (!hairFirst) StepBackHair(inventory.hairObjects, runs);
    return runs.Going();
}

}  // namespace

void RecallSkippedFrames(FrameSeries& frames, const SkippedFrames& skipped) {
    const ExportSettings& settings = Settings();
    if (skipped.nearest < skipped.earliest || settings.fileExport.IsEmpty()) return;
    MessageBuffer dropped;
    const MessagesTo quiet(&dropped);
    RunState& state = State();
    const double exportTime = state.exportTime;
    const std::string scenePath = state.sceneFilePath;
    BuildSceneInventory();
    const SceneInventory inventory = Inventory();
    EqualRuns runs;
    for (int64_t frame = skipped.nearest; frame >= skipped.earliest; frame -= skipped.step) {
        state.exportTime = static_cast<double>(frame);
        state.sceneFilePath = FrameScenePath(settings.fileExport.Str(), state.exportTime);
        if (!StepBack(inventory, runs)) break;
    }
    state.exportTime = exportTime;
    state.sceneFilePath = scenePath;
    runs.RecallInto(frames.sideFiles);
}

}  // namespace ostrake
