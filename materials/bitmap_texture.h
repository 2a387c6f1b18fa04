#pragma once
#include <string>

#include "xsi_material.h"
#include "xsi_shader.h"

namespace ostrake {

// An image texture ("txt2d-image-explicit"): the only texture node that writes an element.
bool IsImageTexture(const XSI::Texture& texture);

// The `texture` element of an image texture node, once per id within one materials export;
// empty for a texture met before and for a texture node that is not an image texture.
std::string WriteBitmapTexture(const XSI::Material& material, const XSI::Texture& texture);

}  // namespace ostrake
