/*
 * Checks the two texts that describe an object's global transformation: a 4 by 4 matrix, or
 * separate scale, rotate and translate elements. Each test builds a small scene, wraps an object
 * in a handle and passes it to the text functions. The tests cover single transformations, a child
 * under a transformed parent, and a keyed object whose position follows the export time in the
 * shared run state.
 */
#include <gtest/gtest.h>

#include "export/common/transforms.h"
#include "plugin/state/run_state.h"
#include "support/plugin_test.h"

namespace ostrake::testing {
namespace {

using XSI::host::ObjectId;
using XSI::host::SceneBuilder;

struct TransformCase {
    const char* label;
    XSI::host::Vec3 scaling, rotation, translation;
    const char* matrix;
    const char* trs;
};

class TransformsTest : public PluginTest {};

// The matrix is written row by row with the translation in the fourth column, so (1, 2, 3) gives
// the 4th, 8th and 12th numbers. In the other form scale and rotate are left out when they change
// nothing, but translate is written even at zero. A scale of 1.0000001 still counts as a scale.
TEST_F(TransformsTest, BothFormsOfTheGlobalTransformation) {
    const TransformCase cases[] = {
        {"identity", {1, 1, 1}, {0, 0, 0}, {0, 0, 0},
         "\t\t<matrix value=\"1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\"/>\n",
         "\t\t<translate x=\"0\" y=\"0\" z=\"0\"/>\n"},
        {"translation", {1, 1, 1}, {0, 0, 0}, {1, 2, 3},
         "\t\t<matrix value=\"1 0 0 1 0 1 0 2 0 0 1 3 0 0 0 1\"/>\n",
         "\t\t<translate x=\"1\" y=\"2\" z=\"3\"/>\n"},
        {"uniform scale", {2, 2, 2}, {0, 0, 0}, {0, 0, 0},
         "\t\t<matrix value=\"2 0 0 0 0 2 0 0 0 0 2 0 0 0 0 1\"/>\n",
         "\t\t<scale x=\"2\" y=\"2\" z=\"2\"/>\n\t\t<translate x=\"0\" y=\"0\" z=\"0\"/>\n"},
        {"almost unit scale", {1, 1, 1.0000001}, {0, 0, 0}, {0, 0, 0},
         "\t\t<matrix value=\"1 0 0 0 0 1 0 0 0 0 1.0000001 0 0 0 0 1\"/>\n",
         "\t\t<scale x=\"1\" y=\"1\" z=\"1.0000001\"/>\n\t\t<translate x=\"0\" y=\"0\" z=\"0\"/>\n"},
        {"quarter turn about y", {1, 1, 1}, {0, 90, 0}, {0, 0, 0},
         "\t\t<matrix value=\"0 0 1 0 0 1 0 0 -1 0 0 0 0 0 0 1\"/>\n",
         "\t\t<rotate x=\"0\" y=\"1\" z=\"0\" angle=\"90\"/>\n\t\t<translate x=\"0\" y=\"0\" z=\"0\"/>\n"},
    };
    for (const TransformCase& c : cases) {
        SceneBuilder scene;
        ObjectId object = scene.AddObject(scene.Root(), "object", "null");
        scene.SetSRT(object, c.scaling, c.rotation, c.translation);
        XSI::X3DObject handle(scene.Ref(object));
        EXPECT_EQ(MatrixTransformText(handle), c.matrix) << c.label;
        EXPECT_EQ(TrsTransformText(handle), c.trs) << c.label;
    }
}

// The child's own translation (1, 0, 0) is scaled by 2, turned about z to (0, 2, 0) and moved
// by the parent's (10, 0, 0); scale and rotation are the parent's.
TEST_F(TransformsTest, ChildUnderATurnedScaledParentGetsTheComposedTransformation) {
    SceneBuilder scene;
    ObjectId parent = scene.AddObject(scene.Root(), "parent", "null");
    ObjectId child = scene.AddObject(parent, "child", "null");
    scene.SetSRT(parent, {2, 2, 2}, {0, 0, 90}, {10, 0, 0});
    scene.SetSRT(child, {1, 1, 1}, {0, 0, 0}, {1, 0, 0});
    XSI::X3DObject handle(scene.Ref(child));
    // The first column (0, 2, 0) is the child's x axis after scaling and turning; the fourth, (10,
    // 2, 0), is its position.
    EXPECT_EQ(MatrixTransformText(handle), "\t\t<matrix value=\"0 -2 0 10 2 0 0 2 0 0 2 0 0 0 0 1\"/>\n");
    EXPECT_EQ(TrsTransformText(handle),
              "\t\t<scale x=\"2\" y=\"2\" z=\"2\"/>\n"
              "\t\t<rotate x=\"0\" y=\"0\" z=\"1\" angle=\"90\"/>\n"
              "\t\t<translate x=\"10\" y=\"2\" z=\"0\"/>\n");
}

TEST_F(TransformsTest, FrameExportsReadAtTheExportTime) {
    SceneBuilder scene;
    ObjectId object = scene.AddObject(scene.Root(), "object", "null");
    XSI::host::LocalTransform local;
    local.translation[1].keys = {{1, 0}, {11, 10}};
    scene.SetTransform(object, local);
    scene.SetPlayControl(1, 20, 1);
    scene.Activate();
    XSI::X3DObject handle(scene.Ref(object));
    EXPECT_EQ(TrsTransformText(handle), "\t\t<translate x=\"0\" y=\"0\" z=\"0\"/>\n");
    // The same handle now gives another result, so the time is read on each call. Time 6 is
    // halfway between the y keys 0 at 1 and 10 at 11, which gives 5.
    State().exportTime = 6;
    EXPECT_EQ(TrsTransformText(handle), "\t\t<translate x=\"0\" y=\"5\" z=\"0\"/>\n");
}

}  // namespace
}  // namespace ostrake::testing
