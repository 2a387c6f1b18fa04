/*
 * Reads a model file into one mesh by two routes. A regular OBJ or PLY file goes to ReadFast
 * first, and its answer steers the rest: Read and Refused end the import, while NotHandled falls
 * through to assimp. The assimp route walks the node tree and appends each mesh a node names under
 * the matrix accumulated down to it. Both routes refuse a result without polygons.
 */
#include "importers/mesh_file_import.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "importers/assimp_reading.h"
#include "importers/import_messages.h"
#include "importers/mesh_assembly.h"
#include "mesh_files/mapped_file.h"
#include "mesh_files/mesh_file_reading.h"
#include "mesh_files/ply_header.h"

namespace XSI::host::import {
namespace {

// The parent's matrix stands on the left, so a vertex passes through its own node's transformation
// first. A mesh named by two nodes is appended twice. An identity matrix is passed as null, which
// lets neighbouring untransformed meshes weld together.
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

std::string LowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can give for non-ASCII bytes.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension;
}

// Returns false in every case, so that a caller can return it directly as its own failure.
bool NoPolygon(size_t droppedFaces, std::string& error) {
    error = "the file holds no polygon";
    if (droppedFaces > 0) error += " (" + std::to_string(droppedFaces) + " degenerate faces dropped)";
    return false;
}

// The fast readers: Read or Refused as they found the file; NotHandled, with `error` naming
// what they left, when assimp should read it.
mesh_file::MeshFileRead ReadFast(const std::string& path, bool ply, MeshData& mesh, size_t& droppedFaces,
                                 std::string& error) {
    using mesh_file::MeshFileRead;
    mesh_file::MappedFile bytes;
    if (!bytes.Open(path, error)) return MeshFileRead::Refused;
    mesh_file::FileMesh file;
    // The text is worded to end the caller's note, "its fast reader leaves ...", and is not a
    // failure by itself.
    if (ply && !mesh_file::HasPlyMagic(bytes.Bytes())) return error = "a PLY file without its \"ply\" line", MeshFileRead::NotHandled;
    const MeshFileRead read = ply ? mesh_file::ReadPlyMesh(bytes.Bytes(), file, error) : mesh_file::ReadObjMesh(bytes.Bytes(), file, error);
    if (read != MeshFileRead::Read) return read;
    if (!mesh_file::AssembleMesh(file, mesh, droppedFaces, error)) return MeshFileRead::Refused;
    if (mesh.polygonSizes.empty()) {
        mesh = MeshData();
        NoPolygon(droppedFaces, error);
        return MeshFileRead::Refused;
    }
    return MeshFileRead::Read;
}

}  // namespace

bool ImportMeshFile(const std::string& path, MeshData& mesh, size_t& droppedFaces, std::string& error,
                    std::vector<std::string>* filesRead) {
    const std::string extension = LowerExtension(path);
    std::error_code ignored;
    // The error_code overload does not throw; a missing file just gives false and is left for the
    // assimp route to report.
    if ((extension == ".ply" || extension == ".obj") && std::filesystem::is_regular_file(path, ignored)) {
        droppedFaces = 0;
        // Set before reading, so a refused file is listed too; the assimp route replaces the list
        // with its own.
        if (filesRead) *filesRead = {path};
        const mesh_file::MeshFileRead read = ReadFast(path, extension == ".ply", mesh, droppedFaces, error);
        if (read == mesh_file::MeshFileRead::Read) return true;
        // Clears whatever a reader left half done, for a refusal as well as before assimp starts
        // over.
        mesh = MeshData();
        if (read == mesh_file::MeshFileRead::Refused) return false;
        Note(path, "read by assimp, as its fast reader leaves " + error);
        // The text was the reason for the note; left in place, it would accompany a successful
        // import.
        error.clear();
    }
    return ImportMeshFileWithAssimp(path, mesh, droppedFaces, error, filesRead);
}

bool ImportMeshFileWithAssimp(const std::string& path, MeshData& mesh, size_t& droppedFaces, std::string& error,
                              std::vector<std::string>* filesRead) {
    AssimpFile file;
    const bool read = ReadWithAssimp(path, file, error);
    // Copied before the result is tested, so that a failed read still tells which files were
    // opened.
    if (filesRead) *filesRead = file.filesRead;
    if (!read) return false;
    MeshAssembly assembly;
    if (file.scene->mRootNode && !AppendNode(*file.scene, *file.scene->mRootNode, aiMatrix4x4(), assembly, error)) return false;
    droppedFaces = assembly.DroppedFaces();
    mesh = assembly.Finish();
    // A scene's mesh file gives positions, polygons, normals and UVs, whichever reader reads it.
    mesh.nodeColors.clear();
    if (mesh.polygonSizes.empty()) {
        mesh = MeshData();
        return NoPolygon(droppedFaces, error);
    }
    return true;
}

}  // namespace XSI::host::import
