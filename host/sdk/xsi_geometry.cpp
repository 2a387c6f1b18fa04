/*
 * Gives plug-ins read access to a primitive's mesh as triangles, as an accessor at a chosen
 * subdivision level, or as raw arrays. Triangles and their corners are small views by index into
 * one shared triangulation record, which is kept on the primitive's node and made again when the
 * mesh or the angle differs. Subdivided meshes are triangulated for each call and bypass that
 * record.
 */
#include "xsi_geometry.h"

#include "sdk/geometry/subdivision.h"
#include "sdk/geometry/polygon_math.h"
#include "sdk/geometry/triangulated_mesh.h"
#include "document/node_access.h"

namespace XSI {
using namespace host;
namespace {

// The default discontinuity angle of the host's "Geometry Approximation": the node normals
// of a plain triangulation follow it too.
constexpr double kDefaultDiscontinuityAngle = 60.0;

std::shared_ptr<const MeshData> MeshOf(const CRef& primitive) {
    const Node* node = Resolve(primitive);
    return node ? node->mesh : nullptr;
}

// The primitive's mesh triangulated at a discontinuity angle; the host keeps the last one it
// made with the mesh, so that every reader of an unchanged mesh shares it (one that a cancel cut
// short is not kept).
std::shared_ptr<const TriangulatedMesh> TriangulationOf(const CRef& primitive, double discontinuityAngle) {
    const Node* node = Resolve(primitive);
    // Triangulating a null mesh gives an empty record, so callers get one to read even for a dead
    // handle.
    if (!node) return Triangulate(nullptr, discontinuityAngle);
    // The mesh is compared by pointer, so an edit has to put a new mesh on the node; a change in
    // place would go on giving the old triangles. Only one angle is kept: asking for 60 and 180 in
    // turn triangulates every time.
    const bool current = node->triangulation && node->triangulation->mesh == node->mesh &&
                         node->triangulationAngle == discontinuityAngle;
    if (current) return node->triangulation;
    std::shared_ptr<const TriangulatedMesh> made = Triangulate(node->mesh, discontinuityAngle);
    if (!made->complete) return made;
    node->triangulation = made;
    node->triangulationAngle = discontinuityAngle;
    return made;
}

MATH::CVector3 Vector(const Vec3& v) { return MATH::CVector3(v[0], v[1], v[2]); }

}  // namespace

MATH::CVector3 TriangleVertex::GetPosition() const {
    if (!set_) return {};
    // Positions are stored per mesh point, so the node is first mapped to its vertex. Normals, UVs
    // and colors are stored per node and are read with the node itself.
    return Vector(set_->mesh->positions[static_cast<size_t>(set_->VertexOf(node_))]);
}

MATH::CVector3 TriangleVertex::GetNormal() const {
    if (!set_) return {};
    return Vector(set_->NormalOf(node_));
}

CUV TriangleVertex::GetUV() const {
    if (!set_ || set_->mesh->nodeUVs.empty()) return {};
    const Vec3& uv = set_->mesh->nodeUVs[static_cast<size_t>(node_)];
    return {uv[0], uv[1]};
}

CVertexColor TriangleVertex::GetColor() const {
    if (!set_ || set_->mesh->nodeColors.empty()) return {};
    const std::array<float, 4>& color = set_->mesh->nodeColors[static_cast<size_t>(node_)];
    return {color[0], color[1], color[2], color[3]};
}

TriangleVertex CTriangleVertexRefArray::GetItem(int index) const {
    if (!set_ || index < 0 || index >= 3) return {};
    // Three nodes per triangle lie in a row: corner 1 of triangle 2 is entry 2 * 3 + 1 = 7.
    return TriangleVertex(set_, set_->triangleNodes[static_cast<size_t>(triangle_) * 3 + static_cast<size_t>(index)]);
}

CLongArray Triangle::GetIndexArray() const {
    CLongArray points;
    if (!set_) return points;
    const int32_t* nodes = set_->triangleNodes.data() + static_cast<size_t>(index_) * 3;
    points.Resize(3);
    // These are indices into the mesh's positions, so triangles that share a point return the same
    // number, though their nodes differ.
    for (int k = 0; k < 3; ++k) points[k] = set_->VertexOf(nodes[k]);
    return points;
}

int CTriangleRefArray::GetCount() const { return set_ ? static_cast<int>(set_->TriangleCount()) : 0; }

Triangle CTriangleRefArray::GetItem(int index) const {
    // An array without a record counts zero triangles, so this test also keeps a null record from
    // being passed on.
    if (index < 0 || index >= GetCount()) return {};
    // The triangle gets a plain pointer and does not own the record: this array or another owner
    // must live as long as the triangle is read.
    return Triangle(set_.get(), index);
}

Geometry::Geometry(const CRef& ref) : SIObject(ref, IsOfClass(ref, {NodeClass::Primitive})) {}

CTriangleRefArray Geometry::GetTriangles() const {
    if (!IsValid()) return {};
    return CTriangleRefArray(TriangulationOf(ref_, kDefaultDiscontinuityAngle));
}

CRefArray Geometry::GetICEAttributes() const {
    const Node* node = Resolve(ref_);
    if (!IsValid() || !node) return {};
    return RefsOf(*DocumentOf(ref_), node->iceAttributes);
}

// The base class accepts primitives of any type; this narrows them to polygon meshes.
PolygonMesh::PolygonMesh(const CRef& ref) : Geometry(ref, [&] {
    const Node* node = Resolve(ref);
    return node && node->cls == NodeClass::Primitive && node->type == "polymsh";
}()) {}

CGeometryAccessor PolygonMesh::GetGeometryAccessor(siConstructionMode /*mode*/, siSubdivisionRuleType /*rule*/,
                                                   int32_t level, bool /*useLoop*/, bool useDiscontinuity,
                                                   double discontinuityAngle) const {
    if (!IsValid()) return {};
    // Two polygon normals are never more than 180 degrees apart, so this angle stands for no
    // discontinuity at all.
    const double angle = useDiscontinuity ? discontinuityAngle : 180.0;
    std::shared_ptr<const MeshData> mesh = MeshOf(ref_);
    // Without refinement the record on the node can be shared. A malformed mesh goes this way too,
    // before it can reach the subdivision, and comes out with no triangles.
    if (!mesh || level <= 0 || !IsWellFormed(*mesh)) return CGeometryAccessor(ref_, TriangulationOf(ref_, angle));
    // The refined mesh carries no node normals, so the triangulation below computes them at the
    // requested angle.
    mesh = std::make_shared<const MeshData>(SubdivideCatmullClark(*mesh, level));
    return CGeometryAccessor(ref_, Triangulate(std::move(mesh), angle));
}

CPolygonMeshArrays PolygonMesh::GetArrays() const {
    static_assert(sizeof(Vec3) == 3 * sizeof(double), "a Vec3 is three doubles in a row");
    const std::shared_ptr<const MeshData> mesh = IsValid() ? MeshOf(ref_) : nullptr;
    if (!mesh) return {};
    auto doubles = [](const std::vector<Vec3>& values) {
        // Lengths count doubles, not points: 8 positions give a span of 24. An empty vector has no
        // front element to point to, hence the null.
        return std::span<const double>(values.empty() ? nullptr : values.front().data(), values.size() * 3);
    };
    const std::span<const float> colors(mesh->nodeColors.empty() ? nullptr : mesh->nodeColors.front().data(),
                                        mesh->nodeColors.size() * 4);
    // The spans point into the mesh's own vectors and copy nothing, so the mesh pointer is handed
    // over with them.
    return {doubles(mesh->positions), mesh->polygonSizes, mesh->polygonVertices, doubles(mesh->nodeNormals),
            doubles(mesh->nodeUVs), colors, mesh};
}

Primitive::Primitive(const CRef& ref) : ProjectItem(ref, IsOfClass(ref, {NodeClass::Primitive})) {}

// Both types wrap the same node, so the primitive's handle serves as the geometry's.
Geometry Primitive::GetGeometry(double /*time*/) const { return Geometry(ref_); }

}  // namespace XSI
