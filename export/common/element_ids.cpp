/*
 * Tries a wanted name against the set of taken ids, counting up from 2 until one is free, and
 * keeps the result under kind and key for later requests.
 */
#include "export/common/element_ids.h"

#include "export/common/scene_text.h"

namespace ostrake {
namespace {

// The ids that the sensor, its film and the environment emitter always have.
constexpr const char* kFixedIds[] = {"Camera01", "film", "light_env"};

}  // namespace

ElementIds::ElementIds() : taken_(std::begin(kFixedIds), std::end(kFixedIds)) {}

std::string ElementIds::Of(std::string_view kind, std::string_view key, std::string_view wanted) {
    const auto known = given_.find(std::make_pair(std::string(kind), std::string(key)));
    // The wanted name counts only at the first request for a thing; another name later changes
    // nothing.
    if (known != given_.end()) return known->second;
    std::string id = Unique(wanted);
    given_.emplace(std::make_pair(std::string(kind), std::string(key)), id);
    return id;
}

std::string ElementIds::Unique(std::string_view wanted) {
    const std::string name = text::XmlName(wanted);
    std::string id = name;
    for (int number = 2; taken_.contains(id); ++number) id = name + "_" + text::Number(number);
    taken_.insert(id);
    return id;
}

}  // namespace ostrake
