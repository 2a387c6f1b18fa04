#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The frames of an animation export, and the lists of them that a user writes ("1-10,15,20-30:5").
// The plug-in reads the setting bframes with them; the command line checks --frames, cuts a
// farm job into chunks and merges queue files with the same rules.
namespace ostrake {

// The frames that a whole animation export goes through: `first`, `first` + `step`, ... up to
// `last`, both ends included. None when `first` is after `last`.
struct PlayFrames {
    int64_t first = 0, last = -1, step = 1;

    bool Empty() const { return first > last; }
    bool Holds(int64_t frame) const;
    // "1-25", "1-25 in steps of 2", "5"; "7-3" for an empty range.
    std::string Text() const;
};

// A list of frames: items separated by ",", each a frame "12", a range "1-10" (both ends
// included) or a range in steps "1-10:3" (1, 4, 7, 10); frames may be negative ("-5--2").
// Blanks around an item are ignored.
class FrameList {
public:
    // The list, or nothing with `error` saying which item is wrong and why.
    static std::optional<FrameList> Parse(std::string_view framesText, std::string& error);

    bool Contains(int64_t frame) const;
    // What keeps the list from being a choice among the play frames: a frame outside their
    // range, an item that holds none of them; empty when nothing does.
    std::string FaultAgainst(const PlayFrames& play) const;
    // The first frame of the list that `play` holds after `frame`, or nothing.
    std::optional<int64_t> After(const PlayFrames& play, int64_t frame) const;
    // The last frame of the list that `play` holds, or nothing.
    std::optional<int64_t> Last(const PlayFrames& play) const;

private:
    struct Run {
        int64_t first, last, step;
        std::string text;  // the item as written, for messages
    };
    std::vector<Run> runs_;
};

// The frames of the play range that a list selects (every one without a list), in increasing
// order, each once, whatever the order and the overlaps of the list's items.
class FrameSelection {
public:
    explicit FrameSelection(PlayFrames play, std::optional<FrameList> list = std::nullopt)
        : play_(play), list_(std::move(list)) {}

    const PlayFrames& Play() const { return play_; }
    // Whether every frame of the play range is selected (no list).
    bool Whole() const { return !list_.has_value(); }
    std::optional<int64_t> First() const;
    std::optional<int64_t> Last() const;
    // The selected frame after `frame`, or nothing.
    std::optional<int64_t> After(int64_t frame) const;
    int64_t Count() const;
    // Every selected frame, for a caller that cuts them (the export itself steps
    // with After, holding none).
    std::vector<int64_t> Frames() const;

private:
    PlayFrames play_;
    std::optional<FrameList> list_;
};

// Parses the frames text and checks it against the play frames. The selection, or nothing with `error`
// saying what is wrong, and the play range: "frame 30 is outside the play range 1-25",
// "no frame given; the play range is 1-25".
std::optional<FrameSelection> SelectFrames(std::string_view framesText, const PlayFrames& play, std::string& error);

// A list's text for increasing frames: each run of two or more consecutive frames as "A-B", of
// three or more equally spaced ones as "A-B:STEP", other frames alone ({1, 2, 3, 7} gives "1-3,7",
// {1, 3, 5, 7} "1-7:2"). It parses back to the same frames.
std::string FrameListText(std::span<const int64_t> frames);

// What a range's queue file adds to the name of the whole export's, from the range's first and
// last frame: "_1-3" (shot_1-3.lxq beside shot.lxq).
std::string RangeQueueSuffix(int64_t first, int64_t last);

}  // namespace ostrake
