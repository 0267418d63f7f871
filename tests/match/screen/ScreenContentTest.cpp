// The screen's shipped content: every dialogue a night state opens, every role card, every
// last-move card and the popup texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "match/screen/InGameItemConsumer.h"
#include "match/screen/PlayerInfoPresenterController.h"
#include "match/screen/PolicyCardUiConfigs.h"
#include "match/screen/popups/Popup_Report.h"
#include "tests/ShippedAssets.h"
#include "tests/match/ports/PortTestClock.h"

using BoardGame::Logic::NightActionState;
using BoardGame::Logic::RoleList;

namespace {

using ScreenContent = PortTest::SimulatedClock;

// Compares the shipped dialogue models with the callbacks the seat table hands out, in both
// directions: first from model to callbacks, then from callbacks back to a model.
TEST_F(ScreenContent, NightDialoguesHaveNoMoreButtonsThanCallbacksAndNoEmptyText) {
    const auto& ui = *TestSupport::ShippedAssets().ui;
    BoardGame::Logic::InGameStaticConfigs art;
    BoardGame::Kovra::Screen::PlayerInfoPresenterController table;
    ASSERT_TRUE(table.SetupTable(nullptr, &art, 5));
    std::set<int> states;
    for (const auto& model : ui.nightActionOption->nightActionOptionModels) {
        SCOPED_TRACE(std::string(BoardGame::Logic::NightActionStateName(model.state)));
        // Collected for the second loop, which looks for states that have callbacks but no model.
        states.insert(static_cast<int>(model.state));
        EXPECT_FALSE(model.firstMessage.empty());
        // The comparison is one-sided: a model may show fewer buttons than there are callbacks,
        // but a button beyond the last callback would have nothing to run.
        EXPECT_LE(model.buttons.size(), table.GetNightDialogueCallbacks(model.state).size());
        for (const auto& b : model.buttons) EXPECT_FALSE(b.text.empty());
    }
    // Every state that carries dialogue callbacks has a model.
    for (int s = 0; s < BoardGame::Logic::NightActionStateCount; ++s) {
        auto state = static_cast<NightActionState>(s);
        // NoPopup is exempt whatever callbacks it has, and a state without callbacks needs no
        // model.
        if (state == NightActionState::NoPopup || table.GetNightDialogueCallbacks(state).empty()) continue;
        EXPECT_TRUE(states.count(s)) << BoardGame::Logic::NightActionStateName(state);
    }
}

TEST_F(ScreenContent, EveryDealtRoleHasACardAndEveryLastMoveExists) {
    const auto& assets = TestSupport::ShippedAssets();
    const auto& cards = *assets.ui->RoleCards;
    // Fatal on failure, because the loop over the descriptions further down dereferences the same
    // config.
    ASSERT_NE(cards.GetConfig(0), nullptr);
    for (const auto& set : assets.logic->defaultRolesConfig)
        for (const auto& table : set.cards)
            for (const auto& r : table.roleCountData) {
                // A negative index means the config has no card for the role. The roles come from
                // the logic assets and the cards from the UI assets, so this catches a role added
                // to a deal without its card.
                EXPECT_GE(cards.GetRoleIndex(r.role, 0), 0) << "role " << static_cast<int>(r.role);
            }
    for (const auto& c : cards.GetConfig(0)->roles) EXPECT_FALSE(c.description.empty());
    // Moves are numbered 0 to 5, both ends included. The null check inside is fatal since the next
    // line reads through the pointer.
    for (int move = 0; move <= 5; ++move) {
        const auto* detail = assets.ui->lastMove->GetLastMoveDetail(move);
        ASSERT_NE(detail, nullptr) << move;
        EXPECT_FALSE(detail->description.empty());
    }
    const auto& texts = *assets.ui->popupDynamicTextsConfig;
    for (const auto* t : {&texts.WaitForReserveVoiceChat, &texts.AnnounceStartConversation, &texts.AnnounceElection,
                          &texts.AnnounceSpecialElectionNotSelected, &texts.YouChooseForSpecialElection,
                          &texts.AnnounceElectionResult, &texts.electionWasSuccessful, &texts.electionWasFailed})
        EXPECT_FALSE(t->empty());
}

TEST_F(ScreenContent, PolicyVisualsAndTheOfflineEconomy) {
    using namespace BoardGame::Kovra::Screen;
    const auto& assets = TestSupport::ShippedAssets();
    const auto cards = PolicyCardUiConfig::FromJson(*assets.ui->policyCardUiConfig);
    ASSERT_EQ(cards.uiCardConfig.size(), 2u);
    // The order of the two entries is part of the check: Fascist at index 0, Liberal at index 1.
    EXPECT_EQ(cards.uiCardConfig[0].type, PartyType::Fascist);
    EXPECT_EQ(cards.uiCardConfig[1].type, PartyType::Liberal);
    EXPECT_FALSE(cards.backTexture.empty());
    const auto parties = PartyUIGroupConfig::FromJson(*assets.ui->partyUiConfig);
    EXPECT_EQ(parties.GetPartyName(PartyType::Fascist), "فاشیست");
    EXPECT_EQ(parties.GetPartyName(PartyType::Liberal), "لیبرال");
    EXPECT_FALSE(parties.GetPartySprite(PartyType::Liberal).empty());
    const auto election = ElectionCardUiConfig::FromJson(*assets.ui->ElectionCardUiData);
    EXPECT_FALSE(election.GetRawImage(ElectionCardType::yes).empty());
    // Both votes must have a picture of their own; the same image for yes and no would leave the
    // cards indistinguishable.
    EXPECT_NE(election.GetRawImage(ElectionCardType::yes), election.GetRawImage(ElectionCardType::no));

    // One "speak" item with coin and gem prices for three purchases and a coupon.
    auto consumer = InGameItemConsumer::Mocked(assets.mockedMatchItems);
    const auto* speak = consumer->GetExtraSpeachMatchItem();
    ASSERT_NE(speak, nullptr);
    EXPECT_GT(speak->Amount, 0);
    EXPECT_EQ(consumer->GetExtraSpeechPurchaseLimit(), 3);
    // Purchases count from 1 up to the limit of 3 checked above, and each needs a positive price
    // in both currencies, so six matching cost rows must exist. The trace message names the
    // currency and the purchase that lacks one.
    for (int index = 1; index <= 3; ++index)
        for (const char* currency : {"coin", "gem"}) {
            const bool priced = std::any_of(speak->Costs.begin(), speak->Costs.end(), [&](const MatchItemCost& c) {
                return c.Index == index && Foundation::CurrencyKey(c.Currency.name) == currency && c.PriceAmount > 0;
            });
            EXPECT_TRUE(priced) << currency << " at " << index;
        }
    ASSERT_TRUE(speak->ConsumableMatchItemToken.has_value());
    EXPECT_EQ(speak->ConsumableMatchItemToken->name, "Speak10_ExtraTime_Coupon");
    // Sprites are looked up by lower-case keys; the third is the coupon token's name,
    // Speak10_ExtraTime_Coupon, in lower case.
    for (const char* currency : {"coin", "gem", "speak10_extratime_coupon"})
        EXPECT_FALSE(consumer->GetCurrenciesImageConfig().GetSprite(currency).empty()) << currency;
    EXPECT_FALSE(assets.mockedWallet.empty());
}

TEST_F(ScreenContent, EveryReportCodeHasADefaultReasonWithATitle) {
    using namespace BoardGame::Kovra::Screen;
    const auto reasons = ReportReasonsFromJson(TestSupport::ShippedAssets().defaultReportReasons);
    std::set<int> codes, ids;
    for (const auto& r : reasons) {
        codes.insert(static_cast<int>(r.code));
        ids.insert(r.id);
        EXPECT_FALSE(r.title.empty());
        EXPECT_FALSE(r.description.empty());
    }
    // Comparing whole sets finds a missing code as well as an unknown one. Several reasons may
    // share a code, since the set folds them together.
    EXPECT_EQ(codes, (std::set<int>{1, 2, 3, 4, 5, 6}));
    // A repeated id would make the set smaller than the list, so equal sizes prove the ids unique.
    EXPECT_EQ(ids.size(), reasons.size());
}

}  // namespace
