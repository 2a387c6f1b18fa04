#pragma once
#include "xsi_siobject.h"
#include "xsi_x3dobject.h"

namespace XSI {

// A library of the scene; the material library holds the scene's materials, in order.
class Library : public ProjectItem {
public:
    Library() = default;
    Library(const CRef& ref);

    CRefArray GetItems() const;
};

class Scene : public ProjectItem {
public:
    Scene() = default;
    Scene(const CRef& ref);

    Model GetRoot() const;
    Library GetActiveMaterialLibrary() const;
    // The active render pass; its nested objects hold the "Environment Shader Stack".
    ProjectItem GetActivePass() const;
    // The files the scene reads from outside itself, as FileReference objects. The scene's own
    // file is its parameter "Filename" (empty for a scene never saved).
    CRefArray GetExternalFiles() const;
};

class Project : public ProjectItem {
public:
    Project() = default;
    Project(const CRef& ref);

    // The project's properties; "Play Control" holds the play range.
    CRefArray GetProperties() const;
    Scene GetActiveScene() const;
};

}  // namespace XSI
