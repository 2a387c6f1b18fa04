/*
 * Checks how scale, rotation and translation combine into global transformations, and where these
 * place points. The scene tests set local transforms through SceneBuilder and read the result with
 * Global(); the last test works on CTransformation values without a scene. Points are row vectors,
 * so a product applies its left factor first: the child's transform, then the parent's. Plain
 * equality is used where a result must be free of rounding, and a tolerance where sines, cosines
 * or roots come in.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "builder/scene_builder.h"
#include "xsi_kinematics.h"
#include "xsi_x3dobject.h"

namespace {

using XSI::MATH::CTransformation;
using XSI::MATH::CVector3;
using XSI::host::ObjectId;
using XSI::host::SceneBuilder;

// Without a time the current-time marker is passed on, which reads the transform at the play
// control's current frame.
CTransformation Global(SceneBuilder& scene, ObjectId id, double time = XSI::kCurrentTimeMarker) {
    return XSI::X3DObject(scene.Ref(id)).GetKinematics().GetGlobal().GetTransform(time);
}

// The object is never given a transform, so its parts must be exactly 1 and 0, with no rounding
// left over from taking a matrix apart.
TEST(KinematicsTest, IdentityHasExactParts) {
    SceneBuilder scene;
    ObjectId object = scene.AddObject(scene.Root(), "object", "null");
    CTransformation global = Global(scene, object);
    EXPECT_EQ(global.GetSclX(), 1.0);
    EXPECT_EQ(global.GetSclY(), 1.0);
    EXPECT_EQ(global.GetSclZ(), 1.0);
    CVector3 axis;
    // A turn of 0 has no definite axis, so only the angle is checked.
    EXPECT_EQ(global.GetRotationAxisAngle(axis), 0.0);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(global.GetMatrix4().GetValue(row, column), row == column ? 1.0 : 0.0);
        }
    }
}

// The cosine of a rounded pi / 2 is about 6e-17, not 0, so these equalities hold only while
// quarter turns are handled without that residue.
TEST(KinematicsTest, QuarterTurnAboutYIsExact) {
    SceneBuilder scene;
    ObjectId object = scene.AddObject(scene.Root(), "object", "null");
    scene.SetSRT(object, {1, 1, 1}, {0, 90, 0}, {1, 2, 3});
    CTransformation global = Global(scene, object);
    CVector3 axis;
    const double angle = global.GetRotationAxisAngle(axis);
    // The angle comes in radians, while SetSRT takes degrees.
    EXPECT_EQ(angle * 180 / 3.141592653589793, 90.0);
    EXPECT_EQ(axis.GetX(), 0.0);
    EXPECT_EQ(axis.GetY(), 1.0);
    EXPECT_EQ(axis.GetZ(), 0.0);
    // Row vectors: the x axis turns to -z; the translation sits in the fourth row.
    EXPECT_EQ(global.GetMatrix4().GetValue(0, 2), -1.0);
    EXPECT_EQ(global.GetMatrix4().GetValue(0, 0), 0.0);
    EXPECT_EQ(global.GetMatrix4().GetValue(3, 0), 1.0);
    EXPECT_EQ(global.GetMatrix4().GetValue(3, 1), 2.0);
    EXPECT_EQ(global.GetMatrix4().GetValue(3, 2), 3.0);
    EXPECT_EQ(global.GetPosZ(), 3.0);
}

TEST(KinematicsTest, ChildUnderARotatedScaledParentComposes) {
    SceneBuilder scene;
    ObjectId parent = scene.AddObject(scene.Root(), "parent", "null");
    ObjectId child = scene.AddObject(parent, "child", "null");
    scene.SetSRT(parent, {2, 2, 2}, {0, 0, 90}, {10, 0, 0});
    scene.SetSRT(child, {1, 3, 1}, {0, 0, 0}, {1, 0, 0});
    CTransformation global = Global(scene, child);
    // The child's origin: (1, 0, 0) scaled by 2, turned about z to (0, 2, 0), moved by (10, 0, 0).
    EXPECT_NEAR(global.GetPosX(), 10.0, 1e-12);
    EXPECT_NEAR(global.GetPosY(), 2.0, 1e-12);
    EXPECT_NEAR(global.GetPosZ(), 0.0, 1e-12);
    // The child is not rotated, so the scales multiply axis by axis: x is 1 * 2 and y is 3 * 2.
    EXPECT_DOUBLE_EQ(global.GetSclX(), 2.0);
    EXPECT_DOUBLE_EQ(global.GetSclY(), 6.0);
    CVector3 axis;
    EXPECT_DOUBLE_EQ(global.GetRotationAxisAngle(axis) * 180 / 3.141592653589793, 90.0);
    EXPECT_DOUBLE_EQ(axis.GetZ(), 1.0);
    CVector3 point(0, 1, 0);
    point.MulByTransformationInPlace(global);
    // (0, 1, 0) scaled to (0, 6, 0), turned to (-6, 0, 0), plus the origin.
    EXPECT_NEAR(point.GetX(), 4.0, 1e-12);
    EXPECT_NEAR(point.GetY(), 2.0, 1e-12);
}

// A turn of 45 degrees followed by an uneven scale is a shear, which no single scale, rotation and
// translation can express. The child turns (1, 0, 0) to (0.707, 0.707, 0) and the parent stretches
// y by 4, so points have to go through the full matrix, not one rebuilt from the parts.
TEST(KinematicsTest, ShearedProductStillPlacesPointsExactly) {
    SceneBuilder scene;
    ObjectId parent = scene.AddObject(scene.Root(), "parent", "null");
    ObjectId child = scene.AddObject(parent, "child", "null");
    scene.SetSRT(parent, {1, 4, 1}, {0, 0, 0}, {0, 0, 0});
    scene.SetSRT(child, {1, 1, 1}, {0, 0, 45}, {0, 0, 0});
    CVector3 point(1, 0, 0);
    point.MulByTransformationInPlace(Global(scene, child));
    EXPECT_NEAR(point.GetX(), std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(point.GetY(), 4 * std::sqrt(0.5), 1e-12);
}

TEST(KinematicsTest, AnimatedComponentsAndMatrixForm) {
    SceneBuilder scene;
    ObjectId moving = scene.AddObject(scene.Root(), "moving", "null");
    XSI::host::LocalTransform local;
    // Keys are pairs of frame and value on the x translation: 0 at frame 1 and 10 at frame 11, so
    // frame 6, halfway, gives 5.
    local.translation[0].keys = {{1, 0}, {11, 10}};
    scene.SetTransform(moving, local);
    // The last argument makes 11 the current frame, where the second key's 10 applies.
    scene.SetPlayControl(1, 100, 11);
    EXPECT_DOUBLE_EQ(Global(scene, moving, 6).GetPosX(), 5.0);
    EXPECT_DOUBLE_EQ(Global(scene, moving).GetPosX(), 10.0);  // the current frame

    ObjectId fixed = scene.AddObject(scene.Root(), "fixed", "null");
    XSI::host::LocalTransform matrix;
    // With this set, the transform is taken from the matrix instead of the separate components.
    matrix.isMatrix = true;
    matrix.matrix[0] = 2;  // scale x by 2
    // Elements 12 to 14 are the fourth row, the translation. Elements not set here keep their
    // defaults, and the y scale of 1 expected below relies on those being the identity's.
    matrix.matrix[12] = 1;
    matrix.matrix[13] = 2;
    matrix.matrix[14] = 3;
    scene.SetTransform(fixed, matrix);
    CTransformation global = Global(scene, fixed);
    EXPECT_EQ(global.GetSclX(), 2.0);
    EXPECT_EQ(global.GetSclY(), 1.0);
    EXPECT_EQ(global.GetTranslation().GetY(), 2.0);
}

}  // namespace

namespace {

// Undoing a transformation and applying another carries a point from one placement to the
// other, the parts included; a scale of 0 cannot be undone.
TEST(KinematicsTest, InverseThenAnotherCarriesPointsBetweenPlacements) {
    // The uneven scale together with a rotation is deliberate: the inverse is then sheared, so it
    // is right only if the whole matrix is inverted and not each part alone.
    const CTransformation from = CTransformation::FromSRT({2, 1, 0.5}, {30, 45, 10}, {3, -1, 7});
    const CTransformation to = CTransformation::FromSRT({1.5, 1.5, 1.5}, {0, -60, 0}, {-4, 2, 0});
    CTransformation between = from;
    ASSERT_TRUE(between.InvertInPlace());
    // The order matters: the inverse of `from` acts first and `to` second. Swapped, points would
    // not end where `to` puts them.
    between.MulInPlace(to);
    for (const CVector3& p : {CVector3(0, 0, 0), CVector3(1, 2, 3), CVector3(-5, 0.5, 2)}) {
        CVector3 placed, expected;
        // `from` places p, then `between` takes it back to p and on to its place under `to`, so
        // both routes must agree.
        placed.MulByTransformation(p, from).MulByTransformationInPlace(between);
        expected.MulByTransformation(p, to);
        EXPECT_NEAR(placed.GetX(), expected.GetX(), 1e-12);
        EXPECT_NEAR(placed.GetY(), expected.GetY(), 1e-12);
        EXPECT_NEAR(placed.GetZ(), expected.GetZ(), 1e-12);
    }
    CTransformation undone = to;
    ASSERT_TRUE(undone.InvertInPlace());
    // An even scale of 1.5 inverts to 1 / 1.5 on each axis whatever the rotation, so this part can
    // be checked alone.
    EXPECT_NEAR(undone.GetSclX(), 1 / 1.5, 1e-12);

    // A y scale of 0 presses all points onto one plane, so points that differ only in y land
    // together and cannot be told apart again. The failure is reported by the return value, which
    // has to be tested before the result is used.
    CTransformation flat = CTransformation::FromSRT({1, 0, 1}, {0, 0, 0}, {1, 2, 3});
    EXPECT_FALSE(flat.InvertInPlace());
    EXPECT_EQ(flat.GetPosY(), 2.0);  // left as it was
}

}  // namespace
