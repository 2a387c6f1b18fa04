#pragma once
#include <cstdint>
#include <cstring>
#include <memory>

#include "export/common/number_text.h"

namespace ostrake {

// The host's text of recently formatted real numbers, by their bits. A mesh body repeats its
// numbers: in the triangle form a vertex's coordinates come back in every triangle around it,
// and nodes of a smooth surface share normals. Copying the text of a number seen a few lines
// before costs a fraction of formatting it again; the bytes are the same.
template <typename Real>
class NumberTextCache {
public:
    // The longest text of a real number: "-2.2250738585072014e-308".
    static constexpr size_t kMaxText = 24;

    NumberTextCache() : entries_(new Entry[kEntries]()) {}

    // Writes the number's text at `at` (which must have room for kMaxText bytes); returns its end.
    char* Put(char* at, Real value) {
        Bits bits;
        std::memcpy(&bits, &value, sizeof bits);
        Entry& entry = entries_[Slot(bits)];
        if (entry.length == 0 || entry.bits != bits) {
            entry.bits = bits;
            entry.length = static_cast<uint8_t>(FormatNumber(entry.text, entry.text + kMaxText, value) - entry.text);
        }
        std::memcpy(at, entry.text, kMaxText);
        return at + entry.length;
    }

private:
    using Bits = std::conditional_t<sizeof(Real) == 8, uint64_t, uint32_t>;
    static constexpr int kSlotBits = 15;
    static constexpr size_t kEntries = size_t{1} << kSlotBits;

    struct Entry {
        Bits bits;
        uint8_t length;  // 0: empty
        char text[kMaxText];
    };

    static size_t Slot(Bits bits) {
        return static_cast<size_t>((static_cast<uint64_t>(bits) * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
    }

    std::unique_ptr<Entry[]> entries_;
};

}  // namespace ostrake
