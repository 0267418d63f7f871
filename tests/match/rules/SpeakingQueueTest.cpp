/*
 * Drives QueueBaseVoiceChatPriorityProviderService on a simulated clock, so the seconds spoken are
 * exact. A turn is started, taken off the queue, timed and finished; the player's record holds the
 * turns and seconds still left, and these decide whether he may reserve again. Further tests feed
 * in records as JSON, build the service through its installer, and check the presenter that turns
 * a record into labels and a pair of timers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ConfigurationManager.h"
#include "foundation/Utility.h"
#include "match/engine/GameStateDataManager.h"
#include "match/ports/TimerDto.h"
#include "match/rules/QueueBaseVoiceChatPriorityProviderService.h"
#include "match/rules/VoiceChatPresenter.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/UtcClock.h"

using namespace BoardGame::Logic;
using Platform::LogCapture;
using Platform::LogLevel;
namespace Timer = BoardGame::Kovra::Featurs::Timer;

namespace {

// Sets up players 0 to 3 with 2 turns and 60 seconds each, and 20 seconds for a recharge. The loop
// and the clock are shared by the whole process, so both are prepared before each test and put
// back after it.
class SpeakingQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::Loop::Main().Reset();
        // A fixed start of 55 times 365 days, or 1,734,480,000 seconds, which fits the 32-bit
        // startTimeEpoch.
        Platform::UtcClock::UseSimulated(std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 55));
        VoiceChatTimeConfig config;
        config.maxVoiceTimeCount = 2;
        config.maxVoiceTimeAmount = 60;
        config.extraVoiceTimeAmount = 20;
        queue = std::make_unique<QueueBaseVoiceChatPriorityProviderService>(0, &state);
        // The config comes first because the records made by the next call take their budget from
        // it.
        queue->SetConfig(config);
        queue->SetUpVoiceChatPriorityProvider({0, 1, 2, 3});
    }
    void TearDown() override
    {
        queue.reset();
        Platform::Loop::Main().Reset();
        Platform::UtcClock::UseSystem();
    }

    // One turn of `seconds` on the simulated clock.
    void Speak(int id, double seconds)
    {
        queue->StartTurn(id);
        // Looking at the head does not remove it, so without this call a loop that serves the
        // queue until it is empty would never end.
        queue->UnRegisterPlayer(id);
        // Advancing the loop also moves the simulated clock, which is where FinishTurn gets the
        // length of the turn.
        Platform::Loop::Main().Advance(seconds);
        queue->FinishTurn(id);
    }

    const QueueBaseVoiceChatPlayerData& Record(int id) const
    {
        // Records are keyed by the id as text. For a player without a record, at() throws, which
        // fails the test.
        return queue->GetModel().PlayersIdToVoiceDataMapping.at(std::to_string(id));
    }

    // Declared before queue, which is given its address, so it is destroyed after queue.
    GameStateDataManager state;
    std::unique_ptr<QueueBaseVoiceChatPriorityProviderService> queue;
};

}  // namespace

TEST_F(SpeakingQueue, ReservationsAreServedInOrderAndOnce)
{
    // Reserved out of numeric order, so a queue that served by id would give 0, 2, 3 and fail.
    EXPECT_TRUE(queue->RegisterPlayer(2));
    EXPECT_TRUE(queue->RegisterPlayer(0));
    EXPECT_TRUE(queue->RegisterPlayer(3));
    {
        LogCapture log;
        EXPECT_FALSE(queue->RegisterPlayer(2));
        // The expected text follows the logged message letter for letter, spelling included, so
        // the two have to change together.
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "could not add player with 2 to turn list beacuse player have turn"));
    }
    EXPECT_EQ(queue->GetModel().PlayersPriority, (std::vector<std::string>{"2", "0", "3"}));
    EXPECT_EQ(queue->GetNextPlayerTurnId(), 2);
    EXPECT_EQ(queue->GetNextPlayerTurnId(), 2) << "looking at the head does not take it";

    std::vector<int> order;
    // The condition asks whether there is a next player, not whether the id is nonzero, so player
    // 0 does not end the loop early.
    while (auto next = queue->GetNextPlayerTurnId()) {
        order.push_back(*next);
        Speak(*next, 10);
    }
    EXPECT_EQ(order, (std::vector<int>{2, 0, 3}));
    EXPECT_FALSE(queue->IsAnyPlayerRemain());

    LogCapture log;
    EXPECT_EQ(queue->GetNextPlayerTurn(), nullptr);
    EXPECT_TRUE(log.Contains("there is no player with with index 0 of priority found in Voice data mapping"));
    EXPECT_NE(state.Find("PsVCM"), nullptr);
}

TEST_F(SpeakingQueue, TurnsAndSecondsAreBudgetedOnTheClock)
{
    ASSERT_TRUE(queue->RegisterPlayer(1));
    Speak(1, 25);
    // Both fields count down, whatever their names suggest: 2 - 1 leaves 1 turn and 60 - 25 leaves
    // 35 seconds.
    EXPECT_EQ(Record(1).spokenTimeCount, 1);
    EXPECT_FLOAT_EQ(Record(1).spokenTimeAmount, 35);

    // Overrunning the seconds takes the remaining turns away.
    ASSERT_TRUE(queue->RegisterPlayer(1));
    Speak(1, 40);
    // 35 - 40 gives -5; the amount is not clamped at 0.
    EXPECT_FLOAT_EQ(Record(1).spokenTimeAmount, -5);
    EXPECT_EQ(Record(1).spokenTimeCount, 0);
    {
        LogCapture log;
        EXPECT_FALSE(queue->RegisterPlayer(1));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "could not add player with 1 is not valid for register"));
    }

    // A recharge replaces the budget: three turns and the extra seconds.
    queue->RechargeSpeechTime(1);
    EXPECT_EQ(Record(1).spokenTimeCount, 3);
    // Added to the old -5 the extra 20 would give 15, so the exact 20 shows that the amount is set
    // anew.
    EXPECT_FLOAT_EQ(Record(1).spokenTimeAmount, 20);
    EXPECT_TRUE(queue->RegisterPlayer(1));

    // Seconds at exactly 0 keep the turns but allow no further reservation.
    Speak(0, 60);
    EXPECT_FLOAT_EQ(Record(0).spokenTimeAmount, 0);
    EXPECT_EQ(Record(0).spokenTimeCount, 1);
    EXPECT_FALSE(queue->IsPlayerValidToRegister(0));

    // Two turns used up, seconds left: no reservation either.
    Speak(2, 1);
    Speak(2, 1);
    EXPECT_EQ(Record(2).spokenTimeCount, 0);
    EXPECT_FALSE(queue->IsPlayerValidToRegister(2));
    EXPECT_TRUE(queue->IsAnyValidPlayerToRegister()) << "player 3 still has his budget";

    const uint32_t epoch = Record(2).startTimeEpoch;
    // Player 1 still holds the reservation made after his recharge, so the empty queue afterwards
    // is the work of Reset. The start time of a record is not part of what it clears.
    queue->Reset();
    EXPECT_FALSE(queue->IsAnyPlayerRemain());
    for (int id : {0, 1, 2, 3}) {
        EXPECT_EQ(Record(id).spokenTimeCount, 2);
        EXPECT_FLOAT_EQ(Record(id).spokenTimeAmount, 60);
    }
    EXPECT_EQ(Record(2).startTimeEpoch, epoch);
}

TEST_F(SpeakingQueue, TurnsStartOnTheServerClock)
{
    const auto unix = Platform::UtcClock::NowUnixSeconds();
    queue->StartTurn(3);
    EXPECT_EQ(Record(3).startTimeEpoch, static_cast<uint32_t>(unix));
    // The turn is charged when it starts: the count falls from 2 to 1 before any FinishTurn.
    EXPECT_EQ(Record(3).spokenTimeCount, 1);

    // A player without a record: logged, nothing created, nothing thrown.
    LogCapture log;
    queue->StartTurn(9);
    queue->FinishTurn(9);
    EXPECT_TRUE(log.Contains("user with Id 9 does not exist"));
    EXPECT_EQ(queue->GetModel().PlayersIdToVoiceDataMapping.count("9"), 0u);

    // Reserving without a record makes one with the full budget.
    EXPECT_TRUE(queue->RegisterPlayer(7));
    EXPECT_EQ(Record(7).spokenTimeCount, 2);
}

TEST_F(SpeakingQueue, ReceivedRecordsAreCheckedAndMerged)
{
    queue->StartTurn(1);
    const uint32_t epoch = Record(1).startTimeEpoch;
    queue->SetPlayerVoiceData(R"({"playerId":"1","spokenTimeCount":1,"spokenTimeAmount":12.5,"startTimeEpoch":5})");
    EXPECT_EQ(Record(1).spokenTimeCount, 1);
    EXPECT_FLOAT_EQ(Record(1).spokenTimeAmount, 12.5f);
    EXPECT_EQ(Record(1).startTimeEpoch, epoch) << "the stored start stays";

    queue->SetPlayerVoiceData(R"({"playerId":"6","spokenTimeCount":2,"spokenTimeAmount":30,"startTimeEpoch":77})");
    EXPECT_EQ(Record(6).startTimeEpoch, 77u) << "an unknown player's record is stored whole";

    LogCapture log;
    const size_t records = queue->GetModel().PlayersIdToVoiceDataMapping.size();
    // In order: 70000 is above 65535, the largest 16-bit number; "2x" has a trailing letter; a
    // count is given as text; the last is not JSON. None may add a record or change player 2's.
    for (const char* bad : {R"({"playerId":"70000","spokenTimeCount":1,"spokenTimeAmount":1,"startTimeEpoch":0})",
                            R"({"playerId":"2x","spokenTimeCount":1,"spokenTimeAmount":1,"startTimeEpoch":0})",
                            R"({"playerId":"2","spokenTimeCount":"many","spokenTimeAmount":1,"startTimeEpoch":0})",
                            "not json"})
        queue->SetPlayerVoiceData(bad);
    EXPECT_EQ(queue->GetModel().PlayersIdToVoiceDataMapping.size(), records);
    EXPECT_EQ(Record(2).spokenTimeCount, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a 16-bit number"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "malformed"));

    // A record a command carries already parsed is checked and merged the same way.
    queue->SetParsedPlayerVoiceData(
        Foundation::Json::parse(R"({"playerId":"1","spokenTimeCount":0,"spokenTimeAmount":3,"startTimeEpoch":5})"));
    EXPECT_EQ(Record(1).spokenTimeCount, 0);
    EXPECT_FLOAT_EQ(Record(1).spokenTimeAmount, 3.0f);
    EXPECT_EQ(Record(1).startTimeEpoch, epoch);
    LogCapture parsedLog;
    queue->SetParsedPlayerVoiceData(Foundation::Json::parse(R"({"playerId":"1","spokenTimeCount":"many"})"));
    EXPECT_EQ(Record(1).spokenTimeCount, 0);
    EXPECT_TRUE(parsedLog.Contains(LogLevel::Error, "malformed"));
}

TEST_F(SpeakingQueue, ConfiguredWithTheExtraSecondsOfTheItemConsumer)
{
    Foundation::ConfigurationManager configurations;
    auto configurer = std::make_shared<VoiceChatTimeConfigurer>();
    configurer->timeConfig.maxVoiceTimeCount = 4;
    // The 45 must come out as extraVoiceTimeAmount, which the test never sets in timeConfig
    // itself.
    configurer->itemConsumer = std::make_shared<OfflineInGameItemConsumer>(45);
    configurer->RegisterSelf(configurations);
    VoiceChatTimeServiceInstaller installer(configurations);
    auto service = installer.Install(3);
    EXPECT_EQ(service->AgentId(), 3);
    EXPECT_EQ(service->GetConfig().maxVoiceTimeCount, 4);
    EXPECT_EQ(service->GetConfig().extraVoiceTimeAmount, 45);
    // The locator is static, so the installed service is taken out of it before the test lets go
    // of the pointer.
    Foundation::ServiceLocator::UnRegisterInstance(service.get());
}

TEST(VoiceChatPresenterTest, LabelsAndTheTwoSpeechTimers)
{
    // 125 is 2 x 60 + 5. Fractions are cut off, not rounded, so 59.9 shows as 0:59, and a negative
    // rest shows as zero.
    EXPECT_EQ(VoiceChatPresenter::FormatRemainingTime(125), "2:05");
    EXPECT_EQ(VoiceChatPresenter::FormatRemainingTime(59.9f), "0:59");
    EXPECT_EQ(VoiceChatPresenter::FormatRemainingTime(-4), "0:00");

    // Any record with the port's two fields will do.
    struct {
        std::chrono::system_clock::time_point spentTime;
        QueueBaseVoiceChatPlayerData playerVoiceChatData;
    } ui;
    ui.spentTime = std::chrono::system_clock::time_point{} + std::chrono::hours(1000);
    ui.playerVoiceChatData.playerId = "4";
    ui.playerVoiceChatData.spokenTimeCount = 1;
    ui.playerVoiceChatData.spokenTimeAmount = 42.7f;
    VoiceChatPresenter presenter;
    int started = 0, completed = 0, cancelled = 0;
    presenter.Setup(ui, [&] { ++started; }, [&] { ++completed; }, [&] { ++cancelled; });
    EXPECT_EQ(presenter.RemainingTime(), "0:42");
    EXPECT_EQ(presenter.RemaningTurn(), "1");

    std::shared_ptr<Timer::TimerDto> client, host;
    // The last argument is added to the seconds left: 42.7 + 3 gives 45.7 for both timers.
    presenter.ActivateVoiceChat([&](auto dto) { client = dto; }, [&](auto dto) { host = dto; }, 3);
    ASSERT_TRUE(client && host);
    EXPECT_FLOAT_EQ(client->Duration(), 45.7f);
    EXPECT_EQ(client->SendTime(), ui.spentTime);
    EXPECT_EQ(client->GetTimerType(), Timer::TimerType::Both);
    EXPECT_EQ(client->PlayerId(), -1);
    EXPECT_TRUE(client->ResetSelector());
    // any_cast throws unless the stored type is exactly bool, so this checks the type of the
    // timeout data as well as its value.
    EXPECT_FALSE(std::any_cast<bool>(client->TimeoutData()));
    client->OnStart()();
    client->OnComplete()();
    client->OnCancel()();
    EXPECT_EQ(started + completed + cancelled, 3);
    EXPECT_FLOAT_EQ(host->Duration(), 45.7f);
    EXPECT_EQ(host->GetTimerType(), Timer::TimerType::HUD);
    EXPECT_FALSE(host->OnStart());
    // The host's completion can be called but must leave the counter at 1, or one finished turn
    // would be counted twice.
    host->OnComplete()();
    EXPECT_EQ(completed, 1) << "the host's timer carries no callbacks";

    presenter.ActivateVoiceChat(nullptr, nullptr, 0);  // missing starters are skipped

    LogCapture log;
    PlayerVoiceData plain;
    plain.playerId = "4";
    EXPECT_FALSE(presenter.SetupPlayerVoiceChatData(plain));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a speaking-queue record"));
    // A refused record must leave the one given to Setup in place, so the label does not change.
    EXPECT_EQ(presenter.RemainingTime(), "0:42");
}

TEST_F(SpeakingQueue, FinishingATurnThatNeverStartedHereKeepsTheBudget)
{
    // Time passes with no turn open for player 1, so the finish below has no start to measure from
    // and must charge nothing.
    Platform::Loop::Main().Advance(30);
    queue->FinishTurn(1);
    EXPECT_FLOAT_EQ(Record(1).spokenTimeAmount, 60);
    EXPECT_EQ(Record(1).spokenTimeCount, 2);
    Speak(1, 10);
    EXPECT_FLOAT_EQ(Record(1).spokenTimeAmount, 50);
    // A second finish of the same turn books its time once.
    Platform::Loop::Main().Advance(5);
    // Measured again from the same start, the turn would cost another 15 seconds and leave 35.
    queue->FinishTurn(1);
    EXPECT_FLOAT_EQ(Record(1).spokenTimeAmount, 50);
}
