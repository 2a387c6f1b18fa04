/*
 * Runs the import in a forked child and brings the scene back through a pipe. The child imports,
 * packs the scene text, messages, images and file names in an ImportParcel and exits with 0 only
 * when all its bytes are written. The parent reads to the end of the pipe, then reaps the child,
 * and loads the parcel only after exit status 0 and a successful unpacking. Reading must come
 * before waiting: a child that fills the pipe stays blocked until someone reads. An import that
 * fails in good order also sends a parcel, with its error.
 */
#include "importers/model_import_apart.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <new>

#include "builder/scene_builder.h"
#include "document/document.h"
#include "document/progress_state.h"
#include "document/session.h"
#include "importers/import_parcel.h"
#include "scene_files/scene_loader.h"
#include "scene_files/scene_writer.h"

namespace XSI::host {
namespace {

using import::ImportParcel;

// Serves both as the limit and as the figure in the error text, where 600 / 60 gives 10 minutes.
constexpr rlim_t kProcessorSeconds = 600;

// The address sanitizer is detected at compile time, by a macro or by __has_feature. The inner #if
// stays nested, because a preprocessor without __has_feature could not parse the call within one
// joint condition.
bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

// The child's bounds: it ends with its parent, takes at most the machine's memory (a sanitizer's
// shadow memory is not bounded so) and the processor time that no model needs.
void BoundTheChild() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // At the soft limit the kernel sends SIGXCPU, which ChildFault reports as too long a run; the
    // hard limit, 5 seconds later, kills a child that outlives that signal.
    const rlimit processor{kProcessorSeconds, kProcessorSeconds + 5};
    setrlimit(RLIMIT_CPU, &processor);
    if (!Sanitized()) {
        const rlim_t memory = static_cast<rlim_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
        const rlimit space{memory, memory};
        // This bounds address space, not memory in use. An allocation beyond it fails within the
        // child, which can then still report the lack of memory.
        if (memory > 0) setrlimit(RLIMIT_AS, &space);
    }
}

// The imported scene and what its text does not hold.
void PackScene(const std::string& path, const ModelImportResult& result, ImportParcel& parcel) {
    std::string error;
    // Writes the active scene, so ImportModel must have succeeded in this process just before. On
    // failure `ok` stays false and only the error is sent.
    if (!SceneFileText(parcel.sceneText, error)) {
        parcel.error = path + ": cannot import the model: " + error;
        return;
    }
    const Document& document = *FindDocument(ActiveDocumentId());
    parcel.sourcePath = document.sourcePath;
    for (ObjectId id : document.externalFiles) parcel.externalFiles.push_back({document.At(id).name, document.At(id).type});
    parcel.embeddedImages = result.embeddedImages;
    parcel.ok = true;
}

// One write may take only a part, so each round goes on from `done`: if 65536 of 100000 bytes went
// out, the next call offers the other 34464. A write interrupted by a signal is tried again.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

[[noreturn]] void RunChild(int fd, const std::string& path, const ModelImportOptions& options) {
    BoundTheChild();
    SetLogListener({});  // the messages go back to the command, which prints them
    // The fork copied the parent's log. Only entries after this mark are sent back, or the parent
    // would log its own messages twice: with 3 entries before and 5 after, the last 2 go.
    const size_t firstMessage = LogEntries().size();
    ImportParcel parcel;
    try {
        const ModelImportResult result = ImportModel(path, options);
        if (result.ok) PackScene(path, result, parcel);
        else parcel.error = result.error;
    } catch (const std::bad_alloc&) {
        // ImportModel reports a failed allocation inside its own try block itself; this catches
        // the others, such as one in PackScene. Clearing the parcel gives back its memory before
        // the message is built.
        parcel = {};
        parcel.error = path + ": cannot import the model: out of memory";
    }
    const std::vector<LogEntry>& entries = LogEntries();
    parcel.messages.assign(entries.begin() + static_cast<std::ptrdiff_t>(firstMessage), entries.end());
    // _exit skips the exit handlers and stream buffers copied from the parent, which would
    // otherwise run or be flushed a second time.
    _exit(WriteAll(fd, import::PackParcel(parcel)) ? 0 : 1);
}

// Reads the child's parcel to its end; false when the cancel was pressed first.
bool ReadUntilEnd(int fd, std::string& bytes) {
    char buffer[1 << 16];
    for (;;) {
        if (CancelPressedFromOutside()) return false;
        pollfd ready{fd, POLLIN, 0};
        // Waits at most 100 ms, so that a cancel is noticed even while the child sends nothing.
        const int polled = poll(&ready, 1, 100);
        // An error also returns true, since false means a cancel only; the exit status and the
        // unpacking then decide whether the bytes are whole.
        if (polled < 0 && errno != EINTR) return true;
        if (polled <= 0) continue;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return true;
        bytes.append(buffer, static_cast<size_t>(got));
    }
}

// Waits again when a signal interrupts it, and reaps the child so that no zombie is left.
int WaitFor(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// What became of a child that sent no whole result.
std::string ChildFault(const std::string& path, int status) {
    const std::string start = path + ": cannot import the model: ";
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        if (signal == SIGXCPU) {
            return start + "its reader ran for more than " + std::to_string(kProcessorSeconds / 60) + " minutes";
        }
        const std::string name = strsignal(signal) ? strsignal(signal) : "unknown signal";
        // SIGKILL does not tell who sent it: the kernel when memory runs out, the hard processor
        // limit or another process. Hence the "perhaps".
        if (signal == SIGKILL) return start + "its reader was killed (signal 9, " + name + "), perhaps for want of memory";
        return start + "its reader crashed (signal " + std::to_string(signal) + ", " + name + ")";
    }
    // Reached with a non-zero exit status, or with status 0 when the bytes could not be unpacked.
    return start + "its reader ended without a result (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
}

ModelImportResult LoadParcel(const std::string& path, ImportParcel& parcel) {
    // The messages are logged before the result is looked at, so a failed import shows its
    // warnings too.
    for (LogEntry& entry : parcel.messages) AppendLog(std::move(entry.text), entry.severity);
    ModelImportResult result;
    if (!parcel.ok) {
        result.error = parcel.error;
        return result;
    }
    const SceneLoadResult loaded = LoadSceneText(std::move(parcel.sceneText), path, std::string(), [&](SceneBuilder& builder) {
        builder.SetSourcePath(parcel.sourcePath);
        for (const import::ExternalFile& file : parcel.externalFiles) builder.AddExternalFile(file.path, file.kind);
    });
    result.ok = loaded.ok;
    result.cancelled = loaded.cancelled;
    result.error = loaded.error;
    result.root = loaded.root;
    if (loaded.ok) result.embeddedImages = std::move(parcel.embeddedImages);
    return result;
}

}  // namespace

ModelImportResult ImportModelApart(const std::string& path, const ModelImportOptions& options) {
    ModelImportResult result;
    int fds[2];
    // The pipe must exist before the fork for both processes to share it. O_CLOEXEC keeps its ends
    // out of programs started later, where a stray write end would hold off the end of the data.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        result.error = path + ": cannot import the model: cannot make a pipe: " + std::strerror(errno);
        return result;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        result.error = path + ": cannot import the model: cannot start the reader: " + std::strerror(errno);
        return result;
    }
    if (child == 0) {
        close(fds[0]);
        RunChild(fds[1], path, options);
    }
    // The parent must close its own write end before reading, or the pipe would never report its
    // end.
    close(fds[1]);
    std::string bytes;
    const bool whole = ReadUntilEnd(fds[0], bytes);
    close(fds[0]);
    if (!whole) {
        // The killed child must still be reaped; SIGKILL cannot be caught, so it has no say in the
        // wait.
        kill(child, SIGKILL);
        WaitFor(child);
        result.cancelled = true;
        result.error = path + ": the import was cancelled";
        return result;
    }
    const int status = WaitFor(child);
    ImportParcel parcel;
    const bool sent = WIFEXITED(status) && WEXITSTATUS(status) == 0 && import::UnpackParcel(bytes, parcel);
    if (!sent) {
        result.error = ChildFault(path, status);
        return result;
    }
    return LoadParcel(path, parcel);
}

}  // namespace XSI::host
