#pragma once
#include <string>
#include <vector>

#include "xsi_ref.h"
#include "xsi_siobject.h"

namespace ostrake::testing {

// The host names of a list of objects, in order.
inline std::vector<std::string> Names(const XSI::CRefArray& items) {
    std::vector<std::string> names;
    for (const XSI::CRef& ref : items) names.push_back(XSI::SIObject(ref).GetName().Str());
    return names;
}

}  // namespace ostrake::testing
