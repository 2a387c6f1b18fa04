/*
 * Reads parameters at the one time that the run state holds.
 */
#include "export/common/export_time.h"

#include "plugin/state/run_state.h"

namespace ostrake {

XSI::CValue ParameterAtExportTime(const XSI::ProjectItem& item, std::string_view name) {
    return item.GetParameterValue(XSI::CString(name), State().exportTime);
}

}  // namespace ostrake
