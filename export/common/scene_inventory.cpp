/*
 * Sorts the active scene's objects into lists by kind, for the rest of the export to read.
 * BuildSceneInventory walks all descendants of the root, finds each one's row in a table and asks
 * IsExportable before adding it to the row's list. The export settings decide whether hidden items
 * count and whether each object is logged. The result lives in one shared inventory, which is
 * replaced on each build.
 */
#include "export/common/scene_inventory.h"

#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"
#include "xsi_customproperty.h"

namespace ostrake {
namespace {

// The hidden-item switch of each kind.
struct KindSwitch {
    const char* kind;
    // A pointer to a member, so that the table is constant while the value is read from the
    // current settings at each test.
    bool ExportSettings::*exportHidden;
};

constexpr KindSwitch kKindSwitches[] = {
    {"light", &ExportSettings::use_hidden_light},
    {"polymsh", &ExportSettings::use_hidden_obj},
    {"camera", &ExportSettings::use_hidden_cam},
    {"pointcloud", &ExportSettings::use_hidden_cloud},
    {"surfmsh", &ExportSettings::use_hidden_surf},
};

// The classification table: the first test that matches decides the kind and the list.
struct Classification {
    const char* type;
    bool outsideCameraRig;  // only when the parent is not a camera rig
    // The kind picks the hidden-item switch and can differ from the type: "hair" has the kind
    // "polymsh" and so follows use_hidden_obj.
    const char* kind;
    XSI::CRefArray SceneInventory::*list;
    const char* leftOut;  // why an exportable item of the kind writes nothing, or nullptr
};

constexpr Classification kClassifications[] = {
    {"polymsh", false, "polymsh", &SceneInventory::polygonMeshes, nullptr},
    {"CameraRoot", false, "camera", &SceneInventory::cameras, nullptr},
    {"camera", true, "camera", &SceneInventory::cameras, nullptr},
    {"surfmsh", false, "surfmsh", &SceneInventory::surfaceMeshes, "surface meshes are not exported"},
    {"pointcloud", false, "pointcloud", &SceneInventory::pointClouds, nullptr},
    {"hair", false, "polymsh", &SceneInventory::hairObjects, nullptr},
};

}  // namespace

SceneInventory& Inventory() {
    static SceneInventory inventory;
    return inventory;
}

// The switch can only let an item in. When it is off, the item still passes if both viewvis and
// rendvis are on.
bool IsExportable(const XSI::X3DObject& item, const XSI::CString& kind) {
    const ExportSettings& settings = Settings();
    for (const KindSwitch& entry : kKindSwitches) {
        if (kind == entry.kind && settings.*entry.exportHidden) return true;
    }
    XSI::Property visibility(item.GetProperties().GetItem("Visibility"));
    if (!visibility.IsValid()) return true;
    return static_cast<bool>(visibility.GetParameterValue("viewvis", XSI::kCurrentTimeMarker)) &&
           static_cast<bool>(visibility.GetParameterValue("rendvis", XSI::kCurrentTimeMarker));
}

void BuildSceneInventory() {
    SceneInventory& inventory = Inventory();
    // Starts from empty lists, as the loop below only adds and a second build would otherwise list
    // objects twice.
    inventory = SceneInventory();
    inventory.allItems = XSI::Application().GetActiveSceneRoot().FindChildren("", "", XSI::CStringArray(), true);

    for (const XSI::CRef& ref : inventory.allItems) {
        XSI::X3DObject item(ref);
        XSI::CString type = item.GetType();
        XSI::CString parentType = XSI::SIObject(item.GetParent()).GetType();
        if (Settings().loglevel) {
            Log("\tObject Name: " + item.GetName().Str() + " Type: " + type.Str() + " parent: " + parentType.Str());
        }
        const Classification* match = nullptr;
        for (const Classification& entry : kClassifications) {
            // A "camera" under a "CameraRoot" matches no row and is logged as not listed; its rig
            // is collected through the "CameraRoot" row.
            if (type == entry.type && !(entry.outsideCameraRig && parentType == "CameraRoot")) {
                match = &entry;
                break;
            }
        }
        if (!match) {
            Log("Object type [ " + type.Str() + " ], named [ " + item.GetName().Str() + " ], not listed...");
            continue;
        }
        if (!IsExportable(item, match->kind)) continue;
        (inventory.*match->list).Add(ref);
        // The item is already in its list at this point; the warning comes only for items that
        // passed IsExportable, so hidden ones are skipped silently.
        if (match->leftOut) {
            Log("Object type [ " + type.Str() + " ], named [ " + item.GetName().Str() + " ], is left out: " +
                    match->leftOut,
                XSI::siWarningMsg);
        }
    }
}

}  // namespace ostrake
