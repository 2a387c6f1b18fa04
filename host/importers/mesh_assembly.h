#pragma once
#include "../standin.h"
// Host polygon meshes from assimp meshes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <assimp/mesh.h>

#include "document/scene_data.h"

namespace XSI::host::import {

// Gathers the polygons of one or more assimp meshes into one host mesh: positions welded where
// they are equal (file readers repeat a vertex for every corner), polygons as the file has them
// (n-gons kept), node normals, the first UV set and the first colour set per node. Degenerate faces (fewer than three
// distinct corners, or no area) are dropped and counted.
class MeshAssembly {
public:
    // Appends a mesh, its positions and normals carried by `toWorld` when one is given. False,
    // with `error` naming the face, when a face names a vertex the mesh does not have.
    bool Append(const aiMesh& mesh, std::string& error, const aiMatrix4x4* toWorld = nullptr);
    // The mesh: normals when every corner appended had one, UVs when any had (the others (0, 0)),
    // colours when any had (the others white).
    MeshData Finish();
    size_t DroppedFaces() const { return droppedFaces_; }

private:
    int32_t VertexOf(const aiMesh& mesh, unsigned int index, const aiMatrix4x4* toWorld);
    bool IsDegenerate(const aiFace& face, const aiMesh& mesh) const;

    MeshData mesh_;
    // Welding: for each slot of an open-addressed table, an index into mesh_.positions or -1;
    // `keys_` holds the file's float bits of each welded position.
    std::vector<int32_t> slots_;
    std::vector<std::array<uint32_t, 3>> keys_;
    int32_t firstWelded_ = 0;         // mesh_.positions index of keys_[0]
    std::vector<int32_t> vertexMap_;  // the current mesh's vertex index to the host's, or -1
    bool weldAcross_ = false;         // the last mesh appended had no transformation
    bool allNormals_ = true;
    bool anyUVs_ = false;
    bool anyColors_ = false;
    size_t droppedFaces_ = 0;
};

}  // namespace XSI::host::import
