// The offline match takes its purchase limit from the in-match item service it installs, so the
// host accepts exactly as many extra speech times as the purchase button offers.
#include <gtest/gtest.h>

#include <chrono>

#include "foundation/ApplicationSeams.h"
#include "foundation/ServiceLocator.h"
#include "match/commands/OpCode.h"
#include "match/commands/policy/ConversationCommands.h"
#include "match/commands/policy/PolicyCardMatch.h"
#include "match/engine/GameplayControllers.h"
#include "match/ports/AsyncAbilities.h"
#include "match/screen/InGameItemConsumer.h"
#include "meta/economy/Wallet.h"
#include "net/AIGamePlayManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Random.h"
#include "platform/core/UtcClock.h"
#include "tests/ShippedAssets.h"

namespace {

using BoardGame::Command::OpCode;
using BoardGame::Logic::MatchRuleSet;
using BoardGame::Logic::PolicyCardMatch;

// Plays a five-seat offline policy-card match on simulated time and checks that one number, the
// limit held by the item consumer registered during the match's setup, governs both the purchase
// check and the recharges the host announces. The fixture resets the process-wide loop, clock,
// random source and service locator around the match, because they outlive a single test. The test
// reads the limit first, ticks the loop until the conversation starts, then sends one request more
// than the limit, spaced out from one seat and in a burst from the next.
class OfflineExtraSpeech : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::Debug::SetStderrSink(false);
        Platform::Loop::Main().Reset();
        Platform::UtcClock::UseSimulated(std::chrono::system_clock::time_point(std::chrono::seconds(1767139200)));
        Platform::Random::Shared().Seed(5);
        Economy::UseWalletServiceFactories();
    }
    void TearDown() override
    {
        // An empty value drops the factories that SetUp installed, so a later test does not
        // inherit them.
        Foundation::WalletServiceFactories::Current() = {};
        Platform::Loop::Main().Reset();
        Platform::UtcClock::UseSystem();
        Foundation::ServiceLocator::Clear();
        Platform::Debug::SetStderrSink(true);
    }
};

TEST_F(OfflineExtraSpeech, TheHostAcceptsAsManyRechargesAsTheConsumersLimit)
{
    const int seats = 5, buyer = 2;
    int announced = 0;  // recharges the host announced
    bool started = false;
    {
        // The inner scope ends the manager's life before the last two lookups, which expect its
        // services to be gone.
        EssentialServices::Network::AIGamePlayManager manager(TestSupport::ShippedAssets(), MatchRuleSet::PolicyCard,
                                                              seats);
        // Assigned before Setup so that no host command goes uncounted. The captured locals are
        // declared outside the scope and therefore outlive the manager.
        manager.onHostCommand = [&](const BoardGame::Command::ICommand& command) {
            if (command.GetCommandOpCode() == static_cast<int>(OpCode::StartConversation)) started = true;
            if (command.GetCommandOpCode() == static_cast<int>(OpCode::AnnounceRechargeSpeechTimeForVoiceChat))
                ++announced;
        };
        manager.Setup();

        auto consumer = Foundation::ServiceLocator::TryFind<BoardGame::Kovra::Screen::InGameItemConsumer>();
        ASSERT_NE(consumer, nullptr);
        const int limit = consumer->GetExtraSpeechPurchaseLimit();
        EXPECT_EQ(limit, 3);  // the shipped mocked items: costs at indexes 1 to 3
        EXPECT_EQ(consumer->GetExtraSpeechTimeAmount(), 10);
        for (int seat = 0; seat < seats; ++seat) {
            auto* match = PolicyCardMatch::Of(*manager.multipleAgent->GetAgent(seat)->gameModel);
            ASSERT_NE(match, nullptr);
            EXPECT_EQ(match->settings.extraSpeechPurchaseLimit, limit) << "seat " << seat;
        }
        // The wallet of the offline player, from the shipped local data.
        auto wallet = Foundation::ServiceLocator::TryFind<Foundation::IWalletCurrencyRetrieverService>();
        ASSERT_NE(wallet, nullptr);
        EXPECT_EQ(wallet->GetCurrencyAmount("Coin"), 1000);

        // The tick cap (20000 ticks of 0.25) makes a match that never reaches a conversation fail
        // at the assertion below instead of hanging.
        for (int frame = 0; frame < 20000 && !started && !manager.IsFinished(); ++frame)
            Platform::Loop::Main().Tick(0.25);
        ASSERT_TRUE(started);
        auto& model = *manager.multipleAgent->GetAgent(buyer)->gameModel;
        auto& match = *PolicyCardMatch::Of(model);
        BoardGame::Kovra::Port::AsyncAbilities abilities(model);
        BoardGame::Logic::MatchItemCurrency coin;
        coin.id = 1;
        coin.name = "coin";
        // One more request than the limit, each after the last one's announcement settled.
        for (int i = 0; i <= limit; ++i) {
            // With a limit of 3 the check holds for i = 0, 1 and 2 and fails for 3. The fourth
            // request is sent all the same, so the announced count shows whether it was refused.
            EXPECT_EQ(BoardGame::Command::ConversationView::CanBuyExtraTime(match), i < limit) << i;
            abilities.RechargeSpeechTime(coin);
            for (int frame = 0; frame < 8; ++frame) Platform::Loop::Main().Tick(0.25);
        }
        EXPECT_EQ(announced, limit);
        EXPECT_EQ(match.states.extraTimeModel.GetRechargeCount(buyer), limit);
        // Requests sent back to back are counted the same way.
        auto& other = *manager.multipleAgent->GetAgent(buyer + 1)->gameModel;
        BoardGame::Kovra::Port::AsyncAbilities rush(other);
        // No tick runs between these requests, so a check that relied on the previous announcement
        // having settled would miscount them.
        for (int i = 0; i <= limit; ++i) rush.RechargeSpeechTime(coin);
        for (int frame = 0; frame < 16; ++frame) Platform::Loop::Main().Tick(0.25);
        // The counter still holds the first buyer's 3, so a second full allowance brings it to 6:
        // the limit is per seat, not per match.
        EXPECT_EQ(announced, 2 * limit);
        // Read from the first buyer's model, so the other seat's recharges must have reached this
        // one too.
        EXPECT_EQ(match.states.extraTimeModel.GetRechargeCount(buyer + 1), limit);
    }
    // The match removes what it installed.
    EXPECT_EQ(Foundation::ServiceLocator::TryFind<Foundation::IWalletCurrencyRetrieverService>(), nullptr);
    EXPECT_EQ(Foundation::ServiceLocator::TryFind<BoardGame::Logic::IInGameItemConsumer>(), nullptr);
}

}  // namespace
