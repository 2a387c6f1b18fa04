/*
 * Reads shader parameters at the export time and turns them into property lines, and finds the
 * nodes connected to a shader's ports. A port is resolved in two steps: PortSourceName gives the
 * name of what hangs below it, then ConnectedNode looks that name up among the connected shaders.
 * The colour and float writers try this first and fall back to the parameter's own value. Texture
 * references take the current material from MaterialState, so it has to be set beforehand.
 */
#include "materials/shader_parameters.h"

#include <cmath>

#include "export/common/export_in_progress.h"
#include "export/common/finite_check.h"
#include "export/common/scene_text.h"
#include "materials/bitmap_texture.h"
#include "materials/material_state.h"
#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"

namespace ostrake {

bool ReadFlag(const XSI::Shader& shader, std::string_view name) { return static_cast<bool>(ParameterAtExportTime(shader, name)); }
int ReadInteger(const XSI::Shader& shader, std::string_view name) { return static_cast<int>(ParameterAtExportTime(shader, name)); }
std::string ReadText(const XSI::Shader& shader, std::string_view name) {
    return ParameterAtExportTime(shader, name).GetAsText().Str();
}

std::string ReadNumberText(const XSI::Shader& shader, std::string_view name) {
    const XSI::CValue value = ParameterAtExportTime(shader, name);
    const XSI::CValue::DataType type = value.GetType();
    // Only floating types can hold an infinity or a NaN, so other types skip the test. The text is
    // returned either way; the count is what lets ExportMaterials replace the material.
    if ((type == XSI::CValue::siFloat || type == XSI::CValue::siDouble) && !std::isfinite(static_cast<double>(value))) {
        CountNonFiniteNumber();
    }
    return value.GetAsText().Str();
}

std::string MaterialNodeId(const XSI::Material& material, const XSI::SIObject& node) {
    const std::string materialName = material.GetName().Str(), nodeName = node.GetName().Str();
    // The zero character keeps the keys apart where the texts meet: material "a_b" with node "c"
    // and material "a" with node "b_c" both ask for "a_b_c", but their keys differ.
    return CurrentExport().ids.Of("node", materialName + std::string(1, '\0') + nodeName, materialName + "_" + nodeName);
}

std::string PortSourceName(const XSI::Shader& shader, std::string_view port) {
    for (const XSI::CRef& ref : shader.GetNestedObjects()) {
        XSI::SIObject parameter(ref);
        if (parameter.GetName() != XSI::CString(port)) continue;
        XSI::CRefArray below = parameter.GetNestedObjects();
        // Leaves the loop rather than trying further parameters, so an unconnected port falls
        // through to returning its own name.
        if (below.GetCount() == 0) break;
        return XSI::SIObject(below[below.GetCount() - 1]).GetName().Str();
    }
    return std::string(port);
}

XSI::Shader ConnectedNode(const XSI::Shader& shader, std::string_view name) {
    XSI::Shader found;
    for (const XSI::CRef& ref : shader.GetShaders()) {
        XSI::Shader node(ref);
        // No early exit: with two nodes of the same name, the later one wins.
        if (node.GetName() == XSI::CString(name)) found = node;
    }
    return found;
}

XSI::Texture ConnectedTexture(const XSI::Shader& shader, std::string_view name) {
    return XSI::Texture(ConnectedNode(shader, name).GetRef());
}

// The two names have separate roles: the port finds the connected node, while the property names
// both the written line and the colour parameter used as fallback. An image texture is tried
// first, then vertex colours, then the plain colour.
std::string WriteColorOrTexture(const XSI::Shader& shader, std::string_view property, std::string_view port) {
    LogDebug("Texture: " + std::string(property) + " in node color: " + std::string(port));
    const XSI::Texture texture = ConnectedTexture(shader, PortSourceName(shader, port));
    const std::string textureName = texture.GetName().Str();
    LogDebug("Connect node [ " + textureName + " ] in the port [ " + std::string(port) + " ]");

    const XSI::Material& material = MaterialState().currentMaterial;
    std::string line;
    if (!textureName.empty()) {
        if (IsImageTexture(texture)) {
            // TextureReferenceId supplies the id, so the reference does not depend on the
            // texture's element having been written yet.
            text::Element(line, "\t", "ref").Attr("name", property).Attr("id", TextureReferenceId(material, texture)).Empty();
            return line;
        }
        // The renderer's colours of each mesh's own vertices (its PLY file carries them).
        if (IsVertexColorNode(texture)) {
            text::Element(line, "\t", "texture").Attr("type", "vertexcolors").Attr("name", property).Empty();
            return line;
        }
        // Only image textures write an element; a reference to any other would dangle.
        Log("Material " + material.GetName().Str() + ": texture node " + textureName +
                " writes no texture; the port " + std::string(port) + " takes its colour",
            XSI::siWarningMsg);
    }

    // These zeros are what a failed read leaves to be written, so the property line is never
    // missing.
    float red = 0, green = 0, blue = 0, alpha = 0;
    if (!shader.GetColorParameterValue(XSI::CString(property), red, green, blue, alpha, State().exportTime).Succeeded()) {
        Log("Shader " + shader.GetName().Str() + " has no colour parameter " + std::string(property) +
                "; \"0, 0, 0\" is written",
            XSI::siWarningMsg);
    }
    const std::string value = text::Number(red) + ", " + text::Number(green) + ", " + text::Number(blue);
    text::ValueLine(line, "\t", "rgb", property, value);
    return line;
}

std::string WriteFloatOrTexture(const XSI::Shader& shader, std::string_view property, std::string_view port) {
    const XSI::Texture texture = ConnectedTexture(shader, PortSourceName(shader, port));
    // Unlike the colour writer, the fallback reads the parameter named by the port, not by the
    // property. A vertex colour node also ends here, since only an image can drive a float.
    if (texture.GetName().IsEmpty() || !IsImageTexture(texture)) return WriteFloatProperty(shader, property, port);
    std::string line;
    const std::string id = TextureReferenceId(MaterialState().currentMaterial, texture);
    text::Element(line, "\t", "ref").Attr("name", property).Attr("id", id).Empty();
    return line;
}

std::string WriteFloatProperty(const XSI::Shader& shader, std::string_view property, std::string_view parameter) {
    std::string line;
    text::ValueLine(line, "\t", "float", property, ReadNumberText(shader, parameter));
    return line;
}

std::string WriteBooleanProperty(const XSI::Shader& shader, std::string_view parameter) {
    std::string line;
    // Read as an integer, so 1, 2 and -1 all give "true" and only 0 gives "false".
    const char* value = ReadInteger(shader, parameter) == 0 ? "false" : "true";
    text::ValueLine(line, "\t", "boolean", parameter, value);
    return line;
}

}  // namespace ostrake
