#pragma once
#include <string>

#include "xsi_material.h"
#include "xsi_shader.h"

namespace ostrake {

// An image texture ("txt2d-image-explicit"): the only texture node that writes an element.
bool IsImageTexture(const XSI::Texture& texture);

// The vertex colour node ("vertexcolor"): the colours of each mesh that the material is on.
bool IsVertexColorNode(const XSI::Texture& texture);
// The `texture` element of an image texture node, once per id within one materials export;
// empty for a texture met before and for a texture node that is not an image texture. An image
// node whose colour "factor" is not white is followed by the renderer's `scale` texture of the
// bitmap by that colour.
std::string WriteBitmapTexture(const XSI::Material& material, const XSI::Texture& texture);
// The id that a port connected to an image texture refers to: the bitmap's, or its scale
// texture's when it has one.
std::string TextureReferenceId(const XSI::Material& material, const XSI::Texture& texture);

}  // namespace ostrake
