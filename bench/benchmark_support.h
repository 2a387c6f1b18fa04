#pragma once
// What the mesh benchmarks share: the benchmark mesh and the process's time and memory.
#include <cstddef>

#include "document/scene_data.h"

namespace bench {

// A wavy sheet of n x n quads (2 n^2 triangles) with node normals and UVs, turned off the axes so
// that every coordinate has all its digits.
XSI::host::MeshData BuildGrid(int n);

// Resident ("VmRSS:") or peak resident ("VmHWM:") memory of the process, in bytes.
size_t StatusBytes(const char* field);
// Starts a new peak: the kernel's peak-resident mark is set back to what is resident now.
bool ResetPeakMemory();
// The process's peak resident memory, in bytes (getrusage).
size_t PeakMemoryBytes();
// Processor time of the process so far, in user and in system mode.
void CpuSeconds(double& user, double& system);
double MiB(size_t bytes);

}  // namespace bench
