#include "lights/environment_stack.h"

#include "export/export_time.h"
#include "plugin/messages.h"
#include "xsi_application.h"
#include "xsi_shader.h"

namespace ostrake {
namespace {

bool IsImageBasedLightingFile(const std::string& path) {
    return path.find(".hdr") != std::string::npos || path.find(".exr") != std::string::npos;
}

}  // namespace

std::string FindEnvironmentImage() {
    std::string found;
    const XSI::ProjectItem pass = XSI::Application().GetActiveProject().GetActiveScene().GetActivePass();
    for (const XSI::CRef& stackRef : pass.GetNestedObjects()) {
        const XSI::SIObject stack(stackRef);
        if (!(stack.GetName() == "Environment Shader Stack")) continue;
        for (const XSI::CRef& shaderRef : stack.GetNestedObjects()) {
            if (!(XSI::SIObject(shaderRef).GetType() == "Shader")) continue;
            for (const XSI::CRef& clipRef : XSI::Shader(shaderRef).GetImageClips()) {
                const std::string path =
                    ParameterAtExportTime(XSI::Clip(clipRef).GetSource(), "path").GetAsText().Str();
                if (path.empty()) {
                    Log(" None file selected for environment", XSI::siWarningMsg);
                } else if (IsImageBasedLightingFile(path)) {
                    found = path;
                } else {
                    Log(" Not valid IBL file: " + path, XSI::siWarningMsg);
                }
            }
        }
    }
    return found;
}

}  // namespace ostrake
