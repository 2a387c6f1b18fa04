#pragma once
#include <cstdint>
#include <map>
#include <optional>

#include "export/common/object_key.h"

namespace ostrake {

// The triangles that subdivision may give in one export, whatever the number of meshes: each
// mesh draws its share in the export's order, and one met again (a group's child) keeps what it
// drew without drawing twice.
class TriangleBudget {
public:
    explicit TriangleBudget(int64_t total) : total_(total), left_(total) {}

    int64_t Total() const { return total_; }
    int64_t Left() const { return left_; }
    // The level that the object drew earlier in this export, if it did.
    std::optional<int> Drawn(const ObjectKey& object) const {
        const auto found = levels_.find(object);
        if (found == levels_.end()) return std::nullopt;
        return found->second;
    }
    // The object takes `triangles` (at most what is left) at `level`.
    void Draw(const ObjectKey& object, int level, int64_t triangles) {
        levels_.emplace(object, level);
        left_ -= triangles < left_ ? triangles : left_;
    }

private:
    int64_t total_;
    int64_t left_;
    std::map<ObjectKey, int> levels_;
};

}  // namespace ostrake
