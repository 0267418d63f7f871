#pragma once
// The player messages that do not answer a prompt of the host: challenge requests and
// acceptances, emotes, reactions, speaking-turn reservations and their cancellation, extra
// speech time and chat. One per agent, bound to its game model; the host checks every
// message, these senders check no rights of their own.
#include <string>

#include "match/commands/messages/PlayerMessageRecords.h"
#include "match/commands/CommandRecords.h"
#include "match/commands/OpCode.h"
#include "match/engine/AgentCommandRouter.h"
#include "match/engine/CommandManager.h"
#include "match/rules/RoleList.h"

namespace BoardGame::Logic {
class GameModel;
}

namespace BoardGame::Kovra::Port {

class AsyncAbilities : public Logic::IAsyncAbilities {
public:
    explicit AsyncAbilities(Logic::GameModel& model);

    void RequestChallenge(int getterId, int giverId);
    void AcceptChallenge(int getterId, int giverId);
    void SendEmote(int senderId, int getterId, const std::string& matchItemName);
    static Command::SendEmoteMessageData CreateSendEmoteData(int senderId, int getterId, const std::string& emoteName);
    void SendReact(const std::string& react, int receiver, int sender) override;
    void SendReserveRequestForVoiceChatSystem();
    void SendCancelRequestForVoiceChatSystem();
    Command::RechargeSpeechTimeForVoiceChatMessageData CreateRechargeSpeechTimeData(
        const Logic::MatchItemCurrency& currency) const;
    void SendRechargeRequestToHost(const Command::RechargeSpeechTimeForVoiceChatMessageData& rechargeData);
    // A chat message (its JSON text) as a message command of the given kind.
    void SendMessageToPhoton(Logic::MessageOpcodes opcode, const std::string& chatMessageJson);
    // The common send step: the command flow's send-to-all.
    void SetCommandConfigs(const Logic::CommandPtr& command, bool isPhoton);

    // ---- the router's seat callbacks ----
    void RequestChallenge() override;  // asks the current speaker
    void AcceptChallenge(int requesterId) override;
    void SendEmote(const std::string& emote) override;  // at the current speaker
    void ReserveVoiceChat() override { SendReserveRequestForVoiceChatSystem(); }
    void RechargeSpeechTime(const Logic::MatchItemCurrency& currency) override
    {
        SendRechargeRequestToHost(CreateRechargeSpeechTimeData(currency));
    }
    void CancelVoiceChatReserve() override { SendCancelRequestForVoiceChatSystem(); }

private:
    int LocalId() const;
    void SendDirect(Logic::MessageOpcodes kind, std::string payloadJson);

    Logic::GameModel& gameModel;
};

}  // namespace BoardGame::Kovra::Port
