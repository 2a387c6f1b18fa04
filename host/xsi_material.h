#pragma once
#include "xsi_customproperty.h"

namespace XSI {

// A material of the scene's material library.
class Material : public Property {
public:
    Material() = default;
    Material(const CRef& ref);
};

}  // namespace XSI
