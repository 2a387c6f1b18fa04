/*
 * Reads from an Assimp material how solid, two-sided and glowing its surface is, then puts that on
 * the host material and shader. SurfaceOf only fills a SurfaceLook; ApplySurface takes that record
 * and changes the scene. Where opacity varies per texel, the image is resolved through
 * TexturePath, and a base-colour alpha is turned into a grey PNG appended to the context's
 * embedded images. If that alpha cannot be read, a warning is given and the constant opacity
 * stands in.
 */
#include "importers/surface_mapping.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "importers/alpha_image.h"
#include "importers/file_text.h"
#include "importers/import_messages.h"
#include "importers/texture_files.h"

namespace XSI::host::import {
namespace {

constexpr const char* kImageProgId = "Softimage.txt2d-image-explicit.1.0";

// Leaves `text` untouched when the key is missing, as Real does with `number`, so callers can
// preset a default.
bool Text(const aiMaterial& material, const char* key, std::string& text) {
    aiString value;
    if (material.Get(key, 0, 0, value) != aiReturn_SUCCESS) return false;
    text = value.C_Str();
    return true;
}

bool Real(const aiMaterial& material, const char* key, double& number) {
    ai_real value = 0;
    if (material.Get(key, 0, 0, value) != aiReturn_SUCCESS) return false;
    number = FileNumber(value);
    return true;
}

// glTF's alpha: MASK cuts at the cutoff, BLEND takes the alpha as it is, OPAQUE ignores it.
void ReadGltfAlpha(const aiMaterial& material, const std::string& mode, SurfaceLook& surface) {
    // Any other mode leaves the SurfaceLook defaults: opacity 1, no cutoff, texture alpha ignored.
    if (mode != "MASK" && mode != "BLEND") return;
    aiColor4D base(1, 1, 1, 1);
    material.Get(AI_MATKEY_BASE_COLOR, base);
    surface.opacity = FileNumber(base.a);
    surface.opacityInBaseAlpha = true;
    if (mode == "MASK") {
        // Stays 0.5 when the file gives no cutoff, since Real writes only on success.
        surface.alphaCutoff = 0.5;
        Real(material, "$mat.gltf.alphaCutoff", surface.alphaCutoff);
    }
}

// The file's bytes of an image: a model's own image, or the file.
bool ImageBytes(const ImportContext& context, const std::string& path, std::string& bytes) {
    // TexturePath returns an embedded image's name rather than a file path, so the names are tried
    // before the disk. The bytes are copied out, so a later push_back on the list cannot
    // invalidate them.
    for (const EmbeddedImage& image : context.embeddedImages) {
        if (image.name == path) {
            bytes = image.bytes;
            return true;
        }
    }
    std::ifstream file(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return static_cast<bool>(file) || file.eof();
}

// A name for the grey image beside the model's own images: "<model>_<material>_opacity.png".
std::string OpacityImageName(const ImportContext& context, const std::string& materialName) {
    const std::string stem = context.stem + "_" + materialName + "_opacity";
    std::string name = stem + ".png";
    // Counts up until no embedded image has the name: a second "car_glass_opacity.png" becomes
    // "car_glass_opacity_2.png".
    for (int number = 2; std::any_of(context.embeddedImages.begin(), context.embeddedImages.end(),
                                     [&](const EmbeddedImage& image) { return image.name == name; });
         ++number) {
        name = stem + "_" + std::to_string(number) + ".png";
    }
    return name;
}

// The image at the shader's opacity port: the base-colour texture's alpha as a grey image, or
// an opacity map as it is. Empty, with a warning, where the alpha cannot be read.
std::string OpacityImage(ImportContext& context, const SurfaceLook& surface, const std::string& baseColorTexture,
                         const std::string& materialName) {
    if (!surface.opacityTexture.empty()) return TexturePath(context, surface.opacityTexture, materialName);
    const std::string path = TexturePath(context, baseColorTexture, materialName);
    std::string bytes, png, error;
    if (!ImageBytes(context, path, bytes)) error = "the image cannot be read";
    // The constant opacity and the cutoff go into the conversion together with the texture's
    // bytes; `error` collects the reason for the warning below, whichever step failed.
    if (error.empty() && AlphaAsGreyPng(bytes, surface.opacity, surface.alphaCutoff, png, error)) {
        EmbeddedImage image{OpacityImageName(context, materialName), std::move(png)};
        context.embeddedImages.push_back(image);
        return image.name;
    }
    Warn(context.file, "material \"" + materialName + "\": the alpha of its texture " + path + " is not read (" + error +
                           "); the material's own opacity is used");
    return {};
}

}  // namespace

SurfaceLook SurfaceOf(const aiMaterial& material, bool pbr, bool transmissive) {
    SurfaceLook surface;
    std::string alphaMode;
    // An alpha mode of any value, OPAQUE included, takes this branch, so the general opacity key
    // and opacity map are not consulted for such a material.
    if (Text(material, "$mat.gltf.alphaMode", alphaMode)) {
        ReadGltfAlpha(material, alphaMode, surface);
    } else if (!pbr && !transmissive) {
        Real(material, "$mat.opacity", surface.opacity);
        aiString map;
        if (material.GetTexture(aiTextureType_OPACITY, 0, &map) == aiReturn_SUCCESS && map.length > 0) {
            surface.opacityTexture = map.C_Str();
        }
    }
    // Brings out-of-range file values into 0 to 1 before ApplySurface compares them with 1 and
    // with the cutoff.
    surface.opacity = std::clamp(surface.opacity, 0.0, 1.0);
    int twoSided = 0;
    surface.twoSided = material.Get(AI_MATKEY_TWOSIDED, twoSided) == aiReturn_SUCCESS && twoSided != 0;
    aiColor4D emission(0, 0, 0, 1);
    if (material.Get(AI_MATKEY_COLOR_EMISSIVE, emission) == aiReturn_SUCCESS) {
        surface.emission = {emission.r, emission.g, emission.b};
    }
    Real(material, "$mat.emissiveIntensity", surface.emissionStrength);
    return surface;
}

void ApplySurface(ImportContext& context, ObjectId material, ObjectId shader, const SurfaceLook& surface,
                  const std::string& baseColorTexture, const std::string& materialName) {
    SceneBuilder& builder = context.builder;
    if (surface.twoSided) builder.SetParameter(material, "two_sided", CValue(true));
    // A black emission sets neither parameter, so the strength alone never reaches the shader.
    if (std::any_of(surface.emission.begin(), surface.emission.end(), [](float channel) { return channel > 0; })) {
        builder.SetColorParameter(shader, "emission", surface.emission[0], surface.emission[1], surface.emission[2]);
        builder.SetParameter(shader, "emission_strength", CValue(surface.emissionStrength));
    }
    // An explicit opacity map counts by itself; base alpha counts only if there is a base-colour
    // texture to take it from.
    const bool fromImage = !surface.opacityTexture.empty() || (surface.opacityInBaseAlpha && !baseColorTexture.empty());
    std::string image = fromImage ? OpacityImage(context, surface, baseColorTexture, materialName) : std::string();
    double opacity = surface.opacity;
    // The constant is cut like a texel would be: with a cutoff of 0.5, an opacity of 0.6 becomes 1
    // and 0.4 becomes 0. A negative cutoff leaves it as it is.
    if (surface.alphaCutoff >= 0) opacity = opacity >= surface.alphaCutoff ? 1.0 : 0.0;
    // A fully solid surface without an image needs no opacity parameter; 0.6 cut to 1 above also
    // ends here.
    if (image.empty() && opacity >= 1.0) return;
    // Set even when an image follows, so the shader has the constant beside the connected port.
    builder.SetParameter(shader, "opacity", CValue(opacity));
    if (image.empty()) return;
    const ObjectId node = builder.AddShader(shader, materialName + "_opacity", kImageProgId, true);
    builder.ConnectPort(shader, "opacity", node);
    builder.SetImageClip(node, image);
}

}  // namespace XSI::host::import
