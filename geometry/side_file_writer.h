#pragma once
#include <functional>
#include <memory>
#include <string>

#include "export/common/file_output.h"
#include "geometry/piece_stream.h"

namespace ostrake {

class ExportInProgress;

// One side file of the current export, written from pieces through the temporary-file path.
// The file is made and opened, and its header written, on the calling thread at once, so that
// the export's files keep their order; the pieces are formatted and written by the export's
// workers; the file is committed (to the export's transaction) after the last piece. Abandoned,
// it is removed without a word.
class SideFileWriter {
public:
    SideFileWriter(const std::string& path, std::string_view header);
    ~SideFileWriter();

    void Queue(size_t bytes, size_t textBytes, std::function<void(BodyWriter&)> format) {
        stream_.Queue(bytes, textBytes, std::move(format));
    }
    // After the last piece: `then` runs once the file is committed (true) or failed (false), on
    // whichever thread wrote the last piece.
    void Finish(std::function<void(bool committed)> then = {});
    void Abandon();

private:
    SideFileWriter(ExportInProgress& run, const std::string& path, std::string_view header);

    std::shared_ptr<AtomicFile> file_;
    PieceStream stream_;
    bool done_ = false;
};

}  // namespace ostrake
