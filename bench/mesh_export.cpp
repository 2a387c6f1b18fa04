// Benchmark of the mesh side files: builds a grid of about two million triangles with node
// normals and UVs in the stand-in host and exports it in triangle form, as OBJ, as PLY and as
// binary PLY.
// Prints, per format and round: seconds, output bytes, MB/s (10^6 bytes of output per second)
// and memory: the process's peak, and the export's peak above what the process held before it,
// next to the size of the geometry record (the corner mesh). Each format is exported three
// times over the same file; the first round writes into memory the system has not used yet,
// which on a virtual machine costs more than the later rounds, so both are shown.
//
//   mesh_export [--grid N] [--folder DIR] [--binary-ply FILE]
//
// --grid N: N x N quads (default 1000: 2 000 000 triangles). --folder: where the side files
// go (default a new folder under /tmp, removed at the end). --binary-ply: also saves the mesh,
// corner by corner as the ASCII PLY side file holds it (unshared), as a binary PLY file for
// other tools. Last, the binary PLY's size and best time next to the ASCII PLY's.
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "geometry/mesh_export.h"
#include "plugin/state/run_state.h"
#include "builder/scene_builder.h"
#include "settings/record/export_settings.h"
#include "xsi_geometry.h"

namespace {

namespace fs = std::filesystem;
using namespace ostrake::bench;


// The mesh as the side files hold it: one vertex per triangle corner, with normal and UV.
void SaveBinaryPly(const XSI::X3DObject& object, const std::string& path) {
    const XSI::CTriangleRefArray triangles = object.GetActivePrimitive().GetGeometry().GetTriangles();
    const int count = triangles.GetCount();
    std::ofstream out(path, std::ios::binary);
    out << "ply\nformat binary_little_endian 1.0\nelement vertex " << 3 * count
        << "\nproperty float x\nproperty float y\nproperty float z\nproperty float nx\nproperty float ny\n"
           "property float nz\nproperty float u\nproperty float v\nelement face "
        << count << "\nproperty list uchar int vertex_indices\nend_header\n";
    std::vector<float> row(8);
    for (int t = 0; t < count; ++t) {
        const XSI::CTriangleVertexRefArray points = triangles.GetItem(t).GetPoints();
        for (int k = 0; k < 3; ++k) {
            const XSI::TriangleVertex point = points.GetItem(k);
            const XSI::MATH::CVector3 p = point.GetPosition(), n = point.GetNormal();
            const XSI::CUV uv = point.GetUV();
            const float values[8] = {float(p.GetX()), float(p.GetY()), float(p.GetZ()), float(n.GetX()),
                                     float(n.GetY()), float(n.GetZ()), float(uv.u), float(uv.v)};
            out.write(reinterpret_cast<const char*>(values), sizeof values);
        }
    }
    for (int t = 0; t < count; ++t) {
        const unsigned char three = 3;
        const int32_t corners[3] = {3 * t, 3 * t + 1, 3 * t + 2};
        out.write(reinterpret_cast<const char*>(&three), 1);
        out.write(reinterpret_cast<const char*>(corners), sizeof corners);
    }
}

struct Result {
    double seconds = 0;
    size_t bytes = 0;
};

// A format of the side files, as the settings choose it.
struct Format {
    const char* label;  // in the round lines
    const char* key;    // in the result line
    bool ply, binary;
};

constexpr Format kFormats[] = {{"OBJ", "obj", false, false}, {"PLY", "ply", true, false},
                               {"binary PLY", "binary-ply", true, true}};

Result ExportOnce(const XSI::X3DObject& object, const fs::path& folder, const Format& format, size_t recordBytes,
                  int round) {
    ostrake::Settings().bplymesh = format.ply;
    ostrake::Settings().bplybinary = format.binary;
    const Measured m = Measure([&] { ExportMeshAlone(object); });
    const double seconds = m.seconds;

    Result result{seconds, 0};
    const bool ply = format.ply;
    for (const char* extension : ply ? std::vector<const char*>{".ply"} : std::vector<const char*>{".obj", ".mtl"}) {
        result.bytes += fs::file_size(folder / (std::string("bench_grid") + extension));
    }
    std::printf("%s round %d: %.3f s (processor: %.3f s user, %.3f s system), %zu bytes, %.1f MB/s; peak memory "
                "%.1f MiB (getrusage), export peak above its start %.1f MiB = geometry record %.1f MiB + %.1f MiB\n",
                format.label, round, seconds, m.user, m.system, result.bytes,
                static_cast<double>(result.bytes) / seconds / 1e6, MiB(PeakMemoryBytes()), MiB(m.peakAbove),
                MiB(recordBytes), MiB(m.peakAbove) - MiB(recordBytes));
    return result;
}

Result ExportAs(const XSI::X3DObject& object, const fs::path& folder, const Format& format, size_t recordBytes) {
    Result first, best;
    for (int round = 1; round <= 3; ++round) {
        const Result result = ExportOnce(object, folder, format, recordBytes, round);
        if (round == 1) first = best = result;
        if (result.seconds < best.seconds) best = result;
    }
    // One line for scripts: the first round and the best.
    std::printf("result %s first=%.6f best=%.6f bytes=%zu\n", format.key, first.seconds, best.seconds, first.bytes);
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    int grid = 1000;
    std::string folderArgument, binaryPly;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--grid") grid = std::atoi(argv[i + 1]);
        else if (option == "--folder") folderArgument = argv[i + 1];
        else if (option == "--binary-ply") binaryPly = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: mesh_export [--grid N] [--folder DIR] [--binary-ply FILE]\n");
            return 2;
        }
    }
    const bool ownFolder = folderArgument.empty();
    fs::path folder = ownFolder ? fs::temp_directory_path() / ("ostrake-bench-" + std::to_string(getpid())) : fs::path(folderArgument);
    fs::create_directories(folder);

    XSI::host::SceneBuilder scene;
    const XSI::host::ObjectId object = scene.AddObject(scene.Root(), "grid", "polymsh");
    scene.SetMesh(object, BuildGrid(grid));
    scene.Activate();
    const XSI::X3DObject grid3d(scene.Ref(object));
    const size_t triangles = static_cast<size_t>(grid) * static_cast<size_t>(grid) * 2;
    std::printf("mesh: %zu triangles with node normals and UVs, triangle form, normals and UVs written\n", triangles);
    if (!binaryPly.empty()) SaveBinaryPly(grid3d, binaryPly);

    ostrake::Settings().smooth_mesh = true;
    ostrake::State().sceneFilePath = (folder / "bench.xml").string();
    // positions and normals: 3 doubles per corner; UVs: 2 doubles per corner
    const size_t recordBytes = triangles * 3 * (3 + 3 + 2) * sizeof(double);
    std::vector<Result> best;
    for (const Format& format : kFormats) best.push_back(ExportAs(grid3d, folder, format, recordBytes));
    const Result& ascii = best[1];
    const Result& binary = best[2];
    std::printf("binary PLY: %.2f times smaller than PLY, best round %.2f times faster\n",
                static_cast<double>(ascii.bytes) / static_cast<double>(binary.bytes), ascii.seconds / binary.seconds);

    if (ownFolder) fs::remove_all(folder);
    return 0;
}
