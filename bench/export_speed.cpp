// Benchmark of whole exports, each next to a plain `dd` of the same number of bytes run by the
// same process right after it, so that both meet the same disk and the same load:
//
//   mesh       one mesh of 2 000 000 triangles (node normals and UVs), as OBJ, as PLY and as
//              binary PLY, with a closing note that compares the binary PLY with the ASCII one
//   meshes     200 meshes of 10 000 triangles, as OBJ, on one thread and on every core; the two
//              exports must give the same bytes
//   hair       100 000 hairs of 10 segments, a sphere per vertex
//   curves     the same hairs as the renderer's hair shape, with a binary hair file
//   particles  1 000 000 particles, each with its own size
//   inline-scene  `ostrake export` of a host scene file of 200 meshes with positions inline
//   ply-scene     `ostrake export` of a host scene file naming the mesh case's mesh as binary PLY
//   anim          `ostrake export --anim` over 5 frames of that mesh standing still, against the
//                 export of its first frame alone; then one animation export's frames, each timed
//
// The last three are whole processes, load and export, as a user runs them (the plug-in built
// beside the command; OSTRAKE_COMMAND and OSTRAKE_PLUGIN run another build's).
// Every export is a scene export through the driver (a camera and the geometry), into a folder
// of its own. Prints, per round: wall seconds, processor seconds (user and system), output
// bytes, MB/s (10^6 bytes of output per second), the export's peak memory above the loaded
// scene (and the share of the host's message log in it), dd's seconds for the same bytes and
// the export's time over dd's. Then, per export, the best round and the spread of the rounds;
// with both hair cases, a closing note compares the curves with the spheres (bytes and time).
// One round before the measured ones warms the page cache and whatever the host keeps of the
// scene (its triangulation), which counts as the loaded scene. Every export and every dd starts
// after a sync, so that none pays for the writeback of what ran before it.
//
//   export_speed [--case mesh|meshes|hair|curves|particles|inline-scene|ply-scene|anim|all, or a list:
//                 hair,curves] [--rounds N] [--folder DIR]
//
// Threads: OSTRAKE_THREADS as the export reads it; the "meshes" case sets it to 1 for its serial
// export and puts the caller's value back (unset: every core) for the parallel one.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "process_cases.h"
#include "builder/scene_builder.h"
#include "document/message_log.h"
#include "export/driver/export_driver.h"
#include "plugin/state/run_state.h"
#include "settings/record/export_settings.h"

namespace {

namespace fs = std::filesystem;
using namespace ostrake::bench;
using XSI::host::ObjectId;
using XSI::host::SceneBuilder;

// The memory that the host's message log holds for its entries' texts (its list of entries
// keeps its size from the round that warmed up).
size_t LogBytes() {
    const std::vector<XSI::host::LogEntry>& entries = XSI::host::LogEntries();
    size_t bytes = 0;
    for (const XSI::host::LogEntry& entry : entries) {
        if (entry.text.capacity() > 15) bytes += entry.text.capacity() + 1;
    }
    return bytes;
}

struct Round {
    double seconds = 0, rate = 0, ratio = 0;
    size_t bytes = 0;
};

// Runs the export of the active scene into `folder` for `rounds` measured rounds (after one
// that warms up) and prints every round and a summary line.
std::vector<Round> Rounds(const std::string& label, const fs::path& folder, int rounds) {
    fs::create_directories(folder);
    ostrake::Settings().fileExport = XSI::CString((folder / "scene.xml").string());
    XSI::host::ClearLog();
    ostrake::ExportScene(XSI::kCurrentTimeMarker);
    const fs::path ddFile = folder.parent_path() / "dd.bin";
    TimeDd(ddFile, FolderBytes(folder));
    std::vector<Round> results;
    for (int round = 1; round <= rounds; ++round) {
        XSI::host::ClearLog();
        ::sync();
        const Measured m = Measure([] { ostrake::ExportScene(XSI::kCurrentTimeMarker); });
        const size_t logBytes = LogBytes();
        const size_t bytes = FolderBytes(folder);
        const Measured dd = TimeDd(ddFile, bytes);
        const Round r{m.seconds, static_cast<double>(bytes) / m.seconds / 1e6, m.seconds / dd.seconds, bytes};
        std::printf("%s round %d: %.3f s (user %.3f s, system %.3f s, calling thread %.3f s), %zu bytes, %.1f MB/s; "
                    "peak above the loaded scene %.1f MiB (host message log %.1f MiB); dd %.3f s (user %.3f s, system "
                    "%.3f s), export / dd %.2f\n",
                    label.c_str(), round, m.seconds, m.user, m.system, m.calling, bytes, r.rate, MiB(m.peakAbove),
                    MiB(logBytes), dd.seconds, dd.user, dd.system, r.ratio);
        std::fflush(stdout);
        results.push_back(r);
    }
    fs::remove(ddFile);
    const auto best = std::min_element(results.begin(), results.end(),
                                       [](const Round& a, const Round& b) { return a.seconds < b.seconds; });
    const auto worst = std::max_element(results.begin(), results.end(),
                                        [](const Round& a, const Round& b) { return a.seconds < b.seconds; });
    double bestRatio = results.front().ratio, worstRatio = bestRatio;
    std::vector<double> ratios;
    for (const Round& r : results) {
        bestRatio = std::min(bestRatio, r.ratio);
        worstRatio = std::max(worstRatio, r.ratio);
        ratios.push_back(r.ratio);
    }
    std::printf("%s: best %.3f s (%.1f MB/s), spread %.3f..%.3f s; export / dd %.2f..%.2f, median %.2f\n",
                label.c_str(), best->seconds, best->rate, best->seconds, worst->seconds, bestRatio, worstRatio,
                Median(ratios));
    return results;
}

Round Best(const std::vector<Round>& rounds) {
    return *std::min_element(rounds.begin(), rounds.end(),
                             [](const Round& a, const Round& b) { return a.seconds < b.seconds; });
}

double BestSeconds(const std::vector<Round>& rounds) { return Best(rounds).seconds; }

// A scene that the driver accepts: a camera besides the geometry that `add` puts in.
void Activate(SceneBuilder& scene) {
    scene.AddObject(scene.Root(), "camera", "camera");
    scene.Activate();
}

void ExportOneMesh(const fs::path& folder, int rounds) {
    SceneBuilder scene;
    const ObjectId grid = scene.AddObject(scene.Root(), "grid", "polymsh");
    scene.SetMesh(grid, BuildGrid(1000));
    Activate(scene);
    struct Format {
        const char* name;
        const char* folder;
        bool ply, binary;
    };
    std::vector<Round> best;
    for (const Format format : {Format{"OBJ", "mesh-obj", false, false}, Format{"PLY", "mesh-ply", true, false},
                                Format{"binary PLY", "mesh-binary-ply", true, true}}) {
        ostrake::Settings().bplymesh = format.ply;
        ostrake::Settings().bplybinary = format.binary;
        best.push_back(Best(Rounds("one mesh of 2000000 triangles, " + std::string(format.name), folder / format.folder,
                                   rounds)));
    }
    ostrake::Settings().bplymesh = ostrake::Settings().bplybinary = false;
    const Round& ascii = best[1];
    const Round& binary = best[2];
    std::printf("binary PLY against PLY: %zu bytes against %zu (%.1f times smaller), best %.3f s against %.3f s "
                "(%.1f times faster)\n",
                binary.bytes, ascii.bytes, static_cast<double>(ascii.bytes) / static_cast<double>(binary.bytes),
                binary.seconds, ascii.seconds, ascii.seconds / binary.seconds);
}

bool SameFiles(const fs::path& a, const fs::path& b) {
    size_t count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(a)) {
        ++count;
        std::ifstream left(entry.path(), std::ios::binary), right(b / entry.path().filename(), std::ios::binary);
        if (!right) return false;
        if (!std::equal(std::istreambuf_iterator<char>(left), std::istreambuf_iterator<char>(),
                        std::istreambuf_iterator<char>(right), std::istreambuf_iterator<char>())) {
            return false;
        }
    }
    return count == static_cast<size_t>(std::distance(fs::directory_iterator(b), fs::directory_iterator()));
}

void ExportManyMeshes(const fs::path& folder, int rounds) {
    SceneBuilder scene;
    for (int i = 0; i < 200; ++i) {
        const ObjectId mesh = scene.AddObject(scene.Root(), "mesh" + std::to_string(i), "polymsh");
        scene.SetMesh(mesh, BuildGrid(100, 50));
        scene.SetSRT(mesh, {1, 1, 1}, {0, 1.7 * i, 0}, {0.37 * (i % 20), 0, 0.53 * (i / 20)});
    }
    Activate(scene);
    const char* asked = std::getenv("OSTRAKE_THREADS");
    const std::optional<std::string> threads = asked ? std::optional<std::string>(asked) : std::nullopt;
    setenv("OSTRAKE_THREADS", "1", 1);
    const double serial = BestSeconds(Rounds("200 meshes of 10000 triangles, OBJ, one thread", folder / "serial", rounds));
    if (threads) setenv("OSTRAKE_THREADS", threads->c_str(), 1);
    else unsetenv("OSTRAKE_THREADS");
    const std::string cores = threads ? *threads + " threads" : std::to_string(std::thread::hardware_concurrency()) + " threads (every core)";
    const double parallel = BestSeconds(Rounds("200 meshes of 10000 triangles, OBJ, " + cores, folder / "parallel", rounds));
    std::printf("200 meshes: %s bytes on one thread and on %s; best rounds %.2f times the serial rate\n",
                SameFiles(folder / "serial", folder / "parallel") ? "the same" : "DIFFERENT", cores.c_str(),
                serial / parallel);
}

// The best round of each hair form, for the closing note.
std::optional<Round> bestSpheres, bestCurves;

void ExportHairAs(bool curves, const fs::path& folder, int rounds) {
    SceneBuilder scene;
    const int hairs = 100000, segments = 10;
    const ObjectId fur = scene.AddObject(scene.Root(), "fur", "hair");
    scene.SetHair(fur, BuildHair(hairs, segments));
    scene.SetParameter(fur, "TotalHairs", XSI::CValue(hairs));
    scene.SetParameter(fur, "Segments", XSI::CValue(segments));
    scene.SetSRT(fur, {1.5, 1.5, 1.5}, {0, 30, 10}, {0.25, 0, -1});
    AddQuad(scene);
    Activate(scene);
    ostrake::Settings().bhaircurves = curves;
    const char* label = curves ? "100000 hairs of 10 segments as curves" : "100000 hairs of 10 segments";
    const std::vector<Round> results = Rounds(label, folder / (curves ? "curves" : "hair"), rounds);
    ostrake::Settings().bhaircurves = false;
    (curves ? bestCurves : bestSpheres) = Best(results);
}

void ExportHair(const fs::path& folder, int rounds) { ExportHairAs(false, folder, rounds); }
void ExportCurves(const fs::path& folder, int rounds) { ExportHairAs(true, folder, rounds); }

// Curves against spheres: the files of the best rounds (scene file and side files, the quad's
// included) and their times.
void PrintHairNote() {
    if (!bestSpheres || !bestCurves) return;
    std::printf("hair as curves against spheres: %zu bytes against %zu (%.1f times smaller), "
                "best %.3f s against %.3f s (%.1f times faster)\n",
                bestCurves->bytes, bestSpheres->bytes,
                static_cast<double>(bestSpheres->bytes) / static_cast<double>(bestCurves->bytes), bestCurves->seconds,
                bestSpheres->seconds, bestSpheres->seconds / bestCurves->seconds);
}

void ExportParticles(const fs::path& folder, int rounds) {
    SceneBuilder scene;
    const ObjectId dust = scene.AddObject(scene.Root(), "dust", "pointcloud");
    scene.SetPointCloud(dust, BuildCloud(1000000));
    scene.SetSRT(dust, {1, 1, 1}, {0, 15, 0}, {0, 1, 0});
    AddQuad(scene);
    Activate(scene);
    Rounds("1000000 particles with sizes", folder / "particles", rounds);
}

}  // namespace

int main(int argc, char** argv) {
    std::string which = "all", folderArgument;
    int rounds = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--case") which = argv[i + 1];
        else if (option == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--folder") folderArgument = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: export_speed [--case mesh|meshes|hair|curves|particles|inline-scene|"
                                 "ply-scene|anim|all, "
                                 "or a list] "
                                 "[--rounds N] [--folder DIR]\n");
            return 2;
        }
    }
    const bool ownFolder = folderArgument.empty();
    const fs::path folder = ownFolder ? fs::temp_directory_path() / ("ostrake-speed-" + std::to_string(getpid()))
                                      : fs::path(folderArgument);
    fs::create_directories(folder);
    ostrake::Settings().smooth_mesh = true;
    const std::vector<std::pair<const char*, std::function<void(const fs::path&, int)>>> cases = {
        {"mesh", ExportOneMesh}, {"meshes", ExportManyMeshes}, {"hair", ExportHair}, {"curves", ExportCurves},
        {"particles", ExportParticles}, {"inline-scene", ExportInlineMeshesScene}, {"ply-scene", ExportPlyScene},
        {"anim", ExportStaticAnimation}};
    // A list of cases runs them in the table's order: "hair,curves" for the closing note.
    const std::string listed = "," + which + ",";
    bool ran = false;
    for (const auto& [name, run] : cases) {
        if (which != "all" && listed.find("," + std::string(name) + ",") == std::string::npos) continue;
        run(folder, rounds);
        ran = true;
    }
    PrintHairNote();
    if (ownFolder) fs::remove_all(folder);
    if (!ran) std::fprintf(stderr, "export_speed: no case named %s\n", which.c_str());
    return ran ? 0 : 2;
}
