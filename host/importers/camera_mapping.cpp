/*
 * Turns an assimp camera into a small rig in the scene under construction. The camera and its
 * interest are siblings under the rig object, so both move with it. One position, chosen first,
 * places both, which keeps the interest on the view axis. The returned rig is where the caller
 * attaches the node's children.
 */
#include "importers/camera_mapping.h"

#include "importers/file_text.h"
#include "importers/transform_parts.h"

namespace XSI::host::import {

ObjectId AddCameraRig(ImportContext& context, ObjectId parent, const aiCamera& camera, const std::string& nodeName) {
    SceneBuilder& builder = context.builder;
    const ObjectId rig = builder.AddObject(parent, nodeName + "_Root", "CameraRoot");
    const ObjectId object = builder.AddObject(rig, nodeName, "camera");
    // The rig carries the node's transformation, so a position that repeats it would move the
    // camera twice.
    const aiVector3D position = context.conventions.cameraAtNodeOrigin ? aiVector3D() : camera.mPosition;
    builder.SetTransform(object, LocalOf(FrameOf(position, camera.mLookAt, camera.mUp)));
    const bool orthographic = camera.mOrthographicWidth > 0;
    // An orthographic camera has no field of view, but the height of its view.
    if (orthographic) {
        builder.SetParameter(object, "orthoheight", CValue(FileNumber(static_cast<float>(OrthographicHeight(camera)))));
    } else {
        builder.SetParameter(object, "fov", CValue(FileNumber(static_cast<float>(VerticalFieldOfView(camera, context.conventions)))));
    }
    builder.SetParameter(object, "fovtype", CValue(0));
    if (camera.mAspect > 0) builder.SetParameter(object, "aspect", CValue(FileNumber(camera.mAspect)));
    builder.SetParameter(object, "proj", CValue(orthographic ? 0 : 1));

    const ObjectId interest = builder.AddObject(rig, nodeName + "_Interest", "CameraInterest");
    // mLookAt is used as a direction, not a point: position (1, 2, 3) with look-at (0, 0, -5) puts
    // the interest at (1, 2, 2). A zero vector falls back to -Z.
    aiVector3D ahead = camera.mLookAt.SquareLength() > 0 ? aiVector3D(camera.mLookAt).Normalize() : aiVector3D(0, 0, -1);
    SrtParts at;
    const aiVector3D target = position + ahead;
    at.translation = {FileNumber(target.x), FileNumber(target.y), FileNumber(target.z)};
    builder.SetTransform(interest, LocalOf(at));
    context.hasCamera = true;
    return rig;
}

}  // namespace XSI::host::import
