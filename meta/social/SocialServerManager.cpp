/*
 * Sends the social page's HTTP requests (friends, friend requests, chats, reports) and turns their
 * JSON replies into typed records. Facade methods build a SocialRequest with a method, a route, a
 * reply reader and, where needed, a body writer, then hand it to Call, which wires the callbacks
 * and starts it. The list readers drop a bad element with a warning and keep the rest, while a
 * reply whose outer shape is wrong throws. Refusals with a known code open a popup found through
 * the service locator at that moment, so the installer registers those popups along with the
 * manager.
 */
#include "meta/social/SocialServerManager.h"

#include <limits>
#include <stdexcept>

#include "foundation/ApplicationSeams.h"
#include "meta/social/Popup_FriendlyChat.h"
#include "meta/social/SocialPopups.h"
#include "meta/social/SocialSocketRecords.h"
#include "meta/social/SocialManager.h"
#include "meta/social/SocketIOManager.h"
#include "platform/core/Debug.h"
#include "platform/net/Url.h"

namespace Features::Social {

namespace {

constexpr const char* Tag = "[SocialServerManager]: ";

// Members of one object; a wrong type marks the record bad. Numbers sent as decimal text are
// read as numbers (the profile replies carry both).
class Fields {
public:
    // Keeps a reference, so the node must outlive the reader. The ok flag only ever goes from true
    // to false: a reader can read its members in a row and test Ok() once at the end.
    explicit Fields(const Json& node) : node_(node), ok_(node.is_object()) {}
    bool Ok() const { return ok_; }
    // An absent member and an explicit null look the same, and both leave the caller's default in
    // place. After a failure this returns nullptr for every key, so later reads do nothing. The
    // pointer points into the node and is no copy.
    const Json* Member(const char* key) const {
        if (!ok_) return nullptr;
        auto it = node_.find(key);
        if (it == node_.end() || it->is_null()) return nullptr;
        return &*it;
    }
    // Ids may arrive as text or as integers: 42 becomes "42". A fraction, boolean, list or object
    // marks the record bad.
    void Text(const char* key, std::string& out) {
        if (const Json* m = Member(key)) {
            if (m->is_string()) out = m->get<std::string>();
            else if (m->is_number_integer()) out = std::to_string(m->get<int64_t>());
            else ok_ = false;
        }
    }
    template <class I>
    void Integer(const char* key, I& out) {
        if (const Json* m = Member(key)) {
            int64_t v = 0;
            // The 18 character cap keeps the text inside int64_t, since eighteen nines stay below
            // its limit of about 9.22e18, so std::stoll cannot overflow here. Empty text marks the
            // record bad instead of counting as zero.
            if (m->is_number_integer()) v = m->get<int64_t>();
            else if (m->is_string() && !m->get<std::string>().empty() && m->get<std::string>().size() <= 18 &&
                     m->get<std::string>().find_first_not_of("-0123456789") == std::string::npos)
                v = std::stoll(m->get<std::string>());
            else return void(ok_ = false);
            // Checked before narrowing. With a 32-bit target, "3000000000" passes the text test
            // but exceeds 2147483647, so the record is marked bad and does not wrap to a negative
            // number.
            if (v < int64_t(std::numeric_limits<I>::min()) || v > int64_t(std::numeric_limits<I>::max())) return void(ok_ = false);
            out = I(v);
        }
    }
    // Strict, unlike the numbers: 0, 1 or "true" in place of a JSON boolean marks the record bad.
    void Boolean(const char* key, bool& out) {
        if (const Json* m = Member(key)) {
            if (m->is_boolean()) out = m->get<bool>();
            else ok_ = false;
        }
    }
    // The text has to be read first because the seconds are parsed from it. An absent date still
    // goes through the parser, with whatever text the record started with. Only a wrong JSON type
    // marks the record bad here, not text that fails to be a date.
    void Date(const char* key, SocialDate& out) {
        Text(key, out.text);
        out.unixSeconds = ParseIsoDateTime(out.text);
    }
    // "avatar": {"current": id}
    void Avatar(std::string& out) {
        if (const Json* m = Member("avatar")) {
            if (!m->is_object()) return void(ok_ = false);
            // The nested reader has its own flag, so its result must be folded back into this one,
            // or a bad "current" would go unnoticed.
            Fields a(*m);
            a.Text("current", out);
            ok_ = ok_ && a.Ok();
        }
    }
    // Lets a caller mark the record bad when a nested object, read by another function, could not
    // be read.
    void Fail() { ok_ = false; }

private:
    const Json& node_;
    bool ok_;
};

// An invalid node becomes JSON null. The list readers then throw on it, and Fields treats it as a
// non-object, so an empty reply does not pass for an empty list.
Json ToJson(const Foundation::JsonNode& node) { return node.IsValid() ? node.ToJson() : Json(); }

// Returns the same reference it was given, so it can stand directly in a range-for; the reply must
// stay alive for the whole loop.
const Json& ExpectArray(const Json& reply, const char* what) {
    if (!reply.is_array()) throw std::runtime_error(std::string("the ") + what + " reply is not a list");
    return reply;
}

void Dropped(const char* what) { Platform::Debug::LogWarning(std::string(Tag) + "dropped an unreadable " + what); }

// Gives nullopt without logging, as does ReadPerson; the caller decides whether that drops one
// entry or spoils the enclosing record. An empty object is readable and yields a contact with
// default values.
std::optional<Contact> ReadContact(const Json& node) {
    Contact c;
    Fields f(node);
    f.Integer("id", c.id);
    f.Text("tarvesk_id", c.tarvesk_id);
    f.Avatar(c.CosmeticProfileDataModel.avatarId);
    f.Text("frame", c.CosmeticProfileDataModel.frameId);
    f.Text("nameplate", c.CosmeticProfileDataModel.namePlaqueId);
    f.Text("profile_name", c.profile_name);
    // The name is held twice, and this copy has to come after the read above or it would stay at
    // its default.
    c.CosmeticProfileDataModel.profileName = c.profile_name;
    if (!f.Ok()) return std::nullopt;
    return c;
}

std::optional<SenderDto> ReadPerson(const Json& node) {
    SenderDto p;
    Fields f(node);
    f.Integer("id", p.id);
    f.Text("tarvesk_id", p.tarvesk_id);
    f.Avatar(p.avatar.current);
    f.Text("profile_name", p.profile_name);
    if (!f.Ok()) return std::nullopt;
    return p;
}

// The record's own fields and the profile may sit in different objects, hence two nodes. A null
// statusKey leaves the status at its default. An unreadable profile is already logged by the
// deserializer, so a list caller's warning then makes a second line for the same element.
std::optional<SocialUsersDataStructure> ReadSocialUser(const Json& element, const Json& profileNode, const char* statusKey) {
    auto profile = SocialProfilesDeserializer::GetDeserializedProfile(profileNode);
    if (!profile) return std::nullopt;
    SocialUsersDataStructure u;
    u.profile = std::move(*profile);
    Fields f(element);
    f.Integer("id", u.id);
    f.Date("created_time", u.createdTime);
    if (statusKey) f.Integer(statusKey, u.status);
    if (!f.Ok()) return std::nullopt;
    return u;
}

// Error handling is set before the request is sent. Both callbacks are wrapped, so callers may
// pass empty ones. Callers name T explicitly because it cannot be deduced from a lambda passed
// where a std::function is expected.
template <class T>
void Call(std::shared_ptr<SocialRequest<T>> request, bool handleErrors, std::function<void(const T&)> done,
          std::function<void(const std::string&)> failed) {
    request->SetHandleError(handleErrors);
    request->SendRequest(
        [done](const T& reply) {
            if (done) done(reply);
        },
        [failed](const std::string& text) {
            if (failed) failed(text);
        });
}

// The popup is looked up when the refusal arrives, not when the request is built, so it may be
// registered in between. Without one, the refusal only leaves a warning in the log.
void ShowSocialMessage(const std::string& detail) {
    if (auto popup = Foundation::ServiceLocator::TryFind<ISocialMessagePopup>()) popup->ShowSocialMessage(detail);
    else Platform::Debug::LogWarning(std::string(Tag) + "no social message popup to show a refusal");
}

}  // namespace

// Absent members keep their defaults, so an empty object gives a valid default profile. The friend
// request readers depend on this when the other player's object is missing. Only a non-object or a
// member of the wrong type gives nullopt.
std::optional<OtherUserProfileDataStructure> SocialProfilesDeserializer::GetDeserializedProfile(const Json& node) {
    OtherUserProfileDataStructure p;
    Fields f(node);
    f.Integer("id", p.ID);
    f.Text("username", p.Username);
    f.Text("first_name", p.FirstName);
    f.Text("last_name", p.LastName);
    f.Text("tarvesk_id", p.TarveskID);
    f.Avatar(p.CosmeticProfileDataModel.avatarId);
    f.Text("frame", p.CosmeticProfileDataModel.frameId);
    f.Text("nameplate", p.CosmeticProfileDataModel.namePlaqueId);
    f.Text("profile_name", p.ProfileName);
    f.Integer("xp", p.Xp);
    f.Integer("cup", p.CupCount);
    f.Integer("level", p.Level);
    f.Integer("liberal_wins", p.LiberalWins);
    f.Integer("liberal_loses", p.LiberalLoses);
    f.Integer("fascism_wins", p.FascisWins);
    f.Integer("fascism_loses", p.FascismLoses);
    p.CosmeticProfileDataModel.profileName = p.ProfileName;
    if (!f.Ok()) {
        Dropped("social profile");
        return std::nullopt;
    }
    return p;
}

// The offset is sent even when unset, as an empty value, while limit and direction are left out.
// Recipient "42" with limit "20" and nothing else gives "list?contact=42&offset=&limit=20".
// ListChats appends this to the chat route, which is why it starts with the last path segment.
std::string ChatListQuery(const RequestToLoadOlderMessages& r) {
    using Platform::Net::UrlEncode;
    std::string q = "list?contact=" + UrlEncode(r.recipient);
    q += "&offset=" + UrlEncode(r.offset.value_or(""));
    if (r.limit) q += "&limit=" + UrlEncode(*r.limit);
    if (r.direction) q += "&direction=" + UrlEncode(*r.direction);
    return q;
}

std::vector<SocialUsersDataStructure> ReadSocialUsersList(const Json& reply) {
    std::vector<SocialUsersDataStructure> out;
    for (const auto& element : ExpectArray(reply, "friends")) {
        // Friend and profile share one flat object here, so "id" fills both the record's id and
        // the profile's ID.
        if (auto u = ReadSocialUser(element, element, "status")) out.push_back(std::move(*u));
        else Dropped("friend");
    }
    return out;
}

std::vector<SocialUsersDataStructure> ReadFriendRequestList(const Json& reply) {
    std::vector<SocialUsersDataStructure> out;
    for (const auto& element : ExpectArray(reply, "friend requests")) {
        // The contains test must come first, because operator[] on a const object must not be
        // given an absent key. A request without a sender is kept, with a default profile.
        const Json sender = element.is_object() && element.contains("sender") ? element["sender"] : Json::object();
        // The record's id comes from the request and the profile's ID from the sender, so the two
        // must not be mixed up. No status key is passed, so the status stays at its default. A
        // null sender counts as a missing one, but a sender of another wrong type drops the
        // request.
        if (auto u = ReadSocialUser(element, sender.is_null() ? Json::object() : sender, nullptr)) out.push_back(std::move(*u));
        else Dropped("friend request");
    }
    return out;
}

// The friend is the reply's "second_player", and the status is read from "state", not "status" as
// in the friends list. With a single record there is nothing to fall back on, so an unreadable one
// throws.
SocialUsersDataStructure ReadAcceptedFriend(const Json& reply) {
    const Json second = reply.is_object() && reply.contains("second_player") && !reply["second_player"].is_null()
                            ? reply["second_player"]
                            : Json::object();
    auto u = ReadSocialUser(reply, second, "state");
    if (!u) throw std::runtime_error("unreadable accepted friend");
    return *u;
}

AllChatsRetrieverResponse ReadAllChats(const Json& reply) {
    AllChatsRetrieverResponse out;
    Fields top(reply);
    top.Integer("total_docs", out.TotalDocs);
    const Json* result = top.Member("result");
    // Member gives nullptr both for a missing list and for a failed reader, so Ok() has to be
    // tested before a null result may mean an empty page. An empty page still carries the total.
    if (!top.Ok() || (result && !result->is_array())) throw std::runtime_error("unreadable chat page");
    if (!result) return out;
    for (const auto& element : *result) {
        GetChatsDto m;
        Fields f(element);
        f.Text("id", m.id);
        // A message without a sender keeps the default person, but a sender that is present and
        // unreadable drops the whole message. The receiver follows the same rule.
        if (const Json* s = f.Member("sender")) {
            if (auto p = ReadPerson(*s)) m.sender = *p;
            else f.Fail();
        }
        if (const Json* r = f.Member("receiver")) {
            if (auto p = ReadPerson(*r)) m.receiver = *p;
            else f.Fail();
        }
        f.Text("uuid", m.uuid);
        f.Boolean("is_active", m.is_active);
        f.Date("updated_time", m.updated_time);
        f.Date("created_time", m.created_time);
        f.Date("client_sent_time", m.client_sent_time);
        f.Text("message", m.message);
        f.Boolean("is_read", m.is_read);
        f.Boolean("sender_delete", m.sender_delete);
        f.Boolean("receiver_delete", m.receiver_delete);
        if (f.Ok()) out.getChats.push_back(std::move(m));
        else Dropped("chat message");
    }
    return out;
}

AllConversationsRetrieverResponse ReadConversations(const Json& reply) {
    AllConversationsRetrieverResponse out;
    for (const auto& element : ExpectArray(reply, "conversations")) {
        if (auto c = ReadContact(element)) out.getConverstations.push_back({std::move(*c)});
        else Dropped("conversation");
    }
    return out;
}

// The sender is read as a contact, with frame and nameplate, and not as the shorter person record
// used for chat messages. An unreadable sender drops its entry along with the count.
SummaryRetrieverResponse ReadSummary(const Json& reply) {
    SummaryRetrieverResponse out;
    for (const auto& element : ExpectArray(reply, "summary")) {
        SummaryDto s;
        Fields f(element);
        f.Integer("count", s.count);
        if (const Json* sender = f.Member("sender")) {
            if (auto c = ReadContact(*sender)) s.sender = *c;
            else f.Fail();
        }
        if (f.Ok()) out.getSummaries.push_back(std::move(s));
        else Dropped("summary entry");
    }
    return out;
}

// Returns the ids as text whichever way they were sent: 17 and "17" both become "17". An id of
// another type is dropped alone, and a missing "chats" gives an empty list.
ReadChatResponse ReadReadChats(const Json& reply) {
    ReadChatResponse out;
    Fields f(reply);
    const Json* chats = f.Member("chats");
    if (!f.Ok() || (chats && !chats->is_array())) throw std::runtime_error("unreadable read reply");
    if (!chats) return out;
    for (const auto& id : *chats) {
        if (id.is_string()) out.Ids.push_back(id.get<std::string>());
        else if (id.is_number_integer()) out.Ids.push_back(std::to_string(id.get<int64_t>()));
        else Dropped("read mark");
    }
    return out;
}

ChatReporterResponse ReadChatReport(const Json& reply) {
    ChatReporterResponse out;
    Fields top(reply);
    // Copies field by field because the report's person type names its members differently. The
    // target is written only after the whole person was read, so a failure leaves it untouched.
    auto person = [](const Json& node, ReporterDataDto& p) {
        auto read = ReadPerson(node);
        if (!read) return false;
        p.Id = read->id;
        p.TarveskId = read->tarvesk_id;
        p.Avatar.Current = read->avatar.current;
        p.ProfileName = read->profile_name;
        return true;
    };
    // The capital letter matters, as JSON keys are case-sensitive: a reply with "chat" would give
    // a report with default values and no error. Inside, the chat has a separate reader whose
    // failure must be passed up to the top one, which then throws.
    if (const Json* chat = top.Member("Chat")) {
        Fields c(*chat);
        c.Text("message", out.chatData.Message);
        if (const Json* r = c.Member("reporter"); r && !person(*r, out.chatData.Reporter)) c.Fail();
        if (const Json* r = c.Member("reported"); r && !person(*r, out.chatData.Reported)) c.Fail();
        if (!c.Ok()) top.Fail();
    }
    if (!top.Ok()) throw std::runtime_error("unreadable report reply");
    return out;
}

// ---- the facade ----

void SocialServerManager::GetFriendsFromServer(Done<std::vector<SocialUsersDataStructure>> done, Action failed) {
    // Sent with error handling off, and the failure text is discarded, so the caller learns only
    // that it failed.
    auto r = std::make_shared<SocialRequest<std::vector<SocialUsersDataStructure>>>(
        HTTPRequestType::GET, "/api/social/friendship/", [](const Foundation::JsonNode& n) { return ReadSocialUsersList(ToJson(n)); });
    Call<std::vector<SocialUsersDataStructure>>(r, false, done, [failed](const std::string&) { if (failed) failed(); });
}

void SocialServerManager::GetRecentlyPlaymate(Done<std::vector<SocialUsersDataStructure>> done, Action failed) {
    // Uses the friends reader for another route, so its log warnings about bad entries also say
    // "friend" or "friends".
    auto r = std::make_shared<SocialRequest<std::vector<SocialUsersDataStructure>>>(
        HTTPRequestType::GET, "/api/player/recently_playmate/", [](const Foundation::JsonNode& n) { return ReadSocialUsersList(ToJson(n)); });
    Call<std::vector<SocialUsersDataStructure>>(r, false, done, [failed](const std::string&) { if (failed) failed(); });
}

void SocialServerManager::AddFriend(Action done, Action failed, const std::string& playerId, const std::string& tarveskId,
                                    const std::string& mobileNumber) {
    auto r = std::make_shared<SocialRequest<FriendAdderResponse>>(
        HTTPRequestType::POST, "/api/player/friendship/request/",
        [](const Foundation::JsonNode& n) { return FriendAdderResponse{n.GetString("detail"), n.GetString("code")}; },
        [playerId, tarveskId, mobileNumber](Foundation::JsonObject& body) {
            // Only the identifiers that were given go into the body. Nothing here requires one, so
            // three empty strings send an empty body.
            if (!playerId.empty()) body.Add("player_id", playerId);
            if (!tarveskId.empty()) body.Add("tarvesk_id", tarveskId);
            if (!mobileNumber.empty()) body.Add("mobile_number", mobileNumber);
        });
    // A refusal with this code opens the friendship popup's limit message and not the general
    // social message used by the other calls.
    r->AddSpecificError("reach_max_friendship_request_received", [](const std::string&) {
        if (auto popup = Foundation::ServiceLocator::TryFind<IFriendShipMessagePopup>()) popup->ShowReachLimitMessage();
        else Platform::Debug::LogWarning(std::string(Tag) + "no friendship message popup to show the limit");
    });
    Call<FriendAdderResponse>(r, true, [done](const FriendAdderResponse&) { if (done) done(); },
                              [failed](const std::string&) { if (failed) failed(); });
}

void SocialServerManager::GetFriendRequests(Done<std::vector<SocialUsersDataStructure>> done, Action failed) {
    auto r = std::make_shared<SocialRequest<std::vector<SocialUsersDataStructure>>>(
        HTTPRequestType::GET, "/api/social/friendship/request/", [](const Foundation::JsonNode& n) { return ReadFriendRequestList(ToJson(n)); });
    Call<std::vector<SocialUsersDataStructure>>(r, false, done, [failed](const std::string&) { if (failed) failed(); });
}

void SocialServerManager::AcceptFriendRequest(Done<SocialUsersDataStructure> done, Action failed, const std::string& requestId) {
    auto r = std::make_shared<SocialRequest<SocialUsersDataStructure>>(
        HTTPRequestType::POST, "/api/social/friendship/request/" + Authentication::RouteSegment(requestId) + "/accept/",
        [](const Foundation::JsonNode& n) { return ReadAcceptedFriend(ToJson(n)); }, [](Foundation::JsonObject&) {});
    // These three refusals share one popup and differ only in the detail text it shows.
    for (const char* code : {"you_have_reach_friend_limit", "not_found", "already_friend"}) r->AddSpecificError(code, ShowSocialMessage);
    Call<SocialUsersDataStructure>(r, true, done, [failed](const std::string&) { if (failed) failed(); });
}

void SocialServerManager::IgnoreFriendRequest(Action done, Action failed, const std::string& requestId) {
    // Unlike accepting, ignoring runs with error handling off and registers no refusal codes; the
    // caller's failed callback is the only reaction set up here.
    auto r = std::make_shared<SocialRequest<FriendIgnorerResponse>>(
        HTTPRequestType::POST, "/api/social/friendship/request/" + Authentication::RouteSegment(requestId) + "/ignore/",
        [](const Foundation::JsonNode& n) { return FriendIgnorerResponse{n.GetString("detail"), n.GetString("code")}; },
        [](Foundation::JsonObject&) {});
    Call<FriendIgnorerResponse>(r, false, [done](const FriendIgnorerResponse&) { if (done) done(); },
                                [failed](const std::string&) { if (failed) failed(); });
}

void SocialServerManager::Unfriend(Action done, TextAction failed, int64_t friendId) {
    // The reply's content is not read, so it cannot make the call fail. The id is added to the
    // body as a number, where AddFriend adds "player_id" as text.
    auto r = std::make_shared<SocialRequest<UnfriendResponse>>(
        HTTPRequestType::POST, "/api/player/unfriend/", [](const Foundation::JsonNode&) { return UnfriendResponse{}; },
        [friendId](Foundation::JsonObject& body) { body.Add("player_id", friendId); });
    r->AddSpecificError("friendship_not_found", ShowSocialMessage);
    Call<UnfriendResponse>(r, true, [done](const UnfriendResponse&) { if (done) done(); }, failed);
}

void SocialServerManager::ListChats(Done<AllChatsRetrieverResponse> done, TextAction failed, const RequestToLoadOlderMessages& request) {
    // Chat calls run with error handling on and also pass the failure text to the caller, unlike
    // the friend lists.
    auto r = std::make_shared<SocialRequest<AllChatsRetrieverResponse>>(
        HTTPRequestType::GET, "/api/social/chat/" + ChatListQuery(request), [](const Foundation::JsonNode& n) { return ReadAllChats(ToJson(n)); });
    Call<AllChatsRetrieverResponse>(r, true, done, failed);
}

void SocialServerManager::GetConversations(Done<AllConversationsRetrieverResponse> done, TextAction failed) {
    auto r = std::make_shared<SocialRequest<AllConversationsRetrieverResponse>>(
        HTTPRequestType::GET, "/api/social/chat/conversations/", [](const Foundation::JsonNode& n) { return ReadConversations(ToJson(n)); });
    Call<AllConversationsRetrieverResponse>(r, true, done, failed);
}

void SocialServerManager::GetSummary(Done<SummaryRetrieverResponse> done, TextAction failed) {
    auto r = std::make_shared<SocialRequest<SummaryRetrieverResponse>>(
        HTTPRequestType::GET, "/api/social/chat/summary/", [](const Foundation::JsonNode& n) { return ReadSummary(ToJson(n)); });
    Call<SummaryRetrieverResponse>(r, true, done, failed);
}

void SocialServerManager::ReadChats(Done<ReadChatResponse> done, TextAction failed, const std::vector<std::string>& chatIds) {
    // The ids are captured by copy, so the body writer does not depend on the caller's vector
    // staying alive. An empty vector still sends "messages" as an empty list.
    auto r = std::make_shared<SocialRequest<ReadChatResponse>>(
        HTTPRequestType::POST, "/api/social/chat/read/", [](const Foundation::JsonNode& n) { return ReadReadChats(ToJson(n)); },
        [chatIds](Foundation::JsonObject& body) {
            Foundation::JsonArray ids;
            for (const auto& id : chatIds) ids.Add(Foundation::JsonNode(id));
            body.Add("messages", ids);
        });
    Call<ReadChatResponse>(r, true, done, failed);
}

void SocialServerManager::ReportChat(Done<ChatReporterResponse> done, TextAction failed, const std::string& id) {
    auto r = std::make_shared<SocialRequest<ChatReporterResponse>>(
        HTTPRequestType::POST, "/api/social/chat/" + Authentication::RouteSegment(id) + "/report/",
        [](const Foundation::JsonNode& n) { return ReadChatReport(ToJson(n)); }, [](Foundation::JsonObject&) {});
    Call<ChatReporterResponse>(r, true, done, failed);
}

void SocialServerManager::DeleteConversation(Done<ConversationRemoverResponse> done, TextAction failed, int64_t id) {
    // The contact goes in the query and no body writer is given. A number turned into decimal text
    // needs no URL encoding. The reply is handed on as raw JSON, null when the node was invalid.
    auto r = std::make_shared<SocialRequest<ConversationRemoverResponse>>(
        HTTPRequestType::DELETE, "/api/social/chat/delete_conversation/?contact=" + std::to_string(id),
        [](const Foundation::JsonNode& n) { return ConversationRemoverResponse{ToJson(n)}; });
    Call<ConversationRemoverResponse>(r, true, done, failed);
}

// Registering the popups here means that code which installs this service also gets the two
// interfaces that refusals look up; without them a refusal would only be logged.
void SocialServerManager_ServiceInstaller::Install() {
    RegisterService(std::make_shared<SocialServerManager>());
    // The popups its refusals open.
    SocialMessagePopups::Install();
}

// Mostly stores factories for later use: the manager's installer is registered by name, and the
// socket manager is created anew on each call of its factory. The after-match chat is the
// exception, as its install function runs right here.
void RegisterSocialInstallers() {
    Foundation::ServiceInstallerRegistry::Register("SocialServerManager_ServiceInstaller",
                                                   [] { return std::make_unique<SocialServerManager_ServiceInstaller>(); });
    Foundation::SocialServiceFactories::Current().createSocketIOManager = [] { return std::make_shared<SocketIOManager>(); };
    Foundation::SocialServiceFactories::Current().createAndRegisterSocialManager = LayerThree::Social::CreateAndRegisterSocialManager;
    LayerTwo::ChatPage::InstallAfterMatchChat();
}

}  // namespace Features::Social
