#pragma once
// Reading a loaded scene back in the host loader's tests.
#include <string>
#include <vector>

#include "document/document.h"
#include "scene_files/scene_loader.h"
#include "xsi_x3dobject.h"

namespace ostrake::testing {

// Loads JSON text as "test.scene.json"; a failed load fails the test with its message.
XSI::CRef LoadText(const std::string& json, const std::string& baseFolder = ".");

// The first object of that name below the root, depth first; fails the test when there is none.
XSI::X3DObject Object(const XSI::CRef& root, const std::string& name);
// The document node behind a handle (geometry and shader data have no wrapper reads).
const XSI::host::Node& NodeOf(const XSI::CRef& ref);
const XSI::host::Node& PrimitiveOf(const XSI::X3DObject& object);

std::vector<std::string> Names(const XSI::CRefArray& items);

}  // namespace ostrake::testing
