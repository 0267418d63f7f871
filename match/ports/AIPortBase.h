#pragma once
// What the three bot ports share: the bot's own headless presenter manager (its timers,
// waits and configuration), the bot behaviour configuration with id 0 and the random draws,
// all from the shared seeded generator so that a seeded match replays.
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "match/ports/MainGamePresenterManager.h"
#include "match/rules/AIBehaviorRepository.h"

namespace BoardGame::Kovra::Port {

// The bot's notes of the match; nothing reads them yet.
struct AIDataModel {};

class AIPortBase {
public:
    using DateTime = std::chrono::system_clock::time_point;

    AIPortBase(MainGamePresenterManager& presenterManager, const Logic::AIBehaviorRepository* repository);
    virtual ~AIPortBase();
    AIPortBase(const AIPortBase&) = delete;
    AIPortBase& operator=(const AIPortBase&) = delete;

    // A uniform draw of one element; -1 for an empty list.
    static int RandomPlayer(const std::vector<int>& players);
    // The bot's thinking time before it acts: 1000 to 4999 ms.
    static int ThinkingDelayMs();
    // Uniform in [0, 1).
    static float Draw();

    const Logic::AIBehaviorConfig& Behavior() const { return _aiBehaviorConfig; }
    MainGamePresenterManager& Presenter() const { return presenterManager; }

protected:
    const Logic::TimersConfig& Timers() const { return presenterManager.GetTimersConfig(); }
    // The hidden host timer of a step the bot waits on: its duration from the send time
    // (plus the manager's 2 s); when it runs out the host's time-out step runs.
    void StartHostTimer(DateTime sendTime, float duration);
    // Runs the action after the time on the simulated clock; dropped when this port goes.
    void After(float seconds, std::function<void()> action);
    bool hasUnHandledChangeHost = false;

    AIDataModel aiDataModel;
    MainGamePresenterManager& presenterManager;
    const Logic::AIBehaviorRepository* aiBehaviorRepository;
    Logic::AIBehaviorConfig _aiBehaviorConfig;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace BoardGame::Kovra::Port
