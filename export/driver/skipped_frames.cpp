#include "export/driver/skipped_frames.h"

#include <optional>
#include <string>
#include <vector>

#include "export/common/scene_inventory.h"
#include "export/common/scene_paths.h"
#include "export/common/side_file_names.h"
#include "geometry/mesh_export.h"
#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"

namespace ostrake {
namespace {

// One mesh's run of equal side files, followed back from the frame to come: the digest, the
// file of the earliest frame of the run so far, and whether an earlier frame ended the run.
struct EqualRun {
    std::optional<SideFileReuse::Digest> digest;
    std::string file;
    bool ended = false;
};

// Takes the mesh's side file at one more frame back; false once its run has ended. A frame
// where the mesh writes no file (a number not finite) leaves the run as it was, as in a whole
// export.
bool StepBack(EqualRun& run, const XSI::X3DObject& mesh, std::string file) {
    if (run.ended) return false;
    const std::optional<SideFileReuse::Digest> digest = MeshSideFileDigest(mesh);
    if (!digest) return true;
    if (run.digest && *run.digest != *digest) {
        run.ended = true;
        return false;
    }
    run.digest = digest;
    run.file = std::move(file);
    return true;
}

}  // namespace

void RecallSkippedFrames(FrameSeries& frames, const SkippedFrames& skipped) {
    const ExportSettings& settings = Settings();
    if (skipped.nearest < skipped.earliest || settings.over_geo || settings.fileExport.IsEmpty()) return;
    MessageBuffer dropped;
    const MessagesTo quiet(&dropped);
    RunState& state = State();
    const double exportTime = state.exportTime;
    BuildSceneInventory();
    const XSI::CRefArray meshes = Inventory().polygonMeshes;
    std::vector<EqualRun> runs(static_cast<size_t>(meshes.GetCount()));
    for (int64_t frame = skipped.nearest; frame >= skipped.earliest; frame -= skipped.step) {
        state.exportTime = static_cast<double>(frame);
        const std::string scenePath = FrameScenePath(settings.fileExport.Str(), state.exportTime);
        // Every mesh takes its name part in order, as in the frame's own export.
        SideFileNames names;
        bool going = false;
        for (int i = 0; i < meshes.GetCount(); ++i) {
            const XSI::X3DObject mesh(meshes[i]);
            std::string file = MeshSideFileName(names, mesh, scenePath);
            going = StepBack(runs[static_cast<size_t>(i)], mesh, std::move(file)) || going;
        }
        if (!going) break;
    }
    state.exportTime = exportTime;
    for (int i = 0; i < meshes.GetCount(); ++i) {
        const EqualRun& run = runs[static_cast<size_t>(i)];
        if (run.digest) frames.sideFiles.Recall(XSI::X3DObject(meshes[i]), *run.digest, run.file, !run.ended);
    }
}

}  // namespace ostrake
