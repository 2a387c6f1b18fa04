// A model whose leaves are cut out by their texture's alpha, exported by the command: the alpha
// becomes a grey image beside the scene file, which the mask names, and it is a file of the
// export: one that writes no scene file leaves it out.
#include <gtest/gtest.h>

#include <filesystem>

#include "model_files.h"
#include "run_ostrake.h"
#include "support/files.h"
#include "support/png_rows.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;

class app_cli_surfaces : public ::testing::Test {
protected:
    void SetUp() override {
        GltfFile gltf;
        GltfPrimitive quad = CubePrimitive();
        quad.material = gltf.Material(
            {{"name", "leaf"}, {"alphaMode", "MASK"}, {"doubleSided", true},
             {"pbrMetallicRoughness", {{"metallicFactor", 0}, {"baseColorTexture", {{"index", gltf.EmbeddedTexture(RgbaRowPng({0, 200, 0, 40, 0, 200, 0, 250}))}}}}}});
        gltf.Node({{"name", "leaf"}, {"mesh", gltf.Mesh("leaf", {quad})}});
        gltf.Roots({0});
        WriteFile(temp_.Path() / "tree.gltf", gltf.Text());
    }
    OstrakeRun Run(const std::vector<std::string>& arguments) { return RunOstrake(arguments, {temp_.Path()}); }

    TempFolder temp_;
};

TEST_F(app_cli_surfaces, ATexturesAlphaIsAGreyImageBesideTheScene) {
    const OstrakeRun run = Run({"export", temp_ / "tree.gltf", "-o", temp_ / "out/tree.xml"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const fs::path opacity = temp_.Path() / "out/tree_leaf_opacity.png";
    EXPECT_EQ(GreyRow(ReadFile(opacity)), (std::vector<uint8_t>{0, 255}));
    const std::string scene = ReadFile(temp_ / "out/tree.xml");
    EXPECT_NE(scene.find("<string name=\"filename\" value=\"" + opacity.string() + "\"/>"), std::string::npos) << scene;
    EXPECT_NE(scene.find("<bsdf type=\"mask\" id=\"leaf\">\n\t<ref name=\"opacity\" id=\"leaf_leaf_opacity\"/>\n"
                         "\t<bsdf type=\"twosided\" id=\"leaf_twosided\">\n"),
              std::string::npos)
        << scene;
}

TEST_F(app_cli_surfaces, AnExportThatWritesNothingLeavesNoGreyImage) {
    fs::create_directories(temp_.Path() / "out/tree_leaf.obj");  // a side file cannot be written
    const OstrakeRun run = Run({"export", temp_ / "tree.gltf", "-o", temp_ / "out/tree.xml"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_FALSE(fs::exists(temp_.Path() / "out/tree_leaf_opacity.png"));
    EXPECT_FALSE(fs::exists(temp_.Path() / "out/tree.xml"));
}

}  // namespace
}  // namespace ostrake::testing
