#pragma once
#include "../standin.h"
// Where model formats, as assimp reads them, differ in what a number means: fields of view,
// spot angles, light intensities, axes and units. Every such difference is a column of one table.
#include <string>

#include <assimp/camera.h>
#include <assimp/light.h>
#include <assimp/scene.h>

namespace XSI::host::import {

struct FileConventions {
    const char* format;            // the assimp reader's name; empty for every other reader
    bool fovIsVerticalTimesAspect;  // the camera's horizontal angle is the vertical one times the aspect
    bool spotAnglesFromAxis;        // spot angles are measured from the axis, not across the cone
    bool spotOuterAngleUsable;      // the outer angle is the file's own (not derived from a falloff)
    bool photometricIntensity;      // intensities are candela (point, spot), not relative to a standard lamp
    bool axesInMetadata;            // up, front and side axes and the unit are in the scene's metadata
    bool cameraAtNodeOrigin;        // the camera's position repeats its node's translation: it is at the node's origin
    bool vertexColorsColorSurface;  // a mesh's vertex colours (its first set) are its surface's colour
};

const FileConventions& ConventionsOf(const std::string& format);

// The vertical field of view of a camera, in degrees.
double VerticalFieldOfView(const aiCamera& camera, const FileConventions& conventions);

// The height of an orthographic camera's view in scene units, the host's "orthoheight":
// assimp gives half the width (glTF's xmag) and the aspect (xmag over ymag, ymag being the
// half height).
double OrthographicHeight(const aiCamera& camera);

// A spot's cone as the host keeps it: the outer angle from the axis and the spread (the outer
// angle less the inner one), in degrees.
struct SpotCone {
    double cone = 0;
    double spread = 0;
};
SpotCone SpotConeOf(const aiLight& light, const FileConventions& conventions);

// The exporter writes a point or spot light's spectrum as its host intensity times this (W/sr).
inline constexpr double kExporterPointFactor = 65.0;

// The factor that takes a file's light intensity to the host's "intensity" of a point or spot
// light, which the exporter scales by 65 again.
double PointIntensityFactor(const FileConventions& conventions);

// The matrix that takes the file's axes and unit to the host's: Y up, right-handed, metres.
aiMatrix4x4 FileToHost(const aiScene& scene, const FileConventions& conventions);

}  // namespace XSI::host::import
