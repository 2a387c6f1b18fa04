#include "importers/scene_defaults.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "importers/file_conventions.h"
#include "importers/file_text.h"
#include "importers/transform_parts.h"
#include "xsi_kinematics.h"

namespace XSI::host::import {
namespace {

constexpr double kFramingFieldOfView = 40.0;
// The view direction from the target towards the camera: in front, above and to the right.
constexpr Vec3 kFramingDirection{0.45, 0.35, 0.82};
// The key light comes from the camera's side, lifted up and to the left of the view by this
// much of the camera's up and right axes, at the camera's distance from the centre.
constexpr double kKeyLift = 0.7;
// What the key light gives a white diffuse surface facing it: a radiance that reads as a well
// exposed white, where the sky alone gives a few hundredths.
constexpr double kKeyRadiance = 0.6;
constexpr double kWhiteAlbedo = 0.8;

MATH::CTransformation Global(SceneBuilder& builder, ObjectId object) {
    return KinematicState(builder.Ref(object), true).GetTransform();
}

struct Box {
    Vec3 low{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    Vec3 high{-low[0], -low[1], -low[2]};
    bool Empty() const { return low[0] > high[0]; }
};

void AddMesh(const Document& document, ObjectId object, const MATH::CTransformation& toWorld, Box& box) {
    const Node& node = document.At(object);
    if (node.primitive == kNoObject || !document.At(node.primitive).mesh) return;
    const MeshData& mesh = *document.At(node.primitive).mesh;
    if (mesh.polygonSizes.empty()) return;
    for (const Vec3& p : mesh.positions) {
        MATH::CVector3 world;
        world.MulByTransformation(MATH::CVector3(p[0], p[1], p[2]), toWorld);
        const double v[3] = {world.GetX(), world.GetY(), world.GetZ()};
        for (int j = 0; j < 3; ++j) {
            box.low[j] = std::min(box.low[j], v[j]);
            box.high[j] = std::max(box.high[j], v[j]);
        }
    }
}

// The polygon meshes below an object, each with its global transformation.
void CollectMeshes(SceneBuilder& builder, ObjectId object,
                   std::vector<std::pair<ObjectId, MATH::CTransformation>>& meshes) {
    const Node& node = builder.Doc().At(object);
    if (node.type == "polymsh") meshes.push_back({object, Global(builder, object)});
    for (ObjectId child : node.children) CollectMeshes(builder, child, meshes);
}

void Extend(SceneBuilder& builder, ObjectId object, Box& box) {
    const Document& document = builder.Doc();
    const Node& node = document.At(object);
    if (node.type == "polymsh") AddMesh(document, object, Global(builder, object), box);
    // An instance shows its master's meshes moved from the master's place to its own (a master
    // that cannot be undone, of scale 0, shows nothing).
    MATH::CTransformation fromMaster = node.master != kNoObject ? Global(builder, node.master) : MATH::CTransformation();
    if (node.cls == NodeClass::Model && node.modelKind == 2 && node.master != kNoObject && fromMaster.InvertInPlace()) {
        fromMaster.MulInPlace(Global(builder, object));
        std::vector<std::pair<ObjectId, MATH::CTransformation>> meshes;
        CollectMeshes(builder, node.master, meshes);
        for (auto& [mesh, global] : meshes) AddMesh(document, mesh, global.MulInPlace(fromMaster), box);
    }
    for (ObjectId child : node.children) Extend(builder, child, box);
}

Vec3 Normalized(const Vec3& v) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / length, v[1] / length, v[2] / length};
}

Vec3 Cross(const Vec3& a, const Vec3& b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }

Vec3 Along(const Vec3& from, const Vec3& direction, double distance) {
    return {from[0] + direction[0] * distance, from[1] + direction[1] * distance, from[2] + direction[2] * distance};
}

// The framing camera's view of the scene: the centre of the box, the distance at which the
// box's bounding sphere fills the field of view, and the camera's axes (back: from the centre
// towards the camera; up as near the world's up as the view allows).
struct Framing {
    Vec3 centre{}, back{}, right{}, up{};
    double distance = 0;
};

std::optional<Framing> FramingOf(SceneBuilder& builder) {
    Box box;
    Extend(builder, builder.Root(), box);
    if (box.Empty()) return std::nullopt;
    Framing framing;
    framing.centre = {(box.low[0] + box.high[0]) / 2, (box.low[1] + box.high[1]) / 2, (box.low[2] + box.high[2]) / 2};
    const double dx = box.high[0] - box.low[0], dy = box.high[1] - box.low[1], dz = box.high[2] - box.low[2];
    const double radius = std::max(0.5 * std::sqrt(dx * dx + dy * dy + dz * dz), 1e-3);
    framing.distance = radius / std::sin(kFramingFieldOfView / 2 * std::numbers::pi / 180);
    framing.back = Normalized(kFramingDirection);
    framing.right = Normalized(Cross({0, 1, 0}, framing.back));
    framing.up = Cross(framing.back, framing.right);
    return framing;
}

// The key light's intensity: a white diffuse surface (albedo 0.8) at the centre, facing the
// light, gets the radiance kKeyRadiance. The exporter writes a point light's intensity times
// 65 (W/sr); at distance d that gives the irradiance I / d^2 and the radiance 0.8 E / pi.
double KeyLightIntensity(double distance) {
    return kKeyRadiance * std::numbers::pi * distance * distance / (kWhiteAlbedo * kExporterPointFactor);
}

}  // namespace

bool AddFramingCamera(SceneBuilder& builder) {
    const std::optional<Framing> framing = FramingOf(builder);
    if (!framing) return false;
    const Vec3& right = framing->right;
    const Vec3& up = framing->up;
    const Vec3& back = framing->back;
    const Vec3 position = Along(framing->centre, back, framing->distance);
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
    const Vec3& centre = framing->centre;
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

bool AddKeyLight(SceneBuilder& builder) {
    const std::optional<Framing> framing = FramingOf(builder);
    if (!framing) return false;
    const Vec3 &back = framing->back, &up = framing->up, &right = framing->right;
    const Vec3 key = Normalized({back[0] + kKeyLift * (up[0] - right[0]), back[1] + kKeyLift * (up[1] - right[1]),
                                 back[2] + kKeyLift * (up[2] - right[2])});
    const Vec3 position = Along(framing->centre, key, framing->distance);
    const ObjectId light = builder.AddObject(builder.Root(), "Default_Key_Light", "light");
    SrtParts at;
    at.translation = {FileNumber(static_cast<float>(position[0])), FileNumber(static_cast<float>(position[1])),
                      FileNumber(static_cast<float>(position[2]))};
    builder.SetTransform(light, LocalOf(at));
    builder.SetParameter(light, "Type", CValue(0));
    const ObjectId shader = builder.AddShader(light, "Default_Key_Light_shader", "Softimage.soft_light.1.0");
    builder.SetParameter(shader, "intensity", CValue(FileNumber(static_cast<float>(KeyLightIntensity(framing->distance)))));
    return true;
}

}  // namespace XSI::host::import
