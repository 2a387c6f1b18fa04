/*
 * Reads shaders, their colour parameters, and the image clips and sources behind textures. Each
 * getter resolves the reference again and either follows an id stored in the node or searches its
 * nested list by class. Constructors check the node's class, so a reference to another kind of
 * node does not pass as a shader or clip.
 */
#include "xsi_shader.h"

#include "document/node_access.h"

namespace XSI {
using namespace host;

Shader::Shader(const CRef& ref) : ProjectItem(ref, IsOfClass(ref, {NodeClass::Shader})) {}

CString Shader::GetProgID() const {
    const Node* node = Resolve(ref_);
    return node ? CString(node->progId) : CString();
}

CRefArray Shader::GetShaders() const {
    const Node* node = Resolve(ref_);
    if (!node) return CRefArray();
    return RefsOf(*DocumentOf(ref_), node->shaders);
}

CStatus Shader::GetColorParameterValue(const CString& name, float& red, float& green, float& blue, float& alpha,
                                       double time) const {
    const Node* node = Resolve(ref_);
    if (!node) return CStatus::InvalidArgument;
    const Document& document = *DocumentOf(ref_);
    ObjectId id = FindParameter(document, *node, name.Str());
    // A parameter of another type counts as not found, and the four outputs are then left
    // untouched.
    if (id == kNoObject || document.At(id).type != "ColorParameter") return CStatus::MemberNotFound;
    // A colour is a node with parameters of its own, so its channels are read by name through
    // ProjectItem, at the same time value.
    ProjectItem colour(document.Ref(id));
    red = static_cast<float>(colour.GetParameterValue("red", time));
    green = static_cast<float>(colour.GetParameterValue("green", time));
    blue = static_cast<float>(colour.GetParameterValue("blue", time));
    alpha = static_cast<float>(colour.GetParameterValue("alpha", time));
    return CStatus::OK;
}

CRefArray Shader::GetImageClips() const {
    CRefArray clips;
    const Node* node = Resolve(ref_);
    if (!node) return clips;
    const Document& document = *DocumentOf(ref_);
    for (ObjectId id : node->nested) {
        if (document.At(id).cls == NodeClass::ImageClip) clips.Add(document.Ref(id));
    }
    return clips;
}

// A texture is a shader node with isTexture set. The lambda is called on the spot because the base
// constructor takes the finished test result.
Texture::Texture(const CRef& ref) : Shader(ref, [&] {
    const Node* node = Resolve(ref);
    return node && node->cls == NodeClass::Shader && node->isTexture;
}()) {}

Clip Texture::GetImageClip() const {
    const Node* node = Resolve(ref_);
    if (!node || node->imageClip == kNoObject) return Clip();
    return Clip(CRef(ref_.DocumentId(), node->imageClip));
}

Clip::Clip(const CRef& ref) : ProjectItem(ref, IsOfClass(ref, {NodeClass::ImageClip})) {}

ProjectItem Clip::GetSource() const {
    const Node* node = Resolve(ref_);
    if (!node) return ProjectItem();
    const Document& document = *DocumentOf(ref_);
    // The first ClipSource in nested order is returned; later ones are not looked at.
    for (ObjectId id : node->nested) {
        if (document.At(id).cls == NodeClass::ClipSource) return ProjectItem(document.Ref(id));
    }
    return ProjectItem();
}

}  // namespace XSI
