/*
 * Decides which layers surround a material's surface, hands out the ids for them and nests the
 * elements. The constructor reads the flags, SurfaceId then picks the ids, and Wrap builds the
 * text from both, so they are called in that order. The outermost element carries the material's
 * own id, because shapes refer to that one.
 */
#include "materials/surface_layers.h"

#include "export/common/export_in_progress.h"
#include "export/common/export_time.h"
#include "export/common/scene_text.h"
#include "materials/bitmap_texture.h"
#include "materials/bsdf_lines.h"
#include "materials/shader_parameters.h"

namespace ostrake {
namespace {

// Whether the item has the parameter and it is on.
bool FlagOn(const XSI::ProjectItem& item, std::string_view name) {
    return item.GetParameter(XSI::CString(name)).IsValid() && static_cast<bool>(ParameterAtExportTime(item, name));
}

// Whether the surface lets some light through where it is not: an opacity below 1, or an
// image connected at its opacity port.
bool IsCutOut(const XSI::Shader& shader) {
    if (!shader.GetParameter("opacity").IsValid()) return false;
    const XSI::Texture texture = ConnectedTexture(shader, PortSourceName(shader, "opacity"));
    if (!texture.GetName().IsEmpty() && IsImageTexture(texture)) return true;
    // The limit is strict: an opacity of exactly 1 needs no mask, 0.99 does.
    return static_cast<double>(ParameterAtExportTime(shader, "opacity")) < 1.0;
}

// An element's text one tab further in, without the empty line before it.
std::string Indented(const std::string& element) {
    std::string out;
    size_t start = element.starts_with('\n') ? 1 : 0;
    while (start < element.size()) {
        size_t end = element.find('\n', start);
        // Takes the line break along with its line; the last line may lack one. "\nab\ncd" becomes
        // "\tab\n\tcd".
        end = end == std::string::npos ? element.size() : end + 1;
        out += '\t';
        out.append(element, start, end - start);
        start = end;
    }
    return out;
}

}  // namespace

SurfaceLayers::SurfaceLayers(const XSI::Material& material, const XSI::Shader& deciding, std::string_view shaderId)
    : shader_(deciding) {
    // Leaves both flags false, so Any() is false and the surface keeps the material's id.
    if (shaderId == "vel_dielectric") return;
    mask_ = IsCutOut(deciding);
    twoSided_ = FlagOn(material, "two_sided");
}

std::string SurfaceLayers::SurfaceId(std::string_view materialId) {
    if (!Any()) return std::string(materialId);
    // Needed only with both layers, when the mask takes the material's id. For "Wood", if the
    // names are free, the mask is "Wood", the middle element "Wood_twosided" and the surface
    // "Wood_surface". Each call claims new ids, so call it once per element.
    if (mask_ && twoSided_) twoSidedId_ = CurrentExport().ids.Unique(std::string(materialId) + "_twosided");
    return CurrentExport().ids.Unique(std::string(materialId) + "_surface");
}

std::string SurfaceLayers::Wrap(std::string_view materialId, const std::string& surface) const {
    std::string element = surface;
    // The two-sided layer is built first so that the mask ends up around it.
    if (twoSided_) {
        std::string out;
        OpenBsdf(out, "twosided", mask_ ? std::string_view(twoSidedId_) : materialId);
        out += Indented(element);
        CloseBsdf(out);
        element = std::move(out);
    }
    if (mask_) {
        std::string out;
        OpenBsdf(out, "mask", materialId);
        out += WriteFloatOrTexture(shader_, "opacity", "opacity");
        out += Indented(element);
        CloseBsdf(out);
        element = std::move(out);
    }
    return element;
}

}  // namespace ostrake
