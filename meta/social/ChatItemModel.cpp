/*
 * Keeps one record per conversation, with its messages, unseen ids, last message and the other
 * player's name and look, and converts the list to and from stored JSON. New messages enter
 * through AddMessage, which merges repeats, inserts by time and, for the chat on screen, updates
 * the view and reports the message as read. Loading builds each record through the constructor and
 * then puts the stored unseen ids and last message over what it worked out. The player's own id,
 * the read hook and the open view are static and so shared by all conversations.
 */
#include "meta/social/ChatItemModel.h"

#include <algorithm>
#include <atomic>

#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "match/engine/MatchServices.h"
#include "meta/social/SocialServerManager.h"
#include "meta/social/SocketIOManager.h"
#include "platform/core/Debug.h"
#include "platform/core/UtcClock.h"

namespace Features::Social {

std::string ChatItemModel::myId;
std::function<void(const std::string&, const std::vector<std::string>&)> ChatItemModel::readChat;
IOpenChatView* ChatItemModel::openChatView = nullptr;

namespace {

using Foundation::JsonArray;
using Foundation::JsonNode;
using Foundation::JsonNodeType;
using Foundation::JsonObject;

constexpr const char* Tag = "[ChatItemModel]: ";

CosmeticProfileDataModel DefaultCosmetics() {
    if (auto cosmetics = Foundation::ServiceLocator::TryFind<BoardGame::Logic::CosmeticManager>()) {
        const auto d = cosmetics->GetDefualtCosmeticProfileDataWith();
        return {d.profileName, d.avatar.imageId, d.frame.imageId, d.namePlaque.imageId};
    }
    return {};
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Reads members of one object strictly: absent or null keeps the default, a wrong type fails.
class Reader {
public:
    explicit Reader(const JsonNode& node) : node_(node), ok_(node.IsObject()) {}
    bool Ok() const { return ok_; }
    // An invalid node stands for absent, null and already failed alike, so after the first wrong
    // type every later read does nothing.
    JsonNode Member(const char* key) const {
        if (!ok_ || !node_.ContainsKey(key)) return JsonNode();
        JsonNode m = node_[key];
        return m.IsNull() ? JsonNode() : m;
    }
    void Text(const char* key, std::string& out) {
        JsonNode m = Member(key);
        if (!m.IsValid()) return;
        if (m.IsString()) out = m.Value();
        else ok_ = false;
    }
    template <class I>
    void Integer(const char* key, I& out) {
        JsonNode m = Member(key);
        if (!m.IsValid()) return;
        int64_t v = 0;
        if (m.IsNumber() && m.TryGetInt64(v)) out = I(v);
        else ok_ = false;
    }
    void Boolean(const char* key, bool& out) {
        JsonNode m = Member(key);
        if (!m.IsValid()) return;
        bool v = false;
        if (m.IsBoolean() && m.TryGetBool(v)) out = v;
        else ok_ = false;
    }
    void OptionalBoolean(const char* key, std::optional<bool>& out) {
        JsonNode m = Member(key);
        if (!m.IsValid()) return;
        bool v = false;
        if (m.IsBoolean() && m.TryGetBool(v)) out = v;
        else ok_ = false;
    }
    void Cosmetics(const char* key, CosmeticProfileDataModel& out) {
        JsonNode m = Member(key);
        if (!m.IsValid()) return;
        Reader c(m);
        c.Text("profileName", out.profileName);
        c.Text("avatarId", out.avatarId);
        c.Text("frameId", out.frameId);
        c.Text("namePlaqueId", out.namePlaqueId);
        ok_ = ok_ && c.Ok();
    }
    void Fail() { ok_ = false; }

private:
    JsonNode node_;
    bool ok_;
};

JsonObject CosmeticsJson(const CosmeticProfileDataModel& c) {
    JsonObject o;
    o.Add("profileName", c.profileName).Add("avatarId", c.avatarId).Add("frameId", c.frameId).Add("namePlaqueId", c.namePlaqueId);
    return o;
}

}  // namespace

bool SentBefore(const SocialChatMessageModel& a, const SocialChatMessageModel& b) {
    if (a.dateTime != b.dateTime) return a.dateTime < b.dateTime;
    auto decimal = [](const std::string& id) {
        return !id.empty() && id.size() <= 18 && std::all_of(id.begin(), id.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
    };
    // Within one second, ids decide only if both are plain digits of at most 18 characters;
    // otherwise neither message comes before the other.
    if (!decimal(a.id) || !decimal(b.id)) return false;
    // A shorter number is smaller, and equal lengths compare as text: "99" comes before "100",
    // which a plain text compare would turn round.
    return a.id.size() != b.id.size() ? a.id.size() < b.id.size() : a.id < b.id;
}

// A positive configured limit wins. A missing DataManager leaves -1, which like 0 falls through to
// the default.
int ChatItemModel::DisplayLimit() {
    int n = -1;
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
        n = data->GetFieldOfType<Foundation::DataFields::SocialChatDisplayLimit>().value;
    if (n > 0) return n;
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true))
        Platform::Debug::LogWarning(std::string(Tag) + "no positive chat display limit is configured; keeping " +
                                    std::to_string(DefaultDisplayLimit) + " messages a conversation");
    return DefaultDisplayLimit;
}

ChatItemModel::ChatItemModel(std::string id, std::string name, std::optional<CosmeticProfileDataModel> cosmetics,
                             std::vector<SocketChatMessageModel> given) {
    // The first conversation built while a SocketIOManager is available fills the shared id; while
    // it stays empty, each constructor tries again.
    if (myId.empty())
        if (auto socket = Foundation::ServiceLocator::TryFind<SocketIOManager>()) myId = socket->MySocketId();
    opponnentProfileName = std::move(name);
    cosmeticProfileDataModel = cosmetics ? *cosmetics : DefaultCosmetics();
    chatId = std::move(id);
    UpdateCosmeticData(cosmetics);
    // Gathered from the full list before it is trimmed below. With a limit of 50 and 60 unread
    // messages from the other side, 60 ids are unseen while 50 messages are kept. An unset
    // isMyMessage counts as the other side's.
    for (const auto& m : given)
        if (!m.isRead && !m.isMyMessage.value_or(false) && !Contains(notSeenMessages, m.id)) notSeenMessages.push_back(m.id);
    messages = LimitMessageDisplayCount(given);
    ResetLastMessage();
}

// An empty conversation still gets a last message: placeholder text carrying the chat's own id as
// message and sender id, stamped with the current time.
void ChatItemModel::ResetLastMessage() {
    if (!messages.empty()) {
        lastMessage = messages.back();
        return;
    }
    lastMessage = {};
    lastMessage.id = chatId;
    lastMessage.message = PlaceholderText;
    lastMessage.dateTime = Platform::UtcClock::NowUnixSeconds();
    lastMessage.sender.uuid = chatId;
    lastMessage.sender.cosmeticProfile = cosmeticProfileDataModel;
    lastMessage.sender.profileName = opponnentProfileName;
}

// Keeps the end of the list, so the input has to run from oldest to newest: with a limit of 50, 53
// messages lose the first three.
std::vector<SocketChatMessageModel> ChatItemModel::LimitMessageDisplayCount(const std::vector<SocketChatMessageModel>& list) {
    const size_t n = size_t(DisplayLimit());
    if (list.size() <= n) return list;
    return std::vector<SocketChatMessageModel>(list.end() - std::ptrdiff_t(n), list.end());
}

// A page of up to 10 counted from the start of the list: of 23 messages, start 20 gives the last
// three and start 23 gives none.
std::vector<SocketChatMessageModel> ChatItemModel::GetMessagePart(size_t start) const {
    if (start >= messages.size()) return {};
    const size_t end = std::min(messages.size(), start + 10);
    return std::vector<SocketChatMessageModel>(messages.begin() + std::ptrdiff_t(start), messages.begin() + std::ptrdiff_t(end));
}

// An empty id means no change, so a partial update cannot blank a known picture. The profileName
// inside is not copied here, and the view is refreshed only while it shows this chat.
void ChatItemModel::UpdateCosmeticData(const std::optional<CosmeticProfileDataModel>& given, IOpenChatView* chatView) {
    if (!given) return;
    if (!given->avatarId.empty()) cosmeticProfileDataModel.avatarId = given->avatarId;
    if (!given->frameId.empty()) cosmeticProfileDataModel.frameId = given->frameId;
    if (!given->namePlaqueId.empty()) cosmeticProfileDataModel.namePlaqueId = given->namePlaqueId;
    if (chatView && chatView->OpenChatId() == chatId) chatView->UpdateRoomAvatar(cosmeticProfileDataModel);
}

void ChatItemModel::AddMessage(const SocketChatMessageModel& message) {
    // Delivered again: the stored copy is updated (its read mark kept) and nothing is added.
    if (!message.id.empty()) {
        auto known = std::find_if(messages.begin(), messages.end(), [&](const auto& m) { return m.id == message.id; });
        if (known != messages.end()) {
            // Saved before the overwrite: a message once read stays read even if the repeat says
            // otherwise.
            const bool wasRead = known->isRead;
            *known = message;
            known->isRead = wasRead || message.isRead;
            // lastMessage is a separate copy, so it has to be refreshed as well when it holds the
            // same message.
            if (lastMessage.id == message.id) lastMessage = *known;
            return;
        }
    }
    const bool fromOther = message.sender.uuid != myId;
    IOpenChatView* view = openChatView;
    // The open chat is matched by the sender's uuid, and the player's own messages never count as
    // open, so they trigger no read report.
    const bool open = fromOther && view && view->OpenChatId() == message.sender.uuid;
    if (fromOther) {
        if (!message.id.empty() && !Contains(notSeenMessages, message.id)) notSeenMessages.push_back(message.id);
        if (message.sender.profileName != opponnentProfileName) {
            opponnentProfileName = message.sender.profileName;
            if (open) view->UpdateRoomName(opponnentProfileName);
        }
        UpdateCosmeticData(message.sender.cosmeticProfile, open ? view : nullptr);
    }
    // Placed at its time (within a second by the server's numbering, else after those there).
    auto at = std::upper_bound(messages.begin(), messages.end(), message,
                               [](const SocketChatMessageModel& a, const SocketChatMessageModel& b) { return SentBefore(a, b); });
    messages.insert(at, message);
    // Taken from the end rather than from the new message, which may have arrived late: with
    // stored times 100 and 200, one sent at 150 goes between them and 200 stays last.
    lastMessage = messages.back();
    if (open) {
        const std::vector<std::string> ids{message.id};
        // The read is reported in two ways: to the server through ReadChats, and through the
        // readChat hook when one is set. Without a SocialServerManager only the hook can run.
        if (auto social = Foundation::ServiceLocator::TryFind<SocialServerManager>())
            social->ReadChats(nullptr, [](const std::string&) { Platform::Debug::Log("ReadChat Faild"); }, ids);
        if (readChat) readChat(chatId, ids);
    }
}

// ---- ChatListData ----

JsonObject ChatMessageToJson(const SocketChatMessageModel& m) {
    JsonObject sender;
    sender.Add("uuid", m.sender.uuid)
        .Add("CosmeticProfileDataModel", CosmeticsJson(m.sender.cosmeticProfile))
        .Add("profileName", m.sender.profileName)
        .Add("logicalId", m.sender.logicalId)
        .Add("roleName", m.sender.roleName)
        .Add("role", m.sender.role);
    JsonObject o;
    o.Add("id", m.id).Add("message", m.message).Add("dateTime", m.dateTime).Add("sender", sender);
    // Null keeps unset apart from false, and OptionalBoolean reads it back as unset.
    o.Add("isMyMessage", m.isMyMessage ? JsonNode(*m.isMyMessage) : JsonNode(nullptr));
    o.Add("conflict", m.conflict).Add("isRead", m.isRead);
    if (!m.clientId.empty()) o.Add("clientId", m.clientId);
    return o;
}

// The keys match those ChatMessageToJson writes. Missing ones keep their defaults, but one wrong
// type, in the sender too, makes the whole message nullopt.
std::optional<SocketChatMessageModel> ChatMessageFromJson(const JsonNode& node) {
    SocketChatMessageModel m;
    Reader r(node);
    r.Text("id", m.id);
    r.Text("message", m.message);
    r.Integer("dateTime", m.dateTime);
    if (JsonNode s = r.Member("sender"); s.IsValid()) {
        Reader sr(s);
        sr.Text("uuid", m.sender.uuid);
        sr.Cosmetics("CosmeticProfileDataModel", m.sender.cosmeticProfile);
        sr.Text("profileName", m.sender.profileName);
        sr.Integer("logicalId", m.sender.logicalId);
        sr.Text("roleName", m.sender.roleName);
        sr.Integer("role", m.sender.role);
        if (!sr.Ok()) r.Fail();
    }
    r.OptionalBoolean("isMyMessage", m.isMyMessage);
    r.Boolean("conflict", m.conflict);
    r.Boolean("isRead", m.isRead);
    r.Text("clientId", m.clientId);
    if (!r.Ok()) return std::nullopt;
    return m;
}

std::string ChatListToJson(const std::vector<ChatItemModel>& list) {
    JsonArray records;
    for (const auto& c : list) {
        JsonArray unseen, messages;
        for (const auto& id : c.notSeenMessages) unseen.Add(JsonNode(id));
        for (const auto& m : c.messages) messages.Add(ChatMessageToJson(m));
        JsonObject o;
        // The last message is stored on its own, as it may be the placeholder of an empty
        // conversation, which the messages list does not hold.
        o.Add("chatId", c.chatId)
            .Add("opponnentProfileName", c.opponnentProfileName)
            .Add("notSeenMessages", unseen)
            .Add("messages", messages)
            .Add("lastMessage", ChatMessageToJson(c.lastMessage))
            .Add("cosmeticProfileDataModel", CosmeticsJson(c.cosmeticProfileDataModel));
        records.Add(o);
    }
    return records.ToJsonString();
}

// A root that is no array gives an empty list, a bad entry in messages costs only that message,
// and a wrong type elsewhere in a record drops that conversation while the rest still load.
std::vector<ChatItemModel> ChatListFromJson(const std::string& text) {
    std::vector<ChatItemModel> out;
    if (text.empty()) return out;
    const JsonNode root = JsonNode::ParseJsonString(text);
    if (!root.IsArray()) {
        Platform::Debug::LogWarning(std::string(Tag) + "the stored chat list is unreadable; starting empty");
        return out;
    }
    for (const auto& element : root) {
        Reader r(element);
        std::string chatId, name;
        CosmeticProfileDataModel cosmetics;
        bool hasCosmetics = r.Member("cosmeticProfileDataModel").IsValid();
        r.Text("chatId", chatId);
        r.Text("opponnentProfileName", name);
        r.Cosmetics("cosmeticProfileDataModel", cosmetics);
        std::vector<SocketChatMessageModel> messages;
        std::vector<std::string> unseen;
        bool hasUnseen = false;
        if (JsonNode list = r.Member("messages"); list.IsValid()) {
            if (!list.IsArray()) r.Fail();
            else
                for (const auto& m : list) {
                    if (auto message = ChatMessageFromJson(m)) messages.push_back(std::move(*message));
                    else Platform::Debug::LogWarning(std::string(Tag) + "dropped an unreadable stored message of " + chatId);
                }
        }
        if (JsonNode list = r.Member("notSeenMessages"); list.IsValid()) {
            hasUnseen = true;
            if (!list.IsArray()) r.Fail();
            else
                for (const auto& id : list) {
                    if (id.IsString()) {
                        if (!Contains(unseen, id.Value())) unseen.push_back(id.Value());
                    } else {
                        r.Fail();
                    }
                }
        }
        std::optional<SocketChatMessageModel> last;
        if (JsonNode l = r.Member("lastMessage"); l.IsValid()) {
            last = ChatMessageFromJson(l);
            if (!last) r.Fail();
        }
        if (!r.Ok() || chatId.empty()) {
            Platform::Debug::LogWarning(std::string(Tag) + "dropped an unreadable stored conversation");
            continue;
        }
        // Built first, as the constructor trims the messages and derives the unseen ids and last
        // message, which the stored values then replace.
        ChatItemModel record(chatId, name, hasCosmetics ? std::optional(cosmetics) : std::nullopt, std::move(messages));
        // A stored list wins even when empty: with [] an unread message does not count as unseen.
        // Only a record without the key keeps the ids the constructor gathered.
        if (hasUnseen) record.notSeenMessages = std::move(unseen);
        if (last) record.lastMessage = std::move(*last);
        out.push_back(std::move(record));
    }
    return out;
}

// Gives counts and ids but no message text, for instance "1 conversations; 42: 3 messages, 1
// unseen, last 17".
std::string DescribeChatList(const std::vector<ChatItemModel>& list) {
    std::string text = std::to_string(list.size()) + " conversations";
    for (const auto& c : list)
        text += "; " + c.chatId + ": " + std::to_string(c.messages.size()) + " messages, " + std::to_string(c.notSeenMessages.size()) +
                " unseen, last " + c.lastMessage.id;
    return text;
}

}  // namespace Features::Social
