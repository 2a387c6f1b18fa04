#pragma once
#include "../standin.h"
#include <cstdint>
#include <string>

#include "xsi_ref.h"

// Session-wide settings of the stand-in host: the active scene and the installation paths.
namespace XSI::host {

// Installation paths by code. Code 0 (the user's folder) defaults to $OSTRAKE_USER_PATH or
// the working folder; code 5 (add-ons) to $OSTRAKE_ADDON_PATH or the folder "addons" beside the
// folder of the host's library (where the build and an installation put the plug-in).
void SetInstallationPath(int code, std::string path);
std::string InstallationPath(int code);

// The active scene's document id. With none, an empty scene is made on first use.
uint32_t ActiveDocumentId();
// Makes a document the active scene and discards the one that was active before.
void SetActiveDocument(uint32_t id);
CRef ActiveSceneRoot();

}  // namespace XSI::host
