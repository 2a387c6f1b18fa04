#include "export/driver/camera.h"

#include <cmath>
#include <numbers>

#include "export/common/export_time.h"
#include "export/common/finite_check.h"
#include "export/common/look_at.h"
#include "export/driver/sampler_filter.h"
#include "export/common/scene_inventory.h"
#include "export/common/scene_text.h"
#include "export/common/setting_minimum.h"
#include "export/common/shader_id.h"
#include "export/common/transforms.h"
#include "plugin/state/messages.h"
#include "xsi_camera.h"
#include "xsi_shader.h"

namespace ostrake {
namespace {

using XSI::MATH::CVector3;

constexpr const char* kIndent = "\t";
constexpr const char* kFilmIndent = "\t\t";
constexpr const char* kLookAtIndent = "\t  ";

void WarnAboutCamera(const XSI::X3DObject& item, const std::string& what) {
    Log("Camera " + item.GetName().Str() + ": " + what, XSI::siWarningMsg);
}

// The camera object of an inventory item: the item itself, or the first camera of a rig.
XSI::Camera CameraOf(const XSI::X3DObject& item) {
    if (item.GetType() == "camera") return XSI::Camera(item.GetRef());
    for (const XSI::CRef& child : item.GetChildren()) {
        XSI::Camera camera(child);
        if (camera.IsValid()) return camera;
    }
    return XSI::Camera();
}

// Where the camera looks: the item's second child (a rig's interest) when it has one other
// than the camera itself; otherwise, and when the interest sits on the camera (no view
// direction), one unit ahead along the camera's own local -Z axis.
CVector3 TargetOf(const XSI::X3DObject& item, const XSI::Camera& camera, const XSI::MATH::CTransformation& global) {
    const XSI::CRef interest = item.GetChildren().GetItem(1);
    if (interest.IsValid() && interest != camera.GetRef()) {
        const CVector3 target = GlobalTransformation(XSI::X3DObject(interest)).GetTranslation();
        if (!SamePlace(global.GetTranslation(), target)) return target;
        WarnAboutCamera(item, "its interest sits on the camera; it looks along its local -Z axis");
    }
    return PointAlongLocalMinusZ(global);
}

// Lens shaders are only reported; depth of field and the like do not reach the file.
void LogLensShaders(const XSI::Camera& camera) {
    for (const XSI::CRef& shader : camera.GetShaders()) {
        LogDebug(" Lens shader in use: " + ShaderId(XSI::Shader(shader)).Str());
    }
}

// The renderer needs an angle strictly between 0 and 180 degrees: 1 is taken at or below 0,
// 179 at or above 180, with a warning.
float WithinHalfTurn(const XSI::X3DObject& item, float angle) {
    if (angle > 0.0f && angle < 180.0f) return angle;
    const float kept = angle > 0.0f ? 179.0f : 1.0f;
    WarnAboutCamera(item, "field of view " + text::Number(angle) + " is not between 0 and 180 degrees; " +
                              text::Number(kept) + " is taken");
    return kept;
}

// The vertical field of view in degrees. With "fovtype" 1 the host's "fov" is horizontal and
// is turned into the vertical angle with the camera's "aspect", which must be positive.
float FieldOfView(const XSI::X3DObject& item, const XSI::Camera& camera) {
    const float fov = WithinHalfTurn(item, ParameterAtExportTime(camera, "fov"));
    if (static_cast<int>(ParameterAtExportTime(camera, "fovtype")) != 1) return fov;
    float aspect = ParameterAtExportTime(camera, "aspect");
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) {
        WarnAboutCamera(item, "aspect " + text::Number(aspect) + " is not positive; 1 is taken");
        aspect = 1.0f;
    }
    const double halfTangent = std::tan(fov * 0.5 * std::numbers::pi / 180);
    const double half = std::atan(halfTangent * (1.0 / aspect));
    // An extreme aspect can still round the vertical angle to 0 or 180.
    return WithinHalfTurn(item, static_cast<float>((half + half) * 180 / std::numbers::pi));
}

// Several cameras: the last of the list is written, and the user is told which.
void ReportWhichCameraIsWritten(const XSI::X3DObject& item) {
    const XSI::CRefArray& cameras = Inventory().cameras;
    const int count = cameras.GetCount();
    if (count < 2 || !(cameras[count - 1] == item.GetRef())) return;
    Log(text::Number(count) + " cameras: the last, " + item.GetName().Str() + ", is written");
}

}  // namespace

std::string ExportCamera(const XSI::X3DObject& item) {
    const XSI::Camera camera = CameraOf(item);
    if (!camera.IsValid()) {
        Log("Camera rig [ " + item.GetName().Str() + " ] has no camera; it is skipped", XSI::siWarningMsg);
        return {};
    }
    const XSI::MATH::CTransformation global = GlobalTransformation(camera);
    const CVector3 origin = global.GetTranslation();
    const CVector3 target = TargetOf(item, camera, global);
    const CVector3 up = LookAtUp(global, origin, target);
    LogLensShaders(camera);
    const float fov = FieldOfView(item, camera);
    const bool perspective = static_cast<int>(ParameterAtExportTime(camera, "proj")) == 1;
    const std::string sampler = ExportSampler();
    const std::string filter = ExportReconstructionFilter();
    if (!perspective) {
        WarnAboutCamera(item, "it is not a perspective camera; no sensor is written for it");
        return {};
    }
    const ExportSettings& settings = Settings();
    const int width = AtLeast("Width", settings.Width, 1);
    const int height = AtLeast("Height", settings.Height, 1);

    const FiniteCheck check;
    std::string out = "\n";
    text::Element(out, "", "sensor").Attr("type", "perspective").Attr("id", "Camera01").Open();
    text::ValueLine(out, kIndent, "float", "fov", fov);
    text::ValueLine(out, kIndent, "string", "fovAxis", "y");
    text::ValueLine(out, kIndent, "float", "nearClip", "0.1");
    text::ValueLine(out, kIndent, "float", "farClip", "1000");
    text::Element(out, kIndent, "transform").Attr("name", "toWorld").Open();
    text::Element(out, kLookAtIndent, "lookAt")
        .Attr("origin", text::Point(origin))
        .AttrOnNextLine(kLookAtIndent, "target", text::Point(target))
        .AttrOnNextLine(kLookAtIndent, "up", text::Point(up))
        .Empty();
    text::EndTag(out, kIndent, "transform");
    text::Element(out, kIndent, "film").Attr("type", "hdrfilm").Attr("id", "film").Open();
    text::ValueLine(out, kFilmIndent, "integer", "width", width);
    text::ValueLine(out, kFilmIndent, "integer", "height", height);
    text::ValueLine(out, kFilmIndent, "string", "fileFormat", "openexr");
    text::ValueLine(out, kFilmIndent, "boolean", "banner", "false");
    out += filter;
    text::EndTag(out, kIndent, "film");
    out += sampler;
    text::EndTag(out, "", "sensor");
    if (!check.Passed()) {
        ReportNotFinite("Camera", item.GetName().Str());
        return {};
    }
    ReportWhichCameraIsWritten(item);
    return out;
}

}  // namespace ostrake
