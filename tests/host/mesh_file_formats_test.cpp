// The fast readers of OBJ and PLY mesh files against assimp, the model importer's reader: for a
// table of files in the forms that the renderer's files and common tools write, both give the
// same host mesh (and the same refusal); a file with a feature that only assimp reads goes to it,
// with a note naming the feature.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <ostream>
#include <sstream>

#include "document/message_log.h"
#include "importers/mesh_file_import.h"
#include "support/files.h"

namespace ostrake::testing {
namespace {

using XSI::host::MeshData;

// Gives the byte width of a PLY scalar type under either of its spellings. The names not listed,
// such as int, uint32 and float, fall through to 4, and so does an unknown name. PutValue ends its
// own chain of types with a four-byte uint32_t for the same reason: the two functions must agree
// on the width of every name, or the bytes appended there would be too few or too many.
size_t SizeOfType(const std::string& type) {
    if (type == "char" || type == "uchar" || type == "int8" || type == "uint8") return 1;
    if (type == "short" || type == "ushort" || type == "int16" || type == "uint16") return 2;
    if (type == "double" || type == "float64") return 8;
    return 4;
}

// One value of a PLY type, in the byte order asked for.
void PutValue(std::string& out, const std::string& type, double value, bool bigEndian) {
    // Eight bytes hold the widest type, double. For narrower types the tail stays unset, so only
    // the first `size` bytes may be used below.
    char bytes[8];
    const size_t size = SizeOfType(type);
    // Copies the value as the host lays it out in memory. The cast in the chosen branch decides
    // how many bytes are written, so each branch has to cast to a type of exactly SizeOfType
    // bytes. A value must also fit its integer type, because converting a double that is out of
    // range is undefined.
    const auto put = [&](auto typed) { std::memcpy(bytes, &typed, sizeof typed); };
    if (type == "float" || type == "float32") put(static_cast<float>(value));
    else if (type == "double" || type == "float64") put(value);
    else if (type == "char" || type == "int8") put(static_cast<int8_t>(value));
    else if (type == "uchar" || type == "uint8") put(static_cast<uint8_t>(value));
    else if (type == "short" || type == "int16") put(static_cast<int16_t>(value));
    else if (type == "ushort" || type == "uint16") put(static_cast<uint16_t>(value));
    else if (type == "int" || type == "int32") put(static_cast<int32_t>(value));
    else put(static_cast<uint32_t>(value));
    // The bytes so far are in host order, taken to be little-endian, so big-endian output is the
    // same bytes reversed. A ushort 3 is 03 00 and becomes 00 03. Reversing all eight bytes
    // instead of `size` would bring the unset tail to the front.
    if (bigEndian) std::reverse(bytes, bytes + size);
    out.append(bytes, size);
}

// An ASCII PLY file written again in a binary format: the header's format line changes and each
// value of the body becomes its type's bytes.
std::string AsBinary(const std::string& ascii, bool bigEndian) {
    // The split falls just after the newline of the end_header line, so the header keeps that line
    // and the body starts at its first value. The text must contain the line with a plain line
    // feed; the result of find is not checked.
    const size_t bodyStart = ascii.find("end_header\n") + std::strlen("end_header\n");
    std::istringstream header(ascii.substr(0, bodyStart));
    std::istringstream body(ascii.substr(bodyStart));
    std::string out;
    // Each property is kept as the words after "property": {"float", "x"} for a scalar, {"list",
    // "uchar", "int", "vertex_indices"} for a list. The body is later written from these words
    // alone.
    std::vector<std::pair<size_t, std::vector<std::vector<std::string>>>> elements;  // count, properties
    for (std::string line; std::getline(header, line);) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        // Only the format line is replaced. Comments, elements and properties pass through
        // unchanged, so the binary file declares the same layout as the ASCII one.
        if (first == "format") line = std::string("format ") + (bigEndian ? "binary_big_endian" : "binary_little_endian") + " 1.0";
        if (first == "element") {
            std::string name;
            size_t count = 0;
            words >> name >> count;
            elements.push_back({count, {}});
        }
        if (first == "property") {
            std::vector<std::string> property;
            for (std::string word; words >> word;) property.push_back(word);
            // A property belongs to the latest element line, so the header has to name an element
            // before its first property; back() on an empty list would be undefined.
            elements.back().second.push_back(property);
        }
        // getline dropped the newline, so it is put back.
        out += line + "\n";
    }
    // Elements are written in header order, which is also the order of their rows in the body.
    // Values are read by whitespace, so the line breaks of the ASCII body play no part, and
    // elements such as edge or material are converted like any other.
    for (const auto& [count, properties] : elements) {
        for (size_t row = 0; row < count; ++row) {
            for (const std::vector<std::string>& property : properties) {
                double value = 0;
                // For a scalar this is the value itself, for a list its item count. Reading as
                // double keeps every integer type exact, and also a double property such as
                // 0.30000000000000004.
                body >> value;
                if (property[0] != "list") {
                    PutValue(out, property[0], value, bigEndian);
                    continue;
                }
                // A list has one type for its count and another for its items. With uchar and int,
                // "4 0 1 2 3" becomes 1 + 4 * 4 = 17 bytes. A count of 0 writes just the count, as
                // in the second vertex row of the case with a list among the vertex properties.
                PutValue(out, property[1], value, bigEndian);
                for (size_t item = 0, items = static_cast<size_t>(value); item < items; ++item) {
                    body >> value;
                    PutValue(out, property[2], value, bigEndian);
                }
            }
        }
    }
    return out;
}

// One mesh file written as text, with the reader expected to handle it. It holds no expected mesh,
// because the result of assimp is the reference. The label becomes part of the test's name, so
// labels must still differ once their punctuation is replaced by underscores.
struct MeshFileCase {
    const char* label;
    const char* extension;  // ".ply": read as ASCII, little-endian and big-endian files
    std::string text;
    bool fast;  // read by the fast reader; else by assimp, with a note
};

const std::string kVertexXYZ = "property float x\nproperty float y\nproperty float z\n";
// Declares exactly two faces; cases with another number of faces spell out their own element line.
const std::string kFaceList = "element face 2\nproperty list uchar int vertex_indices\n";

// Nothing checks that the body matches the header's counts and properties, so a case has to keep
// them in step itself, or AsBinary would read values that are not there.
std::string Ply(const std::string& header, const std::string& body) {
    return "ply\nformat ascii 1.0\n" + header + "end_header\n" + body;
}

// The strings above must stay defined before this table, which is built from them at start-up in
// order of definition. Some cases differ by little: six numbers on an OBJ v line (colours) stay
// with the fast reader, while four (a weight) go to assimp. In the welding cases two vertices
// share the position 1 0 0 and one face has two corners, so vertex numbering and dropped counts
// are compared too.
const MeshFileCase kCases[] = {
    {"ply positions, uchar int faces", ".ply",
     Ply("element vertex 5\n" + kVertexXYZ + kFaceList, "0 0 0\n1 0 0\n1 1 0\n0 1 0\n2 0 0\n4 0 1 2 3\n3 1 4 2\n"), true},
    {"ply normals and u v, uint indices", ".ply",
     Ply("element vertex 4\n" + kVertexXYZ +
             "property float nx\nproperty float ny\nproperty float nz\nproperty float u\nproperty float v\n"
             "element face 2\nproperty list uchar uint vertex_indices\n",
         "0 0 0 0 0 1 0 0\n1 0 0 0 0 1 1 0\n1 1 0 0 0.5 0.5 1 1\n0 1 0 0 0 1 0 1\n3 0 1 2\n3 0 2 3\n"),
     true},
    {"ply s t, ushort counts and uint indices", ".ply",
     Ply("element vertex 3\n" + kVertexXYZ +
             "property float s\nproperty float t\nelement face 1\nproperty list ushort uint vertex_index\n",
         "0 0 0 0.25 0.5\n1 0 0 0.75 0.5\n0 1 0 0.25 1\n3 0 1 2\n"),
     true},
    {"ply texture_u, texture_v and tx, ty", ".ply",
     Ply("element vertex 3\n" + kVertexXYZ + "property float texture_u\nproperty float ty\nelement face 1\n"
             "property list uchar int vertex_indices\n",
         "0 0 0 0.25 0.5\n1 0 0 0.75 0.5\n0 1 0 0.25 1\n3 0 1 2\n"),
     true},
    {"ply colours and other vertex properties skipped", ".ply",
     Ply("element vertex 3\nproperty uchar red\n" + kVertexXYZ +
             "property uchar green\nproperty uchar blue\nproperty float quality\nelement face 1\n"
             "property list uchar int vertex_indices\n",
         "200 0 0 0 10 20 0.5\n1 1 0 0 1 1 1\n2 0 1 0 2 2 2\n3 0 1 2\n"),
     true},
    {"ply face values before and after the list skipped", ".ply",
     Ply("element vertex 3\n" + kVertexXYZ + "element face 1\nproperty uchar flags\nproperty list uchar int vertex_indices\n"
             "property float quality\n",
         "0 0 0\n1 0 0\n0 1 0\n7 3 0 1 2 0.5\n"),
     true},
    {"ply comments, obj_info and other elements", ".ply",
     "ply\nformat ascii 1.0\ncomment made by a scanner\nobj_info a note\nelement vertex 3\n" + kVertexXYZ +
         "element edge 1\nproperty list uchar short pair\nproperty uchar flags\nelement face 1\n"
         "property list uchar int vertex_indices\nelement material 1\nproperty float shine\nend_header\n"
         "0 0 0\n1 0 0\n0 1 0\n2 0 1 9\n3 0 1 2\n0.5\n",
     true},
    {"ply double and small integer types", ".ply",
     Ply("element vertex 3\nproperty double x\nproperty int8 y\nproperty uint16 z\nelement face 1\n"
             "property list uint8 int32 vertex_indices\n",
         "0.1 0 0\n1 0 3\n0.30000000000000004 1 0\n3 0 1 2\n"),
     true},
    {"ply some normal components", ".ply",
     Ply("element vertex 3\n" + kVertexXYZ + "property float nz\nelement face 1\nproperty list uchar int vertex_indices\n",
         "0 0 0 1\n1 0 0 1\n0 1 0 -1\n3 0 1 2\n"),
     true},
    {"ply equal positions welded, degenerate faces dropped", ".ply",
     Ply("element vertex 5\n" + kVertexXYZ + "element face 4\nproperty list uchar int vertex_indices\n",
         "0 0 0\n1 0 0\n1 1 0\n1 0 0\n2 0 0\n3 0 1 2\n3 3 2 0\n2 0 1\n3 0 1 4\n"),
     true},
    {"ply face texcoord list", ".ply",
     Ply("element vertex 3\n" + kVertexXYZ + "element face 1\nproperty list uchar int vertex_indices\n"
             "property list uchar float texcoord\n",
         "0 0 0\n1 0 0\n0 1 0\n3 0 1 2 6 0.1 0.2 0.3 0.4 0.5 0.6\n"),
     false},
    {"ply list among vertex properties", ".ply",
     Ply("element vertex 3\nproperty float x\nproperty list uchar float extra\nproperty float y\nproperty float z\n"
             "element face 1\nproperty list uchar int vertex_indices\n",
         "0 2 9 9 0 0\n1 0 0 0\n0 1 1 0 0\n3 0 1 2\n"),
     false},
    {"ply faces before vertices", ".ply",
     Ply("element face 1\nproperty list uchar int vertex_indices\nelement vertex 3\n" + kVertexXYZ,
         "3 0 1 2\n0 0 0\n1 0 0\n0 1 0\n"),
     false},

    {"obj v/vt/vn, a quad and a triangle", ".obj",
     "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\nvn 0 0.5 0.5\n"
     "f 1/1/1 2/2/1 3/3/2 4/4/1\nf 2/2/2 5/1/1 3/3/1\n",
     true},
    {"obj negative indices", ".obj",
     "v 0 0 0\nv 1 0 0\nv 1 1 0\nf -3 -2 -1\nv 2 0 0\nvt 0.5 0.5\nf -3/-1 -1/-1 -2/-1\n", true},
    {"obj no normals, texture points", ".obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nf 1/1 2/2 3/3\n", true},
    {"obj some faces without texture points", ".obj",
     "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0.25 0.75\nf 1/1 2/1 3/1\nf 1 3 4\n", true},
    {"obj n-gons without normals or texture points", ".obj",
     "v 0 0 0\nv 2 0 0\nv 3 1 0\nv 1 2 0\nv -1 1 0\nv 0 -1 0\nf 1 2 3 4 5\nf 1 6 2\n", true},
    {"obj v//vn", ".obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n", true},
    {"obj objects, groups, materials and smoothing", ".obj",
     "mtllib m.mtl\no a\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 1\nusemtl red\ns 1\nf 1//1 2//1 3//1\ng side\n"
     "usemtl blue\ns off\nf 1//1 3//1 4//1\no b\nf 2//1 3//1 4//1\n",
     true},
    {"obj vertex colours", ".obj", "v 0 0 0 1 0 0\nv 1 0 0 0 1 0\nv 0 1 0 0 0 1\nf 1 2 3\n", true},
    {"obj a face continued on the next line, comments, CRLF", ".obj",
     "# a comment\r\nv 0 0 0\r\nv 1 0 0 # the second\r\n\r\nv 1 1 0\r\nv 0 1 0\r\nf 1 2 \\\r\n 3 4\r\n", true},
    {"obj texture points of three numbers", ".obj",
     "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.5 0.5 0.25\nvt 0.1 0.2\nf 1/1 2/2 3/1\n", true},
    {"obj equal positions welded, degenerate faces dropped", ".obj",
     "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 1 0 0\nv 2 0 0\nf 1 2 3\nf 4 3 1\nf 1 2\nf 1 1 3\nf 1 2 5\n", true},
    {"obj faces with normals and faces without", ".obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\nf 3 2 1\n",
     false},
    {"obj lines", ".obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2\nf 1 2 3\n", false},
    {"obj vertex weights", ".obj", "v 0 0 0 2\nv 1 0 0 2\nv 0 1 0 2\nf 1 2 3\n", false},
};

// One file to be tested: a case in one of its encodings.
struct Encoded {
    // Points into kCases, which lives as long as the program, so copies of this struct stay valid.
    const MeshFileCase* source;
    std::string form;  // "ascii", "little endian", "big endian" (PLY); "text" (OBJ)
    std::string bytes;
};

// Turns an OBJ case into one test and a PLY case into three, so that the ASCII and both binary
// paths are held to the same expectation in `fast`.
std::vector<Encoded> AllEncodings() {
    std::vector<Encoded> all;
    // The loop variable has to be a reference: its address is stored, and the address of a copy
    // would dangle after each turn.
    for (const MeshFileCase& c : kCases) {
        if (std::string(c.extension) == ".obj") {
            all.push_back({&c, "text", c.text});
            continue;
        }
        all.push_back({&c, "ascii", c.text});
        all.push_back({&c, "little endian", AsBinary(c.text, false)});
        all.push_back({&c, "big endian", AsBinary(c.text, true)});
    }
    return all;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Encoded.
// Failures then show the label and form instead of a dump of the object.
void PrintTo(const Encoded& encoded, std::ostream* out) { *out << encoded.source->label << ", " << encoded.form; }

class host_mesh_file_readers : public ::testing::TestWithParam<Encoded> {};

// Reads one file through both entry points and compares every output. A message in the log is the
// sign that the first call handed the file on to assimp.
TEST_P(host_mesh_file_readers, GiveWhatAssimpGives) {
    const Encoded& encoded = GetParam();
    TempFolder folder;
    const std::string path = folder / (std::string("mesh") + encoded.source->extension);
    WriteFile(path, encoded.bytes);

    // The log is shared by the whole process, so entries left by an earlier test would otherwise
    // look like a note from this import.
    XSI::host::ClearLog();
    MeshData fast, assimp;
    size_t fastDropped = 0, assimpDropped = 0;
    std::string fastError, assimpError;
    const bool fastRead = XSI::host::import::ImportMeshFile(path, fast, fastDropped, fastError);
    // Taken before the direct assimp call below, so that nothing logged during that call can count
    // as a note.
    const bool handedOn = !XSI::host::LogEntries().empty();
    const bool assimpRead = XSI::host::import::ImportMeshFileWithAssimp(path, assimp, assimpDropped, assimpError);

    // The first entry's text is read only when there is one; indexing an empty log would be
    // undefined.
    EXPECT_EQ(handedOn, !encoded.source->fast) << (handedOn ? XSI::host::LogEntries()[0].text : "read by the fast reader");
    if (handedOn) {
        EXPECT_EQ(XSI::host::LogEntries()[0].severity, 8);
    }
    // Stops here on disagreement, since comparing the meshes would then only add noise. Both error
    // texts are printed to show which reader refused and why.
    ASSERT_EQ(fastRead, assimpRead) << fastError << " / " << assimpError;
    EXPECT_EQ(fastError, assimpError);
    EXPECT_EQ(fastDropped, assimpDropped);
    // These comparisons are exact, with no tolerance, so a new case needs decimals that both
    // readers turn into the same value.
    EXPECT_EQ(fast.positions, assimp.positions);
    EXPECT_EQ(fast.polygonSizes, assimp.polygonSizes);
    EXPECT_EQ(fast.polygonVertices, assimp.polygonVertices);
    EXPECT_EQ(fast.nodeNormals, assimp.nodeNormals);
    EXPECT_EQ(fast.nodeUVs, assimp.nodeUVs);
    // Two refusals, or two empty meshes, would pass all the comparisons above. Files meant for the
    // fast reader therefore also have to yield at least one polygon.
    if (encoded.source->fast) {
        EXPECT_FALSE(fast.polygonSizes.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Files, host_mesh_file_readers, ::testing::ValuesIn(AllEncodings()),
                         [](const ::testing::TestParamInfo<Encoded>& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique in the suite. "obj v//vn" in the form "text" becomes
                             // obj_v__vn_text; the form keeps the three encodings of a PLY case
                             // apart.
                             std::string name;
                             for (char c : std::string(info.param.source->label) + " " + info.param.form) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// The fast readers take each number of a text file as the nearest single-precision float, so a
// mesh written as the shortest text of its floats reads back to the same floats (assimp's own
// reading of text numbers is off by one unit in the last place for some of them).
std::string ShortestText(float value) {
    // to_chars writes no terminating null, so the string is built from the start of the buffer and
    // the returned end pointer. The shortest text of a float fits easily in 32 characters.
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Writes each float as the x of its own vertex, reads the file back and checks that x against the
// written text.
TEST(host_mesh_file_numbers, ReadBackTheFloatsTheirShortestTextWrites) {
    const float values[] = {2.641909f, -1.5870908f, 13.620976f, 4.229635f, 0.001048523782884591f};
    // A triangle per value, from a vertex of that x to two shared ones.
    std::string obj = "v 0 1 0\nv 0 0 1\n";
    // The two shared vertices come first, so values[i] is the OBJ vertex i + 3, counted from 1,
    // and position i + 2, counted from 0. For the first value the face is "f 1 2 3" and the
    // position is 2.
    for (float value : values) obj += "v " + ShortestText(value) + " 0 0\n";
    for (size_t i = 0; i < std::size(values); ++i) obj += "f 1 2 " + std::to_string(i + 3) + "\n";
    TempFolder folder;
    WriteFile(folder.Path() / "numbers.obj", obj);
    MeshData mesh;
    size_t dropped = 0;
    std::string error;
    ASSERT_TRUE(XSI::host::import::ImportMeshFile(folder / "numbers.obj", mesh, dropped, error)) << error;
    // Five values and two shared vertices make 7 positions. The values must all differ, because
    // equal positions are welded and the count would fall short. The check also guards the
    // indexing below.
    ASSERT_EQ(mesh.positions.size(), std::size(values) + 2);
    for (size_t i = 0; i < std::size(values); ++i) {
        const std::string text = ShortestText(values[i]);
        // The expected number is the double nearest to the shortest text, not the float widened to
        // double. No float is exactly 2.641909, so the widened float differs from it in the later
        // digits and would not compare equal.
        double shortest = 0;
        std::from_chars(text.data(), text.data() + text.size(), shortest);
        EXPECT_EQ(mesh.positions[i + 2][0], shortest) << text;
    }
}

}  // namespace
}  // namespace ostrake::testing
