// Object names of every kind give side files that fit every file system the scene may be
// copied to, inside the scene's folder, one file per shape, and a scene file that stays
// well-formed.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "mesh_scene.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;

class SideFileNamesTest : public MeshSceneTest {};

std::string Repeated(const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

TEST_F(SideFileNamesTest, AnyNameGivesAFileThatFitsEveryFileSystem) {
    const std::vector<std::string> names = {
        Repeated("a", 10000), Repeated("\xC3\xA9", 5000),  // 10,000 bytes of "é": never cut inside one
        Repeated("a", 9999) + "z", "<a&b>\"q'", "a--b", "x/y\\z:w", "..", "", "wing?*|", "CON", "Box", "box", "BOX",
        "\xCE\xA9mega", " trailing. "};
    for (const std::string& name : names) AddMesh(name, QuadMesh());
    Export();

    pugi::xml_document scene;
    ASSERT_TRUE(scene.load_file((temp_ / "scene.xml").c_str())) << "the scene file is not well-formed";
    std::set<std::string> files;
    std::set<std::string> folded;
    for (const pugi::xpath_node& node : scene.select_nodes("//shape[@type='obj']/string[@name='filename']")) {
        const std::string file = node.node().attribute("value").value();
        EXPECT_TRUE(files.insert(file).second) << "two shapes share " << file;
        std::string lower = file;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(folded.insert(lower).second) << file << " differs from another only in case";
        EXPECT_LE(file.size() + 12, 255u) << file;  // with its temporary name's "." and ".tmp-XXXXXX"
        EXPECT_EQ(file.find_first_of("/\\:<>\"|?*"), std::string::npos) << file;
        EXPECT_TRUE(fs::is_regular_file(temp_.Path() / file)) << file;
        const std::string mtl = file.substr(0, file.size() - 4) + ".mtl";
        EXPECT_TRUE(fs::is_regular_file(temp_.Path() / mtl)) << mtl;
    }
    EXPECT_EQ(files.size(), names.size());
    // A long name is cut on a character boundary and stays unique.
    EXPECT_TRUE(files.count("scene_unnamed.obj"));
    EXPECT_TRUE(files.count("scene_CON.obj"));
    EXPECT_TRUE(files.count("scene_box_2.obj"));
    EXPECT_TRUE(files.count("scene_BOX_3.obj"));
    for (const std::string& file : files) {
        if (file.find("\xC3") == std::string::npos) continue;
        const std::string part = file.substr(6, file.size() - 10);
        EXPECT_EQ(part.size() % 2, 0u) << "cut inside a character";
    }
    EXPECT_EQ(FolderEntries(temp_.Path()).size(), 1 + 2 * names.size());
}

// A scene file's name may take all 255 bytes: its temporary name is cut to fit, and so is the
// start of its side files' names.
TEST_F(SideFileNamesTest, SceneFileNamesUpToTheLimitAreWritten) {
    AddMesh("quad", QuadMesh());
    Prepare();
    for (size_t length : {240u, 243u, 244u, 250u, 255u}) {
        SCOPED_TRACE(length);
        TempFolder folder;
        const std::string name = Repeated("s", length - 6) + "\xC3\xA9.xml";  // an "é" where a cut may fall
        Set("fileExport", XSI::CString(folder / name));
        XSI::host::ClearLog();
        Press("export_vel");
        EXPECT_TRUE(Messages(2).empty()) << ::testing::PrintToString(Messages(2));
        const std::set<std::string> entries = FolderEntries(folder.Path());
        EXPECT_EQ(entries.size(), 3u);
        EXPECT_TRUE(entries.contains(name));
        pugi::xml_document scene;
        ASSERT_TRUE(scene.load_file((folder / name).c_str()));
        const std::string side = scene.select_node("//shape/string[@name='filename']").node().attribute("value").value();
        EXPECT_TRUE(entries.contains(side)) << side;
        EXPECT_LE(side.size() + 12, 255u) << side;
        EXPECT_TRUE(side.ends_with("_quad.obj")) << side;
    }
}

}  // namespace
}  // namespace ostrake::testing
