#pragma once
#include <string>
#include <string_view>

#include "xsi_material.h"
#include "xsi_shader.h"

// What a material's element may carry around its surface's own BSDF: the renderer's `mask` for
// a cut-out surface and `twosided` for one that reflects on both sides.
namespace ostrake {

class SurfaceLayers {
public:
    // The layers of a material whose last shader, of that shader id, decides its look. A
    // dielectric takes neither: it is two-sided by nature and lets light through.
    SurfaceLayers(const XSI::Material& material, const XSI::Shader& deciding, std::string_view shaderId);

    bool Any() const { return mask_ || twoSided_; }
    // The id under which the surface's own element is written: the material's, or a new one
    // inside the layers.
    std::string SurfaceId(std::string_view materialId);
    // The element of the material: the surface's element inside the layers, each written with
    // its content one tab further in.
    std::string Wrap(std::string_view materialId, const std::string& surface) const;

private:
    const XSI::Shader shader_;
    bool mask_ = false, twoSided_ = false;
    std::string twoSidedId_;
};

}  // namespace ostrake
