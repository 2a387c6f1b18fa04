// What a model's materials mean, read from a small file of each format: the host shader each
// becomes and the values it takes (the family's look, the roughness a file leaves out, a
// base-colour factor over its texture, cut-out, two-sided and emissive surfaces).
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "document/session.h"
#include "importers/model_import.h"
#include "model_files.h"
#include "support/files.h"
#include "support/png_rows.h"

namespace ostrake::testing {
namespace {

using XSI::host::Node;
using XSI::host::ObjectId;

// A number of a shader's parameter, or a colour component ("emission.red").
using Expected = std::map<std::string, double>;

// One model file and what its material has to become. A parameter absent from values isn't
// compared, but twoSided is compared in every row, and an opacity or reflectance port that ports
// doesn't list has to be unconnected.
struct MaterialFileCase {
    const char* label;
    const char* file;       // the model's name: its extension says the format
    std::string text;       // the model
    std::string mtl;        // an OBJ's material file "model.mtl", or empty
    const char* material;   // the host material to read
    const char* progId;
    Expected values;
    bool twoSided = false;
    // The ProgID of the node at a port of the shader ("opacity", "reflectance", ...), if any.
    std::map<std::string, std::string> ports{};
};

// gtest finds this through the argument's namespace and prints the label for a row, where it would
// otherwise dump the struct's bytes.
void PrintTo(const MaterialFileCase& c, std::ostream* out) { *out << c.label; }

// One triangle under one material, in glTF; `extensions` the extensions it uses.
std::string GltfOfMaterial(const Json& material, const std::vector<std::string>& extensions = {}) {
    GltfFile gltf;
    GltfPrimitive triangle;
    triangle.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    triangle.indices = {0, 1, 2};
    // A null material leaves the primitive with no material reference at all, which is what the
    // default material row needs.
    if (!material.is_null()) triangle.material = gltf.Material(material);
    for (const std::string& extension : extensions) gltf.Extension(extension);
    gltf.Node({{"name", "part"}, {"mesh", gltf.Mesh("part", {triangle})}});
    gltf.Roots({0});
    return gltf.Text();
}

// The bytes of base64 text.
std::string Base64Decoded(const std::string& text) {
    // A character's position here is its six-bit value: 'A' is 0, 'a' is 26 and '/' is 63.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const size_t value = alphabet.find(c);
        // Skips the '=' padding and any other character outside the alphabet. Bits left over at
        // the end that don't fill a byte are dropped.
        if (value == std::string::npos) continue;
        // Older bits run off the top of the unsigned word, which does no harm: at most twelve low
        // bits are still waiting to be written.
        bits = (bits << 6) | static_cast<uint32_t>(value);
        // With eight bits or more gathered, the oldest eight go out and count falls to the 0, 2 or
        // 4 that remain. For "TW", the values 19 and 22 give bits 19 * 64 + 22 = 1238 and count
        // 12; count drops to 4, and 1238 >> 4 is 77, the letter 'M'.
        if ((count += 6) >= 8) bytes += static_cast<char>((bits >> (count -= 8)) & 0xFF);
    }
    return bytes;
}

// A glTF file as a binary glTF (GLB): its JSON chunk, and its one buffer as the binary chunk.
std::string Glb(const std::string& gltf) {
    Json document = Json::parse(gltf);
    // Relies on the document having a buffer whose data is embedded as a data URI; the base64
    // starts after the first comma.
    const std::string uri = document["buffers"][0]["uri"];
    std::string binary = Base64Decoded(uri.substr(uri.find(',') + 1));
    // In a GLB, a first buffer without a uri means the binary chunk. Its byteLength stays as it
    // was, so it may be up to three bytes less than the padded chunk.
    document["buffers"][0].erase("uri");
    std::string json = document.dump();
    // Chunks must end on a multiple of four bytes. The JSON is filled up with spaces, which still
    // parse, and the binary data with zeros: 13 bytes become (13 + 3) / 4 * 4 = 16, while 16 stay
    // 16. This has to come before the lengths are written below.
    json.resize((json.size() + 3) / 4 * 4, ' ');
    binary.resize((binary.size() + 3) / 4 * 4, '\0');
    // Writes a number as four bytes, lowest first, whatever the machine's own byte order: 300
    // becomes 2C 01 00 00.
    auto word = [](size_t value) {
        std::string bytes(4, '\0');
        for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
        return bytes;
    };
    // The header takes 12 bytes (magic, version 2, total length), and each chunk puts 8 bytes of
    // length and type before its data. With 400 bytes of JSON and 100 of binary data the total is
    // 12 + 8 + 400 + 8 + 100 = 528. "BIN\0" is given its length of 4, since a string made from the
    // bare literal would stop before the zero.
    return "glTF" + word(2) + word(12 + 8 + json.size() + 8 + binary.size()) + word(json.size()) + "JSON" + json +
           word(binary.size()) + std::string("BIN\0", 4) + binary;
}

// A glTF material under the name "look", which every row but the default material's reads back.
// What stands beside the metal-roughness block, such as alphaMode or emissiveFactor, comes in
// through rest.
Json Pbr(Json metalRoughness, Json rest = Json::object()) {
    rest["name"] = "look";
    rest["pbrMetallicRoughness"] = std::move(metalRoughness);
    return rest;
}

// The mtllib line asks for model.mtl, the name the test gives to a row's mtl text, and usemtl
// picks "look", so that text has to define a material of this name.
const char* kObjTriangle = "mtllib model.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nusemtl look\nf 1/1 2/2 3/3\n";

// One quad under the material "look" of a Collada effect's `profile_COMMON` technique.
std::string ColladaOfEffect(const std::string& technique) {
    // The technique is pasted in as it is, so it has to be well-formed XML. The polylist reaches
    // it by a chain of names that must agree: its symbol "look" is bound at the node to the
    // material "look", whose instance_effect points to "look-fx".
    return R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><up_axis>Y_UP</up_axis></asset>
  <library_effects><effect id="look-fx"><profile_COMMON><technique sid="common">)" +
           technique + R"(</technique></profile_COMMON></effect></library_effects>
  <library_materials><material id="look" name="look"><instance_effect url="#look-fx"/></material></library_materials>
  <library_geometries><geometry id="quad-mesh" name="quad"><mesh>
    <source id="p"><float_array id="pa" count="12">0 0 0 1 0 0 1 1 0 0 1 0</float_array>
      <technique_common><accessor source="#pa" count="4" stride="3"><param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/></accessor></technique_common></source>
    <vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
    <polylist material="look" count="1"><input semantic="VERTEX" source="#v" offset="0"/><vcount>4</vcount><p>0 1 2 3</p></polylist>
  </mesh></geometry></library_geometries>
  <library_visual_scenes><visual_scene id="s"><node id="n" name="quad"><instance_geometry url="#quad-mesh"><bind_material><technique_common><instance_material symbol="look" target="#look"/></technique_common></bind_material></instance_geometry></node></visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#s"/></scene>
</COLLADA>
)";
}

const Expected kWhite = {{"red", 1}, {"green", 1}, {"blue", 1}};

// Colour components of a parameter, as Expected entries.
Expected Color(const std::string& parameter, double red, double green, double blue) {
    // Color("emission", 2, 1, 0.5) gives emission.red 2, emission.green 1 and emission.blue 0.5,
    // the dotted names that Value takes apart.
    return {{parameter + ".red", red}, {parameter + ".green", green}, {parameter + ".blue", blue}};
}
// insert keeps an entry that is already there, so if two parts share a key, the earlier part's
// number counts.
Expected Join(std::initializer_list<Expected> parts) {
    Expected all;
    for (const Expected& part : parts) all.insert(part.begin(), part.end());
    return all;
}

// An expected alpha is the square of the roughness in the file: 0.5 gives 0.25 and 0.3 gives 0.09.
// A highlight exponent n gives sqrt(2 / (n + 2)) instead: Ns 50 gives sqrt(2 / 52), about 0.196,
// and shininess 98 gives sqrt(2 / 100), the sqrt(0.02) of its row. A roughness of 0.05 is expected
// to count as smooth, with rough 0. The mask row that names no cutoff depends on glTF's default of
// 0.5, which its alpha of 0.6 exceeds.
const MaterialFileCase kCases[] = {
    // glTF: a primitive without a material takes glTF's default, a fully rough white metal.
    {"gltf default material", "default.gltf", GltfOfMaterial(nullptr), "", "material_0", "Velorin.vel_conductor.1.0",
     Join({{{"rough", 1}, {"alpha", 1}, {"distrib", 1}}, Color("specularReflectance", 1, 1, 1)})},
    {"gltf rough metal", "metal.gltf", GltfOfMaterial(Pbr({{"metallicFactor", 1}, {"roughnessFactor", 0.5}})), "", "look",
     "Velorin.vel_conductor.1.0", {{"rough", 1}, {"alpha", 0.25}, {"distrib", 1}}},
    {"gltf polished metal", "mirror.gltf", GltfOfMaterial(Pbr({{"roughnessFactor", 0.05}})), "", "look",
     "Velorin.vel_conductor.1.0", {{"rough", 0}}},
    // glTF's roughness left out is 1: a matte non-metal.
    {"gltf missing roughness", "matte.gltf", GltfOfMaterial(Pbr({{"metallicFactor", 0}, {"baseColorFactor", {0.2, 0.4, 0.6, 1}}})),
     "", "look", "Velorin.vel_diffuse.1.0", Color("reflectance", 0.2, 0.4, 0.6)},
    {"gltf double sided", "leaf.gltf", GltfOfMaterial(Pbr({{"metallicFactor", 0}}, {{"doubleSided", true}})), "", "look",
     "Velorin.vel_diffuse.1.0", {}, true},
    {"gltf emissive strength", "screen.gltf",
     GltfOfMaterial(Pbr({{"metallicFactor", 0}}, {{"emissiveFactor", {1, 0.5, 0.25}},
                                                  {"extensions", {{"KHR_materials_emissive_strength", {{"emissiveStrength", 4}}}}}}),
                    {"KHR_materials_emissive_strength"}),
     "", "look", "Velorin.vel_diffuse.1.0", Join({Color("emission", 1, 0.5, 0.25), {{"emission_strength", 4}}})},
    {"glb emissive strength", "screen.glb",
     Glb(GltfOfMaterial(Pbr({{"metallicFactor", 0}}, {{"emissiveFactor", {0.5, 0.5, 0.5}},
                                                      {"extensions", {{"KHR_materials_emissive_strength", {{"emissiveStrength", 8}}}}}}),
                        {"KHR_materials_emissive_strength"})),
     "", "look", "Velorin.vel_diffuse.1.0", Join({Color("emission", 0.5, 0.5, 0.5), {{"emission_strength", 8}}})},
    {"gltf mask below its cutoff", "fence.gltf",
     GltfOfMaterial(Pbr({{"metallicFactor", 0}, {"baseColorFactor", {1, 1, 1, 0.3}}}, {{"alphaMode", "MASK"}, {"alphaCutoff", 0.4}})),
     "", "look", "Velorin.vel_diffuse.1.0", {{"opacity", 0}}},
    {"gltf mask above its cutoff", "fence.gltf",
     GltfOfMaterial(Pbr({{"metallicFactor", 0}, {"baseColorFactor", {1, 1, 1, 0.6}}}, {{"alphaMode", "MASK"}})), "", "look",
     "Velorin.vel_diffuse.1.0", {{"opacity", 1}}},
    {"gltf blend", "veil.gltf",
     GltfOfMaterial(Pbr({{"metallicFactor", 0}, {"baseColorFactor", {1, 1, 1, 0.4}}}, {{"alphaMode", "BLEND"}})), "", "look",
     "Velorin.vel_diffuse.1.0", {{"opacity", 0.4}}},
    // An alpha without MASK or BLEND is not looked at.
    {"gltf opaque alpha", "solid.gltf", GltfOfMaterial(Pbr({{"metallicFactor", 0}, {"baseColorFactor", {1, 1, 1, 0.4}}})), "", "look",
     "Velorin.vel_diffuse.1.0", {{"opacity", 1}}},

    // OBJ: a metal without "Pr" takes the roughness its (missing) highlight gives, 1.
    {"mtl metal without roughness", "model.obj", kObjTriangle, "newmtl look\nKd 0.8 0.7 0.6\nPm 1\n", "look",
     "Velorin.vel_conductor.1.0", Join({{{"rough", 1}, {"alpha", 1}}, Color("specularReflectance", 0.8, 0.7, 0.6)})},
    {"mtl metal with roughness", "model.obj", kObjTriangle, "newmtl look\nPm 1\nPr 0.3\n", "look", "Velorin.vel_conductor.1.0",
     {{"rough", 1}, {"alpha", 0.09}}},
    {"mtl dissolve", "model.obj", kObjTriangle, "newmtl look\nKd 0.5 0.5 0.5\nd 0.25\n", "look", "Velorin.vel_diffuse.1.0",
     {{"opacity", 0.25}}},
    {"mtl dissolve map", "model.obj", kObjTriangle, "newmtl look\nKd 0.5 0.5 0.5\nmap_d leaf_mask.png\n", "look",
     "Velorin.vel_diffuse.1.0", {}, false, {{"opacity", "Softimage.txt2d-image-explicit.1.0"}}},
    {"mtl glass", "model.obj", kObjTriangle, "newmtl look\nd 0.5\nNi 1.5\n", "look", "Velorin.vel_dielectric.1.0",
     {{"intIOR", 1.5}}},
    {"mtl emission", "model.obj", kObjTriangle, "newmtl look\nKd 0.1 0.1 0.1\nKe 2 1 0.5\n", "look", "Velorin.vel_diffuse.1.0",
     Join({Color("emission", 2, 1, 0.5), {{"emission_strength", 1}}})},
    {"mtl highlight", "model.obj", kObjTriangle, "newmtl look\nKd 0.5 0.5 0.5\nKs 0.5 0.5 0.5\nNs 50\n", "look",
     "Velorin.vel_plastic.1.0", {{"rough", 1}, {"alpha", std::sqrt(2.0 / 52.0)}}},

    // Collada: transparency and emission of a Lambert surface, a Phong highlight.
    {"collada transparency and emission", "quad.dae",
     ColladaOfEffect("<lambert><emission><color>2 1 0.5 1</color></emission><diffuse><color>0.2 0.3 0.4 1</color></diffuse>"
                     "<transparent opaque=\"A_ONE\"><color>1 1 1 0.4</color></transparent><transparency><float>1</float>"
                     "</transparency></lambert>"),
     "", "look", "Velorin.vel_plastic.1.0",
     Join({Color("diffuseReflectance", 0.2, 0.3, 0.4), Color("emission", 2, 1, 0.5), {{"opacity", 0.4}}})},
    {"collada phong", "quad.dae",
     ColladaOfEffect("<phong><diffuse><color>0.5 0.5 0.5 1</color></diffuse><specular><color>1 1 1 1</color></specular>"
                     "<shininess><float>98</float></shininess></phong>"),
     "", "look", "Velorin.vel_plastic.1.0", {{"rough", 1}, {"alpha", std::sqrt(0.02)}, {"opacity", 1}}},
    {"collada glass", "quad.dae",
     ColladaOfEffect("<phong><diffuse><color>0.5 0.5 0.5 1</color></diffuse><transparent opaque=\"A_ONE\"><color>1 1 1 0.2"
                     "</color></transparent><index_of_refraction><float>1.5</float></index_of_refraction></phong>"),
     "", "look", "Velorin.vel_dielectric.1.0", {{"intIOR", 1.5}}},
};

// Keeps the import's result and reads nodes out of the document behind it. The helpers all go
// through result_, so a test has to assign it from a successful import before it calls them.
class host_material_files : public ::testing::TestWithParam<MaterialFileCase> {
protected:
    // Looked up afresh on each call, so it follows result_ when a test imports several models in
    // turn. The lookup is dereferenced at once and needs a root whose document can be found.
    const XSI::host::Document& Document() const { return *XSI::host::FindDocument(result_.root.DocumentId()); }
    const Node& At(ObjectId id) const { return Document().At(id); }
    // Gives the first node of that name in the order of the ids, or null when there is none;
    // callers use the null to tell that a parameter is missing.
    const Node* Named(const std::vector<ObjectId>& ids, const std::string& name) const {
        for (ObjectId id : ids) {
            if (At(id).name == name) return &At(id);
        }
        return nullptr;
    }
    // A parameter's number, or a colour component's ("emission.red").
    double Value(const Node& owner, const std::string& name) const {
        // In "emission.red" the dot is at 8, so "emission" is looked up on the owner and "red"
        // among that parameter's own parameters. Without a dot, substr up to npos takes the whole
        // name and the second lookup is skipped.
        const size_t dot = name.find('.');
        const Node* parameter = Named(owner.parameters, name.substr(0, dot));
        if (parameter && dot != std::string::npos) parameter = Named(parameter->parameters, name.substr(dot + 1));
        // The failure is recorded here because the 0 returned for a missing parameter would
        // otherwise satisfy a row that expects 0, such as the polished metal's rough.
        if (!parameter) ADD_FAILURE() << owner.name << " has no parameter " << name;
        return parameter ? static_cast<double>(parameter->param.value.constant) : 0.0;
    }

    TempFolder folder_;
    XSI::host::ModelImportResult result_;
};

// Writes the row's files, imports the model, then goes from the document's material library to the
// material by name, to its one shader, and compares that shader's ProgID, numbers and ports.
TEST_P(host_material_files, TakeTheHostShaderAndValuesOfWhatTheFileMeans) {
    const MaterialFileCase& c = GetParam();
    WriteFile(folder_.Path() / c.file, c.text);
    if (!c.mtl.empty()) WriteFile(folder_.Path() / "model.mtl", c.mtl);
    // Written for every row, though only the dissolve map row refers to it.
    WriteFile(folder_.Path() / "leaf_mask.png", OnePixelPng());
    result_ = XSI::host::ImportModel((folder_.Path() / c.file).string());
    // Everything below reads the imported document, so a failed import has to end the test here.
    ASSERT_TRUE(result_.ok) << result_.error;

    const Node* material = Named(At(Document().materialLibrary).children, c.material);
    ASSERT_NE(material, nullptr) << "no material " << c.material;
    // Exactly one shader is expected, and the check also guards the index 0 that follows.
    ASSERT_EQ(material->shaders.size(), 1u);
    const Node& shader = At(material->shaders[0]);
    EXPECT_EQ(shader.progId, c.progId);
    // The tolerance leaves room for rounding in derived numbers such as 0.09 or sqrt(2 / 52).
    for (const auto& [name, value] : c.values) EXPECT_NEAR(Value(shader, name), value, 1e-6) << name;
    // Read from the material, not from its shader, and in every row, so a surface that turns
    // two-sided without being asked to fails as well.
    EXPECT_EQ(Value(*material, "two_sided"), c.twoSided ? 1.0 : 0.0);
    // Named gives null for a parameter the shader doesn't have, and the loop passes over it.
    for (const Node* parameter : {Named(shader.parameters, "opacity"), Named(shader.parameters, "reflectance")}) {
        if (!parameter) continue;
        const auto expected = c.ports.find(parameter->name);
        // A port with nothing connected reads as an empty ProgID, the same as a port the row
        // doesn't list. An unexpected connection therefore fails just as a missing one does.
        const std::string connected = parameter->param.connected == XSI::host::kNoObject ? "" : At(parameter->param.connected).progId;
        EXPECT_EQ(connected, expected == c.ports.end() ? "" : expected->second) << parameter->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, host_material_files, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MaterialFileCase>& info) {
                             std::string name;
                             // gtest accepts only letters, digits and underscores in these names,
                             // so "mtl dissolve map" becomes mtl_dissolve_map. Names must be
                             // unique, so two labels may not differ only in the characters
                             // replaced here. The cast is needed because isalnum isn't defined for
                             // a negative char.
                             for (char ch : std::string(info.param.label)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// The alpha of a base-colour texture cuts a surface out through a grey image of its own, beside
// the model's images: MASK white from the cutoff on, BLEND the alpha times the factor's.
TEST_F(host_material_files, ATexturesAlphaBecomesAGreyImageAtTheOpacityPort) {
    // This test shares the fixture for its helpers but isn't run per row of kCases, so GetParam
    // can't be used in it. grey holds the expected value of each of the texture's three pixels.
    struct Case {
        const char* mode;
        double factorAlpha;
        std::vector<uint8_t> grey;
    };
    // The texture's alphas 51, 204 and 255 are 0.2, 0.8 and 1. MASK with factor 1 and the default
    // cutoff of 0.5 gives 0, 255, 255. BLEND at 0.5 halves them to 25.5, 102 and 127.5, with the
    // halves rounded up to 26 and 128. MASK at 0.5 compares 0.1, 0.4 and 0.5, and the last, equal
    // to the cutoff, still counts as opaque.
    const Case cases[] = {{"MASK", 1.0, {0, 255, 255}}, {"BLEND", 0.5, {26, 102, 128}}, {"MASK", 0.5, {0, 0, 255}}};
    // Three pixels of red, green, blue and alpha; each fourth number is the alpha that matters
    // here.
    const std::string texture = RgbaRowPng({10, 20, 30, 51, 40, 50, 60, 204, 0, 0, 0, 255});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode + std::string(" ") + std::to_string(c.factorAlpha));
        GltfFile gltf;
        GltfPrimitive quad = CubePrimitive();
        quad.material = gltf.Material({{"name", "leaf"}, {"alphaMode", c.mode}, {"doubleSided", true},
                                       {"pbrMetallicRoughness", {{"metallicFactor", 0}, {"baseColorFactor", {1, 1, 1, c.factorAlpha}},
                                                                 {"baseColorTexture", {{"index", gltf.EmbeddedTexture(texture)}}}}}});
        gltf.Node({{"name", "leaf"}, {"mesh", gltf.Mesh("leaf", {quad})}});
        gltf.Roots({0});
        WriteFile(folder_.Path() / "tree.gltf", gltf.Text());
        // Replaces the result of the turn before, so the node references taken below are for this
        // turn's document only.
        result_ = XSI::host::ImportModel((folder_.Path() / "tree.gltf").string());
        ASSERT_TRUE(result_.ok) << result_.error;

        const Node& shader = At(Named(At(Document().materialLibrary).children, "leaf")->shaders.at(0));
        const Node* opacity = Named(shader.parameters, "opacity");
        ASSERT_NE(opacity, nullptr);
        // kNoObject marks an unconnected port; with no image node to read, the test stops here.
        ASSERT_NE(opacity->param.connected, XSI::host::kNoObject);
        const Node& image = At(opacity->param.connected);
        EXPECT_EQ(image.name, "leaf_opacity");
        // Asserted rather than expected, since the lines below index the second image.
        ASSERT_EQ(result_.embeddedImages.size(), 2u);  // the texture, then its alpha
        // The model's stem "tree" comes before the image node's name, "leaf_opacity", which itself
        // starts with the material's name.
        EXPECT_EQ(result_.embeddedImages[1].name, "tree_leaf_opacity.png");
        EXPECT_EQ(GreyRow(result_.embeddedImages[1].bytes), c.grey);
        // The colour port keeps the texture itself.
        const Node* reflectance = Named(shader.parameters, "reflectance");
        ASSERT_NE(reflectance, nullptr);
        EXPECT_EQ(At(reflectance->param.connected).name, "leaf_image");
    }
}

}  // namespace
}  // namespace ostrake::testing
