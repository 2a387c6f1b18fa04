/*
 * Keeps the current export as a pointer in the run state. The constructor saves the earlier
 * pointer before setting its own and the destructor puts the saved one back, so nested exports
 * must end in the reverse order of their making.
 */
#include "export/common/export_in_progress.h"

#include <cstdio>
#include <cstdlib>

#include "plugin/state/run_state.h"

namespace ostrake {

ExportInProgress::ExportInProgress(FileSystem& fileSystem, SideFileReuse* frames, int threads)
    : inputs(fileSystem), files(fileSystem, &inputs), workers(threads), sideFileNames(&inputs), reuse(frames),
      earlier_(State().exportInProgress) {
    inputs.AddActiveScene();
    State().exportInProgress = this;
}

ExportInProgress::~ExportInProgress() { State().exportInProgress = earlier_; }

ExportInProgress& CurrentExport() {
    ExportInProgress* current = State().exportInProgress;
    if (!current) {
        std::fputs("ostrake: a section writer ran outside an export\n", stderr);
        std::abort();
    }
    return *current;
}

bool ExportUnderWay() { return State().exportInProgress != nullptr; }

}  // namespace ostrake
