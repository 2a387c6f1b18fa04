#include "importers/mesh_file_import.h"

#include "importers/assimp_reading.h"
#include "importers/mesh_assembly.h"

namespace XSI::host::import {
namespace {

bool AppendNode(const aiScene& scene, const aiNode& node, const aiMatrix4x4& parent, MeshAssembly& assembly,
                std::string& error) {
    const aiMatrix4x4 global = parent * node.mTransformation;
    const bool identity = global.IsIdentity();
    for (unsigned int i = 0; i < node.mNumMeshes; ++i) {
        if (node.mMeshes[i] >= scene.mNumMeshes) {
            error = "node \"" + std::string(node.mName.C_Str()) + "\" names mesh " + std::to_string(node.mMeshes[i]) +
                    ", which the file does not have";
            return false;
        }
        if (!assembly.Append(*scene.mMeshes[node.mMeshes[i]], error, identity ? nullptr : &global)) return false;
    }
    for (unsigned int i = 0; i < node.mNumChildren; ++i) {
        if (!AppendNode(scene, *node.mChildren[i], global, assembly, error)) return false;
    }
    return true;
}

}  // namespace

bool ImportMeshFile(const std::string& path, MeshData& mesh, size_t& droppedFaces, std::string& error) {
    AssimpFile file;
    if (!ReadWithAssimp(path, file, error)) return false;
    MeshAssembly assembly;
    if (file.scene->mRootNode && !AppendNode(*file.scene, *file.scene->mRootNode, aiMatrix4x4(), assembly, error)) return false;
    droppedFaces = assembly.DroppedFaces();
    mesh = assembly.Finish();
    if (mesh.polygonSizes.empty()) {
        error = "the file holds no polygon";
        if (droppedFaces > 0) error += " (" + std::to_string(droppedFaces) + " degenerate faces dropped)";
        mesh = MeshData();
        return false;
    }
    return true;
}

}  // namespace XSI::host::import
