#include "importers/material_mapping.h"

#include <algorithm>
#include <cmath>

#include "importers/file_text.h"
#include "importers/import_messages.h"
#include "importers/texture_files.h"

namespace XSI::host::import {
namespace {

// A highlight this rough is no highlight: the material is diffuse.
constexpr double kDiffuseRoughness = 0.9;
// Below this roughness a plastic or dielectric is smooth.
constexpr double kSmoothRoughness = 0.1;
// Metal-roughness: a metallic factor from this on is a metal. Specular-glossiness: a specular
// colour this bright is a metal (dielectrics reflect a few percent).
constexpr double kMetallic = 0.5;
// The conductor preset under a metal's own colour: aluminium, whose reflectance is nearly flat.
constexpr int kConductorPreset = 2;
// The microfacet distribution of rough shaders: GGX.
constexpr int kDistribution = 1;
constexpr const char* kImageProgId = "Softimage.txt2d-image-explicit.1.0";
// The host's node of a mesh's vertex colours.
constexpr const char* kVertexColorProgId = "Softimage.vertexcolor.1.0";

struct FamilyShader {
    ShaderFamily family;
    const char* suffix;    // shader name: material name, "_", suffix
    const char* progId;
    const char* colorPort;  // where the base colour (or its texture) goes; null for none
};

constexpr FamilyShader kFamilyShaders[] = {
    {ShaderFamily::Conductor, "conductor", "Velorin.vel_conductor.1.0", "specularReflectance"},
    {ShaderFamily::Dielectric, "dielectric", "Velorin.vel_dielectric.1.0", nullptr},
    {ShaderFamily::Plastic, "plastic", "Velorin.vel_plastic.1.0", "diffuseReflectance"},
    {ShaderFamily::Diffuse, "diffuse", "Velorin.vel_diffuse.1.0", "reflectance"},
};

const FamilyShader& ShaderOf(ShaderFamily family) {
    return *std::find_if(std::begin(kFamilyShaders), std::end(kFamilyShaders),
                         [&](const FamilyShader& shader) { return shader.family == family; });
}

bool Color(const aiMaterial& material, const char* key, unsigned type, unsigned index, std::array<float, 3>& color) {
    aiColor4D value;
    if (material.Get(key, type, index, value) != aiReturn_SUCCESS) return false;
    color = {value.r, value.g, value.b};
    return true;
}

bool Real(const aiMaterial& material, const char* key, unsigned type, unsigned index, double& number) {
    ai_real value = 0;
    if (material.Get(key, type, index, value) != aiReturn_SUCCESS) return false;
    number = FileNumber(value);
    return true;
}

float Largest(const std::array<float, 3>& color) { return std::max({color[0], color[1], color[2]}); }

// Phong and the like: the highlight's exponent gives the roughness (Beckmann's alpha is
// sqrt(2 / (n + 2)), and the perceptual roughness its square root); no exponent, no highlight.
double PhongRoughness(double shininess) { return shininess > 0 ? std::sqrt(std::sqrt(2.0 / (shininess + 2.0))) : 1.0; }

// MTL's illumination models of glass and refraction.
bool IsRefractingModel(int model) { return model == 4 || model == 6 || model == 7 || model == 9; }

// Whether the file says the surface refracts: an index of refraction above 1, or an MTL glass
// model.
bool Refracts(const aiMaterial& material) {
    double ior = 0;
    int model = 0;
    return (Real(material, AI_MATKEY_REFRACTI, ior) && ior > 1.0) ||
           (material.Get("$mat.illum", 0, 0, model) == aiReturn_SUCCESS && IsRefractingModel(model));
}

std::string TextureReference(const aiMaterial& material) {
    for (aiTextureType type : {aiTextureType_BASE_COLOR, aiTextureType_DIFFUSE}) {
        aiString path;
        if (material.GetTexture(type, 0, &path) == aiReturn_SUCCESS && path.length > 0) return path.C_Str();
    }
    return {};
}

}  // namespace

MaterialLook LookOf(const aiMaterial& material) {
    MaterialLook look;
    if (!Color(material, AI_MATKEY_BASE_COLOR, look.baseColor)) Color(material, AI_MATKEY_COLOR_DIFFUSE, look.baseColor);
    look.baseColorTexture = TextureReference(material);
    double ior = 0;
    if (Real(material, AI_MATKEY_REFRACTI, ior) && ior > 1.0) look.ior = ior;

    double metallic = 0, glossiness = 0, transmission = 0, opacity = 1;
    // A specular-glossiness material may carry the metal-roughness defaults as well.
    const bool specularGlossiness = Real(material, AI_MATKEY_GLOSSINESS_FACTOR, glossiness);
    const bool metalRoughness = !specularGlossiness && Real(material, AI_MATKEY_METALLIC_FACTOR, metallic);
    Real(material, AI_MATKEY_TRANSMISSION_FACTOR, transmission);
    Real(material, AI_MATKEY_OPACITY, opacity);
    std::array<float, 3> specular{0, 0, 0};
    const bool hasSpecular = Color(material, AI_MATKEY_COLOR_SPECULAR, specular);

    bool metal = false, transmissive = false, highlight = false;
    double shininess = 0;
    Real(material, AI_MATKEY_SHININESS, shininess);
    if (metalRoughness || specularGlossiness) {
        if (!metalRoughness) look.roughness = 1.0 - glossiness;
        else if (!Real(material, AI_MATKEY_ROUGHNESS_FACTOR, look.roughness)) look.roughness = PhongRoughness(shininess);
        metal = metalRoughness ? metallic >= kMetallic : hasSpecular && Largest(specular) >= kMetallic;
        transmissive = transmission > 0;
        highlight = look.roughness < kDiffuseRoughness;
        if (specularGlossiness && hasSpecular) look.specularColor = specular;
    } else {
        double strength = 1;
        Real(material, AI_MATKEY_SHININESS_STRENGTH, strength);
        for (float& channel : specular) channel = static_cast<float>(channel * strength);
        look.roughness = PhongRoughness(shininess);
        transmissive = opacity < 1.0 && Refracts(material);
        highlight = hasSpecular && Largest(specular) > 0 && shininess > 0 && look.roughness < kDiffuseRoughness;
        if (highlight) look.specularColor = specular;
    }
    look.roughness = std::clamp(look.roughness, 0.0, 1.0);
    look.baseColorMultipliesTexture = !look.baseColorTexture.empty() && Color(material, AI_MATKEY_BASE_COLOR, specular);
    look.surface = SurfaceOf(material, metalRoughness || specularGlossiness, transmissive);
    look.rough = look.roughness >= kSmoothRoughness;
    look.family = metal ? ShaderFamily::Conductor
                  : transmissive ? ShaderFamily::Dielectric
                  : highlight ? ShaderFamily::Plastic
                              : ShaderFamily::Diffuse;
    return look;
}

namespace {

void SetColor(SceneBuilder& builder, ObjectId shader, const char* name, const std::array<float, 3>& color) {
    builder.SetColorParameter(shader, name, color[0], color[1], color[2], 1.0f);
}

// The microfacet roughness of plastics, dielectrics and conductors: GGX, alpha the square of
// the perceptual roughness.
void SetRoughness(SceneBuilder& builder, ObjectId shader, const MaterialLook& look) {
    builder.SetParameter(shader, "rough", CValue(look.rough));
    builder.SetParameter(shader, "distrib", CValue(kDistribution));
    builder.SetParameter(shader, "alpha", CValue(FileNumber(static_cast<float>(look.roughness * look.roughness))));
}

// What plastics and dielectrics share: the index of refraction and the microfacet roughness.
void SetSurface(SceneBuilder& builder, ObjectId shader, const MaterialLook& look) {
    builder.SetParameter(shader, "intIOR", CValue(look.ior));
    SetRoughness(builder, shader, look);
}

std::string MaterialName(ImportContext& context, const aiMaterial& material, unsigned int index) {
    aiString name;
    std::string text = material.Get(AI_MATKEY_NAME, name) == aiReturn_SUCCESS ? HostName(name.C_Str()) : std::string();
    if (text.empty()) text = "material_" + std::to_string(index);
    return UniqueName(context.materialNames, text);
}

// The shader of a look, with its values.
ObjectId AddFamilyShader(SceneBuilder& builder, ObjectId material, const std::string& name, const MaterialLook& look) {
    const FamilyShader& family = ShaderOf(look.family);
    const ObjectId shader = builder.AddShader(material, name + "_" + family.suffix, family.progId);
    switch (look.family) {
        case ShaderFamily::Conductor:
            builder.SetParameter(shader, "materialPresets", CValue(kConductorPreset));
            SetColor(builder, shader, "specularReflectance", look.baseColor);
            SetRoughness(builder, shader, look);
            break;
        case ShaderFamily::Dielectric: SetSurface(builder, shader, look); break;
        case ShaderFamily::Plastic:
            SetSurface(builder, shader, look);
            SetColor(builder, shader, "specularReflectance", look.specularColor);
            SetColor(builder, shader, "diffuseReflectance", look.baseColor);
            break;
        case ShaderFamily::Diffuse: SetColor(builder, shader, "reflectance", look.baseColor); break;
    }
    return shader;
}

// The base colour's texture, or the mesh's vertex colours, at the shader's colour port.
void ConnectColor(ImportContext& context, ObjectId shader, const std::string& name, const MaterialLook& look,
                  bool vertexColors) {
    SceneBuilder& builder = context.builder;
    const FamilyShader& family = ShaderOf(look.family);
    if (!family.colorPort) {
        if (!look.baseColorTexture.empty()) {
            Warn(context.file, "material \"" + name + "\" is transmissive: its base-colour texture is not used");
        }
        return;
    }
    if (!look.baseColorTexture.empty()) {
        const ObjectId image = builder.AddShader(shader, name + "_image", kImageProgId, true);
        builder.ConnectPort(shader, family.colorPort, image);
        builder.SetImageClip(image, TexturePath(context, look.baseColorTexture, name));
        if (look.baseColorMultipliesTexture) SetColor(builder, image, "factor", look.baseColor);
    } else if (vertexColors) {
        const ObjectId colors = builder.AddShader(shader, name + "_vertexcolor", kVertexColorProgId, true);
        builder.ConnectPort(shader, family.colorPort, colors);
    }
}

}  // namespace

ObjectId MaterialOf(ImportContext& context, unsigned int index, bool vertexColors) {
    if (index >= context.scene.mNumMaterials) return context.builder.DefaultMaterial();
    // The colours reach a colour port only where no texture stands there.
    if (vertexColors) {
        const MaterialLook look = LookOf(*context.scene.mMaterials[index]);
        vertexColors = ShaderOf(look.family).colorPort && look.baseColorTexture.empty();
    }
    std::vector<ObjectId>& made = vertexColors ? context.vertexColorMaterials : context.materials;
    if (made.size() < context.scene.mNumMaterials) made.resize(context.scene.mNumMaterials, kNoObject);
    if (made[index] != kNoObject) return made[index];

    SceneBuilder& builder = context.builder;
    const aiMaterial& source = *context.scene.mMaterials[index];
    MaterialLook look = LookOf(source);
    if (index < context.emissiveStrengths.size()) look.surface.emissionStrength = context.emissiveStrengths[index];
    // Glass lets light through by itself: it is never cut out.
    if (look.family == ShaderFamily::Dielectric) {
        look.surface.opacity = 1.0;
        look.surface.alphaCutoff = -1.0;
        look.surface.opacityInBaseAlpha = false;
        look.surface.opacityTexture.clear();
    }
    std::string name = MaterialName(context, source, index);
    if (vertexColors) name = UniqueName(context.materialNames, name + "_vertex_colors");
    const ObjectId material = builder.AddMaterial(name);
    made[index] = material;

    const ObjectId shader = AddFamilyShader(builder, material, name, look);
    ConnectColor(context, shader, name, look, vertexColors);
    ApplySurface(context, material, shader, look.surface, look.baseColorTexture, name);
    return material;
}

}  // namespace XSI::host::import
