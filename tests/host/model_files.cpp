/*
 * Builds glTF files and a tiny PNG in memory for the import tests, and reads names and
 * transformations back from a scene. A GltfFile gathers its JSON and one binary buffer side by
 * side: geometry, animation keys and embedded images are appended to the buffer through View, and
 * accessors or images point at them by index. The methods that add an item return its position in
 * its list, which callers pass on to later calls, so items are added and never removed or
 * reordered. Text joins the two halves by embedding the buffer as base64.
 */
#include "model_files.h"

#include <algorithm>
#include <cstring>

#include "xsi_kinematics.h"

namespace ostrake::testing {
namespace {

// Three bytes become four characters, and a short last group is filled up with "=". The single
// byte 0x4D gives the group 0x4D0000, the indices 19 and 16, and so "TQ==".
std::string Base64(const std::string& bytes) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const size_t n = bytes.size();
    // Reading past the end gives zero, so the last group needs no special case. The step through
    // uint8_t stops bytes from 0x80 up from being sign-extended into their neighbours.
    auto at = [&](size_t i) { return i < n ? static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) : 0u; };
    std::string text;
    for (size_t i = 0; i < n; i += 3) {
        const uint32_t group = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += i + 1 < n ? kAlphabet[(group >> 6) & 63] : '=';
        text += i + 2 < n ? kAlphabet[group & 63] : '=';
    }
    return text;
}

// The CRC-32 that PNG asks for, worked out bit by bit without a table.
uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied exactly when a one is shifted out.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

template <size_t N>
std::vector<float> Flat(const std::vector<std::array<float, N>>& rows) {
    // Rows are laid end to end: component j of row i lands at i * N + j. Accessor relies on this
    // when it divides the number of values by the width.
    std::vector<float> values;
    for (const auto& row : rows) values.insert(values.end(), row.begin(), row.end());
    return values;
}

void BigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts the data alone, while the checksum covers the kind and the data. kind must
// have at least four characters.
void PngChunk(std::string& out, const char* kind, const std::string& data) {
    BigEndian(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(kind, 4) + data;
    out += body;
    BigEndian(out, Crc32(body));
}

}  // namespace

GltfPrimitive CubePrimitive(int material) {
    GltfPrimitive cube;
    cube.material = material;
    // Each row is a face's normal n and two directions u and v in its plane, chosen so that u x v
    // = n. That makes the triangles below run counter-clockwise seen from outside, which glTF
    // takes as the front. A changed row must keep this.
    const std::array<std::array<std::array<float, 3>, 3>, 6> faces = {{{{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
                                                                       {{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
                                                                       {{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}},
                                                                       {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
                                                                       {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
                                                                       {{{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}}}};
    for (const auto& [n, u, v] : faces) {
        // Taken before the face's corners are added, so it is the index of the first of them. The
        // second face has base 4 and gets the triangles 4 5 6 and 4 6 7.
        const uint32_t base = static_cast<uint32_t>(cube.positions.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& corner : corners) {
            std::array<float, 3> p{};
            // For the first face, corner (-1, -1) gives 0.5 * ((1, 0, 0) - (0, 0, -1) - (0, 1, 0))
            // = (0.5, -0.5, 0.5), with UV (0, 0).
            for (int i = 0; i < 3; ++i) p[i] = 0.5f * (n[i] + corner[0] * u[i] + corner[1] * v[i]);
            cube.positions.push_back(p);
            cube.normals.push_back(n);
            cube.uvs.push_back({(corner[0] + 1) / 2, (corner[1] + 1) / 2});
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) cube.indices.push_back(base + i);
    }
    return cube;
}

GltfFile::GltfFile() {
    // The explicit array and object calls keep the JSON library from choosing the kind of a braced
    // list itself. Lists such as materials and cameras are left out here: the first push_back on a
    // missing key creates them, so an unused one does not appear in the file.
    document_ = {{"asset", {{"version", "2.0"}}}, {"scene", 0}, {"scenes", Json::array({Json::object({{"nodes", Json::array()}})})},
                 {"nodes", Json::array()}, {"meshes", Json::array()}, {"accessors", Json::array()},
                 {"bufferViews", Json::array()}};
}

// The buffer is first padded to a multiple of four, as the four-byte numbers of the accessors
// need: after 70 bytes the next view starts at 72. The offset must be read before the bytes are
// appended. A target of 0 means none and is left out.
int GltfFile::View(const std::string& bytes, int target) {
    while (buffer_.size() % 4) buffer_ += '\0';
    Json view = {{"buffer", 0}, {"byteOffset", buffer_.size()}, {"byteLength", bytes.size()}};
    if (target) view["target"] = target;
    buffer_ += bytes;
    document_["bufferViews"].push_back(view);
    return static_cast<int>(document_["bufferViews"].size() - 1);
}

int GltfFile::Accessor(const std::vector<float>& values, int width, bool vertexData) {
    std::string bytes(values.size() * sizeof(float), '\0');
    std::memcpy(bytes.data(), values.data(), bytes.size());
    const char* types[] = {"", "SCALAR", "VEC2", "VEC3", "VEC4"};
    Json accessor = {{"bufferView", View(bytes, vertexData ? 34962 : 0)}, {"componentType", 5126},
                     {"count", values.size() / static_cast<size_t>(width)}, {"type", types[width]}};
    // glTF requires bounds on positions and on animation times. Width 3 with vertexData covers
    // positions (and gives normals bounds as well), width 1 covers the times.
    if ((width == 3 && vertexData) || width == 1) {
        std::vector<float> low(static_cast<size_t>(width), 1e30f), high(static_cast<size_t>(width), -1e30f);
        for (size_t i = 0; i < values.size(); ++i) {
            // i modulo width is the component: in a VEC3 list value 4 is the y of the second
            // vector.
            low[i % static_cast<size_t>(width)] = std::min(low[i % static_cast<size_t>(width)], values[i]);
            high[i % static_cast<size_t>(width)] = std::max(high[i % static_cast<size_t>(width)], values[i]);
        }
        accessor["min"] = low;
        accessor["max"] = high;
    }
    document_["accessors"].push_back(accessor);
    return static_cast<int>(document_["accessors"].size() - 1);
}

int GltfFile::Mesh(const std::string& name, const std::vector<GltfPrimitive>& primitives) {
    Json mesh = {{"name", name}, {"primitives", Json::array()}};
    for (const GltfPrimitive& primitive : primitives) {
        Json attributes = {{"POSITION", Accessor(Flat(primitive.positions), 3, true)}};
        if (!primitive.normals.empty()) attributes["NORMAL"] = Accessor(Flat(primitive.normals), 3, true);
        if (!primitive.uvs.empty()) attributes["TEXCOORD_0"] = Accessor(Flat(primitive.uvs), 2, true);
        if (!primitive.colors.empty()) attributes["COLOR_0"] = Accessor(Flat(primitive.colors), 4, true);
        std::string indices(primitive.indices.size() * 4, '\0');
        std::memcpy(indices.data(), primitive.indices.data(), indices.size());
        document_["accessors"].push_back({{"bufferView", View(indices, 34963)}, {"componentType", 5125},
                                          {"count", primitive.indices.size()}, {"type", "SCALAR"}});
        // The index accessor was the last one added, so its position is the size less one. Nothing
        // may add an accessor in between.
        Json item = {{"attributes", attributes}, {"indices", document_["accessors"].size() - 1}};
        if (primitive.material >= 0) item["material"] = primitive.material;
        mesh["primitives"].push_back(item);
    }
    document_["meshes"].push_back(mesh);
    return static_cast<int>(document_["meshes"].size() - 1);
}

int GltfFile::Node(Json node) {
    document_["nodes"].push_back(std::move(node));
    return static_cast<int>(document_["nodes"].size() - 1);
}

// Replaces the whole list. Until it is called the scene has no top nodes.
void GltfFile::Roots(std::vector<int> nodes) { document_["scenes"][0]["nodes"] = nodes; }

int GltfFile::Material(Json material) {
    document_["materials"].push_back(std::move(material));
    return static_cast<int>(document_["materials"].size() - 1);
}

int GltfFile::Camera(Json camera) {
    document_["cameras"].push_back(std::move(camera));
    return static_cast<int>(document_["cameras"].size() - 1);
}

int GltfFile::Light(Json light) {
    Extension("KHR_lights_punctual");
    Json& lights = document_["extensions"]["KHR_lights_punctual"]["lights"];
    lights.push_back(std::move(light));
    return static_cast<int>(lights.size() - 1);
}

// Adds a view, an image that points at it and a texture that points at the image. The number
// returned is the texture's, which is what a material refers to.
int GltfFile::EmbeddedTexture(const std::string& png) {
    document_["images"].push_back({{"bufferView", View(png, 0)}, {"mimeType", "image/png"}});
    document_["textures"].push_back({{"source", document_["images"].size() - 1}});
    return static_cast<int>(document_["textures"].size() - 1);
}

int GltfFile::FileTexture(const std::string& uri) {
    document_["images"].push_back({{"uri", uri}});
    document_["textures"].push_back({{"source", document_["images"].size() - 1}});
    return static_cast<int>(document_["textures"].size() - 1);
}

void GltfFile::Channel(int node, const std::string& path, const std::vector<float>& times, const std::vector<float>& values) {
    if (!document_.contains("animations")) document_["animations"] = Json::array({Json::object({{"samplers", Json::array()}, {"channels", Json::array()}})});
    Json& animation = document_["animations"][0];
    // The values per key follow from the two lengths: 6 values at 2 times are 3 wide. times must
    // not be empty, and values must be a multiple of it.
    const int width = static_cast<int>(values.size() / times.size());
    animation["samplers"].push_back({{"input", Accessor(times, 1, false)}, {"output", Accessor(values, width, false)}, {"interpolation", "LINEAR"}});
    animation["channels"].push_back({{"sampler", animation["samplers"].size() - 1}, {"target", {{"node", node}, {"path", path}}}});
}

void GltfFile::Extension(const std::string& name) {
    // On first use the key holds null, which the search treats as empty and push_back turns into
    // an array. Later calls with the same name add nothing.
    Json& used = document_["extensionsUsed"];
    if (std::find(used.begin(), used.end(), name) == used.end()) used.push_back(name);
}

std::string GltfFile::Text() const {
    // Works on a copy, so the file can be extended and written out again; the buffer's length and
    // content are settled at this point.
    Json document = document_;
    document["buffers"] = Json::array({{{"byteLength", buffer_.size()}, {"uri", "data:application/octet-stream;base64," + Base64(buffer_)}}});
    return document.dump(1);
}

std::string OnePixelPng() {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    BigEndian(header, 1);
    BigEndian(header, 1);
    // The length is given because the text holds zero bytes, at which a plain literal would end.
    header += std::string("\x08\x02\x00\x00\x00", 5);
    PngChunk(png, "IHDR", header);
    // One row (filter byte, then red, green, blue) in a zlib stream of one stored block.
    const std::string row("\x00\xC0\x80\x40", 4);
    std::string stream("\x78\x01\x01\x04\x00\xFB\xFF", 7);
    stream += row;
    // The Adler-32 checksum that closes a zlib stream, taken over the uncompressed row. For these
    // four bytes a ends at 385 and b at 900.
    uint32_t a = 1, b = 0;
    for (char c : row) {
        a = (a + static_cast<uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    BigEndian(stream, b << 16 | a);
    PngChunk(png, "IDAT", stream);
    PngChunk(png, "IEND", "");
    return png;
}

XSI::MATH::CTransformation Global(const XSI::X3DObject& object, double frame) {
    return object.GetKinematics().GetGlobal().GetTransform(frame);
}

std::vector<std::string> ChildNames(const XSI::X3DObject& object) {
    std::vector<std::string> names;
    for (const XSI::CRef& child : object.GetChildren()) names.push_back(XSI::SIObject(child).GetName().Str());
    return names;
}

}  // namespace ostrake::testing
