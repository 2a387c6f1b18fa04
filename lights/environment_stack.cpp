/*
 * Reads the environment shaders of the active pass, to find an image for a debug message and to
 * warn that these shaders are not exported. Both functions walk the stack afresh through one
 * helper and keep nothing between calls, and neither writes scene text.
 */
#include "lights/environment_stack.h"

#include <vector>

#include "export/common/export_time.h"
#include "export/common/shader_id.h"
#include "plugin/state/messages.h"
#include "xsi_application.h"
#include "xsi_shader.h"

namespace ostrake {
namespace {

// The search is case-sensitive and covers the whole path: "sky.exr" counts, "sky.EXR" does not.
bool IsImageBasedLightingFile(const std::string& path) {
    return path.find(".hdr") != std::string::npos || path.find(".exr") != std::string::npos;
}

// The shaders on the active pass's "Environment Shader Stack", in the host's order.
std::vector<XSI::Shader> PassEnvironmentShaders() {
    std::vector<XSI::Shader> shaders;
    const XSI::ProjectItem pass = XSI::Application().GetActiveProject().GetActiveScene().GetActivePass();
    for (const XSI::CRef& stackRef : pass.GetNestedObjects()) {
        const XSI::SIObject stack(stackRef);
        // The stack is recognised by its name alone; when no nested object has it, the list stays
        // empty and both callers do nothing.
        if (!(stack.GetName() == "Environment Shader Stack")) continue;
        for (const XSI::CRef& shaderRef : stack.GetNestedObjects()) {
            if (XSI::SIObject(shaderRef).GetType() == "Shader") shaders.emplace_back(shaderRef);
        }
    }
    return shaders;
}

}  // namespace

std::string FindEnvironmentImage() {
    std::string found;
    for (const XSI::Shader& shader : PassEnvironmentShaders()) {
        for (const XSI::CRef& clipRef : shader.GetImageClips()) {
            const std::string path = ParameterAtExportTime(XSI::Clip(clipRef).GetSource(), "path").GetAsText().Str();
            if (path.empty()) {
                Log(" None file selected for environment", XSI::siWarningMsg);
            } else if (IsImageBasedLightingFile(path)) {
                // The loop goes on after a match, so a later image replaces an earlier one
                // ("a.hdr", then "b.exr", gives "b.exr") and unusable paths after it still get
                // their warnings.
                found = path;
            } else {
                Log(" Not valid IBL file: " + path, XSI::siWarningMsg);
            }
        }
    }
    return found;
}

void WarnAboutPassEnvironment(const std::string& environmentLight) {
    // The reason is the same for the whole stack, so it is put together once, before the loop.
    const std::string why = environmentLight.empty()
                                ? "the renderer's environment comes only from a light (a vel_environment_light shader "
                                  "or a sky), and the scene has none"
                                : "the environment is written from the light " + environmentLight;
    for (const XSI::Shader& shader : PassEnvironmentShaders()) {
        Log("Environment shader " + shader.GetName().Str() + " (" + ShaderId(shader).Str() + ") of the pass is left out: " +
                why,
            XSI::siWarningMsg);
    }
}

}  // namespace ostrake
