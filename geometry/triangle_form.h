#pragma once
#include "geometry/mesh_file_format.h"
#include "xsi_geometry.h"
#include "xsi_math.h"

namespace ostrake {

// A mesh's side file in the triangle form: the host's own triangulation, corner by corner. The
// corners are read from the host on the calling thread a piece at a time, in the passes that
// the format asks for, and handed to it; a format that shares corners gets them shared
// (geometry/shared_triangle_form.h), but for a mesh of more corners than can be shared. False,
// with no file left, when a number would not be finite.
bool WriteTriangleForm(const XSI::CTriangleRefArray& triangles, const XSI::MATH::CTransformation& global, bool hasUVs,
                       MeshSideFile& file, MeshFileFormat& format);

}  // namespace ostrake
