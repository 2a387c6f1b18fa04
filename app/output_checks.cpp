/*
 * Decides whether the output path held by a setting is acceptable and words the objection if it is
 * not. FinalOutputSetting finds the value and where it came from; OutputRefusal then tests what is
 * at the path, whether it is one of the scene's inputs and, for a path saved in the scene, where
 * it lies. The helpers return the end of a sentence, or nothing for no objection. The scene must
 * be loaded and the changes applied first.
 */
#include "output_checks.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "scene_input.h"
#include "xsi_application.h"
#include "xsi_filereference.h"
#include "xsi_parameter.h"
#include "xsi_project.h"

namespace ostrake::cli {
namespace {

namespace fs = std::filesystem;

// The same file, when both exist.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // Compares the files and not the spelling, so "a.xml", "./a.xml" and a link to it all match.
    // An output that does not exist yet matches nothing.
    return fs::equivalent(a, b, error) && !error;
}

// What the output is among the files the scene was read from, or empty.
std::string InputRefusal(const CommandLine& commandLine, const std::string& path) {
    // Standard input has no path to compare, and without a scenePath there is no named scene
    // either.
    if (commandLine.scenePath && *commandLine.scenePath != kStandardInput && SameFile(path, *commandLine.scenePath)) {
        return "is the input scene itself";
    }
    const XSI::Scene scene = XSI::Application().GetActiveProject().GetActiveScene();
    for (const XSI::CRef& ref : scene.GetExternalFiles()) {
        if (SameFile(path, XSI::FileReference(ref).GetResolvedPath().Str())) return "is a file that the scene was read from";
    }
    return {};
}

// Whether `path`'s folder is `folder` or lies below it, links and ".." resolved.
bool Inside(const fs::path& path, const fs::path& folder) {
    std::error_code error;
    // weakly_canonical accepts a path whose last parts do not exist yet, such as a new output
    // folder.
    const fs::path place = fs::weakly_canonical(fs::absolute(path, error).parent_path(), error);
    const fs::path base = fs::weakly_canonical(fs::absolute(folder, error), error);
    if (error) return false;
    // Compares whole path components, so "/a/bc" is not taken to be inside "/a/b". Reaching the
    // end of `base` means that all of it leads `place`; the folder itself counts as inside.
    const auto [end, unused] = std::mismatch(base.begin(), base.end(), place.begin(), place.end());
    return end == base.end();
}

// The folder of the scene that the command reads: the working folder for standard input.
fs::path SceneFolder(const CommandLine& commandLine) {
    const std::string scene = commandLine.scenePath.value_or(BundledSampleScene());
    if (scene == kStandardInput) return fs::current_path();
    return fs::absolute(fs::path(scene)).parent_path();
}

}  // namespace

OutputSetting FinalOutputSetting(const CommandLine& commandLine, const XSI::CustomProperty& property, const char* name) {
    OutputSetting output{name, property.GetParameterValue(name).GetAsText().Str(), {}, false};
    for (const ParameterChange& change : commandLine.changes) {
        // There is no break, so with several changes of this name the last one is reported as the
        // source.
        if (change.name == name) output.source = change.option;
    }
    if (output.source.empty()) {
        output.source = std::string(name) + " \"" + output.value + "\" saved in the scene";
        // A value equal to the parameter's default does not count as saved, which exempts it from
        // the folder test in OutputRefusal.
        output.saved = output.value != property.GetParameter(name).GetDefault().GetAsText().Str();
    }
    return output;
}

std::string NotAFile(const std::string& path) {
    struct stat status;
    // stat follows links, so a link to a regular file passes and a link to a folder is refused. A
    // path with nothing there yet passes too.
    if (::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return {};
    if (S_ISDIR(status.st_mode)) return "is a folder, not a file";
    if (S_ISCHR(status.st_mode)) return "is a character device, not a file";
    if (S_ISBLK(status.st_mode)) return "is a block device, not a file";
    if (S_ISFIFO(status.st_mode)) return "is a FIFO, not a file";
    if (S_ISSOCK(status.st_mode)) return "is a socket, not a file";
    return "is not a regular file";
}

std::string OutputRefusal(const CommandLine& commandLine, const OutputSetting& output) {
    if (output.value.empty()) return {};
    const std::string advice = output.saved ? "; give -o FILE" : "; choose another output file";
    if (std::string refusal = NotAFile(output.value); !refusal.empty()) return output.source + ": " + refusal + advice;
    if (std::string refusal = InputRefusal(commandLine, output.value); !refusal.empty()) {
        return output.source + ": " + refusal + advice;
    }
    // A path given on the command line may lie anywhere; one that came with the scene has to be in
    // or below either folder. With the scene in /s and the working folder /w, /s/out/x.xml and
    // /w/x.xml pass and /tmp/x.xml is refused.
    if (output.saved && !Inside(output.value, SceneFolder(commandLine)) && !Inside(output.value, fs::current_path())) {
        return output.source + " lies outside the scene's folder and the working folder; give -o FILE to write there";
    }
    return {};
}

}  // namespace ostrake::cli
