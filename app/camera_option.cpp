/*
 * Checks a --camera name against the camera list of the session's page and turns a miss into one
 * message and a usage exit status.
 */
#include "camera_option.h"

#include <algorithm>
#include <map>
#include <vector>

#include "exit_status.h"
#include "plugins/shown_page.h"
#include "terminal_text.h"

namespace ostrake::cli {
namespace {

// The cameras that the page's list (bcamera) offers, without its "Last camera".
std::vector<std::string> ListedCameras(const XSI::CRef& property) {
    std::vector<std::string> cameras;
    // A page without a bcamera list yields an empty one through operator[], so every name is then
    // refused.
    std::map<std::string, std::vector<XSI::host::ListItem>> lists = XSI::host::PageLists(property);
    for (const XSI::host::ListItem& item : lists["bcamera"]) {
        if (!item.value.empty()) cameras.push_back(item.value);
    }
    return cameras;
}

}  // namespace

std::optional<int> RefuseUnknownCamera(SceneSession& session, const std::string& name) {
    const std::vector<std::string> cameras = ListedCameras(session.Property().GetRef());
    if (std::find(cameras.begin(), cameras.end(), name) != cameras.end()) return std::nullopt;
    std::string message = "--camera " + name + ": the scene has no camera";
    // With cameras A and B the message ends "no camera of that name; its cameras: A, B"; with none
    // it stops at "no camera".
    if (!cameras.empty()) {
        message += " of that name; its cameras:";
        for (size_t i = 0; i < cameras.size(); ++i) message += (i == 0 ? " " : ", ") + cameras[i];
    }
    PrintCommandMessage(message);
    return kExitUsage;
}

}  // namespace ostrake::cli
