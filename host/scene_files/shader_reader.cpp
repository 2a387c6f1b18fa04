/*
 * Builds shaders in the scene from their JSON form, going down recursively through the nodes
 * connected to each one. The entry points all lead to one recursive reader, which adds the shader
 * to the builder first, so that its parameters, child nodes, ports and images have an id to attach
 * to. Errors are reported through the JSON value at fault, and can come after the shader has
 * already been added.
 */
#include "scene_files/shader_reader.h"

#include <vector>

#include "document/shader_definitions.h"
#include "scene_files/parameter_reader.h"

namespace XSI::host::scene_file {
namespace {

// Selects how the shader is added and whether "images" is accepted; with Environment the owner is
// not used.
enum class Place { Owned, Environment };

// A connected node as the file names it.
struct NamedNode {
    std::string name;
    ObjectId id;
};

// A shader of a defined ProgID has exactly the parameters of its definition.
void RequireDefinedParameter(const ShaderDefinition* definition, const std::string& progId, const std::string& shader,
                             const std::string& parameter, const JsonAt& at) {
    // A null definition, for a ProgID the host does not define, lets any parameter name through.
    if (definition && !definition->HasParameter(parameter)) {
        at.Fail("shader \"" + shader + "\" of ProgID \"" + progId + "\" has no parameter \"" + parameter + "\"");
    }
}

// An image path as the host keeps it: a relative one is taken from the scene file's folder.
std::string ImagePath(const LoadContext& context, const JsonAt& at) {
    std::filesystem::path path(at.String());
    // An empty path stays empty, since joining it would yield the folder itself. With base folder
    // /show/scenes, "../tex/a.png" becomes /show/tex/a.png.
    if (path.empty() || path.is_absolute() || context.baseFolder.empty()) return path.string();
    return (context.baseFolder / path).lexically_normal().string();
}

void ReadPorts(SceneBuilder& builder, ObjectId shader, const JsonAt& ports, const std::vector<NamedNode>& nodes,
               const ShaderDefinition* definition, const std::string& progId) {
    ports.RequireObject();
    ports.ForEachMember([&](const std::string& parameter, const JsonAt& target) {
        RequireDefinedParameter(definition, progId, builder.Doc().At(shader).name, parameter, target);
        std::string name = target.String();
        ObjectId found = kNoObject;
        // The search goes on past a match to catch a second node of that name. Nodes may share a
        // name as long as no port refers to it.
        for (const NamedNode& node : nodes) {
            if (node.name != name) continue;
            if (found != kNoObject) target.Fail("\"" + name + "\" names more than one of this shader's nodes");
            found = node.id;
        }
        // Fail must not return here, or the port would be connected to kNoObject.
        if (found == kNoObject) target.Fail("expected the name of one of this shader's nodes, got \"" + name + "\"");
        builder.ConnectPort(shader, parameter, found);
    });
}

ObjectId Read(LoadContext& context, ObjectId owner, const JsonAt& at, Place place) {
    SceneBuilder& builder = context.builder;
    at.RequireObject({"name", "progId", "texture", "params", "ports", "nodes", "image", "images"});
    std::string name = at.Required("name", "a string").String();
    std::string progId = at.Required("progId", "a string").String();
    bool isTexture = false;
    if (std::optional<JsonAt> texture = at.Member("texture")) isTexture = texture->Bool();

    ObjectId shader = kNoObject;
    if (place == Place::Environment) {
        shader = builder.AddEnvironmentShader(name, progId);
        if (isTexture) builder.SetTextureNode(shader, true);
    } else {
        shader = builder.AddShader(owner, name, progId, isTexture);
    }

    const ShaderDefinition* definition = FindShaderDefinition(progId);
    if (std::optional<JsonAt> params = at.Member("params")) {
        params->RequireObject();
        // Every name is checked before ReadParameters sets the first value.
        params->ForEachMember([&](const std::string& parameter, const JsonAt& value) {
            RequireDefinedParameter(definition, progId, name, parameter, value);
        });
        ReadParameters(builder, shader, *params);
    }

    std::vector<NamedNode> nodes;
    if (std::optional<JsonAt> list = at.Member("nodes")) {
        size_t count = list->RequireArray("shader nodes");
        for (size_t i = 0; i < count; ++i) {
            JsonAt node = list->Item(i);
            // Child nodes are read as Owned even below an environment shader, so "images" is
            // refused on them.
            ObjectId id = Read(context, shader, node, Place::Owned);
            // The name is taken from the document, so ports match the name the scene holds for the
            // node.
            nodes.push_back({builder.Doc().At(id).name, id});
        }
    }
    // Ports come after the nodes because each target is looked up among this shader's direct
    // children only; a grandchild's name is not found.
    if (std::optional<JsonAt> ports = at.Member("ports")) ReadPorts(builder, shader, *ports, nodes, definition, progId);

    if (std::optional<JsonAt> image = at.Member("image")) {
        // A missing "texture" counts as false, so "image" then fails too.
        if (!isTexture) image->Fail("only a texture node (\"texture\": true) has an image clip");
        builder.SetImageClip(shader, ImagePath(context, *image));
    }
    if (std::optional<JsonAt> images = at.Member("images")) {
        if (place != Place::Environment) images->Fail("only a shader of the environment stack has \"images\"");
        size_t count = images->RequireArray("image paths");
        for (size_t i = 0; i < count; ++i) builder.AddImageClip(shader, ImagePath(context, images->Item(i)));
    }
    return shader;
}

}  // namespace

ObjectId ReadShader(LoadContext& context, ObjectId owner, const JsonAt& shader) {
    return Read(context, owner, shader, Place::Owned);
}

ObjectId ReadEnvironmentShader(LoadContext& context, const JsonAt& shader) {
    return Read(context, kNoObject, shader, Place::Environment);
}

void ReadShaders(LoadContext& context, ObjectId owner, const JsonAt& shaders) {
    size_t count = shaders.RequireArray("shader nodes");
    for (size_t i = 0; i < count; ++i) ReadShader(context, owner, shaders.Item(i));
}

}  // namespace XSI::host::scene_file
