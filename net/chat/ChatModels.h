#pragma once
// Records of the in-match chat over its own socket ("InGameChat").
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "match/engine/IGameStateData.h"
#include "platform/net/SocketIoPacket.h"

namespace EssentialServices::Network::Chat {

using Platform::Net::SioJson;

// Whether chatting is allowed now; backed up with the match, so it survives a rejoin.
class ChatActivationModel : public BoardGame::Logic::IGameStateData {
public:
    bool IsActive = false;
    std::string ID;
    bool IsChatServiceActive() const { return IsActive; }

    std::string GetId() const override { return "ChtAcM"; }
    void ToJson(BoardGame::Logic::Json& out) const override;
    bool FromJson(const BoardGame::Logic::Json& in) override;
};

struct PreparationStatus {
    bool IsSocketRead = false;
};

struct Avatar {
    std::string current;
};

struct Sender {
    std::string profile_name;
    int64_t id = 0;  // the player's id on the main server (the seats' serverId)
    Avatar avatar;
};

struct ChatMessage {
    std::string id;
    std::string message;
    std::chrono::system_clock::time_point date{};
    Sender sender;
    std::string match;

    // nullopt (the message is dropped) unless every member has its type and the date parses.
    static std::optional<ChatMessage> Decode(const SioJson& json);
};

// "2026-12-31T04:30:00.123Z" and "+03:30"-style offsets; nullopt for anything else.
std::optional<std::chrono::system_clock::time_point> ParseIsoUtc(const std::string& text);

class ChatModel {
public:
    explicit ChatModel(std::function<void()> changed = {}) : _chatModelChangedCallback(std::move(changed)) {}
    const std::vector<ChatMessage>& Messages() const { return _chatMessages; }
    void Add(ChatMessage message)
    {
        _chatMessages.push_back(std::move(message));
        if (_chatModelChangedCallback) _chatModelChangedCallback();
    }

private:
    std::vector<ChatMessage> _chatMessages;
    std::function<void()> _chatModelChangedCallback;
};

struct SendChatDto {
    std::string Message;
};

struct JoinChatSocketEmitterParam {
    std::string match_uuid;
};

struct ChatMassageSocketEmitterParam {
    std::string match_uuid;
    std::string message;
};

void to_json(SioJson& j, const JoinChatSocketEmitterParam& p);
void to_json(SioJson& j, const ChatMassageSocketEmitterParam& p);

// The chat's match uuid: the game-server match id cut before its first ".nakama".
std::string ChatMatchUuid(const std::string& matchId);

}  // namespace EssentialServices::Network::Chat
