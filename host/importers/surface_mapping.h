#pragma once
#include "../standin.h"
// What a file material says beside its shader family: where the surface is cut out, whether it
// is seen from both sides, and the light it gives off.
#include <array>
#include <string>

#include <assimp/material.h>

#include "importers/import_context.h"

namespace XSI::host::import {

struct SurfaceLook {
    // How much of the surface is there: 1 solid. A texture's alpha or an opacity map may give it
    // per texel instead.
    double opacity = 1.0;
    // glTF's MASK: the opacity is 1 from this alpha on and 0 below; negative for none (BLEND or
    // any other format's opacity, taken as it is).
    double alphaCutoff = -1.0;
    // The opacity is the alpha of the base-colour texture (times `opacity`).
    bool opacityInBaseAlpha = false;
    // An opacity map (MTL map_d, a Collada transparent texture): the file's reference.
    std::string opacityTexture;
    bool twoSided = false;
    std::array<float, 3> emission{0, 0, 0};
    double emissionStrength = 1.0;
};

// The surface of a file material: the opacity of a glTF material whose alpha mode is MASK or
// BLEND (its base colour's alpha, and its texture's when it has one), or of a material that is
// neither PBR nor transmissive (a constant below 1, or an opacity map); the file's two-sided
// flag; its emissive colour and strength (KHR_materials_emissive_strength).
SurfaceLook SurfaceOf(const aiMaterial& material, bool pbr, bool transmissive);

// Sets the host shader's "opacity" (and an image at its port), "emission" and
// "emission_strength", and the material's "two_sided". A base-colour texture's alpha becomes a
// grey image of its own, written beside the scene as the model's images are.
void ApplySurface(ImportContext& context, ObjectId material, ObjectId shader, const SurfaceLook& surface,
                  const std::string& baseColorTexture, const std::string& materialName);

}  // namespace XSI::host::import
