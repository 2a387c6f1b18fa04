#include "export/driver/camera.h"

#include <cmath>
#include <numbers>

#include "export/common/export_time.h"
#include "export/common/finite_check.h"
#include "export/common/look_at.h"
#include "export/driver/sampler_filter.h"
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

// The host's "proj": 0 orthographic, 1 perspective; any other value is taken as perspective.
bool IsOrthographic(const XSI::X3DObject& item, const XSI::Camera& camera) {
    const int projection = static_cast<int>(ParameterAtExportTime(camera, "proj"));
    if (projection == 0) return true;
    if (projection != 1) {
        WarnAboutCamera(item, "projection " + text::Number(projection) +
                                  " is neither perspective (1) nor orthographic (0); it is written as perspective");
    }
    return false;
}

// The height of an orthographic view in scene units, "orthoheight"; 1 when it is not positive.
double OrthographicHeight(const XSI::X3DObject& item, const XSI::Camera& camera) {
    const double height = ParameterAtExportTime(camera, "orthoheight");
    if (height > 0 && std::isfinite(height)) return height;
    WarnAboutCamera(item, "orthographic height " + text::Number(height) + " is not positive; 1 is taken");
    return 1.0;
}

// What the camera's lens makes of the view.
struct Lens {
    bool orthographic = false;
    float fov = 0;                  // perspective: the vertical field of view in degrees
    double orthographicHeight = 0;  // orthographic: the view's height in scene units
};

Lens LensOf(const XSI::X3DObject& item, const XSI::Camera& camera) {
    Lens lens;
    lens.orthographic = IsOrthographic(item, camera);
    if (lens.orthographic) {
        lens.orthographicHeight = OrthographicHeight(item, camera);
    } else {
        lens.fov = FieldOfView(item, camera);
    }
    return lens;
}

struct View {
    CVector3 origin, target, up;
};

// The sensor element. The renderer's orthographic view spans x from -1 to 1 and y from
// -1/aspect to 1/aspect (aspect: the film's width over its height), so a uniform scale of
// height * aspect / 2 before the lookAt makes it the camera's height high.
std::string SensorText(const Lens& lens, const View& view, int width, int height, const std::string& filter,
                       const std::string& sampler) {
    std::string out = "\n";
    text::Element(out, "", "sensor").Attr("type", lens.orthographic ? "orthographic" : "perspective").Attr("id", "Camera01").Open();
    if (!lens.orthographic) {
        text::ValueLine(out, kIndent, "float", "fov", lens.fov);
        text::ValueLine(out, kIndent, "string", "fovAxis", "y");
    }
    text::ValueLine(out, kIndent, "float", "nearClip", "0.1");
    text::ValueLine(out, kIndent, "float", "farClip", "1000");
    text::Element(out, kIndent, "transform").Attr("name", "toWorld").Open();
    if (lens.orthographic) {
        const double scale = lens.orthographicHeight * width / (2.0 * height);
        text::Element(out, kLookAtIndent, "scale").Attr("x", scale).Attr("y", scale).Empty();
    }
    text::Element(out, kLookAtIndent, "lookAt")
        .Attr("origin", text::Point(view.origin))
        .AttrOnNextLine(kLookAtIndent, "target", text::Point(view.target))
        .AttrOnNextLine(kLookAtIndent, "up", text::Point(view.up))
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
    return out;
}

}  // namespace

std::string CameraName(const XSI::X3DObject& item) {
    const XSI::Camera camera = CameraOf(item);
    return (camera.IsValid() ? camera.GetName() : item.GetName()).Str();
}

std::string ExportCamera(const XSI::X3DObject& item, std::optional<FilmSize> film) {
    const XSI::Camera camera = CameraOf(item);
    if (!camera.IsValid()) {
        Log("Camera rig [ " + item.GetName().Str() + " ] has no camera; it is skipped", XSI::siWarningMsg);
        return {};
    }
    const XSI::MATH::CTransformation global = GlobalTransformation(camera);
    View view;
    view.origin = global.GetTranslation();
    view.target = TargetOf(item, camera, global);
    view.up = LookAtUp(global, view.origin, view.target);
    LogLensShaders(camera);
    const Lens lens = LensOf(item, camera);
    const std::string sampler = ExportSampler();
    const std::string filter = ExportReconstructionFilter();
    const ExportSettings& settings = Settings();
    const int width = film ? film->width : AtLeast("Width", settings.Width, 1);
    const int height = film ? film->height : AtLeast("Height", settings.Height, 1);

    const FiniteCheck check;
    std::string out = SensorText(lens, view, width, height, filter, sampler);
    if (!check.Passed()) {
        ReportNotFinite("Camera", item.GetName().Str());
        return {};
    }
    return out;
}

}  // namespace ostrake
