// `ostrake export` and `ostrake convert` on models: the studio sample exported end to end,
// convert then export against export, where the files a scene names go (--paths), the defaults a
// model gets, and the models that cannot be read.
#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <pugixml.hpp>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "run_ostrake.h"
#include "support/files.h"
#include "support/tools.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;

const std::string kStudio = std::string(OSTRAKE_SOURCE_DIR) + "/scenes/studio.gltf";

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct Counts {
    unsigned vertices = 0, faces = 0;
    bool operator==(const Counts&) const = default;
};

// Vertex and face counts of each mesh of a file, by mesh name, after triangulation, with the
// vertices that agree in everything joined (so that a corner-by-corner side file and an indexed
// model compare).
std::map<std::string, Counts> MeshCounts(const std::string& path) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate | aiProcess_JoinIdenticalVertices);
    EXPECT_NE(scene, nullptr) << path << ": " << importer.GetErrorString();
    std::map<std::string, Counts> counts;
    for (unsigned i = 0; scene && i < scene->mNumMeshes; ++i) {
        Counts& mesh = counts[scene->mMeshes[i]->mName.C_Str()];
        mesh.vertices += scene->mMeshes[i]->mNumVertices;
        mesh.faces += scene->mMeshes[i]->mNumFaces;
    }
    return counts;
}

Counts Total(const std::map<std::string, Counts>& counts) {
    Counts total;
    for (const auto& [name, mesh] : counts) {
        total.vertices += mesh.vertices;
        total.faces += mesh.faces;
    }
    return total;
}

// The scene file's elements with an id, and its references (each `ref` element's id).
void CollectIds(const pugi::xml_node& parent, std::multiset<std::string>& ids, std::vector<std::string>& references) {
    for (const pugi::xml_node& element : parent.children()) {
        if (element.type() != pugi::node_element) continue;
        if (std::string(element.name()) == "ref") references.push_back(element.attribute("id").value());
        else if (element.attribute("id")) ids.insert(element.attribute("id").value());
        CollectIds(element, ids, references);
    }
}

// The side files that the scene's shapes name (a shape group names its model's again).
std::set<std::string> SideFiles(const pugi::xml_document& document) {
    std::set<std::string> files;
    for (const pugi::xpath_node& node : document.select_nodes("//shape/string[@name='filename']")) {
        files.insert(node.node().attribute("value").value());
    }
    return files;
}

// A glTF of a triangle under `levels` nodes, each the only child of the one above.
std::string NestedNodesGltf(int levels) {
    std::string nodes;
    for (int i = 0; i + 1 < levels; ++i) nodes += "{\"name\": \"n" + std::to_string(i) + "\", \"children\": [" + std::to_string(i + 1) + "]},";
    nodes += R"({"name": "leaf", "mesh": 0})";
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [)" + nodes +
           R"(], "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]}],
  "bufferViews": [{"buffer": 0, "byteLength": 36}],
  "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}]})";
}

class app_cli_model : public ::testing::Test {
protected:
    OstrakeRun Run(const std::vector<std::string>& arguments) { return RunOstrake(arguments, {temp_.Path()}); }

    TempFolder temp_;
};

TEST_F(app_cli_model, TheStudioSampleExportsEndToEnd) {
    const OstrakeRun run = Run({"export", kStudio, "-o", temp_ / "studio.xml", "--set", "smooth_mesh=true"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string scene = ReadFile(temp_.Path() / "studio.xml");

    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_string(scene.c_str());
    ASSERT_TRUE(parsed) << parsed.description() << " at " << parsed.offset;
    std::multiset<std::string> ids;
    std::vector<std::string> references;
    CollectIds(document, ids, references);
    EXPECT_FALSE(references.empty());
    for (const std::string& reference : references) EXPECT_EQ(ids.count(reference), 1u) << "ref " << reference;
    // Camera, both lights, the four materials (one with its texture; the gold of roughness 0.25
    // a rough conductor).
    EXPECT_TRUE(Has(scene, "<sensor type=\"perspective\""));
    EXPECT_TRUE(Has(scene, "<emitter type=\"spot\">"));
    EXPECT_TRUE(Has(scene, "<emitter type=\"point\">"));
    for (const char* bsdf : {"type=\"diffuse\" id=\"ground_checker\"", "type=\"roughplastic\" id=\"red_plastic\"",
                             "type=\"dielectric\" id=\"glass\"", "type=\"roughconductor\" id=\"gold\""}) {
        EXPECT_TRUE(Has(scene, bsdf)) << bsdf;
    }
    EXPECT_TRUE(Has(scene, "value=\"" + (temp_ / "studio_checker.png") + "\"")) << scene;
    EXPECT_TRUE(fs::is_regular_file(temp_.Path() / "studio_checker.png"));

    // Each side file is there and holds its mesh's vertices and faces.
    const std::map<std::string, Counts> original = MeshCounts(kStudio);
    const std::set<std::string> files = SideFiles(document);
    EXPECT_EQ(files.size(), 4u);  // the pillar's second place is an instance of the first
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(fs::is_regular_file(temp_.Path() / file));
        const std::string mesh = fs::path(file).stem().string().substr(std::string("studio_").size());
        ASSERT_EQ(original.count(mesh), 1u);
        EXPECT_EQ(Total(MeshCounts(temp_ / file)), original.at(mesh));
    }

    OSTRAKE_REQUIRE_TOOL("xmllint", "xmllint --version");
    EXPECT_EQ(std::system(("xmllint --noout '" + (temp_ / "studio.xml") + "'").c_str()), 0);
}

TEST_F(app_cli_model, ConvertThenExportIsExportingTheModel) {
    fs::create_directories(temp_.Path() / "direct");
    fs::create_directories(temp_.Path() / "converted");
    ASSERT_EQ(Run({"export", kStudio, "-o", temp_ / "direct/studio.xml"}).exitStatus, 0);
    // The converted scene and the model's embedded image go beside the direct export.
    const OstrakeRun convert = Run({"convert", kStudio, "-o", temp_ / "direct/studio.scene.json"});
    ASSERT_EQ(convert.exitStatus, 0) << convert.err;
    const OstrakeRun exported = Run({"export", temp_ / "direct/studio.scene.json", "-o", temp_ / "converted/studio.xml"});
    ASSERT_EQ(exported.exitStatus, 0) << exported.err;

    const std::set<std::string> written = FolderEntries(temp_.Path() / "converted");
    std::set<std::string> direct = FolderEntries(temp_.Path() / "direct");
    direct.erase("studio.scene.json");
    direct.erase("studio_checker.png");
    EXPECT_EQ(written, direct);
    for (const std::string& name : written) {
        EXPECT_EQ(ReadFile(temp_.Path() / "converted" / name), ReadFile(temp_.Path() / "direct" / name)) << name;
    }
}

// Image files as the renderer reads them: the start of a PNG or Radiance HDR file, then `text`.
std::string Png(const std::string& text) { return "\x89PNG\r\n\x1a\n" + text; }
std::string Hdr(const std::string& text) { return "#?RADIANCE\n" + text; }

// A scene in one folder names its textures and its environment image; the export goes to
// another folder.
class app_cli_paths : public app_cli_model {
protected:
    void SetUp() override {
        WriteFile(temp_.Path() / "scene/textures/wood.png", Png("oak"));
        WriteFile(temp_.Path() / "scene/other/wood.png", Png("pine"));
        WriteFile(temp_.Path() / "scene/sky.hdr", Hdr("sky"));
        WriteFile(temp_.Path() / "scene/room.scene.json", R"({"hostScene": 1,
          "root": {"children": [
            {"name": "Camera_Root", "type": "CameraRoot", "children": [
              {"name": "Camera", "type": "camera", "transform": {"translation": [0, 1, 5]}},
              {"name": "Camera_Interest", "type": "CameraInterest"}]},
            {"name": "oak", "type": "polymsh", "material": "Oak", "geometry": {"positions": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "polygons": [[0, 1, 2]]}},
            {"name": "pine", "type": "polymsh", "material": "Pine", "geometry": {"positions": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "polygons": [[0, 1, 2]]}},
            {"name": "Sky", "type": "light", "shaders": [{"name": "Env", "progId": "Velorin.vel_environment_light.1.0", "params": {"env_file": "sky.hdr"}}]}]},
          "materials": [
            {"name": "Oak", "shaders": [{"name": "D", "progId": "Velorin.vel_diffuse.1.0", "ports": {"reflectance": "T"},
              "nodes": [{"name": "T", "progId": "Softimage.txt2d-image-explicit.1.0", "texture": true, "image": "textures/wood.png"}]}]},
            {"name": "Pine", "shaders": [{"name": "D", "progId": "Velorin.vel_diffuse.1.0", "ports": {"reflectance": "T"},
              "nodes": [{"name": "T", "progId": "Softimage.txt2d-image-explicit.1.0", "texture": true, "image": "other/wood.png"}]}]}]})");
        fs::create_directories(temp_.Path() / "out");
    }

    // The file names that the exported scene gives: the two textures, then the environment's.
    std::vector<std::string> ExportedPaths(const std::string& mode) {
        const OstrakeRun run = Run({"export", temp_ / "scene/room.scene.json", "-o", temp_ / "out/room.xml", "--paths", mode});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        pugi::xml_document document;
        document.load_string(ReadFile(temp_.Path() / "out/room.xml").c_str());
        std::vector<std::string> paths;
        for (const char* query : {"//texture/string[@name='filename']", "//emitter[@type='envmap']/string[@name='filename']"}) {
            for (const pugi::xpath_node& node : document.select_nodes(query)) paths.push_back(node.node().attribute("value").value());
        }
        return paths;
    }
};

TEST_F(app_cli_paths, AbsoluteIsTheDefaultAndTakesRelativePathsFromTheScenesFolder) {
    const std::vector<std::string> expected = {temp_ / "scene/textures/wood.png", temp_ / "scene/other/wood.png", temp_ / "scene/sky.hdr"};
    EXPECT_EQ(ExportedPaths("absolute"), expected);
    const OstrakeRun run = Run({"export", temp_ / "scene/room.scene.json", "-o", temp_ / "out/room.xml"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(Has(ReadFile(temp_.Path() / "out/room.xml"), expected[0]));
}

TEST_F(app_cli_paths, RelativeIsFromTheExportedScenesFolder) {
    EXPECT_EQ(ExportedPaths("relative"), (std::vector<std::string>{"../scene/textures/wood.png", "../scene/other/wood.png", "../scene/sky.hdr"}));
    EXPECT_EQ(FolderEntries(temp_.Path() / "out"), (std::set<std::string>{"room.xml", "room_oak.obj", "room_oak.mtl", "room_pine.obj", "room_pine.mtl"}));
}

TEST_F(app_cli_paths, CopyPutsTheFilesBesideTheSceneUnderNamesOfTheirOwn) {
    // A file of that name, but not that content, is already there: it stays.
    WriteFile(temp_.Path() / "out/sky.hdr", "someone else's sky");
    EXPECT_EQ(ExportedPaths("copy"), (std::vector<std::string>{"wood.png", "wood_2.png", "sky_2.hdr"}));
    EXPECT_EQ(ReadFile(temp_.Path() / "out/wood.png"), Png("oak"));
    EXPECT_EQ(ReadFile(temp_.Path() / "out/wood_2.png"), Png("pine"));
    EXPECT_EQ(ReadFile(temp_.Path() / "out/sky.hdr"), "someone else's sky");
    EXPECT_EQ(ReadFile(temp_.Path() / "out/sky_2.hdr"), Hdr("sky"));
    // A second export finds its copies and makes no more.
    EXPECT_EQ(ExportedPaths("copy"), (std::vector<std::string>{"wood.png", "wood_2.png", "sky_2.hdr"}));
    EXPECT_EQ(FolderEntries(temp_.Path() / "out").size(), 9u);

    // The output folder travels: moved elsewhere, its scene still finds every file.
    fs::rename(temp_.Path() / "out", temp_.Path() / "moved");
    for (const char* name : {"wood.png", "wood_2.png", "sky_2.hdr"}) EXPECT_TRUE(fs::exists(temp_.Path() / "moved" / name));
}

// Copies take names that every file system takes: Windows' refused characters and device names
// are mended, and names that differ only in case are told apart.
TEST_F(app_cli_paths, CopiesHaveNamesForEveryFileSystem) {
    WriteFile(temp_.Path() / "maps/CON.png", Png("device"));
    WriteFile(temp_.Path() / "maps/what?.png", Png("question"));
    WriteFile(temp_.Path() / "maps/Wood.PNG", Png("elm"));
    const std::string scene = ReadFile(temp_.Path() / "scene/room.scene.json");
    std::string odd = scene;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"textures/wood.png", "../maps/CON.png"},
                                   std::pair<std::string, std::string>{"other/wood.png", "../maps/Wood.PNG"}}) {
        odd.replace(odd.find(from), from.size(), to);
    }
    odd.replace(odd.find("\"sky.hdr\""), 9, "\"../maps/what?.png\"");
    WriteFile(temp_.Path() / "scene/odd.scene.json", odd);
    WriteFile(temp_.Path() / "out/wood.png", Png("oak"));
    const OstrakeRun run = Run({"export", temp_ / "scene/odd.scene.json", "-o", temp_ / "out/odd.xml", "--paths", "copy"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string exported = ReadFile(temp_.Path() / "out/odd.xml");
    for (const char* name : {"\"_CON.png\"", "\"Wood_2.PNG\"", "\"what_.png\""}) EXPECT_TRUE(Has(exported, name)) << name << "\n" << exported;
    EXPECT_EQ(ReadFile(temp_.Path() / "out/Wood_2.PNG"), Png("elm"));
}

// Only what the renderer reads is copied: regular image and spectrum files whose content fits
// their extension, never a file of the system's own trees. Anything else keeps its full path,
// with a warning.
TEST_F(app_cli_paths, CopyTakesOnlyImagesAndSpectraTheRendererReads) {
    WriteFile(temp_.Path() / "maps/notes.png", "not an image");
    WriteFile(temp_.Path() / "maps/metal.spd", "# gold\n400 0.2\n500 0.4\n");
    ASSERT_EQ(::mkfifo((temp_ / "maps/pipe.png").c_str(), 0600), 0);
    struct Case {
        std::string file;  // what the wood texture names
        std::string copy;  // its copy beside the scene, or empty: not copied
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"/etc/passwd", "", "is not an image or spectrum file that the renderer reads"},
        {"/proc/self/environ", "", "is a file of the system, not one that the renderer reads"},
        {"/dev/zero", "", "is a file of the system, not one that the renderer reads"},
        {temp_ / "maps/notes.png", "", "is not an image or spectrum file that the renderer reads"},
        {temp_ / "maps/pipe.png", "", "is not a regular file"},
        {temp_ / "maps/metal.spd", "metal.spd", ""},
    };
    const std::string scene = ReadFile(temp_.Path() / "scene/room.scene.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string named = scene;
        named.replace(named.find("textures/wood.png"), 17, c.file);
        WriteFile(temp_.Path() / "scene/named.scene.json", named);
        fs::remove_all(temp_.Path() / "out");
        const OstrakeRun run = Run({"export", temp_ / "scene/named.scene.json", "-o", temp_ / "out/named.xml", "--paths", "copy"});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        const std::string exported = ReadFile(temp_.Path() / "out/named.xml");
        if (c.copy.empty()) {
            EXPECT_TRUE(Has(run.err, "WARNING: Cannot copy " + c.file + ": " + c.reason + "; the scene names it by its full path\n")) << run.err;
            EXPECT_TRUE(Has(exported, "value=\"" + c.file + "\"")) << exported;
        } else {
            EXPECT_EQ(ReadFile(temp_.Path() / "out" / c.copy), ReadFile(c.file));
            EXPECT_TRUE(Has(exported, "value=\"" + c.copy + "\"")) << exported;
        }
        EXPECT_EQ(FolderEntries(temp_.Path() / "out"),
                  (std::set<std::string>{"named.xml", "named_oak.obj", "named_oak.mtl", "named_pine.obj", "named_pine.mtl",
                                         "wood.png", "sky.hdr", c.copy.empty() ? "wood.png" : c.copy}));
    }
}

// Copies and a model's own images belong to the export: one that writes no scene file leaves
// none of them behind.
TEST_F(app_cli_paths, AnExportThatWritesNothingLeavesNoCopies) {
    fs::create_directories(temp_.Path() / "out/room_oak.obj");  // a side file cannot be written
    const OstrakeRun copied = Run({"export", temp_ / "scene/room.scene.json", "-o", temp_ / "out/room.xml", "--paths", "copy"});
    EXPECT_EQ(copied.exitStatus, 1);
    EXPECT_TRUE(Has(copied.err, "WARNING: Export failed: nothing was written")) << copied.err;
    EXPECT_EQ(FolderEntries(temp_.Path() / "out"), std::set<std::string>{"room_oak.obj"});

    fs::create_directories(temp_.Path() / "studio/studio_ground.obj");
    const OstrakeRun model = Run({"export", kStudio, "-o", temp_ / "studio/studio.xml"});
    EXPECT_EQ(model.exitStatus, 1);
    EXPECT_EQ(FolderEntries(temp_.Path() / "studio"), std::set<std::string>{"studio_ground.obj"});
}

TEST_F(app_cli_paths, ConvertWritesPathsThatTheLoaderReadsBack) {
    const OstrakeRun convert = Run({"convert", temp_ / "scene/room.scene.json", "-o", temp_ / "out/room.scene.json", "--paths", "copy"});
    ASSERT_EQ(convert.exitStatus, 0) << convert.err;
    const std::string converted = ReadFile(temp_.Path() / "out/room.scene.json");
    EXPECT_TRUE(Has(converted, "\"image\": \"wood.png\"")) << converted;
    EXPECT_TRUE(Has(converted, "\"env_file\": \"sky.hdr\"")) << converted;
    const OstrakeRun run = Run({"export", temp_ / "out/room.scene.json", "-o", temp_ / "elsewhere.xml"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::string scene = ReadFile(temp_.Path() / "elsewhere.xml");
    EXPECT_TRUE(Has(scene, "value=\"" + (temp_ / "out/wood.png") + "\"")) << scene;
    EXPECT_TRUE(Has(scene, "value=\"" + (temp_ / "out/wood_2.png") + "\"")) << scene;
}

TEST_F(app_cli_model, AModelWithoutLightsGetsASkyAndAKeyLightUnlessRefused) {
    WriteFile(temp_.Path() / "tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    const OstrakeRun lit = Run({"export", temp_ / "tri.obj", "-o", temp_ / "lit.xml", "-v"});
    ASSERT_EQ(lit.exitStatus, 0) << lit.err;
    EXPECT_TRUE(Has(lit.err, "INFO: " + (temp_ / "tri.obj") + ": the model has no light; a sky and a key light were added"))
        << lit.err;
    const std::string written = ReadFile(temp_.Path() / "lit.xml");
    EXPECT_TRUE(Has(written, "<emitter type=\"sky\"/>")) << written;
    EXPECT_TRUE(Has(written, "<emitter type=\"point\">")) << written;
    const OstrakeRun dark = Run({"export", temp_ / "tri.obj", "-o", temp_ / "dark.xml", "--no-default-light"});
    ASSERT_EQ(dark.exitStatus, 0) << dark.err;
    EXPECT_FALSE(Has(ReadFile(temp_.Path() / "dark.xml"), "<emitter"));
}

// --frame works on scene files too: the framing camera is the one exported.
TEST_F(app_cli_model, FrameAddsTheCameraThatTheExportUses) {
    const OstrakeRun run = Run({"export", FixtureScene("quad_and_camera.scene.json"), "-o", temp_ / "framed.xml", "--frame"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(Has(ReadFile(temp_.Path() / "framed.xml"), "target=\"0.5, 0.5, 0\"")) << ReadFile(temp_.Path() / "framed.xml");
}

TEST_F(app_cli_model, ModelsThatCannotBeReadStopWithStatusTwoAndWriteNothing) {
    fs::create_directories(temp_.Path() / "in");
    WriteFile(temp_.Path() / "in/broken.glb", "glTF but not really");
    WriteFile(temp_.Path() / "in/lamp.dae", R"(<?xml version="1.0"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1"><asset><up_axis>Y_UP</up_axis></asset>
  <library_lights><light id="l" name="lamp"><technique_common><point><color>1 1 1</color></point></technique_common></light></library_lights>
  <library_visual_scenes><visual_scene id="s"><node id="n" name="lamp"><instance_light url="#l"/></node></visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#s"/></scene></COLLADA>
)");
    // Models that crashed the command: loops of nodes that assimp follows without end (refused
    // before it reads them), nodes nested past what our walks and a host scene file take, and
    // nodes nested so deep that assimp's own reader overflows its stack (in the import's child).
    for (const char* fixture : {"self_instancing.dae", "own_parent.fbx"}) {
        fs::copy_file(std::string(OSTRAKE_SOURCE_DIR) + "/tests/app/models/" + fixture, temp_.Path() / "in" / fixture);
    }
    WriteFile(temp_.Path() / "in/nested_8000.gltf", NestedNodesGltf(8000));
    // A header line that begins with its end's word (found by fuzz_model_import): assimp reads on for ever.
    WriteFile(temp_.Path() / "in/no_end.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nend_headerray\n0\n1\n2\n");
    WriteFile(temp_.Path() / "in/nested_50000.gltf", NestedNodesGltf(50000));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"in/broken.glb", ": cannot import the model: "},
        {"in/lamp.dae", ": the model holds nothing to export: no mesh with a polygon"},
        {"in/absent.fbx", ": cannot import the model: no such file"},
        {"in/self_instancing.dae",
         ": cannot import the model: node \"again\" instances itself or a node that holds it, a loop without end"},
        {"in/own_parent.fbx", ": cannot import the model: model \"self\" is among its own parents, a loop without end"},
        {"in/nested_8000.gltf",
         ": cannot import the model: nodes nested deeper than 500 levels, more than a host scene file holds"},
        {"in/nested_50000.gltf", ": cannot import the model: its reader "},
        {"in/no_end.ply", ": cannot import the model: the PLY header has no end_header line"},
    };
    const std::set<std::string> inputs = FolderEntries(temp_.Path());
    for (const auto& [model, message] : cases) {
        for (const std::vector<std::string>& command : {std::vector<std::string>{"export", temp_ / model, "-o", temp_ / "out.xml"},
                                                        std::vector<std::string>{"convert", temp_ / model, "-o", temp_ / "out.scene.json"}}) {
            SCOPED_TRACE(command[0] + " " + model);
            const OstrakeRun run = Run(command);
            EXPECT_EQ(run.exitStatus, 2);  // an exit, never a signal
            EXPECT_TRUE(Has(run.err, "ostrake: " + (temp_ / model) + message)) << run.err;
            EXPECT_EQ(run.err.find("cannot import"), run.err.rfind("cannot import")) << "one message: " << run.err;
            EXPECT_EQ(FolderEntries(temp_.Path()), inputs);
        }
    }
}

TEST_F(app_cli_model, AnimationExportOfTheStudioMoves) {
    const OstrakeRun run = Run({"export", kStudio, "-o", temp_ / "shot.xml", "--anim"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string queue = ReadFile(temp_.Path() / "shot.lxq");
    EXPECT_TRUE(Has(queue, "shot_0.xml")) << queue;
    EXPECT_TRUE(Has(queue, "shot_24.xml")) << queue;
    // The box turns and the gem bobs; the ground stays where it is.
    EXPECT_NE(ReadFile(temp_.Path() / "shot_0_box.obj"), ReadFile(temp_.Path() / "shot_12_box.obj"));
    EXPECT_NE(ReadFile(temp_.Path() / "shot_0_gem.obj"), ReadFile(temp_.Path() / "shot_12_gem.obj"));
    // The ground's side file is written once; the later frames name it.
    EXPECT_FALSE(fs::exists(temp_.Path() / "shot_12_ground.obj"));
    EXPECT_TRUE(Has(ReadFile(temp_.Path() / "shot_12.xml"), "value=\"shot_0_ground.obj\""));
}

TEST_F(app_cli_model, SettingsTakeAModel) {
    const OstrakeRun run = Run({"settings", kStudio, "--parameters"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "fileExport"));
}

}  // namespace
}  // namespace ostrake::testing
