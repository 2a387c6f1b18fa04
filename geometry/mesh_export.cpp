#include "geometry/mesh_export.h"

#include <optional>

#include "export/common/export_in_progress.h"
#include "export/common/finite_check.h"
#include "export/common/scene_paths.h"
#include "export/common/scene_text.h"
#include "export/common/side_file_names.h"
#include "export/common/transforms.h"
#include "geometry/generated_uvs.h"
#include "geometry/indexed_form.h"
#include "geometry/mesh_file_types.h"
#include "geometry/mesh_input_digest.h"
#include "geometry/mesh_reading.h"
#include "geometry/subdivision_level.h"
#include "geometry/triangle_form.h"
#include "materials/material_emission.h"
#include "materials/material_export.h"
#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"
#include "xsi_material.h"

namespace ostrake {
namespace {

constexpr const char* kShapeIndent = "   ";

std::string MeshSideFileName(SideFileNames& names, const XSI::X3DObject& mesh, const std::string& scenePath,
                             const MeshFileType& type) {
    const SideFileStart start = SideFilesOf(scenePath);
    return start.name + "_" + names.NamePart(mesh, SideFileNamePartRoom(start.name), start.path + "_") + "." +
           std::string(type.name);
}

// What the reading of a mesh says in both forms before it is read: the material's UV
// projection and the unsubdivided triangulation.
void SayReading(int uvValueSize, int64_t triangleCount) {
    Log("Size of UV Array: " + text::Number(uvValueSize));
    if (uvValueSize != -1) Log("UV Projection is applied to material");
    Log("Number of Vertex: " + text::Number(3 * triangleCount));
    Log("Number of Triangles or faces: " + text::Number(triangleCount));
}

// Reads the mesh in the form its level asks for and writes its side file; false when a number
// would not be finite.
bool WriteSideFile(const XSI::Geometry& geometry, const XSI::Material& material, int level,
                   const XSI::MATH::CTransformation& global, const MeshFileType& type, MeshSideFile& file) {
    const int uvValueSize = material.GetCurrentUV().GetValueSize();
    const bool hasUVs = uvValueSize != -1;
    XSI::CTriangleRefArray triangles = geometry.GetTriangles();
    SayReading(uvValueSize, triangles.GetCount());
    const std::unique_ptr<MeshFileFormat> format = type.make(file);
    if (level > 0) return WriteIndexedForm(geometry, level, global, {hasUVs, uvValueSize}, file, *format);
    return WriteTriangleForm(triangles, global, hasUVs, file, *format);
}

// What a frame whose side file an earlier frame wrote says: what the reading and the file would
// say, with nothing read.
void SayEarlierFile(const XSI::Geometry& geometry, const XSI::Material& material, int level, const MeshFileType& type,
                    MeshSideFile& file) {
    const int uvValueSize = material.GetCurrentUV().GetValueSize();
    bool hasUVs = uvValueSize != -1;
    SayReading(uvValueSize, geometry.GetTriangles().GetCount());
    const std::unique_ptr<MeshFileFormat> format = type.make(file);
    if (level > 0) {
        // Subdivision keeps the mesh's UV sets: the unsubdivided accessor counts them.
        const size_t uvSets = SubdividedAccessor(geometry, 0).GetUVs().size();
        hasUVs = format->WritesAccessorUVs(hasUVs, uvValueSize, uvSets);
    }
    const bool generated = GeneratesUVs(hasUVs, file);
    format->SayContent({level > 0 ? MeshForm::kIndexed : MeshForm::kTriangles, file.normals, hasUVs || generated});
}

// The shape; a radiance makes it an area light, after its material's reference.
std::string ShapeElement(std::string_view type, const std::string& fileName, const std::string& materialId,
                         const std::string& radiance) {
    std::string shape = "\n";
    text::Element(shape, "", "shape").Attr("type", type).Open();
    text::ValueLine(shape, kShapeIndent, "string", "filename", fileName);
    text::Element(shape, kShapeIndent, "ref").Attr("id", materialId).Empty();
    if (!radiance.empty()) {
        text::Element(shape, kShapeIndent, "emitter").Attr("type", "area").Open();
        text::ValueLine(shape, "      ", "rgb", "radiance", radiance);
        text::EndTag(shape, kShapeIndent, "emitter");
    }
    text::EndTag(shape, "", "shape");
    return shape;
}

// The radiance of an emissive material's mesh. The renderer's groups hold no emitters: a mesh
// of a group is written without its light, with a warning.
std::string MeshRadiance(const XSI::X3DObject& mesh, const XSI::Material& material, MeshUse use) {
    std::string radiance = MaterialEmissionText(material);
    if (!radiance.empty() && use == MeshUse::kGroupChild) {
        Log("Mesh " + mesh.GetName().Str() + ": its material " + material.GetName().Str() +
                " emits light, which a mesh of an instanced model cannot; it is written without it",
            XSI::siWarningMsg);
        radiance.clear();
    }
    return radiance;
}

// The path of a file of that name in the scene file's folder.
std::string BesideScene(const std::string& scenePath, const std::string& fileName) {
    return scenePath.substr(0, scenePath.size() - FileNameOf(scenePath).size()) + fileName;
}

// Whether the geometry has vertex colours: a "Vertex_Color" property, as its accessor gives it.
bool HasVertexColors(const XSI::Geometry& geometry) {
    return !SubdividedAccessor(geometry, 0).GetVertexColors().empty();
}

// The format that the settings ask for; only a PLY file holds vertex colours.
const MeshFileType& SideFileType(bool colors) {
    return MeshFileTypeFor(Settings().bplymesh || colors, Settings().bplybinary);
}

// The mesh as its side file takes it at the export time: geometry, material, level, transform.
// A mesh whose material takes its vertex colours writes them, and only a PLY file holds them.
struct MeshReading {
    explicit MeshReading(const XSI::X3DObject& mesh)
        : geometry(mesh.GetActivePrimitive().GetGeometry(State().exportTime)),
          material(mesh.GetMaterial()),
          level(SubdivisionLevelToWrite(mesh, geometry)),
          global(GlobalTransformation(mesh)),
          materialColors(UsesVertexColors(material)),
          colors(materialColors && HasVertexColors(geometry)),
          type(SideFileType(colors)) {}

    MeshSideFile File(const XSI::X3DObject& mesh, std::string path, bool dryRun = false) const {
        return {.path = std::move(path),
                .type = type.name,
                .normals = Settings().smooth_mesh,
                .meshName = mesh.GetName().Str(),
                .anisotropicMaterial = NeedsTextureCoordinates(material) ? material.GetName().Str() : "",
                .dryRun = dryRun,
                .colors = colors};
    }

    // The digest of what decides the side file, from the host's arrays: nothing is read for the
    // file or formatted.
    SideFileReuse::Digest Digest(const XSI::X3DObject& mesh) const {
        MeshSideFile file = File(mesh, "", true);
        const std::string_view encoding = type.make(file)->Encoding();
        return MeshInputDigest(geometry, global,
                               {type.name, encoding, file.normals, level, material.GetCurrentUV().GetValueSize(),
                                !file.anisotropicMaterial.empty(), colors});
    }

    bool Write(MeshSideFile& file) const { return WriteSideFile(geometry, material, level, global, type, file); }

    const XSI::Geometry geometry;
    const XSI::Material material;
    const int level;
    const XSI::MATH::CTransformation global;
    const bool materialColors, colors;
    const MeshFileType& type;
};

// In an export of some of the play range's frames, a mesh whose recalled side file (one that a
// frame before them wrote in a whole export) holds this frame's bytes is written under that
// file's name, as the whole export's frame names it. Empty otherwise.
std::string RecalledFileToWrite(const ExportInProgress& run, const XSI::X3DObject& mesh,
                                const SideFileReuse::Digest& digest) {
    const SideFileReuse::Written* recalled = run.reuse ? run.reuse->Unwritten(mesh) : nullptr;
    return recalled != nullptr && recalled->digest == digest ? recalled->file : std::string();
}

// Writes the mesh's side file, named `fileName` in the scene, unless an earlier frame of the
// animation wrote the same file, which the scene then names. The name the scene gives the file,
// or empty when a number would not be finite.
std::string WriteOrNameEarlier(ExportInProgress& run, const XSI::X3DObject& mesh, const MeshReading& reading,
                               std::string fileName) {
    const std::string& scenePath = State().sceneFilePath;
    std::optional<SideFileReuse::Digest> digest;
    if (run.reuse) {
        digest = reading.Digest(mesh);
        if (std::string recalled = RecalledFileToWrite(run, mesh, *digest); !recalled.empty()) fileName = recalled;
        if (std::string earlier = run.reuse->Earlier(mesh, *digest); !earlier.empty()) {
            MeshSideFile file = reading.File(mesh, BesideScene(scenePath, earlier), true);
            SayEarlierFile(reading.geometry, reading.material, reading.level, reading.type, file);
            return earlier;
        }
    }
    MeshSideFile file = reading.File(mesh, BesideScene(scenePath, fileName));
    if (!reading.Write(file)) {
        ReportNotFinite("Mesh", file.meshName);
        return {};
    }
    if (digest) run.reuse->Note(mesh, *digest, fileName);
    return fileName;
}

}  // namespace

std::string MeshSideFileName(SideFileNames& names, const XSI::X3DObject& mesh, const std::string& scenePath) {
    const XSI::Material material = mesh.GetMaterial();
    const bool colors = UsesVertexColors(material) &&
                        HasVertexColors(mesh.GetActivePrimitive().GetGeometry(State().exportTime));
    return MeshSideFileName(names, mesh, scenePath, SideFileType(colors));
}

std::optional<SideFileReuse::Digest> MeshSideFileDigest(const XSI::X3DObject& mesh, bool checkWritten) {
    MessageBuffer dropped;
    const MessagesTo quiet(&dropped);
    const MeshReading reading(mesh);
    if (checkWritten) {
        MeshSideFile file = reading.File(mesh, "", true);
        if (!reading.Write(file)) return std::nullopt;
    }
    return reading.Digest(mesh);
}

void DrawSubdivisionBudget(const XSI::X3DObject& mesh) {
    MessageBuffer dropped;
    const MessagesTo quiet(&dropped);
    SubdivisionLevelToWrite(mesh, mesh.GetActivePrimitive().GetGeometry(State().exportTime));
}

std::string ExportMeshShape(const XSI::X3DObject& mesh, MeshUse use) {
    // The mesh's messages and those of its side files come together, in mesh order.
    ExportInProgress& run = CurrentExport();
    const OwnMessageSegment segment(run.messages);
    const MeshReading reading(mesh);

    std::string fileName = MeshSideFileName(run.sideFileNames, mesh, State().sceneFilePath, reading.type);
    if (!Settings().over_geo) {
        if (reading.materialColors && !reading.colors) {
            Log("Mesh " + mesh.GetName().Str() + ": its material " + reading.material.GetName().Str() +
                    " takes vertex colours, which the mesh does not have",
                XSI::siWarningMsg);
        }
        fileName = WriteOrNameEarlier(run, mesh, reading, std::move(fileName));
        if (fileName.empty()) return {};
        run.sideFileNames.SetNamed(mesh, fileName);
    } else if (const std::string named = run.sideFileNames.Named(mesh); !named.empty()) {
        // A group's child names the file that the mesh section named for it.
        fileName = named;
    }
    const std::string materialId = MaterialElementId(reading.material);
    return ShapeElement(reading.type.name, fileName, materialId, MeshRadiance(mesh, reading.material, use));
}

}  // namespace ostrake
