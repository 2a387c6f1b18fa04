#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "geometry/number_text_cache.h"

namespace ostrake::testing {
namespace {

template <typename Real>
std::string HostText(Real value) {
    char text[ostrake::kMaxNumberText];
    return std::string(text, ostrake::FormatNumber(text, text + sizeof text, value));
}

template <typename Real>
std::string CachedText(NumberTextCache<Real>& cache, Real value) {
    char text[NumberTextCache<Real>::kMaxText];
    return std::string(text, cache.Put(text, value));
}

// The cache gives the host's text for every number, whether it is new, repeated, or displaced
// by another number in the same slot.
template <typename Real>
void ExpectHostTextForMany() {
    NumberTextCache<Real> cache;
    const Real special[] = {Real(0), -Real(0), Real(1), Real(-0.25), std::numeric_limits<Real>::max(),
                            std::numeric_limits<Real>::lowest(), std::numeric_limits<Real>::denorm_min(),
                            std::numeric_limits<Real>::infinity(), Real(1e21), Real(0.1)};
    for (int pass = 0; pass < 2; ++pass) {
        for (Real value : special) EXPECT_EQ(CachedText(cache, value), HostText(value)) << pass;
    }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> uniform(-1000, 1000);
    std::vector<Real> values(200000);
    for (Real& value : values) value = static_cast<Real>(uniform(random));
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < values.size(); ++i) {
            // Each value again a few numbers later, as corners repeat their vertex.
            const Real value = values[i % 7 == 0 && i >= 5 ? i - 5 : i];
            ASSERT_EQ(CachedText(cache, value), HostText(value)) << i;
        }
    }
}

TEST(NumberTextCacheTest, GivesTheHostsTextForDoubles) { ExpectHostTextForMany<double>(); }
TEST(NumberTextCacheTest, GivesTheHostsTextForFloats) { ExpectHostTextForMany<float>(); }

}  // namespace
}  // namespace ostrake::testing
