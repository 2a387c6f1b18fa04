#include "importers/scene_defaults.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "importers/file_text.h"
#include "importers/transform_parts.h"
#include "xsi_kinematics.h"

namespace XSI::host::import {
namespace {

using Matrix = std::array<double, 16>;  // the host's row-vector form, row by row

constexpr double kFramingFieldOfView = 40.0;
// The view direction from the target towards the camera: in front, above and to the right.
constexpr Vec3 kFramingDirection{0.45, 0.35, 0.82};

Matrix GlobalMatrix(SceneBuilder& builder, ObjectId object) {
    const MATH::CMatrix4 m = KinematicState(builder.Ref(object), true).GetTransform().GetMatrix4();
    Matrix matrix{};
    for (int i = 0; i < 16; ++i) matrix[static_cast<size_t>(i)] = m.GetValue(i / 4, i % 4);
    return matrix;
}

Matrix Product(const Matrix& a, const Matrix& b) {
    Matrix c{};
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 4; ++k) {
            for (int j = 0; j < 4; ++j) c[r * 4 + j] += a[r * 4 + k] * b[k * 4 + j];
        }
    }
    return c;
}

// The inverse of an affine row-vector matrix (last column 0, 0, 0, 1).
Matrix AffineInverse(const Matrix& m) {
    const double a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9], i = m[10];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (det == 0) return Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double inv[9] = {(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det,
                           (f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det,
                           (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det};
    Matrix r{inv[0], inv[1], inv[2], 0, inv[3], inv[4], inv[5], 0, inv[6], inv[7], inv[8], 0, 0, 0, 0, 1};
    for (int j = 0; j < 3; ++j) r[12 + j] = -(m[12] * inv[j] + m[13] * inv[3 + j] + m[14] * inv[6 + j]);
    return r;
}

struct Box {
    Vec3 low{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    Vec3 high{-low[0], -low[1], -low[2]};
    bool Empty() const { return low[0] > high[0]; }
};

void AddMesh(const Document& document, ObjectId object, const Matrix& toWorld, Box& box) {
    const Node& node = document.At(object);
    if (node.primitive == kNoObject || !document.At(node.primitive).mesh) return;
    const MeshData& mesh = *document.At(node.primitive).mesh;
    if (mesh.polygonSizes.empty()) return;
    for (const Vec3& p : mesh.positions) {
        for (int j = 0; j < 3; ++j) {
            const double v = p[0] * toWorld[j] + p[1] * toWorld[4 + j] + p[2] * toWorld[8 + j] + toWorld[12 + j];
            box.low[j] = std::min(box.low[j], v);
            box.high[j] = std::max(box.high[j], v);
        }
    }
}

// The polygon meshes below an object, each with its global matrix.
void CollectMeshes(SceneBuilder& builder, ObjectId object, std::vector<std::pair<ObjectId, Matrix>>& meshes) {
    const Node& node = builder.Doc().At(object);
    if (node.type == "polymsh") meshes.push_back({object, GlobalMatrix(builder, object)});
    for (ObjectId child : node.children) CollectMeshes(builder, child, meshes);
}

void Extend(SceneBuilder& builder, ObjectId object, Box& box) {
    const Document& document = builder.Doc();
    const Node& node = document.At(object);
    if (node.type == "polymsh") AddMesh(document, object, GlobalMatrix(builder, object), box);
    // An instance shows its master's meshes moved from the master's place to its own.
    if (node.cls == NodeClass::Model && node.modelKind == 2 && node.master != kNoObject) {
        const Matrix fromMaster = Product(AffineInverse(GlobalMatrix(builder, node.master)), GlobalMatrix(builder, object));
        std::vector<std::pair<ObjectId, Matrix>> meshes;
        CollectMeshes(builder, node.master, meshes);
        for (const auto& [mesh, global] : meshes) AddMesh(document, mesh, Product(global, fromMaster), box);
    }
    for (ObjectId child : node.children) Extend(builder, child, box);
}

Vec3 Normalized(const Vec3& v) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / length, v[1] / length, v[2] / length};
}

Vec3 Cross(const Vec3& a, const Vec3& b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }

}  // namespace

bool AddFramingCamera(SceneBuilder& builder) {
    Box box;
    Extend(builder, builder.Root(), box);
    if (box.Empty()) return false;
    const Vec3 centre{(box.low[0] + box.high[0]) / 2, (box.low[1] + box.high[1]) / 2, (box.low[2] + box.high[2]) / 2};
    const double dx = box.high[0] - box.low[0], dy = box.high[1] - box.low[1], dz = box.high[2] - box.low[2];
    const double radius = std::max(0.5 * std::sqrt(dx * dx + dy * dy + dz * dz), 1e-3);
    const double distance = radius / std::sin(kFramingFieldOfView / 2 * std::numbers::pi / 180);
    const Vec3 back = Normalized(kFramingDirection);
    const Vec3 position{centre[0] + back[0] * distance, centre[1] + back[1] * distance, centre[2] + back[2] * distance};

    // The camera's axes: -Z towards the centre, +Y as near the world's up as the view allows.
    const Vec3 right = Normalized(Cross({0, 1, 0}, back));
    const Vec3 up = Cross(back, right);
    const aiMatrix4x4 frame(static_cast<ai_real>(right[0]), static_cast<ai_real>(up[0]), static_cast<ai_real>(back[0]),
                            static_cast<ai_real>(position[0]), static_cast<ai_real>(right[1]), static_cast<ai_real>(up[1]),
                            static_cast<ai_real>(back[1]), static_cast<ai_real>(position[1]), static_cast<ai_real>(right[2]),
                            static_cast<ai_real>(up[2]), static_cast<ai_real>(back[2]), static_cast<ai_real>(position[2]), 0, 0, 0, 1);

    const ObjectId rig = builder.AddObject(builder.Root(), "Framing_Camera_Root", "CameraRoot");
    const ObjectId camera = builder.AddObject(rig, "Framing_Camera", "camera");
    builder.SetTransform(camera, LocalOf(frame));
    builder.SetParameter(camera, "fov", CValue(kFramingFieldOfView));
    builder.SetParameter(camera, "fovtype", CValue(0));
    const ObjectId interest = builder.AddObject(rig, "Framing_Camera_Interest", "CameraInterest");
    SrtParts at;
    at.translation = {FileNumber(static_cast<float>(centre[0])), FileNumber(static_cast<float>(centre[1])),
                      FileNumber(static_cast<float>(centre[2]))};
    builder.SetTransform(interest, LocalOf(at));
    return true;
}

void AddDefaultSky(SceneBuilder& builder) {
    const ObjectId sky = builder.AddObject(builder.Root(), "Default_Sky", "light");
    builder.SetParameter(sky, "Type", CValue(1));
    builder.AddShader(sky, "Default_Sky_shader", "Softimage.soft_light.1.0");
}

}  // namespace XSI::host::import
