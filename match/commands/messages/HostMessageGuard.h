#pragma once
// The host's check of who sent a player message. A message carries ids inside its payload;
// the transport tells the host who really sent it. The host refuses a message whose ids name
// somebody else, that comes from a player who does not hold the step it answers, whose target
// is not among those the step offered, whose cards were not offered or do not make the step's
// counts, or that arrives in the wrong phase or day. A refused message is logged and has no
// effect; the step's own time-out then supplies its default.
#include <functional>
#include <string>
#include <vector>

#include "match/commands/PlayerMessageCommandData.h"
#include "match/commands/messages/PlayerMessageKinds.h"
#include "match/engine/PolicyStateModels.h"

namespace BoardGame::Logic {
class GameModel;
}

namespace BoardGame::Command {

struct GuardVerdict {
    bool accepted = true;
    std::string reason;  // why it was refused
    explicit operator bool() const { return accepted; }
};

// What the rule set knows and the engine's model does not. Any hook left empty skips the
// check that needs it.
struct HostMessageGuardHooks {
    // The president who acts now (the special-election president while one is pending).
    std::function<int()> actingPresidentId;
    // The three cards the president drew in this legislative phase.
    std::function<std::vector<Logic::PolicyCardModel>()> presidentCards;
    // Extra speech times this player already bought, and how many one match allows.
    std::function<int(int playerId)> purchasedExtraTimes;
    std::function<int()> extraTimePurchaseLimit;
};

class HostMessageGuard {
public:
    // The id the transport could not name (a replayed history record): nothing is checked
    // against the sender then, only the payload against the step.
    static constexpr int UnknownSender = -1;  // the transport's kUnknownSender

    static GuardVerdict Check(const Logic::GameModel& host, const MessageCommandData& message, int senderId);
    // The same for a message already read (the kind's row of the shared table runs the checks).
    static GuardVerdict Check(const Logic::GameModel& host, const PlayerMessage& message, int senderId);

    // The hooks live on the host's model.
    static void BindHooks(Logic::GameModel& host, HostMessageGuardHooks hooks);
    static void UnbindHooks(Logic::GameModel& host);
};

}  // namespace BoardGame::Command
