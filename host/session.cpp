/*
 * Holds the process-wide session: the installation paths and the id of the active document. Asking
 * for the active document builds an empty scene when there is none, which is why ActiveSceneRoot
 * uses the result untested.
 */
#include "session.h"

#include <cstdlib>
#include <filesystem>
#include <map>

#include "internal/document.h"
#include "scene_builder.h"

#ifndef OSTRAKE_DEFAULT_ADDON_PATH
#define OSTRAKE_DEFAULT_ADDON_PATH "."
#endif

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

std::string FromEnvironment(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return value && *value ? std::string(value) : fallback;
}

}  // namespace

void SetInstallationPath(int code, std::string path) { State().installationPaths[code] = std::move(path); }

std::string InstallationPath(int code) {
    auto found = State().installationPaths.find(code);
    // A path set by code wins over the environment, even an empty one.
    if (found != State().installationPaths.end()) return found->second;
    switch (code) {
        case 0: {
            // With the error code, an unreadable working directory gives "." instead of an
            // exception.
            std::error_code error;
            std::string working = std::filesystem::current_path(error).string();
            return FromEnvironment("OSTRAKE_USER_PATH", error ? "." : working);
        }
        case 5: return FromEnvironment("OSTRAKE_ADDON_PATH", OSTRAKE_DEFAULT_ADDON_PATH);
        default: return std::string();
    }
}

uint32_t ActiveDocumentId() {
    SessionState& state = State();
    if (!FindDocument(state.activeDocument)) {
        SceneBuilder empty;
        // The stale id is cleared before activation, so SetActiveDocument has no earlier document
        // to discard.
        state.activeDocument = 0;
        empty.Activate();
    }
    return state.activeDocument;
}

void SetActiveDocument(uint32_t id) {
    SessionState& state = State();
    // Switching discards the previous document; setting the same id again keeps it.
    if (state.activeDocument != 0 && state.activeDocument != id) DiscardDocument(state.activeDocument);
    state.activeDocument = id;
}

CRef ActiveSceneRoot() {
    const Document* document = FindDocument(ActiveDocumentId());
    return document->Ref(document->root);
}

}  // namespace XSI::host
