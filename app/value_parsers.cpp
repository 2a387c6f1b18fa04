/*
 * Turns command line values into typed ones, giving nothing unless the whole text fits; why it did
 * not fit is left for the caller to say. Frame sizes and crops go through ReadWholeNumbers, which
 * puts limits on what ReadNumbers reads, while colors use ReadNumbers directly. Keywords must
 * match exactly, case included.
 */
#include "value_parsers.h"

#include <charconv>
#include <cmath>
#include <cstddef>

namespace ostrake::cli {
namespace {

// `count` numbers of `text`, with `separator` between them and nothing around them; no sign,
// no space.
template <typename Number, size_t count>
std::optional<std::array<Number, count>> ReadNumbers(std::string_view text, char separator) {
    std::array<Number, count> numbers{};
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (size_t index = 0; index < count; ++index) {
        if (index > 0) {
            // The end is tested before the character is read, since a string_view need not end in
            // a null character.
            if (at == end || *at != separator) return std::nullopt;
            ++at;
        }
        // Stops at the first character that cannot belong to the number: in "64x48" the first
        // round ends at "x". A missing number or one too large for the type is a fault.
        const auto [next, fault] = std::from_chars(at, end, numbers[index]);
        if (fault != std::errc()) return std::nullopt;
        at = next;
    }
    // Refuses anything after the last number, as in "64x48x2".
    if (at != end) return std::nullopt;
    return numbers;
}

template <size_t count>
std::optional<std::array<unsigned long long, count>> ReadWholeNumbers(std::string_view text, char separator,
                                                                      unsigned long long smallest) {
    auto numbers = ReadNumbers<unsigned long long, count>(text, separator);
    if (!numbers) return std::nullopt;
    for (unsigned long long number : *numbers) {
        // The upper limit also makes the callers' casts to unsigned int lossless: 4294967297 is
        // refused here instead of turning into 1.
        if (number < smallest || number > kLargestFrameSide) return std::nullopt;
    }
    return numbers;
}

}  // namespace

std::optional<FrameSize> ReadFrameSize(std::string_view text) {
    const auto size = ReadWholeNumbers<2>(text, 'x', 1);
    if (!size) return std::nullopt;
    return FrameSize{static_cast<unsigned int>((*size)[0]), static_cast<unsigned int>((*size)[1])};
}

std::optional<Crop> ReadCrop(std::string_view text) {
    // Only each number's own range is checked: a width of 0 passes, and the frame's size is not
    // known here.
    const auto crop = ReadWholeNumbers<4>(text, ',', 0);
    if (!crop) return std::nullopt;
    return Crop{static_cast<unsigned int>((*crop)[0]), static_cast<unsigned int>((*crop)[1]),
                static_cast<unsigned int>((*crop)[2]), static_cast<unsigned int>((*crop)[3])};
}

std::optional<std::array<double, 4>> ReadColor(std::string_view text) {
    const auto color = ReadNumbers<double, 4>(text, ',');
    if (!color) return std::nullopt;
    for (double channel : *color) {
        // from_chars accepts "inf" and "nan" as doubles, so they have to be refused separately.
        if (!std::isfinite(channel)) return std::nullopt;
    }
    return color;
}

std::optional<PathMode> ReadPathMode(std::string_view text) {
    if (text == "absolute") return PathMode::Absolute;
    if (text == "relative") return PathMode::Relative;
    if (text == "copy") return PathMode::Copy;
    return std::nullopt;
}

std::optional<Scheduler> ReadScheduler(std::string_view text) {
    if (text == "slurm") return Scheduler::Slurm;
    if (text == "shell") return Scheduler::Shell;
    return std::nullopt;
}

std::optional<int64_t> ReadChunkSize(std::string_view text) {
    int64_t size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    // The type is signed, so "-5" is read and then refused by the lower limit; "10x" is refused
    // because reading ended before the text did.
    if (error != std::errc() || end != text.data() + text.size() || size < 1 || size > 1000000) return std::nullopt;
    return size;
}

std::optional<Setting> ReadSetting(std::string_view text) {
    // Splits at the first "=" only, so the value may contain more: "a=b=c" gives the name "a" and
    // the value "b=c".
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    return Setting{std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

}  // namespace ostrake::cli
