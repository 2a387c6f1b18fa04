// The digest of what decides a mesh's side file, taken of the host's arrays in blocks (on
// several threads for a large mesh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "geometry/mesh_input_digest.h"
#include "mesh_scene.h"
#include "xsi_geometry.h"
#include "xsi_x3dobject.h"

namespace ostrake::testing {
namespace {

using XSI::host::MeshData;
using XSI::host::ObjectId;

// A mesh of many blocks: more bytes than one thread digests.
constexpr int kLargeSheet = 800;

class MeshInputDigestTest : public MeshSceneTest {
protected:
    SideFileReuse::Digest DigestOf(ObjectId mesh, const MeshFileSwitches& switches = {"obj", "", true, 0, 3, false}) {
        const XSI::X3DObject object(scene_.Ref(mesh));
        return MeshInputDigest(object.GetActivePrimitive().GetGeometry(), XSI::MATH::CTransformation(), switches);
    }
};

// The threads share the blocks out as they come; the digest is that of the blocks in order,
// whatever the number of threads.
TEST_F(MeshInputDigestTest, TheDigestIsTheSameOnAnyNumberOfThreads) {
    const ObjectId sheet = AddMesh("sheet", WavySheet(kLargeSheet, true));
    Prepare();
    const char* asked = std::getenv("OSTRAKE_THREADS");
    const std::optional<std::string> kept = asked ? std::optional<std::string>(asked) : std::nullopt;
    setenv("OSTRAKE_THREADS", "1", 1);
    const SideFileReuse::Digest serial = DigestOf(sheet);
    for (const char* threads : {"2", "7", "16"}) {
        setenv("OSTRAKE_THREADS", threads, 1);
        EXPECT_EQ(DigestOf(sheet), serial) << threads << " threads";
    }
    if (kept) setenv("OSTRAKE_THREADS", kept->c_str(), 1);
    else unsetenv("OSTRAKE_THREADS");
}

struct ArrayChange {
    const char* name;
    std::function<void(MeshData&)> change;
};

// One value changed anywhere in any array, the first block or the last, gives another digest;
// so does a value moved from one array to the next (the arrays' lengths stay apart).
TEST_F(MeshInputDigestTest, AValueChangedInAnyArrayChangesTheDigest) {
    const ArrayChange changes[] = {
        {"first position", [](MeshData& m) { m.positions.front()[0] += 1e-9; }},
        {"last position", [](MeshData& m) { m.positions.back()[2] = -m.positions.back()[2] - 1; }},
        {"a polygon's size", [](MeshData& m) {
             m.polygonSizes[1] = 3;
             m.polygonSizes[2] = 5;
         }},
        {"last corner's vertex", [](MeshData& m) { std::swap(m.polygonVertices.back(), m.polygonVertices.front()); }},
        {"a node UV in the middle", [](MeshData& m) { m.nodeUVs[m.nodeUVs.size() / 2][1] += 0.5; }},
        {"last node UV's w", [](MeshData& m) { m.nodeUVs.back()[2] = 1; }},
        {"node normals given", [](MeshData& m) { m.nodeNormals.assign(m.polygonVertices.size(), {0, 0, 1}); }},
        {"a vertex more, a UV less", [](MeshData& m) {
             m.positions.push_back({0, 0, 0});
             m.nodeUVs.pop_back();
         }},
    };
    const MeshData base = WavySheet(kLargeSheet, true);
    const ObjectId sheet = AddMesh("sheet", base);
    Prepare();
    const SideFileReuse::Digest original = DigestOf(sheet);
    for (const ArrayChange& c : changes) {
        MeshData changed = base;
        c.change(changed);
        scene_.SetMesh(sheet, changed);
        EXPECT_NE(DigestOf(sheet), original) << c.name;
    }
    scene_.SetMesh(sheet, base);
    EXPECT_EQ(DigestOf(sheet), original) << "the same arrays again";
}

// The vertex colours count where they are written: a changed colour changes the digest then,
// and the switch itself does; where they are not written they change nothing.
TEST_F(MeshInputDigestTest, VertexColoursCountWhereTheyAreWritten) {
    MeshData base = WavySheet(8, true);
    base.nodeColors.assign(base.polygonVertices.size(), {1, 1, 1, 1});
    const ObjectId sheet = AddMesh("sheet", base);
    Prepare();
    const MeshFileSwitches plain{"ply", "", true, 0, 3, false, false};
    const MeshFileSwitches colored{"ply", "", true, 0, 3, false, true};
    const SideFileReuse::Digest withoutColors = DigestOf(sheet, plain), withColors = DigestOf(sheet, colored);
    EXPECT_NE(withColors, withoutColors);
    MeshData repainted = base;
    repainted.nodeColors[repainted.nodeColors.size() / 2][1] = 0.5f;
    scene_.SetMesh(sheet, repainted);
    EXPECT_NE(DigestOf(sheet, colored), withColors);
    EXPECT_EQ(DigestOf(sheet, plain), withoutColors);
}

}  // namespace
}  // namespace ostrake::testing
