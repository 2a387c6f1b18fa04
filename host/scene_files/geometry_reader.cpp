/*
 * Turns the JSON geometry of meshes, hair and point clouds into flat arrays and hands them to the
 * SceneBuilder. Most lists may arrive as an unexpanded block, which a bulk reader tries to take
 * straight from the text. When it stops, the item at fault is usually read alone so that its own
 * error is reported; if that item passes, the list is read again item by item. Members are read in
 * a fixed order, because later ones are checked against the counts of earlier ones.
 */
#include "scene_files/geometry_reader.h"

#include <algorithm>
#include <optional>

#include "scene_files/json_parsing.h"
#include "scene_files/mesh_file_reader.h"
#include "scene_files/number_blocks.h"

namespace XSI::host::scene_file {
namespace {

std::vector<Vec3> ReadVectors(const JsonAt& list, const std::string& what) {
    std::vector<Vec3> vectors;
    if (list.Raw().IsUnexpandedBlock()) {
        size_t fault = 0;
        if (ReadVectorBlock(list.Raw(), vectors, fault)) return vectors;
        // Reading the item alone is meant to raise the precise error. If the item is accepted
        // after all, control falls through to the item-by-item reading.
        list.BlockItemAt(fault).Vector3();  // says what is wrong with it
    }
    size_t count = list.RequireArray(what);
    // Drops whatever the block reader stored before it stopped; otherwise those vectors would
    // appear twice.
    vectors.clear();
    vectors.reserve(count);
    for (size_t i = 0; i < count; ++i) vectors.push_back(list.Item(i).Vector3());
    return vectors;
}

// One value per node: `expected` counts the nodes.
void RequireNodeCount(const JsonAt& list, size_t count, size_t expected, const char* what) {
    if (count != expected) {
        list.Fail("expected " + std::to_string(expected) + " " + what + " (one per node), got " + std::to_string(count));
    }
}

// The mesh of a mesh file; the files read for it join the scene's external files.
MeshData ReadMeshFileGeometry(SceneBuilder& builder, const JsonAt& file, const std::filesystem::path& baseFolder) {
    std::filesystem::path path = std::filesystem::path(file.String());
    // With the base folder /scenes, "meshes/a.obj" becomes /scenes/meshes/a.obj; an absolute path
    // is used as it is.
    if (path.is_relative()) path = baseFolder / path;
    MeshData mesh;
    std::string error;
    std::vector<std::string> filesRead;
    if (!ReadMeshFile(path.string(), mesh, error, &filesRead)) file.Fail("cannot read mesh file " + path.string() + ": " + error);
    // The reader may list several files for one mesh, and each is registered.
    for (const std::string& read : filesRead) builder.AddExternalFile(read, "Mesh");
    return mesh;
}

// One polygon: three or more indices of the mesh's positions.
void ReadPolygon(const JsonAt& polygon, MeshData& mesh) {
    // Appends the corners to one flat list and their number to polygonSizes: [0,1,2] and [2,1,3,4]
    // give the sizes 3, 4 and seven vertices. The positions must already be in the mesh, since the
    // indices are checked against them.
    size_t corners = polygon.RequireArray("vertex indices");
    if (corners < 3) polygon.Fail("expected at least 3 vertex indices, got " + std::to_string(corners));
    for (size_t c = 0; c < corners; ++c) {
        JsonAt index = polygon.Item(c);
        const JsonValue& value = index.Value();
        size_t positionCount = mesh.positions.size();
        // The sign is tested before the cast to unsigned, which would turn -1 into a huge number.
        // With 3 positions, 0 to 2 pass.
        bool inRange = value.IsInteger() && value.GetInt64() >= 0 && static_cast<uint64_t>(value.GetInt64()) < positionCount;
        if (!inRange) {
            // No positions is a case of its own because positionCount - 1 would wrap around.
            index.Expected(positionCount == 0 ? std::string("no vertex index (the mesh has no positions)")
                                              : "a vertex index from 0 to " + std::to_string(positionCount - 1));
        }
        mesh.polygonVertices.push_back(static_cast<int32_t>(value.GetInt64()));
    }
    mesh.polygonSizes.push_back(static_cast<int32_t>(corners));
}

// The first polygon of a block read that has fewer than three corners or an index past the
// positions; `parsed` when the block reads no further.
size_t FirstFaultyPolygon(const MeshData& mesh, size_t parsed) {
    // Works on the polygons stored so far, so a bad index in polygon 4 is found before a fault at
    // 10 where the block reader stopped, just as reading in order would find it.
    const size_t positionCount = mesh.positions.size();
    size_t corner = 0;
    for (size_t p = 0; p < mesh.polygonSizes.size(); ++p) {
        const auto size = static_cast<size_t>(mesh.polygonSizes[p]);
        if (size < 3) return p;
        for (size_t c = 0; c < size; ++c) {
            // The cast makes a negative index huge, so this one comparison catches both ends of
            // the range.
            if (static_cast<size_t>(mesh.polygonVertices[corner + c]) >= positionCount) return p;
        }
        // Start of the next polygon in the flat list: after sizes 3 and 4 it stands at 7.
        corner += size;
    }
    return parsed;
}

void ReadPolygons(const JsonAt& polygons, MeshData& mesh) {
    if (polygons.Raw().IsUnexpandedBlock()) {
        size_t fault = 0;
        const bool read = ReadIndexListBlock(polygons.Raw(), mesh.polygonSizes, mesh.polygonVertices, fault);
        const size_t faulty = FirstFaultyPolygon(mesh, read ? mesh.polygonSizes.size() : fault);
        // The test of `read` is needed too: a reader that stopped at item 5 with five polygons
        // stored would otherwise look complete.
        if (faulty == mesh.polygonSizes.size() && read) return;
        // ReadPolygon appends, so the arrays are emptied before it, and again after it in case the
        // polygon is accepted and the whole list is read from the start.
        mesh.polygonSizes.clear();
        mesh.polygonVertices.clear();
        ReadPolygon(polygons.BlockItemAt(faulty), mesh);  // says what is wrong with it
        mesh.polygonSizes.clear();
        mesh.polygonVertices.clear();
    }
    size_t count = polygons.RequireArray("polygons (vertex-index lists)");
    for (size_t p = 0; p < count; ++p) ReadPolygon(polygons.Item(p), mesh);
}

Vec3 ReadUV(const JsonAt& uv) {
    // The array test comes first, so Size is asked only of an array. Two numbers get w = 0: [0.5,
    // 0.25] gives 0.5, 0.25, 0.
    if (!uv.Raw().IsArray() || uv.Value().Size() < 2 || uv.Value().Size() > 3) {
        uv.Expected("an array of 2 or 3 numbers (u, v and optional w)");
    }
    return {uv.Item(0).Number(), uv.Item(1).Number(), uv.Value().Size() == 3 ? uv.Item(2).Number() : 0.0};
}

void ReadUVs(const JsonAt& uvs, MeshData& mesh) {
    const char* what = "[u, v] or [u, v, w] texture coordinates";
    if (uvs.Raw().IsUnexpandedBlock()) {
        size_t fault = 0;
        if (ReadTextureBlock(uvs.Raw(), mesh.nodeUVs, fault)) {
            RequireNodeCount(uvs, mesh.nodeUVs.size(), mesh.NodeCount(), "texture coordinates");
            return;
        }
        mesh.nodeUVs.clear();
        // The count is checked before the faulty item is read, so a wrong number of coordinates is
        // reported first, as in the item-by-item reading below.
        RequireNodeCount(uvs, BlockSize(uvs.Raw(), uvs.Path()), mesh.NodeCount(), "texture coordinates");
        ReadUV(uvs.BlockItemAt(fault));  // says what is wrong with it
    }
    size_t count = uvs.RequireArray(what);
    RequireNodeCount(uvs, count, mesh.NodeCount(), "texture coordinates");
    for (size_t i = 0; i < count; ++i) mesh.nodeUVs.push_back(ReadUV(uvs.Item(i)));
}

// A vertex colour: red, green, blue and an optional alpha (1).
std::array<float, 4> ReadColor(const JsonAt& color) {
    // Three numbers give an alpha of 1. Components are narrowed to float without a range check, so
    // values above 1 are kept.
    if (!color.Raw().IsArray() || color.Value().Size() < 3 || color.Value().Size() > 4) {
        color.Expected("an array of 3 or 4 numbers (red, green, blue and optional alpha)");
    }
    return {static_cast<float>(color.Item(0).Number()), static_cast<float>(color.Item(1).Number()),
            static_cast<float>(color.Item(2).Number()),
            color.Value().Size() == 4 ? static_cast<float>(color.Item(3).Number()) : 1.0f};
}

void ReadColors(const JsonAt& colors, MeshData& mesh) {
    // Colours have no bulk reader here and go item by item.
    size_t count = colors.RequireArray("[r, g, b] or [r, g, b, a] vertex colours");
    RequireNodeCount(colors, count, mesh.NodeCount(), "vertex colours");
    mesh.nodeColors.reserve(count);
    for (size_t i = 0; i < count; ++i) mesh.nodeColors.push_back(ReadColor(colors.Item(i)));
}

}  // namespace

void ReadMeshGeometry(SceneBuilder& builder, ObjectId object, const JsonAt& geometry,
                      const std::filesystem::path& baseFolder) {
    geometry.RequireObject({"positions", "polygons", "normals", "uvs", "colors", "file"});
    if (std::optional<JsonAt> file = geometry.Member("file")) {
        // Beside "file", a second member of whatever kind is refused, so a mesh comes wholly from
        // the file or wholly from the JSON.
        if (geometry.Value().Size() > 1) {
            file->Fail("expected either \"file\" or the mesh's positions, polygons, normals, uvs and colors, not both");
        }
        builder.SetMesh(object, ReadMeshFileGeometry(builder, *file, baseFolder));
        return;
    }
    // Positions come before polygons, whose indices are checked against them, and polygons before
    // normals, uvs and colours, whose counts must equal the node count. Absent members leave their
    // arrays empty.
    MeshData mesh;
    if (std::optional<JsonAt> positions = geometry.Member("positions")) {
        mesh.positions = ReadVectors(*positions, "[x, y, z] positions");
    }
    if (std::optional<JsonAt> polygons = geometry.Member("polygons")) ReadPolygons(*polygons, mesh);
    if (std::optional<JsonAt> normals = geometry.Member("normals")) {
        mesh.nodeNormals = ReadVectors(*normals, "[x, y, z] normals");
        RequireNodeCount(*normals, mesh.nodeNormals.size(), mesh.NodeCount(), "normals");
    }
    if (std::optional<JsonAt> uvs = geometry.Member("uvs")) ReadUVs(*uvs, mesh);
    if (std::optional<JsonAt> colors = geometry.Member("colors")) ReadColors(*colors, mesh);
    builder.SetMesh(object, std::move(mesh));
}

namespace {

// One radius per vertex, a list per strand as long as the strand.
std::vector<float> ReadHairRadii(const JsonAt& radii, const std::vector<int32_t>& strandSizes) {
    if (radii.Raw().IsUnexpandedBlock()) {
        std::vector<float> values;
        std::vector<int32_t> sizes;
        size_t fault = 0;
        // The block is taken only if its list lengths equal the strand sizes: strands of 3 and 2
        // vertices need lists of 3 and 2 radii, stored as five values in a row.
        if (ReadNumberListBlock(radii.Raw(), values, sizes, fault) && sizes == strandSizes) return values;
        // Else the reading value by value says what is wrong, and where.
    }
    const size_t count = radii.RequireArray("radii (a list of numbers per strand)");
    // Without strands the sizes are empty, so only an empty list of radii passes.
    if (count != strandSizes.size()) {
        radii.Fail("expected " + std::to_string(strandSizes.size()) + " lists of radii (one per strand), got " +
                   std::to_string(count));
    }
    std::vector<float> values;
    for (size_t s = 0; s < count; ++s) {
        const JsonAt strand = radii.Item(s);
        const size_t vertices = strand.RequireArray("radii (one per vertex of the strand)");
        if (vertices != static_cast<size_t>(strandSizes[s])) {
            strand.Fail("expected " + std::to_string(strandSizes[s]) + " radii (one per vertex of the strand), got " +
                        std::to_string(vertices));
        }
        for (size_t v = 0; v < vertices; ++v) values.push_back(static_cast<float>(strand.Item(v).Number()));
    }
    return values;
}

// Adds one strand's positions, narrowed to float, to the flat list and its length to strandSizes.
// A strand needs at least two vertices.
void ReadStrand(const JsonAt& strand, HairData& hair) {
    size_t vertices = strand.RequireArray("[x, y, z] positions");
    if (vertices < 2) strand.Fail("expected at least 2 vertex positions, got " + std::to_string(vertices));
    for (size_t v = 0; v < vertices; ++v) {
        Vec3 p = strand.Item(v).Vector3();
        hair.positions.push_back({static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
    }
    hair.strandSizes.push_back(static_cast<int32_t>(vertices));
}

void ReadStrands(const JsonAt& strands, HairData& hair) {
    if (strands.Raw().IsUnexpandedBlock()) {
        size_t fault = 0;
        const bool read = ReadStrandBlock(strands.Raw(), hair.positions, hair.strandSizes, fault);
        size_t faulty = read ? hair.strandSizes.size() : fault;
        // Finds the first strand that is too short, looking only before the reader's fault.
        // Setting `faulty` lowers the loop's own bound: with sizes 4, 1, 3, 1 it becomes 1 at s =
        // 1 and the loop ends there.
        for (size_t s = 0; s < std::min(faulty, hair.strandSizes.size()); ++s) {
            if (hair.strandSizes[s] < 2) faulty = s;
        }
        if (read && faulty == hair.strandSizes.size()) return;
        // The whole HairData can be reset because strands are read before radii, so nothing else
        // is in it yet.
        hair = HairData();
        ReadStrand(strands.BlockItemAt(faulty), hair);  // says what is wrong with it
        hair = HairData();
    }
    size_t count = strands.RequireArray("strands (lists of [x, y, z] positions)");
    for (size_t s = 0; s < count; ++s) ReadStrand(strands.Item(s), hair);
}

}  // namespace

void ReadHairGeometry(SceneBuilder& builder, ObjectId object, const JsonAt& geometry) {
    geometry.RequireObject({"strands", "radii"});
    HairData hair;
    if (std::optional<JsonAt> strands = geometry.Member("strands")) ReadStrands(*strands, hair);
    // Must follow the strands, whose sizes decide how many radii are expected.
    if (std::optional<JsonAt> radii = geometry.Member("radii")) hair.radii = ReadHairRadii(*radii, hair.strandSizes);
    builder.SetHair(object, std::move(hair));
}

namespace {

// Values are stored as flat floats: a vector adds three, a boolean adds 1 or 0, a number adds one.
// The kind must be set before the call, and an element of another type is left to the JSON
// accessor to refuse.
void AppendElement(IceAttribute& attribute, const JsonAt& element) {
    switch (attribute.kind) {
        case IceAttribute::Kind::Vector3: {
            Vec3 v = element.Vector3();
            for (double c : v) attribute.values.push_back(static_cast<float>(c));
            break;
        }
        case IceAttribute::Kind::Boolean: attribute.values.push_back(element.Bool() ? 1.0f : 0.0f); break;
        default: attribute.values.push_back(static_cast<float>(element.Number())); break;
    }
}

// A block's attribute kind, from its first item.
IceAttribute::Kind BlockKind(const JsonValue& block) {
    // Skips the opening bracket, so the text must hold at least that one character.
    std::string_view text = block.BlockText().substr(1);
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Looks at the first character after blanks: "[ [1,2,3]" gives '[' and a Vector3, "[true"
    // gives 't' and a Boolean. An empty block gives ']' and so a Float.
    const char c = first == std::string_view::npos ? ']' : text[first];
    if (c == '[') return IceAttribute::Kind::Vector3;
    if (c == 't' || c == 'f') return IceAttribute::Kind::Boolean;
    return IceAttribute::Kind::Float;
}

// Reads a block of elements straight into the attribute; false when it holds one that the
// element-by-element reading must look at.
bool ReadAttributeBlock(IceAttribute& attribute, const JsonAt& at) {
    // The first item fixes the kind for the whole block. In [1, true] the kind is Float, so the
    // second item does not fit.
    attribute.kind = BlockKind(at.Raw());
    const BlockItems items = attribute.kind == IceAttribute::Kind::Vector3   ? BlockItems::Vectors
                             : attribute.kind == IceAttribute::Kind::Boolean ? BlockItems::Booleans
                                                                             : BlockItems::Numbers;
    size_t fault = 0;
    if (ReadFloatBlock(at.Raw(), items, attribute.values, fault)) return true;
    attribute.values.clear();
    AppendElement(attribute, at.BlockItemAt(fault));  // says what is wrong with it
    // Removes what the single reading may have added, since the caller then reads the list from
    // its first element.
    attribute.values.clear();
    return false;
}

// A bare number or boolean is a constant array; a list of numbers a Float array, of booleans a
// Boolean array, of [x, y, z] a Vector3 array.
IceAttribute ReadAttribute(const std::string& name, const JsonAt& at) {
    IceAttribute attribute;
    attribute.name = name;
    const JsonValue& raw = at.Raw();
    if (raw.IsBool()) {
        attribute.kind = IceAttribute::Kind::Boolean;
        attribute.constant = true;
        attribute.values.push_back(raw.GetBool() ? 1.0f : 0.0f);
        return attribute;
    }
    if (raw.IsNumber()) {
        attribute.constant = true;
        attribute.values.push_back(static_cast<float>(raw.GetDouble()));
        return attribute;
    }
    const char* expected = "a number, true or false, or an array of numbers, of booleans or of [x, y, z]";
    if (!raw.IsArray()) at.Expected(expected);
    // When the block reading gives up, the code below sets the kind again and fills the emptied
    // values.
    if (raw.IsUnexpandedBlock() && ReadAttributeBlock(attribute, at)) return attribute;
    const JsonValue& value = at.Value();
    attribute.kind = IceAttribute::Kind::Float;
    // An empty list has no first element to judge by and stays a Float array without elements.
    if (!value.Empty() && value.Items().front().IsArray()) attribute.kind = IceAttribute::Kind::Vector3;
    if (!value.Empty() && value.Items().front().IsBool()) attribute.kind = IceAttribute::Kind::Boolean;
    for (size_t i = 0; i < value.Size(); ++i) AppendElement(attribute, at.Item(i));
    return attribute;
}

}  // namespace

void ReadPointCloudGeometry(SceneBuilder& builder, ObjectId object, const JsonAt& geometry) {
    geometry.RequireObject({"attributes"});
    PointCloudData cloud;
    if (std::optional<JsonAt> attributes = geometry.Member("attributes")) {
        attributes->RequireObject();
        // Every attribute that is not a constant array has one element per point.
        std::optional<size_t> first;
        // The first non-constant attribute sets the element count for later ones: after one with
        // 100 elements, one with 99 is refused, while constants are skipped.
        attributes->ForEachMember([&](const std::string& name, const JsonAt& value) {
            IceAttribute attribute = ReadAttribute(name, value);
            if (!attribute.constant) {
                if (!first) {
                    // The index this attribute gets at the push_back below. An index is kept
                    // rather than a pointer because the vector may move its elements as it grows.
                    first = cloud.attributes.size();
                } else if (const IceAttribute& other = cloud.attributes[*first]; attribute.StoredCount() != other.StoredCount()) {
                    value.Fail("expected " + std::to_string(other.StoredCount()) + " elements, as " + other.name +
                               " has, got " + std::to_string(attribute.StoredCount()));
                }
            }
            cloud.attributes.push_back(std::move(attribute));
        });
    }
    builder.SetPointCloud(object, std::move(cloud));
}

}  // namespace XSI::host::scene_file
