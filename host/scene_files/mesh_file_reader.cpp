#include "scene_files/mesh_file_reader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace XSI::host {
namespace {

std::string LowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

bool ReadMeshFile(const std::string& path, MeshData& mesh, std::string& error) {
    std::string extension = LowerExtension(path);
    if (extension != ".obj" && extension != ".ply") {
        error = "expected an .obj or .ply file";
        return false;
    }
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        error = std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    std::streamoff size = file.tellg();
    std::string data(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    file.seekg(0);
    if (size < 0 || !file.read(data.data(), static_cast<std::streamsize>(data.size()))) {
        error = "cannot read the file";
        return false;
    }
    return extension == ".obj" ? ReadObjMesh(data, mesh, error) : ReadPlyMesh(data, mesh, error);
}

}  // namespace XSI::host
