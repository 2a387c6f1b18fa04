#pragma once
#include "xsi_customproperty.h"

namespace XSI {

// A material of the scene's material library.
class Material : public Property {
public:
    Material() = default;
    Material(const CRef& ref);

    // The objects that use the material.
    CRefArray GetUsedBy() const;
    // The material's shaders, in the host's order.
    CRefArray GetShaders() const;
};

}  // namespace XSI
