/*
 * Takes a player message through the checker, then the checks tied to its kind, then its action.
 * AcceptAndHandle runs the whole path, while HandleMessage and Handle join it after the checker,
 * so their callers must pass messages that were already accepted. A step stored in this object
 * wins over the rule set's handler. A result of true means not refused; it does not prove that an
 * action ran.
 */
#include "match/engine/StrategyActionManager.h"

#include <string>
#include <tuple>
#include <utility>

#include "match/engine/CommandFlow.h"
#include "match/engine/GameModel.h"
#include "match/engine/IMatchRules.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Platform::Debug;

int StrategyActionManager::SpeakerIdOf(const Command::MessageCommandData& message)
{
    return SpeakerIdOf(Command::ReadPlayerMessage(message));
}

int StrategyActionManager::SpeakerIdOf(const Command::PlayerMessage& message)
{
    // Tested first because the typed reads below need a payload that could be read.
    if (!message.readable) return -1;
    switch (message.data.messageOpcode) {
    case MessageOpcodes::InitialVote:  // (vote, voter, player on trial)
        // The voter is the middle field: (1, 4, 7) answers 4.
        return std::get<1>(message.As<std::tuple<int, int, int>>());
    case MessageOpcodes::RequestChallenge:  // (requester, speaker)
    case MessageOpcodes::AcceptChallenge:
        // The speaker comes second: (2, 5) answers 5.
        return message.As<std::pair<int, int>>().second;
    case MessageOpcodes::ActivateVoice:
        return message.As<Command::ActivateVoiceRecord>().speaker;
    default:
        return -1;
    }
}

bool StrategyActionManager::AcceptAndHandle(const Command::MessageCommandData& message, int senderId)
{
    PlayerMessageInfo info{message.messageOpcode, message.message, message.dayNumber, message.receiveCommandNumber,
                           senderId};
    if (!model_.commandChecker.AcceptMessage(info, model_.commandManager.recieveCommandNumber, model_.GetDayCounter()))
        return false;
    // Set after the checker accepts but before the kind's own checks, so it can also hold a
    // message that Handle then refuses.
    model_.lastMessage = message.message;
    return HandleMessage(message, senderId);
}

bool StrategyActionManager::HandleMessage(const Command::MessageCommandData& message, int senderId)
{
    return Handle(Command::ReadPlayerMessage(message), senderId);
}

bool StrategyActionManager::Handle(const Command::PlayerMessage& message, int senderId)
{
    const MessageOpcodes kind = message.data.messageOpcode;
    switch (kind) {
    case MessageOpcodes::ActivateVoice:
        if (SpeakerIdOf(message) != model_.commandFlow->currentSpeakerId) {
            Debug::LogWarning("activate voice message invalid");
            return false;
        }
        break;
    case MessageOpcodes::PresidentDiscardCard:
        if (!message.readable) {
            Debug::LogError("[StrategyActionManager] president's cards unreadable; dropped");
            return false;
        }
        // Two cards or fewer pass; three are refused before any step or handler sees them.
        if (message.As<PolicySelection>().selectedCards.size() > 2) {
            Debug::LogError("[StrategyActionManager]: President Chose More than Two Cards to give to Chancellor");
            return false;
        }
        break;
    case MessageOpcodes::ChancellorDiscardPolicy:
        Debug::Log("ChancellorDiscardedPolicy Message Recived");
        break;
    case MessageOpcodes::SpecialElection:
        Debug::Log("[AnnounceSpecialElection] recieve data");
        break;
    default:
        break;
    }
    // An entry with an empty function still counts: the kind is then accepted with no action, and
    // the rule set's handler is not asked. Steps get the raw message data, even when its payload
    // was unreadable.
    if (auto it = steps_.find(kind); it != steps_.end()) {
        if (it->second) it->second(message.data, senderId);
        return true;
    }
    IMatchRules* rules = model_.Rules();
    if (!rules) return true;
    const auto* handler = rules->MessageHandlers().Find(kind);
    if (!handler || !message.readable) return true;  // no step for this kind
    handler->act(*rules, message, senderId);
    return true;
}

}  // namespace BoardGame::Logic
