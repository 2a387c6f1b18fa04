#include "geometry/mesh_export.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "export/common/export_in_progress.h"
#include "export/common/file_output.h"
#include "export/common/message_order.h"

#include "export/common/export_time.h"
#include "export/common/finite_check.h"
#include "export/common/scene_paths.h"
#include "export/common/scene_text.h"
#include "export/common/side_file_names.h"
#include "export/common/transforms.h"
#include "geometry/geometry_digest.h"
#include "geometry/mesh_reading.h"
#include "geometry/obj_writer.h"
#include "geometry/ply_writer.h"
#include "geometry/side_file_writer.h"
#include "materials/material_export.h"
#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"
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
    std::string anisotropicMaterial{};
    std::string meshName;
    // During an animation export: the digest of what decides the file's bytes, the object, the
    // name the scene gives this frame's file, and the earlier frame's file that serves instead.
    std::unique_ptr<GeometryDigest> digest{};
    const XSI::X3DObject* object = nullptr;
    std::string sceneName{};
    std::string earlierFile{};
};

void Note(const SideFile& file, const void* data, size_t bytes) {
    if (file.digest) file.digest->Add(data, bytes);
}
template <typename Number>
void Note(const SideFile& file, const std::vector<Number>& values) {
    Note(file, values.data(), values.size() * sizeof(Number));
}
void Note(const SideFile& file, std::string_view text) { Note(file, text.data(), text.size()); }

// Whether an earlier frame of the animation export wrote the very file for the object: then the
// scene names that one, and this frame's is given up.
bool NamesAnEarlierFile(SideFile& file) {
    if (!file.digest) return false;
    file.earlierFile = CurrentExport().reuse->EarlierFile(*file.object, file.digest->Finish(), file.sceneName);
    return !file.earlierFile.empty();
}

// The geometry is read from the host and queued in pieces of this many triangles (triangle
// form) or elements (indexed form), so that the export holds a few pieces at a time whatever
// the size of the mesh.
constexpr int kTrianglesPerPiece = 8192;
constexpr size_t kElementsPerPiece = 8192;
// The most bytes of normals and UVs that a mesh may hold while its positions are written, so
// that it is read from the host once instead of once per kind of line.
constexpr int64_t kHeldBytes = int64_t{8} << 20;
// What one line of text takes, about, for the budget of bytes in flight.
constexpr size_t kLineBytes = 64;

// The renderer refuses an anisotropic material on a mesh without texture coordinates: such a
// mesh gets generated ones, with a warning. Returns whether the mesh writes generated UVs.
bool GeneratesUVs(bool hasUVs, const SideFile& file) {
    if (hasUVs || file.anisotropicMaterial.empty()) return false;
    Log("Mesh " + file.meshName + ": material " + file.anisotropicMaterial +
            " is anisotropic and the mesh has no texture coordinates; generated ones are written",
        XSI::siWarningMsg);
    return true;
}

template <typename Number>
size_t BytesOf(const std::vector<Number>& values) {
    return values.size() * sizeof(Number);
}

// Queues "<keyword>" lines of `width` values, one line per `stride` values of `values`.
template <typename Number>
void QueueObjLines(SideFileWriter& out, const SideFile& file, std::string_view keyword, std::vector<Number>&& values,
                   size_t stride, int width) {
    auto piece = std::make_shared<std::vector<Number>>(std::move(values));
    Note(file, *piece);
    const size_t lines = piece->size() / stride;
    out.Queue(BytesOf(*piece), lines * kLineBytes, [piece, keyword, lines, stride, width](BodyWriter& w) {
        WriteObjLines(w, keyword, piece->data(), lines, stride, width);
    });
}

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

// Runs `piece(first, count)` over [0, total) in pieces of `step`; false as soon as one does.
template <typename Piece>
bool EachPiece(int64_t total, int64_t step, Piece piece) {
    for (int64_t first = 0; first < total; first += step) {
        if (!piece(first, std::min(step, total - first))) return false;
    }
    return true;
}

// The triangle form: the host's triangulation corner by corner. False, with no file left,
// when a number would not be finite.
bool WriteTriangleForm(const XSI::CTriangleRefArray& triangles, const XSI::MATH::CTransformation& global, bool hasUVs,
                       SideFile& file) {
    const int triangleCount = triangles.GetCount();
    const NormalTransform normalTransform(global);
    const bool generate = GeneratesUVs(hasUVs, file);
    const bool uvs = hasUVs || generate;
    Note(file, std::string("triangles ") + (file.ply ? "ply" : "obj") + (file.normals ? " normals" : "") +
                   (uvs ? " uvs" : "") + (generate ? " generated" : "") + " " + std::to_string(triangleCount));
    GeneratedMapping mapping;
    auto read = [&](int64_t first, int64_t count, CornerRequest request, CornerMesh& piece) {
        ReadCorners(triangles, static_cast<int>(first), static_cast<int>(count), global, normalTransform, request, piece);
        return AllFinite(piece.positions) && AllFinite(piece.normals) && AllFinite(piece.uvs);
    };
    // Generated UVs from world positions across the box of them all, in place of the host's.
    auto generateUVs = [&](CornerMesh& piece) {
        piece.uvs.resize(piece.positions.size() / 3 * 2);
        for (size_t corner = 0; corner * 3 < piece.positions.size(); ++corner) {
            mapping.Map(&piece.positions[corner * 3], piece.uvs[corner * 2], piece.uvs[corner * 2 + 1]);
        }
    };
    auto queueFaces = [&](SideFileWriter& out, auto format) {
        EachPiece(triangleCount, kTrianglesPerPiece, [&](int64_t first, int64_t count) {
            out.Queue(0, static_cast<size_t>(count) * kLineBytes, [=](BodyWriter& w) { format(w, first, count); });
            return true;
        });
    };

    if (file.ply) {
        // Every row carries its UV: the box of generated ones is known before the first row.
        if (generate && !EachPiece(triangleCount, kTrianglesPerPiece, [&](int64_t first, int64_t count) {
                CornerMesh piece;
                if (!read(first, count, {true, false, false}, piece)) return false;
                mapping.Include(piece.positions);
                return true;
            })) {
            return false;
        }
        mapping.Fix();
        SideFileWriter out(file.path, PlyHeader(int64_t{3} * triangleCount, triangleCount, file.normals, uvs));
        const bool finite = EachPiece(triangleCount, kTrianglesPerPiece, [&](int64_t first, int64_t count) {
            CornerMesh piece;
            if (!read(first, count, {true, file.normals, hasUVs}, piece)) return false;
            if (generate) generateUVs(piece);
            Note(file, piece.positions), Note(file, piece.normals), Note(file, piece.uvs);
            auto rows = std::make_shared<CornerMesh>(std::move(piece));
            out.Queue(BytesOf(rows->positions) + BytesOf(rows->normals) + BytesOf(rows->uvs),
                      static_cast<size_t>(count) * 3 * kLineBytes, [rows, normals = file.normals, uvs](BodyWriter& w) {
                          // The rows declare floats: normals and UVs are written as floats.
                          std::vector<float> n(rows->normals.begin(), rows->normals.end());
                          std::vector<float> t(rows->uvs.begin(), rows->uvs.end());
                          WritePlyRows(w, rows->positions.data(), normals ? n.data() : nullptr, uvs ? t.data() : nullptr,
                                       rows->positions.size() / 3);
                      });
            return true;
        });
        if (!finite) {
            out.Abandon();
            return false;
        }
        queueFaces(out, [](BodyWriter& w, int64_t first, int64_t count) {
            WritePlyFaces(w, nullptr, first, static_cast<size_t>(count));
        });
        if (NamesAnEarlierFile(file)) out.Abandon();
        else out.Finish();
        return true;
    }

    SideFileWriter out(file.path, ObjHeader(file.path));
    std::function<void(bool)> mtl = WriteMtlAfter(file.path);
    auto queueLines = [&](std::vector<double>&& values, std::string_view keyword, size_t width) {
        QueueObjLines(out, file, keyword, std::move(values), width, static_cast<int>(width));
    };
    // One pass over the host per kind of line: "v", "vn", "vt".
    auto pass = [&](CornerRequest request, std::string_view keyword, bool uvLines) {
        return EachPiece(triangleCount, kTrianglesPerPiece, [&](int64_t first, int64_t count) {
            CornerMesh piece;
            if (!read(first, count, request, piece)) return false;
            if (uvLines && generate) generateUVs(piece);
            if (!uvLines && request.positions && generate) mapping.Include(piece.positions);
            queueLines(std::move(uvLines ? piece.uvs : request.normals ? piece.normals : piece.positions), keyword,
                       uvLines ? 2 : 3);
            return true;
        });
    };
    // A mesh whose normals and UVs fit in kHeldBytes is read once: its "v" lines go out while
    // the normals and UVs wait for theirs.
    auto readOnce = [&] {
        std::vector<std::vector<double>> normals, uvLines;
        if (!EachPiece(triangleCount, kTrianglesPerPiece, [&](int64_t first, int64_t count) {
                CornerMesh piece;
                if (!read(first, count, {true, file.normals, uvs}, piece)) return false;
                queueLines(std::move(piece.positions), "v", 3);
                if (file.normals) normals.push_back(std::move(piece.normals));
                if (uvs) uvLines.push_back(std::move(piece.uvs));
                return true;
            })) {
            return false;
        }
        for (std::vector<double>& values : normals) queueLines(std::move(values), "vn", 3);
        for (std::vector<double>& values : uvLines) queueLines(std::move(values), "vt", 2);
        return true;
    };
    // What is held: a normal and a UV, five values, for each of the three corners.
    const bool held = !generate && int64_t{triangleCount} * 3 * 5 * int64_t{sizeof(double)} <= kHeldBytes;
    const bool finite = held ? readOnce()
                             : pass({true, false, false}, "v", false) && (mapping.Fix(), true) &&
                                   (!file.normals || pass({false, true, false}, "vn", false)) &&
                                   (!uvs || pass({generate, false, !generate}, "vt", true));
    if (!finite) {
        out.Abandon();
        return false;
    }
    out.Queue(0, 64, [](BodyWriter& w) { WriteObjMaterialLines(w); });
    queueFaces(out, [normals = file.normals, uvs](BodyWriter& w, int64_t first, int64_t count) {
        WriteObjFaces(w, nullptr, nullptr, first, static_cast<size_t>(count), normals, uvs);
    });
    if (NamesAnEarlierFile(file)) out.Abandon();
    else out.Finish(std::move(mtl));
    return true;
}

// The accessor's arrays in world space, checked: positions, normals (world), UVs.
struct AccessorArrays {
    XSI::CDoubleArray positions;  // world space
    XSI::CFloatArray normals;     // world space, or empty
    XSI::CFloatArray uvs;         // u, v, w per node, or empty
    XSI::CLongArray vertices, nodes;
};

// Whether every number that the body writes is finite: positions, and normals and UVs when
// they are written.
bool AllWrittenFinite(const AccessorArrays& mesh, bool normals, bool uvs) {
    if (!AllFinite(std::span<const double>(mesh.positions.GetArray(), static_cast<size_t>(mesh.positions.GetCount())))) return false;
    if (normals && !AllFinite(std::span<const float>(mesh.normals.GetArray(), static_cast<size_t>(mesh.normals.GetCount())))) {
        return false;
    }
    if (!uvs) return true;
    for (int i = 0; i + 1 < mesh.uvs.GetCount(); i += 3) {
        if (!std::isfinite(mesh.uvs[i]) || !std::isfinite(mesh.uvs[i + 1])) return false;
    }
    return true;
}

// The indexed form: the host's accessor, subdivided `level` times. False, with no file
// written, when a number would not be finite.
bool WriteIndexedForm(const XSI::Geometry& geometry, int level, const XSI::MATH::CTransformation& global,
                      int uvValueSize, bool hasUVs, SideFile& file) {
    AccessorArrays mesh;
    int32_t vertexCount = 0, triangleCount = 0;
    {
        const XSI::CGeometryAccessor accessor = XSI::PolygonMesh(geometry).GetGeometryAccessor(
            XSI::siConstructionModeDefault, XSI::siCatmullClark, level, false, true, 60.0);
        const std::vector<XSI::ClusterProperty> uvSets = accessor.GetUVs();
        if (!file.ply) {
            Log(" Number of UVs: " + text::Number(uvValueSize));
            Log(" Number of UVs(after): " + text::Number(static_cast<int64_t>(uvSets.size())));
        }
        // A PLY file takes the accessor's UVs even where the material has no projection; no
        // form writes UVs that the accessor does not have.
        hasUVs = (hasUVs || file.ply) && !uvSets.empty();
        vertexCount = accessor.GetVertexCount();
        triangleCount = accessor.GetTriangleCount();
        accessor.GetVertexPositions(mesh.positions);
        ToWorld(mesh.positions.GetArray(), static_cast<size_t>(mesh.positions.GetCount() / 3), global, mesh.positions.GetArray());
        if (file.normals) {
            accessor.GetNodeNormals(mesh.normals);
            const NormalTransform normalTransform(global);
            float* n = mesh.normals.GetArray();
            for (int i = 0; i + 2 < mesh.normals.GetCount(); i += 3) normalTransform.Apply(n[i], n[i + 1], n[i + 2], n + i);
        }
        if (hasUVs) uvSets.front().GetValues(mesh.uvs);
        accessor.GetTriangleVertexIndices(mesh.vertices);
        accessor.GetTriangleNodeIndices(mesh.nodes);
    }
    const bool generate = GeneratesUVs(hasUVs, file);
    if (!AllWrittenFinite(mesh, file.normals, hasUVs)) return false;
    const bool uvs = hasUVs || generate;
    Note(file, std::string("indexed ") + (file.ply ? "ply" : "obj") + (file.normals ? " normals" : "") +
                   (uvs ? " uvs" : "") + (generate ? " generated" : "") + " " + std::to_string(level) + " " +
                   std::to_string(vertexCount) + " " + std::to_string(triangleCount));
    GeneratedMapping mapping;
    if (generate) {
        mapping.Include(std::span<const double>(mesh.positions.GetArray(), static_cast<size_t>(mesh.positions.GetCount())));
        mapping.Fix();
    }
    const size_t corners = static_cast<size_t>(mesh.vertices.GetCount());
    const double* positions = mesh.positions.GetArray();
    // A node's UV: the accessor's u and v, or generated from the node's vertex.
    auto uvOf = [&](int32_t node, int32_t vertex, float* uv) {
        if (!generate) {
            uv[0] = mesh.uvs[node * 3];
            uv[1] = mesh.uvs[node * 3 + 1];
            return;
        }
        double u = 0, v = 0;
        if (vertex >= 0 && vertex < vertexCount) mapping.Map(positions + static_cast<size_t>(vertex) * 3, u, v);
        uv[0] = static_cast<float>(u);
        uv[1] = static_cast<float>(v);
    };

    if (file.ply) {
        const int32_t* cornerVertices = mesh.vertices.GetArray();
        const int32_t* cornerNodes = mesh.nodes.GetArray();
        const float* normals = mesh.normals.GetArray();
        PlyVertexSplit split(
            cornerVertices, cornerNodes, corners, static_cast<size_t>(vertexCount),
            [&](int32_t a, int32_t b) {
                if (file.normals) {
                    for (int k = 0; k < 3; ++k) {
                        if (normals[a * 3 + k] != normals[b * 3 + k]) return false;
                    }
                }
                return generate || !hasUVs ||
                       (mesh.uvs[a * 3] == mesh.uvs[b * 3] && mesh.uvs[a * 3 + 1] == mesh.uvs[b * 3 + 1]);
            },
            [&](int32_t node) {
                uint64_t key = 0;
                auto mix = [&](float value) {
                    uint32_t bits;
                    value += 0.0f;  // -0 and 0 are the same value
                    std::memcpy(&bits, &value, sizeof bits);
                    key = (key ^ bits) * 0x9E3779B97F4A7C15ull;
                };
                if (file.normals) {
                    for (int k = 0; k < 3; ++k) mix(normals[node * 3 + k]);
                }
                if (hasUVs && !generate) mix(mesh.uvs[node * 3]), mix(mesh.uvs[node * 3 + 1]);
                return key;
            });
        SideFileWriter out(file.path, PlyHeader(split.RowCount(), triangleCount, file.normals, uvs));
        struct Rows {
            std::vector<double> positions;
            std::vector<float> normals, uvs;
        };
        auto rows = std::make_shared<Rows>();
        auto queueRows = [&] {
            const size_t count = rows->positions.size() / 3;
            if (count == 0) return;
            Note(file, rows->positions), Note(file, rows->normals), Note(file, rows->uvs);
            out.Queue(BytesOf(rows->positions) + BytesOf(rows->normals) + BytesOf(rows->uvs), count * kLineBytes * 2,
                      [rows, withNormals = file.normals, uvs](BodyWriter& w) {
                          WritePlyRows(w, rows->positions.data(), withNormals ? rows->normals.data() : nullptr,
                                       uvs ? rows->uvs.data() : nullptr, rows->positions.size() / 3);
                      });
            rows = std::make_shared<Rows>();
        };
        split.EachRow([&](int32_t vertex, int32_t node) {
            rows->positions.insert(rows->positions.end(), positions + static_cast<size_t>(vertex) * 3,
                                   positions + static_cast<size_t>(vertex) * 3 + 3);
            if (file.normals) rows->normals.insert(rows->normals.end(), normals + node * 3, normals + node * 3 + 3);
            if (uvs) {
                float uv[2];
                uvOf(node, vertex, uv);
                rows->uvs.insert(rows->uvs.end(), uv, uv + 2);
            }
            if (rows->positions.size() / 3 == kElementsPerPiece) queueRows();
        });
        queueRows();
        const std::vector<int32_t>& cornerRows = split.CornerRows();
        EachPiece(triangleCount, kElementsPerPiece, [&](int64_t first, int64_t count) {
            auto faces = std::make_shared<std::vector<int32_t>>(cornerRows.begin() + first * 3,
                                                                cornerRows.begin() + (first + count) * 3);
            Note(file, *faces);
            out.Queue(BytesOf(*faces), static_cast<size_t>(count) * kLineBytes, [faces](BodyWriter& w) {
                WritePlyFaces(w, faces->data(), 0, faces->size() / 3);
            });
            return true;
        });
        if (NamesAnEarlierFile(file)) out.Abandon();
        else out.Finish();
        return true;
    }

    SideFileWriter out(file.path, ObjHeader(file.path));
    std::function<void(bool)> mtl = WriteMtlAfter(file.path);
    // "<keyword>" lines of `width` values, `stride` apart, for `count` elements of `values`.
    auto queueLines = [&](std::string_view keyword, auto values, size_t count, size_t stride, int width) {
        EachPiece(static_cast<int64_t>(count), kElementsPerPiece, [&](int64_t first, int64_t n) {
            using Number = std::remove_cv_t<std::remove_pointer_t<decltype(values)>>;
            QueueObjLines(out, file, keyword,
                          std::vector<Number>(values + first * static_cast<int64_t>(stride),
                                              values + (first + n) * static_cast<int64_t>(stride)),
                          stride, width);
            return true;
        });
    };
    queueLines("v", positions, static_cast<size_t>(mesh.positions.GetCount() / 3), 3, 3);
    if (file.normals) queueLines("vn", static_cast<const float*>(mesh.normals.GetArray()), static_cast<size_t>(mesh.normals.GetCount() / 3), 3, 3);
    if (generate) {
        // One generated UV per node, from the vertex of a corner that uses it; (0, 0) for a node
        // that no triangle uses.
        int32_t nodes = 0;
        for (size_t corner = 0; corner < corners; ++corner) nodes = std::max(nodes, mesh.nodes[static_cast<int>(corner)] + 1);
        std::vector<int32_t> vertexOfNode(static_cast<size_t>(nodes), -1);
        for (size_t corner = 0; corner < corners; ++corner) {
            vertexOfNode[static_cast<size_t>(mesh.nodes[static_cast<int>(corner)])] = mesh.vertices[static_cast<int>(corner)];
        }
        EachPiece(nodes, kElementsPerPiece, [&](int64_t first, int64_t n) {
            std::vector<float> piece(static_cast<size_t>(n) * 2);
            for (int64_t node = first; node < first + n; ++node) {
                uvOf(static_cast<int32_t>(node), vertexOfNode[static_cast<size_t>(node)], piece.data() + (node - first) * 2);
            }
            QueueObjLines(out, file, "vt", std::move(piece), 2, 2);
            return true;
        });
    } else if (hasUVs) {
        queueLines("vt", static_cast<const float*>(mesh.uvs.GetArray()), static_cast<size_t>(mesh.uvs.GetCount() / 3), 3, 2);
    }
    out.Queue(0, 64, [](BodyWriter& w) { WriteObjMaterialLines(w); });
    if (uvs && !file.normals) Log("Sin normales y con UV ON");
    EachPiece(triangleCount, kElementsPerPiece, [&](int64_t first, int64_t n) {
        auto vertices = std::make_shared<std::vector<int32_t>>(mesh.vertices.GetArray() + first * 3,
                                                               mesh.vertices.GetArray() + (first + n) * 3);
        auto nodes = std::make_shared<std::vector<int32_t>>(mesh.nodes.GetArray() + first * 3,
                                                            mesh.nodes.GetArray() + (first + n) * 3);
        Note(file, *vertices), Note(file, *nodes);
        out.Queue(BytesOf(*vertices) * 2, static_cast<size_t>(n) * kLineBytes * 2,
                  [vertices, nodes, normals = file.normals, uvs](BodyWriter& w) {
                      WriteObjFaces(w, vertices->data(), nodes->data(), 0, vertices->size() / 3, normals, uvs);
                  });
        return true;
    });
    if (NamesAnEarlierFile(file)) out.Abandon();
    else out.Finish(std::move(mtl));
    return true;
}

bool WriteSideFile(const XSI::Geometry& geometry, const XSI::Material& material, int level,
                   const XSI::MATH::CTransformation& global, SideFile& file) {
    const int uvValueSize = material.GetCurrentUV().GetValueSize();
    const bool hasUVs = uvValueSize != -1;
    Log("Size of UV Array: " + text::Number(uvValueSize));
    if (hasUVs) Log("UV Projection is applied to material");

    // The messages report the unsubdivided triangulation in both forms.
    XSI::CTriangleRefArray triangles = geometry.GetTriangles();
    const int64_t triangleCount = triangles.GetCount();
    Log("Number of Vertex: " + text::Number(3 * triangleCount));
    Log("Number of Triangles or faces: " + text::Number(triangleCount));

    if (level > 0) return WriteIndexedForm(geometry, level, global, uvValueSize, hasUVs, file);
    return WriteTriangleForm(triangles, global, hasUVs, file);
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
    // The mesh's messages and those of its side files come together, in mesh order.
    ExportInProgress& run = CurrentExport();
    const OwnMessageSegment segment(run.messages);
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
    const std::string name = "_" + run.sideFileNames.NamePart(mesh, SideFileNamePartRoom(sceneStem)) + (ply ? ".ply" : ".obj");
    std::string fileName = sceneStem + name;
    if (!settings.over_geo) {
        SideFile file{.path = PathWithoutExtension(state.sceneFilePath) + name,
                      .ply = ply,
                      .normals = settings.smooth_mesh,
                      .meshName = mesh.GetName().Str()};
        if (NeedsTextureCoordinates(material)) file.anisotropicMaterial = material.GetName().Str();
        if (run.reuse) {
            file.digest = std::make_unique<GeometryDigest>();
            file.object = &mesh;
            file.sceneName = fileName;
        }
        if (!WriteSideFile(geometry, material, level, global, file)) {
            ReportNotFinite("Mesh", file.meshName);
            return {};
        }
        if (!file.earlierFile.empty()) fileName = file.earlierFile;
        run.sideFileNames.SetNamed(mesh, fileName);
    } else if (const std::string named = run.sideFileNames.Named(mesh); !named.empty()) {
        // A group's child names the file that the mesh section named for it.
        fileName = named;
    }
    return ShapeElement(ply ? "ply" : "obj", fileName, material.GetName().Str());
}

}  // namespace ostrake
