#pragma once
#include "xsi_ref.h"
#include "xsi_string.h"
#include "xsi_x3dobject.h"

namespace ostrake {

// The scene's items sorted by kind at the start of every export, each list in the host's order.
struct SceneInventory {
    XSI::CRefArray allItems;       // every descendant of the scene root
    XSI::CRefArray polygonMeshes;  // exportable "polymsh"
    XSI::CRefArray cameras;        // exportable "CameraRoot", and "camera" outside a rig
    XSI::CRefArray surfaceMeshes;  // exportable "surfmsh"
    XSI::CRefArray pointClouds;    // exportable "pointcloud"
    XSI::CRefArray hairObjects;    // exportable "hair", judged by the polygon-mesh switch
};

SceneInventory& Inventory();

// Empties and refills the inventory from the active scene root.
void BuildSceneInventory();
// Whether an item of a kind ("light", "polymsh", "camera", "pointcloud", "surfmsh") is
// exported: its hidden-item switch is on, or it is visible in the viewports and to rendering.
// An item without a "Visibility" property counts as visible.
bool IsExportable(const XSI::X3DObject& item, const XSI::CString& kind);

}  // namespace ostrake
