/*
 * Checks the definitions that give a shader its parameters, their types and their defaults from
 * the program id it is created with. Shaders are made through SceneBuilder and read back through
 * the XSI wrapper, while the last test asks FindShaderDefinition directly. Describe turns a whole
 * shader into one line of text, so a single comparison covers the names, the order and the values
 * of its parameters.
 */
#include <gtest/gtest.h>

#include <string>

#include "builder/scene_builder.h"
#include "document/shader_definitions.h"
#include "xsi_parameter.h"
#include "xsi_shader.h"

namespace {

using XSI::host::FindShaderDefinition;
using XSI::host::ObjectId;
using XSI::host::SceneBuilder;

// The shader's parameters in order, as "name=value" with a colour as "r,g,b,a".
std::string Describe(const XSI::Shader& shader) {
    std::string text;
    for (const XSI::CRef& ref : shader.GetNestedObjects()) {
        XSI::Parameter parameter(ref);
        std::string name = parameter.GetName().Str();
        // Puts a space before every parameter except the first, so the text has none at either
        // end.
        text += text.empty() ? "" : " ";
        text += name + "=";
        float c[4] = {};
        // Trying to read the parameter as a colour tells the kinds apart: success gives four
        // components, as in "0.5,0.5,0.5,1", and failure sends it to its plain value below.
        if (shader.GetColorParameterValue(name.c_str(), c[0], c[1], c[2], c[3]).Succeeded()) {
            for (int i = 0; i < 4; ++i) text += XSI::CValue(c[i]).GetAsText().Str() + (i < 3 ? "," : "");
        } else {
            // An empty string leaves nothing after the sign, so an unset file parameter reads
            // "env_file=".
            text += parameter.GetValue().GetAsText().Str();
        }
    }
    return text;
}

TEST(ShaderDefinitionsTest, EveryDefinedShaderHasItsParametersAtTheirDefaults) {
    // A program id and the text Describe must give for it; the text is empty when the id has no
    // definition.
    struct Case {
        const char* progId;
        const char* parameters;
    };
    // The order inside a text counts, so a parameter added to or moved within a definition must be
    // changed here in the same place. The last entry has no dot and thus no second field, so it
    // finds nothing although vel_plastic is a defined name.
    const Case cases[] = {
        {"Velorin.vel_diffuse.1.0",
         "rough=false transmitt=false useFastApprox=false alpha=0.2 reflectance=0.5,0.5,0.5,1 "
         "transmittance=0.5,0.5,0.5,1 opacity=1 emission=0,0,0,1 emission_strength=1"},
        {"Velorin.vel_plastic.1.0",
         "rough=false nonlinear=false intIOR=1.49 extIOR=1.000277 alpha=0.1 distrib=0 specularReflectance=1,1,1,1 "
         "diffuseReflectance=0.5,0.5,0.5,1 opacity=1 emission=0,0,0,1 emission_strength=1"},
        {"Velorin.vel_dielectric.1.0",
         "rough=false intIOR=1.5046 extIOR=1.000277 specular_reflect=1 specular_transmit=1 alpha=0.1 alphaU=0.1 "
         "alphaV=0.1 distrib=0 emission=0,0,0,1 emission_strength=1"},
        {"Velorin.vel_coating.1.0",
         "rough=false intIOR=1.5046 extIOR=1.000277 thickness=1 alpha=0.1 distrib=0 sigmaA=0,0,0,1 "
         "matbase=0.5,0.5,0.5,1 reflectance=0.5,0.5,0.5,1 opacity=1 emission=0,0,0,1 emission_strength=1"},
        {"Velorin.vel_conductor.1.0", "materialPresets=9 eta_file= k_file= specularReflectance=1,1,1,1 rough=false "
                                      "alpha=0.1 distrib=0 opacity=1 emission=0,0,0,1 emission_strength=1"},
        {"Velorin.vel_environment_light.1.0", "env_file= intensity=1"},
        {"Softimage.soft_light.1.0", "intensity=1 spread=0 color=1,1,1,1"},
        // Only the second field names the definition.
        {"Other.vel_diffuse", "rough=false transmitt=false useFastApprox=false alpha=0.2 reflectance=0.5,0.5,0.5,1 "
                              "transmittance=0.5,0.5,0.5,1 opacity=1 emission=0,0,0,1 emission_strength=1"},
        {"Softimage.material-phong.1.0", ""},
        {"vel_plastic", ""},
    };
    // A scene of its own for each case keeps the shaders apart, and the program id in the message
    // tells which case failed.
    for (const Case& c : cases) {
        SceneBuilder scene;
        ObjectId material = scene.AddMaterial("M");
        ObjectId shader = scene.AddShader(material, "S", c.progId);
        EXPECT_EQ(Describe(XSI::Shader(scene.Ref(shader))), c.parameters) << c.progId;
    }
}

TEST(ShaderDefinitionsTest, ParametersHaveTheHostTypesOfTheirKind) {
    SceneBuilder scene;
    ObjectId plastic = scene.AddShader(scene.AddMaterial("M"), "S", "Velorin.vel_plastic.1.0");
    XSI::Shader shader(scene.Ref(plastic));
    EXPECT_EQ(shader.GetParameter("rough").GetValueType(), XSI::CValue::siBool);
    EXPECT_EQ(shader.GetParameter("distrib").GetValueType(), XSI::CValue::siInt4);
    EXPECT_EQ(shader.GetParameter("intIOR").GetValueType(), XSI::CValue::siDouble);
    // A colour is recognised by the type name of the parameter object; the checks above look at
    // the type of the value.
    EXPECT_EQ(shader.GetParameter("specularReflectance").GetType().Str(), "ColorParameter");
    // The plastic shader has no string parameter, so a conductor is needed for that type.
    ObjectId conductor = scene.AddShader(scene.AddMaterial("N"), "C", "Velorin.vel_conductor.1.0");
    EXPECT_EQ(XSI::Shader(scene.Ref(conductor)).GetParameter("eta_file").GetValueType(), XSI::CValue::siString);
}

// A scene that sets some parameters keeps the definition's type and reads defaults for the rest.
TEST(ShaderDefinitionsTest, ValuesThatASceneSetsTakeTheDefinedTypes) {
    SceneBuilder scene;
    ObjectId shader = scene.AddShader(scene.AddMaterial("M"), "S", "Velorin.vel_dielectric.1.0");
    // The three values are given in other types than they read back in: 3.0 comes out as 3, the
    // integer 1 as true and the text "1.33" as the number 1.33. The parameters not set here keep
    // their defaults and their places in the order.
    scene.SetParameter(shader, "distrib", XSI::CValue(3.0));
    scene.SetParameter(shader, "rough", XSI::CValue(1));
    scene.SetParameter(shader, "intIOR", XSI::CValue("1.33"));
    EXPECT_EQ(Describe(XSI::Shader(scene.Ref(shader))),
              "rough=true intIOR=1.33 extIOR=1.000277 specular_reflect=1 specular_transmit=1 alpha=0.1 "
              "alphaU=0.1 alphaV=0.1 distrib=3 emission=0,0,0,1 emission_strength=1");
}

TEST(ShaderDefinitionsTest, LookupByProgIdAndParameterCheck) {
    // An assertion, since the lines below go through the returned pointer and must not run on
    // null.
    ASSERT_NE(FindShaderDefinition("Velorin.vel_coating.1.0"), nullptr);
    // The id is the second field of the program id, without the vendor before it or the version
    // after it.
    EXPECT_EQ(FindShaderDefinition("Velorin.vel_coating.1.0")->id, "vel_coating");
    EXPECT_TRUE(FindShaderDefinition("Velorin.vel_coating.1.0")->HasParameter("matbase"));
    // This parameter belongs to vel_diffuse, so the check looks at the one definition and not at
    // all of them.
    EXPECT_FALSE(FindShaderDefinition("Velorin.vel_coating.1.0")->HasParameter("transmitt"));
    EXPECT_TRUE(FindShaderDefinition("Softimage.soft_light.1.0")->HasParameter("spread"));
    // Well formed, but its second field names no definition; the lookup answers null.
    EXPECT_EQ(FindShaderDefinition("Velorin.vel_unknown.1.0"), nullptr);
    EXPECT_EQ(FindShaderDefinition("vel_coating"), nullptr);
    EXPECT_EQ(FindShaderDefinition(""), nullptr);
    // Splits into empty fields, so there is a second field but nothing in it to find.
    EXPECT_EQ(FindShaderDefinition(".."), nullptr);
}

}  // namespace
