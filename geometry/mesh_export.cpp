#include "geometry/mesh_export.h"

#include "export/common/export_in_progress.h"
#include "export/common/finite_check.h"
#include "export/common/scene_paths.h"
#include "export/common/scene_text.h"
#include "export/common/side_file_names.h"
#include "export/common/transforms.h"
#include "geometry/indexed_form.h"
#include "geometry/mesh_file_types.h"
#include "geometry/subdivision_level.h"
#include "geometry/triangle_form.h"
#include "materials/material_export.h"
#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"
#include "xsi_material.h"

namespace ostrake {
namespace {

constexpr const char* kShapeIndent = "   ";

// Reads the mesh in the form its level asks for and writes its side file; false when a number
// would not be finite. The messages report the material's UV projection and the unsubdivided
// triangulation, in both forms.
bool WriteSideFile(const XSI::Geometry& geometry, const XSI::Material& material, int level,
                   const XSI::MATH::CTransformation& global, const MeshFileType& type, MeshSideFile& file) {
    const int uvValueSize = material.GetCurrentUV().GetValueSize();
    const bool hasUVs = uvValueSize != -1;
    Log("Size of UV Array: " + text::Number(uvValueSize));
    if (hasUVs) Log("UV Projection is applied to material");

    XSI::CTriangleRefArray triangles = geometry.GetTriangles();
    const int64_t triangleCount = triangles.GetCount();
    Log("Number of Vertex: " + text::Number(3 * triangleCount));
    Log("Number of Triangles or faces: " + text::Number(triangleCount));

    const std::unique_ptr<MeshFileFormat> format = type.make(file);
    if (level > 0) return WriteIndexedForm(geometry, level, global, {hasUVs, uvValueSize}, file, *format);
    return WriteTriangleForm(triangles, global, hasUVs, file, *format);
}

std::string ShapeElement(std::string_view type, const std::string& fileName, const std::string& materialId) {
    std::string shape = "\n";
    text::Element(shape, "", "shape").Attr("type", type).Open();
    text::ValueLine(shape, kShapeIndent, "string", "filename", fileName);
    text::Element(shape, kShapeIndent, "ref").Attr("id", materialId).Empty();
    text::EndTag(shape, "", "shape");
    return shape;
}

}  // namespace

std::string ExportMeshShape(const XSI::X3DObject& mesh) {
    // The mesh's messages and those of its side files come together, in mesh order.
    ExportInProgress& run = CurrentExport();
    const OwnMessageSegment segment(run.messages);
    const ExportSettings& settings = Settings();
    const RunState& state = State();
    const XSI::Geometry geometry = mesh.GetActivePrimitive().GetGeometry(state.exportTime);
    const XSI::Material material = mesh.GetMaterial();
    const int level = SubdivisionLevelToWrite(mesh, geometry);
    const XSI::MATH::CTransformation global = GlobalTransformation(mesh);

    const MeshFileType& type = MeshFileTypeFor(settings.bplymesh);
    const SideFileStart start = SideFilesOf(state.sceneFilePath);
    const std::string name =
        "_" + run.sideFileNames.NamePart(mesh, SideFileNamePartRoom(start.name), start.path + "_") + "." + std::string(type.name);
    std::string fileName = start.name + name;
    if (!settings.over_geo) {
        MeshSideFile file{.path = start.path + name,
                          .type = type.name,
                          .normals = settings.smooth_mesh,
                          .meshName = mesh.GetName().Str(),
                          .anisotropicMaterial = NeedsTextureCoordinates(material) ? material.GetName().Str() : "",
                          .digest = SideFileDigest(run.reuse, mesh, fileName)};
        if (!WriteSideFile(geometry, material, level, global, type, file)) {
            ReportNotFinite("Mesh", file.meshName);
            return {};
        }
        if (!file.digest.EarlierFile().empty()) fileName = file.digest.EarlierFile();
        run.sideFileNames.SetNamed(mesh, fileName);
    } else if (const std::string named = run.sideFileNames.Named(mesh); !named.empty()) {
        // A group's child names the file that the mesh section named for it.
        fileName = named;
    }
    return ShapeElement(type.name, fileName, MaterialElementId(material));
}

}  // namespace ostrake
