/*
 * Times whole `ostrake export` runs as child processes and sets each against dd writing the same
 * number of bytes, so that a result can be told apart from the speed of the disk. Each public
 * function writes its scene under `input` in the given folder, then has ProcessRounds run the
 * command into a sibling output folder, with RunOstrake doing the fork, the wait and the
 * accounting. The animation case also loads its scene into this process and times the frames one
 * by one, which whole-process times cannot show. ProcessRounds deletes its output folder first, so
 * inputs must stay outside it.
 */
#include "process_cases.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "builder/scene_builder.h"
#include "export/driver/export_driver.h"
#include "plugin/state/run_state.h"
#include "scene_files/scene_loader.h"
#include "settings/record/export_settings.h"

namespace ostrake::bench {
namespace {

namespace fs = std::filesystem;

// One run of the `ostrake` command with `arguments`, its output to /dev/null: wall seconds and
// the child's processor seconds; false when it did not exit with 0.
bool RunOstrake(const std::vector<std::string>& arguments, Measured& m) {
    std::vector<char*> argv;
    // OSTRAKE_COMMAND runs another build's command (with OSTRAKE_PLUGIN, its plug-in).
    const char* asked = std::getenv("OSTRAKE_COMMAND");
    // The environment is read on every run and wins over the compiled-in OSTRAKE_COMMAND.
    std::string command = asked ? asked : OSTRAKE_COMMAND;
    argv.push_back(command.data());
    // execv takes non-const pointers, so argv points into these copies; `own` and `command` must
    // not change or go out of scope before the fork.
    std::vector<std::string> own = arguments;
    for (std::string& argument : own) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::sync();
    // Started after the sync, so that writing back data left by earlier work is not charged to
    // this run. Process start-up is part of the time.
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves the parent's copied stdio buffers unflushed,
        // which would otherwise print twice, and 127 makes the run count as failed.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this child, where getrusage with RUSAGE_CHILDREN would add up all
    // earlier runs.
    wait4(child, &status, 0, &usage);
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.user = static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
    m.system = static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) / 1e6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// `rounds` measured runs of `ostrake export <scene> -o <folder>/scene.xml <more>` (after one
// that warms the page cache), each followed by dd of the bytes written. Prints every round and
// the best round and median of the export's time over dd's; gives the best seconds.
double ProcessRounds(const std::string& label, const fs::path& scene, const fs::path& folder,
                     const std::vector<std::string>& more, int rounds) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::vector<std::string> arguments = {"export", scene.string(), "-o", (folder / "scene.xml").string(), "-q"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    Measured m;
    if (!RunOstrake(arguments, m)) {
        std::printf("%s: ostrake export failed\n", label.c_str());
        return 0;
    }
    // Beside the output folder, not in it, so that FolderBytes does not count it.
    const fs::path ddFile = folder.parent_path() / "dd.bin";
    std::vector<double> seconds, ratios;
    for (int round = 1; round <= rounds; ++round) {
        RunOstrake(arguments, m);
        const size_t bytes = FolderBytes(folder);
        const Measured dd = TimeDd(ddFile, bytes);
        seconds.push_back(m.seconds);
        // Export time over dd time: 1.5 s against 0.5 s gives 3.00.
        ratios.push_back(m.seconds / dd.seconds);
        std::printf("%s round %d: %.3f s (user %.3f s, system %.3f s), %zu bytes, %.1f MB/s; dd %.3f s, export / dd "
                    "%.2f\n",
                    label.c_str(), round, m.seconds, m.user, m.system, bytes,
                    static_cast<double>(bytes) / m.seconds / 1e6, dd.seconds, ratios.back());
        std::fflush(stdout);
    }
    fs::remove(ddFile);
    // Needs at least one round, as the minimum of an empty list cannot be read.
    const double best = *std::min_element(seconds.begin(), seconds.end());
    // The best ratio is a minimum of its own and may come from another round than the best time:
    // rounds of 2.0 s / 1.0 s and 2.4 s / 1.5 s print best 2.0 s and best ratio 1.60.
    std::printf("%s: best %.3f s, median %.3f s; export / dd best %.2f, median %.2f\n", label.c_str(), best,
                Median(seconds), *std::min_element(ratios.begin(), ratios.end()), Median(ratios));
    return best;
}

// The benchmark's grid as a binary PLY file beside a host scene file that names it, with a
// camera and a play range of `frames` frames.
fs::path WritePlyScene(const fs::path& folder, int frames) {
    fs::create_directories(folder);
    // An existing grid.ply is reused as it is, so the cases sharing the input folder build it
    // once. 1000 x 1000 quads of two triangles make the 2000000 that ExportPlyScene prints.
    if (!fs::exists(folder / "grid.ply")) WriteBinaryPly(BuildGrid(1000), folder / "grid.ply");
    const fs::path scene = folder / "grid.scene.json";
    // Rewritten on each call because the play range differs between callers. The temporary stream
    // closes at the end of this statement, so the file is complete before its path is returned.
    std::ofstream(scene) << "{\"hostScene\": 1, \"playControl\": {\"in\": 1, \"out\": " << frames
                         << ", \"current\": 1}, \"root\": {\"children\": ["
                            "{\"name\": \"camera\", \"type\": \"camera\", "
                            "\"transform\": {\"translation\": [3, 2, 12]}},"
                            "{\"name\": \"grid\", \"type\": \"polymsh\", \"geometry\": {\"file\": \"grid.ply\"}}]}}\n";
    return scene;
}

// The frames of one animation export of the loaded scene, each timed on its own.
void TimeFramesInProcess(const fs::path& scene, const fs::path& folder, int frames) {
    const XSI::host::SceneLoadResult loaded = XSI::host::LoadSceneFile(scene.string());
    if (!loaded.ok) {
        std::printf("cannot load %s: %s\n", scene.c_str(), loaded.error.c_str());
        return;
    }
    fs::create_directories(folder);
    Settings().fileExport = XSI::CString((folder / "scene.xml").string());
    // One series is passed to all the frames, which ties them into a single animation export; a
    // new one per frame would lose that.
    FrameSeries series;
    std::vector<double> seconds;
    for (int frame = 1; frame <= frames; ++frame) {
        ::sync();
        State().exportTime = frame;
        seconds.push_back(Measure([&] { ExportScene(frame, &series); }).seconds);
        std::printf("static mesh, frame %d of one animation export: %.3f s (%.1f%% of the first frame's)\n", frame,
                    seconds.back(), 100 * seconds.back() / seconds.front());
    }
    // Leaves out frame 1, the reference, so `frames` must be at least 2. With 2.0 s first and then
    // 0.1, 0.2 and 0.3 s, the median 0.2 s prints as 10.0%.
    std::vector<double> later(seconds.begin() + 1, seconds.end());
    std::printf("static mesh: first frame %.3f s, later frames median %.3f s, %.1f%% of the first\n", seconds.front(),
                Median(later), 100 * Median(later) / seconds.front());
    XSI::host::SceneBuilder().Activate();
}

}  // namespace

void ExportInlineMeshesScene(const fs::path& folder, int rounds) {
    const fs::path scene = folder / "input" / "meshes.scene.json";
    fs::create_directories(scene.parent_path());
    if (!WriteInlineMeshesScene(200, scene)) return;
    std::printf("a host scene file of 200 meshes inline, %zu bytes\n", static_cast<size_t>(fs::file_size(scene)));
    ProcessRounds("ostrake export of 200 meshes inline", scene, folder / "inline", {}, rounds);
}

void ExportPlyScene(const fs::path& folder, int rounds) {
    const fs::path scene = WritePlyScene(folder / "input", 1);
    std::printf("a host scene file naming a binary PLY of 2000000 triangles, %zu bytes\n",
                static_cast<size_t>(fs::file_size(folder / "input" / "grid.ply")));
    ProcessRounds("ostrake export of the PLY scene", scene, folder / "ply-scene", {}, rounds);
}

void ExportStaticAnimation(const fs::path& folder, int rounds) {
    const fs::path scene = WritePlyScene(folder / "input", 5);
    const double one = ProcessRounds("ostrake export, frame 1 alone", scene, folder / "anim-one", {}, rounds);
    const double five = ProcessRounds("ostrake export --anim, 5 frames", scene, folder / "anim", {"--anim"}, rounds);
    // ProcessRounds gives 0 when its warming run fails, hence the guard on the division.
    std::printf("static mesh: 5 frames %.3f s against one frame %.3f s (%.2f times)\n", five, one,
                one > 0 ? five / one : 0);
    TimeFramesInProcess(scene, folder / "anim-frames", 5);
}

}  // namespace ostrake::bench
