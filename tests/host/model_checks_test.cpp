// The loops of nodes that a model's reader would follow without end, found in the file's text
// before the reader sees it; files without one pass, whatever their format.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "importers/model_checks.h"

namespace ostrake::testing {
namespace {

// Both arguments are pasted in as raw XML: nodes goes into the node library, scene into the visual
// scene. The two parts can refer to each other by id.
std::string Collada(const std::string& nodes, const std::string& scene) {
    return R"(<?xml version="1.0"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <library_nodes>)" + nodes + R"(</library_nodes>
  <library_visual_scenes><visual_scene id="world">)" + scene + R"(</visual_scene></library_visual_scenes>
</COLLADA>
)";
}

// Objects 10 ("self") and 11 ("holder") are always present, so a connection can use these numbers
// and have a name reported. Each line in connections must bring its own line end, or the closing
// brace would join the last one.
std::string Fbx(const std::string& connections) {
    return "; FBX 7.4.0 project file\nFBXHeaderExtension:  {\n\tFBXVersion: 7400\n}\nObjects:  {\n"
           "\tModel: 10, \"Model::self\", \"Mesh\" {\n\t}\n\tModel: 11, \"Model::holder\", \"Null\" {\n\t}\n}\n"
           "Connections:  {\n" + connections + "}\n";
}

// The expected loop is the complete message, compared word for word.
struct LoopCase {
    const char* label;
    std::string text;
    std::string loop;  // empty: none
};

// In an FBX line "OO",10,11 the second number is the parent of the first. Adding "OO",11,10 closes
// the circle 10, 11, 10, reported under the name of object 10, while 7 and 8 have no entry among
// the objects and are reported by number. An "OP" line ties an object to a property, so 10,10
// there is no loop. The binary text is given its length, 52, because it holds a zero byte at which
// a plain literal would end.
const LoopCase kLoopCases[] = {
    {"collada node instancing itself", Collada(R"(<node id="a"><instance_node url="#a"/></node>)", R"(<node id="top"><instance_node url="#a"/></node>)"),
     "node \"a\" instances itself or a node that holds it, a loop without end"},
    {"collada nodes instancing each other",
     Collada(R"(<node id="a"><instance_node url="#b"/></node><node id="b"><instance_node url="#a"/></node>)", ""),
     "node \"a\" instances itself or a node that holds it, a loop without end"},
    {"collada nested node instancing the node around it",
     Collada(R"(<node id="a"><node id="inner"><node name="no id"><instance_node url='#a'/></node></node></node>)", ""),
     "node \"a\" instances itself or a node that holds it, a loop without end"},
    {"collada node reused by two others", Collada(R"(<node id="leaf"/><node id="a"><instance_node url="#leaf"/></node>)",
                                                  R"(<node id="x"><instance_node url="#leaf"/></node><node id="y"><instance_node url="#a"/></node>)"),
     ""},
    {"collada loop only in a comment", Collada(R"(<!-- <node id="a"><instance_node url="#a"/></node> -->)", ""), ""},
    {"collada attribute of another name ending in id", Collada(R"(<node sid="a" id="b"><instance_node url="#a"/></node><node id="a"/>)", ""), ""},
    {"fbx model its own parent", Fbx("\tC: \"OO\",10,11\n\tC: \"OO\",10,10\n"), "model \"self\" is among its own parents, a loop without end"},
    {"fbx models each other's parent", Fbx("\tC: \"OO\",10,11\n\tC: \"OO\",11,10\n"), "model \"self\" is among its own parents, a loop without end"},
    {"fbx loop of objects without names", Fbx("C: \"OO\",7,8\nC: \"OO\",8,7\n"), "object 7 is among its own parents, a loop without end"},
    {"fbx tree", Fbx("\tC: \"OO\",11,0\n\tC: \"OO\",10,11\n\tC: \"OP\",10,10, \"Lcl\"\n"), ""},
    // Found by fuzz_model_import: lines that end inside a field.
    {"fbx lines cut short", Fbx("\tC: \"OO\n\tC: \"OO\",\n\tC: \"OO\",\"10\n\tC:\n") + "\tModel: 12, \"Model::", ""},
    {"fbx connection of quoted names", Fbx("C: \"OO\", \"Model::a\", \"Model::a\"\n"), "object Model::a is among its own parents, a loop without end"},
    {"binary fbx", std::string("Kaydara FBX Binary  \0FBXHeaderExtension\nC: \"OO\",1,1\n", 52), ""},
    {"gltf", R"({"asset": {"version": "2.0"}, "nodes": [{"children": [0]}]})", ""},
    {"empty", "", ""},
};

// Keeps the long model texts out of the test output; the label is enough to find the case.
void PrintTo(const LoopCase& loop, std::ostream* out) { *out << loop.label; }

class host_model_node_loops : public ::testing::TestWithParam<LoopCase> {};

TEST_P(host_model_node_loops, AreFoundBeforeTheReader) {
    // The check works on the text alone, so no file is written and no model reader runs.
    EXPECT_EQ(XSI::host::import::NodeLoopOf(GetParam().text), GetParam().loop);
}

INSTANTIATE_TEST_SUITE_P(Files, host_model_node_loops, ::testing::ValuesIn(kLoopCases),
                         [](const ::testing::TestParamInfo<LoopCase>& info) {
                             // Spaces and apostrophes become underscores: "fbx model its own
                             // parent" turns into "fbx_model_its_own_parent". Two labels that
                             // differ in punctuation alone would collide.
                             std::string name;
                             for (char c : std::string(info.param.label)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
}  // namespace ostrake::testing
