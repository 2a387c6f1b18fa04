#pragma once
// Small models written by the tests: glTF files built in code (buffers embedded as base64), and
// the reading back of an imported scene.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "document/document.h"
#include "xsi_math.h"
#include "xsi_x3dobject.h"

namespace ostrake::testing {

using Json = nlohmann::json;

struct GltfPrimitive {
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<float, 3>> normals;   // empty, or one per position
    std::vector<std::array<float, 2>> uvs;       // empty, or one per position
    std::vector<std::array<float, 4>> colors;    // COLOR_0: empty, or one per position
    std::vector<uint32_t> indices;               // triangles
    int material = -1;
};

// A unit cube centred on the origin: 24 vertices (four per face, with the face's normal and UVs)
// and 12 triangles.
GltfPrimitive CubePrimitive(int material = -1);

class GltfFile {
public:
    GltfFile();
    int Mesh(const std::string& name, const std::vector<GltfPrimitive>& primitives);
    // Adds a node; `node` is its glTF object (name, mesh, children, translation, ...).
    int Node(Json node);
    // The scene's top nodes.
    void Roots(std::vector<int> nodes);
    int Material(Json material);
    int Camera(Json camera);
    int Light(Json light);  // KHR_lights_punctual
    // A texture of an image in the file itself (PNG bytes) or in a file (uri).
    int EmbeddedTexture(const std::string& png);
    int FileTexture(const std::string& uri);
    // One animation channel of the first animation: keys at `times` (seconds), `values` of the
    // path's width (3 for translation and scale, 4 for rotation).
    void Channel(int node, const std::string& path, const std::vector<float>& times, const std::vector<float>& values);
    void Extension(const std::string& name);

    std::string Text() const;

private:
    int Accessor(const std::vector<float>& values, int width, bool vertexData);
    int View(const std::string& bytes, int target);

    Json document_;
    std::string buffer_;
};

// A PNG image of one pixel.
std::string OnePixelPng();

// The global transformation of an object at the current frame, or at `frame`.
XSI::MATH::CTransformation Global(const XSI::X3DObject& object, double frame = XSI::kCurrentTimeMarker);
// The children of an object by name, in order.
std::vector<std::string> ChildNames(const XSI::X3DObject& object);

}  // namespace ostrake::testing
