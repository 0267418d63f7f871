// Developer builds only: the dummy meta screen against the local game server.
#include <gtest/gtest.h>

#include "devtools/dev/scenes/DummyMetaUIManager.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "foundation/Utility.h"
#include "net/NakamaManager.h"
#include "net/NakamaMatchmaker.h"
#include "net/NakamaServicesUtility_PrefsKeyManager.h"
#include "platform/core/Debug.h"
#include "platform/io/PreferenceStore.h"
#include "tests/servers/GameServerTestSupport.h"

namespace {

using namespace GameServerTesting;
using Devtools::Dev::DummyMetaUIManager;
namespace Fields = Foundation::DataFields;

// Drives the dummy meta screen against a game server on the loopback address, and checks its
// server-time parser on its own. Each fixture test resets the preference stores, the service
// locator and the server time, then registers one DataManager before a screen is built. Server
// replies arrive while the test pumps, so a test waits for the screen's flags and looks at the
// buttons only afterwards. The stored match id decides which button opens: none gives find, an
// alive one gives rejoin.
class DummyMeta : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        // The data folder moves to this fixture's own folder before the stores are reset, so
        // stores used after the reset do not work on the earlier folder.
        Platform::SetDataFolder(folder_ / "data");
        Platform::ResetDefaultStores();
        Foundation::ServiceLocator::Clear();
        Foundation::Utility::ResetServerTime();
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        data->SetValueForFieldOfType<Fields::DeviceID>("device-dummy-meta");
        data->SetValueForFieldOfType<Fields::UUID>("uuid-dummy");
    }
    void TearDown() override {
        Foundation::ServiceLocator::Clear();
        Foundation::Utility::ResetServerTime();
        data.reset();
        GameServerFixture::TearDown();
        Platform::ResetDefaultStores();
    }
    Devtools::Dev::GameServerSettings Server() const { return {"http", "127.0.0.1", int(options_.port), "test-key"}; }
    std::shared_ptr<Foundation::DataManager> data;
};

TEST_F(DummyMeta, WithNoStoredMatchItOffersFindAndSyncsTheServerTime) {
    // The id is kept in preferences, so it is removed explicitly before the screen starts and
    // checks it.
    EssentialServices::Network::NakamaServicesUtility_PrefsKeyManager::Remove_LastOngoingMatchId();
    Platform::LogCapture capture;
    DummyMetaUIManager screen(Server());
    screen.Start();
    // The match check and the time sync set separate flags, so both are awaited before anything is
    // asserted.
    ASSERT_TRUE(PumpUntil([&] { return screen.checked && screen.timeSynced; }));
    EXPECT_TRUE(screen.findMatchButton->interactable);
    EXPECT_FALSE(screen.rejoinMatchButton->interactable);
    EXPECT_TRUE(Foundation::Utility::IsServerTimeKnown());
    EXPECT_TRUE(capture.Contains("sdsdsd: "));
    screen.Update();
    EXPECT_EQ(screen.nakamaStatusText->GetText(), "Connected");
    // The key handed over in Server() must not turn up in any captured log line.
    for (const auto& line : capture.Lines()) EXPECT_EQ(line.text.find("test-key"), std::string::npos) << line.text;
}

TEST_F(DummyMeta, AnAliveStoredMatchOffersRejoin) {
    // Another player makes a match; its id is the stored unfinished one.
    EssentialServices::Network::NakamaManager other(false, false);
    other.SetClientSettings({"http", "127.0.0.1", int(options_.port), "test-key"});
    other.SetCredentials({"other"});
    // A separate device id makes this connection a different player from the one the screen uses.
    other.deviceIdProvider = [] { return "device-of-other"; };
    std::optional<bool> connected;
    other.Connect([&](bool ok) { connected = ok; });
    // The && reads *connected only after the pump has reported a value, so an empty optional is
    // not dereferenced on a timeout.
    ASSERT_TRUE(PumpUntil([&] { return connected.has_value(); }) && *connected);
    std::optional<Platform::Result<std::string>> made;
    other.GetMatchmaker().CreateMatch([&](Platform::Result<std::string> r) { made = std::move(r); });
    ASSERT_TRUE(PumpUntil([&] { return made.has_value(); }));
    ASSERT_TRUE(made->IsOk()) << made->Error();
    EssentialServices::Network::NakamaServicesUtility_PrefsKeyManager::Set_LastOngoingMatchId(other.GetMatchmaker().GetMatchID());

    DummyMetaUIManager screen(Server());
    screen.Start();
    ASSERT_TRUE(PumpUntil([&] { return screen.checked; }));
    EXPECT_TRUE(screen.rejoinMatchButton->interactable);
    EXPECT_FALSE(screen.findMatchButton->interactable);
}

TEST(DummyMetaServerTime, RawTimeIsReadFromTheBracketedReplyOrNothingIsStored) {
    Platform::LogCapture capture;
    EXPECT_EQ(DummyMetaUIManager::ReadServerTime(R"([{"raw_time": 1798761600}])"), 1798761600);
    EXPECT_EQ(DummyMetaUIManager::ReadServerTime(R"({"raw_time": 5})"), 5);
    // The four bad replies are a missing field, an empty array, text that is not JSON, and a
    // number given as a string. Each gives no value and logs one error, hence the count of 4
    // below; the two good replies add none.
    for (const char* reply : {R"([{"time": 5}])", "[]", "not json", R"({"raw_time": "5"})"})
        EXPECT_EQ(DummyMetaUIManager::ReadServerTime(reply), std::nullopt) << reply;
    EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 4u);
}

}  // namespace
