// Both voice services over the local provider stand-ins, on the simulated clock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "foundation/PrefsKeyManager.h"
#include "net/voice/VoiceStandIns.h"
#include "platform/core/Debug.h"
#include "platform/core/UtcClock.h"
#include "platform/io/Base64.h"
#include "platform/io/PreferenceStore.h"

namespace {

using namespace EssentialServices::Network;

// Fixture for both services. They act through the main loop, so after a call a test must use Run
// before it looks for the outcome. The loop, data folder, default stores and debug sinks are
// shared by the whole process, which is why they are set up and put back around each test.
class VoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::Loop::Main().Reset();
        // The stored room id goes to a preference file of this test only.
        folder = std::filesystem::temp_directory_path() /
                 ("pv-voice-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        // The folder is set before the stores are reset, so that stores opened afterwards use it.
        Platform::SetDataFolder(folder);
        Platform::ResetDefaultStores();
        sink = Platform::Debug::AddSink([this](const Platform::LogLine& l) { log += std::string(l.text) + "\n"; });
    }
    void TearDown() override
    {
        // The sink writes to a member of this fixture, so it has to go before the fixture does.
        Platform::Debug::RemoveSink(sink);
        Platform::Loop::Main().Reset();
        Platform::ResetDefaultStores();
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, so leftover files do
        // not fail a test.
        std::filesystem::remove_all(folder, ec);
    }
    static void Run(double seconds) { Platform::Loop::Main().Advance(seconds, 0.05); }

    // Takes the permission member as it is at the call, so a test that swaps it must do so first.
    // Without settings the service can still be built, but its joins fail before any login.
    std::unique_ptr<VivoxCoreService> Vivox(std::shared_ptr<StandInVivoxClient> client, bool withSettings = true)
    {
        auto s = std::make_unique<VivoxCoreService>(client, permission);
        if (withSettings)
            s->SetClientSettings(VivoxClientSettings("uid", "s3cret-key", "https://voice.invalid", "dom", "iss", "player",
                                                     std::chrono::seconds(90)));
        // The leading 3 counts retries after the first attempt, so a login that keeps failing is
        // tried 4 times. The first pause is 0.5 s.
        s->SetRetryPolicy({3, 0.5, 4.0, 5.0});
        return s;
    }

    std::shared_ptr<StandInMicrophonePermission> permission = std::make_shared<StandInMicrophonePermission>();
    std::string log;
    int sink = -1;
    std::filesystem::path folder;
};

TEST_F(VoiceTest, FirstProviderJoinsWithMicrophoneOffAndKeepsItsSecretToItself)
{
    auto client = std::make_shared<StandInVivoxClient>();
    auto voice = Vivox(client);
    const auto start = std::chrono::sys_days(std::chrono::year(2026) / 3 / 20);
    // Set before the room is created, so that the expiry in the login token can be compared with
    // an exact value.
    Platform::UtcClock::UseSimulated(start);
    std::vector<std::string> rooms;
    // Taken inside the callback, because a check after Run could not tell whether the room was
    // reported before or after the join finished.
    std::optional<VivoxStatus> statusWhenReported;
    voice->CreateRoom([&](const std::string& id) {
        rooms.push_back(id);
        statusWhenReported = voice->GetStatus();
    });
    Run(0.2);
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].size(), 6u);
    EXPECT_EQ(statusWhenReported, VivoxStatus::JoinedRoom) << "the room is reported once joined";
    EXPECT_EQ(Foundation::PrefsKeyManager::GetString(Foundation::PrefsKeyManager::VivoxRoomId), rooms[0]);
    ASSERT_EQ(client->tokens.size(), 2u);  // login, then the channel
    for (const auto& token : client->tokens) {
        EXPECT_TRUE(VerifyVoiceToken("s3cret-key", token));
        EXPECT_FALSE(VerifyVoiceToken("another-key", token));
        // Looks for the beginning of the key, which also finds a shortened copy of it.
        EXPECT_EQ(token.find("s3cret"), std::string::npos);
    }
    EXPECT_EQ(log.find("s3cret"), std::string::npos) << "the signing secret is never logged";
    // Tokens expire 90 s after the game's clock, not the machine's.
    const std::string token = client->tokens[0];
    // The token has three parts divided by dots; the claims lie between the first and the last
    // dot.
    const size_t a = token.find('.'), b = token.rfind('.');
    std::string claims = token.substr(a + 1, b - a - 1);
    // Turns the URL-safe alphabet into the standard one for the decoder. The padding is then
    // restored to a multiple of 4, so 18 characters become 20.
    for (char& c : claims) c = c == '-' ? '+' : c == '_' ? '/' : c;
    while (claims.size() % 4) claims += '=';
    auto decoded = Platform::Base64::Decode(claims);
    ASSERT_TRUE(decoded.IsOk());
    // A missing exp reads as 0 and fails the comparison.
    EXPECT_EQ(nlohmann::json::parse(decoded.Value()).value("exp", int64_t(0)),
              std::chrono::duration_cast<std::chrono::seconds>(start.time_since_epoch()).count() + 90);
    // The clock is shared by the process, so the system time is put back once the expiry is
    // checked.
    Platform::UtcClock::UseSystem();

    // The match's calls: the talker's microphone, deafen (-50) and undeafen (+1).
    voice->ActivateUserTalkAbility();
    EXPECT_FALSE(client->inputMuted);
    EXPECT_TRUE(voice->IsTalking());
    voice->Deafen();
    EXPECT_EQ(client->outputVolume, -50);
    voice->Undeafen();
    EXPECT_EQ(client->outputVolume, 1);
    // The result is the new mute state, so false means unmuted here and not that the call failed.
    EXPECT_FALSE(voice->SetMutePlayerLocally(false));
    voice->LeaveRoom();
    // Leaving the room keeps the login.
    EXPECT_EQ(voice->GetStatus(), VivoxStatus::Authenticated);
    EXPECT_FALSE(Foundation::PrefsKeyManager::HasKey(Foundation::PrefsKeyManager::VivoxRoomId));

    // Joining deaf with a completion: microphone off, output at -50.
    bool joined = false;
    // This call is still joining when the next one arrives, so the second is refused and its
    // completion never runs, while the first goes on and sets the volumes checked below.
    voice->JoinVoiceRoom("room22", true);
    voice->JoinRoom("room22", true, [&] { joined = true; });  // already joining: refused, reported
    Run(0.2);
    EXPECT_TRUE(client->inputMuted);
    EXPECT_EQ(client->inputVolume, -50);
    EXPECT_EQ(client->outputVolume, -50);
    EXPECT_FALSE(joined);
}

TEST_F(VoiceTest, FirstProviderReportsEveryFailureOnce)
{
    struct Case {
        const char* name;
        std::function<void(StandInVivoxClient&, StandInMicrophonePermission&)> arrange;
        bool withSettings;
        std::string roomId;
        // Login calls made by JoinRoom alone. It is 0 where the join is refused beforehand, 4 for
        // one attempt plus three retries, and 1 where only the channel fails, since a login that
        // worked is not repeated.
        size_t expectedLogins;
    };
    std::vector<Case> cases = {
        {"no microphone", [](StandInVivoxClient&, StandInMicrophonePermission& p) { p.granted = false; }, true, "r", 0},
        {"no settings", [](StandInVivoxClient&, StandInMicrophonePermission&) {}, false, "r", 0},
        {"empty room id", [](StandInVivoxClient&, StandInMicrophonePermission&) {}, true, "", 0},
        {"login always refused", [](StandInVivoxClient& c, StandInMicrophonePermission&) { c.login.Push(StandInAnswer::Fail, 10); }, true, "r", 4},
        {"login never answers", [](StandInVivoxClient& c, StandInMicrophonePermission&) { c.login.Push(StandInAnswer::Never, 10); }, true, "r", 4},
        {"channel always refused", [](StandInVivoxClient& c, StandInMicrophonePermission&) { c.connect.Push(StandInAnswer::Fail, 10); }, true, "r", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::Loop::Main().Reset();
        // Replaced before Vivox is called, since the helper passes on the current member.
        permission = std::make_shared<StandInMicrophonePermission>();
        auto client = std::make_shared<StandInVivoxClient>();
        c.arrange(*client, *permission);
        auto voice = Vivox(client, c.withSettings);
        int joins = 0, failures = 0;
        voice->JoinRoom(c.roomId, false, [&] { ++joins; }, [&](const std::string&) { ++failures; });
        Run(60);
        EXPECT_EQ(joins, 0);
        EXPECT_EQ(failures, 1);
        // rfind with position 0 tests for a prefix. The count is taken before CreateRoom below,
        // which may log in again.
        size_t logins = size_t(std::count_if(client->calls.begin(), client->calls.end(), [](const std::string& s) { return s.rfind("login", 0) == 0; }));
        EXPECT_EQ(logins, c.expectedLogins);
        // The host's set-up goes on without a room.
        std::vector<std::string> rooms;
        voice->CreateRoom([&](const std::string& id) { rooms.push_back(id); });
        Run(60);
        ASSERT_EQ(rooms.size(), 1u);
        // A room is reported only when its join succeeded; otherwise the answer is "".
        EXPECT_EQ(rooms[0].empty(), std::string(c.name) != "empty room id");
    }
}

TEST_F(VoiceTest, RetriesWaitLongerEachTimeAndCountPerService)
{
    auto client = std::make_shared<StandInVivoxClient>();
    client->login.Push(StandInAnswer::Fail, 2);
    auto voice = Vivox(client);
    bool signedIn = false;
    voice->Authenticate([&] { signedIn = true; });
    Run(0.3);  // the first refusal, then a pause of 0.5 s
    EXPECT_EQ(client->calls.size(), 1u);
    EXPECT_EQ(voice->RetryCount(), 1);
    Run(0.5);
    EXPECT_EQ(client->calls.size(), 2u);
    // About 1.4 s have passed in all. Had the second pause also been 0.5 s, a third login would
    // show by now.
    Run(0.6);  // the second pause is 1 s
    EXPECT_EQ(client->calls.size(), 2u);
    Run(0.6);
    EXPECT_TRUE(signedIn);
    // A successful login sets the count back to 0.
    EXPECT_EQ(voice->RetryCount(), 0);

    // A fresh service starts its own count.
    auto second = std::make_shared<StandInVivoxClient>();
    second->login.Push(StandInAnswer::Fail, 1);
    auto other = Vivox(second);
    bool ok = false;
    other->Authenticate([&] { ok = true; });
    Run(2);
    EXPECT_TRUE(ok);

    // Without a room nothing of the session is torn down.
    voice->KillSession();
    EXPECT_EQ(std::count(client->calls.begin(), client->calls.end(), "uninitialize"), 0);
    EXPECT_TRUE(voice->SetMutePlayerLocally(false));
}

TEST_F(VoiceTest, SecondProviderReportsTheRoomOnlyOnceJoined)
{
    auto client = std::make_shared<StandInPhotonVoiceClient>();
    // The service gets its client from a callback; the test keeps its own pointer and can inspect
    // the client after the session is gone.
    PhotonVoiceCoreService voice([client] { return client; }, permission);
    voice.SetRetryPolicy({3, 0.5, 4.0, 5.0});
    std::vector<std::string> rooms;
    voice.CreateRoom([&](const std::string& id) { rooms.push_back(id); });
    EXPECT_TRUE(rooms.empty());
    Run(0.3);
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(client->rooms, rooms);
    EXPECT_TRUE(client->published) << "joined with the microphone off";

    EXPECT_TRUE(voice.SetMutePlayerLocally(true));
    // Muting locally stops the playback of the others.
    EXPECT_FALSE(client->speakersPlaying);
    EXPECT_FALSE(voice.SetMutePlayerLocally(false));
    EXPECT_TRUE(client->speakersPlaying);

    voice.KillSession();
    EXPECT_FALSE(voice.HasVoiceObject());
    EXPECT_EQ(client->calls.back(), "disconnect");
}

TEST_F(VoiceTest, SecondProviderRetriesAFewTimesThenFailsEveryTime)
{
    auto client = std::make_shared<StandInPhotonVoiceClient>();
    // Far more refusals than the service will use up, so no attempt can succeed.
    client->join.Push(StandInAnswer::Fail, 100);
    PhotonVoiceCoreService voice([client] { return client; }, permission);
    voice.SetRetryPolicy({3, 0.5, 4.0, 5.0});
    std::vector<std::string> rooms;
    voice.CreateRoom([&](const std::string& id) { rooms.push_back(id); });
    Run(30);
    // One empty entry: the callback ran exactly once and named no room.
    EXPECT_EQ(rooms, std::vector<std::string>{""});
    EXPECT_EQ(std::count_if(client->calls.begin(), client->calls.end(), [](const std::string& s) { return s.rfind("join", 0) == 0; }), 4);

    // Spent retries: the next failure is reported at once, still exactly once.
    int failures = 0;
    // An id of nothing but spaces is treated as empty.
    voice.JoinRoom("  ", false, [] {}, [&](const std::string& r) {
        ++failures;
        EXPECT_EQ(r, "Room ID null or empty");
    });
    Run(5);
    EXPECT_EQ(failures, 1);

    // A connection that cannot start fails the join.
    auto offline = std::make_shared<StandInPhotonVoiceClient>();
    offline->refuseToStartConnecting = true;
    PhotonVoiceCoreService other([offline] { return offline; }, permission);
    // With no retries the first failure is final, so one second is enough to see it.
    other.SetRetryPolicy({0, 0.5, 4.0, 5.0});
    std::string reason;
    other.JoinRoom("abc", false, [] {}, [&](const std::string& r) { reason = r; });
    Run(1);
    EXPECT_EQ(reason, "Connection To Server Failed");
}

}  // namespace
