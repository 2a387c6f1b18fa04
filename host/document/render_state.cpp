/*
 * Keeps the renderer states in one map keyed by object id alone, which is enough because the
 * lookup refuses handles from any document but the session's.
 */
#include "document/render_state.h"

#include <map>

namespace XSI::host {
namespace {

std::map<ObjectId, RendererState>& States() {
    static std::map<ObjectId, RendererState> states;
    return states;
}

}  // namespace

// Adding an id again resets its state in place, so pointers already handed out stay valid.
RendererState& AddRendererState(ObjectId renderer) { return States()[renderer] = RendererState(); }

void RemoveRendererState(ObjectId renderer) { States().erase(renderer); }

RendererState* FindRendererState(const CRef& renderer) {
    if (renderer.DocumentId() != SessionDocument().id) return nullptr;
    const Node* node = Resolve(renderer);
    if (!node || node->cls != NodeClass::Renderer) return nullptr;
    auto found = States().find(renderer.ObjectId());
    return found == States().end() ? nullptr : &found->second;
}

}  // namespace XSI::host
