#pragma once
#include "../standin.h"
// Model files' transformations as the host's local transformations.
#include <assimp/scene.h>

#include "document/scene_data.h"

namespace XSI::host::import {

// Scaling, rotation (Euler degrees, X then Y then Z, as the host composes them) and translation.
struct SrtParts {
    Vec3 scaling{1, 1, 1};
    Vec3 rotation{0, 0, 0};
    Vec3 translation{0, 0, 0};
};

// The parts of a (column-vector) matrix; false when the matrix shears and has no such parts.
// Each number keeps the file's single precision, as its shortest decimal.
bool PartsOfMatrix(const aiMatrix4x4& matrix, SrtParts& parts);
// The parts of a rotation and its neighbours, with the Euler angles nearest to `previous`
// (frame by frame, so that an animated angle does not jump by a turn).
SrtParts PartsOf(const aiVector3D& scaling, const aiQuaternion& rotation, const aiVector3D& translation,
                 const Vec3* previousRotation = nullptr);

// The frame of a camera or a light: at `position`, its -Z axis along `look` and its +Y axis
// along `up` (made perpendicular; any perpendicular when `up` gives none).
aiMatrix4x4 FrameOf(const aiVector3D& position, const aiVector3D& look, const aiVector3D& up);

// A host local transformation: scaling, rotation and translation when the matrix has them, the
// matrix itself (row vectors, as the host keeps it) when it shears.
LocalTransform LocalOf(const aiMatrix4x4& matrix);
LocalTransform LocalOf(const SrtParts& parts);

}  // namespace XSI::host::import
