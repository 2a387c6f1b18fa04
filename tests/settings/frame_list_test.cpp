#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "settings/frames/frame_list.h"

namespace ostrake::testing {
namespace {

struct SpecCase {
    const char* framesText;
    PlayFrames play;
    std::vector<int64_t> frames;  // the frames selected, in order
    const char* error;            // or the whole message when the list is refused
};

// A list selects the play range's frames that it holds, in increasing order, each once; a list
// that names a frame outside the play range, holds none of its frames or does not read is
// refused with a message that says the play range.
TEST(FrameList, SelectsThePlayRangesFramesThatTheListHolds) {
    const PlayFrames oneTo25{1, 25, 1};
    const PlayFrames odd{1, 25, 2};
    const SpecCase cases[] = {
        {"5", oneTo25, {5}, nullptr},
        {"1-3", oneTo25, {1, 2, 3}, nullptr},
        {"1-10:3", oneTo25, {1, 4, 7, 10}, nullptr},
        {"1-10,15,20-25:5", oneTo25, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25}, nullptr},
        {" 2 , 4 ", oneTo25, {2, 4}, nullptr},
        {"1,25", oneTo25, {1, 25}, nullptr},
        // Overlaps and any order: each frame once, in increasing order.
        {"3-6,1-4", oneTo25, {1, 2, 3, 4, 5, 6}, nullptr},
        {"9,2,9,2-3", oneTo25, {2, 3, 9}, nullptr},
        {"1-9:4,1-9:2", oneTo25, {1, 3, 5, 7, 9}, nullptr},
        // With a frame step only the play range's own frames are taken from a range.
        {"1-10", odd, {1, 3, 5, 7, 9}, nullptr},
        {"2-10:4", odd, {}, "2-10:4 holds none of the play range's frames, 1-25 in steps of 2"},
        {"4-12:4", odd, {}, "4-12:4 holds none of the play range's frames, 1-25 in steps of 2"},
        {"3-12:3", odd, {3, 9}, nullptr},
        {"2", odd, {}, "2 holds none of the play range's frames, 1-25 in steps of 2"},
        // Negative frames and bounds.
        {"-5--3", PlayFrames{-5, 5, 1}, {-5, -4, -3}, nullptr},
        {"-1-1", PlayFrames{-5, 5, 1}, {-1, 0, 1}, nullptr},
        {"-6", PlayFrames{-5, 5, 1}, {}, "frame -6 is outside the play range -5-5"},
        {"0", oneTo25, {}, "frame 0 is outside the play range 1-25"},
        {"20-30", oneTo25, {}, "frame 30 is outside the play range 1-25"},
        {"25", oneTo25, {25}, nullptr},
        {"7", PlayFrames{7, 7, 1}, {7}, nullptr},
        {"8", PlayFrames{7, 7, 1}, {}, "frame 8 is outside the play range 7"},
        // Lists that do not read.
        {"", oneTo25, {}, "no frame given; the play range is 1-25"},
        {"  ", oneTo25, {}, "no frame given; the play range is 1-25"},
        {"1-3,", oneTo25, {}, "\"\" is not a frame, A-B or A-B:STEP; the play range is 1-25"},
        {"a", oneTo25, {}, "\"a\" is not a frame, A-B or A-B:STEP; the play range is 1-25"},
        {"1-", oneTo25, {}, "\"1-\" is not a frame, A-B or A-B:STEP; the play range is 1-25"},
        {"1:2", oneTo25, {}, "\"1:2\" is not a frame, A-B or A-B:STEP; the play range is 1-25"},
        {"1-5:-1", oneTo25, {}, "\"1-5:-1\" is not a frame, A-B or A-B:STEP; the play range is 1-25"},
        {"1-5:", oneTo25, {}, "\"1-5:\" is not a frame, A-B or A-B:STEP; the play range is 1-25"},
        {"+3", oneTo25, {}, "\"+3\" is not a frame, A-B or A-B:STEP; the play range is 1-25"},
        {"1.5", oneTo25, {}, "\"1.5\" is not a frame, A-B or A-B:STEP; the play range is 1-25"},
        {"99999999999999999999", oneTo25, {},
         "\"99999999999999999999\" is not a frame, A-B or A-B:STEP; the play range is 1-25"},
        {"9-3", oneTo25, {}, "9-3 runs backwards; the play range is 1-25"},
        {"1-9:0", oneTo25, {}, "1-9:0 steps by 0; a step is at least 1; the play range is 1-25"},
        // A play range without frames refuses every list.
        {"1", PlayFrames{7, 3, 1}, {}, "the play range 7-3 holds no frame (In is after Out)"},
    };
    for (const SpecCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.framesText + "\" in " + c.play.Text());
        std::string error;
        const std::optional<FrameSelection> selection = SelectFrames(c.framesText, c.play, error);
        if (c.error != nullptr) {
            EXPECT_FALSE(selection);
            EXPECT_EQ(error, c.error);
            continue;
        }
        ASSERT_TRUE(selection) << error;
        EXPECT_EQ(selection->Frames(), c.frames);
        EXPECT_EQ(selection->First(), c.frames.front());
        EXPECT_EQ(selection->Last(), c.frames.back());
    }
}

// Without a list every frame of the play range is selected, in its steps, both ends included
// when the step reaches the end.
TEST(FrameList, WithoutAListEveryPlayFrameIsSelected) {
    EXPECT_EQ(FrameSelection({1, 5, 1}).Frames(), (std::vector<int64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(FrameSelection({1, 10, 4}).Frames(), (std::vector<int64_t>{1, 5, 9}));
    EXPECT_EQ(FrameSelection({1, 10, 4}).Last(), 9);
    EXPECT_EQ(FrameSelection({-2, 0, 1}).Frames(), (std::vector<int64_t>{-2, -1, 0}));
    EXPECT_TRUE(FrameSelection({7, 3, 1}).Frames().empty());
    // The largest frames step past the end without wrapping.
    EXPECT_EQ(FrameSelection({2147483646, 2147483647, 100}).Frames(), (std::vector<int64_t>{2147483646}));
}

struct TextCase {
    std::vector<int64_t> frames;
    const char* text;
};

// The text of a list of frames reads back as the same frames.
TEST(FrameList, TheTextOfFramesReadsBackAsThem) {
    const TextCase cases[] = {
        {{5}, "5"},
        {{1, 2, 3}, "1-3"},
        {{24, 25}, "24-25"},
        {{1, 3}, "1,3"},
        {{1, 3, 5, 7}, "1-7:2"},
        {{1, 2, 3, 7}, "1-3,7"},
        {{1, 2, 3, 5, 7, 9}, "1-3,5-9:2"},
        {{1, 4, 5, 6}, "1,4-6"},
        {{-3, -2, -1}, "-3--1"},
        {{}, ""},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(FrameListText(c.frames), c.text);
        if (c.frames.empty()) continue;
        std::string error;
        const std::optional<FrameSelection> back = SelectFrames(c.text, {-100, 100, 1}, error);
        ASSERT_TRUE(back) << c.text << ": " << error;
        EXPECT_EQ(back->Frames(), c.frames) << c.text;
    }
}

}  // namespace
}  // namespace ostrake::testing
