#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "geometry/number_text_cache.h"
#include "export/common/number_text.h"

namespace ostrake {

// A block of text that grows as it is written, kept for reuse.
class TextBlock {
public:
    char* Data() { return data_.get(); }
    size_t Size() const { return size_; }
    std::string_view Text() const { return std::string_view(data_.get(), size_); }
    // Room for at least `bytes` more bytes after the text.
    void Reserve(size_t bytes);
    void SetSize(size_t size) { size_ = size; }
    void Clear() { size_ = 0; }

private:
    std::unique_ptr<char[]> data_;
    size_t size_ = 0, capacity_ = 0;
};

// The text of a side file's body (or of a large section), formatted straight into a block with
// no per-number allocation. A writer with a sink hands the block over each time it fills, so a
// body of any size needs one block; a writer into a caller's block grows it. The caches of
// recent number texts belong to the thread, so that a worker keeps them from piece to piece.
class BodyWriter {
public:
    using Sink = std::function<void(std::string_view)>;
    // The longest line that is formatted in one piece.
    static constexpr size_t kMaxLine = 512;

    explicit BodyWriter(Sink sink);
    explicit BodyWriter(TextBlock& block);
    // Hands over what is left.
    ~BodyWriter();
    BodyWriter(const BodyWriter&) = delete;
    BodyWriter& operator=(const BodyWriter&) = delete;

    // Room for one line of at most kMaxLine bytes; EndLine takes the end of what was written.
    char* Line() {
        if (static_cast<size_t>(limit_ - cursor_) < kMaxLine) MakeRoom();
        return cursor_;
    }
    void EndLine(char* end) { cursor_ = end; }
    void Append(std::string_view text);
    void Flush();

    // A real number's text at `at` (within a line); returns its end.
    char* Number(char* at, double value) { return doubles_.Put(at, value); }
    char* Number(char* at, float value) { return floats_.Put(at, value); }
    // " x" for each of `count` values.
    template <typename Real>
    char* Numbers(char* at, const Real* values, int count) {
        for (int i = 0; i < count; ++i) {
            *at++ = ' ';
            at = Number(at, values[i]);
        }
        return at;
    }

private:
    void MakeRoom();
    void Bind();

    NumberTextCache<double>& doubles_;
    NumberTextCache<float>& floats_;
    Sink sink_;
    std::unique_ptr<TextBlock> own_;
    TextBlock& block_;
    char* cursor_ = nullptr;
    char* limit_ = nullptr;
};

// Pieces of a line, each returning the end of what it wrote.
inline char* Put(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}
inline char* Put(char* at, char c) {
    *at = c;
    return at + 1;
}
// An index or count; real numbers go through BodyWriter::Number.
inline char* PutInteger(char* at, int64_t value) { return FormatNumber(at, at + kMaxNumberText, value); }

}  // namespace ostrake
