// Hair as the renderer's hair shape (bhaircurves): the shape elements in the scene file, and
// the binary hair files read back field by field.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <limits>
#include <string>
#include <vector>

#include "body_test_support.h"
#include "export/driver/export_driver.h"
#include "hair_scene.h"
#include "plugin/state/run_state.h"
#include "support/faulty_file_system.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;
using XSI::host::HairData;
using XSI::host::ObjectId;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A hair file as its bytes say, decoded byte by byte as little-endian numbers.
struct HairFileFields {
    std::string magic;
    uint32_t count = 0;
    std::vector<float> values;  // every float after the count, separators included
    size_t strayBytes = 0;      // past the last whole float
};

uint32_t LittleEndian32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t byte = 0; byte < 4; ++byte) {
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + byte])) << (8 * byte);
    }
    return value;
}

HairFileFields ReadHairFile(const fs::path& path) {
    const std::string bytes = ReadFile(path);
    HairFileFields fields;
    if (bytes.size() < 15) return fields;
    fields.magic = bytes.substr(0, 11);
    fields.count = LittleEndian32(bytes, 11);
    size_t at = 15;
    for (; at + 4 <= bytes.size(); at += 4) fields.values.push_back(std::bit_cast<float>(LittleEndian32(bytes, at)));
    fields.strayBytes = bytes.size() - at;
    return fields;
}

using Strand = std::vector<std::array<float, 3>>;

// The strands of a file's floats: vertices of three floats, strands apart at each +infinity.
// A separator before the first strand, after the last, or beside another gives an empty strand.
std::vector<Strand> StrandsOf(const std::vector<float>& values) {
    std::vector<Strand> strands(1);
    for (size_t i = 0; i < values.size();) {
        if (values[i] == kInfinity) {
            strands.emplace_back();
            ++i;
            continue;
        }
        if (i + 3 > values.size()) break;
        strands.back().push_back({values[i], values[i + 1], values[i + 2]});
        i += 3;
    }
    return strands;
}

// Hair of the given strands, each vertex of a strand with the strand's radius.
HairData StrandsWithRadii(const std::vector<Strand>& strands, const std::vector<float>& radii) {
    HairData hair;
    for (size_t s = 0; s < strands.size(); ++s) {
        hair.strandSizes.push_back(static_cast<int32_t>(strands[s].size()));
        for (const auto& vertex : strands[s]) {
            hair.positions.push_back(vertex);
            hair.radii.push_back(radii[s]);
        }
    }
    return hair;
}

std::string HairShape(const std::string& file, const std::string& radius, const std::string& toWorld,
                      const std::string& material) {
    return "\n<shape type=\"hair\">\n\t<string name=\"filename\" value=\"" + file +
           "\"/>\n\t<float name=\"radius\" value=\"" + radius + "\"/>\n" + toWorld + "\t<ref name=\"bsdf\" id=\"" +
           material + "\"/>\n</shape>\n";
}

std::string MatrixToWorld(const std::string& matrix) {
    return "\t<transform name=\"toWorld\">\n\t\t<matrix value=\"" + matrix + "\"/>\n\t</transform>\n";
}

class HairCurvesTest : public HairSceneTest {
protected:
    void Prepare() {
        MeshSceneTest::Prepare();
        Set("bhaircurves", true);
    }
    void Export() {
        Prepare();
        Press("export_vel");
    }
    // The scene file's hair shapes, from the first to the closing tag.
    std::string HairShapes(const std::string& file = "scene.xml") const {
        return SceneFrom("\n<shape type=\"hair\">", file);
    }
};

// Two strands: the file holds the magic, the count of five vertices, the floats of each vertex
// with one +infinity between the strands; the shape names the file, with the mean of the five
// radii, the object's transformation and its material. The messages are those of the spheres.
TEST_F(HairCurvesTest, AHairObjectIsOneShapeWithItsStrandsInAHairFile) {
    HairData hair;
    hair.strandSizes = {2, 3};
    hair.positions = {{0.1f, 0, 0}, {0, 1, 0}, {1, 0, -2}, {1, 0.5f, 0}, {1.5f, 1, 0.25f}};
    hair.radii = {0.25f, 0.25f, 0.5f, 0.25f, 0.25f};
    const ObjectId fur = AddHair("fur", std::move(hair), 2);
    scene_.SetSRT(fur, {2, 2, 2}, {0, 90, 0}, {1, 2, 3});
    scene_.AssignMaterial(fur, scene_.AddMaterial("Fur & fluff"));
    MeshSceneTest::Prepare();
    Press("export_vel");
    const std::vector<std::string> sphereMessages = HairMessages();
    XSI::host::ClearLog();
    Export();

    const HairFileFields file = ReadHairFile(temp_ / "scene_fur.hair");
    EXPECT_EQ(file.magic, "BINARY_HAIR");
    EXPECT_EQ(file.count, 5u);
    EXPECT_EQ(file.values, (std::vector<float>{0.1f, 0, 0, 0, 1, 0, kInfinity, 1, 0, -2, 1, 0.5f, 0, 1.5f, 1, 0.25f}));
    EXPECT_EQ(file.strayBytes, 0u);
    EXPECT_EQ(fs::file_size(temp_ / "scene_fur.hair"), 11u + 4 + 16 * 4);

    EXPECT_EQ(HairShapes(), HairShape("scene_fur.hair", "0.3", MatrixToWorld("0 0 2 1 0 2 0 2 -2 0 0 3 0 0 0 1"),
                                      "Fur &amp; fluff"));
    EXPECT_EQ(SceneFrom("type=\"sphere\""), "");
    EXPECT_EQ(HairMessages(), sphereMessages);
    EXPECT_EQ(Messages(2), std::vector<std::string>{});
}

// The file holds the hairs that the spheres would show: the first "TotalHairs" x
// "RenderPercentage" / 100, read over more than one chunk, every strand whole and in order.
TEST_F(HairCurvesTest, TheRequestedHairsInOrderOverSeveralChunks) {
    AddHair("fur", Hairs(10005, 3), 20004, 50);  // 10002 hairs: two chunks
    Export();
    const HairFileFields file = ReadHairFile(temp_ / "scene_fur.hair");
    EXPECT_EQ(file.count, 10002u * 3);
    const std::vector<Strand> strands = StrandsOf(file.values);
    ASSERT_EQ(strands.size(), 10002u);
    for (size_t h = 0; h < strands.size(); ++h) {
        const float x = static_cast<float>(h);
        ASSERT_EQ(strands[h], (Strand{{x, 0, 0.5f}, {x, 1, 0.5f}, {x, 2, 0.5f}})) << "hair " << h;
    }
    EXPECT_EQ(CountLogged("Chunk: 1", 8), 1);
}

// Strands whose radii differ by more than a factor of two are split into one shape per band of
// radii between two powers of two, thinnest first, each with the mean radius of its vertices
// and its own file, said once; radii within a factor of two make one shape.
TEST_F(HairCurvesTest, RadiiApartByMoreThanAFactorOfTwoSplitIntoShapesByBand) {
    const Strand a{{0, 0, 0}, {0, 1, 0}}, b{{1, 0, 0}, {1, 1, 0}}, c{{2, 0, 0}, {2, 1, 0}}, d{{3, 0, 0}, {3, 1, 0}};
    AddHair("mixed", StrandsWithRadii({a, b, c, d}, {0.9f, 0.1f, 0.3f, 0.12f}), 4);
    AddHair("even", StrandsWithRadii({a, b}, {0.1f, 0.19f}), 2);
    Export();

    struct Band {
        const char* file;
        const char* radius;
        std::vector<Strand> strands;
    };
    const Band bands[] = {
        {"scene_mixed_band1.hair", "0.11", {b, d}},
        {"scene_mixed_band2.hair", "0.3", {c}},
        {"scene_mixed_band3.hair", "0.9", {a}},
        {"scene_even.hair", "0.145", {a, b}},
    };
    std::string shapes;
    for (const Band& band : bands) {
        SCOPED_TRACE(band.file);
        const HairFileFields file = ReadHairFile(temp_ / band.file);
        EXPECT_EQ(file.count, 2 * band.strands.size());
        EXPECT_EQ(StrandsOf(file.values), band.strands);
        shapes += HairShape(band.file, band.radius, MatrixToWorld("1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1"), "Scene_Material");
    }
    EXPECT_EQ(HairShapes(), shapes);
    EXPECT_EQ(CountLogged("Hair mixed: strand radii from 0.1 to 0.9 differ by more than a factor of two; written as 3 "
                          "shapes by radius band",
                          8),
              1);
    for (const std::string& message : Messages()) EXPECT_FALSE(message.starts_with("Hair even")) << message;
}

// The renderer's hair shape refuses a toWorld that scales unevenly: such an object's strands
// are written in world space, with no toWorld, and the radius follows the mean scale.
TEST_F(HairCurvesTest, AnUnevenlyScaledObjectIsWrittenInWorldSpace) {
    const ObjectId fur = AddHair("fur", StrandsWithRadii({{{1, 1, 1}, {0, 0.5f, 0.25f}}}, {0.25f}), 1);
    scene_.SetSRT(fur, {1, 2, 4}, {0, 0, 0}, {10, 0, 0});
    Export();
    const HairFileFields file = ReadHairFile(temp_ / "scene_fur.hair");
    EXPECT_EQ(file.count, 2u);
    EXPECT_EQ(file.values, (std::vector<float>{11, 2, 4, 10, 1, 1}));
    EXPECT_EQ(HairShapes(), HairShape("scene_fur.hair", "0.5", "", "Scene_Material"));
}

// A strand with a position or a radius that is not finite is left out whole, and one error
// counts them; a transformation that is not finite leaves the object out, with no file. The
// chunks are logged all the same.
TEST_F(HairCurvesTest, WhatIsNotFiniteIsLeftOut) {
    HairData hair = Hairs(4, 2);
    hair.radii.assign(8, 0.25f);
    hair.positions[1][2] = kInfinity;
    hair.radii[4] = std::nanf("");
    AddHair("fur", std::move(hair), 4);
    const ObjectId parent = scene_.AddObject(scene_.Root(), "giant", "null");
    scene_.SetSRT(parent, {1e308, 1e308, 1e308}, {0, 0, 0}, {0, 0, 0});
    const ObjectId huge = AddHair("mane", Hairs(1, 2), 1, 100, parent);
    scene_.SetSRT(huge, {1e308, 1e308, 1e308}, {0, 0, 0}, {0, 0, 0});
    Export();
    const HairFileFields file = ReadHairFile(temp_ / "scene_fur.hair");
    EXPECT_EQ(StrandsOf(file.values),
              (std::vector<Strand>{{{1, 0, 0.5f}, {1, 1, 0.5f}}, {{3, 0, 0.5f}, {3, 1, 0.5f}}}));
    EXPECT_EQ(file.count, 4u);
    EXPECT_FALSE(fs::exists(temp_ / "scene_mane.hair"));
    EXPECT_EQ(LinesStarting(HairShapes(), "<shape").size(), 1u);
    const std::string notFinite = ": a value of its transformation, geometry or parameters is not finite";
    EXPECT_EQ(Messages(2), (std::vector<std::string>{"Hair fur loses 2 strands" + notFinite,
                                                     "Hair mane is left out" + notFinite}));
    EXPECT_EQ(CountLogged("Chunk: 0", 8), 2);
}

// Nothing to draw, no shape and no file: an instanced hair object, one that asks for no hair.
TEST_F(HairCurvesTest, HairWithoutStrandsToWriteWritesNoFile) {
    const ObjectId instanced = AddHair("instanced", Hairs(3, 2), 3);
    scene_.SetParameter(instanced, "InstanceEnabled", XSI::CValue(true));
    AddHair("sparse", Hairs(3, 2), 3, 0);
    Export();
    EXPECT_EQ(HairShapes(), "");
    EXPECT_EQ(CountLogged("Chunk: 0", 8), 1);  // the instanced object's; none is asked of the other
    for (const std::string& entry : FolderEntries(temp_.Path())) EXPECT_FALSE(entry.ends_with(".hair")) << entry;
}

// Hair files are named as meshes' side files are: safe names, unique among every side file of
// the export (without regard to case), a band's file too.
TEST_F(HairCurvesTest, HairFilesAreNamedSafelyAndApartFromEveryOtherSideFile) {
    AddMesh("tuft_band1", QuadMesh());
    AddHair("FLOOR", Hairs(1, 2), 1);
    AddHair("a/b", Hairs(1, 2), 1);
    const Strand thin{{0, 0, 0}, {0, 1, 0}}, thick{{1, 0, 0}, {1, 1, 0}};
    AddHair("tuft", StrandsWithRadii({thin, thick}, {0.1f, 1}), 2);
    Export();
    for (const char* file :
         {"scene_FLOOR_2.hair", "scene_a_b.hair", "scene_tuft_band1_2.hair", "scene_tuft_band2.hair"}) {
        EXPECT_TRUE(fs::is_regular_file(temp_ / file)) << file;
        EXPECT_NE(HairShapes().find(std::string("value=\"") + file + "\""), std::string::npos) << file;
    }
    EXPECT_TRUE(fs::is_regular_file(temp_ / "scene_tuft_band1.obj"));
}

// In an animation export a hair object whose file would hold the same bytes as the last frame's
// is not written again: its shape names the earlier file, with this frame's toWorld. One that
// stands in world space and moves is written for every frame.
TEST_F(HairCurvesTest, AnUnchangedHairFileIsWrittenOnceInAnAnimation) {
    struct FrameCase {
        const char* name;
        XSI::host::Vec3 scaling;
        bool moves, rewritten;
    };
    const FrameCase cases[] = {
        {"still", {1, 1, 1}, false, false},
        {"mover", {2, 2, 2}, true, false},
        {"stretched", {1, 3, 1}, false, false},
        {"stretched_mover", {1, 3, 1}, true, true},
    };
    for (const FrameCase& c : cases) {
        const ObjectId hair = AddHair(c.name, Hairs(2, 3), 2);
        XSI::host::LocalTransform local;
        for (int axis = 0; axis < 3; ++axis) local.scaling[axis] = c.scaling[axis];
        if (c.moves) local.translation[0].keys = {{1, 0}, {2, 3}};
        scene_.SetTransform(hair, local);
    }
    scene_.SetPlayControl(1, 2, 1);
    Prepare();
    Press("export_ani");
    const std::string secondFrame = ReadFile(temp_ / "scene_2.xml");
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string first = "scene_1_" + std::string(c.name) + ".hair";
        const std::string second = "scene_2_" + std::string(c.name) + ".hair";
        ASSERT_TRUE(fs::exists(temp_ / first));
        EXPECT_EQ(fs::exists(temp_ / second), c.rewritten);
        EXPECT_NE(secondFrame.find("value=\"" + (c.rewritten ? second : first) + "\""), std::string::npos);
        if (c.rewritten) {
            EXPECT_NE(ReadFile(temp_ / first), ReadFile(temp_ / second));
        }
    }
    EXPECT_NE(secondFrame.find("<matrix value=\"2 0 0 3 0 2 0 0 0 0 2 0 0 0 0 1\"/>"), std::string::npos)
        << secondFrame;
}

// A hair file is one of the export's files: when it cannot be written nothing of the export is
// kept, and every file of the earlier export stays as it was.
TEST_F(HairCurvesTest, AHairFileThatCannotBeWrittenKeepsTheEarlierExport) {
    AddHair("fur", Hairs(3, 2), 3);
    Export();
    ASSERT_TRUE(fs::exists(temp_ / "scene_fur.hair"));
    const std::map<std::string, std::string> earlier = FolderContents(temp_.Path());
    FaultyFileSystem files;
    files.FailWritesTo(temp_ / "scene_fur.hair");
    XSI::host::ClearLog();
    EXPECT_EQ(ExportScene(XSI::kCurrentTimeMarker, files), ExportOutcome::Failed);
    EXPECT_EQ(FolderContents(temp_.Path()), earlier);
    EXPECT_EQ(FolderEntries(temp_.Path()).size(), earlier.size());
    EXPECT_EQ(Messages(2), std::vector<std::string>{"Cannot write file: " + (temp_ / "scene_fur.hair") +
                                                    ": No space left on device"});
}

}  // namespace
}  // namespace ostrake::testing
