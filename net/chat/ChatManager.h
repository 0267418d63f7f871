#pragma once
// The match-state chat: messages go out as opcode 320 (game server) or through the caller's
// relay, and come back as 321 (one message) and 365 (the history, "{}" when there is none).
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Utility.h"
#include "match/engine/PlayerRecords.h"
#include "net/ListenerHandle.h"

namespace EssentialServices::Network {
class NakamaManager;
}

namespace EssentialServices::Network::MatchStateChat {

enum class ChatServiceType { Photon = 0, Nakama = 1 };

// The player-message kind under which the relay carries a chat message.
constexpr int MessageOpcodesChatMessage = 21;

struct ChatMessageSender {
    std::string profileName;
    BoardGame::Logic::CosmeticProfileDataModel CosmeticProfileDataModel;
    int logicalId = -1;
    std::string roleName;
    int role = 13;  // no role
    std::string uuid;

    ChatMessageSender() = default;
    ChatMessageSender(std::string profileName, BoardGame::Logic::CosmeticProfileDataModel cosmetics, std::string uuid,
                      int logicalId = -1, std::string roleName = "", int role = 13);
};

struct ChatMessage {
    std::string message;
    Foundation::TimeSpan timeSpan{};  // the sender's UTC time of day
    ChatMessageSender sender;

    std::string ToJsonText() const;
    static std::optional<ChatMessage> FromJson(const Foundation::Json& json);
    static std::optional<ChatMessage> FromJsonText(const std::string& text);
};

// "hh:mm:ss" with ".fffffff" when the fraction is not zero ("d." before it past a day, "-" when negative).
std::string FormatTimeSpan(Foundation::TimeSpan span);
std::optional<Foundation::TimeSpan> ParseTimeSpan(const std::string& text);

class ChatManager {
public:
    static constexpr int OpSend = 320, OpMessage = 321, OpHistoryMode0 = 360, OpHistory = 365, OpHistoryMode1 = 370;
    using MessageListener = std::function<void(const ChatMessage&)>;
    using HistoryListener = std::function<void(const std::vector<ChatMessage>&)>;

    ChatManager(ChatServiceType type, std::function<void(int kind, const ChatMessage&)> sendMessageToServer,
                std::function<void()> sendHistoryRecToServer, NakamaManager* manager = nullptr);

    void SendChatMessage(const ChatMessage& message);
    void SendChatHistoryRequest(int opcode);

    void OnReceivedChatState(int opcode, const std::string& rawData);
    void OnChatMessageReceived(ChatMessage message);
    void OnChatHistoryReceived(const std::vector<ChatMessage>& list);
    void OnReceivedChatState_Photon(const ChatMessage& message) { OnChatMessageReceived(message); }

    // Listeners may be added and removed from any thread.
    int AddMessageReceived(MessageListener listener);
    int AddHistoryReceived(HistoryListener listener);
    void Remove(int handle);

private:
    ChatServiceType chatServiceType;
    std::function<void(int, const ChatMessage&)> sendMessageToServer;
    std::function<void()> sendHistoryRecToServer;
    NakamaManager* manager_;
    ListenerHandle chatListener_;
    std::mutex mutex_;
    std::vector<std::pair<int, MessageListener>> MessageReceivedEvent;
    std::vector<std::pair<int, HistoryListener>> ChatHistoryReceivedEvent;
    int nextHandle_ = 1;
};

}  // namespace EssentialServices::Network::MatchStateChat
