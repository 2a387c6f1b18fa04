#include "importers/assimp_reading.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <assimp/DefaultIOSystem.h>
#include <assimp/config.h>

#include "importers/model_checks.h"
#include "mesh_files/mapped_file.h"

namespace XSI::host::import {
namespace {

// assimp's PLY reader does not come back from a header without its end: such a file is refused
// before it is read.
bool PlyHeaderEnds(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    std::string head(64 * 1024, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(file.gcount()));
    if (head.rfind("ply", 0) != 0) return true;
    // The line is the word alone ("end_headerray" is no end, and the reader would never stop).
    for (size_t at = head.find("\nend_header"); at != std::string::npos; at = head.find("\nend_header", at + 1)) {
        const size_t after = at + 11;
        if (after == head.size() || std::string_view(" \t\r\n").find(head[after]) != std::string_view::npos) return true;
    }
    error = "the PLY header has no end_header line";
    return false;
}

// A loop of nodes that the reader is known to follow without end (it crashes) is refused before
// it sees the file.
bool FreeOfNodeLoops(const std::string& path, std::string& error) {
    mesh_file::MappedFile mapped;
    std::string unread;
    if (!mapped.Open(path, unread)) return true;  // the reader says what is wrong
    error = NodeLoopOf(mapped.Bytes());
    return error.empty();
}

// The system's files, as assimp reads them by default, noting each file that it opens.
class NotedFiles : public Assimp::DefaultIOSystem {
public:
    explicit NotedFiles(std::vector<std::string>& opened) : opened_(opened) {}
    using DefaultIOSystem::Open;
    Assimp::IOStream* Open(const char* path, const char* mode) override {
        Assimp::IOStream* stream = DefaultIOSystem::Open(path, mode);
        if (stream && std::find(opened_.begin(), opened_.end(), path) == opened_.end()) opened_.emplace_back(path);
        return stream;
    }

private:
    std::vector<std::string>& opened_;
};

}  // namespace

bool ReadWithAssimp(const std::string& path, AssimpFile& file, std::string& error) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) {
        error = std::filesystem::exists(path, ignored) ? "not a file" : "no such file";
        return false;
    }
    if (!PlyHeaderEnds(path, error) || !FreeOfNodeLoops(path, error)) return false;
    file.importer = std::make_unique<Assimp::Importer>();
    Assimp::Importer& importer = *file.importer;
    file.filesRead = {path};
    importer.SetIOHandler(new NotedFiles(file.filesRead));  // the importer owns it
    // A scene without meshes stays without: no stand-in mesh of its skeleton.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
    // Collada nodes are named as their authors named them, not by their ids.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_COLLADA_USE_COLLADA_NAMES, true);
    // FBX pivots and offsets fold into each node's own transformation instead of helper nodes.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
    // No post-processing: polygons stay as the file has them. assimp's own data check is left
    // out, as it refuses whole files for a face of two corners; the importer checks every index
    // it follows instead.
    file.scene = importer.ReadFile(path, 0);
    if (!file.scene) {
        error = importer.GetErrorString();
        if (error.empty()) error = "the file cannot be read";
        return false;
    }
    // Every walk of the nodes, ours and the writer's, then stays within the stack.
    if (file.scene->mRootNode) {
        error = NodeNestingFault(*file.scene->mRootNode);
        if (!error.empty()) return false;
    }
    aiString format;
    if (file.scene->mMetaData && file.scene->mMetaData->Get("SourceAsset_Format", format)) file.format = format.C_Str();
    return true;
}

}  // namespace XSI::host::import
