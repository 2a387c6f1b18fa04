#pragma once
#include "xsi_project.h"
#include "xsi_siobject.h"
#include "xsi_uitoolkit.h"
#include "xsi_x3dobject.h"

namespace XSI {

enum siSeverityType {
    siFatalMsg = 1,
    siErrorMsg = 2,
    siWarningMsg = 4,
    siInfoMsg = 8,
    siVerboseMsg = 16,
};

enum siInstallationPath {
    siUserPath = 0,         // the user's own folder
    siUserAddonPath = 5,    // where add-ons and their resources are installed
};

class Application {
public:
    CStatus LogMessage(const CString& message, siSeverityType severity = siInfoMsg) const;
    Model GetActiveSceneRoot() const;
    Project GetActiveProject() const;
    // Runs a host command. Known here: "SIAddProp" (preset, object, unused, name, unused),
    // which adds a property and defines it through its plug-in, returning it in the return
    // value; "InspectObj" (object, keywords, title, mode, throw), which opens its page.
    CStatus ExecuteCommand(const CString& name, const CValueArray& arguments, CValue& returned) const;
    UIToolkit GetUIToolkit() const { return UIToolkit(); }
    CString GetInstallationPath(siInstallationPath path) const;
    CString GetInstallationPath(int code) const { return GetInstallationPath(static_cast<siInstallationPath>(code)); }
};

}  // namespace XSI
