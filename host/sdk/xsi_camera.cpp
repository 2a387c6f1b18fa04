/*
 * Wraps scene objects as cameras and lights and lists their shaders. A handle is accepted only
 * when its node has an object class and the matching type string; one that does not resolve is
 * refused and has no shaders.
 */
#include "xsi_camera.h"

#include "document/node_access.h"

namespace XSI {
using namespace host;
namespace {

bool IsObjectOfType(const CRef& ref, const char* type) {
    const Node* node = Resolve(ref);
    return node && IsObjectClass(node->cls) && node->type == type;
}

CRefArray ShadersOf(const CRef& ref) {
    const Node* node = Resolve(ref);
    if (!node) return CRefArray();
    return RefsOf(*DocumentOf(ref), node->shaders);
}

}  // namespace

Camera::Camera(const CRef& ref) : X3DObject(ref, IsObjectOfType(ref, "camera")) {}
CRefArray Camera::GetShaders() const { return ShadersOf(ref_); }

Light::Light(const CRef& ref) : X3DObject(ref, IsObjectOfType(ref, "light")) {}
CRefArray Light::GetShaders() const { return ShadersOf(ref_); }

}  // namespace XSI
