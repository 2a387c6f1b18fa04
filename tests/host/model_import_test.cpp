// Models of each format, written by the tests, imported into the host scene: hierarchy and
// transformations, meshes and instances, cameras, lights, materials and textures, animation,
// the defaults a model gets, and the models that cannot be imported.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "document/message_log.h"
#include "document/session.h"
#include "importers/material_mapping.h"
#include "importers/model_import.h"
#include "loaded_scene.h"
#include "model_files.h"
#include "support/files.h"
#include "xsi_application.h"
#include "xsi_camera.h"
#include "xsi_material.h"
#include "xsi_shader.h"

namespace ostrake::testing {
namespace {

using XSI::host::ModelImportOptions;
using XSI::host::ModelImportResult;
using XSI::host::Node;
using XSI::MATH::CVector3;

// Angles in degrees and lengths in metres are compared within this distance. Values that must be
// carried over unchanged are compared with EXPECT_EQ instead, and a few checks pass a tolerance of
// their own.
constexpr double kTolerance = 1e-5;

// glTF gives its angles in radians and the host's parameters hold degrees: a yfov of 0.5 is
// expected as about 28.648.
double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// Each coordinate is checked by itself, so a failure tells which axis is off; the tolerance bounds
// each axis, not the distance between the points.
void ExpectNear(const CVector3& actual, const CVector3& expected, double tolerance = kTolerance) {
    EXPECT_NEAR(actual.GetX(), expected.GetX(), tolerance);
    EXPECT_NEAR(actual.GetY(), expected.GetY(), tolerance);
    EXPECT_NEAR(actual.GetZ(), expected.GetZ(), tolerance);
}

// A point carried by an object's global transformation.
CVector3 WorldPoint(const XSI::X3DObject& object, const CVector3& local, double frame = XSI::kCurrentTimeMarker) {
    // MulByTransformation writes its result into the point it is called on. Without a frame the
    // object is taken at the current time, which is enough for whatever isn't animated.
    CVector3 point;
    return point.MulByTransformation(local, Global(object, frame));
}

// Works for objects and shaders alike, since either can be viewed as a ProjectItem. Integer and
// enumerated parameters come back as doubles too, so the tests compare them with plain numbers.
double Parameter(const XSI::CRef& owner, const char* name) {
    return static_cast<double>(XSI::ProjectItem(owner).GetParameterValue(name));
}

// glTF's rotation (x, y, z, w) of an angle about an axis.
Json Rotation(double x, double y, double z, double degrees) {
    // A quaternion holds half the angle, hence 360 and not 180: 90 degrees about Y gives s = c =
    // 0.7071, so (0, 0.7071, 0, 0.7071). The axis isn't normalised here and must have length 1.
    const double s = std::sin(degrees * std::numbers::pi / 360), c = std::cos(degrees * std::numbers::pi / 360);
    return {x * s, y * s, z * s, c};
}

// Import sets path_ and result_, and the helpers below it look things up in the document of
// result_. So a test calls Import first, and after a second Import the helpers answer for the
// second model. Googletest makes a new fixture for each test, so neither member carries over.
class host_model_import : public ::testing::Test {
protected:
    // Writes a model into the test's folder and imports it; a failed import fails the test.
    XSI::CRef Import(const std::string& name, const std::string& text, ModelImportOptions options = {}) {
        // The full path is kept because the importer's messages begin with it, and the tests build
        // the expected log lines from it.
        path_ = folder_ / name;
        WriteFile(path_, text);
        // Cleared just before the import, so that Log() holds the messages of this import alone
        // and tests can compare the number and order of its lines.
        XSI::host::ClearLog();
        result_ = XSI::host::ImportModel(path_, options);
        // EXPECT and not ASSERT: googletest's ASSERT macros return without a value and can't be
        // used in a function that returns one. After a failed import the test therefore goes on
        // with whatever root the result holds.
        EXPECT_TRUE(result_.ok) << result_.error;
        return result_.root;
    }

    // The library material of that name.
    const Node& Material(const std::string& name) {
        // The document is looked up from the imported root, not from the active scene. The
        // materials are the children of its library node, and the first of that name is taken.
        const XSI::host::Document& document = *XSI::host::FindDocument(result_.root.DocumentId());
        for (XSI::host::ObjectId id : document.At(document.materialLibrary).children) {
            if (document.At(id).name == name) return document.At(id);
        }
        // ADD_FAILURE records the failure and carries on, so something must still be returned. The
        // empty node is static because the caller gets a reference, which has to outlive this
        // call.
        ADD_FAILURE() << "no material named " << name;
        static const Node none;
        return none;
    }

    // Shaders, parameters and clips refer to one another by id; this turns such an id into its
    // node in the document imported last.
    const Node& At(XSI::host::ObjectId id) { return XSI::host::FindDocument(result_.root.DocumentId())->At(id); }

    // A shader parameter as a number, or a colour component (name "param.red").
    double ShaderValue(const Node& shader, const std::string& name) {
        // "specularReflectance.green" is split into the parameter and its component. Without a
        // dot, find gives npos, and substr(0, npos) is the whole name, so the same comparison
        // serves both forms.
        const size_t dot = name.find('.');
        for (XSI::host::ObjectId id : shader.parameters) {
            const Node& parameter = At(id);
            if (parameter.name != name.substr(0, dot)) continue;
            if (dot == std::string::npos) return static_cast<double>(parameter.param.value.constant);
            // A colour keeps its components as parameters of the colour parameter, one level down.
            // If none has the wanted name, the search runs on to the failure below.
            for (XSI::host::ObjectId component : parameter.parameters) {
                if (At(component).name == name.substr(dot + 1)) return static_cast<double>(At(component).param.value.constant);
            }
        }
        // The 0 returned is only a filler: the test has already failed here, even where the caller
        // expects 0.
        ADD_FAILURE() << "shader " << shader.name << " has no parameter " << name;
        return 0;
    }

    // Follows the texture node to its image clip, then to the first object nested in the clip,
    // whose "path" parameter holds the file. The clip must have a nested object, as front() is
    // called without a check. With no such parameter the result is an empty string, which matches
    // none of the expected paths.
    std::string ImagePathOf(const Node& textureNode) {
        const Node& clip = At(textureNode.imageClip);
        for (XSI::host::ObjectId id : At(clip.nested.front()).parameters) {
            if (At(id).name == "path") return At(id).param.value.constant.GetAsText().Str();
        }
        return {};
    }

    // The texts alone, in the order they were logged, so a whole log can be compared with a list
    // of strings.
    std::vector<std::string> Log() {
        std::vector<std::string> lines;
        for (const XSI::host::LogEntry& entry : XSI::host::LogEntries()) lines.push_back(entry.text);
        return lines;
    }

    // Models, material files and textures are written below this folder, so the relative paths
    // inside a model lead to files of the same test.
    TempFolder folder_;
    std::string path_;
    ModelImportResult result_;
};

TEST_F(host_model_import, NodesKeepTheirHierarchyAndTheirTransformationsCompose) {
    GltfFile gltf;
    // Two meshes of the same shape rather than one used twice: a mesh shared by nodes becomes a
    // model with instances, which would change the types and the hierarchy expected here.
    const int cube = gltf.Mesh("cube", {CubePrimitive()});
    const int other = gltf.Mesh("other", {CubePrimitive()});
    // Nodes are numbered in the order they are added, so the children 1 and 2 are the two nodes
    // that follow. Only the parent is a root.
    gltf.Node({{"name", "parent"}, {"translation", {1, 2, 3}}, {"rotation", Rotation(0, 1, 0, 90)}, {"scale", {2, 2, 2}},
               {"children", {1, 2}}});
    gltf.Node({{"name", "child"}, {"mesh", cube}, {"translation", {1, 0, 0}}});
    // glTF writes matrices column by column: the second column is (0.5, 1, 0, 0), so y pushes x by
    // half its value and (0, 1, 0) goes to (0.5, 1, 0).
    gltf.Node({{"name", "sheared"}, {"mesh", other}, {"matrix", {1, 0, 0, 0, 0.5, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}});
    gltf.Roots({0});
    const XSI::CRef root = Import("hierarchy.gltf", gltf.Text());

    const XSI::X3DObject parent = Object(root, "parent");
    // A node without a mesh, camera or light becomes a null that carries the transformation for
    // its children.
    EXPECT_EQ(parent.GetType(), "null");
    EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"child", "sheared"}));
    const XSI::X3DObject child = Object(root, "child");
    EXPECT_EQ(child.GetType(), "polymsh");
    // (1, 0, 0) scaled by 2 and turned a quarter about Y is (0, 0, -2), then moved by (1, 2, 3).
    ExpectNear(Global(child).GetTranslation(), CVector3(1, 2, 1));
    // The child's own translation makes (0.5, 0, 0) into (1.5, 0, 0); the parent scales it to (3,
    // 0, 0), turns it to (0, 0, -3) and moves it to (1, 2, 0). Another order of the three steps
    // would end elsewhere.
    ExpectNear(WorldPoint(child, CVector3(0.5, 0, 0)), CVector3(1, 2, 0));
    EXPECT_FALSE(NodeOf(child.GetRef()).local.isMatrix);
    // A sheared matrix has no scaling, rotation and translation: it stays a matrix.
    const XSI::X3DObject sheared = Object(root, "sheared");
    // Both the flag and a moved point are checked: splitting the matrix into scaling, rotation and
    // translation would lose the shear, and the point below would miss the one the parent gives
    // for (0.5, 1, 0).
    EXPECT_TRUE(NodeOf(sheared.GetRef()).local.isMatrix);
    ExpectNear(WorldPoint(sheared, CVector3(0, 1, 0)), WorldPoint(parent, CVector3(0.5, 1, 0)));
}

TEST_F(host_model_import, MeshesHoldPolygonsNodeNormalsAndTheFirstUVs) {
    GltfFile gltf;
    gltf.Node({{"name", "box"}, {"mesh", gltf.Mesh("cube", {CubePrimitive()})}});
    gltf.Roots({0});
    const XSI::CRef root = Import("box.gltf", gltf.Text());
    const XSI::host::MeshData& mesh = *PrimitiveOf(Object(root, "box")).mesh;
    // The file repeats each corner per face (24 vertices); the host keeps the cube's 8.
    EXPECT_EQ(mesh.positions.size(), 8u);
    // Six faces of two triangles each: the polygons stay as the file has them and aren't joined
    // into quads.
    EXPECT_EQ(mesh.polygonSizes, std::vector<int32_t>(12, 3));
    // Normals and UVs belong to polygon corners, not to points: 12 triangles of 3 corners make 36
    // of each. That is how merging the points to 8 can keep the hard edges of the cube. ASSERT,
    // because the loop below indexes the normals up to 35.
    ASSERT_EQ(mesh.nodeNormals.size(), 36u);
    ASSERT_EQ(mesh.nodeUVs.size(), 36u);
    // Built again by the same function that filled the file, so the expected values can't drift
    // from the written ones.
    const GltfPrimitive cube = CubePrimitive();
    for (size_t node = 0; node < 36; ++node) {
        // Corner n in the host is the nth index of the file. The normal is read straight by
        // corner, the position by way of polygonVertices, since the merged points have other
        // numbers than the file's. Nothing is computed on the way, so the values are compared
        // exactly.
        const auto& normal = cube.normals[cube.indices[node]];
        EXPECT_EQ(mesh.nodeNormals[node], (XSI::host::Vec3{normal[0], normal[1], normal[2]})) << node;
        const auto& position = cube.positions[cube.indices[node]];
        EXPECT_EQ(mesh.positions[static_cast<size_t>(mesh.polygonVertices[node])], (XSI::host::Vec3{position[0], position[1], position[2]}));
    }
}

TEST_F(host_model_import, AReusedMeshIsOneModelAndInstancesOfIt) {
    GltfFile gltf;
    // One mesh index for three nodes is what makes the importer use instances. The nodes also
    // share a name, which shows how the names are made unique.
    const int cube = gltf.Mesh("cube", {CubePrimitive()});
    gltf.Node({{"name", "twin"}, {"mesh", cube}});
    gltf.Node({{"name", "twin"}, {"mesh", cube}, {"translation", {3, 0, 0}}});
    gltf.Node({{"name", "twin"}, {"mesh", cube}, {"translation", {6, 0, 0}}});
    gltf.Roots({0, 1, 2});
    const XSI::CRef root = Import("twins.gltf", gltf.Text());

    // The last argument makes the search go through all levels, so the models are found wherever
    // below the root they stand. ASSERT on the names also guards the three GetItem calls that
    // follow.
    const XSI::CRefArray models = XSI::X3DObject(root).FindChildren("", "#model", XSI::CStringArray(), true);
    ASSERT_EQ(Names(models), (std::vector<std::string>{"twin", "twin_2", "twin_3"}));
    const XSI::Model master(models.GetItem(0));
    // Kind 0 is a model with objects of its own, kind 2 an instance of another. The first node in
    // the file becomes the master.
    EXPECT_EQ(master.GetModelKind(), 0);
    // The model takes the name of the node, and the mesh below it the name of the glTF mesh.
    EXPECT_EQ(ChildNames(master), std::vector<std::string>{"cube"});
    for (int i = 1; i < 3; ++i) {
        const XSI::Model instance(models.GetItem(i));
        EXPECT_EQ(instance.GetModelKind(), 2);
        // An instance has no children and points to the master instead, yet keeps its own
        // translation: 3 for the first instance and 6 for the second.
        EXPECT_EQ(instance.GetInstanceMaster().GetRef(), master.GetRef());
        EXPECT_TRUE(ChildNames(instance).empty());
        ExpectNear(Global(instance).GetTranslation(), CVector3(3.0 * i, 0, 0));
    }
    // The geometry is held once.
    EXPECT_EQ(XSI::X3DObject(root).FindChildren("", "polymsh", XSI::CStringArray(), true).GetCount(), 1);
}

TEST_F(host_model_import, CamerasAreRigsLookingAlongTheirAxis) {
    GltfFile gltf;
    // The box is there because a model without any polygon is refused by the importer.
    gltf.Node({{"name", "box"}, {"mesh", gltf.Mesh("cube", {CubePrimitive()})}});
    gltf.Node({{"name", "lens"}, {"camera", gltf.Camera({{"type", "perspective"}, {"perspective", {{"yfov", 0.5}, {"aspectRatio", 2.0}, {"znear", 0.1}}}})},
               {"translation", {0, 1, 5}}, {"rotation", Rotation(0, 1, 0, 90)}});
    // Two orthographic cameras, one square and one not, so that swapping xmag and ymag, or leaving
    // out the doubling, shows in the numbers: 2 high for this one, 3 high and 2 / 1.5 wide to high
    // for the next.
    gltf.Node({{"name", "plan"}, {"camera", gltf.Camera({{"type", "orthographic"}, {"orthographic", {{"xmag", 1}, {"ymag", 1}, {"znear", 0.1}, {"zfar", 10}}}})}});
    gltf.Node({{"name", "wide"}, {"camera", gltf.Camera({{"type", "orthographic"}, {"orthographic", {{"xmag", 2}, {"ymag", 1.5}, {"znear", 0.1}, {"zfar", 10}}}})}});
    gltf.Roots({0, 1, 2, 3});
    const XSI::CRef root = Import("cameras.gltf", gltf.Text());

    const XSI::X3DObject rig = Object(root, "lens_Root");
    // A camera node becomes three objects: a root, the camera and the point it looks at. The
    // camera itself keeps the node's name and the other two add a suffix to it.
    EXPECT_EQ(rig.GetType(), "CameraRoot");
    EXPECT_EQ(ChildNames(rig), (std::vector<std::string>{"lens", "lens_Interest"}));
    const XSI::X3DObject camera = Object(root, "lens");
    EXPECT_EQ(camera.GetType(), "camera");
    EXPECT_NEAR(Parameter(camera, "fov"), Degrees(0.5), kTolerance);
    // With fovtype 0 the angle is the vertical one, so glTF's yfov goes in with a change of unit
    // only, whatever the aspect.
    EXPECT_EQ(Parameter(camera, "fovtype"), 0);
    EXPECT_EQ(Parameter(camera, "aspect"), 2);
    EXPECT_EQ(Parameter(camera, "proj"), 1);
    // At the node's place (once, not twice), looking along the node's -Z turned to -X.
    ExpectNear(Global(camera).GetTranslation(), CVector3(0, 1, 5));
    // The interest stands one unit ahead of the camera: -Z turned by 90 degrees about Y is (-1, 0,
    // 0), added to (0, 1, 5).
    ExpectNear(Global(Object(root, "lens_Interest")).GetTranslation(), CVector3(-1, 1, 5));
    // An orthographic camera's view is twice glTF's ymag (the half height) high.
    EXPECT_EQ(Parameter(Object(root, "plan"), "proj"), 0);
    EXPECT_NEAR(Parameter(Object(root, "plan"), "orthoheight"), 2, kTolerance);
    EXPECT_EQ(Parameter(Object(root, "wide"), "proj"), 0);
    EXPECT_NEAR(Parameter(Object(root, "wide"), "orthoheight"), 3, kTolerance);
    EXPECT_NEAR(Parameter(Object(root, "wide"), "aspect"), 2 / 1.5, kTolerance);
    // A perspective camera keeps the host's default height.
    EXPECT_EQ(Parameter(camera, "orthoheight"), 1);
    // The model has cameras: no framing camera.
    EXPECT_EQ(XSI::X3DObject(root).FindChildren("Framing_Camera", "", XSI::CStringArray(), true).GetCount(), 0);
}

TEST_F(host_model_import, LightsAreSoftLightsOfTheirKind) {
    GltfFile gltf;
    gltf.Node({{"name", "box"}, {"mesh", gltf.Mesh("cube", {CubePrimitive()})}});
    // A glTF light shines along its node's -Z. Turned by -90 degrees about X that becomes -Y, so
    // the spot points straight down.
    gltf.Node({{"name", "spot"}, {"translation", {0, 4, 0}}, {"rotation", Rotation(1, 0, 0, -90)},
               {"extensions", {{"KHR_lights_punctual", {{"light", gltf.Light({{"type", "spot"}, {"color", {1, 0.5, 0.25}}, {"intensity", 130},
                                                                             {"spot", {{"innerConeAngle", 0.2}, {"outerConeAngle", 0.5}}}})}}}}}});
    // 65 candela is the amount that must come out as an intensity of exactly 1; the spot above has
    // twice that.
    gltf.Node({{"name", "bulb"}, {"extensions", {{"KHR_lights_punctual", {{"light", gltf.Light({{"type", "point"}, {"intensity", 65}})}}}}}});
    gltf.Node({{"name", "sun"}, {"extensions", {{"KHR_lights_punctual", {{"light", gltf.Light({{"type", "directional"}, {"intensity", 3}})}}}}}});
    gltf.Roots({0, 1, 2, 3});
    const XSI::CRef root = Import("lights.gltf", gltf.Text());

    const XSI::X3DObject spot = Object(root, "spot");
    EXPECT_EQ(spot.GetType(), "light");
    // A spot needs a direction and so gets an interest in its rig; the rig of the point light
    // further down holds the light alone.
    EXPECT_EQ(ChildNames(Object(root, "spot_Root")), (std::vector<std::string>{"spot", "spot_Interest"}));
    EXPECT_EQ(Parameter(spot, "Type"), 2);
    // glTF measures the outer cone angle from the axis and LightCone does too, so the angle isn't
    // doubled or halved.
    EXPECT_NEAR(Parameter(spot, "LightCone"), Degrees(0.5), kTolerance);
    // The colour, intensity and spread are parameters of the light's shader, while the type and
    // the cone are on the light object itself.
    const XSI::CRef shader = XSI::Light(spot.GetRef()).GetShaders().GetItem(0);
    EXPECT_EQ(XSI::Shader(shader).GetProgID(), "Softimage.soft_light.1.0");
    // The exporter's beam width, the cone less the spread, is the inner angle.
    EXPECT_NEAR(Parameter(shader, "spread"), Degrees(0.5 - 0.2), kTolerance);
    // 130 candela: the exporter's 65 times 2.
    EXPECT_NEAR(Parameter(shader, "intensity"), 2, kTolerance);
    // GetColorParameterValue fills its four arguments. Alpha has to be passed but isn't compared;
    // the three colours are exact, since 1, 0.5 and 0.25 have exact float values.
    float red = 0, green = 0, blue = 0, alpha = 0;
    XSI::Shader(shader).GetColorParameterValue("color", red, green, blue, alpha);
    EXPECT_EQ((std::vector<float>{red, green, blue}), (std::vector<float>{1, 0.5f, 0.25f}));
    // Pointing down from (0, 4, 0): the interest is one unit below.
    ExpectNear(Global(Object(root, "spot_Interest")).GetTranslation(), CVector3(0, 3, 0));

    const XSI::X3DObject bulb = Object(root, "bulb");
    // The three kinds by number: 0 for a point light, 1 for a directional one, 2 for a spot.
    EXPECT_EQ(Parameter(bulb, "Type"), 0);
    EXPECT_NEAR(Parameter(XSI::Light(bulb.GetRef()).GetShaders().GetItem(0), "intensity"), 1, kTolerance);
    EXPECT_EQ(ChildNames(Object(root, "bulb_Root")), std::vector<std::string>{"bulb"});
    EXPECT_EQ(Parameter(Object(root, "sun"), "Type"), 1);
    // The model has lights: no sky.
    EXPECT_EQ(XSI::X3DObject(root).FindChildren("Default_Sky", "", XSI::CStringArray(), true).GetCount(), 0);
}

// ---- materials

struct MaterialCase {
    // Used both in failure output and, with other characters replaced, as the name of the test, so
    // labels must differ in their letters and digits or in where these stand.
    const char* label;
    std::vector<std::pair<const char*, float>> factors;  // AI_MATKEY_* names: a single number each
    std::vector<std::pair<const char*, aiColor4D>> colors;
    // The shader family and the roughness flag that LookOf must give for the properties above.
    XSI::host::import::ShaderFamily family;
    bool rough;
    // Last and with an initialiser, so that the rows without integer properties can leave it out.
    std::vector<std::pair<const char*, int>> integers{};
};

using Family = XSI::host::import::ShaderFamily;

// The rows also settle which rule goes first. Full metal wins over full transmission. A glossiness
// factor makes the specular colour decide instead of the metallic factor: 0.9 is a metal though
// the metallic factor is 0, 0.04 is a plastic though it is 1. A metallic factor of 0.4 still
// counts as non-metal. Without PBR factors a plastic needs both a shininess above 0 and a
// highlight that isn't black. A change to LookOf that reorders its checks should show up here.
const MaterialCase kMaterialCases[] = {
    {"metal", {{"$mat.metallicFactor", 1}, {"$mat.roughnessFactor", 0.5f}}, {}, Family::Conductor, true},
    {"metal before transmission", {{"$mat.metallicFactor", 1}, {"$mat.transmission.factor", 1}}, {}, Family::Conductor, true},
    {"transmissive", {{"$mat.metallicFactor", 0}, {"$mat.roughnessFactor", 0}, {"$mat.transmission.factor", 1}}, {}, Family::Dielectric, false},
    {"rough non-metal", {{"$mat.metallicFactor", 0.4f}, {"$mat.roughnessFactor", 0.5f}}, {}, Family::Plastic, true},
    {"polished non-metal", {{"$mat.metallicFactor", 0}, {"$mat.roughnessFactor", 0.05f}}, {}, Family::Plastic, false},
    {"matte non-metal", {{"$mat.metallicFactor", 0}, {"$mat.roughnessFactor", 1}}, {}, Family::Diffuse, true},
    // Alpha (opacity) of a PBR material is blending, not glass: nothing becomes invisible.
    {"alpha zero", {{"$mat.metallicFactor", 0}, {"$mat.roughnessFactor", 1}, {"$mat.opacity", 0}}, {}, Family::Diffuse, true},
    {"specular-glossiness metal", {{"$mat.glossinessFactor", 0.8f}, {"$mat.metallicFactor", 0}}, {{"$clr.specular", {0.9f, 0.9f, 0.9f, 1}}}, Family::Conductor, true},
    {"specular-glossiness plastic", {{"$mat.glossinessFactor", 0.7f}, {"$mat.metallicFactor", 1}}, {{"$clr.specular", {0.04f, 0.04f, 0.04f, 1}}}, Family::Plastic, true},
    {"specular-glossiness matte", {{"$mat.glossinessFactor", 0.05f}}, {{"$clr.specular", {0.04f, 0.04f, 0.04f, 1}}}, Family::Diffuse, true},
    {"phong highlight", {{"$mat.shininess", 50}}, {{"$clr.specular", {0.5f, 0.5f, 0.5f, 1}}}, Family::Plastic, true},
    {"phong without exponent", {{"$mat.shininess", 0}}, {{"$clr.specular", {0.9f, 0.9f, 0.9f, 1}}}, Family::Diffuse, true},
    {"phong black highlight", {{"$mat.shininess", 50}}, {{"$clr.specular", {0, 0, 0, 1}}}, Family::Diffuse, true},
    // An opacity below 1 is glass only where the surface refracts; else it is cut out.
    {"phong see-through", {{"$mat.opacity", 0.5f}}, {}, Family::Diffuse, true},
    {"phong glass", {{"$mat.opacity", 0.5f}, {"$mat.refracti", 1.5f}}, {}, Family::Dielectric, true},
    {"mtl glass model", {{"$mat.opacity", 0.5f}, {"$mat.refracti", 1.0f}}, {}, Family::Dielectric, true, {{"$mat.illum", 7}}},
    {"mtl plain model", {{"$mat.opacity", 0.5f}, {"$mat.refracti", 1.0f}}, {}, Family::Diffuse, true, {{"$mat.illum", 2}}},
    {"lambert", {}, {{"$clr.diffuse", {0.2f, 0.3f, 0.4f, 1}}}, Family::Diffuse, true},
};

// Googletest finds this by the type of its argument, so it has to stay in the namespace of
// MaterialCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const MaterialCase& material, std::ostream* out) { *out << material.label; }

// Apart from the import fixture: the materials are built in memory, so these cases need no folder,
// file or scene.
class host_material_rules : public ::testing::TestWithParam<MaterialCase> {};

TEST_P(host_material_rules, ChooseTheShaderFamily) {
    const MaterialCase& c = GetParam();
    aiMaterial material;
    // The type of the pointer picks the overload, so numbers, colours and integers are each stored
    // as their own kind. The two zeros are the texture type and index, which Assimp's keys for
    // plain properties have as 0.
    for (const auto& [key, value] : c.factors) material.AddProperty(&value, 1, key, 0, 0);
    for (const auto& [key, value] : c.colors) material.AddProperty(&value, 1, key, 0, 0);
    for (const auto& [key, value] : c.integers) material.AddProperty(&value, 1, key, 0, 0);
    const XSI::host::import::MaterialLook look = XSI::host::import::LookOf(material);
    EXPECT_EQ(look.family, c.family);
    EXPECT_EQ(look.rough, c.rough);
}

INSTANTIATE_TEST_SUITE_P(Materials, host_material_rules, ::testing::ValuesIn(kMaterialCases),
                         [](const ::testing::TestParamInfo<MaterialCase>& info) {
                             // Googletest accepts only letters, digits and underscores in a test's
                             // name and wants each name once: "specular-glossiness metal" becomes
                             // "specular_glossiness_metal". The cast is needed because isalnum is
                             // undefined for negative values, which a plain char can have.
                             std::string name;
                             for (char ch : std::string(info.param.label)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST_F(host_model_import, MaterialsBecomeShadersWithTheirBaseColourTextures) {
    // Written before the import, so that the relative path in the model leads to an existing file
    // and no message about a texture is logged.
    WriteFile(folder_.Path() / "textures" / "wood.png", OnePixelPng());
    GltfFile gltf;
    const std::string png = OnePixelPng();
    // Metallic 0 and roughness 0.4 lead to a rough plastic. This texture is a file beside the
    // model; the one of the other material is stored inside the glTF, and the two take different
    // ways through the importer.
    const int wood = gltf.Material({{"name", "wood"}, {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", gltf.FileTexture("textures/wood.png")}}},
                                                                                 {"metallicFactor", 0}, {"roughnessFactor", 0.4}}}});
    // The metallic and roughness factors are left out on purpose, so that the defaults of glTF
    // decide.
    const int brass = gltf.Material({{"name", "brass"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.9, 0.7, 0.3, 1}},
                                                                                   {"baseColorTexture", {{"index", gltf.EmbeddedTexture(png)}}}}}});
    // The vertex colours below are per point, so their number must be that of the positions.
    GltfPrimitive faded = CubePrimitive(wood);
    // Vertex colours whose alpha is 0 everywhere change nothing.
    faded.colors.assign(faded.positions.size(), {1, 1, 1, 0});
    gltf.Node({{"name", "plank"}, {"mesh", gltf.Mesh("plank", {faded})}});
    gltf.Node({{"name", "knob"}, {"mesh", gltf.Mesh("knob", {CubePrimitive(brass)})}, {"translation", {2, 0, 0}}});
    gltf.Roots({0, 1});
    const XSI::CRef root = Import("materials.gltf", gltf.Text());

    EXPECT_EQ(XSI::SIObject(XSI::X3DObject(Object(root, "plank")).GetMaterial()).GetName(), "wood");
    const Node& plastic = At(Material("wood").shaders.at(0));
    // The shader is named after its material and family, the texture after its material with
    // "_image".
    EXPECT_EQ(plastic.name, "wood_plastic");
    EXPECT_EQ(plastic.progId, "Velorin.vel_plastic.1.0");
    EXPECT_EQ(ShaderValue(plastic, "rough"), 1);
    // The shader's alpha is the square of glTF's roughness: 0.4 * 0.4 = 0.16.
    EXPECT_NEAR(ShaderValue(plastic, "alpha"), 0.16, 1e-9);
    EXPECT_EQ(ShaderValue(plastic, "distrib"), 1);
    // The texture node is held by the shader it feeds. ASSERT, as the lines below index the list.
    ASSERT_EQ(plastic.shaders.size(), 1u);
    const Node& image = At(plastic.shaders[0]);
    EXPECT_EQ(image.name, "wood_image");
    EXPECT_EQ(image.progId, "Softimage.txt2d-image-explicit.1.0");
    EXPECT_TRUE(image.isTexture);
    EXPECT_EQ(ImagePathOf(image), (folder_.Path() / "textures" / "wood.png").string());
    // Being nested in the shader isn't enough for a texture to have an effect: the colour
    // parameter must also name it as its connection. Both are checked against the same id.
    bool connected = false;
    for (XSI::host::ObjectId id : plastic.parameters) connected |= At(id).name == "diffuseReflectance" && At(id).param.connected == plastic.shaders[0];
    EXPECT_TRUE(connected) << "the texture is not at the diffuse colour port";

    // glTF's default metallic factor is 1: a metal, whose colour port is its reflectance.
    const Node& conductor = At(Material("brass").shaders.at(0));
    EXPECT_EQ(conductor.progId, "Velorin.vel_conductor.1.0");
    // The base colour factor is kept on the port although a texture is present. Assimp holds
    // colours as floats, in which 0.7 isn't exact, hence a tolerance.
    EXPECT_NEAR(ShaderValue(conductor, "specularReflectance.green"), 0.7, 1e-6);
    // Just the embedded texture is listed; the one read from a file isn't. Its bytes are handed on
    // as they were, and the clip's path holds the made-up name: the model's file name without
    // extension, then the image's number and type.
    ASSERT_EQ(result_.embeddedImages.size(), 1u);
    EXPECT_EQ(result_.embeddedImages[0].bytes, png);
    EXPECT_EQ(ImagePathOf(At(conductor.shaders.at(0))), result_.embeddedImages[0].name);
    EXPECT_EQ(result_.embeddedImages[0].name, "materials_image0.png");
}

// Material files name their textures as their maker's machine had them: Windows separators,
// folders of another machine, another case. Each is found beside the model.
TEST_F(host_model_import, TexturesAreFoundBesideTheModel) {
    // The names as they are on disk. "nowhere.png" isn't among them, so one of the materials below
    // stays without its file.
    for (const char* name : {"wood.png", "stone.png", "marble.png", "maps/brick.png"}) WriteFile(folder_.Path() / name, OnePixelPng());
    WriteFile(folder_.Path() / "model.mtl",
              "newmtl windows_path\nmap_Kd .\\wood.png\n"
              "newmtl other_machine\nmap_Kd C:\\Users\\someone\\textures\\stone.png\n"
              "newmtl other_case\nmap_Kd Marble.PNG\n"
              "newmtl relative\nmap_Kd maps/brick.png\n"
              "newmtl missing\nmap_Kd nowhere.png\n");
    // The three points are written once and used by each object, since OBJ numbers its vertices,
    // from 1, through the whole file.
    std::string obj = "mtllib model.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\n";
    for (const char* material : {"windows_path", "other_machine", "other_case", "relative", "missing"}) {
        obj += std::string("o ") + material + "\nusemtl " + material + "\nf 1 2 3\n";
    }
    // The returned root isn't needed: Material and At find the document through result_.
    Import("model.obj", obj);
    // The folder each texture is named with is dropped where it doesn't exist here, but kept where
    // it does, as in "maps/brick.png". A texture that isn't found still gets a path beside the
    // model.
    const std::vector<std::pair<const char*, std::string>> expected = {
        {"windows_path", "wood.png"}, {"other_machine", "stone.png"}, {"other_case", "marble.png"},
        {"relative", "maps/brick.png"}, {"missing", "nowhere.png"}};
    for (const auto& [material, file] : expected) {
        // Names the material in any failure below, which would otherwise show only the same line
        // for all five.
        SCOPED_TRACE(material);
        const Node& diffuse = At(Material(material).shaders.at(0));
        // The image node must exist even for the missing file: the texture is kept and not
        // dropped.
        ASSERT_EQ(diffuse.shaders.size(), 1u);
        EXPECT_EQ(ImagePathOf(At(diffuse.shaders[0])), (folder_.Path() / file).string());
    }
    const std::vector<std::string> log = Log();
    // Textures found under another folder or another case are used without a message, so the
    // missing one accounts for the only texture line. It comes first, before the lines about the
    // defaults.
    ASSERT_EQ(log.size(), 3u) << ::testing::PrintToString(log);  // the missing texture, the framing camera, the sky
    EXPECT_EQ(log[0], path_ + ": material \"missing\": texture \"nowhere.png\" is found neither where it says nor beside the model; "
                      "the path is kept as " + (folder_.Path() / "nowhere.png").string());
}

// ---- the formats' own ways

TEST_F(host_model_import, ObjKeepsNGonsTurnsLatin1NamesIntoUtf8AndDropsDegenerateFaces) {
    // "Terraind\xE6k" in ISO 8859-1, as an old exporter wrote it.
    WriteFile(folder_.Path() / "house.mtl", "newmtl Terraind\xE6k\nKd 0.4 0.3 0.3\nKs 0.5 0.5 0.5\nNs 20\n");
    // Of the three faces one survives. 1 2 3 4 5 is a pentagon; 1 2 6 has its corners on the X
    // axis at 0, 2 and 4 and so no area; 1 1 2 has two distinct corners. In the string the escape
    // \xE6 ends before the k, which isn't a hexadecimal digit.
    const XSI::CRef root = Import("house.obj",
                                  "mtllib house.mtl\nv 0 0 0\nv 2 0 0\nv 3 1 0\nv 1 2 0\nv -1 1 0\nv 4 0 0\n"
                                  "o roof\nusemtl Terraind\xE6k\nf 1 2 3 4 5\nf 1 2 6\nf 1 1 2\n");
    const XSI::X3DObject roof = Object(root, "roof");
    const XSI::host::MeshData& mesh = *PrimitiveOf(roof).mesh;
    // One polygon of five corners: it isn't cut into triangles, and the two dropped faces leave
    // nothing behind.
    EXPECT_EQ(mesh.polygonSizes, std::vector<int32_t>{5});
    // The single byte E6 of the file must arrive as the two UTF-8 bytes C3 A6. Object and library
    // are both asked, so the material's name is the same on both ways to it.
    EXPECT_EQ(XSI::SIObject(roof.GetMaterial()).GetName(), "Terraind\u00e6k");
    EXPECT_EQ(At(Material("Terraind\u00e6k").shaders.at(0)).progId, "Velorin.vel_plastic.1.0");
    const std::vector<std::string> log = Log();
    // Guards log[0]. The messages about the added camera and lights may follow, so only the first
    // line is compared.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], path_ + ": dropped 2 degenerate faces (fewer than three distinct corners, or no area)");
}

TEST_F(host_model_import, PlyModelIsOneMesh) {
    // Two faces over five points, each line starting with its number of corners: a quad and a
    // triangle that share the edge between points 1 and 2.
    const XSI::CRef root = Import("part.ply",
                                  "ply\nformat ascii 1.0\nelement vertex 5\nproperty float x\nproperty float y\nproperty float z\n"
                                  "property float nx\nproperty float ny\nproperty float nz\nelement face 2\n"
                                  "property list uchar int vertex_indices\nend_header\n"
                                  "0 0 0 0 0 1\n1 0 0 0 0 1\n1 1 0 0 0 1\n0 1 0 0 0 1\n2 0 0 0 0 1\n4 0 1 2 3\n3 1 4 2\n");
    const XSI::CRefArray meshes = XSI::X3DObject(root).FindChildren("", "polymsh", XSI::CStringArray(), true);
    // Searched by type and not by name, because a PLY file has no name for its mesh.
    ASSERT_EQ(meshes.GetCount(), 1);
    const XSI::host::MeshData& mesh = *PrimitiveOf(XSI::X3DObject(meshes.GetItem(0))).mesh;
    EXPECT_EQ(mesh.polygonSizes, (std::vector<int32_t>{4, 3}));
    // The corners of all polygons in one list, to be cut up by polygonSizes: the first 4 are the
    // quad, the next 3 the triangle. Points and their order stay those of the file.
    EXPECT_EQ(mesh.polygonVertices, (std::vector<int32_t>{0, 1, 2, 3, 1, 4, 2}));
    // The file has one normal for each point, the host one for each corner: 4 + 3 = 7, with those
    // of the shared points repeated.
    EXPECT_EQ(mesh.nodeNormals, std::vector<XSI::host::Vec3>(7, {0, 0, 1}));
}

// A Z-up scene in centimetres stands upright and a metre tall.
TEST_F(host_model_import, ColladaUpAxisAndUnitAreTheFiles) {
    // The triangle's own points stay in centimetres with Z up; turning and scaling are expected in
    // the global transformations, which the checks below read.
    const XSI::CRef root = Import("tower.dae", R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="centimeter" meter="0.01"/><up_axis>Z_UP</up_axis></asset>
  <library_cameras><camera id="eye" name="eye"><optics><technique_common><perspective>
    <xfov>60</xfov><aspect_ratio>2</aspect_ratio><znear>1</znear><zfar>1000</zfar></perspective></technique_common></optics></camera></library_cameras>
  <library_lights><light id="beam" name="beam"><technique_common><spot><color>1 1 1</color>
    <falloff_angle>40</falloff_angle><falloff_exponent>0.15</falloff_exponent></spot></technique_common></light></library_lights>
  <library_geometries><geometry id="mast" name="mast"><mesh>
    <source id="mast-p"><float_array id="mast-a" count="9">0 0 0 10 0 0 0 0 100</float_array>
      <technique_common><accessor source="#mast-a" count="3" stride="3"><param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/></accessor></technique_common></source>
    <vertices id="mast-v"><input semantic="POSITION" source="#mast-p"/></vertices>
    <triangles count="1"><input semantic="VERTEX" source="#mast-v" offset="0"/><p>0 1 2</p></triangles>
  </mesh></geometry></library_geometries>
  <library_visual_scenes><visual_scene id="site" name="site">
    <node id="tower" name="tower"><instance_geometry url="#mast"/></node>
    <node id="eye-node" name="eye"><translate>0 -500 100</translate><instance_camera url="#eye"/></node>
    <node id="beam-node" name="beam"><translate>0 0 300</translate><instance_light url="#beam"/></node>
  </visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#site"/></scene>
</COLLADA>
)");
    // The top of the mast, 100 centimetres up Z, is 1 metre up Y.
    ExpectNear(WorldPoint(Object(root, "tower"), CVector3(0, 0, 100)), CVector3(0, 1, 0));
    // Z up to Y up takes (x, y, z) to (x, z, -y), and the unit divides by 100: (0, -500, 100)
    // becomes (0, 1, 5).
    ExpectNear(Global(Object(root, "eye")).GetTranslation(), CVector3(0, 1, 5));
    // A horizontal angle of 60 degrees at an aspect of 2.
    EXPECT_NEAR(Parameter(Object(root, "eye"), "fov"), Degrees(2 * std::atan(std::tan(std::numbers::pi / 6) / 2)), 1e-4);
    // Collada's falloff angle spans the cone: half of it is the angle from the axis.
    EXPECT_NEAR(Parameter(Object(root, "beam"), "LightCone"), 20, kTolerance);
    // The file has a falloff exponent but no inner angle, and the light comes out with its beam as
    // wide as the cone: 20 degrees less a spread of 0.
    EXPECT_NEAR(Parameter(XSI::Light(Object(root, "beam").GetRef()).GetShaders().GetItem(0), "spread"), 0, kTolerance);
}

TEST_F(host_model_import, FbxAxesUnitCamerasAndLightsAreTheFiles) {
    // In FBX the last corner of a polygon is stored as its complement, so -4 is corner 3 and the
    // plate is one quad. A connection lists the child before its parent, 0 being the scene.
    // UnitScaleFactor gives centimetres per unit, so 2.54 means inches, or 0.0254 metres.
    const XSI::CRef root = Import("rig.fbx", R"(; FBX 7.5.0 project file
FBXHeaderExtension:  {
	FBXHeaderVersion: 1003
	FBXVersion: 7500
}
GlobalSettings:  {
	Version: 1000
	Properties70:  {
		P: "UpAxis", "int", "Integer", "", 2
		P: "UpAxisSign", "int", "Integer", "", 1
		P: "FrontAxis", "int", "Integer", "", 1
		P: "FrontAxisSign", "int", "Integer", "", -1
		P: "CoordAxis", "int", "Integer", "", 0
		P: "CoordAxisSign", "int", "Integer", "", 1
		P: "UnitScaleFactor", "double", "Number", "", 2.54
	}
}
Objects:  {
	Geometry: 10, "Geometry::plate", "Mesh" {
		Vertices: *12 {
			a: 0,0,0,10,0,0,10,10,0,0,10,0
		}
		PolygonVertexIndex: *4 {
			a: 0,1,2,-4
		}
		GeometryVersion: 124
		LayerElementMaterial: 0 {
			MappingInformationType: "AllSame"
			ReferenceInformationType: "IndexToDirect"
			Materials: *1 {
				a: 0
			}
		}
		Layer: 0 {
			LayerElement:  {
				Type: "LayerElementMaterial"
				TypedIndex: 0
			}
		}
	}
	Material: 20, "Material::Shiny", "" {
		Version: 102
		ShadingModel: "phong"
		Properties70:  {
			P: "DiffuseColor", "Color", "", "A", 0.2, 0.4, 0.6
			P: "SpecularColor", "Color", "", "A", 1, 1, 1
			P: "SpecularFactor", "Number", "", "A", 0.5
			P: "ShininessExponent", "Number", "", "A", 50
		}
	}
	Model: 30, "Model::Plate", "Mesh" {
		Version: 232
		Properties70:  {
			P: "Lcl Translation", "Lcl Translation", "", "A", 0, 0, 100
		}
	}
	NodeAttribute: 40, "NodeAttribute::Cam", "Camera" {
		Properties70:  {
			P: "FieldOfView", "FieldOfView", "", "A", 60
			P: "AspectWidth", "double", "Number", "", 200
			P: "AspectHeight", "double", "Number", "", 100
		}
		TypeFlags: "Camera"
		GeometryVersion: 124
		Position: 0,0,0
		Up: 0,1,0
		LookAt: 0,0,-1
	}
	Model: 50, "Model::Cam", "Camera" {
		Version: 232
	}
	NodeAttribute: 60, "NodeAttribute::Lamp", "Light" {
		Properties70:  {
			P: "LightType", "enum", "", "", 2
			P: "Color", "Color", "", "A", 1, 0.5, 0.5
			P: "Intensity", "Number", "", "A", 200
			P: "InnerAngle", "Number", "", "A", 20
			P: "OuterAngle", "Number", "", "A", 40
		}
		TypeFlags: "Light"
	}
	Model: 70, "Model::Lamp", "Light" {
		Version: 232
	}
}
Connections:  {
	C: "OO", 30, 0
	C: "OO", 10, 30
	C: "OO", 20, 30
	C: "OO", 50, 0
	C: "OO", 40, 50
	C: "OO", 70, 0
	C: "OO", 60, 70
}
)");
    // Z up in inches: the plate 100 units up stands 2.54 metres high, its far edge towards -Z.
    const XSI::X3DObject plate = Object(root, "Plate");
    // The plate's translation of 100 units along Z is 100 * 0.0254 = 2.54 metres along Y.
    ExpectNear(WorldPoint(plate, CVector3(0, 0, 0)), CVector3(0, 2.54, 0));
    // Local Y is the file's horizontal depth and becomes -Z: 10 units are 0.254 metres.
    ExpectNear(WorldPoint(plate, CVector3(0, 10, 0)), CVector3(0, 2.54, -0.254));
    // An FBX camera looks along its +X axis, an FBX light down its -Y axis.
    const XSI::X3DObject eye = Object(root, "Cam");
    // Host cameras look along their local -Z, so the point one unit ahead shows the view direction
    // in the world. It lands 0.0254 along X because the file's unit also scales the camera's
    // transformation.
    ExpectNear(WorldPoint(eye, CVector3(0, 0, -1)), CVector3(0.0254, 0, 0));
    // The 60 degrees are horizontal, at an aspect of 200 / 100 = 2. The vertical angle comes from
    // halving the tangent, not the angle: about 32.2 degrees and not 30.
    EXPECT_NEAR(Parameter(eye, "fov"), Degrees(2 * std::atan(std::tan(std::numbers::pi / 6) / 2)), 1e-4);
    const XSI::X3DObject lamp = Object(root, "Lamp");
    // -Y in the file is +Z once Y is up, again one inch away from the light, which stands at the
    // origin.
    ExpectNear(WorldPoint(lamp, CVector3(0, 0, -1)), CVector3(0, 0, 0.0254));
    // FBX angles span the whole cone, so 40 is 20 degrees from the axis.
    EXPECT_NEAR(Parameter(lamp, "LightCone"), 20, kTolerance);
    const XSI::CRef lampShader = XSI::Light(lamp.GetRef()).GetShaders().GetItem(0);
    // The inner angle of 20 is 10 from the axis, and the spread is the difference to the outer
    // one: 20 - 10 = 10.
    EXPECT_NEAR(Parameter(lampShader, "spread"), 10, kTolerance);
    // FBX intensity is in percent: 200 gives 2. The division by 65 used for candela in glTF would
    // give about 3.08.
    EXPECT_NEAR(Parameter(lampShader, "intensity"), 2, kTolerance);
    // Phong with a highlight: a plastic whose specular colour is the highlight's.
    const Node& shiny = At(Material("Shiny").shaders.at(0));
    EXPECT_EQ(shiny.progId, "Velorin.vel_plastic.1.0");
    // The specular colour of 1 times the specular factor of 0.5.
    EXPECT_NEAR(ShaderValue(shiny, "specularReflectance.red"), 0.5, 1e-6);
    EXPECT_NEAR(ShaderValue(shiny, "diffuseReflectance.blue"), 0.6, 1e-6);
}

// ---- animation

TEST_F(host_model_import, AnimationIsSampledOncePerFrameOverItsRange) {
    GltfFile gltf;
    gltf.Node({{"name", "slider"}, {"mesh", gltf.Mesh("cube", {CubePrimitive()})}, {"translation", {0, 5, 0}}});
    // A second node without channels, with a mesh of its own so that no instances come into play.
    // It shows that an animation in the file leaves other nodes alone.
    gltf.Node({{"name", "still"}, {"mesh", gltf.Mesh("other", {CubePrimitive()})}, {"translation", {0, -5, 0}}});
    // One second: x from 0 to 2 and a quarter turn about Y.
    gltf.Channel(0, "translation", {0, 1}, {0, 5, 0, 2, 5, 0});
    // Four numbers for each key, x y z w: no turn at the start and 90 degrees about Y at the end,
    // written as halves of the angle.
    gltf.Channel(0, "rotation", {0, 1}, {0, 0, 0, 1, 0, 0.70710678f, 0, 0.70710678f});
    gltf.Roots({0, 1});
    const XSI::CRef root = Import("slide.gltf", gltf.Text());

    // The play control belongs to the project, not to the model: the import also sets the range of
    // frames. One second at 24 frames a second runs from 0 to 24.
    const XSI::Property play(XSI::Application().GetActiveProject().GetProperties().GetItem("Play Control"));
    EXPECT_EQ(static_cast<double>(play.GetParameterValue("In")), 0);
    EXPECT_EQ(static_cast<double>(play.GetParameterValue("Out")), 24);
    EXPECT_EQ(static_cast<double>(play.GetParameterValue("Current")), 0);

    const XSI::X3DObject slider = Object(root, "slider");
    // Translation, rotation and scaling are each kept as three separate curves, so one moving axis
    // doesn't give keys to the others.
    const XSI::host::LocalTransform& local = NodeOf(slider.GetRef()).local;
    // One key per frame where the value moves; what does not move stays a constant.
    EXPECT_EQ(local.translation[0].keys.size(), 25u);
    // Frames 0 to 24 with both ends make 25 keys, though the file has only two. Index 1 is Y, the
    // axis of the turn.
    EXPECT_EQ(local.rotation[1].keys.size(), 25u);
    // The file's channel does have values for y, but they are 5 throughout, so no curve is made.
    EXPECT_FALSE(local.translation[1].IsAnimated());
    EXPECT_FALSE(local.scaling[0].IsAnimated());
    // Frame 12 is half a second, so x is half of 2. The frame is passed on, as the current one is
    // 0.
    ExpectNear(Global(slider, 12).GetTranslation(), CVector3(1, 5, 0));
    ExpectNear(Global(slider, 24).GetTranslation(), CVector3(2, 5, 0));
    // Half way, the turn is half a quarter: (1, 0, 0) points between +X and -Z.
    ExpectNear(WorldPoint(slider, CVector3(1, 0, 0), 12), CVector3(1 + std::sqrt(0.5), 5, -std::sqrt(0.5)));
    EXPECT_FALSE(NodeOf(Object(root, "still").GetRef()).local.translation[1].IsAnimated());
}

// ---- defaults

TEST_F(host_model_import, AModelWithoutCameraOrLightIsFramedAndLit) {
    GltfFile gltf;
    // Shared on purpose, so the second node is an instance without geometry of its own; bounds
    // taken from meshes alone would miss it and frame only the first cube.
    const int cube = gltf.Mesh("cube", {CubePrimitive()});
    gltf.Node({{"name", "near"}, {"mesh", cube}});
    gltf.Node({{"name", "far"}, {"mesh", cube}, {"translation", {10, 0, 0}}});  // an instance: it counts
    gltf.Roots({0, 1});
    const XSI::CRef root = Import("lonely.gltf", gltf.Text());

    // After the model's objects (below the file's top node): the exporter takes the last camera.
    EXPECT_EQ(ChildNames(XSI::X3DObject(root)),
              (std::vector<std::string>{"ROOT", "Framing_Camera_Root", "Default_Sky", "Default_Key_Light"}));
    // The added camera is a full rig like the ones made from a file's cameras.
    EXPECT_EQ(ChildNames(Object(root, "Framing_Camera_Root")), (std::vector<std::string>{"Framing_Camera", "Framing_Camera_Interest"}));
    // It looks at the middle of both cubes and sees all of them.
    const CVector3 centre(5, 0, 0);
    ExpectNear(Global(Object(root, "Framing_Camera_Interest")).GetTranslation(), centre, 1e-5);
    const XSI::X3DObject camera = Object(root, "Framing_Camera");
    // Kept unchanged, since both the corner test and the comparison with the key light measure
    // from it.
    const CVector3 eye = Global(camera).GetTranslation();
    // The point one unit ahead of the camera, less the eye, gives the viewing direction in the
    // world.
    CVector3 axis = WorldPoint(camera, CVector3(0, 0, -1));
    axis.SubInPlace(eye);
    // The parameter is the whole opening angle, while the corners are measured from the axis.
    const double halfFov = Parameter(camera, "fov") / 2;
    // The box around both cubes: half a unit about 0 and about 10, so x runs from -0.5 to 10.5. If
    // its eight corners are inside a cone, so is everything between them.
    for (double x : {-0.5, 10.5}) {
        for (double y : {-0.5, 0.5}) {
            for (double z : {-0.5, 0.5}) {
                CVector3 corner(x, y, z);
                corner.SubInPlace(eye);
                // The scalar product over both lengths is the cosine of the angle between the
                // corner and the axis. Dividing by both lengths means neither vector has to be
                // normalised.
                const double cosine = (corner.GetX() * axis.GetX() + corner.GetY() * axis.GetY() + corner.GetZ() * axis.GetZ()) /
                                      (corner.GetLength() * axis.GetLength());
                // Strictly smaller: a corner right on the edge of the view doesn't pass. The
                // message tells which of the eight failed.
                EXPECT_LT(Degrees(std::acos(cosine)), halfFov) << x << " " << y << " " << z;
            }
        }
    }
    const XSI::X3DObject sky = Object(root, "Default_Sky");
    EXPECT_EQ(sky.GetType(), "light");
    // The sky is a directional light by type, 1, and the key light below a point light, 0, both
    // with the soft light shader.
    EXPECT_EQ(Parameter(sky, "Type"), 1);
    EXPECT_EQ(XSI::Shader(XSI::Light(sky.GetRef()).GetShaders().GetItem(0)).GetProgID(), "Softimage.soft_light.1.0");
    // The key light: a point light from the camera's side, up and to the left of its view, as
    // far from the centre as the camera.
    const XSI::X3DObject key = Object(root, "Default_Key_Light");
    EXPECT_EQ(key.GetType(), "light");
    EXPECT_EQ(Parameter(key, "Type"), 0);
    EXPECT_EQ(XSI::Shader(XSI::Light(key.GetRef()).GetShaders().GetItem(0)).GetProgID(), "Softimage.soft_light.1.0");
    // Both start as positions and become offsets from the centre by the subtractions below. The
    // distances are compared with a wider tolerance than the usual one.
    CVector3 toKey = Global(key).GetTranslation(), toCamera = eye;
    toKey.SubInPlace(centre);
    toCamera.SubInPlace(centre);
    EXPECT_NEAR(toKey.GetLength(), toCamera.GetLength(), 1e-4);
    XSI::MATH::CTransformation cameraSpace = Global(camera);
    // Inverted, the camera's transformation takes world points into its view, where x is right, y
    // up and -z ahead. Without an inverse the three checks below would mean nothing, hence ASSERT.
    ASSERT_TRUE(cameraSpace.InvertInPlace());
    CVector3 inView;
    inView.MulByTransformation(Global(key).GetTranslation(), cameraSpace);
    // The camera looks along its -Z at the centre, a distance d ahead.
    const double d = toCamera.GetLength();
    // The bounds grow with the distance, so they hold for a model of any size and leave the exact
    // place of the light open. The last one says the light is nearer to the camera, in depth, than
    // the centre at -d.
    EXPECT_GT(inView.GetY(), 0.3 * d) << "above the view";
    EXPECT_LT(inView.GetX(), -0.3 * d) << "to the left of the view";
    EXPECT_GT(inView.GetZ(), -d) << "on the camera's side of the centre";
    // The whole log is compared, so the import must say nothing else, and the camera is reported
    // before the lights.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         path_ + ": the model has no camera; a camera framing it was added",
                         path_ + ": the model has no light; a sky and a key light were added (--no-default-light leaves them out)"}));

    // Asked for: a framing camera beside the model's own; no sky.
    gltf.Node({{"name", "own"}, {"camera", gltf.Camera({{"type", "perspective"}, {"perspective", {{"yfov", 0.5}, {"znear", 0.1}}}})}});
    // The same model is written again with a third node, so the list of roots is given anew to
    // take it in.
    gltf.Roots({0, 1, 2});
    // The first option asks for the framing camera even if the model has one, the second turns the
    // default lights off.
    const XSI::CRef framed = Import("framed.gltf", gltf.Text(), {true, false});
    EXPECT_EQ(ChildNames(XSI::X3DObject(framed)), (std::vector<std::string>{"ROOT", "Framing_Camera_Root"}));
    // The model's own camera keeps its rig below the file's top node, while the framing camera
    // stands beside that node and comes after it.
    EXPECT_EQ(ChildNames(Object(framed, "ROOT")), (std::vector<std::string>{"near", "far", "own_Root"}));
}

// ---- failures

TEST_F(host_model_import, ModelsThatCannotBeImportedAreNamedAndLeaveTheSceneAsItWas) {
    // A light alone isn't enough: there is nothing to render without a polygon.
    GltfFile lightsOnly;
    lightsOnly.Node({{"name", "bulb"}, {"extensions", {{"KHR_lights_punctual", {{"light", lightsOnly.Light({{"type", "point"}})}}}}}});
    lightsOnly.Roots({0});
    GltfFile flat;
    // Three points on the X axis make one triangle without area. The file is well formed and its
    // mesh is read, but nothing is left once the degenerate face is dropped.
    GltfPrimitive line;
    line.positions = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    line.indices = {0, 1, 2};
    flat.Node({{"name", "line"}, {"mesh", flat.Mesh("line", {line})}});
    flat.Roots({0});
    struct Case {
        // An empty text means that the file isn't written, which is how the first case gets a path
        // to no file.
        const char* file;
        std::string text;
        std::string error;  // after "<path>: "; one ending in ": " goes on with the reader's reason
    };
    // From the outside in: no file, a file cut off in mid-JSON, a format no reader takes, a model
    // without a mesh, and one whose only face is dropped.
    const std::vector<Case> cases = {
        {"absent.gltf", "", "cannot import the model: no such file"},
        {"broken.gltf", "{\"asset\": ", "cannot import the model: "},
        {"notes.txt", "nothing to see\n", "cannot import the model: "},
        {"bulb.gltf", lightsOnly.Text(), "the model holds nothing to export: no mesh with a polygon"},
        {"line.gltf", flat.Text(), "the model holds nothing to export: no mesh with a polygon (1 degenerate faces dropped)"},
    };
    // Taken once before the loop, so each failure is compared with the scene as it was before the
    // first of them.
    const XSI::CRef before = XSI::host::ActiveSceneRoot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = folder_ / c.file;
        if (!c.text.empty()) WriteFile(path, c.text);
        // Called directly, because the fixture's Import reports a failed import as a failure of
        // the test.
        const ModelImportResult result = XSI::host::ImportModel(path);
        EXPECT_FALSE(result.ok);
        if (c.error.ends_with(": ")) {
            // rfind with position 0 looks only at the start, so this asks whether the error begins
            // with the expected text. What follows is the reader's own wording and isn't pinned
            // down.
            EXPECT_EQ(result.error.rfind(path + ": " + c.error, 0), 0u) << result.error;
            // The 2 is the ": " after the path. A longer error than these parts together means the
            // reader's reason was passed on and isn't empty.
            EXPECT_GT(result.error.size(), path.size() + 2 + c.error.size()) << result.error;
        } else {
            EXPECT_EQ(result.error, path + ": " + c.error);
        }
        // Checked after each case, so a scene that was begun and then given up would be noticed at
        // the model that caused it.
        EXPECT_EQ(XSI::host::ActiveSceneRoot(), before);
    }
}

}  // namespace
}  // namespace ostrake::testing
