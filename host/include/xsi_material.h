#pragma once
#include "xsi_clusterproperty.h"
#include "xsi_customproperty.h"

namespace XSI {

// A material of the scene's material library.
class Material : public Property {
public:
    Material() = default;
    Material(const CRef& ref);
    // The material as one object's material (what SceneItem::GetMaterial gives).
    Material(const CRef& ref, const CRef& user);

    // The objects that use the material.
    CRefArray GetUsedBy() const;
    // The material's shaders, in the host's order.
    CRefArray GetShaders() const;
    // The UV projection that the material uses on the object it was taken from: its mesh's
    // node UVs. Without one (or for a material not taken from an object) the property is
    // invalid and its value size is -1.
    ClusterProperty GetCurrentUV() const;

private:
    CRef user_;
};

}  // namespace XSI
