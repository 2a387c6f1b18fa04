#pragma once
#include "xsi_ref.h"
#include "xsi_status.h"
#include "xsi_string.h"
#include "xsi_time.h"
#include "xsi_value.h"

namespace XSI {

class Parameter;
class Material;

// Base of every host object wrapper. A wrapper made on a handle of another kind is invalid.
class SIObject {
public:
    SIObject() = default;
    SIObject(const CRef& ref);

    bool IsValid() const { return ref_.IsValid(); }
    const CRef& GetRef() const { return ref_; }
    operator CRef() const { return ref_; }

    CString GetName() const;
    CString GetFullName() const { return ref_.GetAsText(); }
    CString GetType() const;
    CRef GetParent() const;
    CStatus PutName(const CString& name);
    // What the object holds below it: parameters, components of a colour parameter, the node
    // connected to a port (last), properties, child objects, the stacks of a pass.
    CRefArray GetNestedObjects() const;

protected:
    // Wrappers of a narrower kind keep the handle only when it is of that kind.
    SIObject(const CRef& ref, bool accepted) : ref_(accepted ? ref : CRef()) {}

    CRef ref_;
};

class ProjectItem : public SIObject {
public:
    ProjectItem() = default;
    ProjectItem(const CRef& ref);

    // The parameter's value at a time; the current-time marker reads at the current frame.
    // A name that the item does not have gives an empty value.
    CValue GetParameterValue(const CString& name, double time = kCurrentTimeMarker) const;
    CStatus PutParameterValue(const CString& name, const CValue& value, double time = kCurrentTimeMarker);
    CRefArray GetParameters() const;
    Parameter GetParameter(const CString& name) const;

protected:
    ProjectItem(const CRef& ref, bool accepted) : SIObject(ref, accepted) {}
};

class SceneItem : public ProjectItem {
public:
    SceneItem() = default;
    SceneItem(const CRef& ref);

    CRefArray GetProperties() const;
    Material GetMaterial() const;

protected:
    SceneItem(const CRef& ref, bool accepted) : ProjectItem(ref, accepted) {}
};

}  // namespace XSI
