#include "geometry/side_file_writer.h"

namespace ostrake {

SideFileWriter::SideFileWriter(const std::string& path, std::string_view header)
    : file_(std::make_shared<AtomicFile>(path)), stream_([file = file_](std::string_view bytes) { file->Write(bytes); }) {
    if (file_->Open()) file_->Write(header);
}

SideFileWriter::~SideFileWriter() {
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
