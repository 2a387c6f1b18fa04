#pragma once
#include <string>
#include <utility>
#include <vector>

#include "mesh_scene.h"

// A fixture for tests of hair objects: the mesh scene (which a scene needs to be exported) with
// a floor, to which a test adds hair objects.
namespace ostrake::testing {

// `hairs` hairs of `vertices` vertices each; vertex v of hair h at (h, v, 0.5).
inline XSI::host::HairData Hairs(int hairs, int vertices) {
    XSI::host::HairData data;
    for (int h = 0; h < hairs; ++h) {
        data.strandSizes.push_back(vertices);
        for (int v = 0; v < vertices; ++v) {
            data.positions.push_back({static_cast<float>(h), static_cast<float>(v), 0.5f});
        }
    }
    return data;
}

class HairSceneTest : public MeshSceneTest {
protected:
    void SetUp() override {
        MeshSceneTest::SetUp();
        AddMesh("floor", QuadMesh());
    }
    XSI::host::ObjectId AddHair(const std::string& name, XSI::host::HairData hair, int totalHairs, int percentage = 100,
                                XSI::host::ObjectId parent = XSI::host::kNoObject) {
        const XSI::host::ObjectId object =
            scene_.AddObject(parent == XSI::host::kNoObject ? scene_.Root() : parent, name, "hair");
        scene_.SetHair(object, std::move(hair));
        scene_.SetParameter(object, "TotalHairs", XSI::CValue(totalHairs));
        scene_.SetParameter(object, "RenderPercentage", XSI::CValue(percentage));
        return object;
    }
    // The hair messages, in order.
    std::vector<std::string> HairMessages() const {
        std::vector<std::string> found;
        for (const std::string& message : Messages(8)) {
            for (const char* prefix :
                 {"Segments: ", "Jump: ", "nReqChunkSize: ", "nReqHairCount: ", "nUVs: ", "Chunk: "}) {
                if (message.rfind(prefix, 0) == 0) found.push_back(message);
            }
        }
        return found;
    }
};

}  // namespace ostrake::testing
