#pragma once
#include "../standin.h"
// Model materials as materials of the program's own shader set.
#include <array>
#include <string>

#include <assimp/material.h>

#include "importers/import_context.h"
#include "importers/surface_mapping.h"

namespace XSI::host::import {

enum class ShaderFamily { Conductor, Dielectric, Plastic, Diffuse };

// What a file material says, read once: the shader family that the rules choose and the values
// the shader takes.
struct MaterialLook {
    ShaderFamily family = ShaderFamily::Diffuse;
    std::array<float, 3> baseColor{0.8f, 0.8f, 0.8f};
    std::array<float, 3> specularColor{1, 1, 1};
    double roughness = 1.0;  // perceptual roughness, 0 (mirror) to 1; the microfacet alpha is its square
    bool rough = true;
    double ior = 1.5;
    std::string baseColorTexture;  // the file's reference, empty for none
    // A base-colour factor that multiplies the texture (glTF's): the image node's "factor".
    bool baseColorMultipliesTexture = false;
    SurfaceLook surface;
};

// The rules, in this order: metallic (metal-roughness metallic factor at least 0.5, or a
// specular-glossiness specular colour of 0.5 or more) gives a conductor; transmissive (a
// transmission factor above 0, or an opacity below 1 for a material that is not PBR) a
// dielectric; specular (a visible highlight: roughness below 0.9 for a PBR material, a
// non-black specular colour with a shininess exponent above 0 otherwise) a plastic; anything
// else a diffuse. Rough when the roughness is 0.1 or more.
MaterialLook LookOf(const aiMaterial& material);

// The host material of a file material, made on first use. A mesh whose vertex colours colour
// its surface gets a material of its own, "<material>_vertex_colors", whose colour port takes
// them (the "vertexcolor" node) where the file material has a colour port and no base-colour
// texture at it; else it shares the file material's.
ObjectId MaterialOf(ImportContext& context, unsigned int index, bool vertexColors = false);

}  // namespace XSI::host::import
