#pragma once
#include "../standin.h"
// The "geometry" of polygon meshes, hairs and point clouds in a host scene file.
#include <filesystem>

#include "builder/scene_builder.h"
#include "scene_files/scene_json.h"

namespace XSI::host::scene_file {

// positions, polygons, normals and uvs; or "file", an OBJ or PLY file (relative to `baseFolder`).
void ReadMeshGeometry(SceneBuilder& builder, ObjectId object, const JsonAt& geometry,
                      const std::filesystem::path& baseFolder);
// strands: each a list of vertex positions.
void ReadHairGeometry(SceneBuilder& builder, ObjectId object, const JsonAt& geometry);
// attributes: ICE attributes by name, in order.
void ReadPointCloudGeometry(SceneBuilder& builder, ObjectId object, const JsonAt& geometry);

}  // namespace XSI::host::scene_file
