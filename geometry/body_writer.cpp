/*
 * Formats text through a raw cursor into a block. When room runs out, MakeRoom either hands the
 * text to the sink and starts the same block again, or grows the caller's block; both ways set
 * cursor_ and limit_ afresh, since Reserve may move the memory. The block's own size lags behind
 * the cursor in between, so a caller reads its block only after Flush or the writer's destruction.
 */
#include "geometry/body_writer.h"

#include <algorithm>

namespace ostrake {
namespace {

// The block of a writer with a sink: large enough that the file output writes it straight
// through.
constexpr size_t kSinkBlock = 1 << 20;

template <typename Real>
NumberTextCache<Real>& ThreadCache() {
    // A writer keeps references to these caches, so it has to be used on the thread that made it.
    thread_local NumberTextCache<Real> cache;
    return cache;
}

}  // namespace

void TextBlock::Reserve(size_t bytes) {
    if (capacity_ - size_ >= bytes) return;
    const size_t capacity = std::max(size_ + bytes, capacity_ * 2);
    std::unique_ptr<char[]> grown(new char[capacity]);
    if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = capacity;
}

// own_ is declared before block_, so the block exists when the reference is bound to it.
BodyWriter::BodyWriter(Sink sink)
    : doubles_(ThreadCache<double>()), floats_(ThreadCache<float>()), sink_(std::move(sink)),
      own_(std::make_unique<TextBlock>()), block_(*own_) {
    block_.Reserve(kSinkBlock);
    Bind();
}

BodyWriter::BodyWriter(TextBlock& block) : doubles_(ThreadCache<double>()), floats_(ThreadCache<float>()), block_(block) {
    block_.Reserve(kMaxLine);
    Bind();
}

BodyWriter::~BodyWriter() { Flush(); }

void BodyWriter::Bind() {
    cursor_ = block_.Data() + block_.Size();
    // A sink's block is handed over when full; a caller's block grows when a line would not fit.
    limit_ = block_.Data() + block_.Size() + (sink_ ? kSinkBlock - block_.Size() : kMaxLine);
}

void BodyWriter::MakeRoom() {
    block_.SetSize(static_cast<size_t>(cursor_ - block_.Data()));
    if (sink_) {
        Flush();
        return;
    }
    block_.Reserve(std::max(block_.Size(), kMaxLine * 16));
    cursor_ = block_.Data() + block_.Size();
    // The room grows with the text: after 100000 bytes another 100000 fit, and a short text gets
    // 8192.
    limit_ = cursor_ + std::max(block_.Size(), kMaxLine * 16);
}

void BodyWriter::Append(std::string_view text) {
    while (!text.empty()) {
        if (cursor_ == limit_) MakeRoom();
        const size_t piece = std::min(text.size(), static_cast<size_t>(limit_ - cursor_));
        cursor_ = Put(cursor_, text.substr(0, piece));
        text.remove_prefix(piece);
    }
}

void BodyWriter::Flush() {
    block_.SetSize(static_cast<size_t>(cursor_ - block_.Data()));
    if (!sink_) return;
    if (block_.Size() > 0) sink_(block_.Text());
    block_.Clear();
    Bind();
}

}  // namespace ostrake
