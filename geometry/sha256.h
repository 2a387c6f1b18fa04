#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace ostrake {

// SHA-256 (FIPS 180-4), fed in pieces of any size: enough to tell two side files' bodies
// apart without holding either, with no library beyond the standard one.
class Sha256 {
public:
    Sha256();
    void Add(const void* data, size_t bytes);
    // The digest of everything added; the object is spent afterwards.
    std::array<uint8_t, 32> Finish();

private:
    void Compress(const uint8_t* block);

    std::array<uint32_t, 8> state_;
    std::array<uint8_t, 64> block_{};
    size_t filled_ = 0;
    uint64_t totalBytes_ = 0;
};

}  // namespace ostrake
