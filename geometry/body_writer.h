#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "geometry/number_text_cache.h"
#include "export/number_text.h"

namespace ostrake {

// The text of a side file's body, formatted straight into large blocks that go to a sink as
// they fill, so that a body of any size needs one block of memory (and the small caches of
// number texts) and no per-number allocation.
class BodyWriter {
public:
    using Sink = std::function<void(std::string_view)>;
    // The longest line that is formatted in one piece.
    static constexpr size_t kMaxLine = 512;

    explicit BodyWriter(Sink sink);
    // Hands over what is left.
    ~BodyWriter();
    BodyWriter(const BodyWriter&) = delete;
    BodyWriter& operator=(const BodyWriter&) = delete;

    // Room for one line of at most kMaxLine bytes; EndLine takes the end of what was written.
    char* Line() {
        if (static_cast<size_t>(limit_ - cursor_) < kMaxLine) Flush();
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
    NumberTextCache<double> doubles_;
    NumberTextCache<float> floats_;
    Sink sink_;
    std::unique_ptr<char[]> block_;
    char* cursor_;
    char* limit_;
};

// What writes a body into a writer.
using BodySource = std::function<void(BodyWriter&)>;

// Writes a side file through the temporary-file path: the header, then the body. False when the
// file could not be written (the failure is logged with its path).
bool WriteBodyFile(const std::string& path, std::string_view header, const BodySource& body);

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
