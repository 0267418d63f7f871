/*
 * Hands hand-built match messages to the manager as if they had come from the network and checks
 * who hears them. The opcode selects the listener, and the presence decides whose message it is:
 * none means the server, otherwise a player. A table on opcode 9090 sets the host and the seats,
 * so tests that depend on the sender's seat deliver one first. The model sits behind the manager
 * and checks each command's sender against that table. Further tests cover sending, a failed
 * connection, the lobby, the chat and the matchmaker request.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "net/KovraNakamaModel.h"
#include "net/chat/ChatManager.h"
#include "net/lobby/CustomMatch.h"
#include "net/NakamaManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"

using namespace EssentialServices::Network;
using EssentialServices::Network::MatchStateChat::ChatManager;
using EssentialServices::Network::MatchStateChat::ChatMessage;
using EssentialServices::Network::MatchStateChat::ChatServiceType;

namespace {

// Leaves the presence unset, which is what marks a message as the server's own.
MatchDataMessage FromServer(int64_t op, std::string data)
{
    MatchDataMessage m;
    m.opCode = op;
    m.data = std::move(data);
    return m;
}

// The same message with a sender attached: uid "u2" gives the presence {"u2", "s-u2", "u2___x"}.
// The payload stays identical, so a test can show that the sender alone changes the outcome.
MatchDataMessage FromPlayer(int64_t op, std::string data, const std::string& uid)
{
    MatchDataMessage m = FromServer(op, std::move(data));
    m.presence = UserPresence{uid, "s-" + uid, uid + "___x"};
    return m;
}

// Three rows in which the host has user_stat 2 and the others 1. With host 1, row 0 also gets
// prev_user_stat 2, as if the role had just passed from seat 0 to seat 1; otherwise each previous
// state is 1.
std::string Table(int host)
{
    std::string out = "[";
    for (int i = 0; i < 3; ++i) {
        if (i) out += ",";
        int stat = i == host ? 2 : 1;
        out += R"({"user_id":"u)" + std::to_string(i) + R"(","user_username":"n)" + std::to_string(i) +
               R"(","logical_id":)" + std::to_string(i) + R"(,"user_stat":)" + std::to_string(stat) +
               R"(,"prev_user_stat":)" + std::to_string(i == host ? 1 : (host == 1 && i == 0 ? 2 : 1)) + "}";
    }
    return out + "]";
}

class NakamaRoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::Loop::Main().Reset();
        manager = std::make_unique<NakamaManager>(false, false);
        // The local user is seat 1, so a table naming seat 0 makes somebody else the host.
        SetLocalUser(1);
    }
    void TearDown() override
    {
        // The model was given a raw pointer to the manager and so has to go first.
        model.reset();
        manager.reset();
        Platform::Loop::Main().Reset();
    }
    void SetLocalUser(int id)
    {
        auto& pm = manager->GetPresenceManager();
        pm.thisUserUid = [id] { return "u" + std::to_string(id); };
        pm.thisUserBaseName = [id] { return "n" + std::to_string(id); };
    }
    std::unique_ptr<NakamaManager> manager;
    std::unique_ptr<KovraNakamaModel> model;
};

TEST_F(NakamaRoutingTest, OpcodesGoToTheirListeners)
{
    std::vector<std::pair<std::string, int>> calls;
    // The returned handles are kept in locals because a registration lasts only as long as its
    // handle.
    auto game = manager->RegisterMatchStateOutsideNakamaSecondaryCallback([&](int op, const std::string&, const std::string&) { calls.push_back({"game", op}); });
    auto control = manager->RegisterSpecificOpcodesCallback([&](int op, const std::string&, const std::string&) { calls.push_back({"control", op}); });
    auto lobby = manager->RegisterLobbyStateCallback([&](int op, const std::string&, const std::string&) { calls.push_back({"lobby", op}); });
    auto chat = manager->RegisterChatStateCallback([&](int op, const std::string&, const std::string&) { calls.push_back({"chat", op}); });
    manager->RegisterMatchDataRetrieveCallback([&](const std::string&) { calls.push_back({"161", 161}); });
    std::string failedWith;
    manager->RegisterMatchStartFailedCallback([&](const std::string& s) { failedWith = s; });
    // Values at and between the ranges: 0 and 99 reach the game listener and 100 does not. The
    // opcodes 100, 187, 410, 9089 and -1 are missing from the expected list because none of the
    // recording listeners may hear them.
    for (int op : {0, 99, 100, 143, 161, 187, 250, 320, 410, 9089, -1}) manager->OnReceivedMatchState(FromServer(op, ""));
    // A game opcode is routed for a player as well; checking the sender's seat is left to the
    // model.
    manager->OnReceivedMatchState(FromPlayer(5, "", "u0"));
    std::vector<std::pair<std::string, int>> expected = {{"game", 0}, {"game", 99}, {"control", 143}, {"161", 161},
                                                         {"lobby", 250}, {"chat", 320}, {"game", 5}};
    EXPECT_EQ(calls, expected);
    // Every message here has empty data, so this text is not taken from a payload.
    EXPECT_EQ(failedWith, "nakama");
}

TEST_F(NakamaRoutingTest, ControlOpcodesAndTablesOnlyFromTheServer)
{
    int control = 0;
    auto listener = manager->RegisterSpecificOpcodesCallback([&](int, const std::string&, const std::string&) { ++control; });
    manager->OnReceivedMatchState(FromServer(9090, Table(0)));
    // The starting point: the same kind of table is accepted when the server sends it.
    ASSERT_EQ(manager->GetPresenceManager().GetHostId(), 0);
    Platform::LogCapture log;
    // This table would make seat 2 the host if it were taken.
    manager->OnReceivedMatchState(FromPlayer(9090, Table(2), "u2"));
    manager->OnReceivedMatchState(FromPlayer(185, "", "u2"));
    EXPECT_EQ(manager->GetPresenceManager().GetHostId(), 0) << "a player's table was taken";
    EXPECT_EQ(control, 0);
    EXPECT_TRUE(log.Contains("dropped control opcode 9090"));
}

TEST_F(NakamaRoutingTest, ModelChecksTheSenderOfEveryCommand)
{
    model = std::make_unique<KovraNakamaModel>(manager.get(), false);
    // Seat 1 is local, which leaves u0 as the remote host and u2 as an ordinary remote player.
    model->SetLocalLogicalId(1);
    std::vector<std::tuple<int, std::string, int>> got;
    model->AddMessageListener([&](int op, const std::string& text, int sender) { got.emplace_back(op, text, sender); });
    manager->OnReceivedMatchState(FromServer(9090, Table(0)));

    // Opcode 5 passes only from the host: the copy from u2 is dropped and the one from u0 arrives
    // with sender 0.
    manager->OnReceivedMatchState(FromPlayer(5, "forged", "u2"));
    manager->OnReceivedMatchState(FromPlayer(5, "real", "u0"));
    // Opcode 32 is an answer and passes from a seat that is not the host.
    manager->OnReceivedMatchState(FromPlayer(32, "answer", "u2"));
    // For opcode 43 the payload names a seat too, and Item2 has to be the sender's own. From u2
    // the value 0 is dropped and the value 2 passes.
    manager->OnReceivedMatchState(FromPlayer(43, R"({"ids":{"Item1":1,"Item2":0},"react":"1"})", "u2"));
    manager->OnReceivedMatchState(FromPlayer(43, R"({"ids":{"Item1":1,"Item2":2},"react":"1"})", "u2"));
    // Text that cannot be parsed names no seat, so it is dropped rather than passed on.
    manager->OnReceivedMatchState(FromPlayer(43, "not json", "u2"));
    // u9 has no row in the table and therefore no logical id to deliver as the sender.
    manager->OnReceivedMatchState(FromPlayer(7, "stranger", "u9"));
    std::vector<std::tuple<int, std::string, int>> expected = {
        {5, "real", 0}, {32, "answer", 2}, {43, R"({"ids":{"Item1":1,"Item2":2},"react":"1"})", 2}};
    EXPECT_EQ(got, expected);
}

TEST_F(NakamaRoutingTest, BecameHostSeesTheNewCommandBeforeTheFlagDrops)
{
    model = std::make_unique<KovraNakamaModel>(manager.get(), false);
    manager->OnReceivedMatchState(FromServer(9090, Table(0)));
    // Even a null command raises the new-command flag, which is all this test needs.
    model->SetNewCommand(nullptr);
    // Empty until the callback runs, so a callback that never came is told apart from one that saw
    // false.
    std::optional<bool> seen;
    model->RegisterOnBecameHostCallback([&] { seen = model->HasNewCommand(); });
    std::vector<int> left;
    model->RegisterOnLeaveCallbackForHost([&](int id) { left.push_back(id); });
    // Host 0 leaves, row 1 (this user) becomes host.
    manager->GetMatchmaker().SetMatchMakingStatus(NakamaMatchmakingStatus::Done);
    // Row 0 goes from 2 to 3, the host leaving, and row 1 from 1 to 2, the new host. One table
    // thus triggers both the leave and the became-host callback.
    manager->OnReceivedMatchState(FromServer(
        9090, R"([{"user_id":"u0","user_username":"n0","logical_id":0,"user_stat":3,"prev_user_stat":2},)"
              R"({"user_id":"u1","user_username":"n1","logical_id":1,"user_stat":2,"prev_user_stat":1},)"
              R"({"user_id":"u2","user_username":"n2","logical_id":2,"user_stat":1,"prev_user_stat":1}])"));
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(*seen) << "the became-host step must see the command it resumes from";
    // Down again once the callback has returned; clearing it earlier would hide the command from
    // the step that resumes from it.
    EXPECT_FALSE(model->HasNewCommand());
    EXPECT_EQ(model->GetHostLogicalId(), 1);
    EXPECT_EQ(left, std::vector<int>{0});
}

// In Nakama a send with an empty presence list goes to the whole match. A target list that
// resolves to nobody must therefore stop before the send, or a private message would reach
// everyone.
TEST_F(NakamaRoutingTest, TargetedSendWithUnknownIdsSendsNothing)
{
    model = std::make_unique<KovraNakamaModel>(manager.get(), false);
    manager->OnReceivedMatchState(FromServer(9090, Table(0)));
    Platform::LogCapture log;
    model->SendToLogicalIds(32, "to host", std::vector<int>{0});
    EXPECT_TRUE(log.Contains("names no known player; not sent"));
    EXPECT_FALSE(log.Contains("Sending a message"));
}

TEST_F(NakamaRoutingTest, SendLogsOpcodeAndSizeButNeverThePayload)
{
    Platform::LogCapture log;
    // The payload is 17 characters long: two braces, "secret" with quotes 8, a colon, and "role"
    // with quotes 6.
    manager->SendMessage_AsMatchState(28, R"({"secret":"role"})");
    EXPECT_TRUE(log.Contains("OpCode: 28, size: 17"));
    EXPECT_FALSE(log.Contains("secret"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "no game-server key")) << "no key built in: a clear error";
}

TEST_F(NakamaRoutingTest, CreateMatchTellsTheCallerWhenNoMatchWasCreated)
{
    // No reachable game server: the connection gives up after one attempt.
    manager->SetRetryPolicy({1, 0.05, 0.05});
    // A list rather than a flag, so that the check below can tell no answer and a double answer
    // from a single one.
    std::vector<Platform::Result<std::string>> answers;
    manager->GetMatchmaker().CreateMatch([&](Platform::Result<std::string> r) { answers.push_back(std::move(r)); });
    // The limit is wall-clock time, while each tick adds 0.05 s of loop time. A callback that
    // never comes fails the test after five seconds instead of hanging it.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (answers.empty() && std::chrono::steady_clock::now() < limit) Platform::Loop::Main().Tick(0.05);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].IsOk());
    EXPECT_NE(answers[0].Error().find("cannot reach the game server"), std::string::npos) << answers[0].Error();
    // The failed attempt must not leave a half-made match behind.
    EXPECT_FALSE(manager->GetMatchmaker().GetCurrentMatch().has_value());
}

TEST_F(NakamaRoutingTest, LobbyControlIsTakenOnlyFromTheServer)
{
    CustomMatch lobby(*manager);
    // One counter for each event, so the final comparison shows which of them fired wrongly.
    int ready = 0, unready = 0, started = 0, lists = 0;
    lobby.ReadyToPlayEvent = [&] { ++ready; };
    lobby.UnReadyToPlayEvent = [&] { ++unready; };
    lobby.MatchStartEvent = [&] { ++started; };
    lobby.MakeThePlayersPresentationDataInLobby = [&](const std::string&) { ++lists; };
    const std::string players =
        R"([{"uuid":"a","player_name":"A","avatar_id":"1","frame_id":"1","plaque_id":"1","is_host":true,"is_ready":true,"id":1}])";
    // A seat's forged copies, as a relay that passes them on delivers them: with its presence.
    Platform::LogCapture log;
    for (int op : {231, 241, 251}) manager->OnReceivedMatchState(FromPlayer(op, "", "u2"));
    manager->OnReceivedMatchState(FromPlayer(261, players, "u2"));
    // The counters only go up, so a sum of zero proves that none of the four events fired.
    EXPECT_EQ(ready + unready + started + lists, 0);
    EXPECT_TRUE(log.Contains("dropped lobby opcode 251 sent by a player"));
    // The same opcodes and list again, now without a presence: each event fires exactly once.
    manager->OnReceivedMatchState(FromServer(261, players));
    for (int op : {231, 241, 251}) manager->OnReceivedMatchState(FromServer(op, ""));
    EXPECT_EQ(std::vector<int>({ready, unready, started, lists}), std::vector<int>({1, 1, 1, 1}));
}

TEST_F(NakamaRoutingTest, ListenersLeaveWithTheirOwners)
{
    const std::string message =
        R"({"message":"hi","timeSpan":"12:30:00","sender":{"profileName":"A","roleName":"r","uuid":"a","logicalId":1,"role":2}})";
    int heard = 0;
    {
        // The inner scope ends this chat's life, and with it its registration, while the manager
        // lives on.
        ChatManager gone(ChatServiceType::Nakama, {}, {}, manager.get());
        gone.AddMessageReceived([&](const ChatMessage&) { ++heard; });
    }
    // The destroyed chat's registration went with it: this reaches the live chat alone (under
    // AddressSanitizer a dangling one would be a use after free).
    ChatManager live(ChatServiceType::Nakama, {}, {}, manager.get());
    int liveHeard = 0;
    live.AddMessageReceived([&](const ChatMessage&) { ++liveHeard; });
    manager->OnReceivedMatchState(FromServer(ChatManager::OpMessage, message));
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(liveHeard, 1);

    // A listener that removes another one while a message is routed: the removed one is not called.
    ListenerHandle second;
    int secondCalls = 0;
    auto first = manager->RegisterChatStateCallback([&](int, const std::string&, const std::string&) { second.Reset(); });
    second = manager->RegisterChatStateCallback([&](int, const std::string&, const std::string&) { ++secondCalls; });
    manager->OnReceivedMatchState(FromServer(ChatManager::OpMessage, message));
    EXPECT_EQ(secondCalls, 0);

    // Handles that outlive the manager are harmless.
    CustomMatch lobby(*manager);
    // The first handle, the live chat and the lobby are all destroyed after this line, when the
    // test ends, so their clean-up runs without a manager. TearDown's own reset then finds an
    // empty pointer.
    manager.reset();
}

TEST_F(NakamaRoutingTest, OnlyTheServerConfirmsTheStoredResultOfThisMatch)
{
    int stored = 0;
    manager->RegisterMatchResultStoredCallback([&] { ++stored; });
    // No match joined here: the current match id is "".
    manager->OnReceivedMatchState(FromPlayer(6970, R"({"stored":true,"matchId":""})", "u2"));
    // Each rejected message differs from the accepted one in a single respect: a player as sender,
    // another match id, stored false, or text that is not JSON.
    manager->OnReceivedMatchState(FromServer(6970, R"({"stored":true,"matchId":"another.nakama-node-1"})"));
    manager->OnReceivedMatchState(FromServer(6970, R"({"stored":false,"matchId":""})"));
    manager->OnReceivedMatchState(FromServer(6970, "not json"));
    EXPECT_EQ(stored, 0);
    // Sent by the server, marked stored and with the current match id "": only this one is
    // counted.
    manager->OnReceivedMatchState(FromServer(6970, R"({"stored":true,"matchId":""})"));
    EXPECT_EQ(stored, 1);
}

// The argument is the number of earlier terminations, so 0 is the first. The texts move in steps:
// 2 and 3 share the third, 4 to 8 the fifth, and from 9 on, the tenth time, the last text stays.
TEST(CancelMessageIndexTest, CountsTerminationsInThisRun)
{
    const std::pair<int, const char*> cases[] = {{0, "1TimeInSession"}, {1, "2TimeInSession"}, {2, "3TimeInSession"},
                                                 {3, "3TimeInSession"}, {4, "5TimeInSession"}, {8, "5TimeInSession"},
                                                 {9, "10OrMoreTimeInSession"}, {40, "10OrMoreTimeInSession"}};
    for (auto [n, text] : cases) EXPECT_EQ(KovraNakamaModel::CancelMessageIndexFor(n), text) << n;
}

TEST(MatchmakerRequestTest, QueryAndPropertiesFollowTheSettings)
{
    MatchSettings settings;
    // The lobby sizes are set but appear in neither expected query.
    settings.minLobbySize = 6;
    settings.maxLobbySize = 10;
    settings.minVersion = 42;
    MatchmakerIdentity identity{3, "120", "2", "p-77"};
    auto plain = NakamaMatchmaker::BuildRequest(settings, identity);
    // In the query a leading + makes a term required. The blank after the last term belongs to the
    // expected text.
    EXPECT_EQ(plain.query, "+properties.game:kovra +properties.default:default +properties.matchType:3 "
                           "+properties.minVersion:42 +properties.language:frsi ");
    std::vector<std::string> keys;
    for (const auto& [k, v] : plain.stringProperties) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"default", "game", "language", "market", "player_id", "version"}));
    EXPECT_EQ(plain.numericProperties.at("matchType"), 3);

    // A filter enters the query only when its "applied" switch is set; the plain request above has
    // neither.
    settings.isAgeApplied = true;
    settings.isPlayerOverAge = true;
    settings.isExperienceApplied = true;
    // An applied filter with the value false is written out as isExperienced:false, not left out.
    // Both filters stand between the default and matchType terms.
    settings.isPlayerExperienced = false;
    auto both = NakamaMatchmaker::BuildRequest(settings, identity);
    EXPECT_EQ(both.query, "+properties.game:kovra +properties.default:default +properties.ageRange:overAge "
                          "+properties.isExperienced:false +properties.matchType:3 +properties.minVersion:42 "
                          "+properties.language:frsi ");
}

}  // namespace
