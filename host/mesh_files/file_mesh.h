#pragma once
#include "../standin.h"
// A polygon mesh as a mesh file holds it, before it becomes the host's: the file's numbers in
// single precision, and polygons whose corners index the file's lists.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/scene_data.h"

namespace XSI::host::mesh_file {

// A corner without a normal or texture point of its own.
constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

struct FileMesh {
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<float, 3>> normals;  // by position when `cornerNormals` is empty
    std::vector<std::array<float, 3>> uvs;      // (u, v, w); by position when `cornerUVs` is empty
    std::vector<uint32_t> polygonSizes;
    std::vector<uint32_t> corners;        // a position index per corner, not yet checked
    std::vector<uint32_t> cornerNormals;  // a normal index per corner, or kNoIndex
    std::vector<uint32_t> cornerUVs;      // a texture point index per corner, or kNoIndex
    bool hasNormals = false;
    bool hasUVs = false;
};

// The host mesh of a file's mesh, as the model importer makes it from the same file: equal
// positions (by their bits) welded into one vertex in the order the corners first name them,
// polygons as the file has them but the degenerate ones (fewer than three distinct corners, or no
// area), which are counted in `dropped`; one normal and one (u, v, w) per node when the file has
// them, (0, 0, 0) for a corner without; numbers as the doubles of their shortest text. False,
// with `error`, for a corner that names no position ("face F: vertex index I is out of range").
bool AssembleMesh(const FileMesh& file, MeshData& mesh, size_t& dropped, std::string& error);

}  // namespace XSI::host::mesh_file
