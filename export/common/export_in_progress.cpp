#include "export/common/export_in_progress.h"

#include <cstdio>
#include <cstdlib>

#include "plugin/state/run_state.h"

namespace ostrake {

ExportInProgress::ExportInProgress(FileSystem& fileSystem, SideFileReuse* frames, int threads)
    : files(fileSystem), workers(threads), reuse(frames), earlier_(State().exportInProgress) {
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
