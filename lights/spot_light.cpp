#include "lights/spot_light.h"

#include <algorithm>
#include <cmath>

#include "export/common/look_at.h"
#include "export/common/scene_text.h"
#include "export/common/transforms.h"
#include "lights/emitter_lines.h"
#include "xsi_application.h"

namespace ostrake {
namespace {

// The cone minus the spread, taken in double precision and kept in single precision. The
// renderer stops on a beam wider than the cone, so the width is kept within 0 and the cone.
// A width that is not finite stays as it is, and leaves the light out.
float BeamWidth(const XSI::Light& light, float cone, float spread) {
    const float width = static_cast<float>(static_cast<double>(cone) - static_cast<double>(spread));
    if (!std::isfinite(width)) return width;
    const float kept = std::max(0.0f, std::min(width, cone));
    if (kept != width) {
        WarnAboutLight(light, "beamWidth " + text::Number(width) + " kept within 0 and cutoffAngle " + text::Number(cone));
    }
    return kept;
}

}  // namespace

XSI::MATH::CVector3 SpotTarget(const XSI::Light& light, const XSI::MATH::CVector3& position) {
    const XSI::X3DObject parent(light.GetParent());
    if (parent.IsValid() && !(parent.GetRef() == XSI::Application().GetActiveSceneRoot().GetRef())) {
        const XSI::CRefArray children = parent.GetChildren();
        if (children.GetCount() > 1 && !(children[1] == light.GetRef())) {
            const XSI::MATH::CVector3 target = GlobalTransformation(XSI::X3DObject(children[1])).GetTranslation();
            if (!SamePlace(position, target)) return target;
            WarnAboutLight(light, "its interest sits on the light; it aims along its local -Z axis");
        }
    }
    return PointAlongLocalMinusZ(GlobalTransformation(light));
}

std::string WriteSpotEmitter(const LightReading& reading) {
    const XSI::MATH::CVector3& position = reading.position;
    const XSI::MATH::CVector3 target = SpotTarget(reading.light, position);
    const float cone = FloatParameter(reading.light, "LightCone");
    const float beamWidth = BeamWidth(reading.light, cone, FloatParameter(reading.shader, "spread"));

    std::string out = "\n";
    text::Element(out, "", "emitter").Attr("type", "spot").Open();
    text::Element(out, "\t", "transform").Attr("name", "toWorld").Open();
    text::Element(out, "\t\t", "lookat")
        .Attr("origin", text::Point(position))
        .AttrOnNextLine("\t\t  ", "target", text::Point(target))
        .Empty();
    text::EndTag(out, "\t", "transform");
    text::ValueLine(out, "\t", "float", "cutoffAngle", cone);
    text::ValueLine(out, "\t", "float", "beamWidth", beamWidth);
    AppendWeightAndIntensity(out, reading.intensity);
    text::EndTag(out, "", "emitter");
    return out;
}

}  // namespace ostrake
