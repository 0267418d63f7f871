#include "match/engine/StrategyActionManager.h"

#include <stdexcept>
#include <string>

#include "match/engine/CommandFlow.h"
#include "match/engine/GameModel.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Platform::Debug;

int StrategyActionManager::SpeakerIdOf(const Command::MessageCommandData& message)
{
    auto parsed = Foundation::JsonSerializer::Parse(message.message, 64 * 1024);
    if (!parsed || !parsed.value->is_object()) return -1;
    const Json& payload = *parsed.value;
    int id = -1;
    switch (message.messageOpcode) {
    case MessageOpcodes::InitialVote:       // (vote, voter, player on trial)
    case MessageOpcodes::RequestChallenge:  // (requester, speaker)
    case MessageOpcodes::AcceptChallenge:
        return Foundation::JsonSerializer::Read(payload, "Item2", id) ? id : -1;
    case MessageOpcodes::ActivateVoice: {
        // The voice record keeps the id as decimal text; a number is read as well.
        if (Foundation::JsonSerializer::Read(payload, "playerId", id)) return id;
        std::string text;
        if (!Foundation::JsonSerializer::Read(payload, "playerId", text) || text.empty() || text.size() > 6) return -1;
        try {
            size_t used = 0;
            id = std::stoi(text, &used);
            return used == text.size() ? id : -1;
        } catch (const std::exception&) {
            return -1;
        }
    }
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
    model_.lastMessage = message.message;
    return HandleMessage(message, senderId);
}

bool StrategyActionManager::HandleMessage(const Command::MessageCommandData& message, int senderId)
{
    switch (message.messageOpcode) {
    case MessageOpcodes::ActivateVoice:
        if (SpeakerIdOf(message) != model_.commandFlow->currentSpeakerId) {
            Debug::LogWarning("activate voice message invalid");
            return false;
        }
        break;
    case MessageOpcodes::PresidentDiscardCard: {
        auto parsed = Foundation::JsonSerializer::Parse(message.message, 64 * 1024);
        PolicySelection selection;
        if (!parsed || !selection.FromJson(*parsed.value)) {
            Debug::LogError("[StrategyActionManager] president's cards unreadable; dropped");
            return false;
        }
        if (selection.selectedCards.size() > 2) {
            Debug::LogError("[StrategyActionManager]: President Chose More than Two Cards to give to Chancellor");
            return false;
        }
        break;
    }
    case MessageOpcodes::ChancellorDiscardPolicy:
        Debug::Log("ChancellorDiscardedPolicy Message Recived");
        break;
    case MessageOpcodes::SpecialElection:
        Debug::Log("[AnnounceSpecialElection] recieve data");
        break;
    default:
        break;
    }
    auto it = steps_.find(message.messageOpcode);
    if (it == steps_.end() || !it->second) return true;  // no step for this kind
    it->second(message, senderId);
    return true;
}

}  // namespace BoardGame::Logic
