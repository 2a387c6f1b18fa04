/*
 * Turns the two PLY settings into one of three constant entries, each pairing a type name with its
 * writer's factory.
 */
#include "geometry/mesh_file_types.h"

#include "geometry/obj_side_file.h"
#include "geometry/ply_side_file.h"

namespace ostrake {
namespace {

std::unique_ptr<MeshFileFormat> MakeObj(MeshSideFile& file) { return std::make_unique<ObjSideFile>(file); }

// The encoding is a template argument because make is a plain function pointer taking only the
// file.
template <PlyEncoding encoding>
std::unique_ptr<MeshFileFormat> MakePly(MeshSideFile& file) {
    return std::make_unique<PlySideFile>(file, encoding);
}

constexpr MeshFileType kObj{"obj", &MakeObj};
constexpr MeshFileType kPly{"ply", &MakePly<PlyEncoding::kAscii>};
constexpr MeshFileType kBinaryPly{"ply", &MakePly<PlyEncoding::kBinary>};

}  // namespace

const MeshFileType& MeshFileTypeFor(bool bplymesh, bool bplybinary) {
    // With bplymesh off, bplybinary is ignored: (false, true) gives OBJ.
    if (!bplymesh) return kObj;
    return bplybinary ? kBinaryPly : kPly;
}

}  // namespace ostrake
