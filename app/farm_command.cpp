/*
 * Prepares an animation to be exported, and with --render also rendered, by separate tasks: it
 * cuts the frames into chunks and writes a folder of scripts with a SUBMIT.txt, but submits
 * nothing itself. RunFarm opens the scene to learn its settings and frames, Job gathers all that
 * the scripts need into one FarmJob, and WriteJob turns that into files. The scene, plug-in and
 * folder paths are made absolute, so that they hold whatever folder a task starts in.
 */
#include "farm_command.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "camera_option.h"
#include "exit_status.h"
#include "farm_schedulers.h"
#include "farm_scripts.h"
#include "frames_option.h"
#include "interruption.h"
#include "output_path.h"
#include "plugin_library.h"
#include "referenced_files.h"
#include "scene_files/file_writing.h"
#include "scene_input.h"
#include "scene_session.h"
#include "shell_words.h"
#include "terminal_text.h"
#include "written_files.h"

namespace ostrake::cli {
namespace {

namespace fs = std::filesystem;

// Slurm's default largest job array (MaxArraySize 1001: tasks 0 to 1000).
constexpr size_t kSlurmArrayTasks = 1001;

int Fail(const std::string& message, int status) {
    PrintCommandMessage(message);
    return status;
}

// Normalises the text without following links, and the path need not exist: in /work,
// "jobs/../out" gives "/work/out".
std::string Absolute(const std::string& path) {
    std::error_code ignored;
    return fs::absolute(fs::path(path), ignored).lexically_normal().string();
}

// The folder as an absolute path without a "/" at its end.
std::string AbsoluteFolder(const std::string& path) {
    // Normalising keeps a slash at the end, so "out/" in /work arrives here as "/work/out/" and
    // the loop cuts it to "/work/out". The size check leaves the root folder "/" whole.
    std::string folder = Absolute(path);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// On Linux /proc/self/exe links to the running binary, which gives its full path however it was
// started. If the link cannot be read, the bare name is left for a shell to find through PATH.
std::string ThisProgram() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string("ostrake") : self.string();
}

// What each task's export takes beside the chunk's frames and the output: every setting the
// command line changes (but the output and the frames), and the scene options.
std::vector<std::string> ExportOptions(const CommandLine& commandLine) {
    std::vector<std::string> options;
    for (const ParameterChange& change : commandLine.changes) {
        if (change.output || change.name == "bframes") continue;
        // A change that came from another option, such as --camera, is written as --set too, from
        // its name and value. The order is kept, and a setting given twice is passed on twice.
        options.insert(options.end(), {"--set", change.name + "=" + change.value});
    }
    // Absolute is the default of --paths, so it adds no option.
    if (commandLine.paths == PathMode::Relative) options.insert(options.end(), {"--paths", "relative"});
    if (commandLine.paths == PathMode::Copy) options.insert(options.end(), {"--paths", "copy"});
    if (commandLine.frame) options.push_back("--frame");
    if (!commandLine.defaultLight) options.push_back("--no-default-light");
    return options;
}

// The frames cut into chunks of `size` frames, each with its queue file.
std::vector<FarmChunk> Chunks(const std::vector<int64_t>& frames, int64_t size, const std::string& stem) {
    std::vector<FarmChunk> chunks;
    // With 10 frames and a size of 4, `first` is 0, 4 and 8, and the chunks hold 4, 4 and 2
    // frames. `size` must be at least 1, since 0 would never advance the loop.
    for (size_t first = 0; first < frames.size(); first += static_cast<size_t>(size)) {
        const size_t end = std::min(frames.size(), first + static_cast<size_t>(size));
        const std::vector<int64_t> chunk(frames.begin() + static_cast<std::ptrdiff_t>(first),
                                         frames.begin() + static_cast<std::ptrdiff_t>(end));
        // The queue file is named after the chunk's first and last frame only: frames 1, 5 and 9
        // get the suffix for 1 to 9. The list text carries the exact frames.
        chunks.push_back({FrameListText(chunk), stem + RangeQueueSuffix(chunk.front(), chunk.back()) + ".lxq"});
    }
    return chunks;
}

// The console renderer as the plug-in starts it: velorin.exe in binPath, with the run settings.
FarmRenderer Renderer(SceneSession& session) {
    const std::string bin = AbsoluteFolder(session.Setting("binPath"));
    FarmRenderer renderer{bin + "/velorin.exe", bin + "/velorin", {}};
    // A thread count of zero or less adds no -p, just as an empty server list below adds no -c.
    const int threads = static_cast<int>(session.Property().GetParameterValue("bthreads"));
    if (threads > 0) renderer.options.insert(renderer.options.end(), {"-p", std::to_string(threads)});
    const std::string servers = session.Setting("bservers");
    if (!servers.empty()) renderer.options.insert(renderer.options.end(), {"-c", servers});
    return renderer;
}

FarmJob Job(const CommandLine& commandLine, SceneSession& session, const FrameSelection& frames,
            const std::string& folder) {
    const std::string stem = SceneStem(commandLine.scenePath);
    FarmJob job;
    job.folder = folder;
    job.ostrake = ThisProgram();
    job.plugin = Absolute(PluginLibraryPath(commandLine.pluginPath));
    job.scene = Absolute(commandLine.scenePath ? *commandLine.scenePath : BundledSampleScene());
    job.exportOptions = ExportOptions(commandLine);
    job.sceneFile = folder + "/" + stem + ".xml";
    // The merged queue takes its suffix from the whole selection, the chunks' queues from their
    // own ranges.
    job.mergedQueue = folder + "/" + stem + QueueSuffix(frames) + ".lxq";
    const std::vector<int64_t> all = frames.Frames();
    job.chunks = Chunks(all, commandLine.chunk, stem);
    if (commandLine.renderFrames) job.renderer = Renderer(session);
    job.jobName = JobName("ostrake-" + stem);
    job.framesText = FrameListText(all);
    job.playText = frames.Play().Text();
    return job;
}

// Writes the scripts (executable) and SUBMIT.txt; false with `error` at the first that fails.
bool WriteJob(const FarmJob& job, Scheduler scheduler, std::string& error) {
    std::error_code made;
    fs::create_directories(job.LogFolder(), made);
    if (made) {
        error = "cannot make the folder " + job.LogFolder() + ": " + made.message();
        return false;
    }
    for (const FarmScript& script : FarmScripts(job, scheduler)) {
        if (!XSI::host::WriteWholeFile(script.path, script.text, error)) return false;
        ::chmod(script.path.c_str(), 0755);
    }
    // Written last, so a run that fails at a script returns before it writes the instructions to
    // submit.
    return XSI::host::WriteWholeFile(job.folder + "/SUBMIT.txt", SubmitText(job, scheduler), error);
}

// The frames of the job, checked: none is a usage error.
std::optional<FrameSelection> JobFrames(SceneSession& session, const CommandLine& commandLine) {
    std::optional<FrameSelection> frames = ChosenAnimationFrames(session, commandLine);
    // An empty result from ChosenAnimationFrames passes through without a message here. A
    // selection without a first frame, such as In 10 and Out 5, gets its own message; RunFarm
    // exits with 2 for both.
    if (frames && !frames->First()) {
        PrintCommandMessage("the play range " + frames->Play().Text() + " holds no frame (In is after Out): nothing to farm");
        return std::nullopt;
    }
    return frames;
}

}  // namespace

int RunFarm(const CommandLine& commandLine) {
    // With no SCENE the optional is empty and compares unequal, so the run goes on with the
    // bundled sample scene.
    if (commandLine.scenePath == std::string(kStandardInput)) {
        return Fail("farm needs a SCENE file: the tasks cannot read standard input", kExitUsage);
    }
    std::error_code ignored;
    // A path that does not exist yet is accepted, since the folder is made later; only an existing
    // non-folder is refused, before the plug-in and scene are loaded.
    if (fs::exists(commandLine.outputPath, ignored) && !fs::is_directory(commandLine.outputPath, ignored)) {
        return Fail("-o " + commandLine.outputPath + ": is a file; farm writes a folder", kExitUsage);
    }
    const std::string folder = AbsoluteFolder(commandLine.outputPath);
    SceneSession session(commandLine);
    if (std::optional<int> failed = session.Open(BundledSampleScene())) return *failed;
    if (commandLine.camera) {
        if (std::optional<int> refused = RefuseUnknownCamera(session, *commandLine.camera)) return *refused;
    }
    const std::optional<FrameSelection> frames = JobFrames(session, commandLine);
    if (!frames) return kExitUsage;
    const FarmJob job = Job(commandLine, session, *frames, folder);

    // The files the scene names are placed once, before any task: every task then finds them
    // complete and names them alike.
    std::string error;
    std::vector<std::string> placed;
    // The steps run in this order and stop at the first failure, whose reason is in `error`: the
    // job's folder must exist before files are placed in it.
    if (!MakeFoldersFor(job.sceneFile, error) ||
        !PlaceReferencedFiles(job.sceneFile, commandLine.paths, session.Scene().embeddedImages, placed, error) ||
        !WriteJob(job, commandLine.scheduler, error)) {
        return Fail(error, kExitLoggedError);
    }
    if (Interrupted()) return session.Status();
    // Only a warning: the job is already written and the exit status does not change. For 2000
    // frames, --chunk 1 makes 2000 tasks and is over the limit, while --chunk 2 makes 1000 and is
    // not.
    if (commandLine.scheduler == Scheduler::Slurm && job.chunks.size() > kSlurmArrayTasks &&
        commandLine.verbosity != Verbosity::Quiet) {
        PrintCommandMessage(std::to_string(job.chunks.size()) + " chunks: Slurm takes at most " +
                            std::to_string(kSlurmArrayTasks) +
                            " tasks in a job array unless its MaxArraySize is raised; a larger --chunk makes fewer");
    }
    session.Messages().Summary("Wrote " + job.folder + "/SUBMIT.txt: " + Counted(job.chunks.size(), "chunk", "chunks") +
                               " of up to " + Counted(static_cast<uint64_t>(commandLine.chunk), "frame", "frames") +
                               "; submit with: " + SubmitCommand(job, commandLine.scheduler));
    return session.Status();
}

}  // namespace ostrake::cli
