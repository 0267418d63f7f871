/*
 * Checks that swapping a seat's ports leaves the match unchanged. Each test first plays a
 * reference match with App::RunBotMatch, then plays the same rule set, seat count and seed on its
 * own AIGamePlayManager with a custom portsFactory, and compares the two command histories text by
 * text. Both matches use the process-wide loop, clock and random generator, so they run one after
 * the other, and that state is reset before the second match and restored after it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "app/OfflineMatch.h"
#include "foundation/ServiceLocator.h"
#include "match/engine/GameModel.h"
#include "match/engine/GameplayControllers.h"
#include "match/ports/BotPorts.h"
#include "match/screen/MainGamePresenterManager.h"
#include "net/AIGamePlayManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Random.h"
#include "platform/core/UtcClock.h"
#include "tests/ShippedAssets.h"

namespace {

using BoardGame::Kovra::Port::BotPorts;
using BoardGame::Kovra::Port::ISeatPorts;
using BoardGame::Kovra::Port::SeatPortsRequest;
using BoardGame::Logic::MatchRuleSet;

// The seats' ports come from the factory handed to the bootstrap, and a factory that builds
// bots plays the very match the default one does.
TEST(SeatPorts, TheBootstrapTakesEverySeatsPortsFromItsFactory)
{
    const auto& assets = TestSupport::ShippedAssets();
    for (bool policy : {true, false}) {
        SCOPED_TRACE(policy ? "policy-card" : "night-and-day");
        const int seats = policy ? 5 : 6;
        // The seed 3 here must equal the one given to the shared generator below, or the histories
        // would differ for reasons unrelated to the factory.
        const auto expected = App::RunBotMatch(assets, policy, seats, 3);
        ASSERT_TRUE(expected.finished);

        std::vector<SeatPortsRequest> requests;
        // Borrowed pointers: the factory's returned unique_ptr carries the ownership away, so they
        // are read only inside the block where the manager is alive.
        std::vector<ISeatPorts*> built;
        std::vector<std::string> history;
        bool finished = false;
        {
            // The loop is emptied, the clock pinned to a fixed start and the generator seeded
            // before the manager is constructed, so nothing it does can depend on earlier tests or
            // real time.
            Platform::Debug::SetStderrSink(false);
            Platform::Loop::Main().Reset();
            Platform::UtcClock::UseSimulated(std::chrono::system_clock::time_point(std::chrono::seconds(1767139200)));
            Platform::Random::Shared().Seed(3);
            EssentialServices::Network::AIGamePlayManager manager(
                assets, policy ? MatchRuleSet::PolicyCard : MatchRuleSet::NightAndDay, seats);
            // Has to be assigned before Setup, which is where the seats ask for their ports; the
            // check right after Setup already needs them built.
            manager.portsFactory = [&](const SeatPortsRequest& request) -> std::unique_ptr<ISeatPorts> {
                requests.push_back(request);
                auto ports = std::make_unique<BotPorts>(request.behaviours, request.timers);
                built.push_back(ports.get());
                return ports;
            };
            manager.onHostCommand = [&history](const BoardGame::Command::ICommand& command) {
                const int op = command.GetCommandOpCode();
                // Commands with these three codes are left out of the history, which is then
                // compared with the reference run's commandTexts.
                if (op != 32 && op != 39 && op != 43) history.push_back(command.ToString());  // as stored
            };
            manager.Setup();
            // Position in built stands for the seat, which holds because requests arrive in seat
            // order, as checked further down. With too few ports, at() throws instead of reading
            // past the end.
            for (int seat = 0; seat < seats; ++seat)
                EXPECT_EQ(manager.multipleAgent->GetAgent(seat)->gameModel->commonPort, &built.at(seat)->Common());
            // The frame cap turns a match that never ends into a failed expectation instead of a
            // hang: 200000 ticks of 0.25 are 50000 of loop time.
            for (int frame = 0; frame < 200000 && !manager.IsFinished(); ++frame) Platform::Loop::Main().Tick(0.25);
            finished = manager.IsFinished();
        }
        // Runs after the closing brace has destroyed the manager, so nothing of the match still
        // uses the loop, clock or services being put back.
        Platform::Loop::Main().Reset();
        Platform::UtcClock::UseSystem();
        Foundation::ServiceLocator::Clear();
        Platform::Debug::SetStderrSink(true);

        // Asserted first because the loop below indexes requests by seat.
        ASSERT_EQ(requests.size(), static_cast<size_t>(seats));
        for (int seat = 0; seat < seats; ++seat) {
            EXPECT_EQ(requests[seat].seat, seat);
            EXPECT_EQ(requests[seat].localPlayer, seat == 0) << "seat 0 is the person's";
            EXPECT_NE(requests[seat].behaviours, nullptr);
        }
        EXPECT_TRUE(finished);
        EXPECT_EQ(history, expected.commandTexts);
    }
}

// Seat 0's bot over the match screen's presenter manager (the screen takes the countdowns and
// seat rings) plays exactly the match it plays over its own headless one: the screen draws
// nothing from the shared generator and changes no timing.
TEST(SeatPorts, ABotOverTheMatchScreenPlaysTheSameMatch)
{
    const auto& assets = TestSupport::ShippedAssets();
    for (bool policy : {true, false}) {
        // The smallest table of each rule set and a table of eight, four pairs of matches in all.
        for (int seats : {policy ? 5 : 6, 8}) {
            SCOPED_TRACE(std::string(policy ? "policy-card " : "night-and-day ") + std::to_string(seats));
            const uint64_t seed = 7;
            const auto expected = App::RunBotMatch(assets, policy, seats, seed);
            ASSERT_TRUE(expected.finished);

            std::vector<std::string> history;
            bool finished = false;
            {
                Platform::Debug::SetStderrSink(false);
                Platform::Loop::Main().Reset();
                Platform::UtcClock::UseSimulated(
                    std::chrono::system_clock::time_point(std::chrono::seconds(1767139200)));
                Platform::Random::Shared().Seed(seed);
                const auto ruleSet = policy ? MatchRuleSet::PolicyCard : MatchRuleSet::NightAndDay;
                auto config = std::make_shared<BoardGame::Logic::GameConfig>(assets.ForRuleSet(
                    policy ? BoardGame::Logic::RoleRuleSet::PolicyCard : BoardGame::Logic::RoleRuleSet::NightAndDay));
                // Declared before the manager and so destroyed after it. Seat 0's ports are built
                // over this object by reference, and it must outlive them.
                std::unique_ptr<BoardGame::Kovra::Screen::MainGamePresenterManager> screen;
                BotPorts* seat0 = nullptr;
                EssentialServices::Network::AIGamePlayManager manager(assets, ruleSet, seats);
                manager.portsFactory = [&](const SeatPortsRequest& request) -> std::unique_ptr<ISeatPorts> {
                    // Only seat 0 gets the screen. The others get ports built from behaviours and
                    // timers alone, as in the test above.
                    if (request.seat != 0) return std::make_unique<BotPorts>(request.behaviours, request.timers);
                    screen = std::make_unique<BoardGame::Kovra::Screen::MainGamePresenterManager>(nullptr,
                                                                                                  request.timers);
                    // Visual randomness gets a seed of its own, apart from the shared generator
                    // that the match draws from.
                    screen->SeedVisuals(seed);
                    EXPECT_TRUE(screen->SetupPresenters(config, seats));
                    std::vector<BoardGame::Logic::PlayerData> players;
                    // Display names and ids count from 1 while seat indexes count from 0, so seat
                    // 0 is "bot 1" with id "bot-1".
                    for (int i = 0; i < seats; ++i)
                        players.emplace_back("bot " + std::to_string(i + 1), i, "bot-" + std::to_string(i + 1),
                                             BoardGame::Logic::CosmeticProfileDataModel{}, 0);
                    EXPECT_TRUE(screen->SetupPlayers(players, 0, nullptr));
                    // This constructor takes an existing presenter manager in place of timers; the
                    // timers went to the screen instead.
                    auto ports = std::make_unique<BotPorts>(*screen, request.behaviours);
                    seat0 = ports.get();
                    return ports;
                };
                manager.onHostCommand = [&](const BoardGame::Command::ICommand& command) {
                    const int op = command.GetCommandOpCode();
                    if (op != 32 && op != 39 && op != 43) history.push_back(command.ToString());
                };
                manager.Setup();
                // Both are filled in only when the factory is called for seat 0, so they are
                // asserted before being dereferenced below.
                ASSERT_NE(screen, nullptr);
                ASSERT_NE(seat0, nullptr);
                // Confirms that the bot really runs over the screen; otherwise equal histories
                // would prove nothing about it.
                EXPECT_EQ(&seat0->presenter, screen.get());
                EXPECT_EQ(manager.multipleAgent->GetAgent(0)->gameModel->commonPort, &seat0->Common());
                for (int frame = 0; frame < 400000 && !manager.IsFinished(); ++frame) Platform::Loop::Main().Tick(0.25);
                finished = manager.IsFinished();
            }
            Platform::Loop::Main().Reset();
            Platform::UtcClock::UseSystem();
            Foundation::ServiceLocator::Clear();
            Platform::Debug::SetStderrSink(true);

            EXPECT_TRUE(finished);
            // One extra, missing or reordered command breaks the equality, so any effect of the
            // screen on the recorded play shows up here.
            EXPECT_EQ(history, expected.commandTexts);
        }
    }
}

}  // namespace
