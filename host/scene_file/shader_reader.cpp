/*
 * Builds shader nodes from their JSON description through the SceneBuilder. Both kinds of shader
 * go through Read, which creates the node, fills its parameters, reads its connected nodes by
 * recursion, then wires the ports and adds image clips. Ports refer to connected nodes by name, so
 * the nodes have to exist before the ports are read.
 */
#include "shader_reader.h"

#include <vector>

#include "parameter_reader.h"

namespace XSI::host::scene_file {
namespace {

// Selects how Read creates the node: under an owner, or on the environment stack, where the owner
// argument is ignored.
enum class Place { Owned, Environment };

// A connected node as the file names it.
struct NamedNode {
    std::string name;
    ObjectId id;
};

// Connects each parameter to the node its value names. The search covers just the nodes listed
// directly under this shader, not those nested deeper.
void ReadPorts(SceneBuilder& builder, ObjectId shader, const JsonAt& ports, const std::vector<NamedNode>& nodes) {
    ports.RequireObject();
    ports.ForEachMember([&](const std::string& parameter, const JsonAt& target) {
        std::string name = target.String();
        ObjectId found = kNoObject;
        for (const NamedNode& node : nodes) {
            if (node.name != name) continue;
            // The search goes on after a match to catch duplicates. Two nodes called "Noise" are
            // accepted until a port asks for "Noise".
            if (found != kNoObject) target.Fail("\"" + name + "\" names more than one of this shader's nodes");
            found = node.id;
        }
        if (found == kNoObject) target.Fail("expected the name of one of this shader's nodes, got \"" + name + "\"");
        builder.ConnectPort(shader, parameter, found);
    });
}

ObjectId Read(SceneBuilder& builder, ObjectId owner, const JsonAt& at, Place place) {
    at.RequireObject({"name", "progId", "texture", "params", "ports", "nodes", "image", "images"});
    std::string name = at.Required("name", "a string").String();
    std::string progId = at.Required("progId", "a string").String();
    bool isTexture = false;
    if (std::optional<JsonAt> texture = at.Member("texture")) isTexture = texture->Bool();

    ObjectId shader = kNoObject;
    if (place == Place::Environment) {
        shader = builder.AddEnvironmentShader(name, progId);
        // AddEnvironmentShader takes no texture flag, so it is set afterwards.
        if (isTexture) builder.SetTextureNode(shader, true);
    } else {
        shader = builder.AddShader(owner, name, progId, isTexture);
    }

    if (std::optional<JsonAt> params = at.Member("params")) ReadParameters(builder, shader, *params);

    std::vector<NamedNode> nodes;
    if (std::optional<JsonAt> list = at.Member("nodes")) {
        size_t count = list->RequireArray("shader nodes");
        for (size_t i = 0; i < count; ++i) {
            JsonAt node = list->Item(i);
            ObjectId id = Read(builder, shader, node, Place::Owned);
            // The name is read back from the document, so ports are matched against the name the
            // node holds there.
            nodes.push_back({builder.Doc().At(id).name, id});
        }
    }
    if (std::optional<JsonAt> ports = at.Member("ports")) ReadPorts(builder, shader, *ports, nodes);

    if (std::optional<JsonAt> image = at.Member("image")) {
        if (!isTexture) image->Fail("only a texture node (\"texture\": true) has an image clip");
        builder.SetImageClip(shader, image->String());
    }
    if (std::optional<JsonAt> images = at.Member("images")) {
        // Nested nodes are read as Owned, so "images" is refused on them even below an environment
        // shader.
        if (place != Place::Environment) images->Fail("only a shader of the environment stack has \"images\"");
        size_t count = images->RequireArray("image paths");
        for (size_t i = 0; i < count; ++i) builder.AddImageClip(shader, images->Item(i).String());
    }
    return shader;
}

}  // namespace

ObjectId ReadShader(SceneBuilder& builder, ObjectId owner, const JsonAt& shader) {
    return Read(builder, owner, shader, Place::Owned);
}

ObjectId ReadEnvironmentShader(SceneBuilder& builder, const JsonAt& shader) {
    return Read(builder, kNoObject, shader, Place::Environment);
}

void ReadShaders(SceneBuilder& builder, ObjectId owner, const JsonAt& shaders) {
    size_t count = shaders.RequireArray("shader nodes");
    for (size_t i = 0; i < count; ++i) ReadShader(builder, owner, shaders.Item(i));
}

}  // namespace XSI::host::scene_file
