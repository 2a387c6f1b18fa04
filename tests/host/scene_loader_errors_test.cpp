// Malformed scene files: each error names the file, the JSON path and what was expected, and
// the scene that was active stays active.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "loaded_scene.h"
#include "support/files.h"
#include "builder/scene_builder.h"
#include "scene_files/scene_loader.h"
#include "document/session.h"
#include "xsi_application.h"

namespace ostrake::testing {
namespace {

// A file whose root holds the given objects.
std::string WithObjects(const std::string& objects) {
    return R"({"hostScene": 1, "root": {"children": [)" + objects + "]}}";
}

// A file whose library holds the given material, used by one mesh.
std::string WithMaterial(const std::string& material) {
    // The mesh refers to the material by the fixed name "M", so a case has to name its material
    // "M" as well; otherwise the mesh would hold a second fault, an unknown material. The material
    // is the first of the library, which is why the expected paths start with materials[0].
    return R"({"hostScene": 1, "materials": [)" + material +
           R"(], "root": {"children": [{"name": "m", "type": "polymsh", "material": "M"}]}})";
}

// One malformed file and the error it must give. The two expectations are held to different
// strictness: location must match exactly and stand right after the file name, while expected may
// appear anywhere in the rest of the message. A message can therefore gain words without breaking
// the table, but a path cannot change its form.
struct Malformed {
    // Shown by PrintTo and turned into the test's name, so two labels must still differ once their
    // blanks and punctuation have become underscores.
    const char* label;
    // A std::string rather than a C string, since many cases are joined at run time and one holds
    // NUL bytes, which need a stored length to survive.
    std::string json;
    // A missing key is located where it would stand, so "{}" is reported at hostScene. A key with
    // a blank is written in brackets and quotes, as in root.children[0]["bad key"], and a fault of
    // the whole document is at "(top level)".
    std::string location;  // the JSON path, or the line and column of a syntax error
    std::string expected;  // a part of what the message says was expected
};

// A key and its value without the enclosing braces, so that a case can put further geometry keys
// beside it. It holds three positions, which makes 0 to 2 the valid vertex indices and 3 the first
// one out of range. One polygon [0,1,2] on it has three nodes, the number against which the cases
// count normals, texture coordinates and colours. It must stay above the table, which reads it
// while being initialized: within one source file such objects are initialized in the order of
// their definitions.
const std::string kQuad = R"("positions": [[0,0,0], [1,0,0], [1,1,0]])";

// A case should hold a single fault, since the loader reports one error per file and a second
// fault could be met first. Where two checks could apply, the expected text fixes which comes
// first: the uvs [[0,0], [1]] are refused for being 2 instead of 3, before the short [1] is looked
// at, while with the right count the short one is named as uvs[1]. The NUL case passes its length
// of 20, because a string made from the bare literal would end at the first NUL and lose the
// content it is about.
const Malformed kMalformed[] = {
    {"syntax error", "{\"hostScene\": 1,\n  \"root\": }", "line 2, column 11",
     "syntax error while parsing value - unexpected '}'"},
    {"not an object", "[1]", "(top level)", "expected an object, got an array of 1"},
    {"no version", "{}", "hostScene", "expected the format version 1, the key is missing"},
    {"other version", R"({"hostScene": 2})", "hostScene", "expected the format version 1, got 2"},
    {"unknown top-level key", R"({"hostScene": 1, "materails": []})", "materails", "unknown key"},
    {"repeated key", WithObjects(R"({"name": "a", "type": "null", "name": "b"})"), "root.children[0].name",
     "key repeated in one object"},
    {"unknown key with blanks", WithObjects(R"({"name": "a", "type": "null", "bad key": 1})"),
     "root.children[0][\"bad key\"]", "unknown key"},
    {"root holds only children and properties", R"({"hostScene": 1, "root": {"name": "x"}})", "root.name",
     "unknown key; expected one of children, properties"},
    {"play control number", R"({"hostScene": 1, "playControl": {"in": "one"}})", "playControl.in",
     "expected a number, got \"one\""},
    // A play range beyond the host's integers would never end (450 frames a second for ever).
    {"play range out beyond the integers", R"({"hostScene": 1, "playControl": {"out": 1e300}})", "playControl.out",
     "expected a frame number from -2147483648 to 2147483647, got 1e+300"},
    {"play range in below the integers", R"({"hostScene": 1, "playControl": {"in": -2147483649}})", "playControl.in",
     "expected a frame number from -2147483648 to 2147483647, got -2147483649"},
    {"current frame just past the integers", R"({"hostScene": 1, "playControl": {"current": 2147483648}})",
     "playControl.current", "expected a frame number from -2147483648 to 2147483647, got 2147483648"},
    {"object without type", WithObjects(R"({"name": "a"})"), "root.children[0].type", "the key is missing"},
    {"name not a string", WithObjects(R"({"name": 5, "type": "null"})"), "root.children[0].name",
     "expected a string, got 5"},
    {"polygon of two corners",
     WithObjects(R"({"name": "m", "type": "polymsh", "geometry": {)" + kQuad + R"(, "polygons": [[0,1,2], [0,1]]}})"),
     "root.children[0].geometry.polygons[1]", "expected at least 3 vertex indices, got 2"},
    {"vertex index out of range",
     WithObjects(R"({"name": "m", "type": "polymsh", "geometry": {)" + kQuad + R"(, "polygons": [[0,1,3]]}})"),
     "root.children[0].geometry.polygons[0][2]", "expected a vertex index from 0 to 2, got 3"},
    {"vertex colour of two numbers",
     WithObjects(R"({"name": "m", "type": "polymsh", "geometry": {)" + kQuad + R"(, "polygons": [[0,1,2]], "colors": [[1,0], [1,1,1], [1,1,1]]}})"),
     "root.children[0].geometry.colors[0]", "expected an array of 3 or 4 numbers (red, green, blue and optional alpha)"},
    {"vertex colours not one per node",
     WithObjects(R"({"name": "m", "type": "polymsh", "geometry": {)" + kQuad + R"(, "polygons": [[0,1,2]], "colors": [[1,1,1]]}})"),
     "root.children[0].geometry.colors", "vertex colours"},
    {"position of two numbers", WithObjects(R"({"name": "m", "type": "polymsh", "geometry": {"positions": [[0,0]]}})"),
     "root.children[0].geometry.positions[0]", "expected an array of 3 numbers"},
    {"a normal short",
     WithObjects(R"({"name": "m", "type": "polymsh", "geometry": {)" + kQuad +
                 R"(, "polygons": [[0,1,2]], "normals": [[0,0,1], [0,0,1]]}})"),
     "root.children[0].geometry.normals", "expected 3 normals (one per node), got 2"},
    {"uv of one number",
     WithObjects(R"({"name": "m", "type": "polymsh", "geometry": {)" + kQuad +
                 R"(, "polygons": [[0,1,2]], "uvs": [[0,0], [1], [1,1]]}})"),
     "root.children[0].geometry.uvs[1]", "expected an array of 2 or 3 numbers"},
    {"file and positions", WithObjects(R"({"name": "m", "type": "polymsh", "geometry": {"file": "a.obj", )" + kQuad + "}}"),
     "root.children[0].geometry.file", "not both"},
    {"missing mesh file", WithObjects(R"({"name": "m", "type": "polymsh", "geometry": {"file": "missing.obj"}})"),
     "root.children[0].geometry.file", "cannot read mesh file"},
    {"mesh file that is a folder", WithObjects(R"({"name": "m", "type": "polymsh", "geometry": {"file": "/tmp"}})"),
     "root.children[0].geometry.file", "cannot read mesh file /tmp: not a file"},
    {"mesh file that is a device", WithObjects(R"({"name": "m", "type": "polymsh", "geometry": {"file": "/dev/zero"}})"),
     "root.children[0].geometry.file", "cannot read mesh file /dev/zero: not a file"},
    {"geometry on a null", WithObjects(R"({"name": "n", "type": "null", "geometry": {}})"), "root.children[0].geometry",
     "an object of type \"null\" has no geometry"},
    {"hair strand of one vertex",
     WithObjects(R"({"name": "h", "type": "hair", "geometry": {"strands": [[[0,0,0]]]}})"),
     "root.children[0].geometry.strands[0]", "expected at least 2 vertex positions, got 1"},
    {"hair radii of fewer strands",
     WithObjects(R"({"name": "h", "type": "hair", "geometry": {"strands": [[[0,0,0], [0,1,0]]], "radii": []}})"),
     "root.children[0].geometry.radii", "expected 1 lists of radii (one per strand), got 0"},
    {"hair radii short of a strand",
     WithObjects(R"({"name": "h", "type": "hair", "geometry": {"strands": [[[0,0,0], [0,1,0]]], "radii": [[0.1]]}})"),
     "root.children[0].geometry.radii[0]", "expected 2 radii (one per vertex of the strand), got 1"},
    {"point attributes of unequal length",
     WithObjects(R"({"name": "p", "type": "pointcloud", "geometry": {"attributes":
        {"PointPosition": [[0,0,0], [1,1,1]], "Size": 0.5, "Age": [1]}}})"),
     "root.children[0].geometry.attributes.Age", "expected 2 elements, as PointPosition has, got 1"},
    {"point attribute element", WithObjects(R"({"name": "p", "type": "pointcloud", "geometry": {"attributes":
        {"Color": [[0,0,0], 1]}}})"),
     "root.children[0].geometry.attributes.Color[1]", "expected an array of 3 numbers"},
    {"unknown material", WithObjects(R"({"name": "m", "type": "polymsh", "material": "Blue"})"),
     "root.children[0].material", "expected the name of a library material, got \"Blue\""},
    {"material named twice", R"({"hostScene": 1, "materials": [{"name": "A"}, {"name": "A"}]})", "materials[1].name",
     "the library already holds a material named \"A\""},
    {"a material parameter that the host's materials lack", WithMaterial(R"({"name": "M", "params": {"twosided": true}})"),
     "materials[0].params.twosided", "unknown key"},
    {"port to an unknown node",
     WithMaterial(R"({"name": "M", "shaders": [{"name": "s", "progId": "a.b.1", "ports": {"diffuse": "Wod"},
                     "nodes": [{"name": "Wood", "progId": "a.t.1", "texture": true}]}]})"),
     "materials[0].shaders[0].ports.diffuse", "expected the name of one of this shader's nodes, got \"Wod\""},
    {"port in a nested node",
     WithMaterial(R"({"name": "M", "shaders": [{"name": "s", "progId": "a.b.1", "nodes": [
                     {"name": "n", "progId": "a.c.1", "ports": {"x": "s"}}]}]})"),
     "materials[0].shaders[0].nodes[0].ports.x", "got \"s\""},
    {"a parameter that the shader's definition lacks",
     WithMaterial(R"({"name": "M", "shaders": [{"name": "p", "progId": "Velorin.vel_plastic.1.0", "params": {"shine": 1}}]})"),
     "materials[0].shaders[0].params.shine", "shader \"p\" of ProgID \"Velorin.vel_plastic.1.0\" has no parameter \"shine\""},
    {"a port that the shader's definition lacks",
     WithMaterial(R"({"name": "M", "shaders": [{"name": "p", "progId": "Velorin.vel_plastic.1.0", "ports": {"bump": "t"},
                      "nodes": [{"name": "t", "progId": "Softimage.txt2d-image-explicit.1.0", "texture": true}]}]})"),
     "materials[0].shaders[0].ports.bump", "has no parameter \"bump\""},
    {"image on a node that is no texture",
     WithMaterial(R"({"name": "M", "shaders": [{"name": "s", "progId": "a.b.1", "image": "a.png"}]})"),
     "materials[0].shaders[0].image", "only a texture node"},
    {"images on a material shader",
     WithMaterial(R"({"name": "M", "shaders": [{"name": "s", "progId": "a.b.1", "images": ["a.png"]}]})"),
     "materials[0].shaders[0].images", "only a shader of the environment stack"},
    {"shader without progId", R"({"hostScene": 1, "pass": {"environment": [{"name": "sky"}]}})",
     "pass.environment[0].progId", "the key is missing"},
    {"colour of two numbers",
     WithMaterial(R"({"name": "M", "shaders": [{"name": "s", "progId": "a.b.1", "params": {"tint": {"color": [1, 0]}}}]})"),
     "materials[0].shaders[0].params.tint.color", "expected an array of 3 or 4 numbers"},
    {"parameter of no value kind", WithObjects(R"({"name": "n", "type": "null", "params": {"x": null}})"),
     "root.children[0].params.x", "expected true or false, a number, a string"},
    {"string for an integer of the host",
     WithObjects(R"({"name": "c", "type": "camera", "params": {"proj": "perspective"}})"), "root.children[0].params.proj",
     "expected an integer (the host's type of \"proj\"), got \"perspective\""},
    {"fraction for an integer of the host", WithObjects(R"({"name": "c", "type": "camera", "params": {"fovtype": 0.5}})"),
     "root.children[0].params.fovtype", "expected an integer (the host's type of \"fovtype\"), got 0.5"},
    {"string for a real of the host", WithObjects(R"({"name": "c", "type": "camera", "params": {"fov": "wide"}})"),
     "root.children[0].params.fov", "expected a number (the host's type of \"fov\")"},
    {"number for a boolean of the host", WithObjects(R"({"name": "l", "type": "light", "params": {"LightArea": 2}})"),
     "root.children[0].params.LightArea", "expected true or false (the host's type of \"LightArea\"), got 2"},
    {"colour for a number of the host",
     WithObjects(R"({"name": "l", "type": "light", "params": {"LightCone": {"color": [1, 1, 1]}}})"),
     "root.children[0].params.LightCone", "expected a number (the host's type of \"LightCone\"), got a colour"},
    {"animation of strings", WithObjects(R"({"name": "n", "type": "null", "params": {"s": {"keys": [[1, "a"]]}}})"),
     "root.children[0].params.s.keys[0][1]", "expected a number"},
    {"frames not ascending",
     WithObjects(R"({"name": "c", "type": "camera", "params": {"fov": {"keys": [[10, 30], [10, 40]]}}})"),
     "root.children[0].params.fov.keys[1][0]", "expected a frame after 10 (frames ascending), got 10"},
    {"no keys", WithObjects(R"({"name": "c", "type": "camera", "params": {"fov": {"keys": []}}})"),
     "root.children[0].params.fov.keys", "expected at least one [frame, value] key"},
    {"key of three numbers", WithObjects(R"({"name": "c", "type": "camera", "params": {"fov": {"keys": [[1, 2, 3]]}}})"),
     "root.children[0].params.fov.keys[0]", "expected a [frame, value] key"},
    {"animation with another key",
     WithObjects(R"({"name": "c", "type": "camera", "params": {"fov": {"keys": [[1, 2]], "ease": 1}}})"),
     "root.children[0].params.fov.ease", "unknown key"},
    {"matrix of fifteen numbers",
     WithObjects(R"({"name": "n", "type": "null", "transform": {"matrix": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0]}})"),
     "root.children[0].transform.matrix", "expected an array of 16 numbers"},
    {"matrix and translation",
     WithObjects(R"({"name": "n", "type": "null", "transform": {"translation": [0,0,0],
                    "matrix": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1]}})"),
     "root.children[0].transform.matrix", "not both"},
    {"unknown transform key", WithObjects(R"({"name": "n", "type": "null", "transform": {"rotate": [0,0,0]}})"),
     "root.children[0].transform.rotate", "unknown key"},
    {"animated rotation of a string",
     WithObjects(R"({"name": "n", "type": "null", "transform": {"rotation": [0, {"keys": [[1, "a"]]}, 0]}})"),
     "root.children[0].transform.rotation[1].keys[0][1]", "expected a number"},
    {"visibility switch of a string", WithObjects(R"({"name": "n", "type": "null", "visibility": {"viewvis": "yes"}})"),
     "root.children[0].visibility.viewvis", "expected true or false"},
    {"a second Visibility property",
     WithObjects(R"({"name": "n", "type": "null", "properties": [{"name": "Visibility"}]})"),
     "root.children[0].properties[0].name", "already has a property named \"Visibility\""},
    {"property without name", WithObjects(R"({"name": "n", "type": "null", "properties": [{"type": "T"}]})"),
     "root.children[0].properties[0].name", "the key is missing"},
    {"model on a null", WithObjects(R"({"name": "n", "type": "null", "model": {"kind": 0}})"), "root.children[0].model",
     "only a \"#model\" object has \"model\""},
    {"model kind 3", WithObjects(R"({"name": "m", "type": "#model", "model": {"kind": 3}})"),
     "root.children[0].model.kind", "expected an integer from 0 to 2, got 3"},
    {"instance without master", WithObjects(R"({"name": "m", "type": "#model", "model": {"kind": 2}})"),
     "root.children[0].model", "needs the name of its master model"},
    {"master of a regular model", WithObjects(R"({"name": "m", "type": "#model", "model": {"kind": 0, "master": "x"}})"),
     "root.children[0].model.master", "only an instance (kind 2) has a master"},
    {"unknown master",
     WithObjects(R"({"name": "a", "type": "#model"}, {"name": "m", "type": "#model", "model": {"kind": 2, "master": "ghost"}})"),
     "root.children[1].model.master", "expected the name of a model, got \"ghost\""},
    {"master that is no model",
     WithObjects(R"({"name": "n", "type": "null"}, {"name": "m", "type": "#model", "model": {"kind": 2, "master": "n"}})"),
     "root.children[1].model.master", "expected the name of a model, got \"n\""},
    {"instance of itself", WithObjects(R"({"name": "m", "type": "#model", "model": {"kind": 2, "master": "m"}})"),
     "root.children[0].model.master", "a master model that does not hold this instance"},
    {"instances of each other",
     WithObjects(R"({"name": "a", "type": "#model", "children": [
                      {"name": "ia", "type": "#model", "model": {"kind": 2, "master": "b"}}]},
                    {"name": "b", "type": "#model", "children": [
                      {"name": "ib", "type": "#model", "model": {"kind": 2, "master": "a"}}]})"),
     "root.children[1].children[0].model.master", "a master model that does not hold this instance"},
    {"number beyond a double", R"({"hostScene": 1, "playControl": {"in": 1e400}})", "playControl.in",
     "expected a number within the range of a double, got 1e400"},
    {"number beyond a double among positions",
     WithObjects(R"({"name": "m", "type": "polymsh", "geometry": {"positions": [[0, 0, 0], [0, -2e999, 0]]}})"),
     "root.children[0].geometry.positions[1][1]", "expected a number within the range of a double, got -2e999"},
    {"content after the document", R"({"hostScene": 1}})", "line 1, column 17", "expected end of input"},
    {"NUL bytes after the document", std::string("{\"hostScene\": 1}\n\0\0", 20), "line 2, column 1",
     "content after the end of the document"},
    {"syntax error among positions",
     WithObjects(R"({"name": "m", "type": "polymsh", "geometry": {"positions": [[0, 0, 0], [1, 0, ]]}})"),
     "line 1, column 118", "syntax error while parsing value - unexpected ']'"},
    {"string among positions", WithObjects(R"({"name": "m", "type": "polymsh", "geometry": {"positions": [[0, "one", 0]]}})"),
     "root.children[0].geometry.positions[0][1]", "expected a number, got \"one\""},
    {"position of four numbers", WithObjects(R"({"name": "m", "type": "polymsh", "geometry": {"positions": [[0, 0, 0], [0, 0, 0, 1]]}})"),
     "root.children[0].geometry.positions[1]", "expected an array of 3 numbers, got an array of 4"},
    {"real number as a vertex index",
     WithObjects(R"({"name": "m", "type": "polymsh", "geometry": {)" + kQuad + R"(, "polygons": [[0, 1, 2], [0, 1.0, 2]]}})"),
     "root.children[0].geometry.polygons[1][1]", "expected a vertex index from 0 to 2, got 1.0"},
    {"polygon that is no list",
     WithObjects(R"({"name": "m", "type": "polymsh", "geometry": {)" + kQuad + R"(, "polygons": [[0, 1, 2], 7]}})"),
     "root.children[0].geometry.polygons[1]", "expected an array of vertex indices, got 7"},
    {"a normal of a string",
     WithObjects(R"({"name": "m", "type": "polymsh", "geometry": {)" + kQuad +
                 R"(, "polygons": [[0,1,2]], "normals": [[0,0,1], [0,0,1], [0,"up",1]]}})"),
     "root.children[0].geometry.normals[2][1]", "expected a number, got \"up\""},
    {"uvs counted before they are read",
     WithObjects(R"({"name": "m", "type": "polymsh", "geometry": {)" + kQuad + R"(, "polygons": [[0,1,2]], "uvs": [[0,0], [1]]}})"),
     "root.children[0].geometry.uvs", "expected 3 texture coordinates (one per node), got 2"},
    {"hair vertex of two numbers",
     WithObjects(R"({"name": "h", "type": "hair", "geometry": {"strands": [[[0,0,0], [0,1,0]], [[0,0,0], [1,1]]]}})"),
     "root.children[0].geometry.strands[1][1]", "expected an array of 3 numbers, got an array of 2"},
    {"point attribute of booleans and a number",
     WithObjects(R"({"name": "p", "type": "pointcloud", "geometry": {"attributes": {"Alive": [true, false, 1]}}})"),
     "root.children[0].geometry.attributes.Alive[2]", "expected true or false, got 1"},
    {"control character in a string", WithObjects("{\"name\": \"a\tb\", \"type\": \"null\"}"), "line 1, column 51",
     "invalid string: control character U+0009 (HT) must be escaped"},
    {"lone surrogate in a string", WithObjects(R"({"name": "\ud800", "type": "null"})"), "line 1, column 56",
     "surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF"},
    {"nesting past the limit inside a list of numbers",
     WithObjects(R"({"name": "n", "type": "null", "params": {"x": )" + std::string(1000, '[') + "1" + std::string(1000, ']') + "}}"),
     "root.children[0].params.x" + [] {
         // Builds the path of the first list past the limit. The document, root, children, the
         // object and params are levels 1 to 5, so the list at x is level 6 and each "[0]" goes
         // one deeper. With 995 of them the path reaches level 6 + 995 = 1001, the first one
         // beyond 1000. Wrapping the object in one more level would lower the count by one.
         std::string path;
         for (int i = 0; i < 995; ++i) path += "[0]";
         return path;
     }(),
     "nesting deeper than 1000 levels"},
    {"error deep in the tree",
     WithObjects(R"({"name": "a", "type": "null", "children": [{"name": "b", "type": "null"},
                    {"name": "c", "type": "polymsh", "geometry": {"polygons": [[0, 1, 2]]}}]})"),
     "root.children[0].children[1].geometry.polygons[0][0]", "no vertex index (the mesh has no positions)"},
};

// gtest finds this overload through the type's namespace and uses it when it describes a
// parameter. Without it a failure would show the struct's raw bytes instead of the label.
void PrintTo(const Malformed& malformed, std::ostream* out) { *out << malformed.label; }

// Gives each case a known active scene to lose. The parameter is the table entry, and the fixture
// remembers which scene was active before the load, so the test can tell an untouched scene from a
// replaced one.
class host_scene_malformed : public ::testing::TestWithParam<Malformed> {
protected:
    // Runs before each case, so a load that wrongly replaced the scene in one case cannot affect
    // the next. The single object "keeper" makes the scene recognizable by its content as well as
    // by its reference; no case in the table uses that name.
    void SetUp() override {
        XSI::host::SceneBuilder scene;
        scene.AddObject(scene.Root(), "keeper", "null");
        // The builder goes out of scope at the end of SetUp, so from here on the test reaches the
        // scene through the session, as the active one, and compares it with this reference.
        before_ = scene.Activate();
    }

    XSI::CRef before_;
};

// Checks a refusal from three sides: the result carries no scene, the message has the right place
// and reason, and the session still holds the scene of SetUp. The folder "." is what relative file
// names in a case are resolved against, and "bad.scene.json" is just the name for messages, since
// the text comes from memory.
TEST_P(host_scene_malformed, NamesThePathAndKeepsTheActiveScene) {
    const Malformed& malformed = GetParam();
    XSI::host::SceneLoadResult result = XSI::host::LoadSceneText(malformed.json, "bad.scene.json", ".");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.root.IsValid());
    // The closing ": " belongs to the prefix so that a location cannot pass as the mere start of a
    // longer one: root.children[0].geometry would otherwise also accept an error at
    // root.children[0].geometry.file.
    const std::string prefix = "bad.scene.json: " + malformed.location + ": ";
    // Comparing a cut of the message, rather than searching in it, shows both texts when they
    // differ. A message shorter than the prefix does no harm: substr then returns what there is
    // and the comparison fails.
    EXPECT_EQ(result.error.substr(0, prefix.size()), prefix) << result.error;
    // The search starts after the prefix, so words that also occur in the path, such as a key's
    // name, cannot satisfy it. For a message shorter than the prefix, find gives npos and the
    // check fails as well.
    EXPECT_NE(result.error.find(malformed.expected, prefix.size()), std::string::npos) << result.error;

    XSI::Model active = XSI::Application().GetActiveSceneRoot();
    // The same reference alone would not show that the scene is unchanged, because a loader could
    // add objects to it before it meets the error. The list of children covers that: an object
    // left over from the file would stand beside "keeper".
    EXPECT_EQ(active.GetRef(), before_);
    EXPECT_EQ(Names(active.GetChildren()), (std::vector<std::string>{"keeper"}));
}

INSTANTIATE_TEST_SUITE_P(Files, host_scene_malformed, ::testing::ValuesIn(kMalformed),
                         [](const ::testing::TestParamInfo<Malformed>& info) {
                             std::string name;
                             // gtest takes only letters, digits and underscores in such names, so
                             // "a normal short" becomes a_normal_short and the hyphen in "unknown
                             // top-level key" turns into an underscore too. The cast is needed
                             // because isalnum is undefined for a negative char.
                             for (char c : std::string(info.param.label)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(host_scene_file, AFileThatCannotBeOpenedIsNamed) {
    XSI::host::SceneLoadResult result = XSI::host::LoadSceneFile("no/such/file.scene.json");
    EXPECT_FALSE(result.ok);
    // Only the start is compared, since the reason after the last colon comes from the system and
    // its wording can vary. rfind with position 0 can match at the very start alone, so the result
    // 0 means "begins with".
    EXPECT_EQ(result.error.rfind("no/such/file.scene.json: cannot open the file: ", 0), 0u) << result.error;
}

// Objects nested deeper than the documented limit are refused where they pass it; nesting up
// to it loads. Either way reading stays linear in the file's size.
TEST(host_scene_file, NestingDeeperThanTheLimitIsRefused) {
    // Builds a chain of objects, each the only child of the one before. An object adds two levels,
    // itself and its children list, to the three of the document, root and the root's list, so n
    // objects reach level 3 + 2n. Each "]}" closes one list and its object, and the final "]}}"
    // closes the root's list, the root and the document.
    const auto nested = [](int levels) {
        std::string json = R"({"hostScene": 1, "root": {"children": [)";
        for (int i = 0; i < levels; ++i) json += R"({"name": "n", "type": "null", "children": [)";
        for (int i = 0; i < levels; ++i) json += "]}";
        return json + "]}}";
    };
    // 10000 objects would reach level 20003, far past the limit of 1000, so the loader has to stop
    // on the way down and not after reading the whole tree.
    XSI::host::SceneLoadResult deep = XSI::host::LoadSceneText(nested(10000), "deep.scene.json", ".");
    EXPECT_FALSE(deep.ok);
    // The path in this message repeats children[0] for hundreds of levels, so a failure prints
    // just its first 200 characters. The leading ": " ties the reason to the end of that path.
    EXPECT_NE(deep.error.find(": nesting deeper than 1000 levels"), std::string::npos) << deep.error.substr(0, 200);
    EXPECT_EQ(deep.error.rfind("deep.scene.json: root.children[0].children[0]", 0), 0u);
    // 490 objects reach level 3 + 2 * 490 = 983, which is under the limit and so must load.
    // Counting objects instead of levels would be misleading here: already 499 of them would reach
    // level 1001.
    EXPECT_TRUE(XSI::host::LoadSceneText(nested(490), "ok.scene.json", ".").ok);
}

// Only a regular file is a scene file: a folder is named as one, and nothing is loaded.
TEST(host_scene_file, AFolderIsNotASceneFile) {
    // The folder has to exist during the load, because a missing path would give the "cannot open
    // the file" error instead; temp therefore lives to the end of the test.
    TempFolder temp;
    XSI::host::SceneLoadResult result = XSI::host::LoadSceneFile(temp.Path().string());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, temp.Path().string() + ": is a folder, not a scene file");
    // A device can be opened and /dev/null then reads as empty, so without a check of the file's
    // kind this would turn into a complaint about the JSON text. The message has to name the kind
    // of file instead.
    result = XSI::host::LoadSceneFile("/dev/null");
    EXPECT_EQ(result.error, "/dev/null: is not a regular file, not a scene file");
}

}  // namespace
}  // namespace ostrake::testing
