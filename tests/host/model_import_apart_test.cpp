// The model importer run in a child process: the scene that comes back is the scene that the
// import makes in the command's own process, with its messages, files and images; a reader that
// crashes or a cancel gives a result, never a signal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/document.h"
#include "document/message_log.h"
#include "document/progress_state.h"
#include "document/session.h"
#include "importers/import_parcel.h"
#include "importers/model_import.h"
#include "importers/model_import_apart.h"
#include "model_files.h"
#include "scene_files/scene_writer.h"
#include "support/files.h"

namespace ostrake::testing {
namespace {

using XSI::host::ModelImportResult;

// What an import leaves: the active scene's text and what the text does not hold.
struct Imported {
    bool ok = false;
    std::string error, text, sourcePath;
    std::vector<std::string> log, externalFiles, images;

    // Compares all members, so a field added to the struct is checked between the two imports
    // without further code.
    bool operator==(const Imported&) const = default;
};

// Reads the message log and the active scene, which the next import changes, so it must be called
// directly after the import whose result it gets.
Imported Take(const ModelImportResult& result) {
    Imported imported;
    imported.ok = result.ok;
    imported.error = result.error;
    for (const XSI::host::LogEntry& entry : XSI::host::LogEntries()) {
        imported.log.push_back(std::to_string(entry.severity) + " " + entry.text);
    }
    for (const XSI::host::EmbeddedImage& image : result.embeddedImages) imported.images.push_back(image.name + ":" + image.bytes);
    // A failed import has no scene of its own to write out; its error, messages and images are
    // still compared.
    if (!result.ok) return imported;
    std::string error;
    EXPECT_TRUE(XSI::host::SceneFileText(imported.text, error)) << error;
    const XSI::host::Document& document = *XSI::host::FindDocument(result.root.DocumentId());
    imported.sourcePath = document.sourcePath;
    for (XSI::host::ObjectId id : document.externalFiles) {
        imported.externalFiles.push_back(document.At(id).type + " " + document.At(id).name);
    }
    return imported;
}

struct ModelCase {
    const char* file;
    std::string text;
};

// Writes wood.png itself and returns the other files for the caller to write. The models cover an
// embedded and a separate texture, a reused mesh, a camera, an animation and a material file.
std::vector<ModelCase> Models(const TempFolder& folder) {
    WriteFile(folder.Path() / "wood.png", OnePixelPng());
    GltfFile rich;
    const int cube = rich.Mesh("cube", {CubePrimitive(rich.Material(
                                            {{"name", "painted"},
                                             {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", rich.EmbeddedTexture(OnePixelPng())}}}}}}))});
    const int wood = rich.Material({{"name", "wood"}, {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", rich.FileTexture("wood.png")}}}}}});
    const int plank = rich.Mesh("plank", {CubePrimitive(wood)});
    rich.Node({{"name", "a"}, {"mesh", cube}});
    rich.Node({{"name", "b"}, {"mesh", cube}, {"translation", {3, 0, 0}}});  // the mesh reused: instances
    // Node numbers follow the order of the calls, so child 0 is "a".
    rich.Node({{"name", "board"}, {"mesh", plank}, {"children", {0}}});
    rich.Node({{"name", "eye"}, {"camera", rich.Camera({{"type", "perspective"}, {"perspective", {{"yfov", 0.7}, {"znear", 0.1}}}})}});
    // Node 1 is "b". Its keys are (3, 0, 0) at 0 seconds and (3, 2, 0) at 1 second, and the first
    // agrees with the translation the node already has.
    rich.Channel(1, "translation", {0, 1}, {3, 0, 0, 3, 2, 0});
    // "a" is missing on purpose: it hangs below "board" and must not be a top node too.
    rich.Roots({2, 1, 3});
    return {
        {"rich.gltf", rich.Text()},
        {"quad.obj", "mtllib quad.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nusemtl red\nf 1 2 3 4\nf 1 1 2\n"},
        {"quad.mtl", "newmtl red\nKd 1 0 0\n"},
    };
}

TEST(host_model_import_apart, TheSceneThatComesBackIsTheImportsOwn) {
    TempFolder folder;
    // All files are written before the first import, since quad.obj needs quad.mtl beside it.
    for (const ModelCase& model : Models(folder)) WriteFile(folder.Path() / model.file, model.text);
    // "absent.gltf" is never written, so the two ways of importing must also fail alike.
    for (const char* file : {"rich.gltf", "quad.obj", "absent.gltf"}) {
        SCOPED_TRACE(file);
        const std::string path = folder / file;
        XSI::host::ClearLog();
        const Imported here = Take(XSI::host::ImportModel(path));
        // The log is shared by both imports. Without clearing it again the second result would
        // hold the first one's messages too.
        XSI::host::ClearLog();
        const Imported apart = Take(XSI::host::ImportModelApart(path));
        EXPECT_EQ(apart, here);
        // Two empty texts would be equal, so a successful import must also have brought a scene
        // back.
        EXPECT_FALSE(apart.text.empty() && apart.ok);
    }
}

// A reader that ends by a signal fails the import with the file and the signal; the scene that
// was active stays.
TEST(host_model_import_apart, AReaderThatCrashesIsTheModelsFault) {
    TempFolder folder;
    std::string nodes;
    // Node i has node i + 1 as its child, for i from 0 to 49998, and the closing {} is node 49999.
    // That is a chain 50000 levels deep, with no loop in it.
    for (int i = 0; i + 1 < 50000; ++i) nodes += "{\"children\": [" + std::to_string(i + 1) + "]},";
    const std::string path = folder / "deep.gltf";
    WriteFile(path, R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [)" + nodes + "{}]}");
    const XSI::CRef before = XSI::host::ActiveSceneRoot();
    const ModelImportResult result = XSI::host::ImportModelApart(path);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.cancelled);
    // rfind from position 0 tests whether the message starts with this text. How the reader ended
    // follows it and is left open here.
    EXPECT_EQ(result.error.rfind(path + ": cannot import the model: its reader ", 0), 0u) << result.error;
    EXPECT_EQ(XSI::host::ActiveSceneRoot(), before);
}

TEST(host_model_import_apart, ACancelFromOutsideEndsTheImport) {
    TempFolder folder;
    GltfFile gltf;
    gltf.Node({{"name", "a"}, {"mesh", gltf.Mesh("cube", {CubePrimitive()})}});
    gltf.Roots({0});
    const std::string path = folder / "cube.gltf";
    WriteFile(path, gltf.Text());
    const XSI::CRef before = XSI::host::ActiveSceneRoot();
    // The cancel is pressed before the import starts, so the outcome does not depend on timing.
    XSI::host::PressCancelFromOutside();
    const ModelImportResult result = XSI::host::ImportModelApart(path);
    // The cancel request is state of the whole process and has to be cleared, or it would reach
    // imports in later tests.
    XSI::host::ResetProgress();
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(XSI::host::ActiveSceneRoot(), before);
}

// The bytes between the two processes: every field comes back, and a parcel cut short anywhere
// is refused rather than read past its end.
TEST(host_model_import_apart, AParcelCutShortIsRefused) {
    XSI::host::import::ImportParcel parcel;
    parcel.messages = {{"a.gltf: a note", 8}, {"a.gltf: a warning", 4}};
    parcel.ok = true;
    parcel.sceneText = R"({"hostScene": 1})";
    parcel.sourcePath = "/models/a.gltf";
    parcel.externalFiles = {{"/models/a.bin", "Models"}};
    // Six bytes with a zero among them: the parcel must carry lengths and cannot rely on a
    // terminator.
    parcel.embeddedImages = {{"a_image.png", std::string("\x89PNG\0\1", 6)}};
    const std::string bytes = XSI::host::import::PackParcel(parcel);
    XSI::host::import::ImportParcel back;
    // The checks below index into the lists, so they need an unpacked parcel.
    ASSERT_TRUE(XSI::host::import::UnpackParcel(bytes, back));
    EXPECT_EQ(back.messages.size(), 2u);
    EXPECT_EQ(back.messages[1].text, "a.gltf: a warning");
    EXPECT_EQ(back.messages[1].severity, 4);
    EXPECT_TRUE(back.ok);
    EXPECT_EQ(back.sceneText, parcel.sceneText);
    EXPECT_EQ(back.sourcePath, parcel.sourcePath);
    EXPECT_EQ(back.externalFiles.at(0).path, "/models/a.bin");
    EXPECT_EQ(back.embeddedImages.at(0).bytes, parcel.embeddedImages[0].bytes);
    // Tries every shorter length from 0 up to one byte less than the whole, so a cut inside a
    // length, inside a text or between two fields is met. A fresh parcel each time keeps one
    // attempt from affecting the next.
    for (size_t size = 0; size < bytes.size(); ++size) {
        XSI::host::import::ImportParcel cut;
        EXPECT_FALSE(XSI::host::import::UnpackParcel(std::string_view(bytes).substr(0, size), cut)) << size;
    }
}

}  // namespace
}  // namespace ostrake::testing
