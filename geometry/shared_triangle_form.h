#pragma once
#include "geometry/mesh_file_format.h"
#include "xsi_geometry.h"
#include "xsi_math.h"

namespace ostrake {

// A mesh's side file in the triangle form, its corners that are one vertex written as one row
// (MeshFileFormat::SharesTriangleCorners). The host's triangulation is read on the calling
// thread a piece at a time, three times: for the rows (each corner's host vertex, and the
// normals and UVs of corners of one vertex), for their values in vertex order, and for the
// faces, which name rows. `content` gives the switches (its row count is found here); UVs are
// generated from the positions when `generate`. False, with no file left, when a number would
// not be finite.
bool WriteSharedTriangleForm(const XSI::CTriangleRefArray& triangles, const XSI::MATH::CTransformation& global,
                             bool generate, MeshContent content, MeshFileFormat& format);

}  // namespace ostrake
