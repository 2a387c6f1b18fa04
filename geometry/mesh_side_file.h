#pragma once
#include <string>
#include <string_view>


namespace ostrake {

// One mesh's side file as the export asks for it.
struct MeshSideFile {
    std::string path;
    std::string_view type;  // the format's name: "obj", "ply"
    bool normals = false;   // normals are written
    std::string meshName;
    // The mesh's material when it needs texture coordinates that the mesh may lack, else empty.
    std::string anisotropicMaterial;
    // The mesh is read and checked as for its file, but nothing is made or written.
    bool dryRun = false;
    bool colors = false;  // the vertex colours are written (PLY only)
};

}  // namespace ostrake
