/*
 * Builds one polygon mesh out of assimp meshes handed over one after another. Append first checks
 * a mesh's face indices, then walks its faces and sends each kept corner through VertexOf, which
 * finds or adds the welded position in a hash table that can live on from one call to the next.
 * The per-corner arrays grow in step with the polygon corners, and flags record which of them are
 * worth keeping. Finish reads those flags and moves the mesh out, so it comes last.
 */
#include "importers/mesh_assembly.h"

#include <bit>
#include <cmath>

#include "importers/file_text.h"
#include "mesh_files/polygon_checks.h"

namespace XSI::host::import {
namespace {

using mesh_file::HashOf;

std::array<uint32_t, 3> KeyOf(const aiVector3D& p) { return mesh_file::KeyOfPosition(p); }

Vec3 HostVector(const aiVector3D& v) { return {FileNumber(v.x), FileNumber(v.y), FileNumber(v.z)}; }

// A point or a direction carried by a column-vector matrix.
Vec3 Carried(const aiMatrix4x4& m, const Vec3& v, bool point) {
    // A weight of 0 leaves the translation column out: a direction turns and scales but does not
    // move.
    const double w = point ? 1.0 : 0.0;
    return {m.a1 * v[0] + m.a2 * v[1] + m.a3 * v[2] + m.a4 * w, m.b1 * v[0] + m.b2 * v[1] + m.b3 * v[2] + m.b4 * w,
            m.c1 * v[0] + m.c2 * v[1] + m.c3 * v[2] + m.c4 * w};
}

double Length2(const Vec3& v) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; }

}  // namespace

int32_t MeshAssembly::VertexOf(const aiMesh& mesh, unsigned int index, const aiMatrix4x4* toWorld) {
    int32_t& mapped = vertexMap_[index];
    // The reference stays valid through the call, and the returns below fill it in, so a repeated
    // index skips the hashing.
    if (mapped >= 0) return mapped;
    const std::array<uint32_t, 3> key = KeyOf(mesh.mVertices[index]);
    // The table stays at most half full, so a probe always meets a free slot. Its size is a power
    // of two, which lets the mask stand for a modulo: the 513th key finds 512 * 2 >= 1024 and
    // moves the table to 2048 slots, where every key needs a new place.
    if (keys_.size() * 2 >= slots_.size()) {
        slots_.assign(slots_.empty() ? 1024 : slots_.size() * 2, -1);
        const size_t mask = slots_.size() - 1;
        for (size_t i = 0; i < keys_.size(); ++i) {
            size_t slot = HashOf(keys_[i]) & mask;
            while (slots_[slot] >= 0) slot = (slot + 1) & mask;
            slots_[slot] = static_cast<int32_t>(i);
        }
    }
    const size_t mask = slots_.size() - 1;
    size_t slot = HashOf(key) & mask;
    while (slots_[slot] >= 0) {
        // Slots count from the start of `keys_`, not of the mesh: with `firstWelded_` 8, slot
        // value 2 is position 10. This holds because both arrays grow together.
        if (keys_[static_cast<size_t>(slots_[slot])] == key) return mapped = firstWelded_ + slots_[slot];
        slot = (slot + 1) & mask;
    }
    slots_[slot] = static_cast<int32_t>(keys_.size());
    keys_.push_back(key);
    const Vec3 position = HostVector(mesh.mVertices[index]);
    mesh_.positions.push_back(toWorld ? Carried(*toWorld, position, true) : position);
    return mapped = static_cast<int32_t>(mesh_.positions.size() - 1);
}

bool MeshAssembly::IsDegenerate(const aiFace& face, const aiMesh& mesh) const {
    return mesh_file::IsDegeneratePolygon(face.mNumIndices, [&](size_t i) { return mesh.mVertices[face.mIndices[i]]; });
}

bool MeshAssembly::Append(const aiMesh& mesh, std::string& error, const aiMatrix4x4* toWorld) {
    // The whole mesh is checked before anything is added, so a refusal leaves the gathered
    // polygons as they were and the loops below can index freely.
    for (unsigned int f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        for (unsigned int c = 0; c < face.mNumIndices; ++c) {
            if (face.mIndices[c] >= mesh.mNumVertices) {
                const std::string name = mesh.mName.C_Str();
                error = (name.empty() ? std::string() : "mesh \"" + name + "\", ") + "face " + std::to_string(f) +
                        ": vertex index " + std::to_string(face.mIndices[c]) + " is out of range (" +
                        std::to_string(mesh.mNumVertices) + " vertices)";
                return false;
            }
        }
    }
    // Equal positions are one vertex within a mesh, and across meshes that share a frame.
    if (toWorld || !weldAcross_) {
        // Keys are taken before the matrix is applied, so equal keys under different matrices are
        // different points and must not meet in one table.
        slots_.clear();
        keys_.clear();
        firstWelded_ = static_cast<int32_t>(mesh_.positions.size());
    }
    weldAcross_ = toWorld == nullptr;
    vertexMap_.assign(mesh.mNumVertices, -1);

    // Normals are carried by the inverse transpose of the matrix, then made unit again.
    aiMatrix4x4 normalMatrix;
    // Inverse works in place, hence the copy. Under a scale of 2 along x, a normal's x is halved,
    // which keeps it perpendicular to the surface.
    if (toWorld) normalMatrix = aiMatrix4x4(*toWorld).Inverse().Transpose();
    const bool hasNormals = mesh.HasNormals();
    const bool hasUVs = mesh.HasTextureCoords(0);
    const bool hasColors = mesh.HasVertexColors(0);
    allNormals_ = allNormals_ && hasNormals;
    anyUVs_ = anyUVs_ || hasUVs;
    anyColors_ = anyColors_ || hasColors;

    for (unsigned int f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (IsDegenerate(face, mesh)) {
            // Skipped before any push, so the corner arrays stay aligned and vertices used only by
            // such faces are never added.
            ++droppedFaces_;
            continue;
        }
        for (unsigned int c = 0; c < face.mNumIndices; ++c) {
            const unsigned int index = face.mIndices[c];
            mesh_.polygonVertices.push_back(VertexOf(mesh, index, toWorld));
            if (hasNormals) {
                Vec3 normal = HostVector(mesh.mNormals[index]);
                if (toWorld) {
                    normal = Carried(normalMatrix, normal, false);
                    const double length = std::sqrt(Length2(normal));
                    if (length > 0) normal = {normal[0] / length, normal[1] / length, normal[2] / length};
                }
                mesh_.nodeNormals.push_back(normal);
            } else {
                // Filler keeps the array as long as the corner list; Finish clears it, as this
                // mesh has unset `allNormals_`.
                mesh_.nodeNormals.push_back({0, 0, 0});
            }
            if (hasUVs) {
                const aiVector3D& uv = mesh.mTextureCoords[0][index];
                mesh_.nodeUVs.push_back({FileNumber(uv.x), FileNumber(uv.y), mesh.mNumUVComponents[0] > 2 ? FileNumber(uv.z) : 0.0});
            } else {
                mesh_.nodeUVs.push_back({0, 0, 0});
            }
            const aiColor4D color = hasColors ? mesh.mColors[0][index] : aiColor4D(1, 1, 1, 1);
            mesh_.nodeColors.push_back({color.r, color.g, color.b, color.a});
        }
        mesh_.polygonSizes.push_back(static_cast<int32_t>(face.mNumIndices));
    }
    return true;
}

MeshData MeshAssembly::Finish() {
    if (!allNormals_) mesh_.nodeNormals.clear();
    if (!anyUVs_) mesh_.nodeUVs.clear();
    if (!anyColors_) mesh_.nodeColors.clear();
    slots_.clear();
    keys_.clear();
    vertexMap_.clear();
    return std::move(mesh_);
}

}  // namespace XSI::host::import
