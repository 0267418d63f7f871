#pragma once
// The host's dispatch of accepted player messages by kind. Each rule set has a table of its
// handlers, one per kind (IMatchRules::MessageHandlers); this class keeps the checks every kind
// shares (phase, sync and duplicates through the checker, the current-speaker test of voice
// activation, the card-count check) and then runs the kind's handler on the message as read.
#include <functional>
#include <map>

#include "match/commands/PlayerMessageCommandData.h"
#include "match/commands/messages/PlayerMessageKinds.h"

namespace BoardGame::Logic {

class GameModel;

class StrategyActionManager {
public:
    using Step = std::function<void(const Command::MessageCommandData& message, int senderId)>;

    explicit StrategyActionManager(GameModel& model) : model_(model) {}

    // A step set here takes the place of the rule set's handler of that kind.
    void SetStep(MessageOpcodes kind, Step step) { steps_[kind] = std::move(step); }
    // Runs the checker (phase, receive number, duplicates), then HandleMessage. False when refused.
    bool AcceptAndHandle(const Command::MessageCommandData& message, int senderId);
    // Dispatches an accepted message; kinds without a handler start nothing. False when refused.
    bool HandleMessage(const Command::MessageCommandData& message, int senderId = -1);
    // The same for a message already read.
    bool Handle(const Command::PlayerMessage& message, int senderId);

    // The speaker named by a message of kind 9, 17, 18 or 20; -1 for other kinds or bad payloads.
    static int SpeakerIdOf(const Command::MessageCommandData& message);
    static int SpeakerIdOf(const Command::PlayerMessage& message);

private:
    GameModel& model_;
    std::map<MessageOpcodes, Step> steps_;
};

}  // namespace BoardGame::Logic
