/*
 * Builds a host scene from a model file and makes it the active one. The reader's scene, the
 * builder and the running counts travel together in one ImportContext, which the node, animation
 * and default steps fill in turn. Nodes come first, because the check for placed meshes and the
 * framing of the added camera and key light both measure what the nodes left in the builder.
 * Activation comes last, so each earlier return or exception leaves only an error in the result.
 */
#include "importers/model_import.h"

#include <stdexcept>

#include "importers/animation_sampling.h"
#include "importers/assimp_reading.h"
#include "importers/gltf_extensions.h"
#include "importers/import_context.h"
#include "importers/import_messages.h"
#include "importers/node_mapping.h"
#include "importers/scene_defaults.h"

namespace XSI::host {
namespace {

using namespace import;

bool HasBones(const aiScene& scene) {
    for (unsigned i = 0; i < scene.mNumMeshes; ++i) {
        if (scene.mMeshes[i]->HasBones()) return true;
    }
    return false;
}

// The defaults a model gets so that its render shows something, each with a note.
void AddDefaults(ImportContext& context, const ModelImportOptions& options) {
    // The framing camera is built only when it is wanted, and the note is written only when it was
    // added: AddFramingCamera returns false when the scene has no mesh points to frame.
    if ((options.frame || !context.hasCamera) && AddFramingCamera(context.builder)) {
        Note(context.file, context.hasCamera ? "a camera framing the model was added and is the one exported (--frame)"
                                             : "the model has no camera; a camera framing it was added");
    }
    if (!context.hasLight && options.defaultLight) {
        AddDefaultSky(context.builder);
        // The key light is placed from the bounds of the meshes and can fail for want of them; the
        // sky needs no bounds, so it may stand alone.
        const bool key = AddKeyLight(context.builder);
        Note(context.file, key ? "the model has no light; a sky and a key light were added (--no-default-light leaves them out)"
                               : "the model has no light; a sky was added (--no-default-light leaves it out)");
    }
}

}  // namespace

// Numbers are put after the given name, not after an earlier try: with "Box" and "Box_2" taken,
// "Box" becomes "Box_3". The result is entered in the set, so a later call cannot return it again.
std::string import::UniqueName(std::set<std::string>& taken, const std::string& name) {
    std::string unique = name;
    for (int number = 2; taken.count(unique) > 0; ++number) unique = name + "_" + std::to_string(number);
    taken.insert(unique);
    return unique;
}

ModelImportResult ImportModel(const std::string& path, const ModelImportOptions& options) {
    ModelImportResult result;
    AssimpFile file;
    std::string error;
    if (!ReadWithAssimp(path, file, error)) {
        result.error = path + ": cannot import the model: " + error;
        return result;
    }
    try {
        // On any error the builder ends without being activated and its document goes with it.
        SceneBuilder builder;
        const std::filesystem::path filePath(path);
        ImportContext context{builder, *file.scene, ConventionsOf(file.format), path,
                              std::filesystem::absolute(filePath).parent_path(), filePath.stem().string()};
        context.materialNames.insert(builder.Doc().At(builder.DefaultMaterial()).name);
        if (file.format == "glTF2 Importer") context.emissiveStrengths = GltfEmissiveStrengths(path);
        ImportNodes(context, builder.Root(), FileToHost(*file.scene, context.conventions));
        // A mesh counts only if a polygon is left after assembly, so a file of cameras, points or
        // degenerate faces alone fails here, before activation.
        if (context.meshesPlaced == 0) {
            result.error = path + ": the model holds nothing to export: no mesh with a polygon";
            if (context.droppedFaces > 0) result.error += " (" + std::to_string(context.droppedFaces) + " degenerate faces dropped)";
            return result;
        }
        ImportAnimation(context);
        ReportDroppedFaces(path, context.droppedFaces);
        if (HasBones(*file.scene)) Note(path, "skinned meshes are imported in their rest pose: bones do not move them");
        AddDefaults(context, options);
        builder.SetSourcePath(path);
        // The model is the scene's own file; what its reader opened beside it (an MTL, glTF
        // buffers) the scene reads from outside.
        for (size_t i = 1; i < file.filesRead.size(); ++i) builder.AddExternalFile(file.filesRead[i], "Models");
        result.root = builder.Activate();
        result.embeddedImages = std::move(context.embeddedImages);
        result.ok = true;
    } catch (const std::exception& failure) {
        result.error = path + ": cannot import the model: " + failure.what();
    }
    return result;
}

}  // namespace XSI::host
