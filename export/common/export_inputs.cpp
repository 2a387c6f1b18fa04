/*
 * Records files under their device and inode numbers, so that two spellings of one path meet in
 * one entry, and tells whether a path leads to one of them. The file system is asked before the
 * lock is taken, so the lock covers the map alone.
 */
#include "export/common/export_inputs.h"

#include <sys/stat.h>

#include "xsi_application.h"
#include "xsi_filereference.h"
#include "xsi_project.h"

namespace ostrake {

void ExportInputs::AddActiveScene() {
    const XSI::Scene scene = XSI::Application().GetActiveProject().GetActiveScene();
    AddAs(scene.GetParameterValue("Filename").GetAsText().Str(), true);
    for (const XSI::CRef& ref : scene.GetExternalFiles()) AddAs(XSI::FileReference(ref).GetResolvedPath().Str(), false);
}

void ExportInputs::Add(const std::string& path) { AddAs(path, false); }

void ExportInputs::AddAs(const std::string& path, bool scene) {
    struct stat status;
    if (path.empty() || files_.Status(path, status) != 0) return;
    std::lock_guard<std::mutex> guard(lock_);
    // A new entry starts as false and can only turn true: a scene file listed again as external
    // stays the scene.
    bool& isScene = inputs_[{status.st_dev, status.st_ino}];
    isScene = isScene || scene;
}

std::string ExportInputs::Describe(const std::string& path) const {
    struct stat status;
    if (path.empty() || files_.Status(path, status) != 0) return {};
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = inputs_.find({status.st_dev, status.st_ino});
    if (found == inputs_.end()) return {};
    return found->second ? "is the input scene itself" : "is a file that the export reads";
}

}  // namespace ostrake
