#pragma once
#include "../standin.h"
// Checks of a model file made before and after its third-party reader: the faults that are known
// to crash it or our walks of its nodes.
#include <string>
#include <string_view>

#include <assimp/scene.h>

namespace XSI::host::import {

// The most levels of nodes that a model may have: what a host scene file holds (an object and
// its "children" are two of its levels), so that every walk of the tree stays within the stack.
int MostNodeLevels();

// Empty when the model's text holds no loop of nodes that its reader would follow without end:
// a Collada node that instances itself or a node around it, an FBX model among its own parents.
// Otherwise what the loop is. Other formats, and files that are not text, pass.
std::string NodeLoopOf(std::string_view text);

// Empty when the tree of nodes is within MostNodeLevels (walked without recursion); otherwise
// what is wrong.
std::string NodeNestingFault(const aiNode& root);

}  // namespace XSI::host::import
