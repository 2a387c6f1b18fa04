/*
 * Joins an atomic file to a piece stream: the header is written directly, the pieces through the
 * stream, and the commit runs as the stream's closing step. The callbacks share ownership of the
 * file, so it lives on while they need it.
 */
#include "geometry/side_file_writer.h"

#include "export/common/export_in_progress.h"

namespace ostrake {

SideFileWriter::SideFileWriter(const std::string& path, std::string_view header)
    : SideFileWriter(CurrentExport(), path, header) {}

SideFileWriter::SideFileWriter(ExportInProgress& run, const std::string& path, std::string_view header)
    : file_(std::make_shared<AtomicFile>(path, run.files)),
      stream_(run.workers, run.messages, [file = file_](std::string_view bytes) { file->Write(bytes); }) {
    if (file_->Open()) file_->Write(header);
}

SideFileWriter::~SideFileWriter() {
    // A writer that was neither finished nor abandoned is committed here.
    if (!done_) Finish();
}

void SideFileWriter::Finish(std::function<void(bool committed)> then) {
    done_ = true;
    stream_.FinishThen([file = file_, then = std::move(then)] {
        const bool committed = file->Commit();
        if (then) then(committed);
    });
}

void SideFileWriter::Abandon() {
    done_ = true;
    stream_.Abandon();
}

}  // namespace ostrake
