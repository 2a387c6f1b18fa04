#include "scene_files/geometry_reader.h"

#include <optional>

#include "scene_files/mesh_file_reader.h"

namespace XSI::host::scene_file {
namespace {

std::vector<Vec3> ReadVectors(const JsonAt& list, const std::string& what) {
    size_t count = list.RequireArray(what);
    std::vector<Vec3> vectors;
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

MeshData ReadMeshFileGeometry(const JsonAt& file, const std::filesystem::path& baseFolder) {
    std::filesystem::path path = std::filesystem::path(file.String());
    if (path.is_relative()) path = baseFolder / path;
    MeshData mesh;
    std::string error;
    if (!ReadMeshFile(path.string(), mesh, error)) file.Fail("cannot read mesh file " + path.string() + ": " + error);
    return mesh;
}

}  // namespace

void ReadMeshGeometry(SceneBuilder& builder, ObjectId object, const JsonAt& geometry,
                      const std::filesystem::path& baseFolder) {
    geometry.RequireObject({"positions", "polygons", "normals", "uvs", "file"});
    if (std::optional<JsonAt> file = geometry.Member("file")) {
        if (geometry.Value().size() > 1) {
            file->Fail("expected either \"file\" or the mesh's positions, polygons, normals and uvs, not both");
        }
        builder.SetMesh(object, ReadMeshFileGeometry(*file, baseFolder));
        return;
    }
    MeshData mesh;
    if (std::optional<JsonAt> positions = geometry.Member("positions")) {
        mesh.positions = ReadVectors(*positions, "[x, y, z] positions");
    }
    if (std::optional<JsonAt> polygons = geometry.Member("polygons")) {
        size_t count = polygons->RequireArray("polygons (vertex-index lists)");
        for (size_t p = 0; p < count; ++p) {
            JsonAt polygon = polygons->Item(p);
            size_t corners = polygon.RequireArray("vertex indices");
            if (corners < 3) polygon.Fail("expected at least 3 vertex indices, got " + std::to_string(corners));
            for (size_t c = 0; c < corners; ++c) {
                JsonAt index = polygon.Item(c);
                const Json& value = index.Value();
                size_t positionCount = mesh.positions.size();
                bool inRange = value.is_number_integer() && value.get<int64_t>() >= 0 &&
                               static_cast<uint64_t>(value.get<int64_t>()) < positionCount;
                if (!inRange) {
                    index.Expected(positionCount == 0 ? std::string("no vertex index (the mesh has no positions)")
                                                      : "a vertex index from 0 to " + std::to_string(positionCount - 1));
                }
                mesh.polygonVertices.push_back(static_cast<int32_t>(value.get<int64_t>()));
            }
            mesh.polygonSizes.push_back(static_cast<int32_t>(corners));
        }
    }
    if (std::optional<JsonAt> normals = geometry.Member("normals")) {
        mesh.nodeNormals = ReadVectors(*normals, "[x, y, z] normals");
        RequireNodeCount(*normals, mesh.nodeNormals.size(), mesh.NodeCount(), "normals");
    }
    if (std::optional<JsonAt> uvs = geometry.Member("uvs")) {
        size_t count = uvs->RequireArray("[u, v] or [u, v, w] texture coordinates");
        RequireNodeCount(*uvs, count, mesh.NodeCount(), "texture coordinates");
        for (size_t i = 0; i < count; ++i) {
            JsonAt uv = uvs->Item(i);
            if (!uv.Value().is_array() || uv.Value().size() < 2 || uv.Value().size() > 3) {
                uv.Expected("an array of 2 or 3 numbers (u, v and optional w)");
            }
            mesh.nodeUVs.push_back({uv.Item(0).Number(), uv.Item(1).Number(), uv.Value().size() == 3 ? uv.Item(2).Number() : 0.0});
        }
    }
    builder.SetMesh(object, std::move(mesh));
}

namespace {

// One radius per vertex, a list per strand as long as the strand.
std::vector<float> ReadHairRadii(const JsonAt& radii, const std::vector<int32_t>& strandSizes) {
    const size_t count = radii.RequireArray("radii (a list of numbers per strand)");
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

}  // namespace

void ReadHairGeometry(SceneBuilder& builder, ObjectId object, const JsonAt& geometry) {
    geometry.RequireObject({"strands", "radii"});
    HairData hair;
    if (std::optional<JsonAt> strands = geometry.Member("strands")) {
        size_t count = strands->RequireArray("strands (lists of [x, y, z] positions)");
        for (size_t s = 0; s < count; ++s) {
            JsonAt strand = strands->Item(s);
            size_t vertices = strand.RequireArray("[x, y, z] positions");
            if (vertices < 2) strand.Fail("expected at least 2 vertex positions, got " + std::to_string(vertices));
            for (size_t v = 0; v < vertices; ++v) {
                Vec3 p = strand.Item(v).Vector3();
                hair.positions.push_back({static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
            }
            hair.strandSizes.push_back(static_cast<int32_t>(vertices));
        }
    }
    if (std::optional<JsonAt> radii = geometry.Member("radii")) hair.radii = ReadHairRadii(*radii, hair.strandSizes);
    builder.SetHair(object, std::move(hair));
}

namespace {

// A bare number or boolean is a constant array; a list of numbers a Float array, of booleans a
// Boolean array, of [x, y, z] a Vector3 array.
IceAttribute ReadAttribute(const std::string& name, const JsonAt& at) {
    IceAttribute attribute;
    attribute.name = name;
    const Json& value = at.Value();
    if (value.is_boolean()) {
        attribute.kind = IceAttribute::Kind::Boolean;
        attribute.constant = true;
        attribute.values.push_back(value.get<bool>() ? 1.0f : 0.0f);
        return attribute;
    }
    if (value.is_number()) {
        attribute.constant = true;
        attribute.values.push_back(static_cast<float>(value.get<double>()));
        return attribute;
    }
    const char* expected = "a number, true or false, or an array of numbers, of booleans or of [x, y, z]";
    if (!value.is_array()) at.Expected(expected);
    if (!value.empty() && value.front().is_array()) attribute.kind = IceAttribute::Kind::Vector3;
    if (!value.empty() && value.front().is_boolean()) attribute.kind = IceAttribute::Kind::Boolean;
    for (size_t i = 0; i < value.size(); ++i) {
        JsonAt element = at.Item(i);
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
        attributes->ForEachMember([&](const std::string& name, const JsonAt& value) {
            IceAttribute attribute = ReadAttribute(name, value);
            if (!attribute.constant) {
                if (!first) {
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
