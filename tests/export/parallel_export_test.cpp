// An export on many threads writes what an export on one writes: the same files, byte for byte,
// and the same message log, line for line, a side file that fails to write included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "export/driver/export_driver.h"
#include "../geometry/mesh_scene.h"
#include "support/faulty_file_system.h"
#include "support/test_meshes.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;

// A wavy sheet of n x n quads with normals and UVs, placed by `offset`, large enough to take
// several pieces.
XSI::host::MeshData Sheet(int n, double offset) {
    XSI::host::MeshData mesh;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            mesh.positions.push_back({i * 0.1 + offset, j * 0.1, 0.05 * std::sin(i * 0.7 + offset) * std::cos(j * 0.3)});
        }
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            mesh.polygonSizes.push_back(4);
            for (int v : {j * (n + 1) + i, j * (n + 1) + i + 1, (j + 1) * (n + 1) + i + 1, (j + 1) * (n + 1) + i}) {
                mesh.polygonVertices.push_back(v);
                mesh.nodeUVs.push_back({static_cast<double>(v % (n + 1)) / n, static_cast<double>(v / (n + 1)) / n, 0});
            }
        }
    }
    return mesh;
}

class ParallelExportTest : public MeshSceneTest {
protected:
    void TearDown() override {
        unsetenv("OSTRAKE_THREADS");
        MeshSceneTest::TearDown();
    }

    // Many meshes of both forms and sizes, hair and (unless asked not to) a point cloud.
    void BuildScene(bool withCloud = true) {
        for (int m = 0; m < 24; ++m) {
            const XSI::host::ObjectId mesh = AddMesh("sheet" + std::to_string(m), Sheet(10 + 3 * m, m));
            scene_.SetSRT(mesh, {1, 1, 1}, {0, 7.0 * m, 0}, {0, 0, -m * 0.5});
            if (m % 5 == 2) Subdivide(mesh, 1);
        }
        AddMesh("cube", CubeMesh());
        const XSI::host::ObjectId fur = scene_.AddObject(scene_.Root(), "fur", "hair");
        XSI::host::HairData hair;
        for (int h = 0; h < 3000; ++h) {
            hair.strandSizes.push_back(4);
            for (int v = 0; v < 4; ++v) hair.positions.push_back({h * 0.001f, v * 0.1f, std::sin(h * 0.37f)});
        }
        scene_.SetHair(fur, hair);
        scene_.SetParameter(fur, "TotalHairs", XSI::CValue(3000));
        if (!withCloud) {
            Prepare();
            return;
        }
        const XSI::host::ObjectId dust = scene_.AddObject(scene_.Root(), "dust", "pointcloud");
        XSI::host::PointCloudData cloud;
        XSI::host::IceAttribute positions{"PointPosition", XSI::host::IceAttribute::Kind::Vector3, false, {}};
        for (int p = 0; p < 20000; ++p) positions.values.insert(positions.values.end(), {p * 0.01f, std::cos(p * 0.1f), 1.0f});
        cloud.attributes = {positions};
        scene_.SetPointCloud(dust, cloud);
        Prepare();
    }

    struct Outcome {
        std::map<std::string, std::string> files;
        std::vector<std::string> log;  // severity, text; the folder's path as "<folder>"
    };

    // The export as the button starts it, or through `files`.
    Outcome ExportOn(const char* threads, const fs::path& folder, FileSystem* files = nullptr) {
        setenv("OSTRAKE_THREADS", threads, 1);
        fs::create_directories(folder);
        Set("fileExport", XSI::CString((folder / "scene.xml").string()));
        XSI::host::ClearLog();
        if (files) ExportScene(XSI::kCurrentTimeMarker, *files);
        else Press("export_vel");
        Outcome outcome{FolderContents(folder), {}};
        for (const XSI::host::LogEntry& entry : XSI::host::LogEntries()) {
            std::string text = entry.text;
            for (size_t at; (at = text.find(folder.string())) != std::string::npos;) text.replace(at, folder.string().size(), "<folder>");
            outcome.log.push_back(std::to_string(entry.severity) + " " + text);
        }
        return outcome;
    }
};

TEST_F(ParallelExportTest, ManyThreadsWriteTheFilesAndTheLogOfOne) {
    BuildScene();
    struct Form {
        bool ply, binary, curves;
        const char* folder;
        const char* failing;  // the side file in the middle that cannot be written
    };
    for (const Form form : {Form{false, false, false, "", "scene_sheet11.obj"},
                            Form{true, false, false, "-ply", "scene_sheet11.ply"},
                            Form{true, true, false, "-binary-ply", "scene_sheet11.ply"},
                            Form{false, false, true, "-curves", "scene_fur.hair"}}) {
        SCOPED_TRACE(form.folder);
        Set("bplymesh", form.ply);
        Set("bplybinary", form.binary);
        Set("bhaircurves", form.curves);
        const fs::path serial = temp_.Path() / ("serial" + std::string(form.folder)),
                       parallel = temp_.Path() / ("parallel" + std::string(form.folder));
        const Outcome one = ExportOn("1", serial);
        const Outcome many = ExportOn("8", parallel);
        ASSERT_GT(one.files.size(), 25u);
        EXPECT_TRUE(one.files == many.files);
        EXPECT_EQ(one.log, many.log);

        // One side file in the middle cannot be written: the same failure is reported at the same
        // place, every other file is still written and then discarded with it, and the earlier
        // export stays as it was.
        FaultyFileSystem serialFiles, parallelFiles;
        serialFiles.FailWritesTo((serial / form.failing).string());
        const Outcome oneFailing = ExportOn("1", serial, &serialFiles);
        parallelFiles.FailWritesTo((parallel / form.failing).string());
        const Outcome manyFailing = ExportOn("8", parallel, &parallelFiles);
        EXPECT_EQ(oneFailing.log, manyFailing.log);
        EXPECT_TRUE(oneFailing.files == one.files);
        EXPECT_TRUE(manyFailing.files == many.files);
        const std::string failure =
            "2 Cannot write file: <folder>/" + std::string(form.failing) + ": No space left on device";
        EXPECT_EQ(std::count(manyFailing.log.begin(), manyFailing.log.end(), failure), 1) << failure;
        EXPECT_NE(std::find(manyFailing.log.begin(), manyFailing.log.end(), "4 Export failed: nothing was written"),
                  manyFailing.log.end());
    }
}

// Without a point cloud the hair is built when its place in the scene file comes; with one it
// waits on disk for it. Either way, in either form, the files and the log are the same: a cloud
// with no particles adds nothing to them.
TEST_F(ParallelExportTest, HairComesOutTheSameWithAndWithoutAPointCloud) {
    BuildScene(false);
    const std::vector<std::string> threads = {"1", "8"};
    const auto folder = [&](bool curves, const std::string& count, const char* kind) {
        return temp_.Path() / (curves ? "curves" : "spheres") / count / kind;
    };
    std::map<bool, std::vector<Outcome>> alone;
    for (const bool curves : {false, true}) {
        Set("bhaircurves", curves);
        for (const std::string& count : threads) {
            alone[curves].push_back(ExportOn(count.c_str(), folder(curves, count, "alone")));
        }
    }
    scene_.SetPointCloud(scene_.AddObject(scene_.Root(), "empty", "pointcloud"), {});
    for (const bool curves : {false, true}) {
        Set("bhaircurves", curves);
        for (size_t i = 0; i < threads.size(); ++i) {
            SCOPED_TRACE(std::string(curves ? "curves, " : "spheres, ") + threads[i]);
            const Outcome withCloud = ExportOn(threads[i].c_str(), folder(curves, threads[i], "with-cloud"));
            const Outcome& without = alone[curves][i];
            ASSERT_TRUE(without.files.count("scene.xml"));
            EXPECT_TRUE(without.files == withCloud.files);
            EXPECT_EQ(without.log, withCloud.log);
            const std::string& file = without.files.at("scene.xml");
            const char* hairShape = curves ? "<shape type=\"hair\">" : "<shape type=\"sphere\">";
            EXPECT_LT(file.rfind("scene_sheet23.obj"), file.find(hairShape));
            EXPECT_EQ(without.files.count("scene_fur.hair"), curves ? 1u : 0u);
        }
    }
}

}  // namespace
}  // namespace ostrake::testing
