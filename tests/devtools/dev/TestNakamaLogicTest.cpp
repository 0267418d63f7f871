// Developer builds only: the match-logic bootstrap connects to the game server, retrying.
#include <gtest/gtest.h>

#include "devtools/dev/scenes/TestNakamaLogic.h"
#include "foundation/ServiceLocator.h"
#include "match/engine/MatchServices.h"
#include "net/NakamaManager.h"
#include "net/voice/VoiceChatServices.h"
#include "platform/core/Debug.h"
#include "platform/io/PreferenceStore.h"
#include "tests/servers/GameServerTestSupport.h"

namespace {

using namespace GameServerTesting;
using Devtools::Dev::TestNakamaLogic;

class NakamaLogic : public GameServerFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because folder_ belongs to it. The stores are reset after
        // the folder is chosen, so that they start from this test's own data.
        GameServerFixture::SetUp();
        Platform::SetDataFolder(folder_ / "data");
        Platform::ResetDefaultStores();
    }
    void TearDown() override {
        // The registered services are let go before the base fixture takes its side down, and the
        // process-wide locator is left empty for the next test.
        Foundation::ServiceLocator::Clear();
        GameServerFixture::TearDown();
        Platform::ResetDefaultStores();
    }
    Devtools::Dev::DeveloperSettings Settings() const {
        Devtools::Dev::DeveloperSettings s;
        s.logicGameServer = {"http", "127.0.0.1", int(options_.port), "test-key"};
        s.voice = {"https://voice.test", "voice.test", "issuer-fixture", "secret-fixture", "user-fixture"};
        return s;
    }
};

TEST_F(NakamaLogic, RegistersTheMatchServicesAndConnects) {
    Platform::LogCapture capture;
    TestNakamaLogic logic(Settings());
    EXPECT_TRUE(Foundation::ServiceLocator::TryFind<BoardGame::Logic::GameManager>());
    EXPECT_EQ(Foundation::ServiceLocator::TryFind<EssentialServices::Network::NakamaManager>(), logic.nakama);
    EXPECT_TRUE(capture.Contains("its Android") && capture.Contains("vivox registered") && capture.Contains("vivox setup"));
    EXPECT_EQ(logic.permissionsRequested, std::vector<std::string>{"android.permission.RECORD_AUDIO"});
    logic.ConnectToServer();
    ASSERT_TRUE(PumpUntil([&] { return logic.IsConnected(); }, 10));
    // Counted once the connection is up. In the next 0.6 seconds one more attempt is tolerated,
    // but a routine that kept looping would go past that.
    const int attempts = logic.connectAttempts;
    PumpFor(0.6);
    EXPECT_LE(logic.connectAttempts, attempts + 1);  // once connected the routine ends
    for (const auto& line : capture.Lines()) EXPECT_EQ(line.text.find("secret-fixture"), std::string::npos) << line.text;
}

TEST_F(NakamaLogic, KeepsTryingWhileTheServerIsAway) {
    // Copied while the server is still up, so that the client is aimed at the port where the
    // server will return.
    const int port = options_.port;
    server_->Stop();
    server_.reset();
    auto settings = Settings();
    settings.logicGameServer.port = port;
    TestNakamaLogic logic(settings);
    // Set before connecting, so that the short policy already holds for the first attempt and
    // failures come quickly.
    logic.nakama->SetRetryPolicy({1, 0.01, 0.01});
    logic.ConnectToServer();
    // A third attempt can only come from the routine starting over after failures, which is what
    // must later find the restarted server without a new call to ConnectToServer.
    ASSERT_TRUE(PumpUntil([&] { return logic.connectAttempts >= 3; }, 10));
    EXPECT_FALSE(logic.IsConnected());
    StartServer();  // the same port is free again
    ASSERT_TRUE(PumpUntil([&] { return logic.IsConnected(); }, 10));
}

}  // namespace
