#pragma once
#include "xsi_siobject.h"

namespace XSI {

// A shader node: of a material, of an object (a camera's lens shaders, a light's shaders), or
// connected to another shader's port.
class Shader : public ProjectItem {
public:
    Shader() = default;
    Shader(const CRef& ref);

    CString GetProgID() const;
    // The nodes connected to this shader, in the host's order.
    CRefArray GetShaders() const;
    // The components "red", "green", "blue" and "alpha" of a colour parameter at a time.
    // Fails, leaving the outputs unchanged, when the shader has no such colour parameter.
    CStatus GetColorParameterValue(const CString& name, float& red, float& green, float& blue, float& alpha,
                                   double time = kCurrentTimeMarker) const;
    // The image clips of the shader (environment-stack shaders).
    CRefArray GetImageClips() const;

protected:
    Shader(const CRef& ref, bool accepted) : ProjectItem(ref, accepted) {}
};

class Clip;

// A texture node. A texture handle made on any other shader is empty: it reports an empty
// ProgID and no clip.
class Texture : public Shader {
public:
    Texture() = default;
    Texture(const CRef& ref);

    Clip GetImageClip() const;
};

// An image clip; its source carries the image file's "path".
class Clip : public ProjectItem {
public:
    Clip() = default;
    Clip(const CRef& ref);

    ProjectItem GetSource() const;
};

}  // namespace XSI
