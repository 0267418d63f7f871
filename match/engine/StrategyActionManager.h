#pragma once
// The host's dispatch of accepted player messages by kind. The rule set's flow registers a
// step per kind; this class keeps the checks every kind shares (phase, sync and duplicates
// through the checker, the current-speaker test of voice activation, the card-count check).
#include <functional>
#include <map>

#include "match/commands/PlayerMessageCommandData.h"

namespace BoardGame::Logic {

class GameModel;

class StrategyActionManager {
public:
    using Step = std::function<void(const Command::MessageCommandData& message, int senderId)>;

    explicit StrategyActionManager(GameModel& model) : model_(model) {}

    void SetStep(MessageOpcodes kind, Step step) { steps_[kind] = std::move(step); }
    // Runs the checker (phase, receive number, duplicates), then HandleMessage. False when refused.
    bool AcceptAndHandle(const Command::MessageCommandData& message, int senderId);
    // Dispatches an accepted message; kinds without a step start nothing. False when refused.
    bool HandleMessage(const Command::MessageCommandData& message, int senderId = -1);

    // The speaker named by a message of kind 9, 17, 18 or 20; -1 for other kinds or bad payloads.
    static int SpeakerIdOf(const Command::MessageCommandData& message);

private:
    GameModel& model_;
    std::map<MessageOpcodes, Step> steps_;
};

}  // namespace BoardGame::Logic
