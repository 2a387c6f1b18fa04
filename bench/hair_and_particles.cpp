// Benchmark of the hair and point-cloud sections against the mesh writers, on one core: a hair
// object of 100 000 hairs of 10 segments and a cloud of 1 000 000 particles with their own
// sizes, each exported as a whole scene (the hair waits in a file beside the scene for its
// place, the particles stream straight into the scene file), and a mesh exported as an OBJ side
// file for the rate of the mesh writers. Prints, for each: seconds (wall and processor), output
// bytes, MB/s (10^6 bytes of output per second), and the export's peak memory above what the
// process held before it, next to the size of the scene's own record of the geometry and the
// budget (that size plus 64 MiB). The particles log a "Size value: " message each, which the
// host's message log keeps; its share of the peak is shown apart.
//
//   hair_and_particles [--hairs N] [--segments S] [--particles N] [--grid N] [--folder DIR]
//
// Defaults: 100 000 hairs, 10 segments, 1 000 000 particles, a 600 x 600 grid (720 000
// triangles) for the mesh; the files go to a new folder under /tmp, removed at the end.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "bench_support.h"
#include "builder/scene_builder.h"
#include "document/message_log.h"
#include "export/export_driver.h"
#include "geometry/mesh_export.h"
#include "geometry/side_file_names.h"
#include "plugin/run_state.h"
#include "settings/export_settings.h"

namespace {

namespace fs = std::filesystem;
using namespace ostrake::bench;

// Each export runs this often: the machine's other work makes single rounds vary.
constexpr int kRounds = 3;
using XSI::host::ObjectId;
using XSI::host::SceneBuilder;

// The memory the host's message log holds for its entries' texts and, when it was made during
// the export, for its list of entries.
size_t LogBytes(bool countList) {
    const std::vector<XSI::host::LogEntry>& entries = XSI::host::LogEntries();
    size_t bytes = countList ? entries.capacity() * sizeof(XSI::host::LogEntry) : 0;
    for (const XSI::host::LogEntry& entry : entries) {
        if (entry.text.capacity() > 15) bytes += entry.text.capacity() + 1;
    }
    return bytes;
}

double Report(const char* what, const Measured& m, size_t bytes, size_t recordBytes, size_t logBytes) {
    const double rate = static_cast<double>(bytes) / m.seconds / 1e6;
    std::printf("%s: %.3f s (processor: %.3f s user, %.3f s system), %zu bytes, %.1f MB/s; export peak above its start "
                "%.1f MiB (host message log %.1f MiB, the rest %.1f MiB); the scene's own record %.1f MiB, budget %.1f "
                "MiB\n",
                what, m.seconds, m.user, m.system, bytes, rate, MiB(m.peakAbove), MiB(logBytes),
                MiB(m.peakAbove) - MiB(logBytes), MiB(recordBytes), MiB(recordBytes) + 64);
    return rate;
}

// A scene that the driver accepts: a camera and one small mesh, besides what `add` puts in.
void ActivateScene(SceneBuilder& scene) {
    scene.AddObject(scene.Root(), "camera", "camera");
    const ObjectId quad = scene.AddObject(scene.Root(), "quad", "polymsh");
    XSI::host::MeshData mesh;
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.polygonSizes = {4};
    mesh.polygonVertices = {0, 1, 2, 3};
    scene.SetMesh(quad, mesh);
    scene.Activate();
}

// Curly hairs rising from a patch, so that every coordinate has all its digits.
XSI::host::HairData BuildHair(int hairs, int segments) {
    XSI::host::HairData hair;
    hair.strandSizes.assign(static_cast<size_t>(hairs), segments + 1);
    hair.positions.reserve(static_cast<size_t>(hairs) * static_cast<size_t>(segments + 1));
    for (int h = 0; h < hairs; ++h) {
        const double x = std::fmod(h * 0.6180339887, 1.0), z = std::fmod(h * 0.7548776662, 1.0);
        for (int v = 0; v <= segments; ++v) {
            const double t = static_cast<double>(v) / segments;
            hair.positions.push_back({static_cast<float>(x + 0.05 * std::sin(7 * t + h)), static_cast<float>(0.3 * t),
                                      static_cast<float>(z + 0.05 * std::cos(5 * t + h))});
        }
    }
    return hair;
}

XSI::host::PointCloudData BuildCloud(int particles) {
    XSI::host::PointCloudData cloud;
    XSI::host::IceAttribute positions{"PointPosition", XSI::host::IceAttribute::Kind::Vector3, false, {}};
    XSI::host::IceAttribute sizes{"Size", XSI::host::IceAttribute::Kind::Float, false, {}};
    positions.values.reserve(static_cast<size_t>(particles) * 3);
    sizes.values.reserve(static_cast<size_t>(particles));
    for (int p = 0; p < particles; ++p) {
        positions.values.insert(positions.values.end(), {static_cast<float>(std::sin(p * 0.001) * 3),
                                                         static_cast<float>(std::fmod(p * 0.6180339887, 2.0)),
                                                         static_cast<float>(std::cos(p * 0.0013) * 3)});
        sizes.values.push_back(static_cast<float>(0.01 + 0.02 * std::fmod(p * 0.7548776662, 1.0)));
    }
    cloud.attributes = {std::move(positions), std::move(sizes)};
    return cloud;
}

void ExportSceneTo(const fs::path& file) {
    ostrake::Settings().fileExport = XSI::CString(file.string());
    ostrake::ExportScene(XSI::kCurrentTimeMarker);
}

}  // namespace

int main(int argc, char** argv) {
    int hairs = 100000, segments = 10, particles = 1000000, grid = 600;
    std::string folderArgument;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--hairs") hairs = std::atoi(argv[i + 1]);
        else if (option == "--segments") segments = std::atoi(argv[i + 1]);
        else if (option == "--particles") particles = std::atoi(argv[i + 1]);
        else if (option == "--grid") grid = std::atoi(argv[i + 1]);
        else if (option == "--folder") folderArgument = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: hair_and_particles [--hairs N] [--segments S] [--particles N] [--grid N] [--folder DIR]\n");
            return 2;
        }
    }
    const bool ownFolder = folderArgument.empty();
    const fs::path folder = ownFolder ? fs::temp_directory_path() / ("ostrake-bench-" + std::to_string(getpid())) : fs::path(folderArgument);
    fs::create_directories(folder);
    ostrake::Settings().smooth_mesh = true;

    double meshRate = 0, hairRate = 0, cloudRate = 0;  // the best round of each
    {
        SceneBuilder scene;
        const ObjectId object = scene.AddObject(scene.Root(), "grid", "polymsh");
        scene.SetMesh(object, BuildGrid(grid));
        scene.Activate();
        const XSI::X3DObject mesh(scene.Ref(object));
        ostrake::State().sceneFilePath = (folder / "mesh.xml").string();
        const size_t triangles = static_cast<size_t>(grid) * static_cast<size_t>(grid) * 2;
        for (int round = 1; round <= kRounds; ++round) {
            ostrake::ResetSideFileNames();
            const Measured m = Measure([&] { ostrake::ExportMeshShape(mesh); });
            const size_t bytes = fs::file_size(folder / "mesh_grid.obj") + fs::file_size(folder / "mesh_grid.mtl");
            meshRate = std::max(meshRate, Report(("mesh OBJ, " + std::to_string(triangles) + " triangles, round " + std::to_string(round)).c_str(),
                              m, bytes, triangles * 3 * (3 + 3 + 2) * sizeof(double), 0));
        }
    }
    {
        SceneBuilder scene;
        const ObjectId fur = scene.AddObject(scene.Root(), "fur", "hair");
        scene.SetHair(fur, BuildHair(hairs, segments));
        scene.SetParameter(fur, "TotalHairs", XSI::CValue(hairs));
        scene.SetParameter(fur, "Segments", XSI::CValue(segments));
        scene.SetSRT(fur, {1.5, 1.5, 1.5}, {0, 30, 10}, {0.25, 0, -1});
        ActivateScene(scene);
        const size_t record = static_cast<size_t>(hairs) * (static_cast<size_t>(segments + 1) * 12 + 4);
        for (int round = 1; round <= kRounds; ++round) {
            XSI::host::ClearLog();
            const Measured m = Measure([&] { ExportSceneTo(folder / "hair.xml"); });
            hairRate = std::max(hairRate, Report(("hair, " + std::to_string(hairs) + " hairs of " + std::to_string(segments) +
                                        " segments, round " + std::to_string(round)).c_str(),
                                       m, fs::file_size(folder / "hair.xml"), record, LogBytes(round == 1)));
        }
    }
    {
        SceneBuilder scene;
        const ObjectId dust = scene.AddObject(scene.Root(), "dust", "pointcloud");
        scene.SetPointCloud(dust, BuildCloud(particles));
        scene.SetSRT(dust, {1, 1, 1}, {0, 15, 0}, {0, 1, 0});
        ActivateScene(scene);
        const size_t record = static_cast<size_t>(particles) * 16;
        for (int round = 1; round <= kRounds; ++round) {
            // The log is emptied first; it keeps its list of entries, so only the first round
            // makes that list anew.
            XSI::host::ClearLog();
            const Measured m = Measure([&] { ExportSceneTo(folder / "cloud.xml"); });
            cloudRate = std::max(cloudRate, Report(("point cloud, " + std::to_string(particles) + " particles with sizes, round " +
                                        std::to_string(round)).c_str(),
                                       m, fs::file_size(folder / "cloud.xml"), record, LogBytes(round == 1)));
        }
    }
    std::printf("best rounds: mesh OBJ %.1f MB/s, hair %.1f MB/s (%.2f of the mesh rate), point cloud %.1f MB/s (%.2f)\n",
                meshRate, hairRate, hairRate / meshRate, cloudRate, cloudRate / meshRate);
    if (ownFolder) fs::remove_all(folder);
    return 0;
}
