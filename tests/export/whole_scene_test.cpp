// A scene of every kind of shape exported whole: the file is well-formed XML, every reference
// names an element written before it, and no id is given twice (the renderer refuses either).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "geometry/body_test_support.h"
#include "geometry/mesh_scene.h"
#include "support/tools.h"
#include "xsi_material.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;
using Kind = XSI::host::IceAttribute::Kind;
using XSI::host::ObjectId;

// Every `ref` names an id defined on an earlier line, and no id is defined twice.
::testing::AssertionResult ReferencesResolveBackwards(const std::string& scene) {
    static const std::regex element(R"(<(\w+)\b[^>]*\bid="([^"]*)\")");
    std::set<std::string> defined;
    int lineNumber = 0;
    for (const std::string& line : LinesOf(scene)) {
        ++lineNumber;
        std::smatch match;
        if (!std::regex_search(line, match, element)) continue;
        const std::string id = match[2];
        if (match[1] == "ref") {
            if (!defined.contains(id)) return ::testing::AssertionFailure() << "line " << lineNumber << " refers to " << id << " before it is defined: " << line;
        } else if (!defined.insert(id).second) {
            return ::testing::AssertionFailure() << "line " << lineNumber << " defines " << id << " again: " << line;
        }
    }
    return ::testing::AssertionSuccess() << defined.size() << " ids";
}

class WholeSceneTest : public MeshSceneTest {};

TEST_F(WholeSceneTest, ModelInstancesHairAndCloudMakeAFileTheRendererAccepts) {
    const ObjectId red = scene_.AddMaterial("Red");
    const ObjectId chair = scene_.AddObject(scene_.Root(), "Chair", "#model");
    scene_.SetSRT(chair, {1, 1, 1}, {0, 45, 0}, {2, 0, 0});
    scene_.AssignMaterial(AddMesh("seat", CubeMesh(), chair), red);
    AddMesh("back", QuadMesh(), chair);
    for (const char* name : {"Chair_a", "Chair_b"}) {
        const ObjectId copy = scene_.AddObject(scene_.Root(), name, "#model");
        scene_.SetModel(copy, 2, chair);
        scene_.SetSRT(copy, {1, 1, 1}, {0, name[6] == 'a' ? 90.0 : -90.0, 0}, {name[6] == 'a' ? -3.0 : 6.0, 0, 0});
    }
    const ObjectId fur = scene_.AddObject(scene_.Root(), "fur", "hair");
    scene_.SetParameter(fur, "TotalHairs", XSI::CValue(2));
    XSI::host::HairData hair;
    hair.strandSizes = {2, 2};
    hair.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    scene_.SetHair(fur, hair);
    scene_.AssignMaterial(fur, red);
    const ObjectId dust = scene_.AddObject(scene_.Root(), "dust", "pointcloud");
    XSI::host::PointCloudData cloud;
    cloud.attributes.push_back({"PointPosition", Kind::Vector3, false, {0, 2, 0, 1, 2, 0}});
    scene_.SetPointCloud(dust, cloud);
    Export();

    const std::string scene = ReadFile(temp_ / "scene.xml");
    EXPECT_TRUE(ReferencesResolveBackwards(scene));
    // The sections in their order: meshes, point clouds, hair, instances.
    const size_t mesh = scene.find("<shape type=\"obj\">"), cloudSphere = scene.find("<emitter type=\"area\">"),
                 hairSphere = scene.find("<ref name=\"bsdf\" id=\"Red\"/>"),
                 group = scene.find("<shape type=\"shapegroup\" id=\"Chair\">");
    EXPECT_LT(mesh, cloudSphere);
    EXPECT_LT(cloudSphere, hairSphere);
    EXPECT_LT(hairSphere, group);
    EXPECT_EQ(LinesStarting(scene, "<shape").size(), 2u + 2u + 4u + 1u + 2u + 2u);  // meshes, particles, hair vertices, the group, its children, instances
    EXPECT_TRUE(scene.ends_with("-->\n</scene>"));

    OSTRAKE_REQUIRE_TOOL("xmllint", "xmllint --version");
    EXPECT_EQ(std::system(("xmllint --noout '" + (temp_ / "scene.xml") + "'").c_str()), 0);
}

// The material of that name, with a diffuse shader, and a mesh "m_<name>" that uses it.
ObjectId UsedDiffuse(XSI::host::SceneBuilder& scene, const std::string& name, const std::string& shader = "vel_diffuse") {
    const ObjectId material = scene.AddMaterial(name);
    scene.AddShader(material, "D", "Velorin." + shader + ".1.0");
    const ObjectId mesh = scene.AddObject(scene.Root(), "m_" + name, "polymsh");
    scene.SetMesh(mesh, QuadMesh());
    scene.AssignMaterial(mesh, material);
    return material;
}

// A model group of one mesh, and an instance of it.
void AddGroup(XSI::host::SceneBuilder& scene, const std::string& name) {
    const ObjectId model = scene.AddObject(scene.Root(), name, "#model");
    scene.SetMesh(scene.AddObject(model, name + "_part", "polymsh"), QuadMesh());
    scene.SetModel(scene.AddObject(scene.Root(), name + "_copy", "#model"), 2, model);
}

// The id that the shape of mesh "m_<name>" refers to.
std::string ShapeReference(const std::string& scene, const std::string& name) {
    const std::smatch match = [&] {
        std::smatch found;
        std::regex_search(scene, found, std::regex("value=\"scene_m_" + name + "\\.obj\"/>\n\\s*<ref id=\"([^\"]*)\""));
        return found;
    }();
    return match.empty() ? std::string() : std::string(match[1]);
}

// Every id of the file is given once, whatever the names: a material named like a fixed id
// (the sensor's, the film's, the environment's, the inline base's) or like another material's
// texture node takes a suffix, and every reference follows it.
TEST_F(WholeSceneTest, EveryIdIsUniqueAndEveryReferenceFollowsIt) {
    WriteFile(temp_.Path() / "metal.png", "png");
    const ObjectId wood = UsedDiffuse(scene_, "Wood");
    const ObjectId diffuse = XSI::Material(scene_.Ref(wood)).GetShaders()[0].ObjectId();
    const ObjectId metal = scene_.AddShader(diffuse, "Metal", "Softimage.txt2d-image-explicit.1.0", true);
    scene_.SetImageClip(metal, (temp_ / "metal.png"));
    scene_.ConnectPort(diffuse, "reflectance", metal);
    struct Case {
        const char* material;
        const char* id;
    };
    const Case cases[] = {{"Wood", "Wood"},           {"Wood_Metal", "Wood_Metal_2"}, {"film", "film_2"},
                          {"Camera01", "Camera01_2"}, {"light_env", "light_env_2"},   {"defaultMat", "defaultMat"}};
    for (const Case& c : cases) {
        if (c.material != std::string("Wood")) UsedDiffuse(scene_, c.material);
    }
    UsedDiffuse(scene_, "Lacquer", "vel_coating");  // its inline base comes after the material "defaultMat"
    AddGroup(scene_, "Wood");
    Export();

    const std::string scene = ReadFile(temp_ / "scene.xml");
    EXPECT_TRUE(ReferencesResolveBackwards(scene));
    for (const Case& c : cases) EXPECT_EQ(ShapeReference(scene, c.material), c.id) << c.material;
    for (const char* element : {"<texture type=\"bitmap\" id=\"Wood_Metal\">", "<ref name=\"reflectance\" id=\"Wood_Metal\"/>",
                                "<bsdf type=\"diffuse\" id=\"defaultMat_2\">", "<shape type=\"shapegroup\" id=\"Wood_2\">",
                                "<ref id=\"Wood_2\"/>", "<sensor type=\"perspective\" id=\"Camera01\">", "id=\"film\">"}) {
        EXPECT_NE(scene.find(element), std::string::npos) << element;
    }
}

// A name with characters that XML 1.0 cannot hold (control characters, bytes that are not
// UTF-8) is written with each of them as "_", wherever it stands (an id, a reference, a
// comment), and said once in a warning, showing the characters it held.
TEST_F(WholeSceneTest, NamesThatXmlCannotHoldAreMendedWithOneWarningEach) {
    struct Case {
        const char* name;
        const char* written;
        const char* shown;
    };
    const Case cases[] = {
        {"a\x01" "b", "a_b", "a\\x01b"},
        {"\x1b[31mred", "_[31mred", "\\x1B[31mred"},
        {"bad\xff" "byte", "bad_byte", "bad\\xFFbyte"},
        {"half\xed\xa0\x80", "half___", "half\\xED\\xA0\\x80"},
    };
    for (const Case& c : cases) UsedDiffuse(scene_, c.name);
    AddGroup(scene_, "g\x03");
    Export();

    const std::string scene = ReadFile(temp_ / "scene.xml");
    EXPECT_TRUE(ReferencesResolveBackwards(scene));
    for (const Case& c : cases) {
        EXPECT_NE(scene.find("<bsdf type=\"diffuse\" id=\"" + std::string(c.written) + "\">"), std::string::npos) << c.written;
        EXPECT_EQ(CountLogged("The name \"" + std::string(c.shown) + "\" holds characters that XML cannot hold; it is written as \"" +
                                  c.written + "\"",
                              4),
                  1)
            << c.shown;
    }
    EXPECT_EQ(CountLogged("The name \"g\\x03\" holds characters that XML cannot hold; it is written as \"g_\"", 4), 1);
    EXPECT_NE(scene.find("<!-- End Group: g_ -->"), std::string::npos);
    // The side files are where the scene says, under the mended names.
    static const std::regex file(R"x(<string name="filename" value="([^"]*)"/>)x");
    for (auto found = std::sregex_iterator(scene.begin(), scene.end(), file); found != std::sregex_iterator(); ++found) {
        EXPECT_TRUE(fs::is_regular_file(temp_.Path() / (*found)[1].str())) << (*found)[1];
    }
    EXPECT_TRUE(fs::is_regular_file(temp_.Path() / "scene_m_bad_byte.obj"));
    for (const char c : scene) {
        const unsigned char byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 0x20 || c == '\t' || c == '\n' || c == '\r') << static_cast<int>(byte);
    }
    OSTRAKE_REQUIRE_TOOL("xmllint", "xmllint --version");
    EXPECT_EQ(std::system(("xmllint --noout '" + (temp_ / "scene.xml") + "'").c_str()), 0);
}

TEST(WholeSampleScene, ReferencesOfTheSampleSceneResolveBackwards) {
    EXPECT_TRUE(ReferencesResolveBackwards(ReadFile(fs::path(OSTRAKE_SOURCE_DIR) / "scenes/sample.golden/sample.xml")));
}

}  // namespace
}  // namespace ostrake::testing
