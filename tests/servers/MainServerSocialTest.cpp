// Private chat on the local main server over HTTP: messages only between friends and from the
// connection's own player, once per client id; pages both ways with the repeated offset
// message; read marks, reports and hiding a conversation for the caller only; the outbox the
// social server reads, and presence in the friend list.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "servers/mainserver/MainServer.h"

using Servers::MainServer::ControlPath;
using Servers::MainServer::MainServer;
using Servers::MainServer::MainServerOptions;
using nlohmann::json;

namespace {

// The server is started with this value and Internal sends it; requests with any other value are
// expected to get 403.
constexpr const char* Key = "internal-test-key";

struct Answer {
    int status = 0;
    json body;
};

// The header is kept ready with the id, so handing a Player to Get or Post is enough to speak as
// that player.
struct Player {
    int64_t id = 0;
    httplib::Headers auth;
};

// Three kinds of caller meet here, all through Call. Players use Get and Post with their bearer
// token, the social server's part is played by Internal with its key, and the control routes are
// called without headers to set things up. Chat goes the internal way and names the sender in the
// body. The tests then read the effect from the players' pages and from the outbox.
class SocialServer : public ::testing::Test {
protected:
    void SetUp() override {
        MainServerOptions o;
        o.testControls = true;
        o.internalKey = Key;
        server = std::make_unique<MainServer>(o);
        ASSERT_TRUE(server->Start()) << server->Error();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        // Longer than the 20 seconds a long poll below may wait, so the client does not give up
        // before the server answers.
        client->set_read_timeout(30, 0);
    }
    // No reply gives status 0, and a reply that is not JSON gives a discarded body instead of an
    // exception. A null body is posted as "{}", and a DELETE carries no body.
    Answer Call(const std::string& method, const std::string& path, const json& body, const httplib::Headers& headers) {
        httplib::Result r = method == "GET"      ? client->Get(path, headers)
                            : method == "DELETE" ? client->Delete(path, headers)
                                                 : client->Post(path, headers, body.is_null() ? "{}" : body.dump(), "application/json");
        if (!r) return {};
        return {r->status, json::parse(r->body, nullptr, false)};
    }
    Answer Get(const std::string& path, const Player& p) { return Call("GET", path, {}, p.auth); }
    Answer Post(const std::string& path, const json& body, const Player& p) { return Call("POST", path, body, p.auth); }
    Answer Internal(const std::string& method, const std::string& path, const json& body = json::object()) {
        return Call(method, path, body, {{"X-Internal-Key", Key}});
    }
    // If the route fails, get() throws on the missing field and the test ends there instead of
    // going on with player 0.
    Player NewPlayer() {
        auto made = Call("POST", ControlPath("tokens"), json::object(), {}).body;
        return {made["id"].get<int64_t>(), {{"Authorization", "Bearer " + made["access"].get<std::string>()}}};
    }
    // A failed ASSERT returns from this helper only; the calling test runs on.
    void Befriend(const Player& a, const Player& b) {
        ASSERT_EQ(Call("POST", ControlPath("friendship"), {{"a", a.id}, {"b", b.id}}, {}).status, 200);
    }
    // The recipient goes out as text and the sender as a number. The refusal cases send both as
    // numbers, so the route has to read either form. Without a clientId the field is left out, not
    // sent empty.
    Answer Chat(const Player& from, const Player& to, const std::string& text, const std::string& clientId = "") {
        json body{{"sender", from.id}, {"recipient", std::to_string(to.id)}, {"message", text}};
        if (!clientId.empty()) body["client_id"] = clientId;
        return Internal("POST", "/internal/social/chat", body);
    }
    // Writes the messages through a control route, so the two need not be friends. They alternate,
    // starting with a to b, and the ids come back oldest first: ids[0] is "message 1".
    std::vector<std::string> Seed(const Player& a, const Player& b, int count, bool read) {
        auto made = Call("POST", ControlPath("social/messages"), {{"a", a.id}, {"b", b.id}, {"count", count}, {"read", read}}, {});
        // An ASSERT cannot stand in a function that returns a value, so a failure is noted and the
        // ids come back as they are.
        EXPECT_EQ(made.status, 200) << made.body.dump();
        std::vector<std::string> ids;
        for (const auto& id : made.body["ids"]) ids.push_back(id);
        return ids;
    }
    // An empty offset stays in the query as "offset=" and means starting from the end that the
    // direction begins at.
    std::string ListPath(const Player& contact, const std::string& offset, const std::string& limit, const std::string& direction) {
        return "/api/social/chat/list?contact=" + std::to_string(contact.id) + "&offset=" + offset + "&limit=" + limit +
               "&direction=" + direction;
    }
    static std::vector<std::string> Texts(const json& page) {
        std::vector<std::string> out;
        for (const auto& m : page["result"]) out.push_back(m["message"]);
        return out;
    }
    // Every outbox event after `after`, without waiting.
    json Events(int64_t after) { return Internal("GET", "/internal/social/events?after=" + std::to_string(after) + "&wait_ms=0").body; }
    // Asked without `after`, the route returns the outbox's current end. Tests take it just before
    // they act, so that Events(start) holds nothing older.
    int64_t OutboxEnd() { return Internal("GET", "/internal/social/events").body["cursor"].get<int64_t>(); }

    // Declared before the client and so destroyed after it.
    std::unique_ptr<MainServer> server;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(SocialServer, AMessageIsStoredOnceAndReportedToBothSidesInTheOutbox) {
    Player a = NewPlayer(), b = NewPlayer();
    Befriend(a, b);
    // Taken after the friendship is made, so whatever that may have put in the outbox is not
    // counted.
    const int64_t start = OutboxEnd();
    auto sent = Chat(a, b, "سلام", "c-1");
    ASSERT_EQ(sent.status, 201) << sent.body.dump();
    // A resent client id is the same message: confirmed again, delivered once.
    auto again = Chat(a, b, "سلام", "c-1");
    EXPECT_EQ(again.status, 200);
    // The repeat answers 200 instead of 201 and carries the first message's id.
    EXPECT_EQ(again.body["id"], sent.body["id"]);

    json events = Events(start)["events"];
    // One get_chat for b and a chat confirmation for a from each of the two sends: three events,
    // though one message is stored.
    ASSERT_EQ(events.size(), 3u) << events.dump();
    EXPECT_EQ(events[0]["event"], "get_chat");
    EXPECT_EQ(events[0]["player"], b.id);
    EXPECT_EQ(events[0]["payload"]["message"], "سلام");
    EXPECT_EQ(events[0]["payload"]["sender"]["id"], a.id);
    EXPECT_EQ(events[0]["payload"]["id"], sent.body["id"]);
    // The sender's confirmations carry the client id, by which its client can match them to what
    // it sent.
    for (int i : {1, 2}) {
        EXPECT_EQ(events[i]["event"], "chat");
        EXPECT_EQ(events[i]["player"], a.id);
        EXPECT_EQ(events[i]["payload"]["recipient"], std::to_string(b.id));
        EXPECT_EQ(events[i]["payload"]["client_id"], "c-1");
    }
    EXPECT_EQ(Get(ListPath(a, "", "20", "next"), b).body["total_docs"], 1);
    // The cursor moves past what was read.
    EXPECT_EQ(Events(events[2]["seq"].get<int64_t>())["events"].size(), 0u);
}

TEST_F(SocialServer, ChatIsRefusedBetweenStrangersAndForBadTextsOrKeys) {
    Player a = NewPlayer(), b = NewPlayer(), stranger = NewPlayer();
    Befriend(a, b);
    const int64_t start = OutboxEnd();
    struct Case {
        const char* name;
        json body;
        int status;
        const char* code;
    };
    // One character past the limit; the 1000 further down are accepted.
    const std::string longText(1001, 'x');
    const std::vector<Case> cases = {
        {"stranger", {{"sender", stranger.id}, {"recipient", a.id}, {"message", "hi"}}, 403, "not_friend"},
        {"blank", {{"sender", a.id}, {"recipient", b.id}, {"message", " \n\t"}}, 400, "invalid_message"},
        {"empty", {{"sender", a.id}, {"recipient", b.id}, {"message", ""}}, 400, "invalid_message"},
        {"too long", {{"sender", a.id}, {"recipient", b.id}, {"message", longText}}, 400, "invalid_message"},
        {"not text", {{"sender", a.id}, {"recipient", b.id}, {"message", 5}}, 400, "invalid_message"},
        {"no such player", {{"sender", a.id}, {"recipient", 99999}, {"message", "hi"}}, 404, "not_found"},
        {"client id not text", {{"sender", a.id}, {"recipient", b.id}, {"message", "hi"}, {"client_id", 7}}, 400, "invalid"},
    };
    // The bodies are posted as they stand, because Chat would always build the fields with the
    // right types.
    for (const auto& c : cases) {
        auto r = Internal("POST", "/internal/social/chat", c.body);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.body["code"], c.code) << c.name;
    }
    // 1000 code points of two bytes each are within the limit.
    std::string persian;
    // The text is 2000 bytes long and still accepted, so the limit counts code points and not
    // bytes.
    for (int i = 0; i < 1000; ++i) persian += "س";
    EXPECT_EQ(Chat(a, b, persian).status, 201);
    auto wrongKey = Call("POST", "/internal/social/chat", {{"sender", a.id}, {"recipient", b.id}, {"message", "hi"}},
                         {{"X-Internal-Key", "guess"}});
    EXPECT_EQ(wrongKey.status, 403);
    // The accepted message gives b a get_chat and a a chat; none of the refusals has left an
    // event.
    EXPECT_EQ(Events(start)["events"].size(), 2u);  // only the accepted message's two events
    EXPECT_EQ(Get(ListPath(b, "", "20", "next"), stranger).body["total_docs"], 0);
}

TEST_F(SocialServer, PagesGoBothWaysFromTheRepeatedOffsetMessage) {
    Player a = NewPlayer(), b = NewPlayer();
    // ids[i] belongs to "message i+1", so ids[2] in the table is "message 3".
    const auto ids = Seed(a, b, 7, false);  // "message 1" .. "message 7", oldest first
    struct Case {
        const char* name;
        std::string offset, limit, direction;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"oldest first without an offset", "", "3", "next", {"message 1", "message 2", "message 3"}},
        {"newest first without an offset", "", "3", "previous", {"message 7", "message 6", "message 5"}},
        {"next repeats the offset", ids[2], "3", "next", {"message 3", "message 4", "message 5"}},
        {"previous repeats the offset", ids[2], "3", "previous", {"message 3", "message 2", "message 1"}},
        {"previous past the start", ids[1], "5", "previous", {"message 2", "message 1"}},
        {"next past the end", ids[5], "5", "next", {"message 6", "message 7"}},
    };
    // The offset's own message opens the page and counts towards the limit: from message 3, a
    // limit of 3 gives 3, 4, 5 going forward and 3, 2, 1 going back. A page that runs past either
    // end is just shorter.
    for (const auto& c : cases) {
        auto page = Get(ListPath(b, c.offset, c.limit, c.direction), a);
        ASSERT_EQ(page.status, 200) << c.name << page.body.dump();
        EXPECT_EQ(Texts(page.body), c.texts) << c.name;
        // The total is that of the whole conversation, whatever the page holds.
        EXPECT_EQ(page.body["total_docs"], 7) << c.name;
    }
    auto first = Get(ListPath(b, "", "1", "next"), a).body["result"][0];
    EXPECT_EQ(first["sender"]["id"], a.id);
    EXPECT_EQ(first["receiver"]["id"], b.id);
    EXPECT_EQ(first["client_sent_time"], first["created_time"]);
    // Only the length is compared, which pins the form with seconds and a written-out offset
    // without fixing the moment.
    EXPECT_EQ(first["created_time"].get<std::string>().size(), std::string("2027-01-01T00:00:00+00:00").size());

    // Each pair has one bad part: a limit of 0, one of 101, one that is no number, and an unknown
    // direction. They are refused, not adjusted.
    for (const auto& [limit, direction] : std::vector<std::pair<std::string, std::string>>{{"0", "next"}, {"101", "next"}, {"x", "next"}, {"5", "sideways"}})
        EXPECT_EQ(Get(ListPath(b, "", limit, direction), a).status, 400) << limit << " " << direction;
    // An offset from another conversation is not a place in this one.
    Player c = NewPlayer();
    // This id is real and a may read it, but it lies in the talk with c. The offset is looked up
    // within the named contact's conversation.
    const auto other = Seed(a, c, 1, false);
    EXPECT_EQ(Get(ListPath(b, other[0], "5", "next"), a).status, 404);
}

TEST_F(SocialServer, ReadMarksTouchOnlyReceivedMessagesAndTheSummaryCountsTheRest) {
    Player a = NewPlayer(), b = NewPlayer(), c = NewPlayer();
    const auto ids = Seed(a, b, 4, false);  // a->b, b->a, a->b, b->a
    const auto others = Seed(a, c, 1, false);  // a->c
    auto summary = Get("/api/social/chat/summary/", b).body;
    ASSERT_EQ(summary.size(), 1u);
    // Of the four messages b received the first and the third; its own two do not count as unread.
    EXPECT_EQ(summary[0]["count"], 2);
    EXPECT_EQ(summary[0]["sender"]["id"], a.id);

    // b marks everything it can name: only what it received is marked.
    auto read = Post("/api/social/chat/read/", {{"messages", {ids[0], ids[1], ids[2], ids[3], others[0], "nope"}}}, b);
    // Ids that b may not mark, and one that is no id at all, are passed over without failing the
    // request.
    ASSERT_EQ(read.status, 200);
    // The reply names just the messages that were marked, here the two from a.
    EXPECT_EQ(read.body["chats"], json({ids[0], ids[2]}));
    EXPECT_TRUE(Get("/api/social/chat/summary/", b).body.empty());
    EXPECT_EQ(Get("/api/social/chat/summary/", a).body[0]["count"], 2);  // a's unread stay
    // b had named the message from a to c as well, and it is still unread for c.
    EXPECT_EQ(Get("/api/social/chat/summary/", c).body[0]["count"], 1);
    EXPECT_EQ(Post("/api/social/chat/read/", {{"messages", "x"}}, b).status, 400);
}

TEST_F(SocialServer, AReportComesOnceFromAPartyOfTheMessage) {
    Player a = NewPlayer(), b = NewPlayer(), c = NewPlayer();
    const auto ids = Seed(a, b, 1, false);
    const std::string path = "/api/social/chat/" + ids[0] + "/report/";
    // An outsider gets the same 404 as for a message that does not exist, so the answer does not
    // give the message away.
    EXPECT_EQ(Post(path, json::object(), c).status, 404);
    auto made = Post(path, json::object(), b);
    ASSERT_EQ(made.status, 201) << made.body.dump();
    EXPECT_EQ(made.body["Chat"]["message"], "message 1");
    EXPECT_EQ(made.body["Chat"]["reporter"]["id"], b.id);
    // b reports, so the sender a is the one reported.
    EXPECT_EQ(made.body["Chat"]["reported"]["id"], a.id);
    // Reports are counted per reporter: b's second is refused, while a's first is accepted on the
    // next line.
    EXPECT_EQ(Post(path, json::object(), b).body["code"], "already_reported");
    EXPECT_EQ(Post(path, json::object(), a).status, 201);  // the other party may report it too
    EXPECT_EQ(Post("/api/social/chat/999999/report/", json::object(), a).status, 404);
}

TEST_F(SocialServer, DeletingHidesTheConversationForTheCallerOnly) {
    Player a = NewPlayer(), b = NewPlayer();
    Befriend(a, b);
    // Left unread on purpose: "message 2" went from b to a, so a's summary has something to lose
    // when the conversation is hidden.
    Seed(a, b, 3, false);
    ASSERT_EQ(Get("/api/social/chat/conversations/", a).body.size(), 1u);
    auto gone = Call("DELETE", "/api/social/chat/delete_conversation/?contact=" + std::to_string(b.id), {}, a.auth);
    ASSERT_EQ(gone.status, 200);
    EXPECT_TRUE(Get("/api/social/chat/conversations/", a).body.empty());
    EXPECT_EQ(Get(ListPath(b, "", "20", "next"), a).body["total_docs"], 0);
    // Hiding reaches the unread counts too, not just the list of conversations.
    EXPECT_TRUE(Get("/api/social/chat/summary/", a).body.empty());
    // b still sees all of it.
    auto bSide = Get("/api/social/chat/conversations/", b).body;
    ASSERT_EQ(bSide.size(), 1u);
    // An entry in the conversation list is identified by the other player's id.
    EXPECT_EQ(bSide[0]["id"], a.id);
    EXPECT_EQ(Get(ListPath(a, "", "20", "next"), b).body["total_docs"], 3);
    // A new message brings the conversation back for a, with only that message.
    ASSERT_EQ(Chat(b, a, "again").status, 201);
    // The three earlier messages stay hidden for a even though the conversation is listed again.
    EXPECT_EQ(Texts(Get(ListPath(b, "", "20", "next"), a).body), std::vector<std::string>{"again"});
}

TEST_F(SocialServer, TheOutboxStartsAtItsEndAndALongPollWaitsForTheNextEvent) {
    Player a = NewPlayer();
    ASSERT_EQ(Call("POST", ControlPath("social/event"), {{"player", a.id}, {"event", "friend_request_received"}, {"payload", {{"message", "m"}}}}, {}).status, 200);
    // The event posted above puts the end past 0, yet the next request, which names no `after`,
    // must not return that event.
    const int64_t end = OutboxEnd();
    EXPECT_GT(end, 0);
    EXPECT_EQ(Internal("GET", "/internal/social/events").body["events"].size(), 0u);

    // The event is posted from a second thread with its own client, since the fixture's client is
    // taken up by the waiting poll.
    std::thread later([&] {
        // The pause lets the poll arrive first. Should the event win the race, its seq is still
        // past `end` and the poll returns it at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        httplib::Client c("127.0.0.1", server->Port());
        c.Post(ControlPath("social/event"), json{{"player", a.id}, {"event", "friend_request_accepted"}, {"payload", json::object()}}.dump(),
               "application/json");
    });
    auto polled = Internal("GET", "/internal/social/events?after=" + std::to_string(end) + "&wait_ms=20000").body;
    // Joined before the first assertion: a failed ASSERT returns from the test, and destroying a
    // thread that is still joinable ends the program.
    later.join();
    ASSERT_EQ(polled["events"].size(), 1u);
    EXPECT_EQ(polled["events"][0]["event"], "friend_request_accepted");
    // The cursor is the seq of the last event returned, so it can be passed as the next `after`
    // without missing or repeating one.
    EXPECT_EQ(polled["cursor"], polled["events"][0]["seq"]);
    EXPECT_EQ(Call("GET", "/internal/social/events", {}, {{"X-Internal-Key", "guess"}}).status, 403);
}

TEST_F(SocialServer, AFriendsStatusFollowsPresenceAndAnInvitationIsAnEvent) {
    Player a = NewPlayer(), b = NewPlayer();
    Befriend(a, b);
    // Asks the server anew on every call. a has one friend, so the first entry is b.
    auto statusOfB = [&] { return Get("/api/social/friendship/", a).body[0]["status"].get<int>(); };
    EXPECT_EQ(statusOfB(), 0);
    ASSERT_EQ(Internal("POST", "/internal/social/presence", {{"player", b.id}, {"online", true}}).status, 200);
    // The same report twice means two connections, not one confirmed again; the offline report
    // below takes away one of them.
    ASSERT_EQ(Internal("POST", "/internal/social/presence", {{"player", b.id}, {"online", true}}).status, 200);
    EXPECT_EQ(statusOfB(), 1);
    Internal("POST", "/internal/social/presence", {{"player", b.id}, {"online", false}});
    EXPECT_EQ(statusOfB(), 1);  // one of two connections is still there
    // Clearing drops every connection at once: b still had one and is offline afterwards.
    Internal("POST", "/internal/social/presence", {{"clear", true}});
    EXPECT_EQ(statusOfB(), 0);

    ASSERT_EQ(Call("POST", ControlPath("player/" + std::to_string(a.id)), {{"coins", 1000}}, {}).status, 200);
    auto lobby = Post("/api/lobby/", {{"match_type", 4}, {"owner", a.id}, {"shared", true}, {"name", "room"}, {"uuid", "room-1"}}, a);
    ASSERT_EQ(lobby.status, 201) << lobby.body.dump();
    // Taken after the lobby is made, so the single event found below belongs to the invitation.
    const int64_t start = OutboxEnd();
    auto invited = Post("/api/lobby/invitation/", {{"lobby", lobby.body["id"]}, {"invitee", b.id}}, a);
    ASSERT_EQ(invited.status, 201);
    auto events = Events(start)["events"];
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["player"], b.id);
    EXPECT_EQ(events[0]["event"], "friendly_match_invited");
    const json& inv = events[0]["payload"]["invitation"];
    EXPECT_EQ(inv["owner"]["id"], a.id);
    EXPECT_EQ(inv["lobby"], lobby.body["id"]);
    // The event and the reply to the inviter name the same invitation, so either can be used to
    // refer to it.
    EXPECT_EQ(inv["id"], invited.body["invitation"]);
    EXPECT_EQ(inv["is_shared"], true);
    // The invitation can also be asked for by player, under the id its event carried, so it does
    // not depend on the event being read.
    auto pending = Internal("GET", "/internal/social/invitations?player=" + std::to_string(b.id)).body["invitations"];
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0]["id"], invited.body["invitation"]);
}

}  // namespace
