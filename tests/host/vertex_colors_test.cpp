// A model painted with vertex colours, imported and exported: the colours reach the renderer's
// PLY file, which another reader (assimp) reads back with the colours of the model's file.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include "importers/model_import.h"
#include "model_files.h"
#include "support/files.h"
#include "support/plugin_test.h"

namespace ostrake::testing {
namespace {

using Position = std::array<float, 3>;
using Color = std::array<float, 4>;

class host_vertex_colors : public PluginTest {};

// Each face of the cube a colour of its own, so that a corner's colour says which face it is of.
GltfPrimitive PaintedCube(int material) {
    GltfPrimitive cube = CubePrimitive(material);
    const Color faces[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};
    for (size_t vertex = 0; vertex < cube.positions.size(); ++vertex) cube.colors.push_back(faces[vertex / 4]);
    return cube;
}

// The colours of the rows at each position, as assimp reads a file back (its colours, its
// positions, and no post-processing).
std::map<Position, std::set<std::array<float, 3>>> ColorsReadBack(const std::string& path, std::string& error) {
    std::map<Position, std::set<std::array<float, 3>>> colors;
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, 0);
    if (!scene || scene->mNumMeshes != 1 || !scene->mMeshes[0]->HasVertexColors(0)) {
        error = scene ? "no mesh with colours" : importer.GetErrorString();
        return colors;
    }
    const aiMesh& mesh = *scene->mMeshes[0];
    for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
        const aiVector3D& p = mesh.mVertices[i];
        const aiColor4D& c = mesh.mColors[0][i];
        colors[{p.x, p.y, p.z}].insert({c.r, c.g, c.b});
    }
    return colors;
}

TEST_F(host_vertex_colors, APaintedCubeExportsItsColoursToAPlyFileThatReadsBack) {
    GltfFile gltf;
    const int material = gltf.Material({{"name", "paint"}, {"pbrMetallicRoughness", {{"metallicFactor", 0}}}});
    const GltfPrimitive cube = PaintedCube(material);
    gltf.Node({{"name", "cube"}, {"mesh", gltf.Mesh("cube", {cube})}});
    gltf.Roots({0});
    WriteFile(temp_.Path() / "painted.gltf", gltf.Text());
    const XSI::host::ModelImportResult imported = XSI::host::ImportModel(temp_ / "painted.gltf");
    ASSERT_TRUE(imported.ok) << imported.error;

    // What the file says: each position, the colours of the faces that meet there.
    std::map<Position, std::set<std::array<float, 3>>> expected;
    for (size_t i = 0; i < cube.positions.size(); ++i) {
        expected[cube.positions[i]].insert({cube.colors[i][0], cube.colors[i][1], cube.colors[i][2]});
    }

    AddSettingsProperty();
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "ASCII");
        Set("bplybinary", binary);
        Press("export_vel");
        const std::string scene = ReadFile(temp_ / "scene.xml");
        EXPECT_NE(scene.find("<bsdf type=\"diffuse\" id=\"paint_vertex_colors\">\n"
                             "\t\t<texture type=\"vertexcolors\" name=\"reflectance\"/>\n"),
                  std::string::npos)
            << scene;
        EXPECT_NE(scene.find("<shape type=\"ply\">\n   <string name=\"filename\" value=\"scene_cube.ply\"/>\n"
                             "   <ref id=\"paint_vertex_colors\"/>"),
                  std::string::npos)
            << scene;
        std::string error;
        EXPECT_EQ(ColorsReadBack(temp_ / "scene_cube.ply", error), expected) << error;
    }
}

}  // namespace
}  // namespace ostrake::testing
