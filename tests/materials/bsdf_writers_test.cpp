/*
 * Calls each BSDF writer directly, not through ExportMaterials, and compares its text with a
 * golden file. A table pairs a writer and a shader id with a function that sets parameters and
 * connects nodes. For each entry the loop creates a material and a shader, runs that function,
 * begins the material and only then calls the writer. The scene, the temporary folder and the
 * scene path are shared by all entries, so whatever the writers need from disk is prepared once
 * before the loop.
 */
#include <gtest/gtest.h>

#include <functional>

#include "materials/bsdf_dispatch.h"
#include "materials/bsdf_writers.h"
#include "plugin/state/run_state.h"
#include "support/files.h"
#include "xsi_application.h"
#include "material_fixture.h"

namespace ostrake::testing {
namespace {

using ObjectId = XSI::host::ObjectId;

class BsdfWritersTest : public MaterialTest {};

// One row of the table. The writer has to fit the shader id, since the loop passes both on as they
// are and does not look the writer up from the id.
struct WriterCase {
    const char* golden;  // tests/golden/<golden>
    const char* shaderId;
    // Called with the id the element is to carry and with the shader, and returns the text to
    // compare.
    BsdfWriter writer;
    // Sets the shader's parameters and connects its nodes.
    std::function<void(ObjectId)> setUp;
};

// Every writer and variant, each written for the material "Mat" under its id, against its
// golden file. No variant logs a warning.
TEST_F(BsdfWritersTest, EveryWriterAndVariantMatchesItsGoldenFile) {
    // For rows that keep the shader exactly as the fixture creates it, so their golden files
    // record its initial values.
    const auto none = [](ObjectId) {};
    const WriterCase cases[] = {
        {"material-diffuse/diffuse.xml", "vel_diffuse", WriteDiffuseBsdf,
         [this](ObjectId sh) { scene_.SetColorParameter(sh, "reflectance", 0.8f, 0.2f, 0.1f); }},
        {"material-diffuse/roughdiffuse.xml", "vel_diffuse", WriteDiffuseBsdf,
         [this](ObjectId sh) {
             scene_.SetParameter(sh, "rough", true);
             scene_.SetParameter(sh, "alpha", 0.35);
             scene_.SetParameter(sh, "useFastApprox", true);
         }},
        {"material-diffuse/difftrans.xml", "vel_diffuse", WriteDiffuseBsdf,
         [this](ObjectId sh) {
             // This flag selects the transmitting variant. The row after this one sets "rough" as
             // well and expects the same file.
             scene_.SetParameter(sh, "transmitt", true);
             scene_.SetColorParameter(sh, "transmittance", 0.25f, 0.5f, 0.75f);
         }},
        // Rough or not, "difftrans" carries its transmittance alone.
        {"material-diffuse/difftrans.xml", "vel_diffuse", WriteDiffuseBsdf,
         [this](ObjectId sh) {
             scene_.SetParameter(sh, "transmitt", true);
             scene_.SetParameter(sh, "rough", true);
             scene_.SetColorParameter(sh, "transmittance", 0.25f, 0.5f, 0.75f);
         }},
        {"material-diffuse/textured.xml", "vel_diffuse", WriteDiffuseBsdf,
         [this](ObjectId sh) {
             // Connects an image to the port in place of a plain colour, so this row covers the
             // port's textured form.
             ImageAt(sh, "reflectance", "Wood", "textures/wood.png");
         }},
        {"material-plastic/plastic.xml", "vel_plastic", WritePlasticBsdf, none},
        {"material-plastic/roughplastic.xml", "vel_plastic", WritePlasticBsdf,
         [this](ObjectId sh) {
             scene_.SetParameter(sh, "rough", true);
             scene_.SetParameter(sh, "distrib", 1);
             scene_.SetParameter(sh, "alpha", 0.25);
             scene_.SetParameter(sh, "nonlinear", true);
             scene_.SetParameter(sh, "intIOR", 1.5);
         }},
        {"material-plastic/textured.xml", "vel_plastic", WritePlasticBsdf,
         [this](ObjectId sh) {
             // Both ports of one shader get an image, under different node names, so that the two
             // references can be told apart.
             ImageAt(sh, "specularReflectance", "Gloss", "textures/wood.png");
             ImageAt(sh, "diffuseReflectance", "Wood", "textures/wood.png");
         }},
        {"material-dielectric/dielectric.xml", "vel_dielectric", WriteDielectricBsdf,
         [this](ObjectId sh) {
             scene_.SetParameter(sh, "specular_reflect", 0.9);
             scene_.SetParameter(sh, "specular_transmit", 0.8);
         }},
        {"material-dielectric/roughdielectric-as.xml", "vel_dielectric", WriteDielectricBsdf,
         [this](ObjectId sh) {
             scene_.SetParameter(sh, "rough", true);
             // This row sets two roughness values, alphaU and alphaV, where the one with distrib 0
             // sets the single alpha.
             scene_.SetParameter(sh, "distrib", 3);
             scene_.SetParameter(sh, "alphaU", 0.05);
             scene_.SetParameter(sh, "alphaV", 0.3);
         }},
        {"material-dielectric/roughdielectric-beckmann.xml", "vel_dielectric", WriteDielectricBsdf,
         [this](ObjectId sh) {
             scene_.SetParameter(sh, "rough", true);
             scene_.SetParameter(sh, "distrib", 0);
             scene_.SetParameter(sh, "alpha", 0.2);
         }},
        {"material-coating/inline-base.xml", "vel_coating", WriteCoatingBsdf,
         [this](ObjectId sh) { scene_.SetColorParameter(sh, "reflectance", 0.1f, 0.2f, 0.3f); }},
        {"material-coating/texture-base.xml", "vel_coating", WriteCoatingBsdf,
         [this](ObjectId sh) {
             // The coating rows differ in what hangs on "matbase": nothing, an image, a diffuse
             // shader or a plastic one. The row with nothing connected sets a "reflectance" colour
             // instead.
             ImageAt(sh, "matbase", "Wood", "textures/wood.png");
         }},
        {"material-coating/diffuse-base.xml", "vel_coating", WriteCoatingBsdf,
         [this](ObjectId sh) {
             NodeAt(sh, "matbase", "Base", "Velorin.vel_diffuse.1.0");
         }},
        {"material-coating/plastic-base-rough.xml", "vel_coating", WriteCoatingBsdf,
         [this](ObjectId sh) {
             NodeAt(sh, "matbase", "Base", "Velorin.vel_plastic.1.0");
             scene_.SetParameter(sh, "rough", true);
             scene_.SetParameter(sh, "distrib", 2);
             scene_.SetParameter(sh, "thickness", 0.5);
         }},
        {"material-conductor/preset.xml", "vel_conductor", WriteConductorBsdf, none},
        {"material-conductor/spectrum-files.xml", "vel_conductor", WriteConductorBsdf,
         [this](ObjectId sh) {
             // The preset number and both file names are set together. The names are relative and
             // match the two files written below the table.
             scene_.SetParameter(sh, "materialPresets", 5);
             scene_.SetParameter(sh, "eta_file", XSI::CString("spectra/Au.eta.spd"));
             scene_.SetParameter(sh, "k_file", XSI::CString("spectra/Au.k.spd"));
         }},
    };
    // The spectrum files stand beside the scene file.
    WriteFile(temp_.Path() / "spectra/Au.eta.spd", "400 0.2\n");
    WriteFile(temp_.Path() / "spectra/Au.k.spd", "400 3.5\n");
    // Has to be set before the loop, because the spectrum names are relative to the folder of this
    // path.
    State().sceneFilePath = temp_ / "scene.xml";

    for (const WriterCase& c : cases) {
        // A new material for each row, so no parameter or connection carries over from the row
        // before. They all share the name "Mat", which is why the loop goes on with the returned
        // ids and not with the name.
        ObjectId material = scene_.AddMaterial("Mat");
        ObjectId shader = Shader(material, "Shader", c.shaderId);
        // Runs before BeginMaterial, so the material already has its nodes and values when it is
        // begun.
        c.setUp(shader);
        BeginMaterial(material);
        // Cleared after BeginMaterial, so the check for warnings covers the writer alone.
        XSI::host::ClearLog();
        EXPECT_TRUE(MatchesGolden(c.writer("Mat", ShaderOf(shader)), c.golden));
        // On failure this prints messages of every severity, as the ones around a warning help to
        // explain it.
        EXPECT_TRUE(Messages(XSI::siWarningMsg).empty()) << c.golden << ": " << ::testing::PrintToString(Messages());
    }
}

}  // namespace
}  // namespace ostrake::testing
