/*
 * Gives the bot ports their configuration, random draws and timers. Draws go to the shared
 * generator, timers and waits to the presenter manager.
 */
#include "match/ports/AIPortBase.h"

#include "platform/core/Random.h"

namespace BoardGame::Kovra::Port {

// Without a repository, or without a configuration of id 0, the default-constructed behaviour
// stays in place.
AIPortBase::AIPortBase(MainGamePresenterManager& presenter, const Logic::AIBehaviorRepository* repository)
    : presenterManager(presenter), aiBehaviorRepository(repository)
{
    if (repository) {
        if (const auto* config = repository->GetConfigById(0)) _aiBehaviorConfig = *config;
    }
}

AIPortBase::~AIPortBase() { *alive_ = false; }

int AIPortBase::RandomPlayer(const std::vector<int>& players)
{
    if (players.empty()) return -1;
    return Platform::Random::Shared().Pick(players);
}

int AIPortBase::ThinkingDelayMs() { return Platform::Random::Shared().Range(1000, 5000); }

float AIPortBase::Draw() { return Platform::Random::Shared().Value(); }

void AIPortBase::StartHostTimer(DateTime sendTime, float duration)
{
    auto dto = std::make_shared<Timer::TimerDto>(sendTime, std::any{}, Timer::TimerType::HUD, false, nullptr, nullptr,
                                                 nullptr, duration, -1, true);
    presenterManager.StartHostTimer(dto);
}

void AIPortBase::After(float seconds, std::function<void()> action)
{
    // The wait may outlast the port, so it holds only a weak reference to the flag: once the port
    // is destroyed, lock() fails and the action is skipped.
    std::weak_ptr<bool> alive = alive_;
    presenterManager.WaitForSeconds(seconds, [alive, action = std::move(action)] {
        if (auto a = alive.lock(); a && *a && action) action();
    });
}

}  // namespace BoardGame::Kovra::Port
