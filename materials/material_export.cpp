/*
 * Walks the active scene's material library and builds, for each used material, its texture
 * elements, its nested BSDFs and then its own element. The BSDF writers return their text, while
 * ExportConnectedNodes leaves its results in the shared record of MaterialState, and
 * ExportMaterials joins the two. The record's current material has to be set before a writer runs,
 * because texture references take their ids from it. The remaining functions answer questions
 * about a material from its last shader.
 */
#include "materials/material_export.h"

#include "export/common/export_in_progress.h"
#include "export/common/finite_check.h"
#include "export/common/scene_text.h"
#include "export/common/shader_id.h"
#include "materials/bitmap_texture.h"
#include "materials/bsdf_dispatch.h"
#include "materials/bsdf_lines.h"
#include "materials/bsdf_writers.h"
#include "materials/material_state.h"
#include "materials/shader_parameters.h"
#include "materials/surface_layers.h"
#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"
#include "xsi_application.h"
#include "xsi_project.h"

namespace ostrake {
namespace {

// The plain grey diffuse that stands in for a material the renderer cannot be given.
std::string GreyDiffuseBsdf(std::string_view id) {
    std::string out;
    OpenBsdf(out, "diffuse", id);
    text::ValueLine(out, "\t", "rgb", "reflectance", "0.85, 0.85, 0.85");
    CloseBsdf(out);
    return out;
}

// The grey diffuse of a material whose shader has no writer.
std::string WriteFallbackBsdf(std::string_view id, const std::string& shaderId) {
    Log("Non valid shader for Velorin: [" + shaderId + "]. Use the default shader values");
    return GreyDiffuseBsdf(id);
}

// A node that is not a texture gives an empty handle when viewed as one, and so an empty ProgID.
bool IsTextureNode(const XSI::CRef& node) { return !XSI::Texture(node).GetProgID().IsEmpty(); }

// The top-level element of a material: the last of its shaders decides it.
std::string WriteMaterialBsdf(const XSI::Material& material, const std::string& materialId) {
    const XSI::CRefArray shaders = material.GetShaders();
    // A used material without shaders still gets an element, so that its users' references resolve.
    if (shaders.GetCount() == 0) return WriteFallbackBsdf(materialId, "");
    // Overwritten on each turn, so only the last shader's element is returned. Earlier shaders
    // still count through what ExportConnectedNodes does for them: their textures stay in the
    // texture text.
    std::string bsdfText;
    for (int i = 0; i < shaders.GetCount(); ++i) {
        const XSI::Shader shader(shaders[i]);
        LogDebug("Name of shader: " + shader.GetName().Str());
        const std::string shaderId = ShaderId(shader).Str();
        LogDebug("Shader ID: " + shaderId);
        // The deciding shader's surface may stand inside a mask or a two-sided element.
        const bool deciding = i == shaders.GetCount() - 1;
        // Passing the dielectric's id for the earlier shaders makes the constructor switch both
        // layers off, so they claim no extra ids and keep the material's own.
        SurfaceLayers layers(material, shader, deciding ? shaderId : "vel_dielectric");
        // Has to come before Wrap, which uses the two-sided id that this call may set.
        const std::string surfaceId = layers.SurfaceId(materialId);
        const BsdfWriter writer = FindBsdfWriter(shaderId);
        bsdfText = writer ? writer(surfaceId, shader) : WriteFallbackBsdf(surfaceId, shaderId);
        // A shader with nothing connected skips the call, which would otherwise replace the nested
        // text with an empty one.
        if (shader.GetShaders().GetCount() > 0) ExportConnectedNodes(material, shader);
        if (layers.Any()) bsdfText = layers.Wrap(materialId, bsdfText);
    }
    return bsdfText;
}

}  // namespace

std::string MaterialElementId(const XSI::Material& material) {
    const std::string name = material.GetName().Str();
    // The key is the material's name in both modes; only the requested id text changes in preview.
    return CurrentExport().ids.Of("material", name, State().previewMode ? "Preview" : name);
}

bool NeedsTextureCoordinates(const XSI::Material& material) {
    const XSI::CRefArray shaders = material.GetShaders();
    if (shaders.GetCount() == 0) return false;
    const XSI::Shader deciding(shaders[shaders.GetCount() - 1]);
    // The id is tested first because the parameters read by the second test belong to the
    // dielectric shader.
    return ShaderId(deciding) == "vel_dielectric" && IsAnisotropicDielectric(deciding);
}

namespace {

// Whether a vertex colour node stands at one of the shader's ports.
bool HasVertexColorPort(const XSI::Shader& shader) {
    for (const XSI::CRef& ref : shader.GetNestedObjects()) {
        // The nested objects of a shader include its parameters, and what hangs last below a
        // parameter is the node connected there, as in PortSourceName.
        const XSI::CRefArray below = XSI::SIObject(ref).GetNestedObjects();
        if (below.GetCount() > 0 && IsVertexColorNode(XSI::Texture(below[below.GetCount() - 1]))) return true;
    }
    return false;
}

}  // namespace

bool UsesVertexColors(const XSI::Material& material) {
    const XSI::CRefArray shaders = material.GetShaders();
    if (shaders.GetCount() == 0) return false;
    const XSI::Shader deciding(shaders[shaders.GetCount() - 1]);
    if (HasVertexColorPort(deciding)) return true;
    // A nested BSDF (a coating's base) writes its ports too.
    for (const XSI::CRef& ref : deciding.GetShaders()) {
        // Only one level down is searched, which matches how far ExportConnectedNodes goes.
        if (!IsTextureNode(ref) && HasVertexColorPort(XSI::Shader(ref))) return true;
    }
    return false;
}

// Goes two levels deep: the nodes connected to the shader, and the textures connected to those
// nodes. Texture text is added to what the material already has, but the nested text is gathered
// locally and replaces the earlier one at the end. With two shaders that both have connected
// nodes, the textures of both are kept, but only the second one's nested BSDFs.
void ExportConnectedNodes(const XSI::Material& material, const XSI::Shader& shader) {
    MaterialExportState& state = MaterialState();
    std::string nestedText;
    for (const XSI::CRef& ref : shader.GetShaders()) {
        if (IsTextureNode(ref)) {
            const XSI::Texture texture(ref);
            Log("Texture name: " + ShaderId(texture).Str());
            state.textureText += WriteBitmapTexture(material, texture);
            continue;
        }
        const XSI::Shader node(ref);
        const std::string shaderId = ShaderId(node).Str();
        LogDebug("Shader ID: " + shaderId);
        // Every nested BSDF of the walk is kept: a coating's base reference names one of them.
        if (const BsdfWriter writer = FindNestedBsdfWriter(shaderId)) {
            // The id comes from MaterialNodeId, the same function that WriteCoatingBase uses for
            // its reference, so the two agree.
            nestedText += writer(MaterialNodeId(material, node), node);
        }
        // Runs even when the node has no nested writer, so its textures are still exported.
        for (const XSI::CRef& below : node.GetShaders()) {
            if (IsTextureNode(below)) {
                state.textureText += WriteBitmapTexture(material, XSI::Texture(below));
                continue;
            }
            Log("Node connect is not texture type");
            Log("Material " + material.GetName().Str() + ": node " + XSI::SIObject(below).GetName().Str() + " below " +
                    node.GetName().Str() + " is not a texture; it is left out",
                XSI::siWarningMsg);
        }
    }
    state.nestedBsdfText = nestedText;
}

// Starts from an empty record, so names and texture ids of an earlier export do not suppress
// elements in this one.
std::string ExportMaterials() {
    ResetMaterialState();
    MaterialExportState& state = MaterialState();
    const bool preview = State().previewMode;
    std::string output;

    const XSI::Library library = XSI::Application().GetActiveProject().GetActiveScene().GetActiveMaterialLibrary();
    for (const XSI::CRef& item : library.GetItems()) {
        const XSI::Material material(item);
        state.currentMaterial = material;
        // Both texts belong to one material and are cleared before the next, or its predecessor's
        // elements would be written again.
        state.textureText.clear();
        state.nestedBsdfText.clear();
        const std::string name = material.GetName().Str();
        if (material.GetUsedBy().GetCount() == 0) continue;
        // Names decide, not objects: a second library item with the same name writes nothing.
        // MaterialElementId is keyed by the name too, so users of either item refer to the one
        // element.
        if (state.writtenMaterials.contains(name)) continue;
        if (preview && name != Settings().bmatPreview.Str()) continue;

        const std::string id = MaterialElementId(material);
        // Has to be created before the material's text is built, since it is asked afterwards
        // about the numbers met in between.
        const FiniteCheck check;
        std::string bsdfText = WriteMaterialBsdf(material, id);
        // Its users still refer to the material: the grey diffuse takes its place.
        if (!check.Passed()) {
            ReportNotFinite("Material", name, "is written as the plain grey diffuse");
            // The grey diffuse refers to no texture and no nested BSDF, so their elements are
            // dropped along with the text they served.
            state.textureText.clear();
            state.nestedBsdfText.clear();
            bsdfText = GreyDiffuseBsdf(id);
        }
        if (preview) {
            LogDebug("[DEBUG]: Process data for Material Preview");
            // Preview ends at the first match. If no used material has the wanted name, the loop
            // runs out and the result is empty.
            return state.textureText + (state.textureText.empty() ? "" : "\n") + state.nestedBsdfText + bsdfText;
        }
        output += state.textureText + state.nestedBsdfText + bsdfText;
        state.writtenMaterials.insert(name);
    }
    return output;
}

}  // namespace ostrake
