#pragma once
#include "xsi_x3dobject.h"

namespace XSI {

// A camera object (type "camera").
class Camera : public X3DObject {
public:
    Camera() = default;
    Camera(const CRef& ref);

    // The camera's lens shaders, in the host's order.
    CRefArray GetShaders() const;
};

// A light object (type "light").
class Light : public X3DObject {
public:
    Light() = default;
    Light(const CRef& ref);

    // The light's shaders; the first is the light shader.
    CRefArray GetShaders() const;
};

}  // namespace XSI
