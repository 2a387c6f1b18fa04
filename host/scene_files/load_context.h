#pragma once
#include "../standin.h"
// What the readers of one host scene file share while they build its scene.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "builder/scene_builder.h"

namespace XSI::host::scene_file {

// An instance model whose master is looked up once every object is read.
struct PendingMaster {
    ObjectId instance = kNoObject;
    std::string master;
    std::string path;  // of the "master" value, for messages
};

struct LoadContext {
    SceneBuilder& builder;
    std::filesystem::path baseFolder;              // relative file paths start here
    std::map<std::string, ObjectId> materials;     // the library by name
    std::vector<PendingMaster> masters;
};

}  // namespace XSI::host::scene_file
