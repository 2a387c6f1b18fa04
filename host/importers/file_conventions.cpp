#include "importers/file_conventions.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace XSI::host::import {
namespace {

// glTF gives angles from the axis, candela, a horizontal angle of yfov times the aspect and a
// camera position that is its node's translation over again; Collada's outer spot angle is made
// up from a falloff exponent; FBX keeps its axes and its unit (centimetres per file unit) in the
// metadata. Collada's up axis and unit assimp applies itself. glTF multiplies the base colour
// by COLOR_0, and a PLY file's colours are the only look it has; elsewhere vertex colours are
// data the material may or may not use.
constexpr FileConventions kConventions[] = {
    // format                 fov*aspect  from axis  outer  candela  axes   camera at origin  colours colour
    {"glTF2 Importer",        true,       true,      true,  true,    false, true,             true},
    {"Collada Importer",      false,      false,     false, false,   false, false,            false},
    {"Autodesk FBX Importer", false,      false,     true,  false,   true,  false,            false},
    {"Stanford Polygon Library (PLY) Importer", false, false, true, false, false, false,      true},
    {"",                      false,      false,     true,  false,   false, false,            false},
};

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

int MetadataInteger(const aiScene& scene, const char* key, int fallback) {
    int value = fallback;
    if (scene.mMetaData) scene.mMetaData->Get(key, value);
    return value;
}

double MetadataReal(const aiScene& scene, const char* key, double fallback) {
    if (!scene.mMetaData) return fallback;
    double number = fallback;
    if (scene.mMetaData->Get(key, number)) return number;
    float single = 0;
    if (scene.mMetaData->Get(key, single)) return single;
    return fallback;
}

}  // namespace

const FileConventions& ConventionsOf(const std::string& format) {
    for (const FileConventions& conventions : kConventions) {
        if (format == conventions.format) return conventions;
    }
    return kConventions[std::size(kConventions) - 1];
}

double VerticalFieldOfView(const aiCamera& camera, const FileConventions& conventions) {
    const double horizontal = camera.mHorizontalFOV;
    const double aspect = camera.mAspect > 0 ? camera.mAspect : 1.0;
    if (conventions.fovIsVerticalTimesAspect) return Degrees(horizontal / aspect);
    return Degrees(2.0 * std::atan(std::tan(horizontal / 2.0) / aspect));
}

double OrthographicHeight(const aiCamera& camera) {
    const double aspect = camera.mAspect > 0 ? camera.mAspect : 1.0;
    return 2.0 * camera.mOrthographicWidth / aspect;
}

SpotCone SpotConeOf(const aiLight& light, const FileConventions& conventions) {
    const double share = conventions.spotAnglesFromAxis ? 1.0 : 0.5;
    const double inner = Degrees(light.mAngleInnerCone) * share;
    const double outer = conventions.spotOuterAngleUsable ? Degrees(light.mAngleOuterCone) * share : inner;
    return {outer, std::max(0.0, outer - inner)};
}

double PointIntensityFactor(const FileConventions& conventions) {
    return conventions.photometricIntensity ? 1.0 / kExporterPointFactor : 1.0;
}

aiMatrix4x4 FileToHost(const aiScene& scene, const FileConventions& conventions) {
    aiMatrix4x4 matrix;
    if (!conventions.axesInMetadata) return matrix;
    // The host's X, Y and Z are the file's side, up and front axes, each with its sign.
    const int axes[3] = {MetadataInteger(scene, "CoordAxis", 0), MetadataInteger(scene, "UpAxis", 1),
                         MetadataInteger(scene, "FrontAxis", 2)};
    const int signs[3] = {MetadataInteger(scene, "CoordAxisSign", 1), MetadataInteger(scene, "UpAxisSign", 1),
                          MetadataInteger(scene, "FrontAxisSign", 1)};
    const double metres = MetadataReal(scene, "UnitScaleFactor", 1.0) / 100.0;
    bool used[3] = {false, false, false};
    for (int axis : axes) {
        if (axis < 0 || axis > 2 || used[axis]) return aiMatrix4x4();  // not an axis system: left as it is
        used[axis] = true;
    }
    ai_real* rows[3] = {&matrix.a1, &matrix.b1, &matrix.c1};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            rows[row][column] = column == axes[row] ? static_cast<ai_real>((signs[row] < 0 ? -1.0 : 1.0) * metres) : 0;
        }
    }
    return matrix;
}

}  // namespace XSI::host::import
