#include "geometry/mesh_export.h"

#include "export/export_time.h"
#include "export/finite_check.h"
#include "export/scene_paths.h"
#include "export/scene_text.h"
#include "export/transforms.h"
#include "geometry/mesh_reading.h"
#include "geometry/obj_writer.h"
#include "geometry/ply_writer.h"
#include "geometry/side_file_names.h"
#include "materials/material_export.h"
#include "plugin/messages.h"
#include "plugin/run_state.h"
#include "xsi_customproperty.h"
#include "xsi_geometry.h"
#include "xsi_material.h"

namespace ostrake {
namespace {

constexpr const char* kShapeIndent = "   ";

// The render subdivision level that the object's "Geometry Approximation" asks for; 0 without
// the property.
int RenderSubdivisionLevel(const XSI::X3DObject& object) {
    const XSI::Property approximation(object.GetProperties().GetItem("Geometry Approximation"));
    if (!approximation.IsValid()) return 0;
    return static_cast<int>(ParameterAtExportTime(approximation, "gapproxmordrsl"));
}

// The most triangles that one mesh's subdivision may give: a higher level would take more
// memory than a machine has (every level multiplies the triangles by four).
constexpr int64_t kSubdivisionTriangleBudget = 50'000'000;

// The triangles that Catmull-Clark subdivision gives at a level: every corner of the mesh
// becomes a quad at the first level, and every quad four at each further one.
int64_t SubdividedTriangles(int64_t corners, int level) {
    int64_t triangles = 2 * corners;
    for (int i = 1; i < level && triangles <= kSubdivisionTriangleBudget; ++i) triangles *= 4;
    return triangles;
}

// The level to write: the level asked for, or the highest that stays within the budget, with a
// warning naming the object and both levels.
int LevelWithinBudget(const XSI::X3DObject& object, const XSI::Geometry& geometry, int asked) {
    if (asked <= 0) return asked;
    const int64_t corners = XSI::PolygonMesh(geometry)
                                .GetGeometryAccessor(XSI::siConstructionModeDefault, XSI::siCatmullClark, 0, false,
                                                     true, 60.0)
                                .GetNodeCount();
    int level = asked;
    while (level > 0 && SubdividedTriangles(corners, level) > kSubdivisionTriangleBudget) --level;
    if (level != asked) {
        Log("Mesh " + object.GetName().Str() + ": subdivision level " + text::Number(asked) + " would give more than " +
                text::Number(kSubdivisionTriangleBudget) + " triangles; level " + text::Number(level) + " is written",
            XSI::siWarningMsg);
    }
    return level;
}

struct SideFile {
    std::string path;
    bool ply = false;
    bool normals = false;
    // The mesh's material when it needs texture coordinates that the mesh may lack, else empty.
    std::string anisotropicMaterial;
    std::string meshName;
};

// The renderer refuses an anisotropic material on a mesh without texture coordinates: such a
// mesh gets generated ones, with a warning. Returns whether the mesh now has UVs.
template <typename Mesh>
bool GenerateUVsWhereNeeded(Mesh& mesh, bool hasUVs, const SideFile& file) {
    if (hasUVs || file.anisotropicMaterial.empty()) return hasUVs;
    GenerateUVs(mesh);
    Log("Mesh " + file.meshName + ": material " + file.anisotropicMaterial +
            " is anisotropic and the mesh has no texture coordinates; generated ones are written",
        XSI::siWarningMsg);
    return true;
}

// The triangle form: the host's triangulation corner by corner. False, with no file written,
// when a number would not be finite.
bool WriteTriangleForm(XSI::CTriangleRefArray triangles, const XSI::MATH::CTransformation& global, bool hasUVs,
                       const SideFile& file) {
    CornerMesh mesh = ReadCornerMesh(triangles, global, file.normals, hasUVs);
    triangles = XSI::CTriangleRefArray();  // the record holds all that is written
    hasUVs = GenerateUVsWhereNeeded(mesh, hasUVs, file);
    if (!WritesOnlyFiniteNumbers(mesh, file.normals, hasUVs)) return false;
    if (file.ply) {
        WritePlyFile(file.path, [&](BodyWriter& out) { BuildPlyBody(mesh, file.normals, hasUVs, out); },
                     int64_t{3} * mesh.triangleCount, mesh.triangleCount, file.normals, hasUVs);
    } else {
        WriteObjFiles(file.path, [&](BodyWriter& out) { BuildObjBody(mesh, file.normals, hasUVs, out); });
    }
    return true;
}

// The indexed form: the host's accessor, subdivided `level` times. False, with no file
// written, when a number would not be finite.
bool WriteIndexedForm(const XSI::Geometry& geometry, int level, const XSI::MATH::CTransformation& global,
                      int uvValueSize, bool hasUVs, const SideFile& file) {
    IndexedMesh mesh;
    {
        const XSI::CGeometryAccessor accessor = XSI::PolygonMesh(geometry).GetGeometryAccessor(
            XSI::siConstructionModeDefault, XSI::siCatmullClark, level, false, true, 60.0);
        const size_t uvSets = accessor.GetUVs().size();
        if (!file.ply) {
            Log(" Number of UVs: " + text::Number(uvValueSize));
            Log(" Number of UVs(after): " + text::Number(static_cast<int64_t>(uvSets)));
        }
        // A PLY file takes the accessor's UVs even where the material has no projection; no
        // form writes UVs that the accessor does not have.
        hasUVs = (hasUVs || file.ply) && uvSets > 0;
        mesh = ReadIndexedMesh(accessor, global, file.normals, hasUVs);
    }
    hasUVs = GenerateUVsWhereNeeded(mesh, hasUVs, file);
    if (!WritesOnlyFiniteNumbers(mesh, file.normals, hasUVs)) return false;
    if (file.ply) {
        const PlyVertexSplit split = SplitPlyVertices(mesh, file.normals, hasUVs);
        WritePlyFile(file.path, [&](BodyWriter& out) { BuildPlyBody(mesh, split, file.normals, hasUVs, out); },
                     split.RowCount(), mesh.triangleCount, file.normals, hasUVs);
    } else {
        WriteObjFiles(file.path, [&](BodyWriter& out) { BuildObjBody(mesh, file.normals, hasUVs, out); });
    }
    return true;
}

bool WriteSideFile(const XSI::Geometry& geometry, const XSI::Material& material, int level,
                   const XSI::MATH::CTransformation& global, const SideFile& file) {
    const int uvValueSize = material.GetCurrentUV().GetValueSize();
    const bool hasUVs = uvValueSize != -1;
    Log("Size of UV Array: " + text::Number(uvValueSize));
    if (hasUVs) Log("UV Projection is applied to material");

    // The messages report the unsubdivided triangulation in both forms.
    XSI::CTriangleRefArray triangles = geometry.GetTriangles();
    const int64_t triangleCount = triangles.GetCount();
    Log("Number of Vertex: " + text::Number(3 * triangleCount));
    Log("Number of Triangles or faces: " + text::Number(triangleCount));

    if (level > 0) {
        triangles = XSI::CTriangleRefArray();
        return WriteIndexedForm(geometry, level, global, uvValueSize, hasUVs, file);
    }
    return WriteTriangleForm(std::move(triangles), global, hasUVs, file);
}

std::string ShapeElement(const char* type, const std::string& fileName, const std::string& materialName) {
    std::string shape = "\n";
    text::Element(shape, "", "shape").Attr("type", type).Open();
    text::ValueLine(shape, kShapeIndent, "string", "filename", fileName);
    text::Element(shape, kShapeIndent, "ref").Attr("id", materialName).Empty();
    text::EndTag(shape, "", "shape");
    return shape;
}

}  // namespace

std::string ExportMeshShape(const XSI::X3DObject& mesh) {
    const ExportSettings& settings = Settings();
    const RunState& state = State();
    const double time = state.exportTime;
    const XSI::Geometry geometry = mesh.GetActivePrimitive().GetGeometry(time);
    const XSI::Material material = mesh.GetMaterial();
    const int level = LevelWithinBudget(mesh, geometry, RenderSubdivisionLevel(mesh));
    const XSI::MATH::CTransformation global = GlobalTransformation(mesh);

    const bool ply = settings.bplymesh;
    const XSI::CString scenePath(state.sceneFilePath);
    const std::string sceneStem = SceneBaseName(scenePath).Str();
    const std::string name = "_" + SideFileNamePart(mesh, SideFileNamePartRoom(sceneStem)) + (ply ? ".ply" : ".obj");
    if (!settings.over_geo) {
        SideFile file{PathWithoutExtension(state.sceneFilePath) + name, ply, settings.smooth_mesh, {}, mesh.GetName().Str()};
        if (NeedsTextureCoordinates(material)) file.anisotropicMaterial = material.GetName().Str();
        if (!WriteSideFile(geometry, material, level, global, file)) {
            ReportNotFinite("Mesh", file.meshName);
            return {};
        }
    }
    return ShapeElement(ply ? "ply" : "obj", sceneStem + name, material.GetName().Str());
}

}  // namespace ostrake
