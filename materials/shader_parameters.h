#pragma once
#include <string>
#include <string_view>

#include "export/common/export_time.h"
#include "xsi_material.h"
#include "xsi_shader.h"

// Shader parameters as property lines of a BSDF element, and the nodes connected to shaders.
namespace ostrake {

bool ReadFlag(const XSI::Shader& shader, std::string_view name);
int ReadInteger(const XSI::Shader& shader, std::string_view name);
std::string ReadText(const XSI::Shader& shader, std::string_view name);
// The text of a number parameter as the host gives it; a number that is not finite is counted
// as written (export/finite_check.h).
std::string ReadNumberText(const XSI::Shader& shader, std::string_view name);

// The id of a texture or nested BSDF element: the material's name, "_" and the node's name,
// made unique among the file's ids (export/common/element_ids.h).
std::string MaterialNodeId(const XSI::Material& material, const XSI::SIObject& node);

// What hangs last below the shader's parameter of that name: the node connected to the port,
// or "alpha" for a colour port with nothing connected. The port name itself when the shader
// has no such parameter or nothing below it.
std::string PortSourceName(const XSI::Shader& shader, std::string_view port);
// The last node connected to the shader that has that name; an empty handle when none has.
XSI::Shader ConnectedNode(const XSI::Shader& shader, std::string_view name);
// That node viewed as a texture: empty (no name) when it is not a texture node.
XSI::Texture ConnectedTexture(const XSI::Shader& shader, std::string_view name);

// One tab, then a `ref` to the image texture connected at the port (a vertex colour node there
// gives the renderer's `vertexcolors` texture), or else an `rgb` with the colour of the
// parameter named like the property.
std::string WriteColorOrTexture(const XSI::Shader& shader, std::string_view property, std::string_view port);
// One tab, then a `ref` to the image texture connected at the port, or else a `float` with the
// value of the parameter of the port's name.
std::string WriteFloatOrTexture(const XSI::Shader& shader, std::string_view property, std::string_view port);
// One tab, then a `float` with the text of the parameter's value.
std::string WriteFloatProperty(const XSI::Shader& shader, std::string_view property, std::string_view parameter);
// One tab, then a `boolean` named like the parameter: "true" or "false".
std::string WriteBooleanProperty(const XSI::Shader& shader, std::string_view parameter);

}  // namespace ostrake
