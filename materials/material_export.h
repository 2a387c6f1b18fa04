#pragma once
#include <string>

#include "xsi_material.h"
#include "xsi_shader.h"

namespace ostrake {

// The material section: the BSDF and texture elements of every used material. In preview
// mode, only the material named by `bmatPreview`, under the id "Preview".
std::string ExportMaterials();

// The elements of the nodes connected to one of the material's shaders: image textures are
// added to the material's texture text; the nested BSDF shaders become its nested text.
void ExportConnectedNodes(const XSI::Material& material, const XSI::Shader& shader);

// The id of the material's element in the scene file, as its element and every shape's `ref`
// name it: its name, made unique among the file's ids (export/common/element_ids.h); "Preview"
// in preview mode.
std::string MaterialElementId(const XSI::Material& material);

// Whether the material's element is anisotropic (a rough dielectric with the "as" distribution
// and alphaU other than alphaV): the renderer then needs texture coordinates on its meshes to
// build their tangents.
bool NeedsTextureCoordinates(const XSI::Material& material);
// Whether the material's deciding (last) shader takes vertex colours: a "vertexcolor" node
// connected at one of its ports or at a port of a BSDF shader connected to it. Its meshes then
// write their colours.
bool UsesVertexColors(const XSI::Material& material);

}  // namespace ostrake
