#include "export/common/export_in_progress.h"
#include "export/common/scene_text.h"
#include "export/common/shader_id.h"
#include "materials/bsdf_dispatch.h"
#include "materials/bsdf_lines.h"
#include "materials/bsdf_writers.h"
#include "materials/material_state.h"
#include "materials/shader_parameters.h"
#include "plugin/state/messages.h"

namespace ostrake {
namespace {

// "defaultMat" for the first inline base of an export, then "defaultMat_2", "defaultMat_3", ...
// so that no two elements of the file share an id.
std::string NextInlineBaseId() { return CurrentExport().ids.Unique("defaultMat"); }

}  // namespace

std::string WriteCoatingBase(const XSI::Shader& coating) {
    const std::string source = PortSourceName(coating, "matbase");
    const XSI::Material& material = MaterialState().currentMaterial;
    if (source != "alpha" && ConnectedTexture(coating, source).GetName().IsEmpty()) {
        const XSI::Shader base = ConnectedNode(coating, source);
        if (FindNestedBsdfWriter(ShaderId(base))) {
            std::string line;
            text::Element(line, "\t", "ref").Attr("name", "bsdf").Attr("id", MaterialNodeId(material, base)).Empty();
            return line;
        }
        // A base shader that writes no element of its own would leave the reference dangling.
        if (base.IsValid()) {
            Log("Material " + material.GetName().Str() + ": base node " + source +
                    " writes no element; the coating takes the inline diffuse base",
                XSI::siWarningMsg);
        }
    }
    std::string lines;
    text::Element(lines, "\t", "bsdf").Attr("type", "diffuse").Attr("id", NextInlineBaseId()).Open();
    lines += WriteColorOrTexture(coating, "reflectance", "matbase");
    text::EndTag(lines, "\t", "bsdf");
    return lines;
}

std::string WriteCoatingBsdf(std::string_view id, const XSI::Shader& shader) {
    std::string out;
    const bool rough = OpenRoughOrSmoothBsdf(out, shader, "coating", id);
    out += WriteIorLines(shader);
    out += WriteFloatProperty(shader, "thickness", "thickness");
    out += WriteColorOrTexture(shader, "sigmaA", "sigmaA");
    out += WriteCoatingBase(shader);
    if (rough) out += WriteRoughnessLines(shader);
    CloseBsdf(out);
    return out;
}

}  // namespace ostrake
