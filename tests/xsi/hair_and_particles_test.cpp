/*
 * Checks what the SDK objects report for hair and particle data that a test has put into a scene.
 * A test builds its own SceneBuilder, adds an object, gives it host-side data and reads that back
 * through the object's active primitive. For hair, an accessor is stepped with Next(), and its
 * getters then fill arrays for the current chunk, so they have something to give only after a
 * successful step. For particles, attribute handles come from the primitive's geometry and fill
 * typed data arrays, which must match the attribute's kind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "builder/scene_builder.h"
#include "xsi_hairprimitive.h"
#include "xsi_iceattribute.h"
#include "xsi_x3dobject.h"

namespace {

using XSI::host::ObjectId;
using XSI::host::SceneBuilder;

// Seven hairs; hair h has h + 2 vertices, each vertex's x its hair's number.
XSI::HairPrimitive SevenHairs(SceneBuilder& scene) {
    const ObjectId object = scene.AddObject(scene.Root(), "fur", "hair");
    XSI::host::HairData hair;
    // Sizes run from 2 to 8, 35 vertices in all. Positions are stored hair after hair in the order
    // of strandSizes, so both must be filled in the same loop order. As no two hairs have the same
    // length, a chunk cut at the wrong vertex shows up in the expected lists.
    for (int h = 0; h < 7; ++h) {
        hair.strandSizes.push_back(h + 2);
        for (int v = 0; v < h + 2; ++v) hair.positions.push_back({static_cast<float>(h), static_cast<float>(v), 0});
    }
    scene.SetHair(object, std::move(hair));
    return XSI::HairPrimitive(XSI::X3DObject(scene.Ref(object)).GetActivePrimitive());
}

// The hair numbers that each chunk delivers, vertex by vertex.
std::vector<std::vector<int>> Chunks(XSI::CRenderHairAccessor accessor) {
    std::vector<std::vector<int>> chunks;
    XSI::CFloatArray positions;
    // Next() has to succeed before the first read, since a new accessor stands before its first
    // chunk.
    while (accessor.Next()) {
        EXPECT_EQ(accessor.GetVertexPositions(positions), XSI::CStatus::OK);
        std::vector<int>& hairs = chunks.emplace_back();
        // The array is a flat run of x, y, z, so a step of 3 picks each vertex's x, which
        // SevenHairs set to the hair number.
        for (int i = 0; i < positions.GetCount(); i += 3) hairs.push_back(static_cast<int>(positions[i]));
    }
    // A finished accessor has to stay finished: asking again must not start over.
    EXPECT_FALSE(accessor.Next());
    return chunks;
}

TEST(HairAccessorTest, DeliversTheFirstRequestedHairsInChunksOfAtMostTheChunkSize) {
    SceneBuilder scene;
    const XSI::HairPrimitive hair = SevenHairs(scene);
    ASSERT_TRUE(hair.IsValid());
    using Chunked = std::vector<std::vector<int>>;
    struct Case {
        int count, chunkSize;
        Chunked expected;
    };
    // Count 5 in chunks of 2 gives hairs 0-1, 2-3 and then 4 alone. A count of 100 stops at the
    // seven hairs there are, and -1 asks for all of them. A chunk size of 0 still moves forward,
    // one hair at a time.
    const Case cases[] = {
        {5, 2, Chunked{{0, 0, 1, 1, 1}, {2, 2, 2, 2, 3, 3, 3, 3, 3}, {4, 4, 4, 4, 4, 4}}},
        {0, 10000, Chunked{}},
        {100, 4, Chunked{{0, 0, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3}, {4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6}}},
        {-1, 10000, Chunked{{0, 0, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6}}},
        {2, 0, Chunked{{0, 0}, {1, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "count " << c.count << ", chunk size " << c.chunkSize);
        const XSI::CRenderHairAccessor accessor = hair.GetRenderHairAccessor(c.count, c.chunkSize);
        // The getters return the request as it was made, not as it was limited: 100 stays 100
        // although only seven hairs exist, and a chunk size of 0 stays 0.
        EXPECT_EQ(accessor.GetRequestedHairCount(), c.count);
        EXPECT_EQ(accessor.GetRequestedChunkSize(), c.chunkSize);
        EXPECT_EQ(accessor.GetUVCount(), 0);
        EXPECT_EQ(Chunks(accessor), c.expected);
    }
}

// Per chunk: the vertex count of each hair and the radius of each vertex, which the positions
// match; vertices without a radius of their own have the default, and a record that runs out of
// positions counts only the vertices it delivers.
TEST(HairAccessorTest, CountsAndRadiiFollowTheChunksPositions) {
    SceneBuilder scene;
    const ObjectId object = scene.AddObject(scene.Root(), "fur", "hair");
    XSI::host::HairData hair;
    // The sizes announce 2 + 3 + 4 = 9 vertices, but only 7 positions follow. The first two hairs
    // use 5 of them, so the third delivers 2 instead of 4.
    hair.strandSizes = {2, 3, 4};
    for (int v = 0; v < 7; ++v) hair.positions.push_back({static_cast<float>(v), 0, 0});  // two short of the last
    // Radii run on across hairs: 0.5 and 0.25 go to the first hair, 0.125 to the first vertex of
    // the second, and the four delivered vertices after that take the default.
    hair.radii = {0.5f, 0.25f, 0.125f};
    scene.SetHair(object, std::move(hair));
    XSI::CRenderHairAccessor accessor =
        XSI::HairPrimitive(XSI::X3DObject(scene.Ref(object)).GetActivePrimitive()).GetRenderHairAccessor(-1, 2);
    XSI::CLongArray counts;
    XSI::CFloatArray radii, positions;
    // Widening to double is exact for both element types, so one helper serves counts and radii,
    // and plain equality is enough.
    const auto values = [](const auto& array) {
        std::vector<double> out;
        for (int i = 0; i < array.GetCount(); ++i) out.push_back(array[i]);
        return out;
    };
    accessor.GetVerticesCount(counts);
    EXPECT_EQ(counts.GetCount(), 0) << "before the first chunk";
    // Kept as a float so that it is rounded like the delivered radii before both are widened to
    // double; otherwise the equality could fail in the last digits.
    const float d = XSI::host::HairData::kDefaultRadius;
    const std::vector<std::vector<double>> expectedCounts = {{2, 3}, {2}};
    const std::vector<std::vector<double>> expectedRadii = {{0.5, 0.25, 0.125, d, d}, {d, d}};
    for (size_t chunk = 0; chunk < 2; ++chunk) {
        SCOPED_TRACE(chunk);
        ASSERT_TRUE(accessor.Next());
        EXPECT_EQ(accessor.GetVerticesCount(counts), XSI::CStatus::OK);
        EXPECT_EQ(accessor.GetVertexRadiusValues(radii), XSI::CStatus::OK);
        accessor.GetVertexPositions(positions);
        EXPECT_EQ(values(counts), expectedCounts[chunk]);
        EXPECT_EQ(values(radii), expectedRadii[chunk]);
        // Three floats per vertex: 15 for the five vertices of the first chunk, 6 for the two of
        // the second.
        EXPECT_EQ(static_cast<size_t>(positions.GetCount()), 3 * expectedRadii[chunk].size());
    }
    EXPECT_FALSE(accessor.Next());
    // Both arrays still hold the second chunk's values here, so a total of 0 shows that the
    // getters empty them rather than leave old data behind.
    accessor.GetVerticesCount(counts);
    accessor.GetVertexRadiusValues(radii);
    EXPECT_EQ(counts.GetCount() + radii.GetCount(), 0) << "after the last chunk";
}

// Building a HairPrimitive from another kind of primitive does not fail by itself; the mismatch
// shows only in IsValid(), which has to be asked before an accessor is wanted.
TEST(HairAccessorTest, OnlyAHairObjectsPrimitiveIsAHairPrimitive) {
    SceneBuilder scene;
    const ObjectId mesh = scene.AddObject(scene.Root(), "mesh", "polymsh");
    EXPECT_FALSE(XSI::HairPrimitive(XSI::X3DObject(scene.Ref(mesh)).GetActivePrimitive()).IsValid());
    // A hair object without hairs delivers none.
    const ObjectId bald = scene.AddObject(scene.Root(), "bald", "hair");
    const XSI::HairPrimitive primitive(XSI::X3DObject(scene.Ref(bald)).GetActivePrimitive());
    ASSERT_TRUE(primitive.IsValid());
    EXPECT_TRUE(Chunks(primitive.GetRenderHairAccessor(10)).empty());
}

// Values are a flat run of floats whatever the kind: a Vector3 takes three per element, and a
// constant attribute supplies a single element.
XSI::host::IceAttribute Attribute(const char* name, XSI::host::IceAttribute::Kind kind, bool constant,
                                  std::vector<float> values) {
    XSI::host::IceAttribute attribute;
    attribute.name = name;
    attribute.kind = kind;
    attribute.constant = constant;
    attribute.values = std::move(values);
    return attribute;
}

TEST(IceAttributeTest, ArraysByNameWithConstantsReadAtTheirFirstElement) {
    using Kind = XSI::host::IceAttribute::Kind;
    SceneBuilder scene;
    const ObjectId cloud = scene.AddObject(scene.Root(), "dust", "pointcloud");
    XSI::host::PointCloudData data;
    // Nine floats make three positions, and Age has three values to match, one per point.
    data.attributes = {Attribute("PointPosition", Kind::Vector3, false, {0, 1, 2, 3, 4, 5, 6, 7, 8}),
                       Attribute("Size", Kind::Float, true, {0.25f}), Attribute("Age", Kind::Float, false, {1, 2, 3})};
    scene.SetPointCloud(cloud, std::move(data));
    const XSI::Geometry geometry = XSI::X3DObject(scene.Ref(cloud)).GetActivePrimitive().GetGeometry();

    std::vector<std::string> names;
    // The order is checked as well as the names, because the reads below pick attributes by index.
    for (const XSI::CRef& ref : geometry.GetICEAttributes()) names.push_back(XSI::ICEAttribute(ref).GetName().Str());
    EXPECT_EQ(names, (std::vector<std::string>{"PointPosition", "Size", "Age"}));

    const XSI::ICEAttribute position(geometry.GetICEAttributes()[0]);
    EXPECT_EQ(position.GetDataType(), XSI::siICENodeDataVector3);
    XSI::CICEAttributeDataArrayVector3f positions;
    ASSERT_EQ(position.GetDataArray(positions), XSI::CStatus::OK);
    ASSERT_EQ(positions.GetCount(), 3);
    // Element 2 is made of floats 6, 7 and 8 of the flat run.
    EXPECT_EQ(positions[2].GetX(), 6.0f);
    EXPECT_EQ(positions[2].GetZ(), 8.0f);
    // Reading vectors into a float array must fail and leave the array empty, not hand out the
    // components as nine floats.
    XSI::CICEAttributeDataArrayFloat wrongKind;
    EXPECT_EQ(position.GetDataArray(wrongKind), XSI::CStatus::Fail);
    EXPECT_EQ(wrongKind.GetCount(), 0);

    // A constant array has an element for every point, each reading the one value.
    const XSI::ICEAttribute size(geometry.GetICEAttributes()[1]);
    EXPECT_TRUE(size.IsConstant());
    XSI::CICEAttributeDataArrayFloat sizes;
    ASSERT_EQ(size.GetDataArray(sizes), XSI::CStatus::OK);
    EXPECT_TRUE(sizes.IsConstant());
    ASSERT_EQ(sizes.GetCount(), 3);
    EXPECT_EQ(size.GetElementCount(), 3);
    // Only one value is stored, so index 2 has to be answered from element 0.
    EXPECT_EQ(sizes[2], 0.25f);

    // The array keeps its values when the cloud is given new ones.
    scene.SetPointCloud(cloud, XSI::host::PointCloudData());
    // Element 1 came from floats 3, 4 and 5, so its y is still 4. The geometry handle, taken
    // before the change as well, follows the cloud instead and now lists no attributes.
    EXPECT_EQ(positions[1].GetY(), 4.0f);
    EXPECT_EQ(geometry.GetICEAttributes().GetCount(), 0);
}

}  // namespace
