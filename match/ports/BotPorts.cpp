/*
 * Builds the bundle of ports for one bot seat and ties it to the agent that plays the seat. The
 * three ports share one presenter manager, either created here or lent by the caller. Attach
 * records the agent and hands over to the free function Port::Attach, and Detach undoes both. The
 * destructor detaches too, so the agent has to stay alive until Detach has run or these ports are
 * gone.
 */
#include "match/ports/BotPorts.h"

#include "match/engine/GameplayControllers.h"
#include "match/ports/TimersManagementService.h"

namespace BoardGame::Kovra::Port {

// Members are initialised in the order the class declares them, so ownPresenter_ exists before
// presenter is bound to it and before the three ports receive that reference. Moving ownPresenter_
// below them in the class would break this.
BotPorts::BotPorts(const Logic::AIBehaviorRepository* repository, Logic::TimersConfig timers)
    : ownPresenter_(std::make_unique<MainGamePresenterManager>(nullptr, std::move(timers))),
      presenter(*ownPresenter_),
      common(presenter, repository),
      selection(presenter, repository),
      ability(presenter, repository)
{
}

// ownPresenter_ stays null here, so destroying these ports leaves the given manager alone.
BotPorts::BotPorts(MainGamePresenterManager& given, const Logic::AIBehaviorRepository* repository)
    : presenter(given),
      common(presenter, repository),
      selection(presenter, repository),
      ability(presenter, repository)
{
}

// The destructor body runs before members are destroyed, so Port::Detach still sees whole ports
// and a live presenter.
BotPorts::~BotPorts() { Detach(); }

// Keeps only the agent's address and takes no ownership.
void BotPorts::Attach(Logic::SingleAgentGameplayController& agent)
{
    // A second Attach, even to the same agent, first releases the earlier one, so at most one
    // agent is recorded at a time.
    Detach();
    agent_ = &agent;
    Port::Attach(agent, *this);
}

void BotPorts::Detach()
{
    // Makes Detach harmless before the first Attach and when repeated, as when an explicit Detach
    // is followed by the destructor.
    if (!agent_) return;
    Port::Detach(*agent_, *this);
    agent_ = nullptr;
}

// The abilities object comes from the common port, so its pointer should not be kept past the life
// of these ports.
Logic::IAsyncAbilities* BotPorts::Abilities() { return common.Abilities(); }

void BotPorts::OnApplicationPause()
{
    using Featurs::Timer::TimersManagementService;
    // The pause is passed on only if the presenter's timers really are a TimersManagementService;
    // for another implementation the cast gives null and the call does nothing.
    if (auto* own = dynamic_cast<TimersManagementService*>(&presenter.Timers())) own->OnApplicationPause(true);
}

}  // namespace BoardGame::Kovra::Port
