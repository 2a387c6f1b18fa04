#pragma once
#include "xsi_geometry.h"
#include "xsi_kinematics.h"
#include "xsi_siobject.h"

namespace XSI {

class X3DObject : public SceneItem {
public:
    X3DObject() = default;
    X3DObject(const CRef& ref);

    // Direct child objects, in the host's order.
    CRefArray GetChildren() const;
    // Descendants (or, without recursion, children) whose name and type match; an empty name
    // or type matches any. Depth first, each object before its children, children in order.
    CRefArray FindChildren(const CString& name, const CString& type, const CStringArray& families,
                           bool recursive = true) const;
    Kinematics GetKinematics() const;
    // The object's primitive (its geometry); invalid for an object without geometry.
    Primitive GetActivePrimitive() const;

protected:
    X3DObject(const CRef& ref, bool accepted) : SceneItem(ref, accepted) {}
};

enum siModelKind {
    siModelKind_Regular = 0,
    siModelKind_Reference = 1,
    siModelKind_Instance = 2,
};

class Model : public X3DObject {
public:
    Model() = default;
    Model(const CRef& ref);

    siModelKind GetModelKind() const;
    Model GetInstanceMaster() const;
};

}  // namespace XSI
