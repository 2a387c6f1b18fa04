#include "geometry/obj_side_file.h"

#include <memory>

#include "export/common/export_in_progress.h"
#include "export/common/file_output.h"
#include "export/common/scene_text.h"
#include "geometry/obj_writer.h"
#include "geometry/pieces.h"
#include "plugin/state/messages.h"

namespace ostrake {
namespace {

// The OBJ file's companion: made now, so that it takes its place after the OBJ among the
// export's files, and written once the OBJ is in place (not at all when the OBJ failed).
std::function<void(bool)> WriteMtlAfter(const std::string& objPath) {
    auto mtl = std::make_shared<AtomicFile>(MtlPathOf(objPath), CurrentExport().files);
    return [mtl, objPath](bool objWritten) {
        if (!objWritten) return;
        if (mtl->Open()) mtl->Write(kMtlText);
        mtl->Commit();
        LogDebug(" Geometry file data writed: " + objPath);
    };
}

}  // namespace

// A mesh whose normals and UVs fit in kHeldBytes is read once: its "v" lines go out while the
// normals and UVs wait for theirs. A larger one is read once per kind of line, so that the
// export never holds the mesh.
std::vector<VertexKinds> ObjSideFile::Passes(const MeshContent& content) const {
    // What is held: a normal and a UV, five values, for each corner.
    if (content.rows * 5 * int64_t{sizeof(double)} <= kHeldBytes) return {{true, content.normals, content.uvs}};
    std::vector<VertexKinds> passes = {{.positions = true}};
    if (content.normals) passes.push_back({.normals = true});
    if (content.uvs) passes.push_back({.uvs = true});
    return passes;
}

bool ObjSideFile::WritesAccessorUVs(bool projected, int uvValueSize, size_t uvSets) {
    Log(" Number of UVs: " + text::Number(uvValueSize));
    Log(" Number of UVs(after): " + text::Number(static_cast<int64_t>(uvSets)));
    return projected && uvSets > 0;
}

void ObjSideFile::Start(const MeshContent& content) {
    normals_ = content.normals;
    uvs_ = content.uvs;
    MakeFile(ObjHeader(File().path));
    mtl_ = WriteMtlAfter(File().path);
}

void ObjSideFile::SayContent(const MeshContent& content) {
    // The indexed form says when its faces name texture coordinates and no normals.
    if (content.form == MeshForm::kIndexed && content.uvs && !content.normals) Log("Sin normales y con UV ON");
}

template <typename Number>
ObjSideFile::Lines ObjSideFile::LinesOf(std::string_view keyword, std::vector<Number>&& values, int width) {
    auto piece = std::make_shared<std::vector<Number>>(std::move(values));
    const size_t lines = piece->size() / static_cast<size_t>(width);
    return {BytesOf(*piece), lines * kLineBytes, [piece, keyword, lines, width](BodyWriter& w) {
                WriteObjLines(w, keyword, piece->data(), lines, static_cast<size_t>(width), width);
            }};
}

template <typename Real>
void ObjSideFile::Take(VertexPiece<Real>&& piece) {
    const bool withPositions = !piece.positions.empty();
    if (withPositions) Queue(LinesOf("v", std::move(piece.positions), 3));
    if (!piece.normals.empty()) {
        Lines lines = LinesOf("vn", std::move(piece.normals), 3);
        if (withPositions) heldNormals_.push_back(std::move(lines));
        else Queue(std::move(lines));
    }
    if (!piece.uvs.empty()) {
        Lines lines = LinesOf("vt", std::move(piece.uvs), 2);
        if (withPositions) heldUVs_.push_back(std::move(lines));
        else Queue(std::move(lines));
    }
}

void ObjSideFile::FinishVertices() {
    for (Lines& lines : heldNormals_) Queue(std::move(lines));
    for (Lines& lines : heldUVs_) Queue(std::move(lines));
    heldNormals_.clear();
    heldUVs_.clear();
    Out().Queue(0, 64, [](BodyWriter& w) { WriteObjMaterialLines(w); });
}

void ObjSideFile::QueueFaces(FacePiece&& piece) {
    auto faces = std::make_shared<FacePiece>(std::move(piece));
    Out().Queue(BytesOf(faces->vertices) + BytesOf(faces->nodes), static_cast<size_t>(faces->count) * kLineBytes,
                [faces, normals = normals_, uvs = uvs_](BodyWriter& w) {
                    WriteObjFaces(w, faces->vertices.empty() ? nullptr : faces->vertices.data(),
                                  faces->nodes.empty() ? nullptr : faces->nodes.data(), faces->first,
                                  static_cast<size_t>(faces->count), normals, uvs);
                });
}

}  // namespace ostrake
