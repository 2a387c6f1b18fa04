/*
 * Accepts a reference as a material only if its node's class matches.
 */
#include "xsi_material.h"

#include "internal/node_access.h"

namespace XSI {
using namespace host;

Material::Material(const CRef& ref) : Property(ref, IsOfClass(ref, {NodeClass::Material})) {}

}  // namespace XSI
