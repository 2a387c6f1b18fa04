/*
 * Parses OBJ text into a mesh in one pass over the lines and a final step. Read joins continued
 * lines and passes each statement on; positions and polygon sizes go into the mesh at once, while
 * texture coordinates, normals and face corners are collected. Finish then writes the per-corner
 * arrays, whose content depends on all the corners together. The first bad statement stops the
 * reading.
 */
#include <vector>

#include "scene_files/mesh_file_reader.h"
#include "scene_files/mesh_file_tokens.h"

namespace XSI::host {
namespace {

// One corner of a face: indices into the position, texture and normal lists (-1 for none).
struct Corner {
    int64_t position = -1;
    int64_t uv = -1;
    int64_t normal = -1;
};

// Serves for one text: the lists are never cleared, and the mesh and error string belong to the
// caller and must outlive the reader.
class ObjReader {
public:
    ObjReader(MeshData& mesh, std::string& error) : mesh_(mesh), error_(error) {}

    bool Read(std::string_view text) {
        size_t lineNumber = 0;
        std::string joined;
        while (!text.empty()) {
            size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            // Without a last line feed "end" is npos, and end + 1 would wrap to 0, leaving the
            // text unchanged and the loop endless.
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            ++lineNumber;
            line_ = lineNumber;
            // Goes first, or the carriage return of a CRLF file would hide the "\" of a continued
            // line.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // A line ending in "\" goes on in the next one.
            if (!line.empty() && line.back() == '\\') {
                // The space keeps the words of both lines apart. It also makes "joined" non-empty
                // even for a lone "\", which is how the next line is known to be a continuation.
                joined.append(line.substr(0, line.size() - 1)).push_back(' ');
                continue;
            }
            if (!joined.empty()) {
                joined.append(line);
                bool ok = Statement(joined);
                joined.clear();
                if (!ok) return false;
            } else if (!Statement(line)) {
                return false;
            }
        }
        // The text may end on a continued line.
        if (!joined.empty() && !Statement(joined)) return false;
        Finish();
        return true;
    }

private:
    bool Fail(const std::string& what) {
        error_ = "line " + std::to_string(line_) + ": " + what;
        return false;
    }

    // Missing optional numbers leave their entries as the caller set them, and words beyond the
    // count are ignored: "v 1 2 3 0.5" reads three.
    bool Numbers(std::string_view& rest, double* out, size_t required, size_t optional, const char* what) {
        for (size_t i = 0; i < required + optional; ++i) {
            std::string_view word = NextWord(rest);
            if (word.empty()) {
                if (i < required) return Fail(std::string("expected ") + std::to_string(required) + " numbers after \"" + what + "\"");
                return true;
            }
            if (!ParseReal(word, out[i])) return Fail("expected a number, got \"" + std::string(word) + "\"");
        }
        return true;
    }

    bool Statement(std::string_view line) {
        std::string_view rest = line;
        std::string_view keyword = NextWord(rest);
        if (keyword.empty() || keyword.front() == '#') return true;
        if (keyword == "v") {
            double p[3];
            if (!Numbers(rest, p, 3, 0, "v")) return false;
            mesh_.positions.push_back({p[0], p[1], p[2]});
        } else if (keyword == "vt") {
            double t[3] = {0.0, 0.0, 0.0};
            if (!Numbers(rest, t, 1, 2, "vt")) return false;
            uvs_.push_back({t[0], t[1], t[2]});
        } else if (keyword == "vn") {
            double n[3];
            if (!Numbers(rest, n, 3, 0, "vn")) return false;
            normals_.push_back({n[0], n[1], n[2]});
        } else if (keyword == "f") {
            return Face(rest);
        }
        return true;  // groups, objects, materials, smoothing, lines and the rest carry no mesh data
    }

    // An index of a corner: 1-based, or negative counting back from the last element read.
    bool Index(std::string_view word, size_t count, const char* list, const char* plural, int64_t& out) {
        int64_t index = 0;
        if (!ParseInteger(word, index) || index == 0) {
            return Fail(std::string("expected a non-zero ") + list + " index, got \"" + std::string(word) + "\"");
        }
        // With 5 elements read, 1 gives 0, -1 gives 4, and -6 gives -1, which is refused. The
        // count is of elements read so far, so a face cannot refer to later lines.
        int64_t resolved = index > 0 ? index - 1 : static_cast<int64_t>(count) + index;
        if (resolved < 0 || resolved >= static_cast<int64_t>(count)) {
            return Fail(std::string(list) + " index " + std::string(word) + " is out of range (" + std::to_string(count) +
                        " " + plural + " so far)");
        }
        out = resolved;
        return true;
    }

    bool Face(std::string_view rest) {
        size_t first = corners_.size();
        for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
            Corner corner;
            // "7//3" has an empty texture part and normal 3, and "7" alone leaves both at -1. A
            // second slash must be followed by a normal.
            size_t slash = word.find('/');
            if (!Index(word.substr(0, slash), mesh_.positions.size(), "vertex", "vertices", corner.position)) return false;
            if (slash != std::string_view::npos) {
                std::string_view after = word.substr(slash + 1);
                size_t second = after.find('/');
                std::string_view uv = after.substr(0, second);
                if (!uv.empty() && !Index(uv, uvs_.size(), "texture coordinate", "texture coordinates", corner.uv)) return false;
                if (second != std::string_view::npos &&
                    !Index(after.substr(second + 1), normals_.size(), "normal", "normals", corner.normal)) {
                    return false;
                }
            }
            corners_.push_back(corner);
        }
        // The corner list runs on across faces, so this face's size is its growth since "first".
        size_t count = corners_.size() - first;
        if (count < 3) return Fail("expected a face of at least 3 corners, got " + std::to_string(count));
        mesh_.polygonSizes.push_back(static_cast<int32_t>(count));
        return true;
    }

    void Finish() {
        // Normals are all or nothing: one corner without a normal leaves the mesh with none. One
        // corner with a UV is enough for UVs, and corners without get zeros, so each array is
        // either empty or as long as the polygon vertices.
        bool allNormals = !corners_.empty();
        bool anyUV = false;
        for (const Corner& corner : corners_) {
            allNormals = allNormals && corner.normal >= 0;
            anyUV = anyUV || corner.uv >= 0;
        }
        mesh_.polygonVertices.reserve(corners_.size());
        for (const Corner& corner : corners_) {
            mesh_.polygonVertices.push_back(static_cast<int32_t>(corner.position));
            if (allNormals) mesh_.nodeNormals.push_back(normals_[static_cast<size_t>(corner.normal)]);
            if (anyUV) mesh_.nodeUVs.push_back(corner.uv >= 0 ? uvs_[static_cast<size_t>(corner.uv)] : Vec3{0.0, 0.0, 0.0});
        }
    }

    MeshData& mesh_;
    std::string& error_;
    size_t line_ = 0;
    std::vector<Vec3> uvs_;
    std::vector<Vec3> normals_;
    std::vector<Corner> corners_;
};

}  // namespace

bool ReadObjMesh(std::string_view text, MeshData& mesh, std::string& error) {
    // Cleared first because the reader appends, and again on failure so that the caller gets no
    // partial mesh.
    mesh = MeshData();
    ObjReader reader(mesh, error);
    if (reader.Read(text)) return true;
    mesh = MeshData();
    return false;
}

}  // namespace XSI::host
