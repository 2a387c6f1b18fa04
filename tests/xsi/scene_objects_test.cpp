/*
 * Builds small scenes with SceneBuilder and reads them back through the XSI wrapper classes: the
 * object tree, validity of handles, custom properties, animation and the play control. The builder
 * names objects by id, and Ref turns an id into the CRef that a wrapper is made from. A wrapper on
 * a reference of the wrong kind, or on a scene that is gone, becomes invalid, which IsValid
 * reports. The builder must therefore outlive the work done with its references.
 */
#include <gtest/gtest.h>

#include "support/names.h"
#include "builder/scene_builder.h"
#include "xsi_application.h"
#include "xsi_customproperty.h"
#include "xsi_x3dobject.h"

namespace {

using XSI::host::ObjectId;
using XSI::host::SceneBuilder;
using ostrake::testing::Names;


TEST(SceneObjectsTest, FindChildrenWalksDepthFirstInTheHostsOrder) {
    SceneBuilder scene;
    ObjectId a = scene.AddObject(scene.Root(), "a", "null");
    scene.AddObject(a, "a1", "polymsh");
    ObjectId a2 = scene.AddObject(a, "a2", "null");
    scene.AddObject(a2, "a21", "camera");
    scene.AddObject(scene.Root(), "b", "polymsh");
    XSI::X3DObject root(scene.Activate());
    // Empty strings and an empty array filter nothing. The last argument decides whether the
    // search goes below the direct children.
    EXPECT_EQ(Names(root.FindChildren("", "", XSI::CStringArray(), true)),
              (std::vector<std::string>{"a", "a1", "a2", "a21", "b"}));
    // The type limits what is returned, not where the search goes: a1 is found although its parent
    // a is a null.
    EXPECT_EQ(Names(root.FindChildren("", "polymsh", XSI::CStringArray(), true)),
              (std::vector<std::string>{"a1", "b"}));
    EXPECT_EQ(Names(root.FindChildren("", "", XSI::CStringArray(), false)), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Names(root.GetChildren()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(XSI::SIObject(XSI::X3DObject(scene.Ref(a2)).GetParent()).GetName().Str(), "a");
}

TEST(SceneObjectsTest, WrappersOfTheWrongKindAreInvalid) {
    SceneBuilder scene;
    ObjectId mesh = scene.AddObject(scene.Root(), "mesh", "polymsh");
    scene.Activate();
    EXPECT_TRUE(XSI::X3DObject(scene.Ref(mesh)).IsValid());
    EXPECT_FALSE(XSI::Model(scene.Ref(mesh)).IsValid());
    EXPECT_FALSE(XSI::Parameter(scene.Ref(mesh)).IsValid());
    EXPECT_FALSE(XSI::X3DObject(XSI::CRef()).IsValid());
    // The scene's root is a model, unlike the mesh above, so the same wrapper accepts it.
    EXPECT_TRUE(XSI::Model(scene.Ref(scene.Root())).IsValid());
}

TEST(SceneObjectsTest, HandlesOnADiscardedSceneAreInvalid) {
    XSI::CRef kept;
    {
        // The inner scope ends the scene's life while kept lives on.
        SceneBuilder scene;
        kept = scene.Ref(scene.AddObject(scene.Root(), "mesh", "polymsh"));
        EXPECT_TRUE(kept.IsValid());
    }
    EXPECT_FALSE(kept.IsValid());
    // Reading through an invalid wrapper gives an empty name.
    EXPECT_EQ(XSI::X3DObject(kept).GetName().Str(), "");
}

TEST(SceneObjectsTest, CustomPropertyParametersKeepDefaultsAndFlags) {
    SceneBuilder scene;
    ObjectId holder = scene.AddObject(scene.Root(), "holder", "null");
    scene.Activate();
    XSI::host::Document& document = scene.Doc();
    ObjectId id = document.Add(XSI::host::NodeClass::CustomProperty, "props", "props", holder);
    // Add is told the holder as the parent, while the holder's list of properties is filled by
    // hand here.
    document.At(holder).properties.push_back(id);
    XSI::CustomProperty property(scene.Ref(id));
    XSI::Parameter parameter;
    // A default outside the range is kept as given.
    ASSERT_TRUE(property.AddParameter("count", XSI::CValue::siInt4, 4, "", "", 200000, 0, 20000, 0, 20000, parameter)
                    .Succeeded());
    EXPECT_EQ(static_cast<int>(parameter.GetValue()), 200000);
    // A second parameter of the same name is refused, whatever its default.
    EXPECT_EQ(property.AddParameter("count", XSI::CValue::siInt4, 4, "", "", 1, parameter), XSI::CStatus::Fail);
    ASSERT_TRUE(property.AddParameter("path", XSI::CValue::siString, 4, "", "", "a/b", parameter).Succeeded());
    EXPECT_EQ(parameter.GetValue().GetAsText().Str(), "a/b");
    // The parameter was added with capabilities 4. Setting flag 8 gives 4 | 8 = 12, and clearing
    // it leaves the 4 untouched.
    parameter.PutCapabilityFlag(8, true);
    EXPECT_EQ(parameter.GetCapabilities(), 12);
    parameter.PutCapabilityFlag(8, false);
    EXPECT_EQ(parameter.GetCapabilities(), 4);
    EXPECT_EQ(XSI::CRefArray(property.GetParameters()).GetItem("path"), parameter.GetRef());
    // The lookup by name is case-sensitive.
    EXPECT_FALSE(XSI::CRefArray(property.GetParameters()).GetItem("Path").IsValid());
    EXPECT_EQ(property.GetFullName().Str(), "Scene_Root.holder.props");
}

TEST(SceneObjectsTest, ParametersReadAtTheirTimeAndTheCurrentTimeMarker) {
    SceneBuilder scene;
    ObjectId camera = scene.AddObject(scene.Root(), "camera", "camera");
    // Between its keys fov rises by 20 over 10 frames, 2 a frame: 40 + 2*2 = 44 at frame 3 and 40
    // + 5*2 = 50 at frame 6.
    scene.SetAnimatedParameter(camera, "fov", {{1, 40}, {11, 60}});
    // An integer holds its key's value until the next key, so proj is still 1 at 4.9 and turns 0
    // exactly at 5.
    scene.SetAnimatedParameter(camera, "proj", {{1, 1}, {5, 0}});
    // The arguments are the first frame, the last frame and the current one, which reads without a
    // time use.
    scene.SetPlayControl(1, 20, 6);
    XSI::X3DObject object(scene.Ref(camera));
    scene.Activate();
    EXPECT_DOUBLE_EQ(static_cast<double>(object.GetParameterValue("fov", 3)), 44);
    EXPECT_DOUBLE_EQ(static_cast<double>(object.GetParameterValue("fov")), 50);  // current frame 6
    EXPECT_EQ(static_cast<int>(object.GetParameterValue("proj", 4.9)), 1);     // integers step
    EXPECT_EQ(static_cast<int>(object.GetParameterValue("proj", 5)), 0);
    EXPECT_TRUE(object.GetParameterValue("no such parameter").IsEmpty());
}

TEST(SceneObjectsTest, ThePlayControlIsAProjectProperty) {
    SceneBuilder scene;
    scene.SetPlayControl(5, 50, 7);
    scene.Activate();
    XSI::Property playControl(XSI::Application().GetActiveProject().GetProperties().GetItem("Play Control"));
    ASSERT_TRUE(playControl.IsValid());
    EXPECT_EQ(static_cast<int>(playControl.GetParameterValue("In")), 5);
    EXPECT_EQ(static_cast<int>(playControl.GetParameterValue("Out")), 50);
}

}  // namespace
