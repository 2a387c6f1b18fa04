// Ctrl-C, SIGTERM and SIGHUP: a running export is cancelled as by the progress bar's cancel
// button; it writes nothing, leaves no temporary file and keeps an earlier export's files byte
// for byte; the command exits with 130 (129 for SIGHUP). A running renderview is aborted and
// writes no picture. A closed pipe on standard output or error ends nothing.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "render/stand_in_images.h"
#include "render/stand_in_renderer.h"
#include "run_ostrake.h"
#include "support/files.h"

namespace ostrake::testing {
namespace {

namespace fs = std::filesystem;

// Only a bound for a hung program: a sanitized build on a busy machine takes minutes per frame.
constexpr auto kDeadline = std::chrono::seconds(600);

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A scene whose export takes long enough to be caught in the middle: hundreds of quads, each
// subdivided into thousands of faces. Moving quads write their side files on every frame of an
// animation, so that the second frame has files waiting for its commit as long as the first.
void WriteLargeScene(const fs::path& path, bool moving = false) {
    std::string children;
    for (int i = 0; i < 400; ++i) {
        const std::string x = std::to_string(i);
        const std::string translation = moving ? R"({"keys": [[1, )" + x + "], [2, " + x + ".5]]}" : x;
        children += R"({"name": "q)" + x + R"(", "type": "polymsh",
            "transform": {"translation": [)" + translation + R"(, 0, 0]},
            "properties": [{"name": "Geometry Approximation", "params": {"gapproxmordrsl": 6}}],
            "geometry": {"positions": [[0,0,0], [1,0,0], [1,1,0], [0,1,0]], "polygons": [[0,1,2,3]]}},
        )";
    }
    WriteFile(path, R"({"hostScene": 1, "playControl": {"in": 1, "out": 2, "current": 1}, "root": {"children": [)" + children +
                        R"({"name": "Camera_Root", "type": "CameraRoot", "children": [
            {"name": "Camera", "type": "camera", "transform": {"translation": [0, 2, 10]}},
            {"name": "Camera_Interest", "type": "CameraInterest"}]}]}})");
}

bool HasTemporaryFile(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.starts_with(".") && Has(name, ".tmp-")) return true;
    }
    return false;
}

// Whether a process runs: it is there and has not ended (an ended child that is not yet waited
// for is still there, as a zombie).
bool Runs(pid_t process) {
    const std::string stat = ReadFile("/proc/" + std::to_string(process) + "/stat");
    const size_t end = stat.rfind(')');
    return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z';
}

// Waits until `ready` holds (polling), then sends the signal; false when the program ended or
// the deadline passed first.
template <typename Ready>
bool SignalWhen(const RunningOstrake& running, int signal, Ready ready) {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline || !Runs(running.Pid())) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return kill(running.Pid(), signal) == 0;
}

// How many threads a process runs now (0 once it is gone).
size_t Threads(pid_t process) {
    std::error_code error;
    size_t threads = 0;
    for (fs::directory_iterator task("/proc/" + std::to_string(process) + "/task", error), end; !error && task != end;
         task.increment(error)) {
        ++threads;
    }
    return threads;
}

// How many processes run the program at `path` now.
size_t ProcessesRunning(const fs::path& path) {
    std::error_code error;
    size_t count = 0;
    for (fs::directory_iterator entry("/proc", error), end; !error && entry != end; entry.increment(error)) {
        std::error_code unreadable;
        if (fs::read_symlink(entry->path() / "exe", unreadable) == path) ++count;
    }
    return count;
}

struct Interrupt {
    int signal;
    std::string name;
    int exitStatus;
};

const std::vector<Interrupt> kInterrupts = {{SIGINT, "SIGINT", 130}, {SIGTERM, "SIGTERM", 130}, {SIGHUP, "SIGHUP", 129}};

TEST(app_cli_interrupt, ASignalCancelsTheExportAndKeepsTheEarlierOne) {
    TempFolder temp;
    const fs::path scene = temp.Path() / "large.scene.json";
    WriteLargeScene(scene);
    const fs::path out = temp.Path() / "out";
    // An earlier export to the same file: a small scene whose files must survive.
    ASSERT_EQ(RunOstrake({"export", FixtureScene("quad_and_camera.scene.json"), "-o", (out / "large.xml").string()}).exitStatus, 0);
    const std::map<std::string, std::string> earlier = FolderContents(out);

    for (const Interrupt& interrupt : kInterrupts) {
        SCOPED_TRACE(interrupt.name);
        RunningOstrake running({"export", scene.string(), "-o", (out / "large.xml").string()}, {temp.Path()});
        ASSERT_TRUE(SignalWhen(running, interrupt.signal, [&] { return HasTemporaryFile(out); }))
            << "the export ended before it could be interrupted";
        const OstrakeRun run = running.Finish();
        EXPECT_EQ(run.exitStatus, interrupt.exitStatus) << run.err;
        EXPECT_TRUE(Has(run.err, "WARNING: Export cancelled: nothing was written\n")) << run.err;
        EXPECT_TRUE(Has(run.err, "ostrake: interrupted by " + interrupt.name + "\n")) << run.err;
        EXPECT_FALSE(Has(run.err, "Wrote ")) << run.err;
        EXPECT_EQ(FolderContents(out), earlier) << "the earlier export changed";
        EXPECT_EQ(FolderEntries(out).size(), earlier.size()) << "something was left behind";
    }
}

// An animation export keeps the frames written before the signal, with a queue file that lists
// exactly those.
TEST(app_cli_interrupt, ASignalDuringAnAnimationKeepsTheFramesBefore) {
    TempFolder temp;
    const fs::path scene = temp.Path() / "large.scene.json";
    WriteLargeScene(scene, true);
    const fs::path out = temp.Path() / "out";
    RunningOstrake running({"export", scene.string(), "-o", (out / "shot.xml").string(), "--anim"}, {temp.Path()});
    ASSERT_TRUE(SignalWhen(running, SIGINT, [&] { return fs::exists(out / "shot_1.xml") && HasTemporaryFile(out); }))
        << "the animation ended before its second frame could be interrupted";
    const OstrakeRun run = running.Finish();
    EXPECT_EQ(run.exitStatus, 130) << run.err;
    EXPECT_EQ(ReadFile(out / "shot.lxq"), "shot_1.xml\n");
    EXPECT_FALSE(fs::exists(out / "shot_2.xml"));
    EXPECT_FALSE(HasTemporaryFile(out));
    for (const std::string& name : FolderEntries(out)) EXPECT_TRUE(name.starts_with("shot_1") || name == "shot.lxq") << name;
}

// How much processor time a process has taken, in clock ticks (0 once it is gone).
long ProcessorTicks(pid_t process) {
    const std::string stat = ReadFile("/proc/" + std::to_string(process) + "/stat");
    const size_t end = stat.rfind(')');
    if (end == std::string::npos) return 0;
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stol(field);
        if (i == 15) system = std::stol(field);
    }
    return user + system;
}

// The processes that a process started and that still run.
std::vector<pid_t> ChildrenOf(pid_t process) {
    std::istringstream children(ReadFile("/proc/" + std::to_string(process) + "/task/" + std::to_string(process) + "/children"));
    std::vector<pid_t> found;
    for (pid_t child; children >> child;) found.push_back(child);
    return found;
}

const char* const kCamera = R"({"name": "Camera_Root", "type": "CameraRoot", "children": [
    {"name": "Camera", "type": "camera", "transform": {"translation": [0, 2, 10]}},
    {"name": "Camera_Interest", "type": "CameraInterest"}]})";
const char* const kQuad = R"({"name": "q", "type": "polymsh",
    "geometry": {"positions": [[0,0,0], [1,0,0], [1,1,0], [0,1,0]], "polygons": [[0,1,2,3]]}})";

std::string SceneOf(const std::string& objects) { return R"({"hostScene": 1, "root": {"children": [)" + objects + "]}}"; }

// A grid of quads as an OBJ model, which the model importer (assimp) takes seconds to read.
void WriteLargeModel(const fs::path& path) {
    const int n = 600;
    std::string text;
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) text += "v " + std::to_string(i) + " " + std::to_string(j) + " 0\n";
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const int a = i * (n + 1) + j + 1;
            text += "f " + std::to_string(a) + " " + std::to_string(a + 1) + " " + std::to_string(a + n + 2) + " " +
                    std::to_string(a + n + 1) + "\n";
        }
    }
    WriteFile(path, text);
}

// One quad subdivided to level 11: 4 million quads, seconds of refinement.
void WriteSubdividedQuad(const fs::path& path) {
    WriteFile(path, SceneOf(std::string(kCamera) + R"(, {"name": "q", "type": "polymsh",
        "properties": [{"name": "Geometry Approximation", "params": {"gapproxmordrsl": 11}}],
        "geometry": {"positions": [[0,0,0], [1,0,0], [1,1,0], [0,1,0]], "polygons": [[0,1,2,3]]}})"));
}

// A million hairs of three vertices: a sphere each.
void WriteLargeHair(const fs::path& path) {
    const int hairs = 1000000;
    std::string strands;
    for (int h = 0; h < hairs; ++h) {
        const std::string x = std::to_string(h % 1000);
        strands += (h ? ",[[" : "[[") + x + ",0,0],[" + x + ",0.5,0],[" + x + ",1,0]]";
    }
    WriteFile(path, SceneOf(std::string(kQuad) + ", " + kCamera + R"(, {"name": "h", "type": "hair",
        "params": {"TotalHairs": )" + std::to_string(hairs) + R"(, "Segments": 2}, "geometry": {"strands": [)" + strands + "]}}"));
}

// Three million particles: a sphere each.
void WriteLargeCloud(const fs::path& path) {
    const int particles = 3000000;
    std::string positions;
    for (int p = 0; p < particles; ++p) positions += (p ? ",[" : "[") + std::to_string(p % 1000) + "," + std::to_string(p / 1000) + ",0]";
    WriteFile(path, SceneOf(std::string(kQuad) + ", " + kCamera + R"(, {"name": "p", "type": "pointcloud",
        "geometry": {"attributes": {"PointPosition": [)" + positions + "]}}}"));
}

struct LongReading {
    const char* label;
    const char* input;
    void (*write)(const fs::path&);
};

// A signal while one large thing is read or computed (a model in assimp, a subdivision, a hair
// object's chunks, a point cloud's particles) cancels the export as any other: exit 130, nothing
// written, no temporary file, no reader process left.
TEST(app_cli_interrupt, ASignalStopsTheReadingOfOneLargeThing) {
    const LongReading readings[] = {
        {"model import", "grid.obj", WriteLargeModel},
        {"subdivision", "subdivided.scene.json", WriteSubdividedQuad},
        {"hair", "hair.scene.json", WriteLargeHair},
        {"particles", "cloud.scene.json", WriteLargeCloud},
    };
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    for (const LongReading& reading : readings) {
        SCOPED_TRACE(reading.label);
        TempFolder temp;
        const fs::path input = temp.Path() / reading.input;
        reading.write(input);
        const fs::path out = temp.Path() / "out";
        RunningOstrake running({"export", input.string(), "-o", (out / "large.xml").string()}, {temp.Path()});
        // The model's reader runs, or the command has worked a while.
        const bool model = input.extension() == ".obj";
        std::vector<pid_t> readers;
        ASSERT_TRUE(SignalWhen(running, SIGTERM, [&] {
            if (model) return !(readers = ChildrenOf(running.Pid())).empty();
            return ProcessorTicks(running.Pid()) >= ticksPerSecond / 4;
        })) << "it ended before it could be interrupted";
        const OstrakeRun run = running.Finish();
        EXPECT_EQ(run.exitStatus, 130) << run.err;
        EXPECT_TRUE(Has(run.err, "ostrake: interrupted by SIGTERM\n")) << run.err;
        EXPECT_FALSE(Has(run.err, "Wrote ")) << run.err;
        EXPECT_FALSE(HasTemporaryFile(temp.Path()));
        EXPECT_TRUE(!fs::exists(out) || FolderEntries(out).empty());
        for (pid_t reader : readers) EXPECT_NE(kill(reader, 0), 0) << "the model's reader still runs";
    }
}

// Started through nohup, which ignores SIGHUP, the command ignores it too: the export goes on.
TEST(app_cli_interrupt, AnIgnoredHangUpStaysIgnored) {
    TempFolder temp;
    const fs::path scene = temp.Path() / "large.scene.json";
    WriteLargeScene(scene);
    const fs::path out = temp.Path() / "out";
    RunningOstrake running({OSTRAKE_CLI_PATH, "export", scene.string(), "-o", (out / "large.xml").string()},
                           RunOptions(temp.Path()).Program("/usr/bin/nohup"));
    ASSERT_TRUE(SignalWhen(running, SIGHUP, [&] { return HasTemporaryFile(out); }))
        << "the export ended before the signal could be sent";
    const OstrakeRun run = running.Finish();
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(Has(run.err, "Wrote ")) << run.err;
    EXPECT_TRUE(fs::exists(out / "large.xml"));
}

// The render view's frame is aborted from the signal (through the renderer item's abort) and no
// picture is written. The command watches for the signal on a thread of its own: once that is
// there, the signal is caught.
TEST(app_cli_interrupt, ASignalAbortsTheRenderView) {
    TempFolder temp, elsewhere;
    const fs::path picture = temp.Path() / "frame.png";
    const std::string noRenderer = (elsewhere.Path() / "no renderer").string();
    for (const Interrupt& interrupt : kInterrupts) {
        SCOPED_TRACE(interrupt.name);
        // 640 x 480 pixels take 336 tiles of 40 ms each.
        RunningOstrake running({"renderview", "-o", picture.string(), "--set", "binPath=" + noRenderer}, {temp.Path()});
        ASSERT_TRUE(SignalWhen(running, interrupt.signal, [&] { return Threads(running.Pid()) >= 2; }));
        const OstrakeRun run = running.Finish();
        EXPECT_EQ(run.exitStatus, interrupt.exitStatus) << run.err;
        EXPECT_EQ(run.err, "WARNING: No renderer at " + noRenderer +
                               "/velorin.exe: the frame is filled with the renderer property's colour\n"
                               "ostrake: interrupted by " +
                               interrupt.name + "\n");
        EXPECT_TRUE(FolderEntries(temp.Path()).empty());
    }
}

// A signal while the console renderer renders ends the renderer too: the command waits for it,
// leaves no temporary folder and writes no picture.
TEST(app_cli_interrupt, ASignalEndsTheRendererOfTheRenderView) {
    TempFolder temp, systemTemp;
    const fs::path renderer = temp.Path() / "bin" / "velorin.exe";
    InstallStandInConsoleRenderer(renderer);
    const RunOptions options(temp.Path(), {"TMPDIR=" + systemTemp.Path().string(),
                                           std::string(stand_in::kPauseVariable) + "=60000"});
    for (const Interrupt& interrupt : kInterrupts) {
        SCOPED_TRACE(interrupt.name);
        fs::remove(renderer.string() + ".calls");
        RunningOstrake running({"renderview", FixtureScene("quad_and_camera.scene.json"), "-o", "frame.png", "--set",
                                "binPath=" + renderer.parent_path().string()},
                               options);
        // Running, and past its start: it has said how it was called.
        ASSERT_TRUE(SignalWhen(running, interrupt.signal,
                               [&] { return ProcessesRunning(renderer) == 1 && CallsOf(renderer).size() == 1; }));
        const OstrakeRun run = running.Finish();
        EXPECT_EQ(run.exitStatus, interrupt.exitStatus) << run.err;
        EXPECT_EQ(run.err, "ostrake: interrupted by " + interrupt.name + "\n");
        EXPECT_EQ(ProcessesRunning(renderer), 0u);
        EXPECT_EQ(CallsOf(renderer).size(), 1u);
        EXPECT_FALSE(fs::exists(temp.Path() / "frame.png"));
        EXPECT_TRUE(FolderEntries(systemTemp.Path()).empty());
    }
}

// Standard output and error are pipes whose reader is gone (`2>&1 | head -1`): what cannot be
// printed is dropped, and the export finishes, the animation's queue file with every frame.
TEST(app_cli_interrupt, AClosedPipeNeverEndsTheExport) {
    TempFolder temp;
    const std::string scene = FixtureScene("quad_and_camera.scene.json");
    const std::vector<std::vector<std::string>> runs = {
        {"export", scene, "-o", temp / "one.xml", "-v"},
        {"export", scene, "-o", temp / "shot.xml", "--anim", "-v"},
        {"settings", "--parameters", "-v"},
    };
    for (const std::vector<std::string>& arguments : runs) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        EXPECT_EQ(RunOstrake(arguments, RunOptions(temp.Path()).ClosedOutput()).exitStatus, 0);
    }
    EXPECT_TRUE(fs::exists(temp.Path() / "one.xml"));
    EXPECT_EQ(ReadFile(temp.Path() / "shot.lxq"), "shot_1.xml\nshot_2.xml\nshot_3.xml\nshot_4.xml\n");
    EXPECT_FALSE(HasTemporaryFile(temp.Path()));
}

}  // namespace
}  // namespace ostrake::testing
