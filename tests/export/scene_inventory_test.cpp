/*
 * Checks how scene objects are sorted into lists by type, and which hidden ones are kept. A test
 * builds a scene with SceneBuilder and activates it, sets the switches in Settings() if it needs
 * others, then calls BuildSceneInventory() and reads the result through Inventory() and the
 * message log. The two tests of visibility flags call IsExportable() directly on one mesh and
 * build no inventory. The switches must be set before the call under test, because they decide its
 * result.
 */
#include <gtest/gtest.h>

#include "support/names.h"
#include "export/common/scene_inventory.h"
#include "settings/record/export_settings.h"
#include "support/plugin_test.h"
#include "xsi_application.h"

namespace ostrake::testing {
namespace {

using XSI::host::ObjectId;
using XSI::host::SceneBuilder;


class SceneInventoryTest : public PluginTest {
protected:
    // One object of every kind, all visible unless hidden.
    void BuildScene(bool hidden) {
        // The builder is local, so the tests reach these objects only through the inventory and
        // the log, after Activate() has made the scene current.
        SceneBuilder scene;
        auto add = [&](ObjectId parent, const char* name, const char* type) {
            ObjectId id = scene.AddObject(parent, name, type);
            // Only the first of the two visibility flags is cleared. That is enough to hide an
            // item, since an item needs both flags when its switch is off.
            if (hidden) scene.SetVisibility(id, false, true);
            return id;
        };
        add(scene.Root(), "mesh", "polymsh");
        ObjectId rig = add(scene.Root(), "rig", "CameraRoot");
        add(rig, "rig_camera", "camera");
        add(rig, "rig_interest", "CameraInterest");
        ObjectId null = add(scene.Root(), "holder", "null");
        add(null, "free_camera", "camera");
        add(scene.Root(), "surface", "surfmsh");
        add(scene.Root(), "cloud", "pointcloud");
        // Added after the surface and the cloud but under the earlier null, so the expected order
        // shows whether the scene is walked by hierarchy or by creation.
        add(null, "fur", "hair");
        add(scene.Root(), "lamp", "light");
        scene.Activate();
    }
};

TEST_F(SceneInventoryTest, ClassifiesEveryItemByType) {
    BuildScene(false);
    BuildSceneInventory();
    const SceneInventory& inventory = Inventory();
    // Parents come before their children and each branch is finished before the next: fur, a child
    // of holder, precedes surface although it was created later. The scene root itself is not in
    // the list.
    EXPECT_EQ(Names(inventory.allItems),
              (std::vector<std::string>{"mesh", "rig", "rig_camera", "rig_interest", "holder", "free_camera", "fur",
                                        "surface", "cloud", "lamp"}));
    EXPECT_EQ(Names(inventory.polygonMeshes), std::vector<std::string>{"mesh"});
    // A camera is listed by itself only when its parent is not a CameraRoot: free_camera sits
    // under a null and is kept, while rig stands in for rig_camera.
    EXPECT_EQ(Names(inventory.cameras), (std::vector<std::string>{"rig", "free_camera"}));
    EXPECT_EQ(Names(inventory.surfaceMeshes), std::vector<std::string>{"surface"});
    EXPECT_EQ(Names(inventory.pointClouds), std::vector<std::string>{"cloud"});
    EXPECT_EQ(Names(inventory.hairObjects), std::vector<std::string>{"fur"});
    // The camera of a rig is represented by the rig and, like any unlisted type, only logged.
    EXPECT_EQ(Messages(8), (std::vector<std::string>{
                               "Object type [ camera ], named [ rig_camera ], not listed...",
                               "Object type [ CameraInterest ], named [ rig_interest ], not listed...",
                               "Object type [ null ], named [ holder ], not listed...",
                               "Object type [ light ], named [ lamp ], not listed...",
                           }));
    // Surface meshes pass the object check but write nothing: each exportable one is named.
    EXPECT_EQ(Messages(XSI::siWarningMsg), std::vector<std::string>{
                                               "Object type [ surfmsh ], named [ surface ], is left out: surface "
                                               "meshes are not exported"});
}

TEST_F(SceneInventoryTest, HiddenSurfaceMeshesLeftOutByTheirSwitchAreNotNamed) {
    BuildScene(true);
    BuildSceneInventory();
    EXPECT_TRUE(Messages(XSI::siWarningMsg).empty());
}

// The parent's type is logged, not its name. An object directly under the scene root shows
// "#model".
TEST_F(SceneInventoryTest, DebugModeLogsEveryItemWithItsParentsType) {
    BuildScene(false);
    Settings().loglevel = true;
    BuildSceneInventory();
    EXPECT_TRUE(Logged("\tObject Name: rig_camera Type: camera parent: CameraRoot", 8));
    EXPECT_TRUE(Logged("\tObject Name: mesh Type: polymsh parent: #model", 8));
}

// One setting of the three hidden-item switches, and the names that each list must then hold for
// the scene with everything hidden.
struct HiddenCase {
    const char* label;
    bool hiddenObjects, hiddenSurfaces, hiddenCameras;
    std::vector<std::string> meshes, cameras, surfaces, hair;
};

// Hidden items go by their kind's switch; hair follows the polygon-mesh switch and hidden
// point clouds are never exported.
TEST_F(SceneInventoryTest, HiddenItemsFollowTheirKindsSwitch) {
    const HiddenCase cases[] = {
        {"defaults", true, false, true, {"mesh"}, {"rig", "free_camera"}, {}, {"fur"}},
        {"surfaces only", false, true, false, {}, {}, {"surface"}, {}},
        {"all off", false, false, false, {}, {}, {}, {}},
    };
    BuildScene(true);
    // The scene stays the same while the inventory is rebuilt for each case, so lists must start
    // empty every time: "mesh" from the first case must be gone in the second.
    for (const HiddenCase& c : cases) {
        Settings().use_hidden_obj = c.hiddenObjects;
        Settings().use_hidden_surf = c.hiddenSurfaces;
        Settings().use_hidden_cam = c.hiddenCameras;
        BuildSceneInventory();
        const SceneInventory& inventory = Inventory();
        EXPECT_EQ(Names(inventory.polygonMeshes), c.meshes) << c.label;
        EXPECT_EQ(Names(inventory.cameras), c.cameras) << c.label;
        EXPECT_EQ(Names(inventory.surfaceMeshes), c.surfaces) << c.label;
        EXPECT_EQ(Names(inventory.hairObjects), c.hair) << c.label;
        EXPECT_EQ(inventory.pointClouds.GetCount(), 0) << c.label;
    }
}

// The two visibility flags of a mesh, and whether it passes while the switch for hidden objects is
// off.
struct VisibilityCase {
    bool viewvis, rendvis, exported;
};

TEST_F(SceneInventoryTest, AnItemMustBeVisibleBothWaysUnlessItsSwitchIsOn) {
    const VisibilityCase cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    Settings().use_hidden_obj = false;
    for (const VisibilityCase& c : cases) {
        SceneBuilder scene;
        ObjectId mesh = scene.AddObject(scene.Root(), "mesh", "polymsh");
        scene.SetVisibility(mesh, c.viewvis, c.rendvis);
        scene.Activate();
        EXPECT_EQ(IsExportable(XSI::X3DObject(scene.Ref(mesh)), "polymsh"), c.exported)
            << c.viewvis << " " << c.rendvis;
        // The type passed in, not the object's own, selects the switch: the same mesh asked about
        // as a camera passes even with both flags off, because only the object switch was cleared.
        EXPECT_TRUE(IsExportable(XSI::X3DObject(scene.Ref(mesh)), "camera"));
    }
}

TEST_F(SceneInventoryTest, AnItemWithoutVisibilityCountsAsVisible) {
    // With the switch on, the mesh would pass whatever its visibility, and the test would prove
    // nothing.
    Settings().use_hidden_obj = false;
    SceneBuilder scene;
    ObjectId mesh = scene.AddObject(scene.Root(), "mesh", "polymsh");
    scene.RemoveVisibility(mesh);
    scene.Activate();
    EXPECT_TRUE(IsExportable(XSI::X3DObject(scene.Ref(mesh)), "polymsh"));
}

TEST_F(SceneInventoryTest, AnEmptySceneGivesEmptyListsAndNoMessages) {
    BuildSceneInventory();
    EXPECT_EQ(Inventory().allItems.GetCount(), 0);
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
}  // namespace ostrake::testing
