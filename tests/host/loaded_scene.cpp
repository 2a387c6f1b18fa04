/*
 * Loads scene text and looks up objects, nodes and names in the result for other tests. A check
 * that fails here is recorded against the running test but doesn't end it, so the caller carries
 * on with whatever is returned.
 */
#include "loaded_scene.h"

#include <gtest/gtest.h>

#include "xsi_siobject.h"

namespace ostrake::testing {

XSI::CRef LoadText(const std::string& json, const std::string& baseFolder) {
    XSI::host::SceneLoadResult result = XSI::host::LoadSceneText(json, "test.scene.json", baseFolder);
    EXPECT_TRUE(result.ok) << result.error;
    return result.root;
}

XSI::X3DObject Object(const XSI::CRef& root, const std::string& name) {
    XSI::CRefArray found = XSI::X3DObject(root).FindChildren(XSI::CString(name), "", XSI::CStringArray(), true);
    EXPECT_GT(found.GetCount(), 0) << "no object named " << name;
    return XSI::X3DObject(found.GetItem(0));
}

const XSI::host::Node& NodeOf(const XSI::CRef& ref) {
    // Static, so that the reference returned for a missing node stays valid after the call.
    static const XSI::host::Node none;
    const XSI::host::Node* node = XSI::host::Resolve(ref);
    EXPECT_NE(node, nullptr) << "no node behind the handle";
    return node ? *node : none;
}

const XSI::host::Node& PrimitiveOf(const XSI::X3DObject& object) {
    const XSI::host::Node& node = NodeOf(object.GetRef());
    // A primitive is an id within the object's own document, hence the handle made from both.
    return NodeOf(XSI::CRef(object.GetRef().DocumentId(), node.primitive));
}

std::vector<std::string> Names(const XSI::CRefArray& items) {
    std::vector<std::string> names;
    for (const XSI::CRef& ref : items) names.push_back(XSI::SIObject(ref).GetName().Str());
    return names;
}

}  // namespace ostrake::testing
