#pragma once
#include "xsi_ref.h"

namespace ostrake {

// The item of the inventory's cameras whose sensor the scene file gets: the one the setting
// bcamera names (by its camera's name), else the last. A name that no camera of the list goes
// by writes the last, with a warning. Invalid for an empty list.
XSI::CRef ChosenCamera(const XSI::CRefArray& cameras);

// Says which camera was written when the scene has several: a warning when the last was taken
// for want of a choice (the other cameras would go unseen), a note when bcamera chose it (a
// name that no camera goes by has had its warning).
void ReportWrittenCamera(const XSI::CRefArray& cameras, const XSI::CRef& written);

}  // namespace ostrake
