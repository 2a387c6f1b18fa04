#pragma once
#include <sys/types.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "export/common/file_system.h"

namespace ostrake {

// The files an export reads, which no file of the export may replace: the scene's own file and
// the files it was read from, as the host lists them (the scene's "Filename" and its external
// files: a model, the mesh files a scene file names, what a model's reader opened beside it),
// and the files that the scene text names (textures, environment images, spectrum files) as the
// section writers meet them. A file is told apart by what it is (device and inode, links
// followed), however a path spells it; a path that names nothing is no input. Files may be
// added and asked for from any thread.
class ExportInputs {
public:
    explicit ExportInputs(FileSystem& files) : files_(files) {}

    // The active scene's file and its external files.
    void AddActiveScene();
    void Add(const std::string& path);
    // What the file at `path` is among the inputs, as a message says it ("the input scene
    // itself", "a file that the export reads"), or empty when it is none of them.
    std::string Describe(const std::string& path) const;

private:
    using Identity = std::pair<dev_t, ino_t>;
    void AddAs(const std::string& path, bool scene);

    FileSystem& files_;
    mutable std::mutex lock_;
    std::map<Identity, bool> inputs_;  // whether each is the scene's own file
};

}  // namespace ostrake
