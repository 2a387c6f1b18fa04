#include "geometry/mesh_input_digest.h"

#include <string>

#include "geometry/geometry_digest.h"

namespace ostrake {

SideFileReuse::Digest MeshInputDigest(const XSI::Geometry& geometry, const XSI::MATH::CTransformation& global,
                                      const MeshFileSwitches& switches) {
    GeometryDigest digest;
    const std::string said = std::string(switches.type) + " " + std::string(switches.encoding) +
                             (switches.normals ? " normals" : "") + " level " + std::to_string(switches.level) +
                             " uv " + std::to_string(switches.uvValueSize) +
                             (switches.anisotropic ? " anisotropic" : "");
    digest.Add(said);
    const XSI::MATH::CMatrix4& matrix = global.GetMatrix4();
    double values[16];
    for (int i = 0; i < 16; ++i) values[i] = matrix.GetValue(i / 4, i % 4);
    digest.Add(values, sizeof values);
    const XSI::CPolygonMeshArrays arrays = XSI::PolygonMesh(geometry).GetArrays();
    digest.AddList(arrays.positions);
    digest.AddList(arrays.polygonSizes);
    digest.AddList(arrays.polygonVertices);
    digest.AddList(arrays.nodeNormals);
    digest.AddList(arrays.nodeUVs);
    return digest.Finish();
}

}  // namespace ostrake
