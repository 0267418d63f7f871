#pragma once
// One seedable generator behind every shuffle and random pick, so that a seeded run
// replays bit for bit: xoshiro256** seeded through splitmix64, with our own range reduction
// (nothing here depends on the standard library's distributions). Main thread only.
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Platform {

class Random {
public:
    explicit Random(uint64_t seed = 0);
    static Random& Shared();

    void Seed(uint64_t seed);
    uint64_t SeedValue() const { return seed_; }
    // Draws taken since the last Seed: a seed plus this count pins the state.
    uint64_t CallCount() const { return calls_; }

    uint64_t NextUInt64();
    // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [0, 1), 24 random bits.
    float Value();
    // Uniform in [0, 1), 53 random bits.
    double NextDouble();

    // A uniformly chosen element; throws std::out_of_range for an empty list.
    template <class List>
    const auto& Pick(const List& list) {
        if (list.empty()) throw std::out_of_range("Random.Pick: empty list");
        auto it = list.begin();
        std::advance(it, Index(static_cast<uint64_t>(list.size())));
        return *it;
    }

    // Fisher-Yates, from the back.
    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i) {
            size_t j = static_cast<size_t>(Index(i));
            using std::swap;
            swap(items[i - 1], items[j]);
        }
    }

    // Uniform in [0, bound); 0 when bound is 0.
    uint64_t Index(uint64_t bound);

private:
    uint64_t s_[4];
    uint64_t seed_ = 0;
    uint64_t calls_ = 0;
};

}  // namespace Platform
