#pragma once
#include "xsi_siobject.h"
#include "xsi_x3dobject.h"

namespace XSI {

class Scene : public ProjectItem {
public:
    Scene() = default;
    Scene(const CRef& ref);

    Model GetRoot() const;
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
