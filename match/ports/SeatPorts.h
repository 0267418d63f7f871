#pragma once
// The seam between an agent and the three ports of its seat. Whoever builds the agents asks a
// ports factory for each seat's ports (bots by default; the match screen for the local
// player) and attaches them with the one Attach below.
#include <functional>
#include <memory>

#include "match/rules/TimersConfig.h"

namespace BoardGame::Logic {
class AIBehaviorRepository;
class IAsyncAbilities;
class SingleAgentGameplayController;
}  // namespace BoardGame::Logic

namespace BoardGame::Kovra::Port {

class ICommonPort;
class IPlayerSelectionPort;
class IAbilityUsePort;

// The three ports of one seat.
class ISeatPorts {
public:
    virtual ~ISeatPorts() = default;
    virtual ICommonPort& Common() = 0;
    virtual IPlayerSelectionPort& Selection() = 0;
    virtual IAbilityUsePort& AbilityUse() = 0;
    // The seat's anytime abilities (reservations, emotes, reactions), or null; valid once the
    // common port has set the screen up.
    virtual Logic::IAsyncAbilities* Abilities() { return nullptr; }
    // The ports are taken off: every wait they still run stops.
    virtual void StopAllWaits() {}
    // The application goes to the background: the seat's own countdowns stop.
    virtual void OnApplicationPause() {}
};

// Gives the agent's model the ports, binds the router's host time-out to the common port (it
// runs only while this agent hosts) and the router's seat callbacks to the seat's abilities,
// then sets the screen up.
void Attach(Logic::SingleAgentGameplayController& agent, ISeatPorts& ports);
// Undoes Attach; the model keeps ports that were given to it since.
void Detach(Logic::SingleAgentGameplayController& agent, ISeatPorts& ports);

// What a ports factory knows of the seat it builds for.
struct SeatPortsRequest {
    int seat = 0;
    // The seat of the person at this machine (the host's seat offline, the only agent online).
    bool localPlayer = false;
    const Logic::AIBehaviorRepository* behaviours = nullptr;
    Logic::TimersConfig timers;
};
using SeatPortsFactory = std::function<std::unique_ptr<ISeatPorts>(const SeatPortsRequest& request)>;

// Bots at every seat.
SeatPortsFactory BotPortsFactory();

}  // namespace BoardGame::Kovra::Port
