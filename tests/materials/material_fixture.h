#pragma once
#include <string>

#include "materials/material_state.h"
#include "builder/scene_builder.h"
#include "support/section_writer_test.h"
#include "xsi_material.h"
#include "xsi_shader.h"

namespace ostrake::testing {

// A scene under construction whose materials the tests fill: each material made here has a
// mesh that uses it.
class MaterialTest : public SectionWriterTest {
protected:
    using ObjectId = XSI::host::ObjectId;

    // A library material with one user.
    ObjectId UsedMaterial(const std::string& name) {
        ObjectId material = scene_.AddMaterial(name);
        scene_.AssignMaterial(scene_.AddObject(scene_.Root(), name + "_user", "polymsh"), material);
        return material;
    }
    ObjectId Shader(ObjectId owner, const std::string& name, const std::string& shaderId) {
        return scene_.AddShader(owner, name, "Velorin." + shaderId + ".1.0");
    }
    // An image texture node connected to a port of the shader.
    ObjectId ImageAt(ObjectId shader, const std::string& port, const std::string& name, const std::string& path) {
        ObjectId texture = scene_.AddShader(shader, name, "Softimage.txt2d-image-explicit.1.0", true);
        scene_.SetImageClip(texture, path);
        scene_.ConnectPort(shader, port, texture);
        return texture;
    }
    // A shader connected to a port of another.
    ObjectId NodeAt(ObjectId shader, const std::string& port, const std::string& name, const std::string& progId,
                    bool isTexture = false) {
        ObjectId node = scene_.AddShader(shader, name, progId, isTexture);
        scene_.ConnectPort(shader, port, node);
        return node;
    }
    void Set(ObjectId owner, const std::string& name, const XSI::CValue& value) { scene_.SetParameter(owner, name, value); }
    using PluginTest::Set;

    // Starts a materials export by hand, for the writers called alone.
    void BeginMaterial(ObjectId material) {
        NewRecord();
        ResetMaterialState();
        MaterialState().currentMaterial = XSI::Material(scene_.Ref(material));
    }
    XSI::Shader ShaderOf(ObjectId shader) const { return XSI::Shader(scene_.Ref(shader)); }

    XSI::host::SceneBuilder scene_;
};

}  // namespace ostrake::testing
