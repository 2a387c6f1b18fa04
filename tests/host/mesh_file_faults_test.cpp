// Mesh files that are short, longer than they say or whose headers lie: each is refused, before
// anything is made of its counts, with the scene file's usual message naming the mesh file and
// what is wrong; a header that declares a hundred million vertices in a few bytes is refused at
// once. Also: loading stops when the command is cancelled, and running out of memory reaches the
// caller as std::bad_alloc.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>

#include "document/progress_state.h"
#include "scene_files/scene_loader.h"
#include "support/files.h"

namespace ostrake::testing {
namespace {

template <typename T>
std::string Bytes(T value) {
    std::string out(sizeof(T), '\0');
    std::memcpy(out.data(), &value, sizeof(T));
    return out;
}

const std::string kBinaryHeader =
    "ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
    "end_header\n";

std::string ThreeVertices() {
    std::string out;
    for (float value : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) out += Bytes(value);
    return out;
}

const std::string kFaceHeader = "element face 1\nproperty list uchar int vertex_indices\n";

std::string Triangle() { return Bytes(uint8_t{3}) + Bytes(int32_t{0}) + Bytes(int32_t{1}) + Bytes(int32_t{2}); }

std::string BinaryPly(const std::string& counts, const std::string& body) {
    return "ply\nformat binary_little_endian 1.0\n" + counts + "end_header\n" + body;
}

const std::string kVertex3 = "element vertex 3\nproperty float x\nproperty float y\nproperty float z\n";

struct FaultyFile {
    const char* label;
    const char* name;
    std::string bytes;
    std::string reason;  // what the message says after the file's name
};

const FaultyFile kFaulty[] = {
    {"binary body short of its vertices", "a.ply", BinaryPly(kVertex3, ThreeVertices().substr(0, 30)),
     "the PLY header declares element vertex 3, 36 bytes, but the file holds 30 bytes after its header"},
    {"binary body longer than its header says", "a.ply", BinaryPly(kVertex3, ThreeVertices() + "xx"),
     "the PLY header declares element vertex 3, 36 bytes, but the file holds 38 bytes after its header"},
    {"binary header lying about its vertices", "a.ply",
     BinaryPly("element vertex 1000000000\nproperty float x\nproperty float y\nproperty float z\n" + kFaceHeader,
               ThreeVertices() + Triangle()),
     "the PLY header declares element vertex 1000000000, element face 1, at least 12000000001 bytes, but the file "
     "holds 49 bytes after its header"},
    {"binary faces running past the end", "a.ply", BinaryPly(kVertex3 + kFaceHeader, ThreeVertices() + Triangle().substr(0, 9)),
     "the file ends in face 0 of the 1 its header declares"},
    {"binary faces of more bytes than declared", "a.ply", BinaryPly(kVertex3 + kFaceHeader, ThreeVertices() + Triangle() + "z"),
     "the file holds 1 bytes more than its PLY header declares"},
    {"ascii header lying about its vertices", "a.ply",
     "ply\nformat ascii 1.0\nelement vertex 100000000\nproperty float x\nproperty float y\nproperty float z\n" + kFaceHeader +
         "end_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n",
     "the PLY header declares element vertex 100000000, element face 1, 300000001 values, but the file holds 26 bytes "
     "after its header"},
    {"ascii body short of its faces", "a.ply",
     "ply\nformat ascii 1.0\n" + kVertex3 + "element face 2\nproperty list uchar int vertex_indices\nend_header\n"
     "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n3 0 2\n",
     "the file ends in face 1 of the 2 its header declares"},
    {"ascii value that is no number", "a.ply",
     "ply\nformat ascii 1.0\n" + kVertex3 + kFaceHeader + "end_header\n0 0 0\n1 zero 0\n0 1 0\n3 0 1 2\n",
     "vertex 1: expected a number, got \"zero\""},
    {"count that is no number", "a.ply", "ply\nformat ascii 1.0\nelement vertex many\nend_header\n",
     "the PLY header has an element line without a count: element vertex many"},
    {"unknown format", "a.ply", "ply\nformat binary_middle_endian 1.0\nend_header\n",
     "the PLY header has an unknown format line: format binary_middle_endian 1.0"},
    {"header without its end", "a.ply", "ply\nformat ascii 1.0\nelement vertex 1\n", "the PLY header has no end_header line"},
    {"vertex index past the vertices", "a.ply", BinaryPly(kVertex3 + kFaceHeader, ThreeVertices() + Triangle().substr(0, 9) +
                                                                                   Bytes(int32_t{7})),
     "face 0: vertex index 7 is out of range (3 vertices)"},
    {"obj corner of index zero", "a.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n",
     "line 4: expected a corner of indices from 1 (or negative ones counting back), got \"0\""},
    {"obj negative index before the first vertex", "a.obj", "v 0 0 0\nv 1 0 0\nf -1 -2 -3\n",
     "line 3: expected a corner of indices from 1 (or negative ones counting back), got \"-3\""},
    {"obj vertex of two numbers", "a.obj", "v 0 0\n", "line 1: expected a vertex of three numbers"},
    {"obj number that is no number", "a.obj", "v 0 0 zero\n", "line 1: expected a vertex of three numbers"},
    {"obj of no polygon", "a.obj", "v 0 0 0\nv 1 0 0\nf 1 2\n", "the file holds no polygon (1 degenerate faces dropped)"},
};

void PrintTo(const FaultyFile& faulty, std::ostream* out) { *out << faulty.label; }

class host_mesh_file_faults : public ::testing::TestWithParam<FaultyFile> {};

TEST_P(host_mesh_file_faults, AreRefusedNamingTheFileAndWhatIsWrong) {
    const FaultyFile& faulty = GetParam();
    TempFolder folder;
    WriteFile(folder.Path() / faulty.name, faulty.bytes);
    const XSI::host::SceneLoadResult result = XSI::host::LoadSceneText(
        std::string(R"({"hostScene": 1, "root": {"children": [{"name": "m", "type": "polymsh", "geometry": {"file": ")") +
            faulty.name + "\"}}]}}",
        "a.scene.json", folder.Path().string());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "a.scene.json: root.children[0].geometry.file: cannot read mesh file " +
                                (folder.Path() / faulty.name).string() + ": " + faulty.reason);
}

INSTANTIATE_TEST_SUITE_P(Files, host_mesh_file_faults, ::testing::ValuesIn(kFaulty),
                         [](const ::testing::TestParamInfo<FaultyFile>& info) {
                             std::string name;
                             for (char c : std::string(info.param.label)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// A scene of one mesh of `rows` positions and triangles, inline.
std::string SceneOfRows(size_t rows) {
    std::string positions, polygons;
    for (size_t i = 0; i < rows; ++i) {
        positions += (i ? ", [" : "[") + std::to_string(i) + ", 0.5, 0.25]";
        polygons += (i ? ", [" : "[") + std::string("0, 1, 2]");
    }
    return R"({"hostScene": 1, "root": {"children": [{"name": "m", "type": "polymsh", "geometry": {"positions": [)" +
           positions + R"(], "polygons": [)" + polygons + "]}}]}}";
}

// A cancel pressed from outside (the command's signal handler) stops a load that has work left,
// reading a scene file or a mesh file; nothing is kept and the result says so.
TEST(host_scene_load_cancel, StopsTheLoadAndKeepsNothing) {
    TempFolder folder;
    std::string ply = "ply\nformat ascii 1.0\nelement vertex 40000\nproperty float x\nproperty float y\nproperty float z\n"
                      "element face 1\nproperty list uchar int vertex_indices\nend_header\n";
    for (int i = 0; i < 40000; ++i) ply += std::to_string(i) + (i % 2 ? " 1 0\n" : " 0 0\n");
    WriteFile(folder.Path() / "big.ply", ply + "3 0 1 2\n");
    const std::string fromFile =
        R"({"hostScene": 1, "root": {"children": [{"name": "m", "type": "polymsh", "geometry": {"file": "big.ply"}}]}})";

    XSI::host::PressCancelFromOutside();
    for (const std::string& json : {SceneOfRows(40000), fromFile}) {
        const XSI::host::SceneLoadResult result = XSI::host::LoadSceneText(json, "a.scene.json", folder.Path().string());
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.cancelled);
        EXPECT_EQ(result.error, "a.scene.json: loading was cancelled");
    }
    XSI::host::ResetProgress();
    EXPECT_TRUE(XSI::host::LoadSceneText(SceneOfRows(40000), "a.scene.json", ".").ok);
    EXPECT_TRUE(XSI::host::LoadSceneText(fromFile, "a.scene.json", folder.Path().string()).ok);
}

// The address space the process holds now (VmSize).
rlim_t AddressSpaceBytes() {
    const std::string status = ReadFile("/proc/self/status");
    const size_t at = status.find("VmSize:");
    return static_cast<rlim_t>(std::strtoull(status.c_str() + at + 7, nullptr, 10)) << 10;
}

#if defined(__SANITIZE_ADDRESS__)
#define OSTRAKE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTRAKE_ADDRESS_SANITIZER 1
#endif
#endif

// Memory running out while a scene loads is not a fault of the file: std::bad_alloc reaches the
// caller (the command turns it into "out of memory; the command stopped"), at whatever step it
// happens. A child process limits its address space to a little more than it holds, by steps.
TEST(host_scene_load_memory, RunningOutReachesTheCallerAsBadAlloc) {
#ifdef OSTRAKE_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit leaves";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string json = SceneOfRows(300000);
    for (rlim_t megabytes : {1, 16, 48}) {
        EXPECT_EXIT(
            {
                rlimit limit{};
                getrlimit(RLIMIT_AS, &limit);
                limit.rlim_cur = AddressSpaceBytes() + (megabytes << 20);
                setrlimit(RLIMIT_AS, &limit);
                try {
                    std::string text = json;
                    const XSI::host::SceneLoadResult result = XSI::host::LoadSceneText(std::move(text), "a.scene.json", ".");
                    std::_Exit(result.ok ? 0 : 1);
                } catch (const std::bad_alloc&) {
                    std::_Exit(3);
                }
            },
            ::testing::ExitedWithCode(3), "")
            << megabytes << " MiB";
    }
#endif
}

}  // namespace
}  // namespace ostrake::testing
