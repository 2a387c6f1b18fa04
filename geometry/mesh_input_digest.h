#pragma once
#include <string_view>

#include "export/common/side_file_reuse.h"
#include "xsi_geometry.h"
#include "xsi_math.h"

namespace ostrake {

// The switches and settings that a mesh's side file is written with: its format and encoding,
// whether normals are written, the subdivision level (0: the host's triangulation), the size
// of the material's UV values (-1: no UV projection), whether the material asks for texture
// coordinates that the mesh may lack and whether the vertex colours are written.
struct MeshFileSwitches {
    std::string_view type, encoding;
    bool normals = false;
    int level = 0;
    int uvValueSize = -1;
    bool anisotropic = false;
    bool colors = false;
};

// The digest of everything that decides a mesh's side file, taken on the host's side before
// anything of the file is read or formatted: the switches, the global transformation and the
// mesh's arrays as the host holds them (positions, polygons, node normals, node UVs, and the
// node colours where they are written). The file's
// bytes follow from these alone, so two side files of one object with the same digest are the
// same file; the cost of the digest is one pass over the arrays, in place.
SideFileReuse::Digest MeshInputDigest(const XSI::Geometry& geometry, const XSI::MATH::CTransformation& global,
                                      const MeshFileSwitches& switches);

}  // namespace ostrake
