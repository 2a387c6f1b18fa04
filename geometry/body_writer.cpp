#include "geometry/body_writer.h"

#include "export/file_output.h"

namespace ostrake {
namespace {

// Large enough that the file output writes every block straight through.
constexpr size_t kBlockSize = 4 << 20;

}  // namespace

BodyWriter::BodyWriter(Sink sink)
    : sink_(std::move(sink)), block_(new char[kBlockSize]), cursor_(block_.get()), limit_(block_.get() + kBlockSize) {}

BodyWriter::~BodyWriter() { Flush(); }

void BodyWriter::Append(std::string_view text) {
    while (!text.empty()) {
        if (cursor_ == limit_) Flush();
        const size_t piece = std::min(text.size(), static_cast<size_t>(limit_ - cursor_));
        cursor_ = Put(cursor_, text.substr(0, piece));
        text.remove_prefix(piece);
    }
}

void BodyWriter::Flush() {
    if (cursor_ == block_.get()) return;
    sink_(std::string_view(block_.get(), static_cast<size_t>(cursor_ - block_.get())));
    cursor_ = block_.get();
}

bool WriteBodyFile(const std::string& path, std::string_view header, const BodySource& body) {
    AtomicFile file(path);
    if (file.Open()) {
        file.Write(header);
        BodyWriter out([&file](std::string_view bytes) { file.Write(bytes); });
        body(out);
    }
    return file.Commit();
}

}  // namespace ostrake
