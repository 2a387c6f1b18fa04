// Fuzzes the fast readers of mesh files: any input, read as a PLY file and as an OBJ file, gives
// a refusal, a hand-over to assimp or a mesh whose every index names a vertex and which has one
// normal and one texture point per node when it has any; nothing crashes, leaks, reads past its
// input or allocates beyond what the input can hold.
#include <cstdlib>
#include <string>
#include <string_view>

#include "mesh_files/file_mesh.h"
#include "mesh_files/mesh_file_reading.h"

namespace {

void CheckMesh(const XSI::host::MeshData& mesh) {
    size_t corners = 0;
    for (int32_t size : mesh.polygonSizes) {
        if (size < 3) std::abort();
        corners += static_cast<size_t>(size);
    }
    if (corners != mesh.polygonVertices.size()) std::abort();
    for (int32_t vertex : mesh.polygonVertices) {
        if (vertex < 0 || static_cast<size_t>(vertex) >= mesh.positions.size()) std::abort();
    }
    if (!mesh.nodeNormals.empty() && mesh.nodeNormals.size() != corners) std::abort();
    if (!mesh.nodeUVs.empty() && mesh.nodeUVs.size() != corners) std::abort();
}

void Read(std::string_view bytes, bool ply) {
    using namespace XSI::host::mesh_file;
    FileMesh file;
    std::string message;
    const MeshFileRead read = ply ? ReadPlyMesh(bytes, file, message) : ReadObjMesh(bytes, file, message);
    if (read != MeshFileRead::Read) {
        if (message.empty()) std::abort();  // a refusal or a hand-over says why
        return;
    }
    XSI::host::MeshData mesh;
    size_t dropped = 0;
    if (AssembleMesh(file, mesh, dropped, message)) CheckMesh(mesh);
    else if (message.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Read(bytes, true);
    Read(bytes, false);
    return 0;
}
