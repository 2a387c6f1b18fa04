#include "export/camera.h"

#include <cmath>
#include <numbers>

#include "export/export_time.h"
#include "export/sampler_filter.h"
#include "export/scene_text.h"
#include "export/shader_id.h"
#include "export/transforms.h"
#include "plugin/messages.h"
#include "xsi_camera.h"
#include "xsi_shader.h"

namespace ostrake {
namespace {

using XSI::MATH::CVector3;

constexpr const char* kIndent = "\t";
constexpr const char* kFilmIndent = "\t\t";
constexpr const char* kLookAtIndent = "\t  ";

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
// than the camera itself; otherwise one unit ahead along the camera's own local -Z axis.
CVector3 TargetOf(const XSI::X3DObject& item, const XSI::Camera& camera, const XSI::MATH::CTransformation& global) {
    const XSI::CRef interest = item.GetChildren().GetItem(1);
    if (interest.IsValid() && interest != camera.GetRef()) {
        return GlobalTransformation(XSI::X3DObject(interest)).GetTranslation();
    }
    return PointAlongLocalMinusZ(global);
}

// Lens shaders are only reported; depth of field and the like do not reach the file.
void LogLensShaders(const XSI::Camera& camera) {
    for (const XSI::CRef& shader : camera.GetShaders()) {
        LogDebug(" Lens shader in use: " + ShaderId(XSI::Shader(shader)).Str());
    }
}

// The vertical field of view in degrees. With "fovtype" 1 the host's "fov" is horizontal and
// is turned into the vertical angle with the camera's "aspect".
float FieldOfView(const XSI::Camera& camera) {
    const float fov = ParameterAtExportTime(camera, "fov");
    if (static_cast<int>(ParameterAtExportTime(camera, "fovtype")) != 1) return fov;
    const float aspect = ParameterAtExportTime(camera, "aspect");
    const double halfTangent = std::tan(fov * 0.5 * std::numbers::pi / 180);
    const double half = std::atan(halfTangent * (1.0 / aspect));
    return static_cast<float>((half + half) * 180 / std::numbers::pi);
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
    LogLensShaders(camera);
    const float fov = FieldOfView(camera);
    const bool perspective = static_cast<int>(ParameterAtExportTime(camera, "proj")) == 1;
    const std::string sampler = ExportSampler();
    const std::string filter = ExportReconstructionFilter();
    if (!perspective) return {};

    const ExportSettings& settings = Settings();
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
        .AttrOnNextLine(kLookAtIndent, "up", "0, 1, 0")
        .Empty();
    text::EndTag(out, kIndent, "transform");
    text::Element(out, kIndent, "film").Attr("type", "hdrfilm").Attr("id", "film").Open();
    text::ValueLine(out, kFilmIndent, "integer", "width", settings.Width);
    text::ValueLine(out, kFilmIndent, "integer", "height", settings.Height);
    text::ValueLine(out, kFilmIndent, "string", "fileFormat", "openexr");
    text::ValueLine(out, kFilmIndent, "boolean", "banner", "false");
    out += filter;
    text::EndTag(out, kIndent, "film");
    out += sampler;
    text::EndTag(out, "", "sensor");
    return out;
}

}  // namespace ostrake
