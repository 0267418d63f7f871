// The friendly lobby and the match-state chat, client against the local game server.
#include <gtest/gtest.h>

#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "net/NakamaManager.h"
#include "net/chat/ChatManager.h"
#include "net/lobby/CustomMatch.h"
#include "platform/io/PreferenceStore.h"
#include "tests/servers/GameServerTestSupport.h"

#include <nlohmann/json.hpp>

using namespace GameServerTesting;
namespace Fields = Foundation::DataFields;
using EssentialServices::Network::MatchStateChat::ChatManager;
using EssentialServices::Network::MatchStateChat::ChatServiceType;
namespace Chat = EssentialServices::Network::MatchStateChat;

namespace {

// One simulated client with everything its callbacks reported. The lobby is built on the manager
// and declared after it, so it is destroyed first.
struct LobbyPlayer {
    std::unique_ptr<NakamaManager> manager;
    std::unique_ptr<CustomMatch> lobby;
    // Callback names in the order they fired; the tests check both how often a name occurs and
    // which came last.
    std::vector<std::string> events;
    std::vector<RoomPlayerData> playersForGameplay;
    std::string lastPlayers;  // the last 261
    // Empty until the create or join callback has run, then the success flag and the error text.
    std::optional<std::pair<bool, std::string>> result;
};

class GameServerLobbyTest : public GameServerFixture {
protected:
    // The base fixture runs first because folder_ is used right after it. The stores are reset
    // once the data folder has changed, and the locator is emptied before this test's data manager
    // is registered.
    void SetUp() override
    {
        GameServerFixture::SetUp();
        Platform::SetDataFolder(folder_ / "data");
        Platform::ResetDefaultStores();
        Foundation::ServiceLocator::Clear();
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        data->SetValueForFieldOfType<Fields::DeviceID>("device");
    }
    void TearDown() override
    {
        // Lobbies and managers go first, while the data manager and the rest of the base fixture
        // still exist.
        players.clear();
        Foundation::ServiceLocator::Clear();
        data.reset();
        GameServerFixture::TearDown();
        Platform::ResetDefaultStores();
    }

    // Players share one process and one data manager: each one's fields are set before its room is built.
    LobbyPlayer& NewPlayer(const std::string& name, int64_t id, std::optional<int> createRoomOfSize = std::nullopt)
    {
        auto p = std::make_unique<LobbyPlayer>();
        p->manager = std::make_unique<NakamaManager>(true, false);
        p->manager->SetClientSettings({"http", "127.0.0.1", int(options_.port), "test-key"});
        p->manager->SetCredentials({"uuid-" + name});
        // The DeviceID field is shared by the whole process, so each manager gets its own
        // provider; otherwise all players would present the same device.
        p->manager->deviceIdProvider = [name] { return "device-of-" + name; };
        data->SetValueForFieldOfType<Fields::UUID>("uuid-" + name);
        data->SetValueForFieldOfType<Fields::ID>(std::to_string(id));
        data->SetValueForFieldOfType<Fields::ProfileName>("name-" + name);
        data->SetValueForFieldOfType<Fields::AvatarID>("avatar-" + name);
        // With a size the player owns a new room. Without one the lobby is a joiner's and takes
        // its room from the shared LastFriendlyRoomName field, so that field must be set before
        // the joiner is built.
        if (createRoomOfSize)
            p->lobby = std::make_unique<CustomMatch>(*p->manager, GameScenario::Default, *createRoomOfSize, std::nullopt);
        else
            p->lobby = std::make_unique<CustomMatch>(*p->manager);
        // The callbacks keep this raw pointer. It stays valid after the move into players, and
        // when that vector grows, because only the unique_ptr moves and not the object. References
        // returned to the tests survive for the same reason.
        LobbyPlayer* raw = p.get();
        auto record = [raw](std::string what) { return [raw, what] { raw->events.push_back(what); }; };
        raw->lobby->ReadyToPlayEvent = record("ready");
        raw->lobby->UnReadyToPlayEvent = record("unready");
        raw->lobby->OnLobbyIsFull = record("full");
        raw->lobby->onLobbyNotFound = record("not found");
        raw->lobby->OnStartMatch = record("start");
        raw->lobby->MakeThePlayersPresentationDataInLobby = [raw](const std::string& list) {
            raw->events.push_back("players");
            raw->lastPlayers = list;
        };
        raw->lobby->MakeThePlayersPresentationDataReadyForGameplay = [raw](const std::vector<RoomPlayerData>& list, bool) {
            raw->playersForGameplay = list;
        };
        raw->lobby->OnMatchJoinFailureFromMiddleware = [raw](const std::string&) { raw->events.push_back("join failure"); };
        players.push_back(std::move(p));
        return *raw;
    }
    // Clears the previous result, starts the request and pumps the loop until the callback has
    // filled it in. A timeout records a test failure and returns false, as a refused creation
    // does.
    bool Create(LobbyPlayer& p)
    {
        p.result.reset();
        p.lobby->CreateCustomMatch([&p](bool ok, const std::string& e) { p.result = {ok, e}; });
        EXPECT_TRUE(PumpUntil([&] { return p.result.has_value(); }));
        return p.result && p.result->first;
    }
    // Works like Create. After a refusal the error text stays in result->second, where the tests
    // look for the reason.
    bool JoinLobby(LobbyPlayer& p)
    {
        p.result.reset();
        p.lobby->JoinCustomMatchLobby([&p](bool ok, const std::string& e) { p.result = {ok, e}; });
        EXPECT_TRUE(PumpUntil([&] { return p.result.has_value(); }));
        return p.result && p.result->first;
    }
    // Counts are cumulative over the player's life, so a test waiting for a second event must wait
    // for 2, not for 1 again.
    static size_t Count(const LobbyPlayer& p, const std::string& what)
    {
        return size_t(std::count(p.events.begin(), p.events.end(), what));
    }

    std::shared_ptr<Foundation::DataManager> data;
    std::vector<std::unique_ptr<LobbyPlayer>> players;
};

TEST_F(GameServerLobbyTest, CreateJoinReadyLeaveAndStart)
{
    // A room of three: the creator, a and b fill it, which makes the next player the one too many.
    auto& creator = NewPlayer("c", 101, 3);
    ASSERT_TRUE(Create(creator)) << creator.result->second;
    EXPECT_EQ(creator.manager->GetMatchmaker().GetMatchmakingStatus(), NakamaMatchmakingStatus::Started);
    // Creating the room stores its name in the shared data manager, and that is how a and b, built
    // below without a size, find it.
    EXPECT_EQ(data->GetFieldOfType<Fields::LastFriendlyRoomName>().value, creator.lobby->RoomId());

    auto& a = NewPlayer("a", 102);
    auto& b = NewPlayer("b", 103);
    ASSERT_TRUE(JoinLobby(a));
    ASSERT_TRUE(JoinLobby(b));

    // A fourth player finds the room full and announces nothing.
    auto& late = NewPlayer("late", 104);
    EXPECT_FALSE(JoinLobby(late));
    EXPECT_EQ(Count(late, "full"), 1u);
    EXPECT_NE(late.result->second.find("Match join rejected"), std::string::npos);

    // Each readiness change that still leaves somebody unready raises "unready": the first after
    // the creator's message, the second after a's, because b has not answered yet.
    creator.lobby->SendReadyStatusToNakamaServer(true);
    ASSERT_TRUE(PumpUntil([&] { return Count(creator, "unready") == 1; }));
    a.lobby->SendReadyStatusToNakamaServer(true);
    ASSERT_TRUE(PumpUntil([&] { return Count(creator, "unready") == 2; }));
    EXPECT_EQ(Count(creator, "ready"), 0u);
    // b leaves: everybody still here is ready.
    b.lobby->LeaveCustomMatchLobby();
    // Nobody sends a new ready here; the departure alone must make the server look at the
    // remaining players again.
    ASSERT_TRUE(PumpUntil([&] { return Count(creator, "ready") == 1 && Count(a, "ready") == 1; }));
    EXPECT_TRUE(creator.lobby->RoomPlayers().empty()) << "231 and 241 do not change the member list";

    // Only the creator starts the room.
    a.manager->SendMessage_AsMatchState(250, "");
    // A refused start gives no answer to wait for, so the loop runs for a fixed time before the
    // count is checked to be still zero.
    PumpFor(0.3);
    EXPECT_EQ(Count(a, "start"), 0u);
    // The same message that was ignored from a now works, so the sender is what made the
    // difference.
    creator.manager->SendMessage_AsMatchState(250, "");
    ASSERT_TRUE(PumpUntil([&] { return Count(creator, "start") == 1 && Count(a, "start") == 1; }));
    for (LobbyPlayer* p : {&creator, &a}) {
        // 261 came before 251: the list was there when the start ran.
        EXPECT_EQ(p->events.back(), "start");
        EXPECT_GE(Count(*p, "players"), 1u);
        EXPECT_EQ(Count(*p, "join failure"), 0u);
        // Two and not three, since b left before the start.
        ASSERT_EQ(p->playersForGameplay.size(), 2u);
        EXPECT_EQ(p->manager->GetMatchmaker().GetMatchmakingStatus(), NakamaMatchmakingStatus::Done);
        EXPECT_EQ(p->manager->GetMatchmaker().GetMatchID(), creator.lobby->RoomId());
    }
    // Read from a's side, so the creator's entry has really travelled through the server. The
    // creator is first and the host, a is second, and the id stored as the text "101" is a number
    // again.
    const auto& list = a.playersForGameplay;
    EXPECT_EQ(list[0].uuid, "uuid-c");
    EXPECT_EQ(list[0].profileName, "name-c");
    EXPECT_EQ(list[0].id, 101);
    EXPECT_TRUE(list[0].isHost);
    EXPECT_EQ(list[1].avatarId, "avatar-a");
    EXPECT_FALSE(list[1].isHost);
    EXPECT_TRUE(list[1].isReady);
    // A player who left gets no gameplay list, even though b was in the room before.
    EXPECT_TRUE(b.playersForGameplay.empty());
}

// The owner's screen never sends 201: his guests' readiness is what starts the lobby, and each
// join, ready and leave sends the whole list.
TEST_F(GameServerLobbyTest, TheCreatorCountsAsReadyAndEveryChangeSendsTheWholeList)
{
    auto& creator = NewPlayer("c", 301, 3);
    ASSERT_TRUE(Create(creator)) << creator.result->second;
    auto& a = NewPlayer("a", 302);
    auto& b = NewPlayer("b", 303);
    ASSERT_TRUE(JoinLobby(a));
    ASSERT_TRUE(JoinLobby(b));
    // Reads the newest list. Before the first one arrives it stands in an empty array, so that
    // size() is 0 and the waits below simply go on.
    auto list = [](const LobbyPlayer& p) { return nlohmann::json::parse(p.lastPlayers.empty() ? "[]" : p.lastPlayers, nullptr, false); };
    // An unknown uuid gives an empty object, so value() then returns the default passed by the
    // caller.
    auto entry = [](const nlohmann::json& l, const std::string& uuid) {
        for (const auto& e : l)
            if (e.value("uuid", "") == uuid) return e;
        return nlohmann::json::object();
    };
    ASSERT_TRUE(PumpUntil([&] { return list(creator).size() == 3 && list(a).size() == 3; }));
    // The defaults here are the failing answers: a missing entry or key reads as true and breaks
    // the expectation instead of passing unnoticed. The waits below use false for the same reason.
    EXPECT_FALSE(entry(list(a), "uuid-a").value("is_host", true));
    EXPECT_FALSE(entry(list(a), "uuid-b").value("is_ready", true));

    a.lobby->SendReadyStatusToNakamaServer(true);
    ASSERT_TRUE(PumpUntil([&] { return entry(list(creator), "uuid-a").value("is_ready", false); }));
    // The creator has sent nothing and a is ready, so b is the one who holds the room back.
    EXPECT_EQ(Count(creator, "ready"), 0u);
    creator.manager->SendMessage_AsMatchState(250, "");  // b is not ready: refused
    PumpFor(0.3);
    EXPECT_EQ(Count(creator, "start"), 0u);
    b.lobby->SendReadyStatusToNakamaServer(true);
    // Both guests are ready now and the creator still has not sent a ready status, yet the room
    // counts as complete.
    ASSERT_TRUE(PumpUntil([&] { return Count(creator, "ready") == 1; }));
    // A leave is in the next list.
    b.lobby->LeaveCustomMatchLobby();
    // The list shrinks from three entries to two, which also shows that a whole list is sent and
    // not just the change.
    ASSERT_TRUE(PumpUntil([&] { return list(a).size() == 2; }));
    creator.manager->SendMessage_AsMatchState(250, "");
    ASSERT_TRUE(PumpUntil([&] { return Count(creator, "start") == 1 && Count(a, "start") == 1; }));
    ASSERT_EQ(a.playersForGameplay.size(), 2u);
    EXPECT_TRUE(a.playersForGameplay[0].isHost);
}

TEST_F(GameServerLobbyTest, MissingRoomsAndFailedCreationsAreReported)
{
    auto& creator = NewPlayer("c", 101, 1);  // a room of one is refused by the server
    EXPECT_FALSE(Create(creator));
    EXPECT_TRUE(creator.lobby->RoomId().empty());
    // A failed creation must leave the matchmaker at Idle, not at the Started seen after a
    // successful one.
    EXPECT_EQ(creator.manager->GetMatchmaker().GetMatchmakingStatus(), NakamaMatchmakingStatus::Idle);

    // Set before NewPlayer, because the joiner takes its room from this field.
    data->SetValueForFieldOfType<Fields::LastFriendlyRoomName>("no-such-room.nakama-node-1");
    auto& joiner = NewPlayer("j", 102);
    EXPECT_FALSE(JoinLobby(joiner));
    EXPECT_EQ(Count(joiner, "not found"), 1u);

    // A 251 without the list of 261 fails the join.
    joiner.lobby->OnReceivedLobbyState(251, "");
    EXPECT_EQ(Count(joiner, "join failure"), 1u);
    // A malformed list is dropped.
    joiner.lobby->OnReceivedLobbyState(261, R"([{"uuid":1}])");
    EXPECT_EQ(Count(joiner, "players"), 0u);
}

TEST_F(GameServerLobbyTest, ChatOverTheGameServerEchoesToEveryPlayerAndKeepsAHistory)
{
    auto& creator = NewPlayer("c", 101, 2);
    ASSERT_TRUE(Create(creator));
    auto& a = NewPlayer("a", 102);
    ASSERT_TRUE(JoinLobby(a));

    std::vector<std::string> heardByCreator, heardByA;
    std::vector<std::vector<Chat::ChatMessage>> histories;
    // The chats receive raw pointers to managers owned by the fixture. As locals they are gone
    // before TearDown destroys those managers.
    ChatManager creatorChat(ChatServiceType::Nakama, {}, {}, creator.manager.get());
    ChatManager aChat(ChatServiceType::Nakama, {}, {}, a.manager.get());
    creatorChat.AddMessageReceived([&](const Chat::ChatMessage& m) { heardByCreator.push_back(m.message); });
    aChat.AddMessageReceived([&](const Chat::ChatMessage& m) { heardByA.push_back(m.message); });
    aChat.AddHistoryReceived([&](const std::vector<Chat::ChatMessage>& list) { histories.push_back(list); });

    // Asked before anybody has spoken, so the reply must still arrive, with no messages in it. The
    // later request uses 360 and is answered in the same way.
    aChat.SendChatHistoryRequest(370);
    ASSERT_TRUE(PumpUntil([&] { return histories.size() == 1; }));
    EXPECT_TRUE(histories[0].empty());  // "{}"

    Chat::ChatMessage m;
    m.message = "سلام";
    // An arbitrary time of day, compared again with the history entry at the end.
    m.timeSpan = std::chrono::hours(4) + std::chrono::minutes(5);
    m.sender = Chat::ChatMessageSender("name-c", {}, "uuid-c");
    creatorChat.SendChatMessage(m);
    // The sender hears its own message back from the server, like everybody.
    ASSERT_TRUE(PumpUntil([&] { return heardByCreator.size() == 1 && heardByA.size() == 1; }));
    EXPECT_EQ(heardByA[0], "سلام");

    // A message in another seat's name is dropped by the server.
    Chat::ChatMessage forged = m;
    forged.message = "forged";
    forged.sender.logicalId = 0;  // the creator's seat, sent by a
    aChat.SendChatMessage(forged);
    // A dropped message gives no sign, so the history request sent after it serves as the marker:
    // once its reply is here, a list with one entry shows that the forged text was not stored.
    aChat.SendChatHistoryRequest(360);
    ASSERT_TRUE(PumpUntil([&] { return histories.size() == 2; }));
    ASSERT_EQ(histories[1].size(), 1u);
    EXPECT_EQ(histories[1][0].message, "سلام");
    EXPECT_EQ(histories[1][0].timeSpan, m.timeSpan) << "history keeps the sender's time unshifted";
    EXPECT_EQ(heardByCreator.size(), 1u);
}

TEST(MatchStateChatTest, RecordsAndRoutingFollowTheSerializer)
{
    using namespace std::chrono;
    EXPECT_EQ(Chat::FormatTimeSpan(hours(4) + minutes(5) + seconds(6)), "04:05:06");
    // The fraction has seven digits of 100 ns each: 1 ms is 10000 of them, written 0010000. Whole
    // seconds have no fraction, as the line above shows.
    EXPECT_EQ(Chat::FormatTimeSpan(hours(23) + milliseconds(1)), "23:00:00.0010000");
    // 26 hours are one day and two hours, and the day goes in front with a dot.
    EXPECT_EQ(Chat::FormatTimeSpan(hours(26)), "1.02:00:00");
    // 1234567 units of 100 ns are 123456700 ns, so all seven digits must survive the parsing.
    EXPECT_EQ(Chat::ParseTimeSpan("04:05:06.1234567"),
              std::optional(duration_cast<Foundation::TimeSpan>(hours(4) + minutes(5) + seconds(6) + nanoseconds(123456700))));
    // Refused in turn: nothing at all, a one-digit hour, an hour of 24 without a day part, a dot
    // without digits, trailing text, and no time at all.
    for (const char* bad : {"", "4:05:06", "24:00:00", "04:05:06.", "04:05:06x", "abc"})
        EXPECT_FALSE(Chat::ParseTimeSpan(bad)) << bad;

    Chat::ChatMessage m;
    m.message = "hi";
    m.sender = Chat::ChatMessageSender("p", {}, "u", 2, "role", 5);
    auto back = Chat::ChatMessage::FromJsonText(m.ToJsonText());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sender.logicalId, 2);
    EXPECT_EQ(back->sender.uuid, "u");
    // A find result of 0 means the text starts with this, which fixes the order of the leading
    // fields and not just their presence.
    EXPECT_EQ(m.ToJsonText().find(R"x({"message":"hi","timeSpan":"00:00:00","sender":{"profileName":"p")x"), 0u);

    // The relay mode hands messages to its callback; without one nothing happens.
    std::vector<int> relayed;
    ChatManager relay(ChatServiceType::Photon, [&](int kind, const Chat::ChatMessage&) { relayed.push_back(kind); }, {});
    relay.SendChatMessage(m);
    // An empty callback must be skipped, as calling an empty std::function would throw.
    ChatManager silent(ChatServiceType::Photon, {}, {});
    silent.SendChatMessage(m);
    EXPECT_EQ(relayed, std::vector<int>{21});

    // Only 321 and 365 are read; malformed ones are dropped.
    int heard = 0, histories = 0;
    relay.AddMessageReceived([&](const Chat::ChatMessage&) { ++heard; });
    relay.AddHistoryReceived([&](const std::vector<Chat::ChatMessage>&) { ++histories; });
    // The payload is valid here and only the number is wrong; in the next two the number is right
    // and the JSON is broken.
    relay.OnReceivedChatState(320, m.ToJsonText());
    relay.OnReceivedChatState(321, "{not json");
    relay.OnReceivedChatState(365, "[1");
    EXPECT_EQ(heard + histories, 0);
    relay.OnReceivedChatState(321, m.ToJsonText());
    // A history is an array of the same records that 321 carries singly.
    relay.OnReceivedChatState(365, "[" + m.ToJsonText() + "]");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(histories, 1);
}

}  // namespace

namespace {

TEST(CustomMatchTest, MemberListFollowsJoinsAndLeavesByUuid)
{
    // This test has no fixture, so it clears the process-wide loop and locator itself; leftovers
    // of an earlier test could otherwise reach the room.
    Platform::Loop::Main().Reset();
    Foundation::ServiceLocator::Clear();
    NakamaManager manager(true, false);
    CustomMatch room(manager, GameScenario::Default, 2, std::nullopt);
    std::vector<std::string> seen;
    room.ReadyToPlayEvent = [&] { seen.push_back("ready"); };
    room.JoinEvent = [&](const RoomPlayerInfo& i) { seen.push_back("join " + i.uuid); };
    room.LeaveEvent = [&](const RoomPlayerInfo& i) { seen.push_back("leave " + i.uuid); };
    RoomPlayerInfo a(1, "ua", "a", "", "", "", true, false), b(2, "ub", "b", "", "", "", false, false);
    // Each call passes the whole present membership, and the room works out the difference by
    // uuid: {a} adds a, {a, b} adds b, and {b} alone means that a has left.
    room.PublishPresenceChangeEvents({a});
    room.PublishPresenceChangeEvents({a, b});  // the room fills: ready to play, raised as b is added
    room.PublishPresenceChangeEvents({b});
    // "ready" stands before "join ub" because the second member fills the room of two while being
    // added, before the join is announced.
    EXPECT_EQ(seen, (std::vector<std::string>{"join ua", "ready", "join ub", "leave ua"}));
    ASSERT_EQ(room.RoomPlayers().size(), 1u);
    EXPECT_EQ(room.RoomPlayers()[0], b);
    // Lobby records keep their field names and order on the wire; the creation payload too.
    EXPECT_EQ(a.ToJsonText(), R"({"uuid":"ua","id":1,"playerName":"a","avatarId":"","frameId":"","plaqueId":"","isHost":true,"isPlayerReady":false})");
    // The scenario goes out as a number, and absent roles as an explicit null instead of a dropped
    // key.
    EXPECT_EQ((CustomMatchData{GameScenario::Default, 6, std::nullopt}.ToJsonText()), R"({"scenario":1,"roomSize":6,"availableRoles":null})");
}

}  // namespace
