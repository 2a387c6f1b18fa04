/*
 * Checks in-place vector arithmetic and normalization, including the zero-length failure.
 */
#include <gtest/gtest.h>

#include "xsi_math.h"

namespace {

using XSI::MATH::CVector3;

TEST(VectorTest, AddSubtractAndNormalize) {
    CVector3 v(1, 2, 3);
    // Chaining works on v itself: (1,2,3) becomes (2,3,4), then (0,0,4).
    v.AddInPlace(CVector3(1, 1, 1)).SubInPlace(CVector3(2, 3, 0));
    EXPECT_EQ(v.GetX(), 0.0);
    EXPECT_EQ(v.GetY(), 0.0);
    EXPECT_EQ(v.GetZ(), 4.0);
    EXPECT_TRUE(v.NormalizeInPlace().Succeeded());
    EXPECT_EQ(v.GetZ(), 1.0);

    // Length is 5, so the components become 3/5 and -4/5.
    CVector3 slanted(3, 0, -4);
    ASSERT_TRUE(slanted.NormalizeInPlace().Succeeded());
    EXPECT_DOUBLE_EQ(slanted.GetX(), 0.6);
    EXPECT_DOUBLE_EQ(slanted.GetZ(), -0.8);
}

TEST(VectorTest, ZeroVectorDoesNotNormalize) {
    CVector3 zero;
    // Zero length has no direction; failure must leave the components untouched, not NaN.
    EXPECT_FALSE(zero.NormalizeInPlace().Succeeded());
    EXPECT_EQ(zero.GetX(), 0.0);
    EXPECT_EQ(zero.GetY(), 0.0);
    EXPECT_EQ(zero.GetZ(), 0.0);
}

}  // namespace
