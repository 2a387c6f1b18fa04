/*
 * Merges the corners of each host vertex that write the same values, and numbers the resulting
 * rows. A vertex's slot holds a single corner until a differing one arrives, then points to a
 * chain of rows, which gets a key index when it grows long. EachRow turns the stored corners into
 * row numbers in place, so every Add must come before it and every RowOf after it.
 */
#include "geometry/shared_corners.h"

#include <algorithm>

namespace ostrake {
namespace {

// A split vertex's slot with this flag finds its rows by key.
constexpr uint32_t kByKey = 1u << 30;
// The low 30 bits hold a corner or a chain entry; kMaxCorners keeps both below the two flag bits.
constexpr uint32_t kEntry = kByKey - 1;
// A vertex with this many rows finds them by key from then on.
constexpr size_t kRowsSearchedInTurn = 16;

}  // namespace

bool SharedCorners::AddOther(uint32_t corner, uint32_t vertex) {
    // With 100 slots, vertex 100 grows the table to 150 and vertex 400 to 401. A new slot is
    // empty, so this corner is its vertex's first.
    if (vertex >= slots_.size()) {
        // Grown by half again at least, so that the vertices of a mesh, met in about their
        // order, take few growths.
        slots_.resize(std::max(size_t{vertex} + 1, slots_.size() + slots_.size() / 2), kNone);
        slots_[vertex] = corner;
        ++rows_;
        return true;
    }
    uint32_t& slot = slots_[vertex];
    if ((slot & kSplit) == 0) {
        // A second row: the vertex's rows become a chain, its first entry keeping the last.
        const uint32_t first = static_cast<uint32_t>(chains_.size());
        // Add has already found the two corners different. With 6 entries present, corners 4 and 9
        // become entry 6 {4, 7, 7} and entry 7 {9, kNone, 0}.
        chains_.push_back({slot, first + 1, first + 1});
        chains_.push_back({corner, kNone, 0});
        slot = kSplit | first;
        ++rows_;
        return false;
    }
    if (Find(vertex, slot, corner) == kNone) {
        Append(vertex, slot, corner);
        ++rows_;
    }
    return false;
}

uint32_t SharedCorners::Find(uint32_t vertex, uint32_t slot, uint32_t corner) const {
    if ((slot & kByKey) != 0) {
        const auto found = byKey_.find(KeyOf(vertex, corner));
        if (found == byKey_.end()) return kNone;
        for (uint32_t entry : found->second) {
            if (same_(chains_[entry].corner, corner)) return entry;
        }
        return kNone;
    }
    for (uint32_t entry = slot & kEntry; entry != kNone; entry = chains_[entry].next) {
        if (same_(chains_[entry].corner, corner)) return entry;
    }
    return kNone;
}

void SharedCorners::Append(uint32_t vertex, uint32_t& slot, uint32_t corner) {
    const uint32_t first = slot & kEntry, entry = static_cast<uint32_t>(chains_.size());
    // The first entry's `row` gives the chain's end without a walk.
    const uint32_t last = chains_[first].row;
    chains_.push_back({corner, kNone, 0});
    chains_[last].next = entry;
    chains_[first].row = entry;
    if ((slot & kByKey) != 0) {
        byKey_[KeyOf(vertex, corner)].push_back(entry);
        return;
    }
    size_t length = 0;
    for (uint32_t e = first; e != kNone; e = chains_[e].next) ++length;
    // The index takes in the whole chain, the entry just linked included, so it is not added
    // separately.
    if (length >= kRowsSearchedInTurn) IndexByKey(vertex, slot);
}

void SharedCorners::IndexByKey(uint32_t vertex, uint32_t& slot) {
    for (uint32_t entry = slot & kEntry; entry != kNone; entry = chains_[entry].next) {
        byKey_[KeyOf(vertex, chains_[entry].corner)].push_back(entry);
    }
    slot |= kByKey;
}

uint64_t SharedCorners::KeyOf(uint32_t vertex, uint32_t corner) const {
    // Equal values under different vertices give different keys, since multiplying by an odd
    // number keeps distinct 64-bit values distinct. A match in the shared map therefore belongs to
    // the vertex asked for.
    return (key_(corner) ^ vertex) * 0x9E3779B97F4A7C15ull;
}

void SharedCorners::EachRow(const std::function<void(uint32_t vertex, uint32_t corner)>& row) {
    uint32_t next = 0;
    for (size_t v = 0; v < slots_.size(); ++v) {
        uint32_t& slot = slots_[v];
        const uint32_t vertex = static_cast<uint32_t>(v);
        // Tested before the split flag, because kNone has that bit set too.
        if (slot == kNone) continue;
        if ((slot & kSplit) == 0) {
            row(vertex, slot);
            // There are no more rows than corners, so the number leaves the split flag clear and
            // RowOf can return it directly.
            slot = next++;
            continue;
        }
        for (uint32_t entry = slot & kEntry; entry != kNone; entry = chains_[entry].next) {
            row(vertex, chains_[entry].corner);
            // Overwrites the index of the last entry kept in the first one, after which Append can
            // no longer extend the chain.
            chains_[entry].row = next++;
        }
    }
}

uint32_t SharedCorners::SplitRowOf(uint32_t corner, uint32_t vertex, uint32_t slot) const {
    // The values are compared again, so same_ and key_ must answer as they did during Add; a
    // corner that matches no entry gets row 0.
    const uint32_t entry = Find(vertex, slot, corner);
    return entry == kNone ? 0 : chains_[entry].row;
}

}  // namespace ostrake
