/*
 * Turns the file's node tree into host objects, depth first, with each node's object made before
 * those of its children. A first walk counts how often each mesh is placed, and must end before
 * any object is made: the first placement of a mesh already has to know whether others follow. The
 * second walk uses these counts to choose between a plain mesh object, a model that holds the mesh
 * and an instance of that model. The counts and the models lie in the ImportContext, indexed by
 * the file's mesh number.
 */
#include "importers/node_mapping.h"

#include <stdexcept>

#include "importers/camera_mapping.h"
#include "importers/file_text.h"
#include "importers/light_mapping.h"
#include "importers/material_mapping.h"
#include "importers/mesh_assembly.h"
#include "importers/transform_parts.h"

namespace XSI::host::import {
namespace {

// Cameras and lights are tied to their nodes by name alone. The first match wins, and null means
// that the node has none.
template <typename Item>
const Item* Named(Item* const* items, unsigned count, const aiString& name) {
    for (unsigned i = 0; i < count; ++i) {
        if (items[i]->mName == name) return items[i];
    }
    return nullptr;
}

// Counts placements, not nodes: a node that lists the same mesh twice adds 2. An index beyond the
// file's meshes is passed over here and makes AddMeshObject throw later.
void CountMeshUses(ImportContext& context, const aiNode& node) {
    for (unsigned i = 0; i < node.mNumMeshes; ++i) {
        if (node.mMeshes[i] < context.meshUses.size()) ++context.meshUses[node.mMeshes[i]];
    }
    for (unsigned i = 0; i < node.mNumChildren; ++i) CountMeshUses(context, *node.mChildren[i]);
}

std::string MeshName(const aiMesh& mesh, const std::string& fallback) {
    std::string name = HostName(mesh.mName.C_Str());
    return name.empty() ? fallback : name;
}

// A "polymsh" of a file mesh, with its geometry and material.
ObjectId AddPolygonMesh(ImportContext& context, ObjectId parent, unsigned index, const std::string& name) {
    const aiMesh& source = *context.scene.mMeshes[index];
    SceneBuilder& builder = context.builder;
    const ObjectId object = builder.AddObject(parent, name, "polymsh");
    MeshAssembly assembly;
    std::string error;
    // The exception leaves the whole node walk and becomes the import's error in ImportModel.
    if (!assembly.Append(source, error)) throw std::runtime_error(error);
    context.droppedFaces += assembly.DroppedFaces();
    MeshData mesh = assembly.Finish();
    // A mesh without polygons still gets its object but is not counted, which lets ImportModel
    // refuse a file that has no other.
    if (!mesh.polygonSizes.empty()) ++context.meshesPlaced;
    // Must be read before the mesh is moved into the builder on the next line.
    const bool colored = !mesh.nodeColors.empty() && context.conventions.vertexColorsColorSurface;
    builder.SetMesh(object, std::move(mesh));
    builder.AssignMaterial(object, MaterialOf(context, source.mMaterialIndex, colored));
    return object;
}

// The object of one mesh of a node: the mesh itself, or for a reused mesh its model or an
// instance of that model.
ObjectId AddMeshObject(ImportContext& context, ObjectId parent, unsigned index, const std::string& name) {
    if (index >= context.scene.mNumMeshes) throw std::runtime_error("a node names mesh " + std::to_string(index) + ", which the file does not have");
    // With a count of 3, the first call makes a model with the polygon mesh inside, and the next
    // two make instances of that model; with a count of 1 there is no model at all.
    if (context.meshUses[index] < 2) return AddPolygonMesh(context, parent, index, name);
    SceneBuilder& builder = context.builder;
    const ObjectId model = builder.AddObject(parent, UniqueName(context.modelNames, name), "#model");
    if (context.masters[index] == kNoObject) {
        // Enters the model as the master, so that later placements of this mesh refer to it
        // instead of building the geometry again.
        context.masters[index] = model;
        AddPolygonMesh(context, model, index, MeshName(*context.scene.mMeshes[index], name));
    } else {
        builder.SetModel(model, 2, context.masters[index]);
    }
    return model;
}

// `toHost` is null except for the top node without an axes node above it; the nodes below inherit
// the correction through their parents.
void ImportNode(ImportContext& context, ObjectId parent, const aiNode& node, const aiMatrix4x4* toHost) {
    const aiScene& scene = context.scene;
    SceneBuilder& builder = context.builder;
    const std::string name = HostName(node.mName.C_Str());
    const aiCamera* camera = Named(scene.mCameras, scene.mNumCameras, node.mName);
    // A camera goes before a light of the same name.
    const aiLight* light = camera ? nullptr : Named(scene.mLights, scene.mNumLights, node.mName);

    ObjectId object = kNoObject;
    bool meshesDone = false;
    if (camera) object = AddCameraRig(context, parent, *camera, name);
    else if (light) object = AddLightRig(context, parent, *light, name);
    // One mesh and nothing else: the node is the mesh's object (a reused mesh's model only
    // without children, which would join the model's group).
    const bool reused = node.mNumMeshes == 1 && node.mMeshes[0] < context.meshUses.size() && context.meshUses[node.mMeshes[0]] > 1;
    // A node with one mesh used nowhere else becomes that mesh's object even when it has children,
    // which then hang below it. If the mesh is reused and the node has children, it becomes a null
    // with the model beside them.
    if (object == kNoObject && node.mNumMeshes == 1 && (node.mNumChildren == 0 || !reused)) {
        object = AddMeshObject(context, parent, node.mMeshes[0], name);
        meshesDone = true;
    }
    if (object == kNoObject) object = builder.AddObject(parent, name, "null");
    // The file's correction stands on the left, so it acts after the node's own transformation.
    builder.SetTransform(object, LocalOf(toHost ? *toHost * node.mTransformation : node.mTransformation));
    // Keyed by the name as the file spells it, not by the host name, which HostName may have
    // changed.
    context.nodeObjects.emplace(node.mName.C_Str(), object);

    if (!meshesDone) {
        for (unsigned i = 0; i < node.mNumMeshes; ++i) {
            const unsigned index = node.mMeshes[i];
            // The range is checked here only to read the name; AddMeshObject rejects a bad index
            // itself.
            const std::string meshName = index < scene.mNumMeshes ? MeshName(*scene.mMeshes[index], name) : name;
            AddMeshObject(context, object, index, meshName);
        }
    }
    for (unsigned i = 0; i < node.mNumChildren; ++i) ImportNode(context, object, *node.mChildren[i], nullptr);
}

}  // namespace

void ImportNodes(ImportContext& context, ObjectId parent, const aiMatrix4x4& toHost) {
    const aiNode* root = context.scene.mRootNode;
    if (!root) return;
    // Both lists need one entry per file mesh before the walks, which index them by mesh number.
    context.meshUses.assign(context.scene.mNumMeshes, 0);
    context.masters.assign(context.scene.mNumMeshes, kNoObject);
    CountMeshUses(context, *root);
    // An animated top node would lose the file's axes with its keys: they get a node of their own.
    bool rootAnimated = false;
    for (unsigned a = 0; a < context.scene.mNumAnimations; ++a) {
        const aiAnimation& animation = *context.scene.mAnimations[a];
        for (unsigned c = 0; c < animation.mNumChannels; ++c) rootAnimated |= animation.mChannels[c]->mNodeName == root->mName;
    }
    // For a file "walk" with an animated top node, a null "walk_axes" carries the correction and
    // the top node below it keeps its own transformation. Without a correction no extra node is
    // needed.
    if (rootAnimated && !toHost.IsIdentity()) {
        const ObjectId axes = context.builder.AddObject(parent, context.stem + "_axes", "null");
        context.builder.SetTransform(axes, LocalOf(toHost));
        ImportNode(context, axes, *root, nullptr);
        return;
    }
    ImportNode(context, parent, *root, toHost.IsIdentity() ? nullptr : &toHost);
}

}  // namespace XSI::host::import
