/*
 * Checks how a gameplay session is filled, started and torn down around KovraMetaGameplayPort,
 * without a real game or voice server. Room players are joined with presence rows to make seats,
 * and server time replies are parsed on their own. The session tests share a fixture that puts a
 * DataManager into the global ServiceLocator; the port reads its settings from there and registers
 * its managers there, so lookups in the locator show what a setup or teardown did. Callbacks
 * arrive while the test ticks the main loop by hand, so a test that waits for one has to keep
 * ticking.
 */
#include <gtest/gtest.h>

#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "foundation/Utility.h"
#include "net/KovraMetaGameplayPort.h"
#include "net/NakamaManager.h"
#include "net/NakamaMatchPresenceManager.h"
#include "net/voice/VoiceStandIns.h"
#include "tests/EventCount.h"
#include "ui/LoadingOverlay.h"
#include "ui/Moderator.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/io/PreferenceStore.h"

#include <unistd.h>

#include <filesystem>

using namespace EssentialServices::Network;
namespace Fields = Foundation::DataFields;

namespace {

// The avatar id is built from the uuid, so "av-acc-a" in a seat proves that the cosmetics came
// from the same room player as the name.
RoomPlayerData Player(const std::string& uuid, const std::string& name, int64_t id)
{
    RoomPlayerData p;
    p.uuid = uuid;
    p.profileName = name;
    p.avatarId = "av-" + uuid;
    p.frameId = "fr";
    p.plaqueId = "pl";
    p.id = id;
    return p;
}

// Feeds the JSON through the manager's own update callback, so the rows pass the same parsing as a
// presence update would.
NakamaMatchPresenceManager Table(const std::string& json)
{
    NakamaMatchPresenceManager presences(false);
    presences.NakamaMatchPresenceUpdateCallback(json);
    return presences;
}

// The account id is in user_username, not in user_id, and the rows run in the opposite order to
// the room list below. Seats built in room order or matched on user_id would therefore fail the
// checks.
const char* kTwoRows =
    R"([{"user_id":"u1","user_username":"acc-b","logical_id":0,"user_stat":2},)"
    R"({"user_id":"u2","user_username":"acc-a","logical_id":1,"user_stat":1}])";

TEST(MetaGameplayDataHolderTest, SeatsFollowThePresenceTableWithAccountIdsAndAreRebuiltOnEveryCall)
{
    auto presences = Table(kTwoRows);
    KovraMetaGameplayDataHolder holder;
    std::vector<RoomPlayerData> room{Player("acc-a", "Ana", 11), Player("acc-b", "", 12)};
    ASSERT_TRUE(holder.FillIngamePlayerData(room, presences));
    // Repeats the call with the same input, since the holder has to start from empty lists each
    // time; appending would give four seats.
    ASSERT_TRUE(holder.FillIngamePlayerData(room, presences));
    const auto& seats = holder.GetPlayersData();
    ASSERT_EQ(seats.size(), 2u) << "a second call must not append a second set";
    ASSERT_EQ(holder.GetUsersSmallData().size(), 2u);
    EXPECT_EQ(seats[0].uuid, "acc-b") << "the seat carries the player's account id";
    // Taken from the row's logical_id, whereas serverId below is the room player's numeric id as
    // text: acc-b gives 0 and "12".
    EXPECT_EQ(seats[0].userId, 0);
    // An empty profile name is replaced by a placeholder, so the seat is never shown without a
    // name.
    EXPECT_EQ(seats[0].playerName, "ناشناس");
    EXPECT_EQ(seats[0].serverId, "12");
    EXPECT_EQ(seats[1].uuid, "acc-a");
    EXPECT_EQ(seats[1].playerName, "Ana");
    EXPECT_EQ(seats[1].CosmeticProfileData.avatar.imageId, "av-acc-a");
    EXPECT_EQ(holder.GetUsersSmallData()[1].username, "1");
    EXPECT_EQ(holder.GetUsersSmallData()[1].level, 1);
    EXPECT_EQ(holder.GetUsersSmallData()[1].uuid, "acc-a");

    // A table row without a room player: refused, nothing half-filled.
    EXPECT_FALSE(holder.FillIngamePlayerData({Player("acc-a", "Ana", 11)}, presences));
    // The row for acc-b finds no match in the one-player room. The two seats of the earlier
    // successful calls must go as well, so a caller that ignores the false result can't read stale
    // players.
    EXPECT_TRUE(holder.GetPlayersData().empty());
}

TEST(MetaGameplayPortTest, ServerTimeReplies)
{
    // The object may come bare or wrapped in an array. A missing field yields the number 0, but
    // text that isn't JSON or a value of the wrong type yields nullopt, so callers can tell a zero
    // time from an unreadable reply.
    EXPECT_EQ(KovraMetaGameplayPort::ParseServerTime(R"([{"raw_time":1767139200}])"), 1767139200);
    EXPECT_EQ(KovraMetaGameplayPort::ParseServerTime(R"({"other":1})"), 0) << "absent raw_time counts as 0";
    EXPECT_EQ(KovraMetaGameplayPort::ParseServerTime("not json"), std::nullopt);
    EXPECT_EQ(KovraMetaGameplayPort::ParseServerTime(R"({"raw_time":"x"})"), std::nullopt);
}

// Gives each test an empty locator, a reset loop and its own data folder, because all three are
// process-wide and would otherwise carry state from one test to the next.
class MetaGameplayPortSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() / ("pv-port-" + std::to_string(getpid()));
        Platform::SetDataFolder(folder_);
        Platform::ResetDefaultStores();
        Foundation::ServiceLocator::Clear();
        Platform::Loop::Main().Reset();
        data_ = std::make_shared<Foundation::DataManager>();
        // The locator and data_ hold the same object, so values a test sets later through data_
        // are what the port reads.
        Foundation::ServiceLocator::Register(data_);
        data_->SetValueForFieldOfType<Fields::UUID>("acc-x");
        data_->SetValueForFieldOfType<Fields::NakamaIP>("127.0.0.1");
        data_->SetValueForFieldOfType<Fields::NakamaPort>(1);  // nothing listens there
        data_->SetValueForFieldOfType<Fields::MatchTypeID>(2);
        data_->SetValueForFieldOfType<Fields::AgeClassificationCode>(2);
        // The wins add up to 2 + 1 = 3, which just reaches the minimum of 3 set below. Neither
        // side reaches it alone, so the experienced flag shows that both are counted.
        data_->SetValueForFieldOfType<Fields::PlayerWinsAsLiberal>(2);
        data_->SetValueForFieldOfType<Fields::PlayerWinsAsFascist>(1);
        data_->SetValueForFieldOfType<Fields::MinMatchCountForExperienceForMatchmaking>(3);
    }
    void TearDown() override
    {
        // Services go first, while the loop and stores they may use still exist; the folder is
        // removed last.
        Foundation::ServiceLocator::Clear();
        Platform::Loop::Main().Reset();
        Platform::ResetDefaultStores();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
    std::shared_ptr<Foundation::DataManager> data_;
};

// Walks one port through several sessions in a row. The steps depend on each other: the match id
// cached for the rejoin is the one that the later teardowns must keep or drop.
TEST_F(MetaGameplayPortSessionTest, SettingsRejoinFailureAndTeardownWithoutVoice)
{
    KovraMetaGameplayPort port;
    // Only match type 2, the one the fixture stores, gets seats. Asking for another type would
    // give 0 and 0 instead of 6 and 9.
    port.matchTypeSeats = [](int id) { return MatchTypeSeats{id == 2 ? 6 : 0, id == 2 ? 9 : 0}; };
    port.SetupANewGameplaySession(false);
    ASSERT_TRUE(port.gameplaySessionIsSetuppedSuccessfully);
    ASSERT_TRUE(Foundation::ServiceLocator::TryFind<NakamaManager>());
    const auto settings = port.BuildMatchSettings();
    EXPECT_EQ(settings.minLobbySize, 6);
    EXPECT_EQ(settings.maxLobbySize, 9);
    EXPECT_TRUE(settings.isPlayerOverAge);
    EXPECT_TRUE(settings.isPlayerExperienced) << "wins on both sides count";

    EXPECT_TRUE(Foundation::ServiceLocator::TryFind<Moderator>());

    // The server cannot be reached: the caller still hears of the failed rejoin, and the
    // loading overlay of the rejoin goes.
    auto overlay = std::make_shared<LoadingOverlay>();
    Foundation::ServiceLocator::Register(overlay);
    overlay->StartShowingLoadingOverlay("rejoining");
    // Tiny retry values let the connection give up within the waiting loop below.
    port.Manager()->SetRetryPolicy({1, 0.01, 0.01});
    data_->SetValueForFieldOfType<Fields::LastMatchID>("m1.nakama-node-1");
    // Left empty until the callback runs, so "never called" and "called with false" stay distinct.
    std::optional<bool> rejoined;
    port.RejoinPreviousMatch("m1.nakama-node-1", [&](bool ok) { rejoined = ok; });
    // Ticks at most 500 times by 0.01, 5 seconds of loop time, and stops as soon as the callback
    // has run, so a lost callback fails the test instead of hanging it.
    for (int i = 0; i < 500 && !rejoined; ++i) Platform::Loop::Main().Tick(0.01);
    ASSERT_TRUE(rejoined.has_value()) << "a failed rejoin must call back";
    EXPECT_FALSE(*rejoined);
    EXPECT_EQ(overlay->HolderCount(), 0u);

    // No voice provider was set up; the teardown must not look for one by force. The id stays.
    EXPECT_NO_THROW(port.TerminateGameplaySession(false));
    EXPECT_FALSE(port.gameplaySessionIsSetuppedSuccessfully);
    EXPECT_FALSE(Foundation::ServiceLocator::TryFind<NakamaManager>());
    EXPECT_FALSE(Foundation::ServiceLocator::TryFind<Moderator>());
    // Passing false to the teardown keeps the cached match id, so the player can still rejoin; the
    // next round passes true and the id is dropped.
    EXPECT_TRUE(port.DoesUserHaveOngoingMatchIdCached());

    port.SetupANewGameplaySession(false);
    port.TerminateGameplaySession(true);
    EXPECT_FALSE(port.DoesUserHaveOngoingMatchIdCached());

    // The shorter teardown keeps the game-server client; the next session replaces it.
    port.SetupANewGameplaySession(false);
    // Holding this pointer keeps the old manager alive, so the new one can't reuse its address and
    // the inequality below is meaningful.
    const auto first = port.Manager();
    port.TerminateGameplayPhoton(false);
    EXPECT_EQ(Foundation::ServiceLocator::TryFind<NakamaManager>(), first);
    port.SetupANewGameplaySession(false);
    EXPECT_NE(port.Manager(), first);
    // Setting up again over a kept client must replace the registration, not add to it: exactly
    // one manager and one moderator remain.
    EXPECT_EQ(Foundation::ServiceLocator::FindAll<NakamaManager>(), std::vector<std::shared_ptr<NakamaManager>>{port.Manager()});
    EXPECT_EQ(Foundation::ServiceLocator::FindAll<Moderator>().size(), 1u);
    port.TerminateGameplaySession(false);
    EXPECT_FALSE(Foundation::ServiceLocator::TryFind<NakamaManager>());
}

TEST_F(MetaGameplayPortSessionTest, TheEnabledVoiceProviderIsSetUpAndEndsWithTheSession)
{
    // Both providers are fully configured before any session starts, so only the two active flags
    // decide which one is chosen.
    data_->SetValueForFieldOfType<Fields::VivoxServerURI>("https://voice.local");
    data_->SetValueForFieldOfType<Fields::VivoxDomain>("dom");
    data_->SetValueForFieldOfType<Fields::VivoxIssuer>("iss");
    data_->SetValueForFieldOfType<Fields::VivoxSecretKey>("s3cr3t-voice-key");
    data_->SetValueForFieldOfType<Fields::PhotonVoiceUrl>("10.0.0.9");
    data_->SetValueForFieldOfType<Fields::PhotonVoicePort>(5058);
    struct Case {
        bool vivox, photon;
        const char* logLine;
    };
    // With both flags on, Vivox wins; Photon Voice is used only when Vivox is off. A null log line
    // marks the case where no voice service may be registered.
    for (auto c : {Case{true, true, "Setting Voice Chat To Vivox"}, Case{false, true, "Setting Voice Chat To Photon Voice"},
                   Case{false, false, nullptr}}) {
        SCOPED_TRACE(c.logLine ? c.logLine : "no provider");
        data_->SetValueForFieldOfType<Fields::VivoxActive>(c.vivox);
        data_->SetValueForFieldOfType<Fields::PhotonVoiceActive>(c.photon);
        auto vivox = std::make_shared<StandInVivoxClient>();
        auto photon = std::make_shared<StandInPhotonVoiceClient>();
        KovraMetaGameplayPort port;
        // The factories hand out clients that the test also holds, so it can inspect the calls and
        // tokens they recorded.
        port.vivoxClientFactory = [vivox] { return vivox; };
        port.photonClientFactory = [photon] { return photon; };
        // Capturing has to begin before the setup, which writes the provider's log line.
        Platform::LogCapture log;
        port.SetupANewGameplaySession(false);
        auto voice = Foundation::ServiceLocator::TryFind<IVoiceChatService>();
        if (!c.logLine) {
            EXPECT_FALSE(voice);
        } else {
            ASSERT_TRUE(voice);
            EXPECT_TRUE(log.Contains(c.logLine));
            // Sign in and join a room, so that the provider's client shows the settings it got.
            auto service = std::dynamic_pointer_cast<VoiceChatServiceBase>(voice);
            bool joined = false;
            service->JoinRoom("room-1", false, [&] { joined = true; });
            // Joining completes through the loop; 50 ticks of 0.05 allow it 2.5 seconds of loop
            // time.
            for (int i = 0; i < 50 && !joined; ++i) Platform::Loop::Main().Tick(0.05);
            EXPECT_TRUE(joined);
            if (c.vivox) {
                ASSERT_FALSE(vivox->tokens.empty());
                EXPECT_TRUE(VerifyVoiceToken("s3cr3t-voice-key", vivox->tokens[0])) << "signed with the server's key";
            } else {
                ASSERT_FALSE(photon->calls.empty());
                // The first recorded call is the connection, with the host and port settings
                // joined by a colon.
                EXPECT_EQ(photon->calls[0], "connect 10.0.0.9:5058");
            }
        }
        // Runs in all three cases, so the key must stay out of the log even when Vivox isn't the
        // provider in use.
        for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("s3cr3t-voice-key"), std::string::npos) << line.text;
        port.TerminateGameplaySession(false);
        EXPECT_FALSE(Foundation::ServiceLocator::TryFind<IVoiceChatService>());
        // Resets the shared loop before the next case builds its own port and clients.
        Platform::Loop::Main().Reset();
    }
}

TEST_F(MetaGameplayPortSessionTest, LobbyPlayersReplaceTheListAndAreAnnounced)
{
    TestSupport::EventCount<OnInLobbyPlayersUpdated> listener;
    KovraMetaGameplayPort port;
    port.SetupANewGameplaySession(true);
    port.MakeThePlayersPresentationDataInLobby(
        R"([{"id":4,"uuid":"a","player_name":"Ana","is_host":true},{"uuid":"b","is_ready":true}])");
    const auto& lobby = port.DataHolder()->GetInLobbyPlayersData();
    ASSERT_EQ(lobby.size(), 2u);
    EXPECT_EQ(lobby[0].id, 4);
    EXPECT_TRUE(lobby[0].isHost);
    // The second entry has no id and gets 0; left-out fields take defaults and don't cause the
    // entry to be rejected.
    EXPECT_EQ(lobby[1].id, 0);
    EXPECT_TRUE(lobby[1].isPlayerReady);
    // The event's sender is the data holder that owns the list, not the port that received the
    // JSON.
    EXPECT_EQ(listener.lastSender, port.DataHolder().get());

    port.MakeThePlayersPresentationDataInLobby("[]");
    EXPECT_TRUE(port.DataHolder()->GetInLobbyPlayersData().empty());
    // One announcement per call makes 2, which also shows that the session setup announces nothing
    // itself.
    EXPECT_EQ(listener.count, 2) << "an empty list is announced too";
    port.TerminateGameplaySession(false);
}

}  // namespace
