// PLY files: ReadPlyMesh (mesh_file_reading.h).
#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

#include "mesh_files/mesh_file_reading.h"
#include "mesh_files/parallel_pieces.h"
#include "mesh_files/ply_header.h"
#include "scene_files/load_cancel.h"

namespace XSI::host::mesh_file {
namespace {

// What a vertex property gives the mesh.
enum class Role { Skip, X, Y, Z, NX, NY, NZ, U, V };

// Several names share a role ("u", "s", "texture_u" and "tx" are all U), and the match is exact,
// case included. Any other name, such as "red", gives Skip: its value is still read, to keep the
// place in the row, and then dropped.
Role RoleOf(const std::string& name) {
    static const std::pair<const char*, Role> kNames[] = {
        {"x", Role::X},   {"y", Role::Y},   {"z", Role::Z},         {"nx", Role::NX},        {"ny", Role::NY},
        {"nz", Role::NZ}, {"u", Role::U},   {"s", Role::U},         {"texture_u", Role::U},  {"tx", Role::U},
        {"v", Role::V},   {"t", Role::V},   {"texture_v", Role::V}, {"ty", Role::V},
    };
    for (const auto& [known, role] : kNames) {
        if (name == known) return role;
    }
    return Role::Skip;
}

// Copies the bytes rather than casting the pointer, as they need not be aligned for T. A double
// holds each of the 8, 16 and 32-bit integers exactly, so one return type serves all the property
// types.
template <typename T>
double Get(const unsigned char* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return static_cast<double>(value);
}

// A binary value of the file's byte order.
double BinaryValue(PlyType type, const char* at, bool bigEndian) {
    // The caller has already made sure that this many bytes remain at `at`.
    const size_t size = SizeOf(type);
    unsigned char bytes[8];
    std::memcpy(bytes, at, size);
    if (bigEndian) std::reverse(bytes, bytes + size);
    switch (type) {
        case PlyType::Int8: return Get<int8_t>(bytes);
        case PlyType::UInt8: return Get<uint8_t>(bytes);
        case PlyType::Int16: return Get<int16_t>(bytes);
        case PlyType::UInt16: return Get<uint16_t>(bytes);
        case PlyType::Int32: return Get<int32_t>(bytes);
        case PlyType::UInt32: return Get<uint32_t>(bytes);
        case PlyType::Float32: return Get<float>(bytes);
        case PlyType::Float64: return Get<double>(bytes);
    }
    return 0;
}

// The values of a PLY body one by one, binary or ASCII; false from a read at the end of the file.
class BodyCursor {
public:
    // The cursor keeps pointers into the body and owns nothing, so the file's bytes must outlive
    // it.
    BodyCursor(std::string_view body, PlyFormat format) : at_(body.data()), end_(body.data() + body.size()), format_(format) {}

    // A false return has two causes, which Fault() tells apart: it is empty when the bytes ran out
    // and filled when an ASCII word is no number. Short builds its message from that difference.
    bool Read(PlyType type, double& value) {
        if (format_ == PlyFormat::Ascii) return ReadText(type, value);
        const size_t size = SizeOf(type);
        if (static_cast<size_t>(end_ - at_) < size) return false;
        value = BinaryValue(type, at_, format_ == PlyFormat::BinaryBigEndian);
        at_ += size;
        return true;
    }

    size_t Left() const { return static_cast<size_t>(end_ - at_); }
    PlyFormat Format() const { return format_; }
    // The bytes not yet read, and a step over some of them (binary bodies).
    const char* At() const { return at_; }
    // Moves without a check of its own; the callers first prove that the bytes are there.
    void Skip(size_t bytes) { at_ += bytes; }
    const std::string& Fault() const { return fault_; }

private:
    bool ReadText(PlyType type, double& value) {
        while (at_ < end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\r' || *at_ == '\n')) ++at_;
        // Line ends were skipped like blanks, so an ASCII row may span lines or share one. Running
        // out here leaves the fault empty, which means the file ended.
        if (at_ == end_) return false;
        const char* start = at_;
        // from_chars takes no leading plus, so "+5" is read from the 5 on.
        if (*start == '+') ++start;
        std::from_chars_result read{};
        if (type == PlyType::Float32) {
            // Read as a float at once: going through a double would round twice and could give a
            // neighbouring value.
            float single = 0;
            read = std::from_chars(start, end_, single);
            value = single;
        } else if (type == PlyType::Float64) {
            read = std::from_chars(start, end_, value);
        } else {
            // Integer properties take whole numbers only: "3.0" stops at the point and is refused
            // by the check below.
            int64_t integer = 0;
            read = std::from_chars(start, end_, integer);
            value = static_cast<double>(integer);
        }
        // The number has to end where the word does. "12abc" reads as 12 but stops at the a, so it
        // is a fault and not a 12 followed by something else.
        const bool ended = read.ptr == end_ || *read.ptr == ' ' || *read.ptr == '\t' || *read.ptr == '\r' || *read.ptr == '\n';
        if (read.ec != std::errc() || !ended) {
            // Limits the quoted word, so that a long run of text without blanks does not end up
            // whole in the message.
            const char* stop = start;
            while (stop < end_ && stop < start + 40 && *stop != ' ' && *stop != '\n' && *stop != '\r') ++stop;
            fault_ = "expected a number, got \"" + std::string(at_, stop) + "\"";
            return false;
        }
        at_ = read.ptr;
        return true;
    }

    const char* at_;
    const char* end_;
    PlyFormat format_;
    std::string fault_;
};

// Where the vertex and face elements stand and what their properties give.
struct Layout {
    // Positions in the header's element list, with SIZE_MAX for not found yet; FindLayout also
    // uses that value to notice a second element of the same name.
    size_t vertex = SIZE_MAX, face = SIZE_MAX;
    // One entry for each property, Skip included, so that roles[p] belongs to properties[p].
    std::vector<Role> roles;  // of the vertex element's properties
    size_t indexList = SIZE_MAX;  // of the face element's properties
    bool normals = false, uvs = false;
};

// Checks everything the row readers take for granted. Refused is for a file without a vertex or
// face element, NotHandled for arrangements this reader does not take, and Read means only that
// the layout is usable, as no row has been read yet.
MeshFileRead FindLayout(const PlyHeader& header, Layout& layout, std::string& message) {
    for (size_t e = 0; e < header.elements.size(); ++e) {
        const std::string& name = header.elements[e].name;
        if (name != "vertex" && name != "face") continue;
        size_t& slot = name == "vertex" ? layout.vertex : layout.face;
        if (slot != SIZE_MAX) return message = "more than one " + name + " element", MeshFileRead::NotHandled;
        slot = e;
    }
    if (layout.vertex == SIZE_MAX) return message = "the PLY file has no vertex element", MeshFileRead::Refused;
    if (layout.face == SIZE_MAX) return message = "the file holds no polygon", MeshFileRead::Refused;
    if (layout.face < layout.vertex) return message = "the faces come before the vertices", MeshFileRead::NotHandled;
    // One counter per Role, indexed by its value: a new role needs a larger array.
    int seen[9] = {};
    for (const PlyProperty& property : header.elements[layout.vertex].properties) {
        // A list would make the rows differ in length, while the vertex readers count on one value
        // per property and, in binary, on one row size.
        if (property.list) return message = "a list among the vertex properties", MeshFileRead::NotHandled;
        const Role role = RoleOf(property.name);
        // With both "u" and "s" present, for example, the later value would overwrite the earlier
        // one.
        if (role != Role::Skip && seen[static_cast<int>(role)]++) return message = "two vertex properties of one meaning", MeshFileRead::NotHandled;
        layout.roles.push_back(role);
        // One component is enough to ask for the array; those the file lacks stay at the zero they
        // start with.
        layout.normals = layout.normals || role == Role::NX || role == Role::NY || role == Role::NZ;
        layout.uvs = layout.uvs || role == Role::U || role == Role::V;
    }
    if (!seen[int(Role::X)] || !seen[int(Role::Y)] || !seen[int(Role::Z)]) return message = "no x, y and z vertex properties", MeshFileRead::NotHandled;
    const std::vector<PlyProperty>& faceProperties = header.elements[layout.face].properties;
    for (size_t p = 0; p < faceProperties.size(); ++p) {
        // Single values in a face row are allowed and stepped over. Of lists, exactly one is
        // accepted, and it must hold the vertex indices.
        if (!faceProperties[p].list) continue;
        const bool indices = faceProperties[p].name == "vertex_indices" || faceProperties[p].name == "vertex_index";
        if (!indices || layout.indexList != SIZE_MAX) return message = "the face list \"" + faceProperties[p].name + "\"", MeshFileRead::NotHandled;
        layout.indexList = p;
    }
    if (layout.indexList == SIZE_MAX) return message = "faces without a vertex_indices list", MeshFileRead::NotHandled;
    return MeshFileRead::Read;
}

}  // namespace

namespace {

// What a row that cannot be read says.
std::string Short(const BodyCursor& body, const PlyElement& element, uint64_t row) {
    // Rows are numbered from 0, so a file that stops in the third of three vertices "ends in
    // vertex 2 of the 3 its header declares".
    if (!body.Fault().empty()) return element.name + " " + std::to_string(row) + ": " + body.Fault();
    return "the file ends in " + element.name + " " + std::to_string(row) + " of the " + std::to_string(element.count) +
           " its header declares";
}

// Where a vertex property's value goes.
void Place(Role role, float value, std::array<float, 3>& position, float* normal, float* uv) {
    // `normal` and `uv` must be writable even when the mesh has no such array; the callers then
    // pass a scratch buffer.
    switch (role) {
        case Role::X: position[0] = value; break;
        case Role::Y: position[1] = value; break;
        case Role::Z: position[2] = value; break;
        case Role::NX: normal[0] = value; break;
        case Role::NY: normal[1] = value; break;
        case Role::NZ: normal[2] = value; break;
        case Role::U: uv[0] = value; break;
        case Role::V: uv[1] = value; break;
        case Role::Skip: break;
    }
}

// Binary vertex rows are all of one size: they are read straight from their bytes, on every core.
bool ReadBinaryVertices(BodyCursor& body, const PlyElement& element, const Layout& layout, FileMesh& mesh, std::string& error) {
    // Float x, y and z followed by a uchar give the offsets 0, 4, 8 and 12 and a row of 13 bytes.
    std::vector<size_t> offsets;
    size_t rowSize = 0;
    for (const PlyProperty& property : element.properties) {
        offsets.push_back(rowSize);
        rowSize += SizeOf(property.type);
    }
    // Checked again because lists in earlier elements may have used more than the header check
    // counted. Dividing avoids an overflowing product. With 30 bytes left and rows of 12, two rows
    // are whole, so three declared vertices fail at vertex 2.
    if (element.count > body.Left() / std::max<size_t>(rowSize, 1)) {
        error = Short(body, element, body.Left() / std::max<size_t>(rowSize, 1));
        return false;
    }
    const char* rows = body.At();
    const bool bigEndian = body.Format() == PlyFormat::BinaryBigEndian;
    // Needs no lock: the arrays already have their full size and each piece writes only its own
    // rows. The cancel check and the scratch buffer are made inside the piece, so threads do not
    // share them.
    ForEachPiece(element.count, [&](size_t begin, size_t end) {
        scene_file::CancelCheck cancel;
        float ignored[3];
        for (size_t row = begin; row < end; ++row) {
            const char* at = rows + row * rowSize;
            float* normal = layout.normals ? mesh.normals[row].data() : ignored;
            float* uv = layout.uvs ? mesh.uvs[row].data() : ignored;
            for (size_t p = 0; p < offsets.size(); ++p) {
                const float value = static_cast<float>(BinaryValue(element.properties[p].type, at + offsets[p], bigEndian));
                Place(layout.roles[p], value, mesh.positions[row], normal, uv);
            }
            cancel.Step();
        }
    });
    // Only now does the cursor move, past all the rows at once; the check above showed that they
    // fit.
    body.Skip(element.count * rowSize);
    return true;
}

bool ReadVertices(BodyCursor& body, const PlyElement& element, const Layout& layout, FileMesh& mesh, std::string& error) {
    // Sized in full beforehand, since the binary rows are written by index from several threads.
    // The x, y and z that FindLayout asks for cost at least a byte each, so CheckPlyBodySize has
    // bounded this count by the file's size.
    mesh.positions = ZeroedArray<std::array<float, 3>>(element.count);
    if (layout.normals) mesh.normals = ZeroedArray<std::array<float, 3>>(element.count);
    if (layout.uvs) mesh.uvs = ZeroedArray<std::array<float, 3>>(element.count);
    if (body.Format() != PlyFormat::Ascii) return ReadBinaryVertices(body, element, layout, mesh, error);
    scene_file::CancelCheck cancel;
    float ignored[3];
    // ASCII rows vary in length, so where one starts is known only once the row before it is read:
    // this goes in order on one thread.
    for (uint64_t row = 0; row < element.count; ++row) {
        float* normal = layout.normals ? mesh.normals[row].data() : ignored;
        float* uv = layout.uvs ? mesh.uvs[row].data() : ignored;
        for (size_t p = 0; p < element.properties.size(); ++p) {
            double value = 0;
            if (!body.Read(element.properties[p].type, value)) return error = Short(body, element, row), false;
            Place(layout.roles[p], static_cast<float>(value), mesh.positions[row], normal, uv);
        }
        cancel.Step();
    }
    return true;
}

// The rows of an element whose values are not kept; a list's count says how many items follow.
bool SkipRows(BodyCursor& body, const PlyElement& element, std::string& error) {
    // Such rows take no bytes, so the size check puts no limit on their count; looping over them
    // could take very long for nothing.
    if (element.properties.empty()) return true;  // rows of nothing
    scene_file::CancelCheck cancel;
    for (uint64_t row = 0; row < element.count; ++row) {
        for (const PlyProperty& property : element.properties) {
            double value = 0;
            if (!body.Read(property.list ? property.countType : property.type, value)) return error = Short(body, element, row), false;
            // The count is copied before the loop because the items are read into the same
            // `value`. A single value gets a count of 0 and a negative count also reads no items.
            for (double item = 0, count = property.list ? value : 0; item < count; ++item) {
                if (!body.Read(property.type, value)) return error = Short(body, element, row), false;
            }
        }
        cancel.Step();
    }
    return true;
}

// One face row of a binary body at `at` (within `end`): the corners of the index list, the other
// values stepped over. Null when the row runs past the end.
const char* BinaryFace(const char* at, const char* end, const PlyElement& element, size_t indexList, bool bigEndian,
                       FileMesh& mesh, uint32_t& corners) {
    for (size_t p = 0; p < element.properties.size(); ++p) {
        const PlyProperty& property = element.properties[p];
        const size_t countSize = SizeOf(property.list ? property.countType : property.type);
        // Compares what is left with what is needed, so no pointer past the end is ever formed.
        if (static_cast<size_t>(end - at) < countSize) return nullptr;
        if (!property.list) {
            at += countSize;
            continue;
        }
        const double count = BinaryValue(property.countType, at, bigEndian);
        at += countSize;
        const size_t itemSize = SizeOf(property.type);
        // The limit is the number of whole items that still fit: with 11 bytes left and 4-byte
        // indices that is 2, so a count of 3 gives null before any corner is added.
        if (count < 0 || count > static_cast<double>(static_cast<size_t>(end - at) / itemSize)) return nullptr;
        const auto items = static_cast<size_t>(count);
        if (p == indexList) {
            for (size_t c = 0; c < items; ++c, at += itemSize) {
                // Goes through a signed integer because casting a negative double straight to
                // unsigned is undefined; -1 becomes 4294967295, the same value the plain loop gets
                // from the raw bits.
                mesh.corners.push_back(static_cast<uint32_t>(static_cast<int64_t>(BinaryValue(property.type, at, bigEndian))));
            }
            corners = static_cast<uint32_t>(items);
        } else {
            at += items * itemSize;
        }
    }
    return at;
}

// The common face row of binary files (a byte count, then 32-bit indices of the machine's order,
// and nothing else): read in one tight loop. False when the rows are not all of that form or run
// past the end: the general reading then takes them from the start.
bool ReadPlainFaces(BodyCursor& body, const PlyElement& element, FileMesh& mesh) {
    // There is a first property, as FindLayout found the index list in this element.
    const PlyProperty& list = element.properties.front();
    const bool plain = element.properties.size() == 1 && list.list && list.countType == PlyType::UInt8 &&
                       (list.type == PlyType::Int32 || list.type == PlyType::UInt32) &&
                       (body.Format() == PlyFormat::BinaryBigEndian) == (std::endian::native == std::endian::big);
    if (!plain) return false;
    const char* at = body.At();
    const char* end = at + body.Left();
    scene_file::CancelCheck cancel;
    for (uint64_t row = 0; row < element.count; ++row) {
        if (at == end) return false;
        // Through unsigned char, as a plain char could turn counts from 128 on into negative
        // numbers.
        const auto count = static_cast<unsigned char>(*at++);
        if (static_cast<size_t>(end - at) < count * size_t{4}) return false;
        for (unsigned c = 0; c < count; ++c, at += 4) {
            uint32_t index;
            // The count byte before the indices leaves them unaligned, hence the copy. A
            // triangle's row is 1 + 3 * 4 = 13 bytes.
            std::memcpy(&index, at, 4);
            mesh.corners.push_back(index);
        }
        mesh.polygonSizes.push_back(count);
        cancel.Step();
    }
    // The cursor moves only on success. After a false return it still stands at the first face,
    // though the mesh may hold some rows already.
    body.Skip(static_cast<size_t>(at - body.At()));
    return true;
}

bool ReadFaces(BodyCursor& body, const PlyElement& element, size_t indexList, FileMesh& mesh, std::string& error) {
    // Room for triangles, a first guess only: larger polygons make the corners grow as they are
    // added. Each face has at least a list count in the body, so the size check has bounded this
    // number too.
    ReservePrefaulted(mesh.polygonSizes, element.count);
    ReservePrefaulted(mesh.corners, element.count * 3);
    const bool binary = body.Format() != PlyFormat::Ascii;
    if (binary && ReadPlainFaces(body, element, mesh)) return true;
    // Drops what the plain loop added before it gave up, or those faces would appear twice. The
    // reserved room stays. For a file cut short, this second reading also finds the row to name in
    // the message.
    mesh.polygonSizes.clear();
    mesh.corners.clear();
    scene_file::CancelCheck cancel;
    for (uint64_t row = 0; row < element.count; ++row) {
        if (binary) {
            uint32_t corners = 0;
            const char* end = body.At() + body.Left();
            const char* next = BinaryFace(body.At(), end, element, indexList, body.Format() == PlyFormat::BinaryBigEndian, mesh, corners);
            // The cursor has not moved and a binary body sets no fault, so the message says that
            // the file ends in this row.
            if (!next) return error = Short(body, element, row), false;
            body.Skip(static_cast<size_t>(next - body.At()));
            mesh.polygonSizes.push_back(corners);
            cancel.Step();
            continue;
        }
        for (size_t p = 0; p < element.properties.size(); ++p) {
            const PlyProperty& property = element.properties[p];
            double value = 0;
            if (!body.Read(property.list ? property.countType : property.type, value)) return error = Short(body, element, row), false;
            if (!property.list) continue;
            if (value < 0) return error = "face " + std::to_string(row) + ": a list of " + std::to_string(value) + " corners", false;
            const auto count = static_cast<uint64_t>(value);
            // Each item needs at least one character, so a count above the bytes left cannot be
            // met and is refused before any item is read.
            if (count > body.Left()) return error = Short(body, element, row), false;
            for (uint64_t c = 0; c < count; ++c) {
                if (!body.Read(property.type, value)) return error = Short(body, element, row), false;
                if (p == indexList) mesh.corners.push_back(static_cast<uint32_t>(static_cast<int64_t>(value)));
            }
            // A face with no corners gets its entry too, so there is one size per face and the
            // sizes add up to the number of corners.
            if (p == indexList) mesh.polygonSizes.push_back(static_cast<uint32_t>(count));
        }
        cancel.Step();
    }
    return true;
}

}  // namespace

// The steps depend on their order: the size check comes before any array is made from the header's
// counts, and the layout check before any row is read. On Refused the mesh may hold part of the
// data.
MeshFileRead ReadPlyMesh(std::string_view bytes, FileMesh& mesh, std::string& message) {
    PlyHeader header;
    if (!ReadPlyHeader(bytes, header, message)) return MeshFileRead::Refused;
    const std::string_view bodyText = bytes.substr(header.bodyOffset);
    if (!CheckPlyBodySize(header, bodyText.size(), message)) return MeshFileRead::Refused;
    Layout layout;
    if (const MeshFileRead found = FindLayout(header, layout, message); found != MeshFileRead::Read) return found;

    BodyCursor body(bodyText, header.format);
    // The body holds the elements in the order of the header, so those the mesh does not use must
    // still be read through to reach the next.
    for (size_t e = 0; e < header.elements.size(); ++e) {
        const PlyElement& element = header.elements[e];
        const bool read = e == layout.vertex ? ReadVertices(body, element, layout, mesh, message)
                          : e == layout.face ? ReadFaces(body, element, layout.indexList, mesh, message)
                                             : SkipRows(body, element, message);
        if (!read) return MeshFileRead::Refused;
    }
    // With lists, the exact size is known only now. Text after the last ASCII value is let
    // through, as even a final line end would count as left over.
    if (header.format != PlyFormat::Ascii && body.Left() != 0) {
        message = "the file holds " + std::to_string(body.Left()) + " bytes more than its PLY header declares";
        return MeshFileRead::Refused;
    }
    // Set last, so the flags change only when the whole file has been read.
    mesh.hasNormals = layout.normals;
    mesh.hasUVs = layout.uvs;
    return MeshFileRead::Read;
}

}  // namespace XSI::host::mesh_file
