/*
 * Converts chat messages to and from JSON and carries them between the game and its listeners.
 * Outgoing calls choose by service type between the manager's match state and the send functions
 * given at construction. Incoming match state enters at OnReceivedChatState, is decoded there and
 * is handed to the message or history listeners. Both listener lists share one mutex and one
 * handle counter. Malformed input is logged and dropped instead of reaching a listener.
 */
#include "net/chat/ChatManager.h"

#include <cstdio>

#include "net/NakamaManager.h"
#include "platform/core/Debug.h"

namespace EssentialServices::Network::MatchStateChat {

using Foundation::Json;
using Platform::Debug;

ChatMessageSender::ChatMessageSender(std::string profileName, BoardGame::Logic::CosmeticProfileDataModel cosmetics,
                                     std::string uuid, int logicalId, std::string roleName, int role)
    : profileName(std::move(profileName)),
      CosmeticProfileDataModel(std::move(cosmetics)),
      logicalId(logicalId),
      roleName(std::move(roleName)),
      role(role),
      uuid(std::move(uuid))
{
}

// Writes an optional minus, optional days, hh:mm:ss and an optional fraction. One day, 2 h, 3 min
// and 4.5 s gives 1.02:03:04.5000000; ParseTimeSpan reads the same form back.
std::string FormatTimeSpan(Foundation::TimeSpan span)
{
    using namespace std::chrono;
    int64_t ticks = duration_cast<duration<int64_t, std::ratio<1, 10000000>>>(span).count();  // 100 ns units
    bool negative = ticks < 0;
    // The lowest int64 has no positive counterpart, so one is added before negating and again as
    // unsigned: -5 becomes -4, 4, then 5.
    uint64_t t = negative ? uint64_t(-(ticks + 1)) + 1 : uint64_t(ticks);
    uint64_t fraction = t % 10000000, totalSeconds = t / 10000000;
    // For 93784 seconds this gives 1 day, 26 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4 seconds.
    uint64_t days = totalSeconds / 86400, h = totalSeconds / 3600 % 24, m = totalSeconds / 60 % 60, s = totalSeconds % 60;
    char buffer[64];
    int n = 0;
    if (negative) buffer[n++] = '-';
    if (days) n += std::snprintf(buffer + n, sizeof buffer - size_t(n), "%llu.", (unsigned long long)days);
    n += std::snprintf(buffer + n, sizeof buffer - size_t(n), "%02llu:%02llu:%02llu", (unsigned long long)h, (unsigned long long)m,
                       (unsigned long long)s);
    // The zero padding keeps the place value: a single tick must read .0000001, not .1.
    if (fraction) std::snprintf(buffer + n, sizeof buffer - size_t(n), ".%07llu", (unsigned long long)fraction);
    return buffer;
}

std::optional<Foundation::TimeSpan> ParseTimeSpan(const std::string& text)
{
    const char* p = text.c_str();
    bool negative = *p == '-';
    if (negative) ++p;
    unsigned long long days = 0, h = 0, m = 0, s = 0;
    int used = 0;
    std::string rest = p;
    auto dot = rest.find('.'), colon = rest.find(':');
    // A dot before the first colon ends the day count, as in 1.02:03:04; a later one, as in
    // 00:00:01.5, starts the fraction.
    if (dot != std::string::npos && dot < colon) {
        if (std::sscanf(p, "%llu.%n", &days, &used) != 1 || used == 0) return std::nullopt;
        p += used;
    }
    // %n is written only if everything before it matched, so used starts again from 0. Requiring 8
    // characters refuses short forms such as 1:02:03, which uses 7.
    used = 0;
    if (std::sscanf(p, "%2llu:%2llu:%2llu%n", &h, &m, &s, &used) != 3 || used != 8 || h > 23 || m > 59 || s > 59)
        return std::nullopt;
    p += used;
    uint64_t fraction = 0;
    if (*p == '.') {
        ++p;
        int digits = 0;
        while (*p >= '0' && *p <= '9' && digits < 7) {
            fraction = fraction * 10 + uint64_t(*p - '0');
            ++digits;
            ++p;
        }
        if (digits == 0) return std::nullopt;
        // Scales a short fraction to ticks: .5 is read as 5 and multiplied by ten six times,
        // giving 5000000. An eighth digit is left unread and fails the end check below.
        for (; digits < 7; ++digits) fraction *= 10;
    }
    if (*p != '\0' || days > 10675199) return std::nullopt;
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    int64_t total = int64_t(((days * 24 + h) * 60 + m) * 60 + s) * 10000000 + int64_t(fraction);
    return std::chrono::duration_cast<Foundation::TimeSpan>(Ticks(negative ? -total : total));
}

std::string ChatMessage::ToJsonText() const
{
    Json cosmetics = Json::object();
    sender.CosmeticProfileDataModel.ToJson(cosmetics);
    Json j = {{"message", message},
              {"timeSpan", FormatTimeSpan(timeSpan)},
              {"sender",
               {{"profileName", sender.profileName},
                {"CosmeticProfileDataModel", cosmetics},
                {"logicalId", sender.logicalId},
                {"roleName", sender.roleName},
                {"role", sender.role},
                {"uuid", sender.uuid}}}};
    // Bytes that are not valid UTF-8 are replaced; with the default handler, dump would throw on
    // such text.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The message text, a readable timeSpan and a sender object are required. Members of the sender
// may be missing and then keep their defaults, but one of the wrong type fails the whole message.
std::optional<ChatMessage> ChatMessage::FromJson(const Json& j)
{
    if (!j.is_object()) return std::nullopt;
    ChatMessage m;
    auto text = j.find("message");
    auto span = j.find("timeSpan");
    auto sender = j.find("sender");
    if (text == j.end() || !text->is_string() || span == j.end() || !span->is_string() || sender == j.end() ||
        !sender->is_object())
        return std::nullopt;
    m.message = text->get<std::string>();
    auto parsed = ParseTimeSpan(span->get<std::string>());
    if (!parsed) return std::nullopt;
    m.timeSpan = *parsed;
    const Json& s = *sender;
    auto str = [&](const char* key, std::string& out) {
        auto it = s.find(key);
        // Null counts as absent for texts; the number reader below refuses it.
        if (it == s.end() || it->is_null()) return true;
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    auto num = [&](const char* key, int& out) {
        auto it = s.find(key);
        if (it == s.end()) return true;
        if (!it->is_number_integer()) return false;
        out = it->get<int>();
        return true;
    };
    if (!str("profileName", m.sender.profileName) || !str("roleName", m.sender.roleName) || !str("uuid", m.sender.uuid) ||
        !num("logicalId", m.sender.logicalId) || !num("role", m.sender.role))
        return std::nullopt;
    if (auto c = s.find("CosmeticProfileDataModel"); c != s.end() && !c->is_null()) {
        if (!m.sender.CosmeticProfileDataModel.FromJson(*c)) return std::nullopt;
    }
    return m;
}

std::optional<ChatMessage> ChatMessage::FromJsonText(const std::string& text)
{
    // With exceptions switched off, bad text yields a discarded value, which is tested next.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return FromJson(j);
}

ChatManager::ChatManager(ChatServiceType type, std::function<void(int, const ChatMessage&)> sendMessage,
                         std::function<void()> sendHistory, NakamaManager* manager)
    : chatServiceType(type), sendMessageToServer(std::move(sendMessage)), sendHistoryRecToServer(std::move(sendHistory)), manager_(manager)
{
    // Only the Nakama type listens to match state; for the other type nothing is registered here.
    if (chatServiceType == ChatServiceType::Nakama && manager_)
        chatListener_ = manager_->RegisterChatStateCallback([this](int op, const std::string& text, const std::string&) { OnReceivedChatState(op, text); });
}

// Nakama gets the message as JSON text, the send function gets the object itself. Without a
// manager or function the message is dropped silently.
void ChatManager::SendChatMessage(const ChatMessage& message)
{
    if (chatServiceType == ChatServiceType::Nakama) {
        if (manager_) manager_->SendMessage_AsMatchState(OpSend, message.ToJsonText());
    } else if (sendMessageToServer) {
        sendMessageToServer(MessageOpcodesChatMessage, message);
    }
}

void ChatManager::SendChatHistoryRequest(int opcode)
{
    if (chatServiceType == ChatServiceType::Photon) {
        if (sendHistoryRecToServer) sendHistoryRecToServer();
    } else if (manager_) {
        // The opcode alone asks for the history, so the body is empty. The Photon path above does
        // not use the opcode.
        manager_->SendMessage_AsMatchState(opcode, "");
    }
}

void ChatManager::OnReceivedChatState(int opcode, const std::string& rawData)
{
    Debug::Log("[ChatManager]: Received Chat State");
    if (opcode == OpHistory) {
        Debug::Log("~~~~~~~~~~~~~~~~~~~~ CHAT HISTORY ~~~~~~~~~~~~~~~~~~~~~~");
        Debug::Log(std::to_string(rawData.size()) + " bytes");
        Debug::Log("~~~~~~~~~~~~~~~~~~~~ CHAT HISTORY ~~~~~~~~~~~~~~~~~~~~~~");
        std::vector<ChatMessage> list;
        // The text {} stands for an empty history. It skips the array check, which would drop it,
        // so listeners still receive an empty list.
        if (rawData != "{}") {
            Json j = Json::parse(rawData, nullptr, false);
            if (j.is_discarded() || !j.is_array()) {
                Debug::LogWarning("[ChatManager]: dropped a malformed chat history");
                return;
            }
            for (const auto& element : j) {
                auto m = ChatMessage::FromJson(element);
                // One bad element costs only itself, and the rest keep their order; a history that
                // is not an array is dropped whole without a call to the listeners.
                if (!m) {
                    Debug::LogWarning("[ChatManager]: skipped a malformed message of the history");
                    continue;
                }
                list.push_back(std::move(*m));
            }
        }
        OnChatHistoryReceived(list);
    } else if (opcode == OpMessage) {
        auto m = ChatMessage::FromJsonText(rawData);
        if (!m) {
            Debug::LogWarning("[ChatManager]: dropped a malformed chat message");
            return;
        }
        OnChatMessageReceived(std::move(*m));
    }
}

void ChatManager::OnChatMessageReceived(ChatMessage message)
{
    // The span that arrived is replaced before the listeners see it. Messages of a history do not
    // pass through here and keep theirs.
    message.timeSpan = Foundation::Utility::GetDateTimeNow(message.timeSpan);
    Debug::Log("[ChatManager]: received Chat Message " + FormatTimeSpan(message.timeSpan));
    std::vector<std::pair<int, MessageListener>> copy;
    {
        std::lock_guard lock(mutex_);
        // Listeners run on a copy and outside the lock, so they may add or remove listeners during
        // the call. One removed meanwhile can still be called this last time.
        copy = MessageReceivedEvent;
    }
    for (auto& [handle, listener] : copy) listener(message);
}

void ChatManager::OnChatHistoryReceived(const std::vector<ChatMessage>& list)
{
    std::vector<std::pair<int, HistoryListener>> copy;
    {
        std::lock_guard lock(mutex_);
        copy = ChatHistoryReceivedEvent;
    }
    for (auto& [handle, listener] : copy) listener(list);
}

int ChatManager::AddMessageReceived(MessageListener listener)
{
    std::lock_guard lock(mutex_);
    MessageReceivedEvent.emplace_back(nextHandle_, std::move(listener));
    // The counter serves both lists, so a handle belongs to one listener only. It advances while
    // the lock is still held.
    return nextHandle_++;
}

int ChatManager::AddHistoryReceived(HistoryListener listener)
{
    std::lock_guard lock(mutex_);
    ChatHistoryReceivedEvent.emplace_back(nextHandle_, std::move(listener));
    return nextHandle_++;
}

// Searches both lists, since the handle does not tell which one it came from; an unknown handle
// removes nothing.
void ChatManager::Remove(int handle)
{
    std::lock_guard lock(mutex_);
    std::erase_if(MessageReceivedEvent, [&](const auto& e) { return e.first == handle; });
    std::erase_if(ChatHistoryReceivedEvent, [&](const auto& e) { return e.first == handle; });
}

}  // namespace EssentialServices::Network::MatchStateChat
