#pragma once
#include <string>

namespace ostrake {

// The instance section: a shape group per regular model that holds polygon meshes (the meshes'
// shapes as the mesh section wrote them, in world space, with no transform of their own), then
// an instance shape per instance model, whose toWorld undoes its master's global transformation
// and applies its own. A hidden regular model that an exported instance uses still gets its
// group, and the side files that the mesh section skipped are written for it.
std::string ExportModelInstances();

}  // namespace ostrake
