/*
 * Checks how a scene path is split into base name, stem and file name, and how separators are
 * doubled. A table of paths goes through three helpers, and a fixture with a message log shows
 * that the split is logged only in debug mode.
 */
#include <gtest/gtest.h>

#include "export/common/scene_paths.h"
#include "settings/record/export_settings.h"
#include "support/plugin_test.h"

namespace ostrake::testing {
namespace {

struct PathCase {
    const char* path;
    const char* baseName;
    const char* withoutExtension;
    const char* fileName;
};

// Only "/" separates folders, and the extension starts at the last dot of the file name. So
// "/out.d/scene" keeps its dot, which belongs to a folder, while "out/a.d\\b" loses ".d\\b" as its
// extension.
TEST(ScenePathsTest, BaseNameStemAndFileNameOfAPath) {
    const PathCase cases[] = {
        // On this platform a "\\" is part of a file name: the names are those of the files written.
        {"C:\\a\\b\\room.xml", "C:\\a\\b\\room", "C:\\a\\b\\room", "C:\\a\\b\\room.xml"},
        {"out/a\\b.xml", "a\\b", "out/a\\b", "a\\b.xml"},
        {"out/a.d\\b", "a", "out/a", "a.d\\b"},
        {"C:/a/b/room.final.xml", "room.final", "C:/a/b/room.final", "room.final.xml"},
        {"/out.d/scene", "scene", "/out.d/scene", "scene"},
        {"/out.d/scene.xml", "scene", "/out.d/scene", "scene.xml"},
        {"/My Scenes/a.mtl", "a", "/My Scenes/a", "a.mtl"},
        {"room.xml", "room", "room", "room.xml"},
        {"plain", "plain", "plain", "plain"},
        {"/a/b/", "", "/a/b/", ""},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(SceneBaseName(c.path).Str(), c.baseName) << c.path;
        EXPECT_EQ(PathWithoutExtension(c.path), c.withoutExtension) << c.path;
        EXPECT_EQ(FileNameOf(c.path), c.fileName) << c.path;
    }
}

TEST(ScenePathsTest, EverySeparatorBecomesTwoBackslashes) {
    EXPECT_EQ(SeparatorsAsDoubleBackslashes("C:/a\\b//c"), "C:\\\\a\\\\b\\\\\\\\c");
    EXPECT_EQ(SeparatorsAsDoubleBackslashes("name"), "name");
}

class SceneBaseNameLogTest : public PluginTest {};

TEST_F(SceneBaseNameLogTest, DebugModeLogsTheSplit) {
    SceneBaseName("C:/a/room.xml");
    EXPECT_TRUE(Messages().empty());
    Settings().loglevel = true;
    // The call is repeated on purpose: the first one, with loglevel at its default, left the log
    // empty.
    SceneBaseName("C:/a/room.xml");
    EXPECT_TRUE(Logged("Path normalized is: C:\\\\a\\\\ File name is: room.xml", 8));
}

}  // namespace
}  // namespace ostrake::testing
