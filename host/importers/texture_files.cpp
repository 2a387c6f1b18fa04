/*
 * Turns a material's texture reference into the image path or name that the scene will use.
 * TexturePath first asks Assimp for an embedded texture, which is named, stored in the context
 * once and remembered by its index; otherwise it searches the disk, from the written path to
 * looser matches. Both routes share FilePath, so references written with either kind of slash
 * split into folder and name alike.
 */
#include "importers/texture_files.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "importers/file_text.h"
#include "importers/import_messages.h"

namespace XSI::host::import {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // UTF-8 bytes can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A path as a file names it, "\\" taken as a separator like "/" and names in UTF-8.
fs::path FilePath(const char* reference) {
    std::string written = HostName(reference);
    // Without this, a system that splits only at "/" would take "maps\wood.png" as one file name,
    // and the search by name alone would fail.
    std::replace(written.begin(), written.end(), '\\', '/');
    return fs::path(written);
}

bool IsFile(const fs::path& path) {
    // The error_code overload reports an unreachable path as not a file instead of throwing.
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

// A file of the folder whose name equals `name` in any case.
fs::path FindInAnyCase(const fs::path& folder, const std::string& name) {
    std::error_code error;
    const std::string wanted = Lower(name);
    // A folder that cannot be opened or read further ends the loop without an exception, giving an
    // empty path.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (Lower(it->path().filename().string()) == wanted && IsFile(it->path())) return it->path();
    }
    return {};
}

// An uncompressed texture (32-bit texels, ARGB8888 in memory order b, g, r, a) as a TGA image.
std::string TgaImage(const aiTexture& texture) {
    std::string image(18, '\0');
    image[2] = 2;  // true colour, uncompressed
    // Sizes are stored low byte first: a width of 1024 (0x400) gives the bytes 0 and 4.
    image[12] = static_cast<char>(texture.mWidth & 0xFF);
    image[13] = static_cast<char>((texture.mWidth >> 8) & 0xFF);
    image[14] = static_cast<char>(texture.mHeight & 0xFF);
    image[15] = static_cast<char>((texture.mHeight >> 8) & 0xFF);
    image[16] = 32;
    image[17] = 0x28;  // 8 alpha bits, first row at the top
    for (size_t i = 0; i < size_t(texture.mWidth) * texture.mHeight; ++i) {
        const aiTexel& texel = texture.pcData[i];
        image += static_cast<char>(texel.b);
        image += static_cast<char>(texel.g);
        image += static_cast<char>(texel.r);
        image += static_cast<char>(texel.a);
    }
    return image;
}

std::string EmbeddedImageName(ImportContext& context, const aiTexture& texture, size_t index) {
    // Assimp marks a compressed texture by a height of 0; its width is then the byte count of the
    // data.
    const bool compressed = texture.mHeight == 0;
    std::string extension = compressed ? Lower(std::string(texture.achFormatHint)) : "tga";
    const fs::path original = FilePath(texture.mFilename.C_Str());
    std::string stem = original.stem().string();
    // The format hint wins over the file name's extension; substr drops the leading dot, since the
    // name is put together with its own.
    if (compressed && extension.empty()) extension = Lower(original.extension().string().substr(original.has_extension() ? 1 : 0));
    if (extension.empty()) extension = "img";
    // A missing name, or one like "*0", gives no usable stem, so texture 0 becomes "image0".
    if (stem.empty() || stem[0] == '*') stem = "image" + std::to_string(index);
    std::string name = context.stem + "_" + stem + "." + extension;
    // Names stay apart from each other: "_2", "_3", ... before the extension.
    for (int number = 2; std::any_of(context.embeddedImages.begin(), context.embeddedImages.end(),
                                     [&](const EmbeddedImage& image) { return image.name == name; });
         ++number) {
        name = context.stem + "_" + stem + "_" + std::to_string(number) + "." + extension;
    }
    return name;
}

std::string EmbeddedPath(ImportContext& context, const aiTexture& texture) {
    // The texture is identified by its address in the scene's array, so references by index and by
    // file name lead to the same key.
    size_t index = 0;
    while (index < context.scene.mNumTextures && context.scene.mTextures[index] != &texture) ++index;
    const std::string key = "*" + std::to_string(index);
    // Later materials using this texture get the stored name, and its bytes are not added again.
    if (auto known = context.embeddedByTexture.find(key); known != context.embeddedByTexture.end()) return known->second;
    EmbeddedImage image;
    image.name = EmbeddedImageName(context, texture, index);
    if (texture.mHeight == 0) image.bytes.assign(reinterpret_cast<const char*>(texture.pcData), texture.mWidth);
    else image.bytes = TgaImage(texture);
    context.embeddedImages.push_back(image);
    context.embeddedByTexture[key] = image.name;
    return image.name;
}

}  // namespace

std::string TexturePath(ImportContext& context, const std::string& reference, const std::string& materialName) {
    if (const aiTexture* texture = context.scene.GetEmbeddedTexture(reference.c_str())) return EmbeddedPath(context, *texture);

    const fs::path path = FilePath(reference.c_str());
    const std::string written = path.string();
    // Normalising works on the text alone: "maps/../wood.png" in the model's folder becomes
    // "wood.png" there.
    const fs::path asWritten = (path.is_absolute() ? path : context.folder / path).lexically_normal();
    if (IsFile(asWritten)) return asWritten.string();
    const std::string name = path.filename().string();
    if (!name.empty()) {
        // The exact name goes first, so the folder is listed only when that fails, and an exact
        // match wins over one differing in case.
        if (IsFile(context.folder / name)) return (context.folder / name).string();
        if (fs::path found = FindInAnyCase(context.folder, name); !found.empty()) return found.string();
    }
    Warn(context.file, "material \"" + materialName + "\": texture \"" + written + "\" is found neither where it says nor beside the model; "
                       "the path is kept as " + asWritten.string());
    return asWritten.string();
}

}  // namespace XSI::host::import
