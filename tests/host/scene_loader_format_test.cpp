// One scene file holding every key of the format, read back through the host.
#include <gtest/gtest.h>

#include "loaded_scene.h"
#include "scene_files/scene_loader.h"
#include "document/session.h"
#include "xsi_application.h"
#include "xsi_camera.h"
#include "xsi_kinematics.h"
#include "xsi_material.h"
#include "xsi_project.h"
#include "xsi_shader.h"

namespace ostrake::testing {
namespace {

using XSI::CRef;
using XSI::CString;
using XSI::CValue;
using XSI::X3DObject;

// The texture tests compare absolute paths as plain strings against this folder, so its spelling,
// separators included, has to match what the loader derives from the path it was given.
const std::string kSceneFolder = std::string(OSTRAKE_TEST_DATA_DIR) + "/host/scenes";
const std::string kScenePath = kSceneFolder + "/full_format.scene.json";

// Each test gets a fresh fixture and so a fresh load of the same file, but the tests also read
// through XSI::Application(), which is shared by the whole process. They rely on the load in SetUp
// having made this scene the active one.
class host_scene_format : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs with an unset
    // root_, and the loader's own error text appears in the report.
    void SetUp() override {
        XSI::host::SceneLoadResult result = XSI::host::LoadSceneFile(kScenePath);
        ASSERT_TRUE(result.ok) << result.error;
        root_ = result.root;
    }

    // Lookup is by name alone. The scene holds two objects called "twin", so a test that needs a
    // particular one has to go through its parent instead.
    X3DObject Find(const std::string& name) const { return Object(root_, name); }

    CRef root_;
};

TEST_F(host_scene_format, BecomesTheActiveSceneAndRemembersItsFile) {
    EXPECT_EQ(XSI::Application().GetActiveSceneRoot().GetRef(), root_);
    EXPECT_EQ(XSI::host::DocumentOf(root_)->sourcePath, kScenePath);
    XSI::Model root(root_);
    EXPECT_EQ(root.GetName().Str(), "Scene_Root");
    EXPECT_EQ(root.GetType().Str(), "#model");
}

TEST_F(host_scene_format, PlayControlHoldsTheRangeAndTheCurrentFrame) {
    // The three values all differ, so a loader that mixed up the range ends and the current frame
    // would fail here.
    XSI::Property playControl(XSI::Application().GetActiveProject().GetProperties().GetItem("Play Control"));
    EXPECT_EQ(static_cast<double>(playControl.GetParameterValue("In")), 5.0);
    EXPECT_EQ(static_cast<double>(playControl.GetParameterValue("Out")), 40.0);
    EXPECT_EQ(static_cast<double>(playControl.GetParameterValue("Current")), 12.0);
}

TEST_F(host_scene_format, ObjectsKeepTheirNamesTypesAndOrder) {
    // Empty filters with the recursive flag return all descendants without the root itself. The
    // order is depth first, parent before children: the first "twin" belongs to "group/1" and the
    // last one hangs directly under the root. Nothing is listed between "copy" and "reference", so
    // the instance does not repeat its master's children. The slash in "group/1" is part of the
    // name, not a path separator.
    XSI::CRefArray all = X3DObject(root_).FindChildren("", "", XSI::CStringArray(), true);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"Camera_Root", "Camera", "Camera_Interest", "quad", "plain", "lamp",
                                                    "fur", "dust", "group/1", "twin", "copy", "reference", "twin"}));
    // This list runs parallel to the names above. A regular model, an instance and a reference all
    // report "#model", so the type string cannot tell them apart; the model kind does that.
    std::vector<std::string> types;
    for (const CRef& ref : all) types.push_back(XSI::SIObject(ref).GetType().Str());
    EXPECT_EQ(types, (std::vector<std::string>{"CameraRoot", "camera", "CameraInterest", "polymsh", "surfmsh", "light",
                                               "hair", "pointcloud", "#model", "null", "#model", "#model", "null"}));
}

TEST_F(host_scene_format, TransformsAreScalingRotationTranslationOrAMatrix) {
    XSI::MATH::CTransformation quad = Find("quad").GetKinematics().GetLocal().GetTransform();
    EXPECT_DOUBLE_EQ(quad.GetSclX(), 2.0);
    EXPECT_DOUBLE_EQ(quad.GetPosX(), 1.0);
    // A quarter turn about Y carries the local X axis onto -Z (scaled by 2).
    EXPECT_NEAR(quad.GetMatrix4().GetValue(0, 2), -2.0, 1e-12);

    XSI::MATH::CTransformation lamp = Find("lamp").GetKinematics().GetLocal().GetTransform();
    // Three different components reveal swapped axes or a translation read from the wrong matrix
    // cells.
    EXPECT_DOUBLE_EQ(lamp.GetPosX(), 3.0);
    EXPECT_DOUBLE_EQ(lamp.GetPosY(), 4.0);
    EXPECT_DOUBLE_EQ(lamp.GetPosZ(), 5.0);

    // The camera's global transformation is its rig's (identity) times its own.
    EXPECT_DOUBLE_EQ(Find("Camera").GetKinematics().GetGlobal().GetTransform().GetPosZ(), 10.0);
}

TEST_F(host_scene_format, VisibilityIsSetOrAbsent) {
    // The two flags have opposite values, so reading one in place of the other cannot pass. For
    // "plain" the lookup yields an invalid reference rather than a property filled with defaults.
    XSI::Property visibility(Find("quad").GetProperties().GetItem("Visibility"));
    ASSERT_TRUE(visibility.IsValid());
    EXPECT_TRUE(static_cast<bool>(visibility.GetParameterValue("viewvis")));
    EXPECT_FALSE(static_cast<bool>(visibility.GetParameterValue("rendvis")));
    EXPECT_FALSE(Find("plain").GetProperties().GetItem("Visibility").IsValid());
    EXPECT_TRUE(Find("lamp").GetProperties().GetItem("Visibility").IsValid());
}

TEST_F(host_scene_format, ParametersKeepTheHostsTypesOrTakeTheirJsonTypes) {
    X3DObject camera = Find("Camera");
    EXPECT_EQ(camera.GetParameter("fov").GetValueType(), CValue::siDouble);
    EXPECT_EQ(static_cast<double>(camera.GetParameterValue("fov")), 40.0);
    // The value 0 alone would not prove the type, so the stored type is checked apart from the
    // converted value.
    EXPECT_EQ(camera.GetParameter("proj").GetValueType(), CValue::siInt4);
    EXPECT_EQ(static_cast<int>(camera.GetParameterValue("proj")), 0);
    EXPECT_EQ(camera.GetParameter("aspect").GetValueType(), CValue::siDouble);  // the host's, untouched

    X3DObject lamp = Find("lamp");
    EXPECT_EQ(static_cast<int>(lamp.GetParameterValue("Type")), 2);
    EXPECT_EQ(static_cast<double>(lamp.GetParameterValue("LightCone")), 30.0);
    EXPECT_TRUE(static_cast<bool>(lamp.GetParameterValue("LightArea")));

    // GetChildren is limited to direct children, which is what excludes the nested namesake.
    X3DObject twin(X3DObject(root_).GetChildren().GetItem("twin"));  // not the one in group/1
    EXPECT_EQ(twin.GetParameter("weight").GetValueType(), CValue::siDouble);
    EXPECT_EQ(twin.GetParameter("count").GetValueType(), CValue::siInt4);
    EXPECT_EQ(twin.GetParameter("tag").GetValueType(), CValue::siString);
    // The comparison covers the full list: a null brings no parameters of its own into it, and the
    // new ones keep this order.
    EXPECT_EQ(Names(twin.GetParameters()), (std::vector<std::string>{"weight", "count", "tag"}));
}

TEST_F(host_scene_format, PropertiesTakeTheirNameAsDefaultType) {
    XSI::Property approximation(Find("quad").GetProperties().GetItem("Geometry Approximation"));
    ASSERT_TRUE(approximation.IsValid());
    EXPECT_EQ(approximation.GetType().Str(), "Geometry Approximation");
    EXPECT_EQ(static_cast<int>(approximation.GetParameterValue("gapproxmordrsl")), 2);

    // Here the type differs from the name, which shows that the name serves as the type only when
    // no other is given. It also shows that the root can carry properties.
    XSI::Property notes(X3DObject(root_).GetProperties().GetItem("Notes"));
    EXPECT_EQ(notes.GetType().Str(), "Annotation");
    EXPECT_EQ(notes.GetParameterValue("text").GetAsText().Str(), "kept");
}

TEST_F(host_scene_format, MaterialsHaveTheirUsersAndTheDefaultComesFirst) {
    XSI::Library library = XSI::Application().GetActiveProject().GetActiveScene().GetActiveMaterialLibrary();
    // "Scene_Material" leads the library here. In host_scene_default_material below, where the
    // file defines that name second, it stays second.
    EXPECT_EQ(Names(library.GetItems()), (std::vector<std::string>{"Scene_Material", "Red", "Unused"}));
    XSI::Material red(library.GetItems().GetItem("Red"));
    EXPECT_EQ(Names(red.GetUsedBy()), (std::vector<std::string>{"quad"}));
    XSI::Material standard(library.GetItems().GetItem("Scene_Material"));
    // The default material goes to geometry, hair and point clouds alike. Cameras, nulls and
    // models are not among its users, and the lamp has no material at all.
    EXPECT_EQ(Names(standard.GetUsedBy()), (std::vector<std::string>{"plain", "fur", "dust"}));
    EXPECT_EQ(XSI::Shader(standard.GetShaders().GetItem(0)).GetProgID().Str(), "Softimage.material-phong.1.0");
    EXPECT_TRUE(XSI::Material(library.GetItems().GetItem("Unused")).GetUsedBy().GetCount() == 0);
    // The material's own parameter, off where the file is silent.
    EXPECT_TRUE(static_cast<bool>(XSI::Material(library.GetItems().GetItem("Unused")).GetParameterValue("two_sided")));
    EXPECT_FALSE(static_cast<bool>(red.GetParameterValue("two_sided")));
    EXPECT_FALSE(Find("lamp").GetMaterial().IsValid());
}

TEST_F(host_scene_format, ShaderNodesCarryParametersPortsAndImages) {
    XSI::Material red(XSI::Application().GetActiveProject().GetActiveScene().GetActiveMaterialLibrary().GetItems().GetItem("Red"));
    XSI::Shader plastic(red.GetShaders().GetItem(0));
    EXPECT_EQ(plastic.GetName().Str(), "Plastic");
    EXPECT_EQ(plastic.GetProgID().Str(), "Velorin.vel_plastic.1.0");
    // The wrapper classes check the kind of the object behind a reference, so a plain shader turns
    // into an invalid Texture. The "Wood" node further down passes the same conversion.
    EXPECT_FALSE(XSI::Texture(plastic.GetRef()).IsValid());
    EXPECT_TRUE(static_cast<bool>(plastic.GetParameterValue("rough")));
    EXPECT_EQ(plastic.GetParameter("distrib").GetValueType(), CValue::siInt4);
    // Parameters that the file leaves out keep the defaults of the shader's definition.
    EXPECT_DOUBLE_EQ(static_cast<double>(plastic.GetParameterValue("extIOR")), 1.000277);
    // These four variables are reused for the lamp's shader below. Asserting that each call
    // succeeded keeps values left from an earlier read from being compared.
    float r = 0, g = 0, b = 0, a = 0;
    ASSERT_TRUE(plastic.GetColorParameterValue("diffuseReflectance", r, g, b, a).Succeeded());
    EXPECT_FLOAT_EQ(r, 0.8f);
    EXPECT_FLOAT_EQ(b, 0.2f);
    EXPECT_FLOAT_EQ(a, 1.0f);  // alpha defaults to 1

    XSI::Texture wood(plastic.GetShaders().GetItem(0));
    ASSERT_TRUE(wood.IsValid());
    EXPECT_EQ(wood.GetName().Str(), "Wood");
    EXPECT_EQ(wood.GetImageClip().GetSource().GetParameterValue("path").GetAsText().Str(),
              kSceneFolder + "/textures/wood.png");  // relative paths are taken from the scene file's folder
    // The texture connected to a port is the same object as the one nested under the shader, not a
    // second copy, hence the comparison of references. It is expected last among the port's nested
    // objects, and the count is asserted first because an empty array would give index -1.
    XSI::CRefArray portNested = plastic.GetParameter("specularReflectance").GetNestedObjects();
    ASSERT_GT(portNested.GetCount(), 0);
    EXPECT_EQ(portNested[portNested.GetCount() - 1], wood.GetRef());

    XSI::Shader lampShader(XSI::Light(Find("lamp").GetRef()).GetShaders().GetItem(0));
    ASSERT_TRUE(lampShader.GetColorParameterValue("color", r, g, b, a).Succeeded());
    EXPECT_FLOAT_EQ(g, 0.5f);
    // An alpha other than 1 shows that a fourth channel is kept and not overwritten by the
    // default.
    EXPECT_FLOAT_EQ(a, 0.75f);
    EXPECT_EQ(Names(XSI::Camera(Find("Camera").GetRef()).GetShaders()), (std::vector<std::string>{"Lens"}));
}

TEST_F(host_scene_format, EnvironmentShadersSitOnThePassStackWithTheirClips) {
    XSI::ProjectItem pass = XSI::Application().GetActiveProject().GetActiveScene().GetActivePass();
    // The stack is reached by name among the pass's nested objects, and its shaders in turn by
    // name among the stack's own.
    XSI::SIObject stack(pass.GetNestedObjects().GetItem("Environment Shader Stack"));
    ASSERT_TRUE(stack.IsValid());
    XSI::Shader sky(stack.GetNestedObjects().GetItem("Sky"));
    ASSERT_TRUE(sky.IsValid());
    EXPECT_EQ(static_cast<double>(sky.GetParameterValue("intensity")), 2.5);
    // Clips are collected in the order the shader reports them, so the comparison checks their
    // sequence as well as their resolved paths.
    std::vector<std::string> paths;
    for (const CRef& clip : sky.GetImageClips()) {
        paths.push_back(XSI::Clip(clip).GetSource().GetParameterValue("path").GetAsText().Str());
    }
    EXPECT_EQ(paths, (std::vector<std::string>{kSceneFolder + "/sky/day.hdr", kSceneFolder + "/sky/night.hdr"}));
}

TEST_F(host_scene_format, MeshGeometryHoldsPolygonsNormalsAndUVsPerNode) {
    const XSI::host::MeshData& quad = *PrimitiveOf(Find("quad")).mesh;
    EXPECT_EQ(quad.positions.size(), 4u);
    EXPECT_EQ(quad.polygonSizes, (std::vector<int32_t>{4}));
    // Vertex indices of all polygons follow one another in one array, and polygonSizes says how
    // many belong to each. A node is one entry of this array, a polygon corner, so normals, UVs
    // and colours each have four entries for this single quad.
    EXPECT_EQ(quad.polygonVertices, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(quad.nodeNormals, (std::vector<XSI::host::Vec3>(4, {0, 0, 1})));
    // UVs are stored with three components; the 0.5 on the third node shows that the last one is
    // not dropped.
    EXPECT_EQ(quad.nodeUVs, (std::vector<XSI::host::Vec3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5}, {0, 1, 0}}));
    // The "Vertex_Color" property: alpha 1 where the file gives three channels.
    EXPECT_EQ(quad.nodeColors, (std::vector<std::array<float, 4>>{{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 1}, {1, 1, 1, 1}}));

    // "plain" has the type surfmsh but still carries mesh data. Its absent node attributes stay
    // empty arrays, so code that uses them has to test for emptiness before indexing by node.
    const XSI::host::MeshData& plain = *PrimitiveOf(Find("plain")).mesh;
    EXPECT_EQ(plain.polygonVertices, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(plain.nodeNormals.empty());
    EXPECT_TRUE(plain.nodeUVs.empty());
    EXPECT_TRUE(plain.nodeColors.empty());
}

TEST_F(host_scene_format, HairHoldsItsStrands) {
    X3DObject fur = Find("fur");
    EXPECT_EQ(static_cast<int>(fur.GetParameterValue("TotalHairs")), 2);
    EXPECT_EQ(static_cast<int>(fur.GetParameterValue("Segments")), 5);  // the host's default
    const XSI::host::HairData& hair = *PrimitiveOf(fur).hair;
    // Points of all strands lie in one array, cut up by these sizes: 2 + 3 gives the 5 positions
    // and the 5 radii. Position 4 is therefore the third point of the second strand.
    EXPECT_EQ(hair.strandSizes, (std::vector<int32_t>{2, 3}));
    ASSERT_EQ(hair.positions.size(), 5u);
    EXPECT_EQ(hair.positions[4], (std::array<float, 3>{1, 2, 0}));
    // The radii are powers of two and exact as floats, so comparing whole vectors with == is
    // sound.
    EXPECT_EQ(hair.radii, (std::vector<float>{0.5f, 0.25f, 0.125f, 0.125f, 0.0625f}));
}

TEST_F(host_scene_format, PointCloudAttributesKeepTheFilesOrderAndKinds) {
    const XSI::host::PointCloudData& cloud = *PrimitiveOf(Find("dust")).pointCloud;
    using Kind = XSI::host::IceAttribute::Kind;
    // The loop below indexes four attributes, so a wrong count has to stop the test here.
    ASSERT_EQ(cloud.attributes.size(), 4u);
    // Values of each kind are flattened to floats: a vector takes three per point, a boolean is 1
    // or 0.
    struct Expected {
        const char* name;
        Kind kind;
        bool constant;
        std::vector<float> values;
    };
    // The cloud has two points, so PointPosition holds 2 x 3 = 6 values while Age and Alive hold
    // 2. Size is constant and holds a single value that stands for all points.
    const Expected expected[] = {
        {"PointPosition", Kind::Vector3, false, {0, 0, 0, 1, 1, 1}},
        {"Size", Kind::Float, true, {0.25f}},
        {"Age", Kind::Float, false, {1, 2.5f}},
        {"Alive", Kind::Boolean, false, {1, 0}},
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(cloud.attributes[i].name, expected[i].name);
        EXPECT_EQ(cloud.attributes[i].kind, expected[i].kind);
        EXPECT_EQ(cloud.attributes[i].constant, expected[i].constant);
        EXPECT_EQ(cloud.attributes[i].values, expected[i].values);
    }
}

TEST_F(host_scene_format, ModelsHaveTheirKindsAndInstancesTheirMaster) {
    XSI::Model copy(Find("copy").GetRef());
    EXPECT_EQ(copy.GetModelKind(), XSI::siModelKind_Instance);
    // The master is the group object in this very scene, checked by reference and not by name.
    EXPECT_EQ(copy.GetInstanceMaster().GetRef(), Find("group/1").GetRef());
    EXPECT_EQ(XSI::Model(Find("reference").GetRef()).GetModelKind(), XSI::siModelKind_Reference);
    EXPECT_EQ(XSI::Model(Find("group/1").GetRef()).GetModelKind(), XSI::siModelKind_Regular);
}

}  // namespace
}  // namespace ostrake::testing

namespace ostrake::testing {
namespace {

// The default material's name is defined in the file after "Red". The definition must not move to
// the front, and an object that names no material must still be bound to it.
TEST(host_scene_default_material, AFileDefinitionTakesItsPlaceInTheLibraryAndKeepsItsUsers) {
    XSI::CRef root = LoadText(R"({
      "hostScene": 1,
      "materials": [
        { "name": "Red", "shaders": [ { "name": "Red_diffuse", "progId": "Velorin.vel_diffuse.1.0" } ] },
        { "name": "Scene_Material", "shaders": [ { "name": "Grey", "progId": "Velorin.vel_diffuse.1.0" } ] }
      ],
      "root": { "children": [
        { "name": "bare", "type": "polymsh" },
        { "name": "named", "type": "polymsh", "material": "Scene_Material" },
        { "name": "red", "type": "polymsh", "material": "Red" }
      ] }
    })");
    XSI::Library library = XSI::Application().GetActiveProject().GetActiveScene().GetActiveMaterialLibrary();
    EXPECT_EQ(Names(library.GetItems()), (std::vector<std::string>{"Red", "Scene_Material"}));
    XSI::Material standard(library.GetItems().GetItem("Scene_Material"));
    // The file's shader is the only one left, so the definition replaces the default's shader
    // instead of adding to it.
    EXPECT_EQ(Names(standard.GetShaders()), (std::vector<std::string>{"Grey"}));
    // "bare" gets the material by default and "named" by request; both end up as users of one
    // material, in scene order.
    EXPECT_EQ(Names(standard.GetUsedBy()), (std::vector<std::string>{"bare", "named"}));
    EXPECT_EQ(Object(root, "bare").GetMaterial().GetRef(), standard.GetRef());
}

}  // namespace
}  // namespace ostrake::testing
