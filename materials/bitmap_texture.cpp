#include "materials/bitmap_texture.h"

#include "export/common/scene_text.h"
#include "export/common/shader_id.h"
#include "materials/material_state.h"
#include "materials/referenced_file.h"
#include "materials/shader_parameters.h"
#include "plugin/state/messages.h"

namespace ostrake {

bool IsImageTexture(const XSI::Texture& texture) { return ShaderId(texture) == "txt2d-image-explicit"; }

std::string WriteBitmapTexture(const XSI::Material& material, const XSI::Texture& texture) {
    const std::string id = MaterialNodeId(material, texture);
    if (!MaterialState().writtenTextures.insert(id).second) {
        Log("Texture [ " + id + " ] is already created");
        return {};
    }
    if (!IsImageTexture(texture)) return {};

    const std::string path = ParameterAtExportTime(texture.GetImageClip().GetSource(), "path").GetAsText().Str();
    WarnIfFileMissing(path);
    std::string element = "\n";
    text::Element(element, "", "texture").Attr("type", "bitmap").Attr("id", id).Open();
    text::ValueLine(element, "    ", "string", "filename", path);
    text::EndTag(element, "", "texture");
    return element;
}

}  // namespace ostrake
