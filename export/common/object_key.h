#pragma once
#include <cstdint>
#include <utility>

#include "xsi_ref.h"

namespace ostrake {

// A host object as a key of ordered maps and sets: the handle's document and object.
using ObjectKey = std::pair<uint32_t, uint32_t>;

inline ObjectKey KeyOf(const XSI::CRef& ref) { return {ref.DocumentId(), ref.ObjectId()}; }

}  // namespace ostrake
