// The host scene file writer: every scene the loader builds, written and read back, is the same
// scene (compared node by node), and the text written again is the same text.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "document/document.h"
#include "document/session.h"
#include "importers/model_import.h"
#include "loaded_scene.h"
#include "model_files.h"
#include "scene_files/scene_loader.h"
#include "scene_files/scene_writer.h"
#include "support/files.h"
#include "support/plugin_test.h"

namespace ostrake::testing {
namespace {

using XSI::host::Document;
using XSI::host::Node;
using XSI::host::ObjectId;

// Everything the scene holds, reachable from its root, library, pass and play range, as text:
// handles become the names of what they reach, so that two loads of one scene read alike.
class SceneDump {
public:
    // The dump holds a reference, so the document must outlive it; ActiveDump meets this by using
    // it up within one expression.
    explicit SceneDump(const Document& document) : d_(document) {}

    // Each call appends to out_, which is never cleared, so a second call on the same object would
    // return the scene twice over. ActiveDump makes a new SceneDump each time.
    std::string Text() {
        Item("play", d_.playControl, 0);
        Item("root", d_.root, 0);
        Item("library", d_.materialLibrary, 0);
        Item("pass", d_.activePass, 0);
        return out_.str();
    }

private:
    // The indent of two spaces a level is what tells a child from a sibling in the compared text.
    void Line(int depth, const std::string& text) { out_ << std::string(static_cast<size_t>(depth) * 2, ' ') << text << "\n"; }

    static std::string Number(const XSI::host::TimedNumber& number) {
        std::ostringstream text;
        // Seventeen significant digits tell any two doubles apart, so a number that lost its last
        // bits on the way through the file shows up as a difference.
        text.precision(17);
        text << number.constant;
        for (const XSI::host::AnimKey& key : number.keys) text << " [" << key.frame << ": " << key.value << "]";
        return text.str();
    }

    void Value(int depth, const Node& parameter) {
        const XSI::host::ParameterData& data = parameter.param;
        std::string text = "param " + parameter.name + " type " + std::to_string(data.dataType) + " = " +
                           data.value.constant.GetAsText().Str();
        for (const XSI::host::AnimKey& key : data.value.keys) text += " [" + std::to_string(key.frame) + ": " + std::to_string(key.value) + "]";
        // A connection is shown by the name of its source, since the id may differ from one load
        // to the next.
        if (data.connected != XSI::host::kNoObject) text += " <- " + d_.At(data.connected).name;
        Line(depth, text);
        // Parameters may hold parameters; each level is dumped under its owner, one step further
        // in.
        for (ObjectId id : parameter.parameters) Value(depth + 1, d_.At(id));
    }

    // The bars and labels between the arrays keep them apart: without them a number that moved
    // from the end of one array to the start of the next would leave the text the same.
    void Mesh(int depth, const XSI::host::MeshData& mesh) {
        std::ostringstream text;
        text.precision(17);
        text << "mesh";
        for (const auto& p : mesh.positions) text << " (" << p[0] << " " << p[1] << " " << p[2] << ")";
        text << " |";
        for (int32_t size : mesh.polygonSizes) text << " " << size;
        text << " |";
        for (int32_t v : mesh.polygonVertices) text << " " << v;
        text << " | normals";
        for (const auto& n : mesh.nodeNormals) text << " (" << n[0] << " " << n[1] << " " << n[2] << ")";
        text << " | uvs";
        for (const auto& uv : mesh.nodeUVs) text << " (" << uv[0] << " " << uv[1] << " " << uv[2] << ")";
        text << " | colours";
        for (const auto& c : mesh.nodeColors) text << " (" << c[0] << " " << c[1] << " " << c[2] << " " << c[3] << ")";
        Line(depth, text.str());
    }

    // Walks the scene depth first and keeps no record of nodes already seen, so the links it
    // follows must form a tree. Masters, materials and connections can be shared, which is why
    // they are given by name only and not entered. The id must be valid for At(): optional handles
    // are compared with kNoObject before the call.
    void Item(const std::string& role, ObjectId id, int depth) {
        const Node& node = d_.At(id);
        // A node that is no longer alive leaves no line, and nothing below it is visited.
        if (!node.alive) return;
        Line(depth, role + " " + node.name + " : " + node.type + " class " + std::to_string(static_cast<int>(node.cls)) +
                        (node.isTexture ? " texture" : "") + (node.progId.empty() ? "" : " progId " + node.progId));
        if (node.cls == XSI::host::NodeClass::Model || node.cls == XSI::host::NodeClass::Object) {
            std::string transform = node.local.isMatrix ? "matrix" : "srt";
            // The kind of transform is part of the text, so a matrix that came back as an equal
            // scaling, rotation and translation would still count as a change.
            if (node.local.isMatrix) {
                for (const auto& number : node.local.matrix) transform += " " + Number(number);
            } else {
                for (const auto* part : {&node.local.scaling, &node.local.rotation, &node.local.translation}) {
                    for (const auto& number : *part) transform += " " + Number(number);
                }
            }
            Line(depth + 1, transform);
            Line(depth + 1, "model " + std::to_string(node.modelKind) +
                                (node.master == XSI::host::kNoObject ? "" : " of " + d_.At(node.master).name));
            if (node.material != XSI::host::kNoObject) Line(depth + 1, "material " + d_.At(node.material).name);
        }
        for (ObjectId p : node.parameters) {
            // Ids in this list that are not of the Parameter class are passed over, as Value()
            // reads the node's param data.
            if (d_.At(p).cls == XSI::host::NodeClass::Parameter) Value(depth + 1, d_.At(p));
        }
        for (ObjectId p : node.properties) Item("property", p, depth + 1);
        for (ObjectId s : node.shaders) Item("shader", s, depth + 1);
        for (ObjectId n : node.nested) Item("nested", n, depth + 1);
        if (node.imageClip != XSI::host::kNoObject) Item("clip", node.imageClip, depth + 1);
        // The primitive gets no line of its own; its mesh, hair or point cloud is written as if it
        // belonged to the object.
        if (node.primitive != XSI::host::kNoObject) {
            const Node& primitive = d_.At(node.primitive);
            if (primitive.mesh) Mesh(depth + 1, *primitive.mesh);
            if (primitive.hair) {
                std::ostringstream text;
                text << "hair " << primitive.hair->positions.size() << " | radii";
                for (float radius : primitive.hair->radii) text << " " << radius;
                Line(depth + 1, text.str());
            }
            if (primitive.pointCloud) {
                for (const auto& attribute : primitive.pointCloud->attributes) {
                    std::ostringstream text;
                    text << "attribute " << attribute.name << " kind " << static_cast<int>(attribute.kind) << (attribute.constant ? " constant" : "");
                    for (float value : attribute.values) text << " " << value;
                    Line(depth + 1, text.str());
                }
            }
        }
        // Children come in their stored order, so two siblings that changed places make the dumps
        // differ.
        for (ObjectId child : node.children) Item("child", child, depth + 1);
    }

    const Document& d_;
    std::ostringstream out_;
};

// Looks the active document up anew on each call, so after a load it reads the loaded scene. There
// must be an active document, as the pointer is used unchecked.
std::string ActiveDump() { return SceneDump(*XSI::host::FindDocument(XSI::host::ActiveDocumentId())).Text(); }

std::string ActiveText() {
    std::string text, error;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so compiles
    // only in a void function.
    EXPECT_TRUE(XSI::host::SceneFileText(text, error)) << error;
    return text;
}

// Writes the active scene into a folder, loads the file and checks that it is the same scene and
// writes the same text again.
void ExpectRoundTrip(const std::filesystem::path& folder) {
    // Taken before the load below, which puts another scene in place of the active one.
    const std::string dump = ActiveDump();
    const std::string path = (folder / "written.scene.json").string();
    std::string error;
    // A fatal failure leaves only this helper, so a caller's loop still goes on to its next file.
    ASSERT_TRUE(XSI::host::WriteSceneFile(path, error)) << error;
    const std::string text = ReadFile(path);
    const XSI::host::SceneLoadResult loaded = XSI::host::LoadSceneFile(path);
    ASSERT_TRUE(loaded.ok) << loaded.error << "\n" << text;
    EXPECT_EQ(ActiveDump(), dump);
    // The first text was read from disk and this one comes from SceneFileText, so the check also
    // holds the two ways of writing to the same output.
    EXPECT_EQ(ActiveText(), text);
}

class host_scene_writer : public PluginTest {};

TEST_F(host_scene_writer, LoadedScenesReadBackAsTheSameScene) {
    const std::filesystem::path source(OSTRAKE_SOURCE_DIR);
    const std::filesystem::path data(OSTRAKE_TEST_DATA_DIR);
    // Every kind of object, value and shader; meshes from files; a saved settings property.
    for (const std::filesystem::path& file : {data / "host/scenes/full_format.scene.json", data / "host/scenes/file_meshes.scene.json",
                                               source / "scenes/sample.scene.json"}) {
        // Names the scene file in failures reported from inside ExpectRoundTrip, whose own lines
        // are the same for all three.
        SCOPED_TRACE(file.string());
        const XSI::host::SceneLoadResult scene = XSI::host::LoadSceneFile(file.string());
        ASSERT_TRUE(scene.ok) << scene.error;
        ExpectRoundTrip(temp_.Path());
    }
}

TEST_F(host_scene_writer, ImportedModelsReadBackAsTheSameScene) {
    GltfFile gltf;
    const int cube = gltf.Mesh("cube", {CubePrimitive(gltf.Material({{"name", "red"}, {"pbrMetallicRoughness", {{"metallicFactor", 0}, {"roughnessFactor", 0.4}}}}))});
    // A glTF rotation is a quaternion in the order x, y, z, w: here sin and cos of 22.5 degrees, a
    // turn of 45 degrees about Y.
    gltf.Node({{"name", "spinner"}, {"mesh", cube}, {"rotation", {0, 0.38268343, 0, 0.92387953}}});
    // Shares the spinner's mesh, and has a scale that differs by axis.
    gltf.Node({{"name", "copy"}, {"mesh", cube}, {"translation", {2, 0, 0}}, {"scale", {1, 3, 1}}});
    // glTF matrices are stored column by column, so the 0.5 adds half of y to x. No scaling,
    // rotation and translation of one node can express such a shear.
    gltf.Node({{"name", "sheared"}, {"mesh", gltf.Mesh("other", {CubePrimitive()})}, {"matrix", {1, 0, 0, 0, 0.5, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}});
    // Two keys, at 0 and 0.5 seconds: no rotation, then the quaternion (0, 1, 0, 0), a half turn
    // about Y. They put animated values into the round trip.
    gltf.Channel(0, "rotation", {0, 0.5}, {0, 0, 0, 1, 0, 1, 0, 0});
    gltf.Roots({0, 1, 2});
    const std::string path = temp_ / "model.gltf";
    WriteFile(path, gltf.Text());
    const XSI::host::ModelImportResult model = XSI::host::ImportModel(path);
    ASSERT_TRUE(model.ok) << model.error;
    ExpectRoundTrip(temp_.Path());
}

// What the format cannot say is refused, not written wrong.
TEST_F(host_scene_writer, ScenesTheFormatCannotHoldAreRefused) {
    XSI::host::SceneBuilder builder;
    builder.AddMaterial("twice");
    builder.AddMaterial("twice");
    // SceneFileText takes no scene argument and works on the active one, so the builder's scene
    // must be activated first.
    builder.Activate();
    std::string text, error;
    EXPECT_FALSE(XSI::host::SceneFileText(text, error));
    EXPECT_EQ(error, "the scene cannot be written as a host scene file: the library holds two materials named \"twice\"");
    EXPECT_FALSE(XSI::host::WriteSceneFile(temp_ / "never.scene.json", error));
    // A refused scene must leave no file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "never.scene.json"));
}

// The writer counts its nesting as the loader does: a chain of nulls as deep as the loader's limit
// allows is written and loads back; one object deeper is refused by the writer, and its text
// written by hand is refused by the loader, where the limit is passed.
TEST_F(host_scene_writer, WritesOnlyWhatTheLoaderReads) {
    // Builds a single line of nulls, each the parent of the next, and makes it the active scene in
    // place of the one before.
    const auto chain = [](int depth) {
        XSI::host::SceneBuilder builder;
        ObjectId parent = builder.Root();
        for (int i = 0; i < depth; ++i) parent = builder.AddObject(parent, "n", "null");
        builder.Activate();
    };
    std::string text, error;
    // The file's own object is container 1, the root 2 and the root's children array 3, so null
    // number k opens container 2k + 2. The 499th opens the 1000th, exactly at the limit.
    chain(499);
    ASSERT_TRUE(XSI::host::SceneFileText(text, error)) << error;
    const XSI::host::SceneLoadResult loaded = XSI::host::LoadSceneText(text, "deep.scene.json", ".");
    EXPECT_TRUE(loaded.ok) << loaded.error.substr(0, 200);

    // The 500th object's "children" array would be the 1001st container.
    chain(500);
    // The path to the 499th null, which now needs a children array to hold the 500th: container 2
    // * 499 + 3 = 1001. Counted with the root, that null is the 500th object.
    std::string deepest = "root";
    for (int i = 0; i < 499; ++i) deepest += ".children[0]";
    deepest += ".children";
    EXPECT_FALSE(XSI::host::SceneFileText(text, error));
    EXPECT_EQ(error, "the scene cannot be written as a host scene file: " + deepest +
                         ": nesting deeper than 1000 levels, more than the loader reads");
    // Starts as false, so that the true expected below can only come from the call.
    bool unwritable = false;
    EXPECT_FALSE(XSI::host::WriteSceneFile(temp_ / "deep.scene.json", error, &unwritable));
    EXPECT_TRUE(unwritable);
    EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "deep.scene.json"));

    // The brackets balance: 500 nulls are opened and closed, and the last "]}}" closes the root's
    // array, the root and the file's object. The text is thus valid JSON, and its depth is the
    // only ground for refusal.
    std::string json = R"({"hostScene": 1, "root": {"children": [)";
    for (int i = 0; i < 500; ++i) json += R"({"name": "n", "type": "null", "children": [)";
    for (int i = 0; i < 500; ++i) json += "]}";
    const XSI::host::SceneLoadResult refused = XSI::host::LoadSceneText(json + "]}}", "deep.scene.json", ".");
    EXPECT_EQ(refused.error, "deep.scene.json: " + deepest + ": nesting deeper than 1000 levels");
}

// A model of 499 nested nodes imports (the importer takes up to 500 levels of nodes) but its
// deepest mesh's own arrays take it past the loader's levels: the writer says so rather than
// write a file that the loader refuses.
TEST_F(host_scene_writer, AModelNestedDeeperThanTheLoaderReadsIsRefused) {
    GltfFile gltf;
    const int cube = gltf.Mesh("cube", {CubePrimitive()});
    // Built from the leaf up: node 0 holds the mesh and each later node names the one before it as
    // its child. Node 498 is therefore the top of the chain and the only root.
    for (int i = 0; i < 499; ++i) gltf.Node(i == 0 ? Json{{"name", "leaf"}, {"mesh", cube}} : Json{{"name", "n"}, {"children", {i - 1}}});
    gltf.Roots({498});
    const std::string path = temp_ / "deep.gltf";
    WriteFile(path, gltf.Text());
    const XSI::host::ModelImportResult model = XSI::host::ImportModel(path);
    ASSERT_TRUE(model.ok) << model.error;
    std::string text, error;
    EXPECT_FALSE(XSI::host::SceneFileText(text, error));
    // Only the end of the message is looked for, as the path before it runs through hundreds of
    // nodes; the failure output is cut short for the same reason.
    EXPECT_NE(error.find(": nesting deeper than 1000 levels, more than the loader reads"), std::string::npos) << error.substr(0, 100);
}

}  // namespace
}  // namespace ostrake::testing
