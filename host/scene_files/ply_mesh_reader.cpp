/*
 * Parses a PLY file held in memory into mesh data. The header is read first and yields a list of
 * elements with typed properties, which then drives the reading of the body, value by value, in
 * ascii or little-endian binary. Positions and polygons go directly into the mesh, while normals
 * and texture coordinates are held per vertex and spread over the polygon corners at the end, so
 * the elements may come in either order. An error stops the reading, and the entry function then
 * empties the mesh.
 */
#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#include "scene_files/mesh_file_reader.h"
#include "scene_files/mesh_file_tokens.h"

namespace XSI::host {
namespace {

enum class Scalar { Int8, UInt8, Int16, UInt16, Int32, UInt32, Float32, Float64 };

// Each type has two accepted spellings. An unknown name gives no value, and the header parser
// turns that into an error.
std::optional<Scalar> ScalarNamed(std::string_view name) {
    if (name == "char" || name == "int8") return Scalar::Int8;
    if (name == "uchar" || name == "uint8") return Scalar::UInt8;
    if (name == "short" || name == "int16") return Scalar::Int16;
    if (name == "ushort" || name == "uint16") return Scalar::UInt16;
    if (name == "int" || name == "int32") return Scalar::Int32;
    if (name == "uint" || name == "uint32") return Scalar::UInt32;
    if (name == "float" || name == "float32") return Scalar::Float32;
    if (name == "double" || name == "float64") return Scalar::Float64;
    return std::nullopt;
}

// The width in bytes of a value in a binary body; ascii reading does not use it.
size_t SizeOf(Scalar scalar) {
    switch (scalar) {
        case Scalar::Int8:
        case Scalar::UInt8: return 1;
        case Scalar::Int16:
        case Scalar::UInt16: return 2;
        case Scalar::Int32:
        case Scalar::UInt32:
        case Scalar::Float32: return 4;
        case Scalar::Float64: return 8;
    }
    return 1;
}

bool IsInteger(Scalar scalar) { return scalar != Scalar::Float32 && scalar != Scalar::Float64; }

// For a list, "type" is the type of the items and "countType" that of the length in front of them.
// A plain property ignores "countType".
struct Property {
    std::string name;
    Scalar type = Scalar::Float32;
    bool isList = false;
    Scalar countType = Scalar::UInt8;
};

// The properties keep their header order, which is also the order of the values in each item of
// the body.
struct Element {
    std::string name;
    uint64_t count = 0;
    std::vector<Property> properties;

    // Gives the position in the list, or -1 if absent; with a repeated name the first one counts.
    int Find(std::string_view property) const {
        for (size_t i = 0; i < properties.size(); ++i) {
            if (properties[i].name == property) return static_cast<int>(i);
        }
        return -1;
    }
};

// The values of the body, one after another, in the file's encoding.
class BodyReader {
public:
    // Only a view is kept, so the file data must outlive the reader. Each read shortens the view
    // from the front, and there is no way back.
    BodyReader(std::string_view body, bool binary) : body_(body), binary_(binary) {}

    // Hands every type back as a double, which holds each integer of up to 32 bits exactly. False
    // means that the data ended or did not hold a fitting value.
    bool Next(Scalar type, double& out) {
        if (!binary_) {
            std::string_view word = NextWord(body_);
            // In ascii the declared type only chooses between the integer and the real parser.
            if (IsInteger(type)) {
                int64_t integer = 0;
                if (!ParseInteger(word, integer)) return false;
                out = static_cast<double>(integer);
                return true;
            }
            return ParseReal(word, out);
        }
        size_t size = SizeOf(type);
        if (body_.size() < size) return false;
        // Eight bytes fit the widest type, Float64.
        unsigned char bytes[8];
        std::memcpy(bytes, body_.data(), size);
        body_.remove_prefix(size);
        // The file's bytes are little-endian, so a big-endian machine must turn them round first.
        // The UInt16 300 is stored as 2C 01.
        if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + size);
        switch (type) {
            case Scalar::Int8: out = Load<int8_t>(bytes); break;
            case Scalar::UInt8: out = Load<uint8_t>(bytes); break;
            case Scalar::Int16: out = Load<int16_t>(bytes); break;
            case Scalar::UInt16: out = Load<uint16_t>(bytes); break;
            case Scalar::Int32: out = Load<int32_t>(bytes); break;
            case Scalar::UInt32: out = Load<uint32_t>(bytes); break;
            case Scalar::Float32: out = Load<float>(bytes); break;
            case Scalar::Float64: out = Load<double>(bytes); break;
        }
        // Infinities and NaN count as unreadable, which keeps them out of the positions and out of
        // the index and count conversions.
        return std::isfinite(out);
    }

private:
    template <typename T>
    static double Load(const unsigned char* bytes) {
        T value;
        // Copying the bytes avoids reading a T through a pointer of another type.
        std::memcpy(&value, bytes, sizeof value);
        return static_cast<double>(value);
    }

    std::string_view body_;
    bool binary_;
};

class PlyReader {
public:
    PlyReader(MeshData& mesh, std::string& error) : mesh_(mesh), error_(error) {}

    bool Read(std::string_view data) {
        std::string_view body;
        bool binary = false;
        if (!Header(data, body, binary)) return false;
        // The vertex count is taken from the header before the body is read, because a face
        // element placed ahead of the vertices already needs it for its index check.
        auto vertex = std::find_if(elements_.begin(), elements_.end(), [](const Element& e) { return e.name == "vertex"; });
        if (vertex == elements_.end()) return Fail("the file has no vertex element");
        vertexCount_ = vertex->count;
        BodyReader reader(body, binary);
        // Elements that the mesh does not use are read as well: the body holds no offsets, so the
        // next element is found only by consuming the one before it.
        for (const Element& element : elements_) {
            if (!ReadElement(reader, element)) return false;
        }
        return Finish();
    }

private:
    // Returns false so that a caller can store the message and leave in one statement.
    bool Fail(const std::string& what) {
        error_ = what;
        return false;
    }

    // Takes one line at a time off the front of the data, so whatever remains after end_header is
    // the body.
    bool Header(std::string_view data, std::string_view& body, bool& binary) {
        size_t lineNumber = 0;
        bool formatSeen = false;
        for (;;) {
            size_t end = data.find('\n');
            // Each header line needs its newline, end_header included, even if no body follows.
            if (end == std::string_view::npos) return Fail("the header has no end_header line");
            std::string_view line = data.substr(0, end);
            data.remove_prefix(end + 1);
            ++lineNumber;
            // Accepts files with CR LF line ends.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // Captures by reference, so a message carries the number of the current line.
            auto fail = [&](const std::string& what) { return Fail("line " + std::to_string(lineNumber) + ": " + what); };
            std::string_view rest = line;
            std::string_view keyword = NextWord(rest);
            if (lineNumber == 1) {
                if (keyword != "ply" || !NextWord(rest).empty()) return fail("expected \"ply\"");
                continue;
            }
            if (keyword == "format") {
                std::string_view format = NextWord(rest);
                if (format == "ascii") binary = false;
                else if (format == "binary_little_endian") binary = true;
                else return fail("unsupported format \"" + std::string(format) + "\" (expected ascii or binary_little_endian)");
                formatSeen = true;
            } else if (keyword == "element") {
                Element element;
                element.name = std::string(NextWord(rest));
                int64_t count = 0;
                // A count of 0 is allowed; the element is then declared but has no items.
                if (element.name.empty() || !ParseInteger(NextWord(rest), count) || count < 0) {
                    return fail("expected \"element <name> <count>\"");
                }
                element.count = static_cast<uint64_t>(count);
                elements_.push_back(std::move(element));
            } else if (keyword == "property") {
                if (elements_.empty()) return fail("a property before any element");
                Property property;
                std::string_view type = NextWord(rest);
                if (type == "list") {
                    property.isList = true;
                    std::optional<Scalar> countType = ScalarNamed(NextWord(rest));
                    std::optional<Scalar> itemType = ScalarNamed(NextWord(rest));
                    // A list length has to be an integer type, while the items may also be reals.
                    if (!countType || !itemType || !IsInteger(*countType)) {
                        return fail("expected \"property list <integer type> <type> <name>\"");
                    }
                    property.countType = *countType;
                    property.type = *itemType;
                } else {
                    std::optional<Scalar> scalar = ScalarNamed(type);
                    if (!scalar) return fail("unknown property type \"" + std::string(type) + "\"");
                    property.type = *scalar;
                }
                property.name = std::string(NextWord(rest));
                if (property.name.empty()) return fail("expected a property name");
                // A property belongs to the element declared last, which is why one before any
                // element is refused.
                elements_.back().properties.push_back(std::move(property));
            } else if (keyword == "end_header") {
                // Without the format line it would be unknown how to read the body.
                if (!formatSeen) return fail("end_header before the format line");
                body = data;
                // Blank lines, comments and obj_info fall through and are ignored; any other
                // keyword is an error.
                return true;
            } else if (keyword != "comment" && keyword != "obj_info" && !keyword.empty()) {
                return fail("unknown header line \"" + std::string(keyword) + "\"");
            }
        }
    }

    // Where the vertex element keeps what the mesh needs (-1 for absent).
    struct VertexLayout {
        int x = -1, y = -1, z = -1;
        int nx = -1, ny = -1, nz = -1;
        int u = -1, v = -1;
    };

    // Texture coordinates go by several names. The first pair with both names present wins, so a
    // vertex with u, s and t uses s and t.
    VertexLayout LayoutOf(const Element& element) {
        VertexLayout layout;
        layout.x = element.Find("x");
        layout.y = element.Find("y");
        layout.z = element.Find("z");
        layout.nx = element.Find("nx");
        layout.ny = element.Find("ny");
        layout.nz = element.Find("nz");
        const char* pairs[][2] = {{"u", "v"}, {"s", "t"}, {"texture_u", "texture_v"}, {"texture_s", "texture_t"}};
        for (const auto& pair : pairs) {
            if (element.Find(pair[0]) >= 0 && element.Find(pair[1]) >= 0) {
                layout.u = element.Find(pair[0]);
                layout.v = element.Find(pair[1]);
                break;
            }
        }
        return layout;
    }

    // Reads all items of one element and keeps only what the mesh needs. Properties are found by
    // position, so they may stand in any order and have unknown ones between them.
    bool ReadElement(BodyReader& reader, const Element& element) {
        bool isVertex = element.name == "vertex";
        bool isFace = element.name == "face";
        VertexLayout layout;
        int indices = -1;
        if (isVertex) {
            layout = LayoutOf(element);
            if (layout.x < 0 || layout.y < 0 || layout.z < 0) return Fail("the vertex element has no x, y and z");
            // A list never fills its slot in "values", so a coordinate declared as a list would
            // come out as 0.
            for (int p : {layout.x, layout.y, layout.z}) {
                if (element.properties[static_cast<size_t>(p)].isList) return Fail("vertex x, y and z must not be lists");
            }
            // Normals count only if all three components are there; a partial set is read and
            // dropped.
            hasNormals_ = layout.nx >= 0 && layout.ny >= 0 && layout.nz >= 0;
            hasUVs_ = layout.u >= 0;
        }
        if (isFace) {
            // Both names for the index list are in use, and the plural is tried first.
            indices = element.Find("vertex_indices");
            if (indices < 0) indices = element.Find("vertex_index");
            if (indices < 0 || !element.properties[static_cast<size_t>(indices)].isList) {
                return Fail("the face element has no vertex_indices list");
            }
        }
        // One slot for each property, reused from item to item. The slots of list properties stay
        // 0.
        std::vector<double> values(element.properties.size());
        for (uint64_t item = 0; item < element.count; ++item) {
            auto fail = [&](const std::string& what) {
                return Fail(element.name + " " + std::to_string(item) + ": " + what);
            };
            for (size_t p = 0; p < element.properties.size(); ++p) {
                const Property& property = element.properties[p];
                if (!property.isList) {
                    if (!reader.Next(property.type, values[p])) return fail("cannot read " + property.name + ": the data ends or holds no number there");
                    continue;
                }
                double count = 0.0;
                if (!reader.Next(property.countType, count) || count < 0) return fail("cannot read the length of " + property.name);
                // Other lists must still be read item by item to reach the next property, but
                // their values are dropped.
                bool keep = isFace && static_cast<int>(p) == indices;
                if (keep && count < 3) {
                    return fail("expected at least 3 vertex indices, got " + std::to_string(static_cast<int64_t>(count)));
                }
                for (int64_t i = 0; i < static_cast<int64_t>(count); ++i) {
                    double index = 0.0;
                    if (!reader.Next(property.type, index)) return fail("cannot read item " + std::to_string(i) + " of " + property.name);
                    if (!keep) continue;
                    // Items may be declared as reals, hence the test for a whole number. With 8
                    // vertices the valid indices are 0 to 7. Finish relies on this check when it
                    // indexes by vertex.
                    if (index != std::trunc(index) || index < 0 || index >= static_cast<double>(vertexCount_)) {
                        return fail("vertex index " + std::to_string(static_cast<int64_t>(index)) + " is out of range (" +
                                    std::to_string(vertexCount_) + " vertices)");
                    }
                    mesh_.polygonVertices.push_back(static_cast<int32_t>(index));
                }
                // Sizes and indices run in parallel: a quad followed by a triangle gives sizes 4
                // and 3 and seven entries in polygonVertices.
                if (keep) mesh_.polygonSizes.push_back(static_cast<int32_t>(count));
            }
            // The vertex is stored only after its whole row has been read, since x, y and z can be
            // anywhere in it.
            if (isVertex) {
                auto at = [&](int p) { return values[static_cast<size_t>(p)]; };
                mesh_.positions.push_back({at(layout.x), at(layout.y), at(layout.z)});
                if (hasNormals_) normals_.push_back({at(layout.nx), at(layout.ny), at(layout.nz)});
                if (hasUVs_) uvs_.push_back({at(layout.u), at(layout.v), 0.0});
            }
        }
        return true;
    }

    // Copies the vertex data to each polygon corner, in the order of polygonVertices. A vertex
    // shared by three polygons has its normal copied three times. This has to wait until all
    // elements are read, as faces may come before the vertices they refer to.
    bool Finish() {
        if (hasNormals_) {
            for (int32_t vertex : mesh_.polygonVertices) mesh_.nodeNormals.push_back(normals_[static_cast<size_t>(vertex)]);
        }
        if (hasUVs_) {
            for (int32_t vertex : mesh_.polygonVertices) mesh_.nodeUVs.push_back(uvs_[static_cast<size_t>(vertex)]);
        }
        return true;
    }

    // The mesh and the error text belong to the caller and must outlive this reader.
    MeshData& mesh_;
    std::string& error_;
    std::vector<Element> elements_;
    uint64_t vertexCount_ = 0;
    bool hasNormals_ = false;
    bool hasUVs_ = false;
    // One entry per vertex, filled only if the matching flag is set.
    std::vector<Vec3> normals_;
    std::vector<Vec3> uvs_;
};

}  // namespace

// The mesh is cleared at the start because the reader only appends, and again on failure so that
// the caller never gets a partial one. The error text is written on failure only.
bool ReadPlyMesh(std::string_view data, MeshData& mesh, std::string& error) {
    mesh = MeshData();
    PlyReader reader(mesh, error);
    if (reader.Read(data)) return true;
    mesh = MeshData();
    return false;
}

}  // namespace XSI::host
