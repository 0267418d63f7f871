#pragma once
// Random choices of bots and tests, all on the shared seeded generator, and the test model.
#include <memory>
#include <vector>

#include "match/commands/CommandRecords.h"
#include "platform/core/Random.h"

namespace BoardGame::Logic {

class GameModel;
class CommandInvoker;

class UserInputs {
public:
    // A uniformly random element; for an empty list -1, false or LastMove.Default.
    static int SelectRandomFromList(const std::vector<int>& list);
    static bool SelectRandomFromList(const std::vector<bool>& list);
    static Command::LastMove SelectRandomFromList(const std::vector<Command::LastMove>& list);
    // True when rate is at least a uniform draw in [0, 1).
    static bool GetRandomVote(float rate);
    // A uniformly random value of an enumeration with consecutive values [first, last].
    template <typename E>
    static E SelectRandomInEnum(E first, E last)
    {
        int lo = static_cast<int>(first), hi = static_cast<int>(last);
        return static_cast<E>(Platform::Random::Shared().Range(lo, hi + 1));
    }
    // An offline model of the given size (players seated, town roles dealt), bound to the
    // invoker, its match started.
    static std::unique_ptr<GameModel> GenerateTestGameModel(int playerCount, CommandInvoker* invoker);
};

}  // namespace BoardGame::Logic
