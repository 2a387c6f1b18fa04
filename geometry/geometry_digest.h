#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace ostrake {

// An XXH3-128 digest of what decides a side file's bytes, fed in pieces of any size. It tells
// two side files of one object apart; it is no defence against a file made to collide.
class GeometryDigest {
public:
    using Value = std::array<uint8_t, 16>;

    GeometryDigest();
    ~GeometryDigest();
    GeometryDigest(const GeometryDigest&) = delete;
    GeometryDigest& operator=(const GeometryDigest&) = delete;

    void Add(const void* data, size_t bytes);
    void Add(std::string_view text) { Add(text.data(), text.size()); }
    // A list of numbers, with its length so that lists noted one after another stay apart.
    template <typename Number>
    void AddList(std::span<const Number> values) {
        const uint64_t count = values.size();
        Add(&count, sizeof count);
        Add(values.data(), values.size_bytes());
    }
    // The digest of everything added so far.
    Value Finish() const;
    // The digest of one block of bytes, alone.
    static Value Of(const void* data, size_t bytes);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace ostrake
