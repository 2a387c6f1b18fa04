/*
 * Follows the links of a scene's shading through the XSI wrappers: from the material library to
 * materials, the objects that use them, their shaders, connected nodes and image files, then from
 * the active pass, cameras and lights to their shaders. The scene is built with SceneBuilder and
 * activated before Application is asked for the active project, which leads to that scene. Names
 * reduces an array of references to names, so the checks cover order as well as content.
 */
#include <gtest/gtest.h>

#include "support/names.h"
#include "builder/scene_builder.h"
#include "xsi_application.h"
#include "xsi_camera.h"
#include "xsi_material.h"
#include "xsi_project.h"
#include "xsi_shader.h"

namespace {

using XSI::host::ObjectId;
using XSI::host::SceneBuilder;
using ostrake::testing::Names;


TEST(ShadingTest, LibraryMaterialsTheirUsersAndShaders) {
    SceneBuilder scene;
    ObjectId red = scene.AddMaterial("Red");
    ObjectId unused = scene.AddMaterial("Unused");
    ObjectId plastic = scene.AddShader(red, "Plastic", "Velorin.vel_plastic.1.0");
    // Wood is added below Plastic and not below the material, so it shows up among the shaders of
    // Plastic.
    ObjectId wood = scene.AddShader(plastic, "Wood", "Softimage.txt2d-image-explicit.1.0", true);
    scene.SetImageClip(wood, "textures/wood.png");
    scene.ConnectPort(plastic, "diffuseReflectance", wood);
    // No alpha is passed; it reads back as 1 below.
    scene.SetColorParameter(plastic, "specularReflectance", 1, 0.5f, 0.25f);
    ObjectId cube = scene.AddObject(scene.Root(), "cube", "polymsh");
    // Gets no material of its own, so it counts as a user of the scene's default material.
    scene.AddObject(scene.Root(), "plain", "polymsh");
    scene.AssignMaterial(cube, red);
    scene.Activate();

    XSI::Library library = XSI::Application().GetActiveProject().GetActiveScene().GetActiveMaterialLibrary();
    // The default material comes first although the test did not add it, then the added ones in
    // order, used or not.
    EXPECT_EQ(Names(library.GetItems()), (std::vector<std::string>{"Scene_Material", "Red", "Unused"}));
    EXPECT_EQ(Names(XSI::Material(scene.Ref(red)).GetUsedBy()), std::vector<std::string>{"cube"});
    EXPECT_EQ(Names(XSI::Material(scene.Ref(scene.DefaultMaterial())).GetUsedBy()), std::vector<std::string>{"plain"});
    EXPECT_EQ(XSI::Material(scene.Ref(unused)).GetUsedBy().GetCount(), 0);

    XSI::Shader shader(XSI::Material(scene.Ref(red)).GetShaders()[0]);
    EXPECT_EQ(shader.GetProgID().Str(), "Velorin.vel_plastic.1.0");
    EXPECT_EQ(Names(shader.GetShaders()), std::vector<std::string>{"Wood"});
    float r = 0, g = 0, b = 0, a = 0;
    ASSERT_TRUE(shader.GetColorParameterValue("specularReflectance", r, g, b, a).Succeeded());
    EXPECT_EQ(g, 0.5f);
    EXPECT_EQ(a, 1.0f);
    // A parameter that does not exist is told by the status.
    EXPECT_FALSE(shader.GetColorParameterValue("missing", r, g, b, a).Succeeded());

    // The parameters of the shader's definition; below a colour parameter its components;
    // below a connected port the node, last.
    XSI::CRefArray nested = shader.GetNestedObjects();
    // The whole definition is listed although the test set just one colour and connected one port.
    // The order matters below: index 6 is specularReflectance, which has no connection, and index
    // 7 is diffuseReflectance, which leads to Wood.
    EXPECT_EQ(Names(nested), (std::vector<std::string>{"rough", "nonlinear", "intIOR", "extIOR", "alpha", "distrib",
                                                       "specularReflectance", "diffuseReflectance", "opacity", "emission",
                                                       "emission_strength"}));
    EXPECT_EQ(Names(XSI::SIObject(nested[6]).GetNestedObjects()),
              (std::vector<std::string>{"red", "green", "blue", "alpha"}));
    EXPECT_EQ(Names(XSI::SIObject(nested[7]).GetNestedObjects()),
              (std::vector<std::string>{"red", "green", "blue", "alpha", "Wood"}));

    XSI::Texture texture(scene.Ref(wood));
    EXPECT_EQ(texture.GetProgID().Str(), "Softimage.txt2d-image-explicit.1.0");
    // The file's path is a parameter of the clip's source, so the way goes from texture to clip to
    // source.
    EXPECT_EQ(texture.GetImageClip().GetSource().GetParameterValue("path").GetAsText().Str(), "textures/wood.png");
    // Plastic is a shader but not a texture, so this wrapper is invalid and its program id reads
    // as empty.
    EXPECT_EQ(XSI::Texture(scene.Ref(plastic)).GetProgID().Str(), "");
}

// Walks down from the pass: its nested objects hold the stack, the stack holds the shader, and the
// shader leads to the clip with the file's path. The counts are asserted before an element is
// taken, as index 0 needs a filled array.
TEST(ShadingTest, EnvironmentStackOfTheActivePass) {
    SceneBuilder scene;
    ObjectId sky = scene.AddEnvironmentShader("Sky", "Softimage.sib_environment.1.0");
    scene.AddImageClip(sky, "sky.hdr");
    scene.Activate();
    XSI::ProjectItem pass = XSI::Application().GetActiveProject().GetActiveScene().GetActivePass();
    XSI::CRefArray stacks = pass.GetNestedObjects();
    ASSERT_EQ(Names(stacks), std::vector<std::string>{"Environment Shader Stack"});
    XSI::CRefArray shaders = XSI::SIObject(stacks[0]).GetNestedObjects();
    ASSERT_EQ(shaders.GetCount(), 1);
    EXPECT_EQ(XSI::SIObject(shaders[0]).GetType().Str(), "Shader");
    XSI::CRefArray clips = XSI::Shader(shaders[0]).GetImageClips();
    ASSERT_EQ(clips.GetCount(), 1);
    EXPECT_EQ(XSI::Clip(clips[0]).GetSource().GetParameterValue("path").GetAsText().Str(), "sky.hdr");
}

TEST(ShadingTest, CamerasAndLightsCarryTheirShaders) {
    SceneBuilder scene;
    ObjectId camera = scene.AddObject(scene.Root(), "camera", "camera");
    ObjectId light = scene.AddObject(scene.Root(), "light", "light");
    scene.AddShader(camera, "Lens", "Softimage.lens_dof.1.0");
    scene.AddShader(light, "Soft", "Softimage.soft_light.1.0");
    scene.Activate();
    EXPECT_EQ(Names(XSI::Camera(scene.Ref(camera)).GetShaders()), std::vector<std::string>{"Lens"});
    EXPECT_EQ(Names(XSI::Light(scene.Ref(light)).GetShaders()), std::vector<std::string>{"Soft"});
    // A light is no camera, even though both can carry shaders.
    EXPECT_FALSE(XSI::Camera(scene.Ref(light)).IsValid());
    // The test sets no fov, so this is the value a new camera starts with.
    EXPECT_EQ(static_cast<double>(XSI::Camera(scene.Ref(camera)).GetParameterValue("fov")), 53.638);
}

}  // namespace
