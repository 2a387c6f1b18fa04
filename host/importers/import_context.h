#pragma once
#include "../standin.h"
// What the parts of one model import share while they build its scene.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <assimp/scene.h>

#include "builder/scene_builder.h"
#include "importers/file_conventions.h"
#include "importers/model_import.h"

namespace XSI::host::import {

struct ImportContext {
    SceneBuilder& builder;
    const aiScene& scene;
    const FileConventions& conventions;
    std::string file;                 // the model's path, for messages
    std::filesystem::path folder;     // the model's folder: textures are looked for there
    std::string stem;                 // the model's file name without extension

    std::vector<double> emissiveStrengths{};  // per file material, where the reader leaves it out (glTF's)
    std::vector<ObjectId> materials{};       // per file material, once made
    std::vector<ObjectId> vertexColorMaterials{};  // the same for meshes coloured by their vertex colours
    std::set<std::string> materialNames{};   // names the library holds
    std::vector<unsigned> meshUses{};        // per file mesh: how many nodes place it
    std::vector<ObjectId> masters{};         // per reused file mesh: the model holding it, once made
    std::set<std::string> modelNames{};      // names of the models made (instances find masters by name)
    std::map<std::string, ObjectId> nodeObjects{};  // node name: the object with the node's transformation
    std::vector<EmbeddedImage> embeddedImages{};
    std::map<std::string, std::string> embeddedByTexture{};  // "*<index>": the embedded image's name

    size_t droppedFaces = 0;
    size_t meshesPlaced = 0;   // mesh objects with at least one polygon
    bool hasCamera = false;
    bool hasLight = false;
};

// A name not yet in `taken`: `name`, else `name` with "_2", "_3", ...; the name is then taken.
std::string UniqueName(std::set<std::string>& taken, const std::string& name);

}  // namespace XSI::host::import
