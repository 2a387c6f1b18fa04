// The parts of hair as curves that decide on numbers alone: the radius bands, and which
// transformations the renderer's hair shape takes as its toWorld.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "geometry/hair_bands.h"
#include "geometry/hair_placement.h"

namespace ostrake::testing {
namespace {

TEST(HairBandsTest, ABandRunsFromAPowerOfTwoToTheNext) {
    struct Case {
        double radius;
        int band;
    };
    for (const Case& c : {Case{0.5, 0}, Case{0.99, 0}, Case{1, 1}, Case{1.5, 1}, Case{2, 2}, Case{0.25, -1},
                          Case{0.2, -2}, Case{0, INT_MIN}, Case{-1, INT_MIN}}) {
        EXPECT_EQ(RadiusBand(c.radius), c.band) << c.radius;
    }
}

// Split only past a factor of two, whatever bands the radii fall in; a shape's radius is the mean
// of its vertices' radii, not of its strands'.
TEST(HairBandsTest, StrandsSplitIntoBandsOnlyPastAFactorOfTwo) {
    struct Strand {
        int64_t vertices;
        double radius;
    };
    struct Case {
        const char* label;
        std::vector<Strand> strands;
        std::vector<double> shapeRadii;
    };
    const Case cases[] = {
        {"twice the thinnest, in two bands", {{2, 1}, {2, 2}}, {1.5}},
        {"within one band", {{2, 1}, {6, 1.5}}, {1.375}},
        {"just past twice", {{2, 1}, {2, 2.01}}, {1, 2.01}},
        {"three bands, thinnest first", {{1, 4}, {3, 0.375}, {1, 1}, {1, 0.3125}}, {0.359375, 1, 4}},
        {"no strand", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HairBands bands;
        for (const Strand& strand : c.strands) {
            bands.Add(strand.vertices, strand.radius * static_cast<double>(strand.vertices));
        }
        std::vector<double> radii;
        for (const HairBands::Shape& shape : bands.Shapes()) radii.push_back(shape.radius);
        EXPECT_EQ(radii, c.shapeRadii);
        EXPECT_EQ(bands.Split(), c.shapeRadii.size() > 1);
        for (const Strand& strand : c.strands) {
            const double radius = bands.Shapes()[bands.ShapeOf(strand.radius)].radius;
            EXPECT_LE(std::max(radius, strand.radius), 2 * std::min(radius, strand.radius)) << strand.radius;
        }
    }
}

XSI::MATH::CMatrix4 Matrix(const std::vector<double>& rowByRow) {
    XSI::MATH::CMatrix4 matrix;
    for (int i = 0; i < 16; ++i) matrix.SetValue(i / 4, i % 4, rowByRow[static_cast<size_t>(i)]);
    return matrix;
}

TEST(HairPlacementTest, OnlyAnEvenScaleIsTheShapesToWorld) {
    struct Case {
        const char* label;
        XSI::MATH::CMatrix4 matrix;
        bool even;
    };
    const XSI::MATH::CTransformation turned =
        XSI::MATH::CTransformation::FromSRT({1.5, 1.5, 1.5}, {30, 45, 60}, {1, 2, 3});
    const Case cases[] = {
        {"identity", XSI::MATH::CMatrix4(), true},
        {"an even scale, turned and moved", turned.GetMatrix4(), true},
        {"a mirror", Matrix({-2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}), true},
        {"rounding", Matrix({1, 0, 0, 0, 0, 1 + 1e-12, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), true},
        {"an uneven scale", Matrix({1, 0, 0, 0, 0, 1.01, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), false},
        {"a shear", Matrix({1, 0, 0, 0, 0.5, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), false},
        {"a flat scale", Matrix({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(ScalesEvenly(c.matrix), c.even) << c.label;
}

// In world space each vertex goes through the whole transformation, and each radius scales by
// the cube root of the volume scale; under an even scale both stay as the host gives them.
TEST(HairPlacementTest, WorldSpacePlacesVerticesAndScalesRadii) {
    std::vector<float> positions = {1, 1, 1}, radii = {0.5f};
    HairPlacement(XSI::MATH::CTransformation::FromSRT({2, 2, 2}, {0, 0, 0}, {1, 0, 0})).Place(positions, radii);
    EXPECT_EQ(positions, (std::vector<float>{1, 1, 1}));
    EXPECT_EQ(radii, std::vector<float>{0.5f});
    const HairPlacement stretched(XSI::MATH::CTransformation::FromSRT({1, 2, 4}, {0, 0, 90}, {1, 0, 0}));
    ASSERT_TRUE(stretched.WorldSpace());
    stretched.Place(positions, radii);
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_NEAR(positions[0], -1, 1e-6);
    EXPECT_NEAR(positions[1], 1, 1e-6);
    EXPECT_NEAR(positions[2], 4, 1e-6);
    EXPECT_FLOAT_EQ(radii[0], 1);
}

}  // namespace
}  // namespace ostrake::testing
