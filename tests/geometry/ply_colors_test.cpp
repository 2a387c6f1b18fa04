// A mesh whose material takes its vertex colours writes them into a PLY side file, whatever the
// OBJ/PLY switch says: red, green and blue after the other properties, in both encodings and
// both forms.
#include <gtest/gtest.h>

#include <map>

#include "mesh_scene.h"
#include "ply_file_reader.h"
#include "xsi_application.h"

namespace ostrake::testing {
namespace {

using XSI::host::MeshData;
using XSI::host::ObjectId;
using Color = std::array<float, 4>;

class PlyColorsTest : public MeshSceneTest {
protected:
    // A material whose diffuse takes the vertex colours at its reflectance.
    ObjectId PaintedMaterial() {
        const ObjectId material = scene_.AddMaterial("Painted");
        const ObjectId diffuse = scene_.AddShader(material, "Surface", "Velorin.vel_diffuse.1.0");
        scene_.ConnectPort(diffuse, "reflectance",
                           scene_.AddShader(diffuse, "Colours", "Softimage.vertexcolor.1.0", true));
        return material;
    }
    ObjectId AddPainted(const std::string& name, const MeshData& mesh) {
        const ObjectId object = AddMesh(name, mesh);
        scene_.AssignMaterial(object, PaintedMaterial());
        return object;
    }
};

// The unit quad, a colour per corner.
MeshData ColoredQuad() {
    MeshData quad = QuadMesh();
    quad.nodeColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 0.5f}};
    return quad;
}

// The colour of each position of a file's rows, as x, y, z and three colour values.
std::map<std::array<float, 3>, std::array<float, 3>> ColorsByPosition(const PlyContent& ply) {
    std::map<std::array<float, 3>, std::array<float, 3>> colors;
    for (const std::vector<float>& row : ply.rows) colors[{row[0], row[1], row[2]}] = {row[3], row[4], row[5]};
    return colors;
}

TEST_F(PlyColorsTest, TheColoursGoToAPlyFileInEitherFormAndEncoding) {
    struct Case {
        const char* label;
        int level;
        bool binary;
    };
    const Case cases[] = {{"triangles, ASCII", 0, false}, {"triangles, binary", 0, true},
                          {"subdivided, ASCII", 1, false}, {"subdivided, binary", 1, true}};
    const ObjectId quad = AddPainted("quad", ColoredQuad());
    Prepare();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Subdivide(quad, c.level);
        Set("bplybinary", c.binary);  // with "bplymesh" off
        Press("export_vel");
        EXPECT_NE(Shapes().find("<shape type=\"ply\">\n   <string name=\"filename\" value=\"scene_quad.ply\"/>"),
                  std::string::npos)
            << Shapes();
        const PlyContent ply = ReadPly(Side("scene_quad.ply"));
        ASSERT_TRUE(ply.wellFormed);
        EXPECT_EQ(ply.binary, c.binary);
        const std::vector<std::string> properties(ply.header.begin() + 4, ply.header.begin() + 10);
        EXPECT_EQ(properties, (std::vector<std::string>{"property float x", "property float y", "property float z",
                                                        "property float red", "property float green",
                                                        "property float blue"}));
        // The quad's corners keep their own colours (alpha is not written); a subdivided quad's
        // corners stay where they were.
        const auto colors = ColorsByPosition(ply);
        EXPECT_EQ(colors.at({0, 0, 0}), (std::array<float, 3>{1, 0, 0}));
        EXPECT_EQ(colors.at({1, 0, 0}), (std::array<float, 3>{0, 1, 0}));
        EXPECT_EQ(colors.at({1, 1, 0}), (std::array<float, 3>{0, 0, 1}));
        EXPECT_EQ(colors.at({0, 1, 0}), (std::array<float, 3>{1, 1, 0}));
        for (const auto& [position, color] : colors) {
            for (float channel : color) EXPECT_TRUE(channel >= 0 && channel <= 1) << channel;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(temp_ / "scene_quad.obj"));
}

TEST_F(PlyColorsTest, TheAsciiFileCarriesTheColoursAfterTheNormals) {
    MeshData triangle;
    triangle.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    triangle.polygonSizes = {3};
    triangle.polygonVertices = {0, 1, 2};
    triangle.nodeNormals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    triangle.nodeColors = {{1, 0.5f, 0.25f, 1}, {0, 0, 0, 1}, {0.125f, 1, 0, 1}};
    AddPainted("tri", triangle);
    Prepare();
    Set("smooth_mesh", true);
    Press("export_vel");
    EXPECT_EQ(Side("scene_tri.ply"),
              "ply\nformat ascii 1.0\ncomment created with Ostrake; Velorin Exporter for Autodesk Softimage\n"
              "element vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
              "property float nx\nproperty float ny\nproperty float nz\n"
              "property float red\nproperty float green\nproperty float blue\n"
              "element face 1\nproperty list uchar uint vertex_indices\nend_header\n"
              "0 0 0 0 0 1 1 0.5 0.25\n1 0 0 0 0 1 0 0 0\n0 1 0 0 0 1 0.125 1 0\n3 0 1 2\n");
}

// The binary file shares the corners of one vertex that write the same values: a vertex whose
// two polygons give it two colours is two rows.
TEST_F(PlyColorsTest, BinaryCornersOfDifferentColoursAreNotShared) {
    MeshData pair;
    pair.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    pair.polygonSizes = {3, 3};
    pair.polygonVertices = {0, 1, 2, 0, 2, 3};
    const Color white{1, 1, 1, 1}, red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    pair.nodeColors = {white, white, red, white, blue, white};
    AddPainted("pair", pair);
    MeshData plain = pair;
    plain.nodeColors.assign(6, white);
    AddPainted("plain", plain);
    Prepare();
    Set("bplybinary", true);
    Press("export_vel");
    const PlyContent split = ReadPly(Side("scene_pair.ply"));
    ASSERT_TRUE(split.wellFormed);
    EXPECT_EQ(split.vertexCount, 5);
    const PlyContent shared = ReadPly(Side("scene_plain.ply"));
    ASSERT_TRUE(shared.wellFormed);
    EXPECT_EQ(shared.vertexCount, 4);
    // Each face's corner at (1, 1, 0) names the row of its own colour.
    auto cornerColor = [&](size_t face) {
        for (uint32_t row : split.faces[face]) {
            const std::vector<float>& values = split.rows[row];
            if (values[0] == 1 && values[1] == 1) return std::array<float, 3>{values[3], values[4], values[5]};
        }
        return std::array<float, 3>{-1, -1, -1};
    };
    EXPECT_EQ(cornerColor(0), (std::array<float, 3>{1, 0, 0}));
    EXPECT_EQ(cornerColor(1), (std::array<float, 3>{0, 0, 1}));
}

// A material that takes vertex colours on a mesh without them: the mesh is written as the
// switches say, with a warning (the renderer draws such a surface black).
TEST_F(PlyColorsTest, AMeshWithoutColoursUnderAColouringMaterialIsWarnedOf) {
    AddPainted("bare", QuadMesh());
    Export();
    EXPECT_TRUE(std::filesystem::exists(temp_ / "scene_bare.obj"));
    EXPECT_TRUE(Logged("Mesh bare: its material Painted takes vertex colours, which the mesh does not have",
                       XSI::siWarningMsg));
}

// A coating whose base diffuse takes the colours: the mesh writes them as well.
TEST_F(PlyColorsTest, ANestedBaseThatTakesTheColoursWritesThemToo) {
    const ObjectId material = scene_.AddMaterial("Lacquer");
    const ObjectId coating = scene_.AddShader(material, "Coat", "Velorin.vel_coating.1.0");
    const ObjectId base = scene_.AddShader(coating, "Base", "Velorin.vel_diffuse.1.0");
    scene_.ConnectPort(coating, "matbase", base);
    scene_.ConnectPort(base, "reflectance", scene_.AddShader(base, "Colours", "Softimage.vertexcolor.1.0", true));
    scene_.AssignMaterial(AddMesh("quad", ColoredQuad()), material);
    Export();
    const PlyContent ply = ReadPly(Side("scene_quad.ply"));
    ASSERT_TRUE(ply.wellFormed);
    EXPECT_EQ(ColorsByPosition(ply).at({0, 1, 0}), (std::array<float, 3>{1, 1, 0}));
}

// A mesh with colours whose material does not take them writes no colours.
TEST_F(PlyColorsTest, ColoursThatNoMaterialTakesAreNotWritten) {
    AddMesh("quad", ColoredQuad());
    Prepare();
    Set("bplymesh", true);
    Press("export_vel");
    EXPECT_EQ(Side("scene_quad.ply").find("red"), std::string::npos);
}

}  // namespace
}  // namespace ostrake::testing
