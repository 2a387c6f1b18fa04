#pragma once
// What the benchmarks share: the process's memory and processor time, and a large mesh.
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "builder/scene_builder.h"
#include "document/scene_data.h"
#include "export/common/export_in_progress.h"
#include "export/common/file_system.h"
#include "geometry/mesh_export.h"
#include "scene_files/scene_writer.h"

namespace ostrake::bench {

using XSI::host::MeshData;
using XSI::host::Vec3;

// Resident and peak resident memory of the process, in bytes, from /proc/self/status.
inline size_t StatusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) return std::strtoull(line.c_str() + std::strlen(field), nullptr, 10) * 1024;
    }
    return 0;
}

// Starts a new peak: the kernel's peak-resident mark is set back to what is resident now.
inline bool ResetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

inline size_t PeakMemoryBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

// Processor time of the process so far, in user and in system mode.
inline void CpuSeconds(double& user, double& system) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    user = static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
    system = static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) / 1e6;
}

inline double MiB(size_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

// One run's wall and processor seconds, and its peak memory above what the process held before.
struct Measured {
    double seconds = 0, user = 0, system = 0;
    double calling = 0;  // CPU time of the calling thread, which alone reads the host
    size_t peakAbove = 0;
};

inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline Measured Measure(const std::function<void()>& run) {
    malloc_trim(0);
    const bool peakReset = ResetPeakMemory();
    const size_t before = StatusBytes("VmRSS:");
    double userBefore, systemBefore, userAfter, systemAfter;
    CpuSeconds(userBefore, systemBefore);
    const double callingBefore = ThreadCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    run();
    Measured m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.calling = ThreadCpuSeconds() - callingBefore;
    CpuSeconds(userAfter, systemAfter);
    m.user = userAfter - userBefore;
    m.system = systemAfter - systemBefore;
    const size_t peak = peakReset ? StatusBytes("VmHWM:") : PeakMemoryBytes();
    m.peakAbove = peak > before ? peak - before : 0;
    return m;
}


inline size_t FolderBytes(const std::filesystem::path& folder) {
    size_t bytes = 0;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) bytes += entry.file_size();
    }
    return bytes;
}

// `dd if=/dev/zero of=<file> bs=4M` of exactly `bytes` bytes, after a sync: its wall and
// processor seconds. The file of the round before is left for dd to replace, as an export
// replaces its own files.
inline Measured TimeDd(const std::filesystem::path& file, size_t bytes) {
    ::sync();
    const std::string output = "of=" + file.string(), count = "count=" + std::to_string(bytes);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execlp("dd", "dd", "if=/dev/zero", output.c_str(), "bs=4M", count.c_str(), "iflag=count_bytes", "status=none",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    Measured m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.user = static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
    m.system = static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "dd failed\n");
    return m;
}

// The middle value of a list (the mean of the two middle ones for an even count).
inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A wavy sheet of columns x rows quads with node normals and UVs, turned off the axes so that
// every coordinate has all its digits.
inline MeshData BuildGrid(int columns, int rows) {
    const double ay = 30 * std::numbers::pi / 180, ax = 20 * std::numbers::pi / 180;
    auto turn = [&](const Vec3& p) {
        const double x = p[0] * std::cos(ay) + p[2] * std::sin(ay), z = -p[0] * std::sin(ay) + p[2] * std::cos(ay);
        const double y = p[1] * std::cos(ax) - z * std::sin(ax);
        return Vec3{x, y, p[1] * std::sin(ax) + z * std::cos(ax)};
    };
    MeshData mesh;
    const size_t across = static_cast<size_t>(columns) + 1, down = static_cast<size_t>(rows) + 1;
    mesh.positions.reserve(across * down);
    std::vector<Vec3> vertexNormals;
    vertexNormals.reserve(across * down);
    for (size_t j = 0; j < down; ++j) {
        for (size_t i = 0; i < across; ++i) {
            const double x = static_cast<double>(i) / columns, y = static_cast<double>(j) / rows;
            const double h = 0.05 * std::sin(7.3 * x) * std::cos(5.1 * y);
            const double hx = 0.05 * 7.3 * std::cos(7.3 * x) * std::cos(5.1 * y);
            const double hy = -0.05 * 5.1 * std::sin(7.3 * x) * std::sin(5.1 * y);
            const double length = std::sqrt(hx * hx + hy * hy + 1);
            mesh.positions.push_back(turn({x, y, h}));
            vertexNormals.push_back(turn({-hx / length, -hy / length, 1 / length}));
        }
    }
    const size_t quads = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    mesh.polygonSizes.assign(quads, 4);
    mesh.polygonVertices.reserve(quads * 4);
    mesh.nodeNormals.reserve(quads * 4);
    mesh.nodeUVs.reserve(quads * 4);
    for (size_t j = 0; j < static_cast<size_t>(rows); ++j) {
        for (size_t i = 0; i < static_cast<size_t>(columns); ++i) {
            for (size_t v : {j * across + i, j * across + i + 1, (j + 1) * across + i + 1, (j + 1) * across + i}) {
                mesh.polygonVertices.push_back(static_cast<int32_t>(v));
                mesh.nodeNormals.push_back(vertexNormals[v]);
                mesh.nodeUVs.push_back({static_cast<double>(v % across) / columns, static_cast<double>(v / across) / rows, 0});
            }
        }
    }
    return mesh;
}

// The sheet of n x n quads (2 n^2 triangles).
inline MeshData BuildGrid(int n) { return BuildGrid(n, n); }

// Curly hairs rising from a patch, so that every coordinate has all its digits, each thinning
// from root to tip.
inline XSI::host::HairData BuildHair(int hairs, int segments) {
    XSI::host::HairData hair;
    hair.strandSizes.assign(static_cast<size_t>(hairs), segments + 1);
    hair.positions.reserve(static_cast<size_t>(hairs) * static_cast<size_t>(segments + 1));
    hair.radii.reserve(hair.positions.capacity());
    for (int h = 0; h < hairs; ++h) {
        const double x = std::fmod(h * 0.6180339887, 1.0), z = std::fmod(h * 0.7548776662, 1.0);
        for (int v = 0; v <= segments; ++v) {
            const double t = static_cast<double>(v) / segments;
            hair.positions.push_back({static_cast<float>(x + 0.05 * std::sin(7 * t + h)), static_cast<float>(0.3 * t),
                                      static_cast<float>(z + 0.05 * std::cos(5 * t + h))});
            hair.radii.push_back(static_cast<float>(0.004 - 0.002 * t));
        }
    }
    return hair;
}

// A cloud of particles on a curve, each with its own size.
inline XSI::host::PointCloudData BuildCloud(int particles) {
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

// One small mesh, for a scene that the driver accepts (it refuses a scene without a mesh).
inline void AddQuad(XSI::host::SceneBuilder& scene) {
    const XSI::host::ObjectId quad = scene.AddObject(scene.Root(), "quad", "polymsh");
    MeshData mesh;
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.polygonSizes = {4};
    mesh.polygonVertices = {0, 1, 2, 3};
    scene.SetMesh(quad, mesh);
}

// One mesh's side files, written on this thread in an export of their own and put in place.
inline void ExportMeshAlone(const XSI::X3DObject& object) {
    ostrake::FileSystem files;
    ostrake::ExportInProgress run(files, nullptr, 1);
    ostrake::ExportMeshShape(object);
    run.files.Commit(&run.workers);
}

template <typename T>
inline void Put(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

// The grid as a binary little-endian PLY file, one row per vertex (the grid's node normals and
// UVs are those of its vertices), each quad as two triangles.
inline void WriteBinaryPly(const XSI::host::MeshData& grid, const std::filesystem::path& file) {
    const size_t vertices = grid.positions.size(), triangles = grid.polygonSizes.size() * 2;
    std::vector<XSI::host::Vec3> normals(vertices), uvs(vertices);
    for (size_t corner = 0; corner < grid.polygonVertices.size(); ++corner) {
        normals[static_cast<size_t>(grid.polygonVertices[corner])] = grid.nodeNormals[corner];
        uvs[static_cast<size_t>(grid.polygonVertices[corner])] = grid.nodeUVs[corner];
    }
    std::string out = "ply\nformat binary_little_endian 1.0\ncomment the mesh_read benchmark's grid\nelement vertex " +
                      std::to_string(vertices) +
                      "\nproperty float x\nproperty float y\nproperty float z\nproperty float nx\nproperty float ny\n"
                      "property float nz\nproperty float u\nproperty float v\nelement face " + std::to_string(triangles) +
                      "\nproperty list uchar uint vertex_indices\nend_header\n";
    out.reserve(out.size() + vertices * 32 + triangles * 13);
    for (size_t v = 0; v < vertices; ++v) {
        for (double c : grid.positions[v]) Put(out, static_cast<float>(c));
        for (double c : normals[v]) Put(out, static_cast<float>(c));
        Put(out, static_cast<float>(uvs[v][0]));
        Put(out, static_cast<float>(uvs[v][1]));
    }
    for (size_t q = 0; q < grid.polygonSizes.size(); ++q) {
        const int32_t* quad = grid.polygonVertices.data() + q * 4;
        for (const int32_t* triangle : {quad, quad + 2}) {
            Put(out, static_cast<uint8_t>(3));
            Put(out, static_cast<uint32_t>(triangle == quad ? quad[0] : quad[0]));
            Put(out, static_cast<uint32_t>(triangle == quad ? quad[1] : quad[2]));
            Put(out, static_cast<uint32_t>(triangle == quad ? quad[2] : quad[3]));
        }
    }
    std::ofstream(file, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
}

// A host scene file of `meshes` sheets of 100 x 50 quads, positions and polygons inline, and a
// camera, written by the host's scene writer; false (said) when it cannot be written.
inline bool WriteInlineMeshesScene(int meshes, const std::filesystem::path& file) {
    {
        XSI::host::SceneBuilder scene;
        for (int i = 0; i < meshes; ++i) {
            const XSI::host::ObjectId mesh = scene.AddObject(scene.Root(), "mesh" + std::to_string(i), "polymsh");
            XSI::host::MeshData grid = BuildGrid(100, 50);
            grid.nodeNormals.clear();
            grid.nodeUVs.clear();
            scene.SetMesh(mesh, std::move(grid));
            scene.SetSRT(mesh, {1, 1, 1}, {0, 1.7 * i, 0}, {0.37 * (i % 20), 0, 0.53 * (i / 20)});
        }
        const XSI::host::ObjectId camera = scene.AddObject(scene.Root(), "camera", "camera");
        scene.SetSRT(camera, {1, 1, 1}, {0, 0, 0}, {3, 2, 12});
        scene.Activate();
    }
    std::string error;
    if (!XSI::host::WriteSceneFile(file.string(), error)) {
        std::fprintf(stderr, "cannot write the scene file: %s\n", error.c_str());
        return false;
    }
    XSI::host::SceneBuilder().Activate();  // the written scene is let go before the rounds
    return true;
}

}  // namespace ostrake::bench
