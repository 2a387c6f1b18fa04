// Benchmark of the mesh side files: builds a grid of about two million triangles with node
// normals and UVs in the stand-in host and exports it in triangle form, as OBJ and as PLY.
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
// corner by corner as the side files hold it, as a binary PLY file for other tools.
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

#include "geometry/mesh_export.h"
#include "geometry/side_file_names.h"
#include "plugin/run_state.h"
#include "builder/scene_builder.h"
#include "settings/export_settings.h"
#include "xsi_geometry.h"

namespace {

namespace fs = std::filesystem;
using XSI::host::MeshData;
using XSI::host::Vec3;


// A wavy sheet, turned off the axes so that every coordinate has all its digits.
MeshData BuildGrid(int n) {
    const double ay = 30 * std::numbers::pi / 180, ax = 20 * std::numbers::pi / 180;
    auto turn = [&](const Vec3& p) {
        const double x = p[0] * std::cos(ay) + p[2] * std::sin(ay), z = -p[0] * std::sin(ay) + p[2] * std::cos(ay);
        const double y = p[1] * std::cos(ax) - z * std::sin(ax);
        return Vec3{x, y, p[1] * std::sin(ax) + z * std::cos(ax)};
    };
    MeshData mesh;
    const size_t side = static_cast<size_t>(n) + 1;
    mesh.positions.reserve(side * side);
    std::vector<Vec3> vertexNormals;
    vertexNormals.reserve(side * side);
    for (size_t j = 0; j < side; ++j) {
        for (size_t i = 0; i < side; ++i) {
            const double x = static_cast<double>(i) / n, y = static_cast<double>(j) / n;
            const double h = 0.05 * std::sin(7.3 * x) * std::cos(5.1 * y);
            const double hx = 0.05 * 7.3 * std::cos(7.3 * x) * std::cos(5.1 * y);
            const double hy = -0.05 * 5.1 * std::sin(7.3 * x) * std::sin(5.1 * y);
            const double length = std::sqrt(hx * hx + hy * hy + 1);
            mesh.positions.push_back(turn({x, y, h}));
            vertexNormals.push_back(turn({-hx / length, -hy / length, 1 / length}));
        }
    }
    const size_t quads = static_cast<size_t>(n) * static_cast<size_t>(n);
    mesh.polygonSizes.assign(quads, 4);
    mesh.polygonVertices.reserve(quads * 4);
    mesh.nodeNormals.reserve(quads * 4);
    mesh.nodeUVs.reserve(quads * 4);
    for (size_t j = 0; j < static_cast<size_t>(n); ++j) {
        for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
            for (size_t v : {j * side + i, j * side + i + 1, (j + 1) * side + i + 1, (j + 1) * side + i}) {
                mesh.polygonVertices.push_back(static_cast<int32_t>(v));
                mesh.nodeNormals.push_back(vertexNormals[v]);
                mesh.nodeUVs.push_back({static_cast<double>(v % side) / n, static_cast<double>(v / side) / n, 0});
            }
        }
    }
    return mesh;
}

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

// Resident and peak resident memory of the process, in bytes, from /proc/self/status.
size_t StatusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) return std::strtoull(line.c_str() + std::strlen(field), nullptr, 10) * 1024;
    }
    return 0;
}

// Starts a new peak: the kernel's peak-resident mark is set back to what is resident now.
bool ResetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

size_t PeakMemoryBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

// Processor time of the process so far, in user and in system mode.
void CpuSeconds(double& user, double& system) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    user = static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
    system = static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) / 1e6;
}

double MiB(size_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

struct Result {
    double seconds = 0;
    size_t bytes = 0;
};

Result ExportOnce(const XSI::X3DObject& object, const fs::path& folder, bool ply, size_t recordBytes, int round) {
    ostrake::Settings().bplymesh = ply;
    ostrake::ResetSideFileNames();
    malloc_trim(0);
    const bool peakReset = ResetPeakMemory();
    const size_t before = StatusBytes("VmRSS:");
    double userBefore, systemBefore, userAfter, systemAfter;
    CpuSeconds(userBefore, systemBefore);
    const auto start = std::chrono::steady_clock::now();
    ostrake::ExportMeshShape(object);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    CpuSeconds(userAfter, systemAfter);
    const size_t peak = peakReset ? StatusBytes("VmHWM:") : PeakMemoryBytes();

    Result result{seconds, 0};
    for (const char* extension : ply ? std::vector<const char*>{".ply"} : std::vector<const char*>{".obj", ".mtl"}) {
        result.bytes += fs::file_size(folder / (std::string("bench_grid") + extension));
    }
    std::printf("%s round %d: %.3f s (processor: %.3f s user, %.3f s system), %zu bytes, %.1f MB/s; peak memory "
                "%.1f MiB (getrusage), export peak above its start %.1f MiB = geometry record %.1f MiB + %.1f MiB\n",
                ply ? "PLY" : "OBJ", round, seconds, userAfter - userBefore, systemAfter - systemBefore, result.bytes,
                static_cast<double>(result.bytes) / seconds / 1e6, MiB(PeakMemoryBytes()), MiB(peak - before),
                MiB(recordBytes), MiB(peak - before) - MiB(recordBytes));
    return result;
}

void ExportAs(const XSI::X3DObject& object, const fs::path& folder, bool ply, size_t recordBytes) {
    Result first, best;
    for (int round = 1; round <= 3; ++round) {
        const Result result = ExportOnce(object, folder, ply, recordBytes, round);
        if (round == 1) first = best = result;
        if (result.seconds < best.seconds) best = result;
    }
    // One line for scripts: the first round and the best.
    std::printf("result %s first=%.6f best=%.6f bytes=%zu\n", ply ? "ply" : "obj", first.seconds, best.seconds,
                first.bytes);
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
    ExportAs(grid3d, folder, false, recordBytes);
    ExportAs(grid3d, folder, true, recordBytes);

    if (ownFolder) fs::remove_all(folder);
    return 0;
}
