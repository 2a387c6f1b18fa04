/*
 * Writes image textures as bitmap elements, with a scale texture on top when the image has a
 * colour factor, and gives the id by which a material port refers to the result. The reference and
 * the written element are worked out separately, and they agree because both take their ids and
 * the choice of scaling from the same helpers. The set of ids already written lives in the shared
 * material state.
 */
#include "materials/bitmap_texture.h"

#include "export/common/export_in_progress.h"
#include "plugin/state/run_state.h"

#include "export/common/scene_text.h"
#include "export/common/shader_id.h"
#include "materials/material_state.h"
#include "materials/referenced_file.h"
#include "materials/shader_parameters.h"
#include "plugin/state/messages.h"

namespace ostrake {
namespace {

// The image's colour "factor" as text, or empty when it has none or it is white.
std::string ScaleFactorText(const XSI::Texture& texture) {
    // The values start as white, which means no scaling.
    float red = 1, green = 1, blue = 1, alpha = 1;
    // A missing factor and a failed read give the same empty text as white, so no scale texture is
    // written for them.
    if (!texture.GetParameter("factor").IsValid() ||
        !texture.GetColorParameterValue("factor", red, green, blue, alpha, State().exportTime).Succeeded()) {
        return {};
    }
    // The comparison is exact and ignores alpha: a factor of 1, 1, 0.99 still gets a scale
    // texture.
    if (red == 1 && green == 1 && blue == 1) return {};
    return text::Number(red) + ", " + text::Number(green) + ", " + text::Number(blue);
}

// Both the port's reference and the scale element get their id here, from the same key and
// proposed name; an id made elsewhere could leave the reference pointing at nothing.
std::string ScaledId(const XSI::Material& material, const XSI::Texture& texture) {
    const std::string bitmap = MaterialNodeId(material, texture);
    return CurrentExport().ids.Of("scaled node", bitmap, bitmap + "_scaled");
}

// The bitmap times the factor: `<texture type="scale">` with the factor and a reference to it.
std::string ScaleTexture(const std::string& id, const std::string& bitmapId, const std::string& factor) {
    std::string element = "\n";
    text::Element(element, "", "texture").Attr("type", "scale").Attr("id", id).Open();
    text::ValueLine(element, "    ", "rgb", "scale", factor);
    text::Element(element, "    ", "ref").Attr("name", "value").Attr("id", bitmapId).Empty();
    text::EndTag(element, "", "texture");
    return element;
}

}  // namespace

bool IsImageTexture(const XSI::Texture& texture) { return ShaderId(texture) == "txt2d-image-explicit"; }

bool IsVertexColorNode(const XSI::Texture& texture) { return ShaderId(texture) == "vertexcolor"; }

// Must make the same choice as WriteBitmapTexture: a scaled id returned for a bitmap without a
// scale element would refer to nothing.
std::string TextureReferenceId(const XSI::Material& material, const XSI::Texture& texture) {
    return ScaleFactorText(texture).empty() ? MaterialNodeId(material, texture) : ScaledId(material, texture);
}

std::string WriteBitmapTexture(const XSI::Material& material, const XSI::Texture& texture) {
    const std::string id = MaterialNodeId(material, texture);
    // The id is recorded before the node's type is tested, so a node that is not an image also
    // counts as met, and meeting it again logs this message.
    if (!MaterialState().writtenTextures.insert(id).second) {
        Log("Texture [ " + id + " ] is already created");
        return {};
    }
    if (!IsImageTexture(texture)) return {};

    const std::string path = ParameterAtExportTime(texture.GetImageClip().GetSource(), "path").GetAsText().Str();
    // The result is not used: the element is written whether or not the file exists.
    WarnIfFileMissing(path);
    std::string element = "\n";
    text::Element(element, "", "texture").Attr("type", "bitmap").Attr("id", id).Open();
    text::ValueLine(element, "    ", "string", "filename", path);
    text::EndTag(element, "", "texture");
    // Follows the bitmap, so the id that the scale texture refers to has already been defined.
    if (const std::string factor = ScaleFactorText(texture); !factor.empty()) {
        element += ScaleTexture(ScaledId(material, texture), id, factor);
    }
    return element;
}

}  // namespace ostrake
