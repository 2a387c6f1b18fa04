#include <gtest/gtest.h>

#include <vector>

#include "xsi_arrays.h"

namespace {

// An array keeps its values in order as it grows past what it holds in itself, whether it grows
// by Add, by Resize or by taking over a vector; new places are 0; copies are independent.
TEST(ArraysTest, ValuesStayInOrderWhateverTheArrayGrowsBy) {
    XSI::CLongArray added;
    for (int i = 0; i < 9; ++i) added.Add(i * 10);
    ASSERT_EQ(added.GetCount(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(added[i], i * 10);

    XSI::CLongArray resized(2);
    resized[0] = 7;
    resized[1] = 8;
    resized.Resize(6);
    EXPECT_EQ(std::vector<int32_t>(resized.GetArray(), resized.GetArray() + resized.GetCount()),
              (std::vector<int32_t>{7, 8, 0, 0, 0, 0}));
    resized.Resize(1);
    resized.Resize(3);
    EXPECT_EQ(std::vector<int32_t>(resized.GetArray(), resized.GetArray() + resized.GetCount()),
              (std::vector<int32_t>{7, 0, 0}));

    XSI::CDoubleArray small(3);
    small[2] = 0.5;
    XSI::CDoubleArray copy = small;
    copy[2] = 1.5;
    copy.Add(2.5);
    EXPECT_EQ(small[2], 0.5);
    EXPECT_EQ(small.GetCount(), 3);
    EXPECT_EQ(copy.GetCount(), 4);
    small.Assign({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(small.GetCount(), 6);
    EXPECT_EQ(small.GetArray()[5], 6.0);
    small.Resize(-1);
    EXPECT_EQ(small.GetCount(), 0);
}

}  // namespace
