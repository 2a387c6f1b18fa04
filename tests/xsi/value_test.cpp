/*
 * Pins down how script values convert to and from text, numbers and booleans, how strings split,
 * and how keyed numbers evaluate over time. Each test builds its own values, so no state or order
 * links them. Plain casts yield a fallback or clamped result, while ChangeType signals unreadable
 * text with an empty value.
 */
#include <gtest/gtest.h>

#include "document/scene_data.h"
#include "xsi_value.h"

namespace {

using XSI::CString;
using XSI::CValue;

TEST(ValueTest, NumbersBecomeTextInTheShortestForm) {
    EXPECT_EQ(CValue(12.0).GetAsText().Str(), "12");
    // A float must print its own shortest digits; widened to double first, it would give
    // 0.10000000149011612.
    EXPECT_EQ(CValue(0.1f).GetAsText().Str(), "0.1");
    EXPECT_EQ(CValue(1.0 / 3.0).GetAsText().Str(), "0.3333333333333333");
    EXPECT_EQ(CValue(-42).GetAsText().Str(), "-42");
    EXPECT_EQ(CValue(true).GetAsText().Str(), "true");
    EXPECT_EQ(CValue(1.7976931348623157e308).GetAsText().Str(), "1.7976931348623157e+308");
}

TEST(ValueTest, ConversionsBetweenTypes) {
    EXPECT_EQ(static_cast<int>(CValue(2.9)), 2);
    EXPECT_EQ(static_cast<int>(CValue(-2.9)), -2);
    // 1e12 exceeds the int range, so the result saturates at the maximum; a raw C++ cast would be
    // undefined.
    EXPECT_EQ(static_cast<int>(CValue(1e12)), 2147483647);
    EXPECT_FLOAT_EQ(static_cast<float>(CValue(CString("2.5"))), 2.5f);
    EXPECT_TRUE(static_cast<bool>(CValue(CString("true"))));
    EXPECT_FALSE(static_cast<bool>(CValue(0)));
    EXPECT_EQ(static_cast<int>(CValue()), 0);
    EXPECT_EQ(CValue(CString("")).GetAsText().Str(), "");
}

struct ChangeTypeCase {
    const char* text;
    CValue::DataType type;
    CValue expected;  // empty: the text does not read as that type
};

TEST(ValueTest, TextConvertsOnlyWhenItReadsAsTheType) {
    const ChangeTypeCase cases[] = {
        {"12", CValue::siInt4, CValue(12)},      {"12.5", CValue::siInt4, CValue()},
        {"abc", CValue::siInt4, CValue()},       {"0.25", CValue::siFloat, CValue(0.25f)},
        {"1e3", CValue::siDouble, CValue(1000.0)}, {"on", CValue::siBool, CValue(true)},
        {"maybe", CValue::siBool, CValue()},     {" 7 ", CValue::siInt4, CValue(7)},
    };
    // Surrounding spaces are tolerated, but "12.5" is rejected as an integer, not truncated. The
    // streamed text identifies a failing row.
    for (const ChangeTypeCase& c : cases) {
        EXPECT_EQ(CValue(CString(c.text)).ChangeType(c.type), c.expected) << c.text;
    }
}

TEST(ValueTest, SplitGivesEveryField) {
    XSI::CStringArray fields = CString("Velorin.vel_plastic.1.0").Split(".");
    ASSERT_EQ(fields.GetCount(), 4);
    EXPECT_EQ(fields[1].Str(), "vel_plastic");
    EXPECT_EQ(CString("nodot").Split(".").GetCount(), 1);
    // Adjacent separators keep the empty field between them, so later indexes don't shift.
    EXPECT_EQ(CString("a..b").Split(".")[1].Str(), "");
}

TEST(TimedNumberTest, InterpolatesBetweenKeysAndHoldsOutside) {
    XSI::host::TimedNumber number;
    number.keys = {{1, 10}, {11, 20}, {21, 0}};
    EXPECT_DOUBLE_EQ(number.At(-5), 10);
    EXPECT_DOUBLE_EQ(number.At(1), 10);
    // Time 6 is halfway from key 1 to key 11, giving 10 + 0.5 * 10 = 15.
    EXPECT_DOUBLE_EQ(number.At(6), 15);
    EXPECT_DOUBLE_EQ(number.At(16), 10);
    EXPECT_DOUBLE_EQ(number.At(100), 0);
    // Passing true holds the earlier key's value until the next key is reached.
    EXPECT_DOUBLE_EQ(number.At(6, true), 10);
    EXPECT_DOUBLE_EQ(number.At(11, true), 20);
    EXPECT_DOUBLE_EQ(XSI::host::TimedNumber(3.5).At(7), 3.5);
}

}  // namespace
