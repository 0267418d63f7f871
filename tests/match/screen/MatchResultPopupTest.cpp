#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/DataManager.h"
#include "foundation/GameEvents.h"
#include "match/screen/PresenterUtility.h"
#include "match/screen/popups/Popup_MatchResult.h"
#include "tests/server/UiKitFixture.h"

using namespace BoardGame::Kovra::Screen;

namespace {

using MatchResultPopup = TestSupport::UiKitTest;

TEST_F(MatchResultPopup, NegativeCoinsCountDownInTwentyWholeSteps) {
    auto* popup = popups->OpenPopup<Popup_MatchResult>();
    MatchResultPopupDTO dto;
    dto.CoinCount = -30;
    dto.TrophyCount = 0;
    popup->Setup(dto);
    EXPECT_EQ(popup->trophy().GetText(), "۰");
    std::vector<std::string> shown;
    for (int i = 0; i < 20; ++i) {
        Platform::Loop::Main().Advance(0.1, 0.1 / 4);
        shown.push_back(popup->coin().GetText());
    }
    std::vector<std::string> expected;
    for (int i = 1; i <= 20; ++i)
        expected.push_back("-" + PresenterUtility::ConvertToPersianNumber(std::to_string(static_cast<int>(1.5 * i))));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shown.front(), "-۱");
    EXPECT_EQ(shown.back(), "-۳۰");
}

TEST_F(MatchResultPopup, BackgroundStoredResultAndOptionalGroups) {
    struct Case {
        int winner;
        bool win;
        int stars, seasonPass;
        std::string background;
    };
    auto data = std::make_shared<Foundation::DataManager>();
    Foundation::ServiceLocator::Register(data);
    const Case cases[] = {{0, true, 0, 0, "liberalWin"}, {1, false, 5, 0, "fascistWin"},
                          {2, true, 0, 3, "radicalWin"}, {7, false, 0, 0, "neutral"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.winner);
        auto* popup = popups->OpenPopup<Popup_MatchResult>();
        popup->background().spriteId = "neutral";
        MatchResultPopupDTO dto;
        dto.IsKovraWin = c.winner;
        dto.IsWin = c.win;
        dto.StarCount = c.stars;
        dto.SeasonPassRewardCount = c.seasonPass;
        popup->Setup(dto);
        EXPECT_EQ(popup->background().spriteId, c.background);
        EXPECT_EQ(popup->starAmount().ActiveSelf(), c.stars > 0);
        EXPECT_EQ(popup->seasonPassReward().ActiveSelf(), c.seasonPass > 0);
        EXPECT_EQ(data->GetFieldOfType<Foundation::DataFields::LastMatchResult>().value, c.win ? 1 : 0);
        popups->CloseAllPopups(0);
        Frames(2);
    }
}

TEST_F(MatchResultPopup, FriendlyMatchHidesRewardsAndContinueLeavesOnce) {
    int leaves = 0;
    Popup_MatchResult::changeSceneToMeta = [&] { ++leaves; };
    auto* popup = popups->OpenPopup<Popup_MatchResult>();
    popup->Setup({}, true);
    EXPECT_FALSE(popup->rewardParentObject().ActiveSelf());
    EXPECT_TRUE(popup->friendlyRewardObject().ActiveSelf());
    popup->OnContinueButtonPressed();
    EXPECT_EQ(leaves, 1);
    Popup_MatchResult::changeSceneToMeta = nullptr;
}

}  // namespace
