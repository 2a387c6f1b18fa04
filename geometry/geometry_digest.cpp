/*
 * Wraps a streaming XXH3-128 state, which State creates, resets and frees, so the library's header
 * stays out of the class's own header. Streamed and one-block digests both go through ValueOf.
 */
#include "geometry/geometry_digest.h"

#include <xxhash.h>

namespace ostrake {

struct GeometryDigest::State {
    State() : xxh(XXH3_createState()) { XXH3_128bits_reset(xxh); }
    ~State() { XXH3_freeState(xxh); }
    XXH3_state_t* xxh;
};

GeometryDigest::GeometryDigest() : state_(std::make_unique<State>()) {}

// Defaulted here, where State is complete, as unique_ptr needs for deletion.
GeometryDigest::~GeometryDigest() = default;

void GeometryDigest::Add(const void* data, size_t bytes) {
    if (bytes > 0) XXH3_128bits_update(state_->xxh, data, bytes);
}

namespace {

GeometryDigest::Value ValueOf(XXH128_hash_t hash) {
    XXH128_canonical_t canonical;
    // The canonical form fixes the byte order, so the value does not depend on the machine's
    // endianness.
    XXH128_canonicalFromHash(&canonical, hash);
    GeometryDigest::Value value;
    for (size_t i = 0; i < value.size(); ++i) value[i] = canonical.digest[i];
    return value;
}

}  // namespace

GeometryDigest::Value GeometryDigest::Finish() const { return ValueOf(XXH3_128bits_digest(state_->xxh)); }

GeometryDigest::Value GeometryDigest::Of(const void* data, size_t bytes) { return ValueOf(XXH3_128bits(data, bytes)); }

}  // namespace ostrake
