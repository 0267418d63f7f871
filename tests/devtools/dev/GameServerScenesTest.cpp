// Developer builds only: the game-server test scenes against the local game server.
#include <gtest/gtest.h>

#include "devtools/dev/scenes/GameServerScenes.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "net/NakamaManager.h"
#include "platform/core/Debug.h"
#include "platform/io/PreferenceStore.h"
#include "tests/servers/GameServerTestSupport.h"

namespace {

using namespace GameServerTesting;
using namespace Devtools::Dev;

// Plays two connected users through the game-server test scenes: one makes a match, the other
// joins it by id, and states sent by the first arrive at the second. Player builds a connected
// manager per name, the meta controllers do the match making, and the gameplay view sends states
// on a timer or on key presses. The steps build on each other, since the view's send count and
// timer carry over from one key press to the next.
class GameServerScenes : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        Platform::SetDataFolder(folder_ / "data");
        Platform::ResetDefaultStores();
        Foundation::ServiceLocator::Clear();
        auto data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
    }
    void TearDown() override {
        Foundation::ServiceLocator::Clear();
        GameServerFixture::TearDown();
        Platform::ResetDefaultStores();
    }
    // Returns a player that is already connected. Name and device id both derive from the
    // argument, so "host" and "guest" count as different users. A failed connection is reported
    // through EXPECT, so the manager is still returned and the calling test goes on.
    std::unique_ptr<Nakama_FakeGameManager> Player(const std::string& name) {
        auto p = std::make_unique<Nakama_FakeGameManager>(GameServerSettings{"http", "127.0.0.1", int(options_.port), "test-key"});
        p->nakama->SetCredentials({name});
        p->nakama->deviceIdProvider = [name] { return "device-of-" + name; };
        std::optional<bool> ok;
        p->nakama->Connect([&](bool r) { ok = r; });
        EXPECT_TRUE(PumpUntil([&] { return ok.has_value(); }) && *ok);
        return p;
    }
};

TEST_F(GameServerScenes, APlayerMakesAMatchAnotherJoinsAndRandomStatesArrive) {
    Platform::LogCapture capture;
    auto host = Player("host");
    auto guest = Player("guest");
    EXPECT_TRUE(capture.Contains("[Nakama_FakeGameManager]: Initiated ServiceLocator and NakamaManager"));
    Nakama_TestMetaController hostMeta(*host->nakama), guestMeta(*guest->nakama);
    std::optional<std::string> created, joined;
    hostMeta.MakeMatch([&](const std::string& id) { created = id; });
    ASSERT_TRUE(PumpUntil([&] { return created.has_value(); }));
    ASSERT_FALSE(created->empty());
    // The guest joins by the id the host's callback delivered, which is why creation must have
    // finished and the id must not be empty.
    guestMeta.JoinMatch(*created, [&](const std::string& id) { joined = id; });
    ASSERT_TRUE(PumpUntil([&] { return joined.has_value(); }));
    EXPECT_EQ(*joined, *created);
    EXPECT_EQ(hostMeta.GetMatchmakedMatchID(), "");  // made by hand, not matchmade

    std::vector<std::pair<int, int>> asked;
    // Stands in for the random source: it records each range asked for and answers 42 for the
    // range starting at 30, else 7. That makes the sent text predictable.
    Nakama_TestGameplayView view(*host->nakama, [&](int lo, int hi) {
        asked.emplace_back(lo, hi);
        return lo == 30 ? 42 : 7;
    });
    Keyboard keys;
    view.Update(0.1f, keys);
    EXPECT_EQ(view.matchStateSendStatusText, "NOT sending match status");
    keys.Press(KeyCode::C);
    view.Update(0.1f, keys);
    // Ending the frame closes the key press, so the updates that follow run on the timer and not
    // on a fresh C.
    keys.EndFrame();
    EXPECT_EQ(view.matchStateSendStatusText, "Sending match status");
    for (int i = 0; i < 4; ++i) view.Update(0.1f, keys);  // the send timer runs out on the fifth frame
    EXPECT_EQ(view.sent, 1);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{30, 299}, {2, 1999}}));
    // The answers 42 and 7 come back as "42~~ test state 7" in the log once the message has
    // travelled through the server.
    ASSERT_TRUE(PumpUntil([&] { return capture.Contains("[Nakama_FakeGameManager]: ReceivedMessage // 42~~ test state 7"); }));
    keys.Press(KeyCode::V);
    // V switches sending off: a whole second passes, longer than the timer needed before, and the
    // count stays at 1.
    view.Update(1.0f, keys);
    keys.EndFrame();
    EXPECT_EQ(view.sent, 1);
    for (int i = 0; i < 30; ++i) view.Update(0.1f, keys);
    EXPECT_FALSE(view.agentTypeText.empty());  // refreshed every three seconds
    keys.Press(KeyCode::B);
    // With periodic sending off and a step of just 0.01 seconds, the second send can come only
    // from the B key.
    view.Update(0.01f, keys);
    EXPECT_EQ(view.sent, 2);
}

}  // namespace
