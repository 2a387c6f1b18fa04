#include "scene_files/scene_loader.h"
#include "scene_files/parameter_reader.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <new>

#include "builder/scene_builder.h"
#include "scene_files/instance_masters.h"
#include "scene_files/json_parsing.h"
#include "scene_files/load_cancel.h"
#include "scene_files/load_context.h"
#include "scene_files/object_reader.h"
#include "scene_files/scene_json.h"
#include "scene_files/scene_text.h"
#include "scene_files/shader_reader.h"

namespace XSI::host {
namespace {

using scene_file::JsonAt;
using scene_file::LoadContext;

// The play range's frames are counted in the host's integers: a frame number beyond them would
// give a range that never ends (or frames that no number names).
void ReadPlayControl(SceneBuilder& builder, const JsonAt& at) {
    at.RequireObject({"in", "out", "current"});
    auto number = [&](const char* key, double fallback) {
        std::optional<JsonAt> value = at.Member(key);
        if (!value) return fallback;
        const double frame = value->Number();
        constexpr double kLowest = std::numeric_limits<int32_t>::min();
        constexpr double kHighest = std::numeric_limits<int32_t>::max();
        if (!(frame >= kLowest && frame <= kHighest)) value->Expected("a frame number from -2147483648 to 2147483647");
        return frame;
    };
    builder.SetPlayControl(number("in", 1.0), number("out", 100.0), number("current", 1.0));
}

// A material's own parameters: those the host gives every material.
void ReadMaterialParameters(SceneBuilder& builder, ObjectId material, const JsonAt& params) {
    params.RequireObject({"two_sided"});
    params.ForEachMember([&](const std::string& name, const JsonAt& value) {
        scene_file::ReadParameter(builder, material, name, value);
    });
}

// The library always holds "Scene_Material": the builder adds it first, with its Phong shader,
// and gives it to every geometry object. A file that defines "Scene_Material" redefines that same
// material: it loses the Phong shader, takes the file's shaders and moves to where the file lists
// it. Objects without "material" and objects that name it so share the file's definition.
void ReadMaterials(LoadContext& context, const JsonAt& at) {
    SceneBuilder& builder = context.builder;
    const std::string defaultName = "Scene_Material";
    context.materials[defaultName] = builder.DefaultMaterial();
    bool defaultRedefined = false;
    size_t count = at.RequireArray("materials");
    for (size_t i = 0; i < count; ++i) {
        JsonAt material = at.Item(i);
        material.RequireObject({"name", "shaders", "params"});
        JsonAt nameAt = material.Required("name", "a string");
        std::string name = nameAt.String();
        ObjectId id = kNoObject;
        if (name == defaultName && !defaultRedefined) {
            id = builder.RedefineDefaultMaterial();
            defaultRedefined = true;
        } else if (context.materials.count(name)) {
            nameAt.Fail("the library already holds a material named \"" + name + "\"");
        } else {
            id = builder.AddMaterial(name);
            context.materials[name] = id;
        }
        if (std::optional<JsonAt> params = material.Member("params")) ReadMaterialParameters(builder, id, *params);
        if (std::optional<JsonAt> shaders = material.Member("shaders")) scene_file::ReadShaders(context, id, *shaders);
    }
}

void ReadPass(LoadContext& context, const JsonAt& at) {
    at.RequireObject({"environment"});
    if (std::optional<JsonAt> environment = at.Member("environment")) {
        size_t count = environment->RequireArray("shader nodes");
        for (size_t i = 0; i < count; ++i) scene_file::ReadEnvironmentShader(context, environment->Item(i));
    }
}

void ReadRoot(LoadContext& context, const JsonAt& at) {
    at.RequireObject({"children", "properties"});
    ObjectId root = context.builder.Root();
    if (std::optional<JsonAt> children = at.Member("children")) scene_file::ReadChildren(context, root, *children);
    if (std::optional<JsonAt> properties = at.Member("properties")) scene_file::ReadProperties(context, root, *properties);
}

// The whole file. Materials come before the objects that name them; instance masters are looked
// up once every object is there.
void ReadScene(LoadContext& context, const JsonAt& document) {
    if (!document.Raw().IsObject()) document.Expected("an object");
    JsonAt version = document.Required("hostScene", "the format version 1");
    if (!version.Raw().IsNumber() || version.Raw().GetDouble() != 1.0) version.Expected("the format version 1");
    document.RequireObject({"hostScene", "playControl", "root", "materials", "pass"});

    if (std::optional<JsonAt> playControl = document.Member("playControl")) ReadPlayControl(context.builder, *playControl);
    if (std::optional<JsonAt> materials = document.Member("materials")) ReadMaterials(context, *materials);
    else context.materials["Scene_Material"] = context.builder.DefaultMaterial();
    if (std::optional<JsonAt> pass = document.Member("pass")) ReadPass(context, *pass);
    if (std::optional<JsonAt> root = document.Member("root")) ReadRoot(context, *root);
    scene_file::ResolveMasters(context);
}

// Reads the text into a new scene. A fault of the file, or a cancel, leaves nothing: the builder
// ends without being activated and its document goes with it. Running out of memory is not a
// fault of the file: std::bad_alloc goes on to the command, which stops.
SceneLoadResult Load(const scene_file::SceneText& text, const std::string& sourceName, const std::string& baseFolder,
                     const std::string& sourcePath, const SceneFinish& finish) {
    SceneLoadResult result;
    try {
        const scene_file::ParsedTextScope scope(text.View());
        const scene_file::JsonValue document = scene_file::ParseSceneJson(text.View());
        SceneBuilder builder;
        LoadContext context{builder, std::filesystem::path(baseFolder), {}, {}};
        ReadScene(context, JsonAt(document, ""));
        scene_file::ThrowIfCancelled();
        builder.SetSourcePath(sourcePath);
        if (finish) finish(builder);
        result.root = builder.Activate();
        result.ok = true;
    } catch (const scene_file::SceneFileError& error) {
        result.error = sourceName + ": " + error.location + ": " + error.what;
    } catch (const scene_file::LoadCancelled&) {
        result.cancelled = true;
        result.error = sourceName + ": loading was cancelled";
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        result.error = sourceName + ": cannot load the scene: " + error.what();
    }
    return result;
}

SceneLoadResult Refused(std::string error) {
    SceneLoadResult result;
    result.error = std::move(error);
    return result;
}

}  // namespace

SceneLoadResult LoadSceneFile(const std::string& path, const SceneFinish& finish) {
    // Only a regular file is a scene file: a folder or a device would be read without end.
    std::error_code status;
    if (std::filesystem::exists(path, status) && !std::filesystem::is_regular_file(path, status)) {
        return Refused(path + (std::filesystem::is_directory(path, status) ? ": is a folder, not a scene file"
                                                                            : ": is not a regular file, not a scene file"));
    }
    scene_file::SceneText text;
    std::string error;
    try {
        if (!text.ReadFile(path, error)) return Refused(path + ": " + error);
    } catch (const scene_file::LoadCancelled&) {
        SceneLoadResult result = Refused(path + ": loading was cancelled");
        result.cancelled = true;
        return result;
    }
    // Relative paths in the file are taken from its folder, wherever the scene is exported to.
    std::error_code failure;
    std::filesystem::path absolute = std::filesystem::absolute(path, failure);
    if (failure) absolute = path;
    return Load(text, path, absolute.parent_path().string(), path, finish);
}

SceneLoadResult LoadSceneText(std::string json, const std::string& sourceName, const std::string& baseFolder,
                              const SceneFinish& finish) {
    return Load(scene_file::SceneText(std::move(json)), sourceName, baseFolder, std::string(), finish);
}

}  // namespace XSI::host
