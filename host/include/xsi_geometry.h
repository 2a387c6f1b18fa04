#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "xsi_arrays.h"
#include "xsi_geometryaccessor.h"
#include "xsi_math.h"
#include "xsi_siobject.h"

namespace XSI {

namespace host {
struct TriangulatedMesh;
}

class Geometry;

// A texture coordinate.
struct CUV {
    double u = 0.0;
    double v = 0.0;
};

// A vertex colour, each channel 0 to 1 (the stand-in keeps the cluster property's floats).
struct CVertexColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

// One corner of a triangle of a geometry's triangulation: a node of a polygon.
class TriangleVertex {
public:
    TriangleVertex() = default;

    bool IsValid() const { return set_ != nullptr; }
    // In the object's own space.
    MATH::CVector3 GetPosition() const;
    // The node's normal: the mesh's own, or the host's computed node normal.
    MATH::CVector3 GetNormal() const;
    // The node's coordinate in the UV projection; (0, 0) for a mesh without one.
    CUV GetUV() const;
    // The node's colour in the mesh's "Vertex_Color" property; white for a mesh without one.
    CVertexColor GetColor() const;
    // The node's index in the geometry.
    int32_t GetIndex() const { return node_; }

private:
    friend class CTriangleVertexRefArray;
    TriangleVertex(const host::TriangulatedMesh* set, int32_t node) : set_(set), node_(node) {}

    const host::TriangulatedMesh* set_ = nullptr;
    int32_t node_ = -1;
};

// A triangle's three corners, in the polygon's winding.
class CTriangleVertexRefArray {
public:
    int GetCount() const { return set_ ? 3 : 0; }
    TriangleVertex GetItem(int index) const;

private:
    friend class Triangle;
    CTriangleVertexRefArray(const host::TriangulatedMesh* set, int32_t triangle)
        : set_(set), triangle_(triangle) {}

    const host::TriangulatedMesh* set_ = nullptr;
    int32_t triangle_ = -1;
};

class Triangle {
public:
    Triangle() = default;

    bool IsValid() const { return set_ != nullptr; }
    CTriangleVertexRefArray GetPoints() const { return CTriangleVertexRefArray(set_, index_); }
    // The indices of the points (vertices) at its three corners, in the corners' order; corners
    // of different polygons that meet at a point give the same index.
    CLongArray GetIndexArray() const;
    int32_t GetIndex() const { return index_; }

private:
    friend class CTriangleRefArray;
    Triangle(const host::TriangulatedMesh* set, int32_t index) : set_(set), index_(index) {}

    const host::TriangulatedMesh* set_ = nullptr;
    int32_t index_ = -1;
};

// A geometry's triangles, polygon by polygon. The array keeps the triangulation alive. A
// triangle and its corners refer into it as the host's own references do: they are valid while
// the triangulation is, that is while an array of it lives or the geometry stays unchanged.
// (They hold no share of it, so that reading a mesh corner by corner costs no more than the
// reading.)
class CTriangleRefArray {
public:
    CTriangleRefArray() = default;

    int GetCount() const;
    Triangle GetItem(int index) const;

private:
    friend class Geometry;
    explicit CTriangleRefArray(std::shared_ptr<const host::TriangulatedMesh> set) : set_(std::move(set)) {}

    std::shared_ptr<const host::TriangulatedMesh> set_;
};

// The geometry of a primitive. The stand-in's meshes are not deformed, so a geometry is the
// same at every time.
class Geometry : public SIObject {
public:
    Geometry() = default;
    Geometry(const CRef& ref);

    // The host's triangulation: fans for convex polygons, ear clipping for concave ones. Empty
    // for a geometry without polygons.
    CTriangleRefArray GetTriangles() const;
    // The ICE attributes of the geometry (ICEAttribute), in the host's order; a point cloud's
    // "PointPosition", "Size" and the others it carries. Empty for other geometries.
    CRefArray GetICEAttributes() const;

protected:
    Geometry(const CRef& ref, bool accepted) : SIObject(ref, accepted) {}
};

// A polygon mesh's own arrays as the host holds them, read in place: no copy is made, and the
// record keeps the mesh it reads alive. Positions are three doubles a vertex; polygons are
// `polygonSizes` corners each, their vertex indices one after another; node normals (three
// doubles a node) are empty where the host computes them from the positions, node UVs (u, v, w
// a node) are empty for a mesh without a UV projection.
struct CPolygonMeshArrays {
    std::span<const double> positions;
    std::span<const int32_t> polygonSizes, polygonVertices;
    std::span<const double> nodeNormals, nodeUVs;
    std::span<const float> nodeColors;  // red, green, blue, alpha a node ("Vertex_Color"), or empty
    std::shared_ptr<const void> owner;
};

class PolygonMesh : public Geometry {
public:
    PolygonMesh() = default;
    // Accepts the geometry of a polygon mesh ("polymsh").
    PolygonMesh(const CRef& ref);

    // The mesh subdivided `level` times by the rule, triangulated, with node normals that are
    // split where polygons meet at more than `discontinuityAngle` degrees (when
    // `useDiscontinuity`, else smooth everywhere). The stand-in subdivides by Catmull-Clark and
    // has no deformation, so the construction mode and `useLoop` change nothing.
    CGeometryAccessor GetGeometryAccessor(siConstructionMode mode = siConstructionModeSecondaryShape,
                                          siSubdivisionRuleType rule = siCatmullClark, int32_t level = 0,
                                          bool useLoop = false, bool useDiscontinuity = true,
                                          double discontinuityAngle = 60.0) const;
    // The mesh's arrays as the host holds them; empty ones for a geometry without a mesh.
    CPolygonMeshArrays GetArrays() const;
};

// An object's active primitive.
class Primitive : public ProjectItem {
public:
    Primitive() = default;
    Primitive(const CRef& ref);

    Geometry GetGeometry(double time = kCurrentTimeMarker) const;

protected:
    Primitive(const CRef& ref, bool accepted) : ProjectItem(ref, accepted) {}
};

}  // namespace XSI
