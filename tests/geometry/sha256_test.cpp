/*
 * Compares computed SHA-256 digests, as lowercase hex, with known ones. Each message is fed in one
 * call and again in pieces of changing length, so state carried between calls is tested as well.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "geometry/sha256.h"

namespace ostrake::testing {
namespace {

std::string Hex(const std::array<uint8_t, 32>& digest) {
    std::string text;
    // Two hex digits and the terminator that snprintf adds.
    char byte[3];
    for (uint8_t value : digest) {
        std::snprintf(byte, sizeof byte, "%02x", value);
        text += byte;
    }
    return text;
}

// The standard's test vectors, fed whole and in uneven pieces.
TEST(Sha256Test, StandardVectorsInAnyPieces) {
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        Sha256 whole;
        whole.Add(c.message.data(), c.message.size());
        EXPECT_EQ(Hex(whole.Finish()), c.digest) << c.message.size();
        Sha256 pieces;
        // Steps run 1, 4, 13, 40, 24, 73 and so on, never above 97; min shortens the last piece.
        // The empty message takes no turn, so Finish follows without an Add.
        for (size_t at = 0, step = 1; at < c.message.size(); at += step, step = step * 3 % 97 + 1) {
            pieces.Add(c.message.data() + at, std::min(step, c.message.size() - at));
        }
        EXPECT_EQ(Hex(pieces.Finish()), c.digest) << c.message.size();
    }
}

}  // namespace
}  // namespace ostrake::testing
