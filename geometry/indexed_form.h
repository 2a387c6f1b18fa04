#pragma once
#include "geometry/mesh_file_format.h"
#include "xsi_geometry.h"
#include "xsi_math.h"

namespace ostrake {

// The material's current UV projection, as the indexed form weighs it.
struct UVProjection {
    bool present = false;
    int valueSize = -1;
};

// A mesh's side file in the indexed form: the host's geometry accessor, subdivided `level`
// times. The accessor's arrays are read on the calling thread, then handed to the format in
// pieces, as lists or as rows (VertexLayout). False, with no file made, when a number would
// not be finite.
bool WriteIndexedForm(const XSI::Geometry& geometry, int level, const XSI::MATH::CTransformation& global,
                      UVProjection projection, MeshSideFile& file, MeshFileFormat& format);

}  // namespace ostrake
