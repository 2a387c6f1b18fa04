#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "export/common/element_ids.h"
#include "export/common/export_inputs.h"
#include "export/common/file_output.h"
#include "export/common/file_system.h"
#include "export/common/message_order.h"
#include "export/common/side_file_names.h"
#include "export/common/side_file_reuse.h"
#include "export/common/triangle_budget.h"
#include "export/common/worker_pool.h"

namespace ostrake {

// Texts to be said once in an export, whichever thread meets them.
class SaidOnce {
public:
    // True the first time a text is given.
    bool FirstTime(const std::string& text) {
        std::lock_guard<std::mutex> guard(lock_);
        return said_.insert(text).second;
    }

private:
    std::mutex lock_;
    std::set<std::string> said_;
};

// What one export holds while it runs, beside the plug-in-wide records (the settings, the run
// state, the scene inventory, the current material): its files' transaction, the order of its
// messages, its workers, the files it reads, the side-file names and element ids it gave out,
// the numbers that were not finite.
// The export driver makes one for each export and ends it before it returns; the material
// preview makes one for its materials, and a test one for the section writers it calls. While
// it lasts, it is the current export (CurrentExport), the one way the section writers reach
// it; an earlier one comes back when it ends.
class ExportInProgress {
public:
    // The export's files go through `fileSystem`; its large files are formatted and written on
    // `threads` threads (one: no workers, each piece is written at once). In an animation
    // export, `frames` holds the side files of the frames before this one; otherwise nullptr.
    explicit ExportInProgress(FileSystem& fileSystem, SideFileReuse* frames = nullptr, int threads = ExportThreadCount());
    ~ExportInProgress();
    ExportInProgress(const ExportInProgress&) = delete;
    ExportInProgress& operator=(const ExportInProgress&) = delete;

    // The files that the export reads and none of its files may replace: the active scene's
    // own when the export starts, and those that the scene text names as they are met.
    ExportInputs inputs;
    // The parts end in the reverse order of their declaration, and must: the workers are done
    // first (every queued piece is written, every file complete or failed), then the messages
    // are logged, the workers' among them in their places, and only then does the transaction
    // end, removing whatever it did not commit.
    FileTransaction files;
    MessageOrder messages;
    WorkerPool workers;

    SideFileNames sideFileNames;
    ElementIds ids;
    // The names that XML could not hold, each warned about once.
    SaidOnce namesReplaced;
    // The side files of the animation's earlier frames, or nullptr outside an animation export.
    SideFileReuse* const reuse;
    // Every number of the scene text that was not finite, counted (finite_check.h).
    std::atomic<uint64_t> nonFiniteNumbers{0};
    // The triangles that the meshes' subdivision may give in this export, all meshes together
    // (drawn on the calling thread only): a higher total takes more memory than a machine has.
    static constexpr int64_t kSubdivisionTriangles = 50'000'000;
    TriangleBudget subdivisionTriangles{kSubdivisionTriangles};

private:
    ExportInProgress* earlier_;
};

// The current export (calling thread). A section writer runs only while there is one; outside
// one this ends the program, as a plug-in fault.
ExportInProgress& CurrentExport();
// Whether there is a current export (the scene-text helpers also format numbers outside one).
bool ExportUnderWay();

}  // namespace ostrake
