// OBJ files: ReadObjMesh (mesh_file_reading.h).
#include <charconv>
#include <cstring>

#include "mesh_files/mesh_file_reading.h"
#include "scene_files/load_cancel.h"

namespace XSI::host::mesh_file {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// One line of the file, word by word.
class Line {
public:
    Line(const char* at, const char* end) : at_(at), end_(end) {}

    // The next word, empty at the end of the line.
    std::string_view Word() {
        while (at_ < end_ && IsBlank(*at_)) ++at_;
        const char* start = at_;
        while (at_ < end_ && !IsBlank(*at_)) ++at_;
        return std::string_view(start, static_cast<size_t>(at_ - start));
    }

private:
    const char* at_;
    const char* end_;
};

// The whole word must be a number that a float can hold: "1.5x" and "1e99" both fail. from_chars
// does not take a leading "+", so one is removed first.
bool Number(std::string_view word, float& value) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    const auto read = std::from_chars(word.data(), word.data() + word.size(), value);
    return read.ec == std::errc() && read.ptr == word.data() + word.size();
}

// Bad makes Face refuse the file, while Later leaves it to the model importer.
enum class IndexRead { Read, Bad, Later };

// An index of a face corner: 1 the first of its list, -1 the last so far; kNoIndex when empty.
// Later: one past the entries given so far (which the model importer may read).
IndexRead Index(std::string_view word, size_t listed, uint32_t& index) {
    index = kNoIndex;
    if (word.empty()) return IndexRead::Read;
    int64_t number = 0;
    const auto read = std::from_chars(word.data(), word.data() + word.size(), number);
    if (read.ec != std::errc() || read.ptr != word.data() + word.size() || number == 0) return IndexRead::Bad;
    // With 8 entries listed, 3 gives 2, -1 gives 7 and -8 gives 0; -9 gives -1, which is Bad, and
    // 9 gives 8, which is Later.
    const int64_t resolved = number > 0 ? number - 1 : static_cast<int64_t>(listed) + number;
    if (resolved < 0) return IndexRead::Bad;
    // The second test keeps a real index from being taken for kNoIndex and makes the cast below
    // lossless.
    if (resolved >= static_cast<int64_t>(listed) || resolved >= int64_t(kNoIndex)) return IndexRead::Later;
    index = static_cast<uint32_t>(resolved);
    return IndexRead::Read;
}

class ObjParser {
public:
    explicit ObjParser(FileMesh& mesh) : mesh_(mesh) {}

    MeshFileRead Parse(std::string_view bytes, std::string& message);

private:
    MeshFileRead Statement(Line& line, std::string_view keyword, std::string& message);
    bool Vector(Line& line, size_t least, size_t most, std::vector<std::array<float, 3>>& list, size_t& count);
    MeshFileRead Face(Line& line, std::string& message);

    FileMesh& mesh_;
    // Parse compares the two at the end of the file, as normals are taken for all faces or for
    // none.
    size_t faces_ = 0, facesWithNormals_ = 0;
};

// Counts all the numbers of the statement but keeps the first three; those not given stay 0. The
// entry is added even when the count is wrong, because Statement then ends the reading with a
// result other than Read.
bool ObjParser::Vector(Line& line, size_t least, size_t most, std::vector<std::array<float, 3>>& list, size_t& count) {
    std::array<float, 3> value{0, 0, 0};
    count = 0;
    for (std::string_view word = line.Word(); !word.empty(); word = line.Word(), ++count) {
        float number = 0;
        if (!Number(word, number)) return false;
        if (count < 3) value[count] = number;
    }
    list.push_back(value);
    return count >= least && count <= most;
}

// A corner is "v", "v/vt", "v//vn" or "v/vt/vn". Indices are resolved against the lists as they
// stand at this statement, so negative ones count back from here and not from the end of the file.
MeshFileRead ObjParser::Face(Line& line, std::string& message) {
    size_t corners = 0, normals = 0, uvs = 0;
    for (std::string_view word = line.Word(); !word.empty(); word = line.Word(), ++corners) {
        const size_t slash = word.find('/');
        const size_t second = slash == std::string_view::npos ? slash : word.find('/', slash + 1);
        const std::string_view v = word.substr(0, slash);
        // Without a second slash the length wraps round to a huge number, which substr cuts at the
        // end of the word: "7/2" gives "2". In "7//3" the length is 0 and the texture point is
        // empty.
        const std::string_view vt = slash == std::string_view::npos ? std::string_view() : word.substr(slash + 1, second - slash - 1);
        const std::string_view vn = second == std::string_view::npos ? std::string_view() : word.substr(second + 1);
        uint32_t position = 0, uv = 0, normal = 0;
        // Index takes an empty word as "none given", which is right for a texture point or normal
        // but not for the position.
        const IndexRead reads[3] = {v.empty() ? IndexRead::Bad : Index(v, mesh_.positions.size(), position),
                                    Index(vt, mesh_.uvs.size(), uv), Index(vn, mesh_.normals.size(), normal)};
        for (const IndexRead read : reads) {
            if (read == IndexRead::Later) return message = "a face that names what comes after it", MeshFileRead::NotHandled;
            if (read == IndexRead::Bad) {
                message = "expected a corner of indices from 1 (or negative ones counting back), got \"" + std::string(word) + "\"";
                return MeshFileRead::Refused;
            }
        }
        // The three lists grow together, one entry per corner, so that one corner number serves
        // them all; kNoIndex fills the gaps.
        mesh_.corners.push_back(position);
        mesh_.cornerUVs.push_back(uv);
        mesh_.cornerNormals.push_back(normal);
        uvs += uv != kNoIndex;
        normals += normal != kNoIndex;
    }
    // Within a face it is all corners or none: "1/1 2/2 3" has two texture points for three
    // corners and is left to the importer.
    if ((uvs != 0 && uvs != corners) || (normals != 0 && normals != corners)) {
        message = "a face whose corners do not all have texture points or normals";
        return MeshFileRead::NotHandled;
    }
    mesh_.polygonSizes.push_back(static_cast<uint32_t>(corners));
    ++faces_;
    facesWithNormals_ += normals != 0;
    // One face with texture points is enough, unlike normals; the corners of the other faces keep
    // kNoIndex, which AssembleMesh turns into (0, 0, 0).
    mesh_.hasUVs = mesh_.hasUVs || uvs != 0;
    return MeshFileRead::Read;
}

MeshFileRead ObjParser::Statement(Line& line, std::string_view keyword, std::string& message) {
    size_t count = 0;
    if (keyword == "v") {
        // Six numbers are a position and three more that Vector has dropped. Five pass Vector's
        // range but are refused below.
        if (Vector(line, 3, 7, mesh_.positions, count) && (count == 3 || count == 6)) return MeshFileRead::Read;
        if (count == 4 || count == 7) return message = "a vertex with a weight", MeshFileRead::NotHandled;
        return message = "expected a vertex of three numbers", MeshFileRead::Refused;
    }
    if (keyword == "vt") {
        if (Vector(line, 2, 3, mesh_.uvs, count)) return MeshFileRead::Read;
        if (count == 1) return message = "a texture point of one number", MeshFileRead::NotHandled;
        return message = "expected a texture point of two or three numbers", MeshFileRead::Refused;
    }
    if (keyword == "vn") {
        if (Vector(line, 3, 3, mesh_.normals, count)) return MeshFileRead::Read;
        return message = "expected a normal of three numbers", MeshFileRead::Refused;
    }
    if (keyword == "f") return Face(line, message);
    if (keyword == "o" || keyword == "g" || keyword == "s" || keyword == "usemtl" || keyword == "mtllib") {
        return MeshFileRead::Read;
    }
    message = "the statement \"" + std::string(keyword) + "\"";
    return MeshFileRead::NotHandled;
}

// The end of a line's content: before "\r" and a "#" comment.
const char* ContentEnd(const char* content, const char* lineEnd) {
    const char* hash = static_cast<const char*>(std::memchr(content, '#', static_cast<size_t>(lineEnd - content)));
    // A comment also hides a "\" at its end, so a commented line is not continued.
    const char* end = hash ? hash : lineEnd;
    // With a comment the "\r" lies behind the "#" and is already cut off.
    if (!hash && end > content && end[-1] == '\r') --end;
    return end;
}

// Statements are read in place from `bytes`; only continued lines are copied, into `joined`. The
// first result other than Read ends the parse and leaves the mesh part filled.
MeshFileRead ObjParser::Parse(std::string_view bytes, std::string& message) {
    scene_file::CancelCheck cancel;
    size_t number = 0;
    std::string joined;  // a line continued by a "\" at its end, with the lines that continue it
    for (const char *at = bytes.data(), *end = bytes.data() + bytes.size(); at < end;) {
        ++number;
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
        if (!lineEnd) lineEnd = end;
        const char* content = at;
        const char* contentEnd = ContentEnd(content, lineEnd);
        at = lineEnd + 1;
        if (contentEnd > content && contentEnd[-1] == '\\') {
            // The space in place of the "\" keeps words apart: "f 1 2\" followed by "3" reads as
            // "f 1 2 3".
            joined.append(content, contentEnd - 1).push_back(' ');
            if (at < end) continue;
            // The file ends on a "\", with nothing to continue it. This piece is already in
            // `joined`, so it is emptied here to keep it from being added twice.
            contentEnd = content;
        }
        if (!joined.empty()) {
            joined.append(content, contentEnd);
            content = joined.data();
            contentEnd = joined.data() + joined.size();
        }
        Line line(content, contentEnd);
        const std::string_view keyword = line.Word();
        MeshFileRead read = keyword.empty() ? MeshFileRead::Read : Statement(line, keyword, message);
        // Cleared only now, because the words of a continued statement point into it.
        joined.clear();
        // For a continued statement this is the number of its last line.
        if (read == MeshFileRead::Refused) message = "line " + std::to_string(number) + ": " + message;
        if (read != MeshFileRead::Read) return read;
        cancel.Step();
    }
    // This can be judged only after the last face, so hasNormals is set here and not in Face.
    if (facesWithNormals_ != 0 && facesWithNormals_ != faces_) {
        message = "faces with normals and faces without";
        return MeshFileRead::NotHandled;
    }
    mesh_.hasNormals = facesWithNormals_ != 0;
    return MeshFileRead::Read;
}

}  // namespace

// The mesh must come in empty: nothing is cleared, and indices are resolved by the sizes of its
// lists.
MeshFileRead ReadObjMesh(std::string_view bytes, FileMesh& mesh, std::string& message) {
    return ObjParser(mesh).Parse(bytes, message);
}

}  // namespace XSI::host::mesh_file
