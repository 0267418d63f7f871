#pragma once
// Process-wide values handed to the game-server matchmaking: the seed of the next search,
// set by the live-ops feature before it starts matchmaking for an event. Nothing in the
// matchmaker reads it yet.
#include <stdexcept>

namespace EssentialServices::Network {

class StaticDataContainer {
public:
    static int NakamaMatchmakingSeed() { return Seed(); }
    // A negative seed is refused.
    static void SetNakamaMatchmakingSeed(int seed) {
        if (seed < 0) throw std::out_of_range("Nakama matchmaking seed should be >= 0");
        Seed() = seed;
    }

private:
    static int& Seed() {
        static int seed = 0;
        return seed;
    }
};

}  // namespace EssentialServices::Network
