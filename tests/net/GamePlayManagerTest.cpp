// The online bootstrap on one host seat, without a game server: the host's own commands loop
// back through its dealer, so the match starts on the server's 143 alone. The voice service is
// the first provider over its stand-in client, which must sign in before it has a room.
#include <gtest/gtest.h>

#include "tests/ShippedAssets.h"

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "foundation/ServiceLocator.h"
#include "match/commands/OpCode.h"
#include "match/engine/GameModel.h"
#include "match/ports/AICommonPort.h"
#include "match/ports/BaseTimerController.h"
#include "match/ports/SynchronisedClock.h"
#include "match/ports/TimerDto.h"
#include "net/GamePlayManager.h"
#include "net/KovraMetaGameplayPort.h"
#include "net/NakamaManager.h"
#include "net/voice/VoiceStandIns.h"
#include "platform/core/UtcClock.h"
#include "platform/io/PreferenceStore.h"

namespace {

using namespace EssentialServices::Network;
namespace Timer = BoardGame::Kovra::Featurs::Timer;

// The presence table and the holder's two player lists are all built from this count, so they
// describe the same seats.
constexpr int kSeats = 5;

// Builds the presence table as JSON. Seat 0 carries user_stat 2 and the rest 1; seat 0 begins
// {"user_id":"u0","user_username":"n0","logical_id":0,"user_stat":2. SetUp names the local user
// u0, and that match is what makes IsHost() true in StartAsHost.
std::string Table()
{
    std::string out = "[";
    for (int i = 0; i < kSeats; ++i) {
        if (i) out += ",";
        out += R"({"user_id":"u)" + std::to_string(i) + R"(","user_username":"n)" + std::to_string(i) +
               R"(","logical_id":)" + std::to_string(i) + R"(,"user_stat":)" + (i == 0 ? "2" : "1") +
               R"(,"prev_user_stat":1})";
    }
    return out + "]";
}

// The loop, clock, data folder, preference stores and service locator are process-wide, so SetUp
// replaces them and TearDown puts them back for whichever test runs next.
class GamePlayManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::Loop::Main().Reset();
        // A simulated clock fixed at 20,440 days (56 * 365) after the epoch keeps time-based
        // results independent of the machine's clock.
        Platform::UtcClock::UseSimulated(std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 56));
        folder = std::filesystem::temp_directory_path() /
                 ("pv-gameplay-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        Platform::SetDataFolder(folder);
        Platform::ResetDefaultStores();
        Foundation::ServiceLocator::Clear();

        manager = std::make_shared<NakamaManager>(false, false);
        // One connection attempt with short waits, as there is no game server to reach.
        manager->SetRetryPolicy({1, 0.1, 0.1});
        auto& presences = manager->GetPresenceManager();
        // The local identity is set before the table arrives, so that the row for u0 can be
        // matched to this user.
        presences.thisUserUid = [] { return std::string("u0"); };
        presences.thisUserBaseName = [] { return std::string("n0"); };
        presences.NakamaMatchPresenceUpdateCallback(Table());

        holder = std::make_shared<KovraMetaGameplayDataHolder>();
        for (int i = 0; i < kSeats; ++i) {
            BoardGame::Logic::PlayerData seat;
            seat.playerName = "n" + std::to_string(i);
            seat.userId = i;
            holder->ingamePlayerData.push_back(seat);
            BoardGame::Logic::UserSmallData user;
            user.username = seat.playerName;
            holder->usersSmallData.push_back(user);
        }
    }
    void TearDown() override
    {
        // The gameplay goes first, while the manager and the registered services it was built with
        // still exist.
        gameplay.reset();
        Foundation::ServiceLocator::Clear();
        manager.reset();
        Platform::Loop::Main().Reset();
        Platform::UtcClock::UseSystem();
        Platform::ResetDefaultStores();
        // With the error_code overload a failed removal does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Call this before StartAsHost, which sets the gameplay up with whatever is registered by
    // then. The client is returned so that a test can read the calls it recorded.
    std::shared_ptr<StandInVivoxClient> RegisterVoice()
    {
        auto client = std::make_shared<StandInVivoxClient>();
        auto voice = std::make_shared<VivoxCoreService>(client, std::make_shared<StandInMicrophonePermission>());
        voice->SetClientSettings(VivoxClientSettings("uid", "key", "https://voice.invalid", "dom", "iss", "host",
                                                     std::chrono::seconds(90)));
        // The cast registers the service under its base type, not as the concrete class.
        Foundation::ServiceLocator::Register(std::static_pointer_cast<VoiceChatServiceBase>(voice));
        return client;
    }

    // Builds the host seat and lets the server start the match.
    void StartAsHost()
    {
        gameplay = std::make_unique<GamePlayManager>(TestSupport::ShippedAssets(), BoardGame::Logic::MatchRuleSet::PolicyCard, manager, holder);
        // The hooks are in place before Setup, so no early command is missed. wentBack turns the
        // wipe flag into 1 or 0.
        gameplay->changeToMetaScene = [this](bool wipe) { wentBack = wipe ? 1 : 0; };
        gameplay->onCommand = [this](const BoardGame::Command::ICommand& command) {
            // The "?" default tells a set-up command without a roomId field from one whose room is
            // the empty string.
            if (command.GetCommandOpCode() == static_cast<int>(BoardGame::Command::OpCode::SetupGame))
                setupRooms.push_back(nlohmann::json::parse(command.ToString()).value("roomId", std::string("?")));
        };
        gameplay->Setup();
        // A failed ASSERT returns from this helper only; the calling test would still run on.
        ASSERT_TRUE(gameplay->IsHost());
        MatchDataMessage start;
        start.opCode = 143;
        manager->OnReceivedMatchState(start);
    }

    std::shared_ptr<NakamaManager> manager;
    std::shared_ptr<KovraMetaGameplayDataHolder> holder;
    std::unique_ptr<GamePlayManager> gameplay;
    std::vector<std::string> setupRooms;
    // -1 means that changeToMetaScene was not called; 0 and 1 are the wipe argument it received.
    int wentBack = -1;
    std::filesystem::path folder;
};

TEST_F(GamePlayManagerTest, HostSetUpCarriesTheRoomOfAVoiceProviderThatMustStillSignIn)
{
    auto client = RegisterVoice();
    StartAsHost();
    EXPECT_TRUE(setupRooms.empty()) << "no set-up before the voice room answered";
    // Twenty steps of 0.05 s give the login and the room request time to answer.
    Platform::Loop::Main().Advance(1.0, 0.05);
    ASSERT_EQ(setupRooms.size(), 1u);
    EXPECT_EQ(setupRooms[0].size(), 6u) << "the drawn room id: " << setupRooms[0];
    EXPECT_EQ(gameplay->Model()->voiceRoomId, setupRooms[0]);
    ASSERT_GE(client->calls.size(), 2u);
    // rfind at position 0 is a prefix test: the login has to be recorded before the call that
    // names the room.
    EXPECT_EQ(client->calls[0].rfind("login", 0), 0u);
    EXPECT_NE(client->calls[1].find("." + setupRooms[0] + "@"), std::string::npos) << client->calls[1];
}

// With no provider registered one loop step is enough. Comparing the whole list also catches a
// second set-up, and "" rather than "?" shows that the field was sent, though empty.
TEST_F(GamePlayManagerTest, WithoutVoiceTheHostSetsUpAtOnce)
{
    StartAsHost();
    Platform::Loop::Main().Advance(0.05, 0.05);
    EXPECT_EQ(setupRooms, std::vector<std::string>{""});
}

TEST_F(GamePlayManagerTest, PauseStopsTheRunningCountdownsWithoutCompletingThem)
{
    StartAsHost();
    Platform::Loop::Main().Advance(0.5, 0.05);
    auto* common = dynamic_cast<BoardGame::Kovra::Port::AICommonPort*>(gameplay->Model()->commonPort);
    ASSERT_NE(common, nullptr);
    auto& timers = common->Presenter().Timers();
    int completions = 0;
    // Its completion callback raises the counter, which stays at 0 if the pause really stops the
    // countdown.
    auto dto = std::make_shared<Timer::TimerDto>(
        Timer::SynchronisedUtcNow(), std::any(-1), Timer::TimerType::Default, false, [&] { ++completions; }, nullptr,
        nullptr, 2.0f, -1, false);
    timers.StartTimer<Timer::IClientTimer>(dto);

    gameplay->OnApplicationPause();
    EXPECT_EQ(wentBack, 0) << "back to the meta scene, match id kept";
    // Ten seconds pass after the pause. The checks below find the timer still active with its
    // data, so the counter is the only sign here that it was stopped.
    Platform::Loop::Main().Advance(10, 0.05);
    EXPECT_EQ(completions, 0);
    auto* controller = dynamic_cast<Timer::BaseTimerController*>(timers.GetTimers<Timer::IClientTimer>().at(0));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetData(), dto) << "the lost countdown keeps its data until the next start";
    EXPECT_TRUE(controller->IsTimerActive());
}

}  // namespace
