#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "plugin/state/run_state.h"
#include "support/plugin_test.h"
#include "support/test_meshes.h"
#include "xsi_application.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;
using XSI::host::ObjectId;

// An animation of frames 1 to 10 where side files stay, change and come back: the floor never
// moves; the box moves from 1 to 4, rests until 8 and moves again; the ball moves away from 1
// to 3 and is back from 5 on, where it was at frame 1; the cube is subdivided and rests. With
// hair curves, the fur rests and the mane (two hair files, thin and thick strands, in world
// space) moves from 1 to 5 and rests.
class AnimationRangeTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        XSI::host::SceneBuilder scene;
        const ObjectId floor = scene.AddObject(scene.Root(), "floor", "polymsh");
        scene.SetMesh(floor, QuadMesh());
        Keyed(scene, "box", {{1, 0}, {4, 3}, {8, 3}, {10, 5}});
        Keyed(scene, "ball", {{1, 0}, {3, 2}, {5, 0}});
        const ObjectId cube = scene.AddObject(scene.Root(), "cube", "polymsh");
        scene.SetMesh(cube, CubeMesh(true));
        const ObjectId approximation = scene.AddProperty(cube, "Geometry Approximation");
        scene.SetParameter(approximation, "gapproxmordrsl", XSI::CValue(1), XSI::CValue::siInt4);
        Hair(scene, "fur", {0.2f, 0.2f}, {});
        Hair(scene, "mane", {0.1f, 0.5f}, {{1, 0}, {5, 2}});
        const ObjectId rig = scene.AddObject(scene.Root(), "Camera_Root", "CameraRoot");
        const ObjectId camera = scene.AddObject(rig, "Camera", "camera");
        scene.AddObject(rig, "Camera_Interest", "CameraInterest");
        scene.SetSRT(camera, {1, 1, 1}, {0, 0, 0}, {0, 2, 10});
        scene.SetPlayControl(1, 10, 1);
        scene.Activate();
        AddSettingsProperty();
    }

    static void Keyed(XSI::host::SceneBuilder& scene, const std::string& name, std::vector<XSI::host::AnimKey> keys) {
        const ObjectId object = scene.AddObject(scene.Root(), name, "polymsh");
        scene.SetMesh(object, CubeMesh());
        XSI::host::LocalTransform motion;
        motion.translation[0].keys = std::move(keys);
        scene.SetTransform(object, motion);
    }

    // Two strands of three vertices, with these radii; moving along X by the keys.
    static void Hair(XSI::host::SceneBuilder& scene, const std::string& name, std::vector<float> radii,
                     std::vector<XSI::host::AnimKey> keys) {
        const ObjectId object = scene.AddObject(scene.Root(), name, "hair");
        XSI::host::HairData hair;
        for (size_t strand = 0; strand < radii.size(); ++strand) {
            hair.strandSizes.push_back(3);
            for (int vertex = 0; vertex < 3; ++vertex) {
                hair.positions.push_back({static_cast<float>(strand), static_cast<float>(vertex) * 0.5f, 0});
                hair.radii.push_back(radii[strand]);
            }
        }
        scene.SetHair(object, std::move(hair));
        scene.SetParameter(object, "TotalHairs", XSI::CValue(static_cast<int>(radii.size())));
        scene.SetParameter(object, "RenderPercentage", XSI::CValue(100));
        if (keys.empty()) return;
        // Scaled unevenly, the strands are written in world space: the file moves with them.
        XSI::host::LocalTransform motion;
        motion.scaling[1] = 2.0;
        motion.translation[0].keys = std::move(keys);
        scene.SetTransform(object, motion);
    }

    // Exports the frames (every frame with an empty list) into the folder; the folder's files.
    std::map<std::string, std::string> Export(const fs::path& folder, const std::string& frames) {
        fs::create_directories(folder);
        Set("fileExport", XSI::CString((folder / "shot.xml").string()));
        Set("bframes", XSI::CString(frames));
        Press("export_ani");
        return FolderContents(folder);
    }
};

// The side files that a frame file names.
std::set<std::string> NamedFiles(const std::string& frameFile) {
    static const std::regex filename("name=\"filename\" value=\"([^\"]+)\"");
    std::set<std::string> named;
    for (auto match = std::sregex_iterator(frameFile.begin(), frameFile.end(), filename); match != std::sregex_iterator();
         ++match) {
        named.insert((*match)[1]);
    }
    return named;
}

struct RangeCase {
    const char* frames;
    std::vector<int> exported;  // with a frame step of 1
};

// Each frame file of a range is the whole export's, byte for byte, and every side file it names
// (meshes' and hair files) is there beside it with the whole export's bytes, however the range
// begins; in both formats, with hair as spheres and as curves, and with a frame step. The
// range's queue file lists its frames in order.
TEST_F(AnimationRangeTest, EveryFrameFileOfARangeIsTheWholeExports) {
    const RangeCase cases[] = {
        {"1-3", {1, 2, 3}},
        {"4-6", {4, 5, 6}},
        {"7-9", {7, 8, 9}},
        {"10", {10}},
        {"1,6-7,10", {1, 6, 7, 10}},
        {"1-10:3", {1, 4, 7, 10}},
        {"9,3", {3, 9}},
    };
    for (const bool ply : {false, true}) {
        for (const int step : {1, 3}) {
            Set("bplymesh", ply);
            Set("bhaircurves", ply);
            Set("bframestep", step);
            const std::string label = std::string(ply ? "PLY, hair curves" : "OBJ") + ", step " + std::to_string(step);
            const std::map<std::string, std::string> whole = Export(temp_.Path() / ("whole " + label), "");
            for (const RangeCase& c : cases) {
                SCOPED_TRACE(label + ", frames " + c.frames);
                const std::map<std::string, std::string> range = Export(temp_.Path() / (label + " " + c.frames), c.frames);
                std::string queue;
                std::vector<int> frames;
                for (const int frame : c.exported) {
                    if ((frame - 1) % step != 0) continue;
                    frames.push_back(frame);
                    const std::string name = "shot_" + std::to_string(frame) + ".xml";
                    queue += name + "\n";
                    ASSERT_TRUE(range.contains(name)) << name;
                    EXPECT_TRUE(range.at(name) == whole.at(name)) << name << " differs from the whole export's";
                    for (const std::string& side : NamedFiles(range.at(name))) {
                        ASSERT_TRUE(range.contains(side)) << name << " names " << side << ", which is not there";
                        EXPECT_TRUE(range.at(side) == whole.at(side)) << side << " differs from the whole export's";
                    }
                }
                if (queue.empty()) continue;  // a list without frames of this step is refused
                const std::string queueFile =
                    "shot_" + std::to_string(frames.front()) + "-" + std::to_string(frames.back()) + ".lxq";
                ASSERT_TRUE(range.contains(queueFile)) << queueFile;
                EXPECT_EQ(range.at(queueFile), queue);
                EXPECT_FALSE(range.contains("shot.lxq"));
            }
        }
    }
}

// A range that begins after frames where an object rests names the file of the first of them,
// as the whole export does, and writes that file itself; an object that changes at its first
// frame writes its own.
TEST_F(AnimationRangeTest, ARangeWritesTheRestingObjectsFilesUnderTheWholeExportsNames) {
    Set("bhaircurves", true);
    const std::map<std::string, std::string> range = Export(temp_.Path() / "range", "7-8");
    const std::set<std::string> named = NamedFiles(range.at("shot_7.xml"));
    const std::set<std::string> expected = {"shot_1_floor.obj",        "shot_4_box.obj",          "shot_5_ball.obj",
                                            "shot_1_cube.obj",         "shot_1_fur.hair",         "shot_5_mane_band1.hair",
                                            "shot_5_mane_band2.hair"};
    EXPECT_EQ(named, expected);
    EXPECT_EQ(NamedFiles(range.at("shot_8.xml")), named);
    for (const std::string& file : expected) EXPECT_TRUE(range.contains(file)) << file;
    EXPECT_TRUE(range.contains("shot_1_floor.mtl"));
    EXPECT_FALSE(range.contains("shot_7_floor.obj"));
    EXPECT_NE(ReadFile(temp_.Path() / "range" / "shot_1_floor.obj").find("mtllib shot_1_floor.mtl\n"), std::string::npos);
    EXPECT_EQ(State().queueFilePath, (temp_.Path() / "range" / "shot_7-8.lxq").string());
    // Reading the frames before writes nothing of them and says nothing.
    EXPECT_TRUE(Messages(XSI::siWarningMsg).empty());
    EXPECT_FALSE(range.contains("shot_6.xml"));
}

// A list that is not one of the play range's frames is refused: nothing is written, not even a
// queue file, and the message says the play range.
TEST_F(AnimationRangeTest, AListOutsideThePlayRangeWritesNothing) {
    const std::map<std::string, std::string> written = Export(temp_.Path() / "refused", "8-12");
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(Logged("Frames 8-12: frame 12 is outside the play range 1-10; nothing is exported", XSI::siFatalMsg));
}

}  // namespace
}  // namespace ostrake::testing
