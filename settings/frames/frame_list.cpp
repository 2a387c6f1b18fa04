/*
 * Parses a written frame list into runs and works out which of their frames a play range holds.
 * SelectFrames refuses an empty play range, parses the text, checks each run against the range and
 * wraps both in a FrameSelection. Its First, After, Count and Frames step from one frame to the
 * next by a fresh search through the runs, so unsorted or overlapping items still come out in
 * increasing order and once each. FrameListText goes the other way, from frames to text.
 */
#include "settings/frames/frame_list.h"

#include <algorithm>
#include <charconv>

namespace ostrake {
namespace {

// Frames beyond this are refused as text, so that no sum of frames and steps overflows.
constexpr int64_t kLargestFrame = 1'000'000'000'000'000;

std::string_view Trimmed(std::string_view text) {
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// Reads a frame ("-" and digits) at the front of `text` and moves past it.
std::optional<int64_t> ReadFrame(std::string_view& text, bool allowSign) {
    // Only a frame may carry a sign; a step is read without one, so "1-10:-3" fails here and not
    // at the check for a step of 0.
    size_t digits = (allowSign && !text.empty() && text.front() == '-') ? 1 : 0;
    const size_t sign = digits;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    // A lone "-" has a sign but no digits and is not a frame.
    if (digits == sign) return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + digits, value);
    // from_chars reports digits too large for 64 bits, and the bound refuses the rest. Both return
    // before `text` moves.
    if (error != std::errc() || value > kLargestFrame || value < -kLargestFrame) return std::nullopt;
    text.remove_prefix(digits);
    return value;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Division truncates toward zero, which is already the ceiling of a negative quotient, so 1 is
// added only to an inexact positive one: 7 / 3 gives 3, -7 / 3 gives -2.
int64_t CeilDiv(int64_t a, int64_t b) { return a / b + ((a % b != 0 && (a < 0) == (b < 0)) ? 1 : 0); }

}  // namespace

// `step` must be at least 1, as the remainder divides by it. The range test comes first, so the
// difference is never negative.
bool PlayFrames::Holds(int64_t frame) const {
    return frame >= first && frame <= last && (frame - first) % step == 0;
}

std::string PlayFrames::Text() const {
    if (first == last) return std::to_string(first);
    std::string text = std::to_string(first) + "-" + std::to_string(last);
    if (step > 1 && !Empty()) text += " in steps of " + std::to_string(step);
    return text;
}

std::optional<FrameList> FrameList::Parse(std::string_view framesText, std::string& error) {
    FrameList list;
    if (Trimmed(framesText).empty()) {
        error = "no frame given";
        return std::nullopt;
    }
    size_t start = 0;
    // With `<=`, the empty item after a trailing comma is still read and refused, as in "1,2,".
    // Without a comma left, `start` ends up past the size and the loop stops.
    while (start <= framesText.size()) {
        const size_t comma = std::min(framesText.find(',', start), framesText.size());
        const std::string_view item = Trimmed(framesText.substr(start, comma - start));
        start = comma + 1;
        std::string_view rest = item;
        const std::optional<int64_t> first = ReadFrame(rest, true);
        std::optional<int64_t> last = first, step = 1;
        // The first "-" after a frame separates and a second one is a sign: "-5--2" reads as -5,
        // then -2.
        if (first && !rest.empty() && rest.front() == '-') {
            rest.remove_prefix(1);
            last = ReadFrame(rest, true);
            if (last && !rest.empty() && rest.front() == ':') {
                rest.remove_prefix(1);
                step = ReadFrame(rest, false);
            }
        }
        // Leftover text refuses the item, such as "12x", or "1 - 5" with blanks inside it.
        if (!first || !last || !step || !rest.empty()) {
            error = Quoted(item) + " is not a frame, A-B or A-B:STEP";
            return std::nullopt;
        }
        if (*last < *first) {
            error = std::string(item) + " runs backwards";
            return std::nullopt;
        }
        if (*step < 1) {
            error = std::string(item) + " steps by 0; a step is at least 1";
            return std::nullopt;
        }
        list.runs_.push_back({*first, *last, *step, std::string(item)});
    }
    return list;
}

bool FrameList::Contains(int64_t frame) const {
    return std::any_of(runs_.begin(), runs_.end(), [frame](const Run& run) {
        return frame >= run.first && frame <= run.last && (frame - run.first) % run.step == 0;
    });
}

std::optional<int64_t> FrameList::After(const PlayFrames& play, int64_t frame) const {
    std::optional<int64_t> next;
    for (const Run& run : runs_) {
        const int64_t low = std::max({frame + 1, run.first, play.first});
        const int64_t high = std::min(run.last, play.last);
        // The run's frames from `low` on; every play.step of them meet every remainder of the
        // play's step, so one of the first play.step is a play frame if any is.
        int64_t candidate = run.first + CeilDiv(low - run.first, run.step) * run.step;
        // For the run 1-10:3 and the play range 2-20 in steps of 2, after frame 4: `low` is 5 and
        // the candidate 7, which the play range lacks; the second try, 10, is held.
        for (int64_t tried = 0; tried < play.step && candidate <= high; ++tried, candidate += run.step) {
            if (!play.Holds(candidate)) continue;
            // Runs are in the order written, so each one's first match competes and the smallest
            // wins.
            if (!next || candidate < *next) next = candidate;
            break;
        }
    }
    return next;
}

std::optional<int64_t> FrameList::Last(const PlayFrames& play) const {
    std::optional<int64_t> last;
    for (const Run& run : runs_) {
        const int64_t low = std::max(run.first, play.first);
        const int64_t high = std::min(run.last, play.last);
        if (high < low) continue;
        // `high` is not below run.first here, so the division rounds down to the run's last frame
        // within reach: 1-10:3 with `high` 9 gives 1 + 2 * 3 = 7.
        int64_t candidate = run.first + (high - run.first) / run.step * run.step;
        for (int64_t tried = 0; tried < play.step && candidate >= low; ++tried, candidate -= run.step) {
            if (!play.Holds(candidate)) continue;
            if (!last || candidate > *last) last = candidate;
            break;
        }
    }
    return last;
}

std::string FrameList::FaultAgainst(const PlayFrames& play) const {
    for (const Run& run : runs_) {
        // The ends are checked as written, even when the steps miss the last one: "20-30:7" stops
        // at 27 but is refused for a play range ending at 28.
        for (int64_t end : {run.first, run.last}) {
            if (end < play.first || end > play.last) {
                return "frame " + std::to_string(end) + " is outside the play range " + play.Text();
            }
        }
        // A list of this run alone keeps another item from hiding that it matches nothing, such as
        // "2" against 1-25 in steps of 2. Searching from one before its first frame lets that
        // frame count too.
        FrameList alone;
        alone.runs_.push_back(run);
        if (!alone.After(play, run.first - 1)) {
            return run.text + " holds none of the play range's frames, " + play.Text();
        }
    }
    return {};
}

std::optional<int64_t> FrameSelection::First() const {
    if (play_.Empty()) return std::nullopt;
    return After(play_.first - 1);
}

std::optional<int64_t> FrameSelection::Last() const {
    if (play_.Empty()) return std::nullopt;
    if (list_) return list_->Last(play_);
    return play_.first + (play_.last - play_.first) / play_.step * play_.step;
}

std::optional<int64_t> FrameSelection::After(int64_t frame) const {
    if (list_) return list_->After(play_, frame);
    if (play_.Empty() || frame >= play_.last) return std::nullopt;
    if (frame < play_.first) return play_.first;
    // `frame` need not be a play frame: with 1-20 in steps of 5, both 6 and 7 lead to 11. The
    // result can pass the end, hence the check below.
    const int64_t next = play_.first + ((frame - play_.first) / play_.step + 1) * play_.step;
    if (next > play_.last) return std::nullopt;
    return next;
}

int64_t FrameSelection::Count() const {
    if (play_.Empty()) return 0;
    if (!list_) return (play_.last - play_.first) / play_.step + 1;
    int64_t count = 0;
    // Overlapping runs share frames, so adding up their lengths would count some twice; the walk
    // meets each once.
    for (std::optional<int64_t> frame = First(); frame; frame = After(*frame)) ++count;
    return count;
}

std::vector<int64_t> FrameSelection::Frames() const {
    std::vector<int64_t> frames;
    for (std::optional<int64_t> frame = First(); frame; frame = After(*frame)) frames.push_back(*frame);
    return frames;
}

std::optional<FrameSelection> SelectFrames(std::string_view framesText, const PlayFrames& play, std::string& error) {
    // Checked first, because against an empty range FaultAgainst would blame a frame of the list
    // instead.
    if (play.Empty()) {
        error = "the play range " + play.Text() + " holds no frame (In is after Out)";
        return std::nullopt;
    }
    std::optional<FrameList> list = FrameList::Parse(framesText, error);
    if (!list) {
        // Parse knows nothing of the play range, so it is named here; the messages of FaultAgainst
        // already hold it.
        error += "; the play range is " + play.Text();
        return std::nullopt;
    }
    error = list->FaultAgainst(play);
    if (!error.empty()) return std::nullopt;
    return FrameSelection(play, std::move(list));
}

std::string FrameListText(std::span<const int64_t> frames) {
    std::string text;
    for (size_t i = 0; i < frames.size();) {
        size_t end = i + 1;
        const int64_t step = end < frames.size() ? frames[end] - frames[i] : 0;
        while (end + 1 < frames.size() && frames[end + 1] - frames[end] == step) ++end;
        // frames[i..end] are equally spaced: a run when long enough for its step.
        const bool run = end < frames.size() && (step == 1 || (step > 1 && end - i >= 2));
        if (!text.empty()) text += ",";
        text += std::to_string(frames[i]);
        if (run) {
            text += "-" + std::to_string(frames[end]);
            if (step > 1) text += ":" + std::to_string(step);
            i = end + 1;
        } else {
            // Only one frame is consumed, so the next may start a run of its own: {1, 3, 4, 5}
            // gives "1,3-5".
            i += 1;
        }
    }
    return text;
}

std::string RangeQueueSuffix(int64_t first, int64_t last) {
    return "_" + std::to_string(first) + "-" + std::to_string(last);
}

}  // namespace ostrake
