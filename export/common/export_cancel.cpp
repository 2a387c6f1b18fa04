/*
 * Asks the host's progress bar afresh at each call.
 */
#include "export/common/export_cancel.h"

#include "xsi_application.h"
#include "xsi_uitoolkit.h"

namespace ostrake {

bool ExportCancelPressed() { return XSI::Application().GetUIToolkit().GetProgressBar().IsCancelPressed(); }

}  // namespace ostrake
