// How bright an imported model renders, reckoned from the numbers the export writes: the key
// light that a model without lights gets, and the lights a glTF file brings. A surface at
// distance d facing a point light of intensity I (W/sr, as written) receives E = I / d^2, and
// a diffuse surface of albedo 0.8 (white) reflects the radiance 0.8 E / pi.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>

#include "importers/model_import.h"
#include "model_files.h"
#include "support/files.h"
#include "support/plugin_test.h"

namespace ostrake::testing {
namespace {

using Point = std::array<double, 3>;

constexpr double kWhite = 0.8;

// The value of `attribute` in the first element of `text` that matches `element` (a regular
// expression of its start), or "" without one.
std::string AttributeAfter(const std::string& text, const std::string& element, const std::string& attribute) {
    std::smatch found;
    if (!std::regex_search(text, found, std::regex(element + "[^>]*?\\b" + attribute + "=\"([^\"]*)\""))) return "";
    return found[1];
}

Point Coordinates(const std::string& text) {
    Point point{};
    std::istringstream in(text);
    char comma = 0;
    in >> point[0] >> comma >> point[1] >> comma >> point[2];
    return point;
}

double Distance(const Point& a, const Point& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The radiance of a white diffuse surface at `surface` facing a light at `light` of the
// written intensity.
double WhiteRadiance(double intensity, const Point& light, const Point& surface) {
    const double d = Distance(light, surface);
    return kWhite * (intensity / (d * d)) / std::numbers::pi;
}

// The point emitter of the scene: its position and intensity.
struct WrittenLight {
    Point position{};
    double intensity = 0;
};

WrittenLight PointEmitter(const std::string& scene) {
    const std::string point = "<emitter type=\"point\">\\s*<point name=\"position\"";
    WrittenLight light;
    light.position = {std::stod(AttributeAfter(scene, point, "x")), std::stod(AttributeAfter(scene, point, "y")),
                      std::stod(AttributeAfter(scene, point, "z"))};
    light.intensity = std::stod(AttributeAfter(scene, "<emitter type=\"point\">[\\s\\S]*?<spectrum name=\"intensity\"", "value"));
    return light;
}

class host_model_lighting : public PluginTest {
protected:
    // Imports the model, as the command line does, and exports it; returns the scene file.
    std::string ImportAndExport(const std::string& name, const std::string& text) {
        const std::string path = temp_ / name;
        WriteFile(path, text);
        const XSI::host::ModelImportResult imported = XSI::host::ImportModel(path);
        EXPECT_TRUE(imported.ok) << imported.error;
        AddSettingsProperty();
        Press("export_vel");
        return ReadFile(temp_ / "scene.xml");
    }
};

// A cube of that edge, centred on the origin.
GltfPrimitive Cube(float edge) {
    GltfPrimitive cube = CubePrimitive();
    for (auto& position : cube.positions) {
        for (float& coordinate : position) coordinate *= edge;
    }
    return cube;
}

// A model without lights gets a sky and a key light, which gives a white surface at the centre
// of the view, facing it, a radiance that reads as white (the sky alone gives a few hundredths),
// however large the model.
TEST_F(host_model_lighting, TheKeyLightExposesAWhiteSurfaceWell) {
    for (float edge : {1.0f, 0.02f, 250.0f}) {
        SCOPED_TRACE(edge);
        GltfFile gltf;
        gltf.Node({{"name", "box"}, {"mesh", gltf.Mesh("cube", {Cube(edge)})}});
        gltf.Roots({0});
        const std::string scene = ImportAndExport("box.gltf", gltf.Text());
        EXPECT_NE(scene.find("<emitter type=\"sky\"/>"), std::string::npos) << scene;
        // The framing camera looks at the centre of the box.
        const Point centre = Coordinates(AttributeAfter(scene, "<lookAt", "target"));
        const Point eye = Coordinates(AttributeAfter(scene, "<lookAt", "origin"));
        const WrittenLight key = PointEmitter(scene);
        const double radiance = WhiteRadiance(key.intensity, key.position, centre);
        EXPECT_GE(radiance, 0.5);
        EXPECT_LE(radiance, 0.8);
        EXPECT_NEAR(Distance(key.position, centre), Distance(eye, centre), 1e-3 * edge);
        EXPECT_GT(key.position[1], eye[1]) << "above the camera";
    }
}

// A glTF light keeps the file's candela: 100 cd two units above a white floor give it the
// radiance 0.8 * 100 / 2^2 / pi, since the importer's /65 and the exporter's x65 cancel.
TEST_F(host_model_lighting, AGltfLightsCandelaReachTheFile) {
    GltfPrimitive floor;
    floor.positions = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}};
    floor.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    floor.indices = {0, 2, 1, 0, 3, 2};
    GltfFile gltf;
    gltf.Node({{"name", "floor"}, {"mesh", gltf.Mesh("floor", {floor})}});
    gltf.Node({{"name", "bulb"},
               {"translation", {0, 2, 0}},
               {"extensions", {{"KHR_lights_punctual", {{"light", gltf.Light({{"type", "point"}, {"intensity", 100}})}}}}}});
    gltf.Roots({0, 1});
    const std::string scene = ImportAndExport("room.gltf", gltf.Text());
    const WrittenLight bulb = PointEmitter(scene);
    EXPECT_EQ(AttributeAfter(scene, "<spectrum name=\"intensity\"", "value"), "100");
    EXPECT_NEAR(WhiteRadiance(bulb.intensity, bulb.position, {0, 0, 0}), kWhite * 25 / std::numbers::pi, 1e-4);
    // The model has its light: no sky, no key light.
    EXPECT_EQ(scene.find("type=\"sky\""), std::string::npos);
    EXPECT_EQ(scene.find("<emitter type=\"point\">", scene.find("<emitter type=\"point\">") + 1), std::string::npos);
}

}  // namespace
}  // namespace ostrake::testing
