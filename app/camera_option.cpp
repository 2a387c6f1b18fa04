#include "camera_option.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "document/node_access.h"
#include "exit_status.h"
#include "plugins/property_pages.h"

namespace ostrake::cli {
namespace {

// The cameras that the page's list (bcamera) offers, without its "Last camera".
std::vector<std::string> ListedCameras(const XSI::CRef& property) {
    std::vector<std::string> cameras;
    const XSI::host::Node* layout = XSI::host::Resolve(XSI::host::PageLayoutOf(property));
    if (!layout) return cameras;
    for (const XSI::host::LayoutItem& item : layout->layout) {
        if (item.name != "bcamera" || item.kind != XSI::host::LayoutItemKind::EnumControl) continue;
        for (size_t i = 0; i + 1 < item.enumItems.size(); i += 2) {
            const std::string value = item.enumItems[i + 1].GetAsText().Str();
            if (!value.empty()) cameras.push_back(value);
        }
    }
    return cameras;
}

}  // namespace

std::optional<int> RefuseUnknownCamera(SceneSession& session, const std::string& name) {
    const std::vector<std::string> cameras = ListedCameras(session.Property().GetRef());
    if (std::find(cameras.begin(), cameras.end(), name) != cameras.end()) return std::nullopt;
    std::string message = "--camera " + name + ": the scene has no camera";
    if (!cameras.empty()) {
        message += " of that name; its cameras:";
        for (size_t i = 0; i < cameras.size(); ++i) message += (i == 0 ? " " : ", ") + cameras[i];
    }
    std::fprintf(stderr, "ostrake: %s\n", message.c_str());
    return kExitUsage;
}

}  // namespace ostrake::cli
