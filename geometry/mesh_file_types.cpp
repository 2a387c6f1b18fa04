#include "geometry/mesh_file_types.h"

#include "geometry/obj_side_file.h"
#include "geometry/ply_side_file.h"

namespace ostrake {
namespace {

template <typename Format>
std::unique_ptr<MeshFileFormat> Make(MeshSideFile& file) {
    return std::make_unique<Format>(file);
}

constexpr MeshFileType kObj{"obj", &Make<ObjSideFile>};
constexpr MeshFileType kPly{"ply", &Make<PlySideFile>};

}  // namespace

const MeshFileType& MeshFileTypeFor(bool bplymesh) { return bplymesh ? kPly : kObj; }

}  // namespace ostrake
