#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace ostrake {

// The ids of one scene file's elements, each given once (the renderer refuses a repeated id and
// mistakes one element for another). An element made from a thing of the scene (a material, a
// material's node, a model's group) gets its id when the thing is first asked for, by any
// writer: the wanted id, or with "_2", "_3", ... when an earlier element took it; every later
// request for the same thing, the element's own or a `ref`'s, gives that id again. An element of
// no thing (an inline base) takes a new id at each request. The fixed ids of the sensor, the
// film and the environment emitter, written before any other, are taken from the start. Ids
// are made of names that XML can hold (scene_text.h). Calling thread only.
class ElementIds {
public:
    ElementIds();

    // The id of the element of `key` among the things of `kind` ("material", "node", ...).
    std::string Of(std::string_view kind, std::string_view key, std::string_view wanted);
    // A new id, `wanted` or its first form with a number that no element took.
    std::string Unique(std::string_view wanted);

private:
    std::set<std::string> taken_;
    std::map<std::pair<std::string, std::string>, std::string, std::less<>> given_;
};

}  // namespace ostrake
