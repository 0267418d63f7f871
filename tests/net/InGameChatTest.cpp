// The in-match chat end to end over the local chat server (npm socket.io), and its records.
#include <gtest/gtest.h>

#include "match/engine/MatchServices.h"

#include <memory>
#include <string>
#include <vector>

#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "match/engine/GameStateDataManager.h"
#include "platform/io/PreferenceStore.h"
#include "net/chat/ChatServiceInstallers.h"
#include "net/chat/InGameChatPanel.h"
#include "net/chat/PlayerChatBubbleOption.h"
#include "platform/ui/TweenRunner.h"
#include "tests/peers/NodeProcess.h"

namespace {

using namespace EssentialServices::Network::Chat;
using namespace EssentialServices::Network::Socket;
using namespace PeerTesting;

// Ignores the payload it is given and answers with {"token": ...}. The chat server looks the token
// up in its --players table, so the token alone decides which player a connection is.
class TokenAuthenticator : public ISocketAuthenticator {
public:
    explicit TokenAuthenticator(std::string token) : token_(std::move(token)) {}
    SioJson GetAuthPayload(const SioJson&) override { return SioJson{{"token", token_}}; }

private:
    std::string token_;
};

// One player of the match: its socket service, chat services and game-state manager.
struct ChatPlayer {
    std::shared_ptr<SocketManagementService> sockets;
    // The activation service keeps a pointer to this member. Members are destroyed in reverse
    // order, so declaring the state before the service lets it outlive the service.
    BoardGame::Logic::GameStateDataManager state;
    std::shared_ptr<ChatActivationManagementService> activation;

    // Two players meet in one room when their match ids have the same part before the first dot:
    // "m1.nakama-node-1" and "m1" both give room m1.
    ChatPlayer(int port, const std::string& token, const std::string& matchId)
    {
        SocketConfig config;
        config.id = ChatActivationManagementService::CHAT_SOCKET_ID;
        config.socketBaseConfig.serverUri = "http://127.0.0.1:" + std::to_string(port);
        // Short reconnect delays, 0.2 s up to 0.5 s, keep the server restart test quick.
        config.socketBaseConfig.reconnectionDelay = 0.2;
        config.socketBaseConfig.reconnectionDelayMax = 0.5;
        // The token is captured by value because this factory is kept in the configuration and can
        // run after the constructor has returned.
        config.socketAuthenticateConfig.custom = [token] { return std::make_unique<TokenAuthenticator>(token); };
        sockets = std::make_shared<SocketManagementService>(SocketConfigRepository{{config}});
        activation = std::make_shared<ChatActivationManagementService>(sockets, ChatMatchUuid(matchId), &state);
    }
    ChatCommunicationManagementService& Chat() { return *activation->GetCommunicationService(); }
};

// Each test runs against its own chat server process, so no rooms or messages carry over from one
// to the next.
class InGameChatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::Loop::Main().Reset();
        Foundation::ServiceLocator::Clear();
        auto missing = PeersMissing();
        // Missing peer packages fail the test and are named in the message. A fatal failure in
        // SetUp also keeps the test body from running.
        ASSERT_TRUE(missing.empty()) << "missing " << missing;
        // Tokens map to player records. Players 11 and 22 share one profile name on purpose, and
        // 22 has no avatar.
        ASSERT_TRUE(server.Start("chat_server.mjs",
                                 {"--players", R"({"tok-a": {"id": 11, "profile_name": "آرش", "avatar": "av1"},
                                                   "tok-b": {"id": 22, "profile_name": "آرش"},
                                                   "tok-c": {"id": 33, "profile_name": "c"}})"}));
    }
    void TearDown() override
    {
        Foundation::ServiceLocator::Clear();
        Platform::Loop::Main().Reset();
    }
    NodeProcess server;
};

TEST_F(InGameChatTest, MessagesReachEveryJoinedPlayerAndOwnOnesAreKnownById)
{
    // Players a, b and stranger share room m1, while elsewhere uses the stranger's token in room
    // m2.
    ChatPlayer a(server.Port(), "tok-a", "m1.nakama-node-1");
    ChatPlayer b(server.Port(), "tok-b", "m1.nakama-node-1");
    ChatPlayer stranger(server.Port(), "tok-c", "m1.nakama-node-1");  // in the room, but has no seat
    ChatPlayer elsewhere(server.Port(), "tok-c", "m2.nakama-node-1");
    // Nothing is joined before the namespace's "Connect" notice came and the poll saw it.
    EXPECT_FALSE(a.activation->HasJoinedRoom());
    // The sockets are real, so the loop is pumped in real time until all four have joined; a
    // message sent earlier could miss a player.
    ASSERT_TRUE(PumpRealUntil([&] {
        return a.activation->HasJoinedRoom() && b.activation->HasJoinedRoom() && stranger.activation->HasJoinedRoom() &&
               elsewhere.activation->HasJoinedRoom();
    }));
    EXPECT_TRUE(a.activation->GetChatPreparationStatus().IsSocketRead);

    std::vector<std::string> bubbles;
    // Seats pair a user id with a zero-based index, so player 22 at index 1 is shown as seat "2".
    // Each callback records the bubble text shown at that seat.
    std::vector<ChatSeat> seats{{11, 0, "av1", "", "", [&](const std::string& t) { bubbles.push_back("seat1:" + t); }},
                                {22, 1, "", "", "", [&](const std::string& t) { bubbles.push_back("seat2:" + t); }}};
    // The last argument, 11, is the local user's id, which decides which rows count as own
    // messages.
    Panel_InGameChat panel(a.activation, a.activation->GetCommunicationService(), seats, 11);
    EXPECT_FALSE(panel.InputVisible());
    a.activation->ActivateChatService();
    EXPECT_TRUE(panel.InputVisible());

    // A sent message is shown only once the server echoes it.
    panel.OnSendButton("");
    // The empty send just before must leave no trace: the wait below expects exactly one message
    // in the panel and in b's model.
    panel.OnSendButton("سلام");
    EXPECT_TRUE(panel.Rows().empty());
    // Waiting for both sides also fixes the order, since b answers only after the first message
    // has arrived everywhere it is checked.
    ASSERT_TRUE(PumpRealUntil([&] { return panel.Rows().size() == 1 && b.Chat().GetChatModel().Messages().size() == 1; }));
    b.Chat().SendChat({"hello"});
    ASSERT_TRUE(PumpRealUntil([&] { return panel.Rows().size() == 2; }));
    // This reaches a's chat model, which then holds three messages, but its sender id 33 matches
    // no seat of the panel.
    stranger.Chat().SendChat({"who am i"});
    ASSERT_TRUE(PumpRealUntil([&] { return a.Chat().GetChatModel().Messages().size() == 3; }));
    // A little more time, so that a row wrongly added for the third message would show up before
    // the count.
    PumpRealFor(0.2);

    // Both senders are called "آرش": only the id tells the own message apart.
    const auto& rows = panel.Rows();
    ASSERT_EQ(rows.size(), 2u);  // the seatless sender's message is dropped
    EXPECT_TRUE(rows[0].isMyMessage);
    EXPECT_EQ(rows[0].text, "سلام");
    EXPECT_EQ(rows[0].width, ChatMessageView::MyMessageSize);
    EXPECT_FALSE(rows[0].showProfile);
    EXPECT_FALSE(rows[1].isMyMessage);
    EXPECT_EQ(rows[1].padding, ChatMessageView::OpponentMessagePadding);
    EXPECT_EQ(rows[1].seatNumber, "2");
    // One bubble for each seated message, the player's own included, and none for the stranger.
    EXPECT_EQ(bubbles, (std::vector<std::string>{"seat1:سلام", "seat2:hello"}));
    // The avatar comes from the server's player record for tok-a, not from anything the client
    // sent.
    EXPECT_EQ(a.Chat().GetChatModel().Messages()[0].sender.avatar.current, "av1");
    EXPECT_EQ(a.Chat().GetChatModel().Messages()[0].match, "m1");
    // Another match's room heard nothing.
    EXPECT_TRUE(elsewhere.Chat().GetChatModel().Messages().empty());

    // Unread while closed; opening clears the badge.
    EXPECT_EQ(panel.UnreadCount(), 2);
    EXPECT_TRUE(panel.BadgeVisible());
    panel.SetChatVisibale(true);
    EXPECT_FALSE(panel.BadgeVisible());

    // Deactivated: the panel stops listening.
    a.activation->DeactivateChatService();
    EXPECT_FALSE(panel.InputVisible());
    b.Chat().SendChat({"unseen"});
    // The chat model still records the fourth message after deactivation; only the panel's rows
    // stay at two.
    ASSERT_TRUE(PumpRealUntil([&] { return a.Chat().GetChatModel().Messages().size() == 4; }));
    EXPECT_EQ(panel.Rows().size(), 2u);
}

// The second installer is given no socket service, so the first must already have registered one.
TEST_F(InGameChatTest, InstallersBuildTheServicesInTheirOrder)
{
    SocketConfig config;
    config.id = ChatActivationManagementService::CHAT_SOCKET_ID;
    config.socketBaseConfig.serverUri = "http://127.0.0.1:" + std::to_string(server.Port());
    config.socketAuthenticateConfig.custom = [] { return std::make_unique<TokenAuthenticator>("tok-a"); };
    BoardGame::Logic::GameStateDataManager state;
    SocketManagementServiceInstaller(SocketConfigRepository{{config}}).Install();
    ChatActivationManagementServiceInstaller("m9.nakama-node-1", &state).Install();
    auto activation = Foundation::ServiceLocator::TryFind<IChatActivationManagementService>();
    ASSERT_TRUE(activation);
    EXPECT_TRUE(Foundation::ServiceLocator::TryFind<IChatCommunicationManagementService>());
    ASSERT_TRUE(PumpRealUntil([&] { return activation->GetChatPreparationStatus().IsSocketRead; }));
    {
        // The panel's end disposes the activation service and takes it out of the locator.
        Panel_InGameChat panel(activation, Foundation::ServiceLocator::TryFind<IChatCommunicationManagementService>(), {}, 11);
    }
    // The local activation pointer still owns its object here, so these checks are about the
    // locator's entries and not about the object's lifetime.
    EXPECT_FALSE(Foundation::ServiceLocator::TryFind<IChatCommunicationManagementService>());
    EXPECT_FALSE(Foundation::ServiceLocator::TryFind<IChatActivationManagementService>());
}

// The backup is taken while the chat is active and restored after it was switched off, so the
// service must read active again from the restored state.
TEST_F(InGameChatTest, ActivationStateIsBackedUpWithTheMatch)
{
    ChatPlayer a(server.Port(), "tok-a", "m1");
    a.activation->ActivateChatService();
    std::string backup = a.state.BackupAllData();
    a.activation->DeactivateChatService();
    ASSERT_TRUE(a.state.RestoreAllData(backup));
    EXPECT_TRUE(a.activation->GetActivationModel().IsChatServiceActive());

    // Disposed before the socket connected: no room is joined later.
    a.activation->Dispose();
    // Long enough for the socket to connect if it were still wanted, so a late join would be seen.
    PumpRealFor(0.6);
    EXPECT_FALSE(a.activation->HasJoinedRoom());
}

// The match commands switch the chat through the registered activation service; offline,
// with none registered, there is nothing to switch.
TEST_F(InGameChatTest, MatchCommandsSwitchTheRegisteredChat)
{
    // SetUp cleared the locator, so nothing is registered yet.
    EXPECT_EQ(BoardGame::Logic::FindMatchChatSwitch(), nullptr);
    ChatPlayer a(server.Port(), "tok-a", "m1");
    Foundation::ServiceLocator::Register(a.activation);
    auto* chat = BoardGame::Logic::FindMatchChatSwitch();
    // The lookup has to give the very same object, seen through its match-side interface; the cast
    // makes the two pointer types comparable.
    ASSERT_EQ(chat, static_cast<BoardGame::Logic::IMatchChatSwitch*>(a.activation.get()));
    int changes = 0;
    // The callback refers to a local counter, so it is unregistered below before that counter goes
    // out of scope.
    const int handle = a.activation->RegisterActivationStateChanged([&](const ChatActivationModel&) { ++changes; });
    chat->SetMatchChatActive(true);
    EXPECT_TRUE(a.activation->GetActivationModel().IsChatServiceActive());
    EXPECT_TRUE(chat->IsMatchChatActive());
    chat->SetMatchChatActive(false);
    EXPECT_FALSE(a.activation->GetActivationModel().IsChatServiceActive());
    EXPECT_EQ(changes, 2) << "the panel hears each switch";
    a.activation->UnregisterActivationStateChanged(handle);
    // Taken out by hand because the registration shares ownership: the service could otherwise
    // outlive player a, whose state member it points to.
    Foundation::ServiceLocator::UnRegisterInstance(a.activation.get());
}

TEST_F(InGameChatTest, AfterTheChatServerRestartsTheRoomIsJoinedAgain)
{
    // The port is kept because both clients have it fixed in their server address; a restart on
    // another port would never be found.
    int port = server.Port();
    ChatPlayer a(port, "tok-a", "m1");
    ChatPlayer b(port, "tok-b", "m1");
    ASSERT_TRUE(PumpRealUntil([&] { return a.activation->HasJoinedRoom() && b.activation->HasJoinedRoom(); }));
    server.Stop();
    // Gives the clients time to notice the lost connection before the new server comes up.
    PumpRealFor(0.3);
    ASSERT_TRUE(server.Start("chat_server.mjs", {"--port", std::to_string(port), "--players",
                                                 R"({"tok-a": {"id": 11, "profile_name": "a"}, "tok-b": {"id": 22, "profile_name": "b"}})"}));
    // The new chat server knows no rooms: both clients join again once reconnected.
    bool heard = false;
    // A message sent before both clients are back in the room can be lost, so one send is not
    // enough. Each try waits up to 1.5 s and eight tries bound the test at about 12 s.
    auto resend = [&] {
        a.Chat().SendChat({"again"});
        return PumpRealUntil([&] { return b.Chat().GetChatModel().Messages().size() == 1; }, 1.5);
    };
    for (int i = 0; i < 8 && !heard; ++i) heard = resend();
    ASSERT_TRUE(heard);
    EXPECT_EQ(b.Chat().GetChatModel().Messages()[0].message, "again");
}

// Needs no server: the checks concern only which socket objects the service hands out, not whether
// they connect.
TEST(SocketManagementServiceTest, SocketsAreBuiltOnceByIdAndRebuiltAfterClosing)
{
    SocketConfig config;
    config.id = "InGameChat";
    config.socketBaseConfig.serverUri = "http://127.0.0.1:9";
    SocketManagementService service(SocketConfigRepository{{config}});
    auto first = service.GetSocket("InGameChat");
    ASSERT_TRUE(first);
    EXPECT_EQ(service.GetSocket("InGameChat"), first);
    EXPECT_TRUE(service.CloseSocket("InGameChat"));
    auto second = service.GetSocket("InGameChat");
    // The closed socket is still held by first, so its address cannot be reused and different
    // pointers really mean a new object.
    EXPECT_NE(second, first);
    // An id without a configuration gives null or false; no socket is made up for it.
    EXPECT_FALSE(service.GetSocket("Unknown"));
    EXPECT_FALSE(service.OpenSocket("Unknown"));
    EXPECT_FALSE(service.CloseSocket("Unknown"));
    service.CloseAllSockets();
    // False now, although the id is configured: closing reports whether there was a socket to
    // close.
    EXPECT_FALSE(service.CloseSocket("InGameChat"));
}

TEST(ChatRecordsTest, MessagesAndDatesDecodeStrictly)
{
    auto ok = ChatMessage::Decode(SioJson::parse(
        R"({"id":"x","message":"m","date":"2026-12-31T04:30:00.250Z","sender":{"profile_name":"p","id":5,"avatar":{"current":"a"}},"match":"m1"})"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->sender.id, 5);
    // The same instant written twice: 08:00 at offset +03:30 is 04:30 UTC, and the fractions .25
    // and .250 are equal.
    EXPECT_EQ(ParseIsoUtc("2026-12-31T04:30:00.250Z"), ParseIsoUtc("2026-12-31T08:00:00.25+03:30"));
    // One day after the epoch is 24 * 3600 = 86400 seconds.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(ParseIsoUtc("1970-01-02T00:00:00Z")->time_since_epoch()).count(), 86400);
    // In turn: empty text, month 13, 30 February, a blank instead of T, a point without digits, a
    // one-digit offset hour and trailing text. Each must give no value, not a corrected date.
    for (const char* bad : {"", "2026-13-01T00:00:00Z", "2026-02-30T00:00:00Z", "2026-01-01 00:00:00Z", "2026-01-01T00:00:00.Z",
                            "2026-01-01T00:00:00+3:30", "2026-01-01T00:00:00Zjunk"})
        EXPECT_FALSE(ParseIsoUtc(bad)) << bad;
    // A sender id given as text, a date that is none, a missing sender, and an array instead of an
    // object each reject the whole message.
    for (const char* bad : {R"({"id":"x","message":"m","date":"2026-12-31T04:30:00Z","sender":{"profile_name":"p","id":"5"},"match":"m1"})",
                            R"({"id":"x","message":"m","date":"yesterday","sender":{"profile_name":"p","id":5},"match":"m1"})",
                            R"({"id":"x","message":"m","date":"2026-12-31T04:30:00Z","match":"m1"})", R"([1])"})
        EXPECT_FALSE(ChatMessage::Decode(SioJson::parse(bad))) << bad;
    EXPECT_EQ(ChatMatchUuid("abc.nakama-node-1"), "abc");
}

// The text has five characters but nine UTF-8 bytes, since each of its four letters takes two.
// Five asterisks therefore show that masking counts characters, not bytes.
TEST(ChatRecordsTest, ReportingMasksEveryCharacter)
{
    ChatMessage m;
    m.message = "سلام!";
    // This test has no fixture, so it clears the shared loop itself before the presenter schedules
    // its timed steps.
    Platform::Loop::Main().Reset();
    ChatMessageView v = ChatMessageView::Setup(m, ChatSeat{}, 1);
    ChatMessagePresenter presenter(v);
    // The icon only opens the confirmation; the text is masked once that is confirmed.
    presenter.OnReportIcon();
    EXPECT_TRUE(presenter.confirmationVisible);
    presenter.OnConfirm();
    EXPECT_EQ(presenter.row.text, "*****");
    // After 0.25 s the confirmation and the report button are gone and the toast is up.
    Platform::Loop::Main().Advance(0.25, 0.05);
    EXPECT_FALSE(presenter.confirmationVisible);
    EXPECT_FALSE(presenter.reportButtonVisible);
    EXPECT_TRUE(presenter.toastVisible);
    // 1.65 s after the confirmation the toast has closed by itself.
    Platform::Loop::Main().Advance(1.4, 0.05);
    EXPECT_FALSE(presenter.toastVisible);
}

}  // namespace

namespace {

TEST(PlayerChatBubbleTest, OpensWithTheMessageAndClosesAfterItsPause)
{
    Platform::Loop::Main().Reset();
    Platform::Ui::Widget seat("seat");
    auto& bubble = seat.Add<Platform::Ui::Widget>("bubble");
    auto& text = bubble.Add<Platform::Ui::Text>("text");
    // Starts closed at scale 0 on both axes, so any size seen later comes from the opening tween.
    bubble.Rect().localScale = {0, 0, 1};
    {
        EssentialServices::Network::Chat::PlayerChatBubbleOption option(bubble, text);
        // Opening ends at 0.2 s, the pause at 1.2 s and the closing at 1.5 s. The steps below look
        // at 0.25 s (open), 1.15 s (still paused) and 1.65 s (closed).
        option.openingTime = 0.2;
        option.delay = 1.0;
        option.closeingTime = 0.3;
        // Different end values for the two axes would expose a mix-up of x and y.
        option.endX = 1.2f;
        option.endY = 0.8f;
        option.inEase = option.outEase = Platform::Ui::Ease::Linear;
        option.Setup("سلام");
        EXPECT_EQ(text.GetText(), "سلام");
        Platform::Loop::Main().Advance(0.25, 0.05);
        EXPECT_FLOAT_EQ(bubble.Rect().localScale.x, 1.2f);
        EXPECT_FLOAT_EQ(bubble.Rect().localScale.y, 0.8f);
        Platform::Loop::Main().Advance(0.9, 0.05);
        EXPECT_FLOAT_EQ(bubble.Rect().localScale.x, 1.2f) << "still open during the pause";
        Platform::Loop::Main().Advance(0.5, 0.05);
        EXPECT_FLOAT_EQ(bubble.Rect().localScale.x, 0.0f);
        EXPECT_FLOAT_EQ(bubble.Rect().localScale.y, 0.0f);
        option.Setup("again");  // destroyed mid-opening below: its tweens stop with it
        Platform::Loop::Main().Advance(0.05, 0.05);
    }
    // The widgets outlive the option, so the loop runs on here past the time its opening would
    // have needed.
    Platform::Loop::Main().Advance(0.5, 0.05);
    Platform::Loop::Main().Reset();
}

}  // namespace

namespace {

// The authenticator is created once and asked twice. The second payload carries the changed token,
// so the token is read from the registered data manager on each request and not stored at
// creation.
TEST(SocketAuthenticatorTest, CustomPayloadCarriesTheAccessTokenOfTheMoment)
{
    Foundation::ServiceLocator::Clear();
    // The process id keeps test processes that run at the same time out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("pv-chat-auth-" + std::to_string(::getpid()));
    Platform::SetDataFolder(folder);
    Platform::ResetDefaultStores();
    auto data = std::make_shared<Foundation::DataManager>();
    Foundation::ServiceLocator::Register(data);
    data->SetValueForFieldOfType<Foundation::DataFields::AccessToken>("first");
    auto auth = SocketAuthenticateConfig{}.GetAuthenticator();
    EXPECT_EQ(auth->GetAuthPayload(SioJson()), (SioJson{{"token", "first"}}));
    data->SetValueForFieldOfType<Foundation::DataFields::AccessToken>("refreshed");
    EXPECT_EQ(auth->GetAuthPayload(SioJson()), (SioJson{{"token", "refreshed"}}));
    SocketAuthenticateConfig plain;
    // This kind hands the given payload back unchanged and adds no token.
    plain.kind = SocketAuthenticateConfig::Kind::MiddleWare;
    EXPECT_EQ(plain.GetAuthenticator()->GetAuthPayload(SioJson{{"a", 1}}), (SioJson{{"a", 1}}));
    // The locator's reference and then the local one are dropped, so the data manager is released
    // before its folder is removed.
    Foundation::ServiceLocator::Clear();
    data.reset();
    Platform::ResetDefaultStores();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace
