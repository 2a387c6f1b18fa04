#include "geometry/mesh_export.h"

#include <optional>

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

// The path of a file of that name in the scene file's folder.
std::string BesideScene(const std::string& scenePath, const std::string& fileName) {
    return scenePath.substr(0, scenePath.size() - FileNameOf(scenePath).size()) + fileName;
}

// The mesh as its side file takes it at the export time: geometry, material, level, transform.
struct MeshReading {
    explicit MeshReading(const XSI::X3DObject& mesh)
        : geometry(mesh.GetActivePrimitive().GetGeometry(State().exportTime)),
          material(mesh.GetMaterial()),
          level(SubdivisionLevelToWrite(mesh, geometry)),
          global(GlobalTransformation(mesh)),
          type(MeshFileTypeFor(Settings().bplymesh, Settings().bplybinary)) {}

    MeshSideFile File(const XSI::X3DObject& mesh, std::string path, SideFileDigest digest) const {
        return {.path = std::move(path),
                .type = type.name,
                .normals = Settings().smooth_mesh,
                .meshName = mesh.GetName().Str(),
                .anisotropicMaterial = NeedsTextureCoordinates(material) ? material.GetName().Str() : "",
                .digest = std::move(digest)};
    }

    const XSI::Geometry geometry;
    const XSI::Material material;
    const int level;
    const XSI::MATH::CTransformation global;
    const MeshFileType& type;
};

// The side file's digest from a reading, writing nothing and logging nothing.
std::optional<SideFileReuse::Digest> DigestOf(const XSI::X3DObject& mesh, const MeshReading& reading) {
    MessageBuffer dropped;
    const MessagesTo quiet(&dropped);
    MeshSideFile file = reading.File(mesh, "", SideFileDigest(mesh));
    if (!WriteSideFile(reading.geometry, reading.material, reading.level, reading.global, reading.type, file)) {
        return std::nullopt;
    }
    return file.digest.Finish();
}

// In an export of some of the play range's frames, a mesh whose recalled side file (one that a
// frame before them wrote in a whole export) holds this frame's bytes is written under that
// file's name, as the whole export's frame names it. Empty otherwise.
std::string RecalledFileToWrite(const ExportInProgress& run, const XSI::X3DObject& mesh, const MeshReading& reading) {
    const SideFileReuse::Written* recalled = run.reuse ? run.reuse->Unwritten(mesh) : nullptr;
    if (recalled == nullptr) return {};
    const std::optional<SideFileReuse::Digest> digest = DigestOf(mesh, reading);
    return digest && *digest == recalled->digest ? recalled->file : std::string();
}

}  // namespace

std::string MeshSideFileName(SideFileNames& names, const XSI::X3DObject& mesh, const std::string& scenePath) {
    const SideFileStart start = SideFilesOf(scenePath);
    return start.name + "_" + names.NamePart(mesh, SideFileNamePartRoom(start.name), start.path + "_") + "." +
           std::string(MeshFileTypeFor(Settings().bplymesh, Settings().bplybinary).name);
}

std::optional<SideFileReuse::Digest> MeshSideFileDigest(const XSI::X3DObject& mesh) {
    MessageBuffer dropped;
    const MessagesTo quiet(&dropped);
    return DigestOf(mesh, MeshReading(mesh));
}

std::string ExportMeshShape(const XSI::X3DObject& mesh) {
    // The mesh's messages and those of its side files come together, in mesh order.
    ExportInProgress& run = CurrentExport();
    const OwnMessageSegment segment(run.messages);
    const RunState& state = State();
    const MeshReading reading(mesh);

    std::string fileName = MeshSideFileName(run.sideFileNames, mesh, state.sceneFilePath);
    if (!Settings().over_geo) {
        if (std::string recalled = RecalledFileToWrite(run, mesh, reading); !recalled.empty()) fileName = recalled;
        MeshSideFile file = reading.File(mesh, BesideScene(state.sceneFilePath, fileName),
                                         SideFileDigest(run.reuse, mesh, fileName));
        if (!WriteSideFile(reading.geometry, reading.material, reading.level, reading.global, reading.type, file)) {
            ReportNotFinite("Mesh", file.meshName);
            return {};
        }
        if (!file.digest.EarlierFile().empty()) fileName = file.digest.EarlierFile();
        run.sideFileNames.SetNamed(mesh, fileName);
    } else if (const std::string named = run.sideFileNames.Named(mesh); !named.empty()) {
        // A group's child names the file that the mesh section named for it.
        fileName = named;
    }
    return ShapeElement(reading.type.name, fileName, MaterialElementId(reading.material));
}

}  // namespace ostrake
