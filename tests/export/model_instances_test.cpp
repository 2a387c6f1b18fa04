#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <tuple>
#include <string>
#include <vector>

#include "geometry/body_test_support.h"
#include "geometry/mesh_scene.h"
#include "settings/record/export_settings.h"
#include "xsi_kinematics.h"
#include "xsi_x3dobject.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;
using XSI::MATH::CVector3;
using XSI::host::ObjectId;

std::string ShapeText(const std::string& file) {
    return "\n<shape type=\"obj\">\n   <string name=\"filename\" value=\"" + file +
           "\"/>\n   <ref id=\"Scene_Material\"/>\n</shape>\n";
}

// The 16 numbers of a matrix line, written column by column, back as rows of a row-vector matrix.
std::array<std::array<double, 4>, 4> MatrixOf(const std::string& text) {
    const size_t start = text.find("<matrix value=\"");
    EXPECT_NE(start, std::string::npos) << text;
    std::istringstream in(text.substr(start + 15));
    std::array<std::array<double, 4>, 4> m{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) in >> m[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    return m;
}

CVector3 Apply(const std::array<std::array<double, 4>, 4>& m, const CVector3& p) {
    double out[3];
    for (size_t c = 0; c < 3; ++c) out[c] = p.GetX() * m[0][c] + p.GetY() * m[1][c] + p.GetZ() * m[2][c] + m[3][c];
    return CVector3(out[0], out[1], out[2]);
}

std::vector<CVector3> ObjVertices(const std::string& obj) {
    std::vector<CVector3> vertices;
    for (const std::string& line : LinesStarting(obj, "v")) {
        std::istringstream in(line.substr(2));
        double x, y, z;
        in >> x >> y >> z;
        vertices.emplace_back(x, y, z);
    }
    return vertices;
}

bool Near(const CVector3& a, const CVector3& b) {
    return std::fabs(a.GetX() - b.GetX()) < 1e-9 && std::fabs(a.GetY() - b.GetY()) < 1e-9 &&
           std::fabs(a.GetZ() - b.GetZ()) < 1e-9;
}

class ModelInstancesTest : public MeshSceneTest {
protected:
    ObjectId AddModel(const std::string& name, int kind = 0, ObjectId master = XSI::host::kNoObject,
                      ObjectId parent = XSI::host::kNoObject) {
        const ObjectId model = scene_.AddObject(parent == XSI::host::kNoObject ? scene_.Root() : parent, name, "#model");
        scene_.SetModel(model, kind, master);
        return model;
    }
    // The scene file after its mesh section's last top-level mesh: the instance section.
    std::string InstanceSection() const {
        const std::string scene = ReadFile(temp_ / "scene.xml");
        const size_t first = scene.find("\n<shape type=\"shapegroup\"");
        const size_t instance = scene.find("\n<shape type=\"instance\"");
        const size_t from = std::min(first, instance);
        return from == std::string::npos ? std::string() : scene.substr(from, scene.rfind("</scene>") - from);
    }
};

// A master and its instance, both away from the origin, turned and scaled: one group of the
// two world-space meshes with no transform of its own, and an instance whose toWorld carries
// them to where the instance's own children would stand.
TEST_F(ModelInstancesTest, GroupOfWorldSpaceMeshesAndAnInstanceThatPlacesThem) {
    const ObjectId robot = AddModel("Robot");
    scene_.SetSRT(robot, {2, 2, 2}, {0, 30, 0}, {5, 0, -2});
    const ObjectId body = AddMesh("body", CubeMesh(), robot);
    scene_.SetSRT(body, {1, 1, 1}, {0, 0, 0}, {0, 1, 0});
    const ObjectId arm = AddMesh("arm", QuadMesh(), robot);
    scene_.SetSRT(arm, {0.5, 1, 1}, {0, 0, 45}, {1, 0, 0});
    const ObjectId copy = AddModel("Robot_copy", 2, robot);
    scene_.SetSRT(copy, {0.5, 0.5, 0.5}, {10, -60, 0}, {-3, 1, 4});
    Export();

    const std::string section = InstanceSection();
    const std::string group = "\n<shape type=\"shapegroup\" id=\"Robot\">\n" + ShapeText("scene_body.obj") +
                              ShapeText("scene_arm.obj") + "\n</shape> <!-- End Group: Robot -->\n";
    ASSERT_EQ(section.substr(0, group.size()), group);
    const std::string instance = section.substr(group.size());
    EXPECT_TRUE(instance.starts_with("\n<shape type=\"instance\">\n\t<ref id=\"Robot\"/>\n\t<transform name=\"toWorld\">\n\t\t<matrix value=\""))
        << instance;
    EXPECT_TRUE(instance.ends_with("\"/>\n\t</transform>\n</shape>\n\n<!-- Object instance: Robot_copy -->\n")) << instance;

    const auto toWorld = MatrixOf(instance);
    const XSI::MATH::CTransformation placed = XSI::X3DObject(scene_.Ref(copy)).GetKinematics().GetGlobal().GetTransform();
    for (const auto& [child, file, positions] :
         {std::tuple{body, "scene_body.obj", CubeMesh().positions}, std::tuple{arm, "scene_arm.obj", QuadMesh().positions}}) {
        const XSI::MATH::CTransformation local = XSI::X3DObject(scene_.Ref(child)).GetKinematics().GetLocal().GetTransform();
        std::vector<CVector3> expected;
        for (const XSI::host::Vec3& p : positions) {
            CVector3 point(p[0], p[1], p[2]);
            expected.push_back(point.MulByTransformationInPlace(local).MulByTransformationInPlace(placed));
        }
        const std::vector<CVector3> written = ObjVertices(Side(file));
        ASSERT_FALSE(written.empty()) << file;
        for (const CVector3& vertex : written) {
            const CVector3 moved = Apply(toWorld, vertex);
            EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [&](const CVector3& e) { return Near(e, moved); }))
                << file << ": " << moved.GetX() << " " << moved.GetY() << " " << moved.GetZ();
        }
    }
    EXPECT_EQ(CountLogged("Instance master number: 0", 8), 1);
    EXPECT_EQ(CountLogged("Instance number: 0", 8), 1);
    EXPECT_FALSE(Settings().over_geo);

    // The scale, rotate and translate form for the instance; the group stays as it was.
    Set("use_hidden_surf", true);
    Export();
    const std::string trs = InstanceSection();
    EXPECT_EQ(trs.substr(0, group.size()), group);
    EXPECT_NE(trs.find("\t<transform name=\"toWorld\">\n\t\t<scale x=\"0.25\" y=\"0.25\" z=\"0.2"), std::string::npos) << trs;
    EXPECT_NE(trs.find("/>\n\t\t<rotate x=\""), std::string::npos) << trs;
    EXPECT_EQ(trs.find("<matrix"), std::string::npos);
}

// A hidden master that an instance uses still gets its group, and the side files that the
// mesh section skipped are written for it; over_geo from the page keeps them from being
// written and has its value again afterwards.
TEST_F(ModelInstancesTest, HiddenMasterOfAnInstanceStillGetsItsGroupAndSideFiles) {
    AddMesh("floor", QuadMesh());
    const ObjectId hidden = AddModel("Hidden");
    scene_.SetVisibility(hidden, false, false);
    const ObjectId box = AddMesh("box", CubeMesh(), hidden);
    scene_.SetVisibility(box, false, false);
    const ObjectId unused = AddModel("Unused");
    scene_.SetVisibility(unused, false, false);
    AddMesh("ghost", CubeMesh(), unused);
    AddModel("Hidden_copy", 2, hidden);
    Prepare();
    Set("use_hidden_obj", false);
    Export();
    const std::string section = InstanceSection();
    EXPECT_TRUE(section.starts_with("\n<shape type=\"shapegroup\" id=\"Hidden\">\n" + ShapeText("scene_box.obj"))) << section;
    EXPECT_NE(section.find("<ref id=\"Hidden\"/>"), std::string::npos);
    EXPECT_EQ(section.find("Unused"), std::string::npos);
    EXPECT_EQ(ObjVertices(Side("scene_box.obj")).size(), 36u);
    // The ghost is a visible mesh: the mesh section wrote it, and its hidden model no group.
    EXPECT_TRUE(fs::exists(temp_ / "scene_ghost.obj"));

    fs::remove(temp_ / "scene_box.obj");
    Set("over_geo", true);
    Export();
    EXPECT_FALSE(fs::exists(temp_ / "scene_box.obj"));
    EXPECT_NE(InstanceSection().find(ShapeText("scene_box.obj")), std::string::npos);
    EXPECT_TRUE(Settings().over_geo);
}

// Only polygon meshes go into a group; an instance whose master has no group is left out with
// a warning; a reference model is only logged.
TEST_F(ModelInstancesTest, WhatHasNoGroupIsLeftOutAndSaidSo) {
    const ObjectId mixed = AddModel("Mixed");
    AddMesh("part", QuadMesh(), mixed);
    scene_.AddObject(mixed, "patch", "surfmsh");
    AddModel("Nested", 0, XSI::host::kNoObject, mixed);
    const ObjectId empty = AddModel("Empty");
    scene_.AddObject(empty, "handle", "null");
    const ObjectId reference = AddModel("Ref", 1);
    AddModel("Empty_copy", 2, empty);
    AddModel("Ref_copy", 2, reference);
    AddModel("Instance_copy", 2, AddModel("Mixed_copy", 2, mixed));
    AddMesh("floor", QuadMesh());
    Export();

    const std::string section = InstanceSection();
    EXPECT_TRUE(section.starts_with("\n<shape type=\"shapegroup\" id=\"Mixed\">\n" + ShapeText("scene_part.obj") +
                                    "\n</shape> <!-- End Group: Mixed -->\n"))
        << section;
    EXPECT_EQ(section.find("shapegroup", 20), std::string::npos);  // no other group
    // Only Mixed_copy is written: the instance of an instance has no group to refer to.
    EXPECT_EQ(LinesStarting(section, "<shape").size(), 3u) << section;
    EXPECT_NE(section.find("<ref id=\"Mixed\"/>\n\t<transform name=\"toWorld\">"), std::string::npos);
    EXPECT_TRUE(Logged("Referenced Model", 8));
    EXPECT_TRUE(Logged("Group Mixed: patch is not a polygon mesh and is left out of the group", 8));
    EXPECT_TRUE(Logged("Group Mixed: Nested is not a polygon mesh and is left out of the group", 8));
    EXPECT_TRUE(Logged("Group Empty: no polygon mesh among its children, no group is written", 8));
    EXPECT_EQ(Messages(4), (std::vector<std::string>{
                               "Object type [ surfmsh ], named [ patch ], is left out: surface meshes are not exported",
                               "Instance Empty_copy: its master Empty has no group, nothing is written for it",
                               "Instance Ref_copy: its master Ref has no group, nothing is written for it",
                               "Instance Instance_copy: its master Mixed_copy has no group, nothing is written for it",
                           }));
}

TEST_F(ModelInstancesTest, SceneWithoutModelsHasNoInstanceSection) {
    AddMesh("floor", QuadMesh());
    Export();
    EXPECT_EQ(InstanceSection(), "");
    for (const std::string& message : Messages()) EXPECT_EQ(message.find("Instance"), std::string::npos) << message;
}

}  // namespace
}  // namespace ostrake::testing
