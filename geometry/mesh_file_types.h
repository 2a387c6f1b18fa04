#pragma once
#include <memory>
#include <string_view>

#include "geometry/mesh_file_format.h"

namespace ostrake {

// A format of meshes' side files: its name, which is the shape's type in the scene and the side
// file's extension, and its writer.
struct MeshFileType {
    std::string_view name;
    std::unique_ptr<MeshFileFormat> (*make)(MeshSideFile& file);
};

// The format that the settings ask for: PLY with "bplymesh" on (binary with "bplybinary" on
// too), else OBJ.
const MeshFileType& MeshFileTypeFor(bool bplymesh, bool bplybinary);

}  // namespace ostrake
