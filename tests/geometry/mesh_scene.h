#pragma once
#include <string>

#include "builder/scene_builder.h"
#include "support/plugin_test.h"
#include "support/test_meshes.h"

// A fixture for tests that export meshes the way the page does: a scene with a camera rig to
// which a test adds meshes, then the settings property and the "Export" button.
namespace ostrake::testing {

class MeshSceneTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        XSI::host::ObjectId rig = scene_.AddObject(scene_.Root(), "Camera_Root", "CameraRoot");
        XSI::host::ObjectId camera = scene_.AddObject(rig, "Camera", "camera");
        scene_.SetSRT(camera, {1, 1, 1}, {0, 0, 0}, {0, 2, 10});
        scene_.AddObject(rig, "Camera_Interest", "CameraInterest");
    }

    XSI::host::ObjectId AddMesh(const std::string& name, const XSI::host::MeshData& mesh,
                                XSI::host::ObjectId parent = XSI::host::kNoObject) {
        XSI::host::ObjectId object = scene_.AddObject(parent == XSI::host::kNoObject ? scene_.Root() : parent, name, "polymsh");
        scene_.SetMesh(object, mesh);
        return object;
    }
    // The render subdivision level of the object's "Geometry Approximation".
    XSI::host::ObjectId Subdivide(XSI::host::ObjectId object, int level) {
        XSI::host::ObjectId approximation = scene_.AddProperty(object, "Geometry Approximation");
        scene_.SetParameter(approximation, "gapproxmordrsl", XSI::CValue(level), XSI::CValue::siInt4);
        return approximation;
    }
    // A material whose rough dielectric is anisotropic, so its meshes write generated UVs.
    XSI::host::ObjectId AnisotropicMaterial() {
        const XSI::host::ObjectId brushed = scene_.AddMaterial("Brushed");
        const XSI::host::ObjectId metal = scene_.AddShader(brushed, "Metal", "Velorin.vel_dielectric.1.0");
        scene_.SetParameter(metal, "rough", true);
        scene_.SetParameter(metal, "distrib", 3);
        scene_.SetParameter(metal, "alphaU", 0.05);
        scene_.SetParameter(metal, "alphaV", 0.3);
        return brushed;
    }
    // Activates the scene and adds the settings property, once; fileExport is temp_/scene.xml.
    void Prepare() {
        if (prepared_) return;
        scene_.Activate();
        AddSettingsProperty();
        prepared_ = true;
    }
    void Export() {
        Prepare();
        Press("export_vel");
    }
    std::string Side(const std::string& name) const { return ReadFile(temp_ / name); }
    // The scene file's shape elements, from the first one to the closing tag.
    std::string Shapes() const { return SceneFrom("\n<shape "); }
    // A scene file from the first place that `start` stands to the closing tag; empty when
    // `start` is not there.
    std::string SceneFrom(const std::string& start, const std::string& file = "scene.xml") const {
        const std::string scene = ReadFile(temp_ / file);
        const size_t first = scene.find(start);
        return first == std::string::npos ? std::string() : scene.substr(first, scene.rfind("</scene>") - first);
    }

    XSI::host::SceneBuilder scene_;
    bool prepared_ = false;
};

}  // namespace ostrake::testing
