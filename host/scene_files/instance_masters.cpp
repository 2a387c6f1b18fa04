/*
 * Turns the master names gathered while the scene was read into links from instance to model, then
 * refuses links whose expansion would never end. The models are listed once in tree order, each
 * name is looked up in that list, and a depth-first walk over the finished links looks for loops.
 * The walk keeps pointers into context.masters, so that list must not change meanwhile.
 */
#include "scene_files/instance_masters.h"

#include <functional>
#include <map>

#include "scene_files/scene_json.h"

namespace XSI::host::scene_file {
namespace {

void CollectModels(const Document& document, ObjectId id, std::vector<ObjectId>& models) {
    const Node& node = document.At(id);
    if (node.cls == NodeClass::Model) models.push_back(id);
    for (ObjectId child : node.children) CollectModels(document, child, models);
}

// The objects of a subtree, its top first.
void CollectSubtree(const Document& document, ObjectId id, std::vector<ObjectId>& objects) {
    objects.push_back(id);
    for (ObjectId child : document.At(id).children) CollectSubtree(document, child, objects);
}

}  // namespace

void ResolveMasters(LoadContext& context) {
    SceneBuilder& builder = context.builder;
    const Document& document = builder.Doc();
    std::vector<ObjectId> models;
    CollectModels(document, builder.Root(), models);

    std::map<ObjectId, const PendingMaster*> instances;
    std::map<ObjectId, ObjectId> masterOf;
    for (const PendingMaster& pending : context.masters) {
        ObjectId master = kNoObject;
        for (ObjectId model : models) {
            if (document.At(model).name == pending.master) {
                master = model;
                break;
            }
        }
        if (master == kNoObject) {
            throw SceneFileError{pending.path, "expected the name of a model, got \"" + pending.master + "\""};
        }
        builder.SetModel(pending.instance, 2, master);
        // Both maps are filled before the walk begins, because a loop can run through an instance
        // that comes later in context.masters.
        instances[pending.instance] = &pending;
        masterOf[pending.instance] = master;
    }

    // Depth-first over "expanding this instance expands that one"; meeting an instance that is
    // still being expanded closes a loop.
    enum class State { Unseen, Expanding, Done };
    // A missing entry reads as Unseen: operator[] value-initialises it to the first enumerator.
    std::map<ObjectId, State> state;
    std::function<void(ObjectId)> expand = [&](ObjectId instance) {
        state[instance] = State::Expanding;
        std::vector<ObjectId> held;
        // The subtree includes its top, so a master that is itself a pending instance is followed
        // too.
        CollectSubtree(document, masterOf[instance], held);
        for (ObjectId object : held) {
            if (!instances.count(object)) continue;
            // If A's master holds B and B's master holds A, expand(A) calls expand(B), which meets
            // A still Expanding; the error then carries B's path and master name. A Done instance
            // is skipped, so two instances may share a master.
            if (state[object] == State::Expanding) {
                const PendingMaster& pending = *instances[instance];
                throw SceneFileError{pending.path, "expected a master model that does not hold this instance, directly or through other "
                                                       "instances, got \"" +
                                                       pending.master + "\""};
            }
            if (state[object] == State::Unseen) expand(object);
        }
        state[instance] = State::Done;
    };
    for (const auto& [instance, pending] : instances) {
        if (state[instance] == State::Unseen) expand(instance);
    }
}

}  // namespace XSI::host::scene_file
