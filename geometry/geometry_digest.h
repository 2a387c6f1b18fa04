#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "geometry/sha256.h"

namespace ostrake {

// A SHA-256 digest of what decides a side file's bytes: the form and switches it is written
// with, then every value of every piece of geometry in the order the pieces are written (world
// positions, normals, UVs, indices), fed as they are read from the host. The formatting of a
// piece depends on nothing else, so two side files of one object with the same digest hold the
// same body.
class GeometryDigest {
public:
    void Add(const void* data, size_t bytes) { sha_.Add(data, bytes); }
    void Add(std::string_view text) { Add(text.data(), text.size()); }
    std::array<uint8_t, 32> Finish() { return sha_.Finish(); }

private:
    Sha256 sha_;
};

}  // namespace ostrake
