/*
 * Produces a repeatable stream of 64-bit draws and reduces it to ranges and fractions using
 * integer arithmetic and exact scaling. Seed fills the four state words and zeroes the call count;
 * NextUInt64 is the one place that advances both, and the other draws are built on it.
 */
#include "platform/core/Random.h"
#include "platform/core/ThreadScope.h"

namespace Platform {
namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must lie in 1 to 63: at 0 the right shift would be by 64, which is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// 64 x 64 -> high and low 64 bits, without a 128-bit type.
void Mul128(uint64_t a, uint64_t b, uint64_t& hi, uint64_t& lo) {
    uint64_t aLo = a & 0xFFFFFFFFull, aHi = a >> 32;
    uint64_t bLo = b & 0xFFFFFFFFull, bHi = b >> 32;
    uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    // Three values below 2^32 are summed, so the carry stays in the upper half and cannot
    // overflow.
    uint64_t mid = (ll >> 32) + (lh & 0xFFFFFFFFull) + (hl & 0xFFFFFFFFull);
    lo = (mid << 32) | (ll & 0xFFFFFFFFull);
    hi = hh + (lh >> 32) + (hl >> 32) + (mid >> 32);
}

}  // namespace

Random::Random(uint64_t seed) { Seed(seed); }

Random& Random::Shared() {
    if (auto* scope = ThreadScope::Current()) {
        static const int key = 0;
        return scope->Own<Random>(&key, [] { return std::make_shared<Random>(0x5EEDull); });
    }
    static Random shared(0x5EEDull);
    return shared;
}

void Random::Seed(uint64_t seed) {
    seed_ = seed;
    calls_ = 0;
    uint64_t x = seed;
    // The four outputs differ from one another, so even seed 0 cannot give the all-zero state,
    // from which the generator would never move.
    for (auto& w : s_) w = SplitMix64(x);
}

uint64_t Random::NextUInt64() {
    ++calls_;
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

uint64_t Random::Index(uint64_t bound) {
    if (bound == 0) return 0;
    // Lemire's multiply-and-reject: unbiased, and the same on every platform.
    uint64_t hi, lo;
    Mul128(NextUInt64(), bound, hi, lo);
    if (lo < bound) {
        // This is 2^64 mod bound, the number of low words to reject; for bound 3 it is 1, so only
        // lo == 0 draws again. The outer test skips the division for most small bounds. Rejected
        // draws raise the call count too.
        uint64_t threshold = (0 - bound) % bound;
        while (lo < threshold) Mul128(NextUInt64(), bound, hi, lo);
    }
    return hi;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, because the span can exceed an int: from -2147483648 to 2147483647 it is
    // 4294967295.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(Index(span)));
}

// 24 bits fit a float exactly, so the largest result is 16777215/16777216 and rounding never gives
// 1.
float Random::Value() { return static_cast<float>(NextUInt64() >> 40) * (1.0f / 16777216.0f); }

double Random::NextDouble() { return static_cast<double>(NextUInt64() >> 11) * (1.0 / 9007199254740992.0); }

}  // namespace Platform
