// Benchmark of the mesh files that host scene files name: the benchmark mesh of about two
// million triangles (node normals and UVs) is written as a binary PLY file (one row per vertex,
// float x y z nx ny nz u v, and uchar/uint faces) and exported as the OBJ and the PLY side file
// (ASCII and binary). Each file is then read back into a host mesh by the fast reader of mesh
// files and by assimp (the model importer's reader), `--rounds` rounds each. Prints, per file, reader and
// round: seconds, MB/s (10^6 bytes of file per second) and the read's peak memory above what the
// process held before it; then the best of each reader, how many times faster the fast one is,
// and whether both gave the same mesh.
//
//   mesh_read [--grid N] [--rounds N] [--folder DIR] [--binary-only]
//
// --grid N: N x N quads (default 1000). --folder: where the files go (default a new folder
// under /tmp, removed at the end). --binary-only: the binary PLY alone.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <vector>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "builder/scene_builder.h"
#include "geometry/mesh_export.h"
#include "plugin/state/run_state.h"
#include "importers/mesh_file_import.h"
#include "settings/record/export_settings.h"

namespace {

namespace fs = std::filesystem;

using Reader = bool (*)(const std::string&, XSI::host::MeshData&, size_t&, std::string&, std::vector<std::string>*);

// The best seconds of a reader over the rounds, and the mesh of the last round.
double ReadRounds(const fs::path& file, const char* name, Reader reader, int rounds, XSI::host::MeshData& mesh) {
    const size_t bytes = fs::file_size(file);
    double best = 0;
    for (int round = 1; round <= rounds; ++round) {
        mesh = XSI::host::MeshData();
        std::string error;
        size_t dropped = 0;
        bool ok = false;
        const ostrake::bench::Measured measured =
            ostrake::bench::Measure([&] { ok = reader(file.string(), mesh, dropped, error, nullptr); });
        if (!ok) {
            std::printf("%s, %s: cannot read: %s\n", file.filename().c_str(), name, error.c_str());
            return 0;
        }
        std::printf("%s, %s, round %d: %.3f s, %.1f MB/s, %zu vertices, %zu polygons, read peak above its start %.1f MiB\n",
                    file.filename().c_str(), name, round, measured.seconds, static_cast<double>(bytes) / measured.seconds / 1e6,
                    mesh.positions.size(), mesh.polygonSizes.size(), ostrake::bench::MiB(measured.peakAbove));
        if (round == 1 || measured.seconds < best) best = measured.seconds;
    }
    return best;
}

bool SameMesh(const XSI::host::MeshData& a, const XSI::host::MeshData& b) {
    return a.positions == b.positions && a.polygonSizes == b.polygonSizes && a.polygonVertices == b.polygonVertices &&
           a.nodeNormals == b.nodeNormals && a.nodeUVs == b.nodeUVs;
}

void CompareReaders(const fs::path& file, int rounds) {
    XSI::host::MeshData fast, assimp;
    const double fastSeconds = ReadRounds(file, "fast reader", XSI::host::import::ImportMeshFile, rounds, fast);
    const double assimpSeconds = ReadRounds(file, "assimp", XSI::host::import::ImportMeshFileWithAssimp, rounds, assimp);
    const std::string tag = file.filename().string();
    std::printf("result %s fast=%.6f assimp=%.6f bytes=%zu: the fast reader %.1f times faster, %s meshes\n", tag.c_str(),
                fastSeconds, assimpSeconds, static_cast<size_t>(fs::file_size(file)),
                fastSeconds > 0 ? assimpSeconds / fastSeconds : 0.0, SameMesh(fast, assimp) ? "the same" : "DIFFERENT");
}

// The side files that the benchmark exports, each named after its scene file.
struct SideFile {
    const char* scene;
    bool ply, binary;
};
const std::vector<SideFile> kSideFiles = {{"ply", true, false}, {"obj", false, false}, {"binary", true, true}};

}  // namespace

int main(int argc, char** argv) {
    int grid = 1000, rounds = 3;
    bool binaryOnly = false;
    std::string folderArgument;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--binary-only") binaryOnly = true;
        else if (option == "--grid" && i + 1 < argc) grid = std::atoi(argv[++i]);
        else if (option == "--rounds" && i + 1 < argc) rounds = std::atoi(argv[++i]);
        else if (option == "--folder" && i + 1 < argc) folderArgument = argv[++i];
        else {
            std::fprintf(stderr, "usage: mesh_read [--grid N] [--rounds N] [--folder DIR] [--binary-only]\n");
            return 2;
        }
    }
    const bool ownFolder = folderArgument.empty();
    const fs::path folder = ownFolder ? fs::temp_directory_path() / ("ostrake-read-" + std::to_string(getpid())) : fs::path(folderArgument);
    fs::create_directories(folder);

    {
        XSI::host::SceneBuilder scene;
        const XSI::host::ObjectId object = scene.AddObject(scene.Root(), "grid", "polymsh");
        XSI::host::MeshData mesh = ostrake::bench::BuildGrid(grid);
        ostrake::bench::WriteBinaryPly(mesh, folder / "bench_grid_binary.ply");
        scene.SetMesh(object, std::move(mesh));
        scene.Activate();
        ostrake::Settings().smooth_mesh = true;
        // Each side file under a scene name of its own, so that no export replaces another's.
        for (const SideFile& side : binaryOnly ? std::vector<SideFile>{} : kSideFiles) {
            ostrake::Settings().bplymesh = side.ply;
            ostrake::Settings().bplybinary = side.binary;
            ostrake::State().sceneFilePath = (folder / (std::string(side.scene) + ".xml")).string();
            ostrake::bench::ExportMeshAlone(XSI::X3DObject(scene.Ref(object)));
        }
    }
    std::printf("mesh: %d triangles with node normals and UVs; the side files in triangle form\n", 2 * grid * grid);
    CompareReaders(folder / "bench_grid_binary.ply", rounds);
    for (const SideFile& side : binaryOnly ? std::vector<SideFile>{} : kSideFiles) {
        CompareReaders(folder / (std::string(side.scene) + "_grid" + (side.ply ? ".ply" : ".obj")), rounds);
    }
    if (ownFolder) fs::remove_all(folder);
    return 0;
}
