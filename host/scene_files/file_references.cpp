/*
 * Finds the file paths stored in the active scene's shaders and clip sources, lets a visitor read
 * or replace them, and works out the folder that relative paths start from. Both functions look up
 * the active document anew at each call and cope with there being none.
 */
#include "scene_files/file_references.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "document/node_access.h"
#include "document/session.h"

namespace XSI::host {
namespace {

// Shader parameters whose text is a file the renderer reads.
constexpr const char* kFileParameters[] = {"env_file", "eta_file", "k_file"};

// A clip source's file is its "path"; a shader's is a parameter listed in kFileParameters. Other
// node classes have none.
bool IsFileParameter(const Node& owner, const Node& parameter) {
    if (owner.cls == NodeClass::ClipSource) return parameter.name == "path";
    if (owner.cls != NodeClass::Shader) return false;
    return std::find(std::begin(kFileParameters), std::end(kFileParameters), parameter.name) != std::end(kFileParameters);
}

// A node that is in the scene: alive, and so is every owner up to one without an owner.
bool InScene(const Document& document, const Node& node) {
    // Climbs the parents, so a live node under a dead owner counts as out of the scene.
    for (const Node* at = &node;; at = &document.At(at->parent)) {
        if (!at->alive) return false;
        if (at->parent == kNoObject) return true;
    }
}

}  // namespace

void ForEachFileReference(const std::function<void(std::string& path)>& visit) {
    Document* document = FindDocument(ActiveDocumentId());
    if (!document) return;
    for (Node& owner : document->nodes) {
        if ((owner.cls != NodeClass::ClipSource && owner.cls != NodeClass::Shader) || !InScene(*document, owner)) continue;
        for (ObjectId id : owner.parameters) {
            Node& parameter = document->At(id);
            if (!IsFileParameter(owner, parameter) || parameter.param.dataType != CValue::siString) continue;
            std::string path = parameter.param.value.constant.GetAsText().Str();
            if (path.empty()) continue;
            const std::string before = path;
            visit(path);
            // Stored only when the visitor changed the text; a path it emptied is stored as empty.
            if (path != before) parameter.param.value.constant = CValue(CString(path));
        }
    }
}

std::string SceneFolder() {
    const Document* document = FindDocument(ActiveDocumentId());
    std::error_code error;
    // The error_code overload returns an empty path on failure instead of throwing.
    if (!document || document->sourcePath.empty()) return std::filesystem::current_path(error).string();
    const std::filesystem::path absolute = std::filesystem::absolute(document->sourcePath, error);
    // With working folder /work, the source "scenes/a.json" gives /work/scenes. If it cannot be
    // made absolute, the folder of the path as given is used.
    return (error ? std::filesystem::path(document->sourcePath) : absolute).parent_path().string();
}

}  // namespace XSI::host
