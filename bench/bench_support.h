#pragma once
// What the benchmarks share: the process's memory and processor time, and a large mesh.
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <functional>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "document/scene_data.h"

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
    size_t peakAbove = 0;
};

inline Measured Measure(const std::function<void()>& run) {
    malloc_trim(0);
    const bool peakReset = ResetPeakMemory();
    const size_t before = StatusBytes("VmRSS:");
    double userBefore, systemBefore, userAfter, systemAfter;
    CpuSeconds(userBefore, systemBefore);
    const auto start = std::chrono::steady_clock::now();
    run();
    Measured m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    CpuSeconds(userAfter, systemAfter);
    m.user = userAfter - userBefore;
    m.system = systemAfter - systemBefore;
    const size_t peak = peakReset ? StatusBytes("VmHWM:") : PeakMemoryBytes();
    m.peakAbove = peak > before ? peak - before : 0;
    return m;
}


// A wavy sheet, turned off the axes so that every coordinate has all its digits.
inline MeshData BuildGrid(int n) {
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

}  // namespace ostrake::bench
