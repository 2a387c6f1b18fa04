/*
 * Holds the session's installation paths and the id of the active document in one static state. A
 * path set explicitly wins over the environment, which wins over the built-in default. The active
 * document is checked on each request and replaced by an empty scene if it cannot be found.
 */
#include "document/session.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "document/document.h"
#include "builder/scene_builder.h"

namespace XSI::host {
namespace {

struct SessionState {
    std::map<int, std::string> installationPaths;
    uint32_t activeDocument = 0;
};

SessionState& State() {
    static SessionState state;
    return state;
}

// A variable that is set but empty counts as unset.
std::string FromEnvironment(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : fallback;
}

// The add-on folder beside the host's own library: "addons" in the folder above it, as the
// build stages it (build/<preset>/addons) and an installation lays it out (<prefix>/addons).
std::string DefaultAddonFolder() {
    // Its address lies inside this library, which lets dladdr report the file the library was
    // loaded from.
    static const char inThisLibrary = 0;
    Dl_info library;
    if (dladdr(&inThisLibrary, &library) == 0 || !library.dli_fname) return ".";
    std::error_code error;
    const std::filesystem::path self = std::filesystem::canonical(library.dli_fname, error);
    if (error) return ".";
    // The first parent_path drops the file name, the second the library's folder:
    // /opt/host/lib/libhost.so gives /opt/host/addons.
    return (self.parent_path().parent_path() / "addons").string();
}

}  // namespace

void SetInstallationPath(int code, std::string path) { State().installationPaths[code] = std::move(path); }

std::string InstallationPath(int code) {
    auto found = State().installationPaths.find(code);
    if (found != State().installationPaths.end()) return found->second;
    switch (code) {
        case 0: {
            std::error_code error;
            std::string working = std::filesystem::current_path(error).string();
            return FromEnvironment("OSTRAKE_USER_PATH", error ? "." : working);
        }
        case 5: return FromEnvironment("OSTRAKE_ADDON_PATH", DefaultAddonFolder());
        default: return std::string();
    }
}

uint32_t ActiveDocumentId() {
    SessionState& state = State();
    if (!FindDocument(state.activeDocument)) {
        SceneBuilder empty;
        // With the id at 0, SetActiveDocument has no earlier document to discard. `state` is a
        // reference, so the return below reads whatever id activation has stored.
        state.activeDocument = 0;
        empty.Activate();
    }
    return state.activeDocument;
}

void SetActiveDocument(uint32_t id) {
    SessionState& state = State();
    // Activating the document that is already active must not discard it, hence the comparison of
    // ids.
    if (state.activeDocument != 0 && state.activeDocument != id) DiscardDocument(state.activeDocument);
    state.activeDocument = id;
}

CRef ActiveSceneRoot() {
    const Document* document = FindDocument(ActiveDocumentId());
    return document->Ref(document->root);
}

}  // namespace XSI::host
