#pragma once
// One bot seat's set of ports: a presenter manager (its own headless one, or one it is given,
// such as the match screen's) and the three bot ports, attached to the seat's agent (game
// model, host time-out of its router, anytime abilities).
#include <memory>

#include "match/ports/AIAbilityUsePort.h"
#include "match/ports/AICommonPort.h"
#include "match/ports/AIPlayerSelectionPort.h"
#include "match/ports/MainGamePresenterManager.h"
#include "match/ports/SeatPorts.h"

namespace BoardGame::Logic {
class SingleAgentGameplayController;
}

namespace BoardGame::Kovra::Port {

class BotPorts : public ISeatPorts {
public:
    BotPorts(const Logic::AIBehaviorRepository* repository, Logic::TimersConfig timers = {});
    // Over a presenter manager the caller owns and keeps alive longer than these ports; the
    // bot reads its timers configuration.
    BotPorts(MainGamePresenterManager& presenter, const Logic::AIBehaviorRepository* repository);
    ~BotPorts() override;
    BotPorts(const BotPorts&) = delete;
    BotPorts& operator=(const BotPorts&) = delete;

    // Gives the agent's model these ports, binds the router's host time-out to the common
    // port (it runs only while this agent hosts) and the router's seat callbacks to the bot's
    // abilities, then sets the screen up.
    void Attach(Logic::SingleAgentGameplayController& agent);
    void Detach();

    // ---- ISeatPorts ----
    ICommonPort& Common() override { return common; }
    IPlayerSelectionPort& Selection() override { return selection; }
    IAbilityUsePort& AbilityUse() override { return ability; }
    Logic::IAsyncAbilities* Abilities() override;
    void StopAllWaits() override { presenter.StopAllWaits(); }
    void OnApplicationPause() override;

private:
    std::unique_ptr<MainGamePresenterManager> ownPresenter_;  // first: the ports below use it

public:
    MainGamePresenterManager& presenter;
    AICommonPort common;
    AIPlayerSelectionPort selection;
    AIAbilityUsePort ability;

private:
    Logic::SingleAgentGameplayController* agent_ = nullptr;
};

}  // namespace BoardGame::Kovra::Port
