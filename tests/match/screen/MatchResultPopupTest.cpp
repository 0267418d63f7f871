/*
 * Checks the match result popup: the animated coin text, the background and reward groups chosen
 * from the DTO, the season pass picture and the two ways out, continue and chat. A test fills a
 * MatchResultPopupDTO, calls Setup and reads the widgets. Leaving and chatting go through static
 * hooks on Popup_MatchResult, which outlive a popup, so each test that sets one clears it at its
 * end. Services such as the data store and image loader are registered before the Setup that uses
 * them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/DataManager.h"
#include "foundation/GameEvents.h"
#include "platform/core/Debug.h"
#include "platform/core/UtcClock.h"
#include "server/ImageLoadManager.h"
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
        // Sampled after each advance of 0.1, so a step that is skipped or repeated shows up at its
        // own position in the list.
        shown.push_back(popup->coin().GetText());
    }
    std::vector<std::string> expected;
    // Each step is worth 30 / 20 = 1.5 and the cast drops the fraction: step 1 shows 1, step 2
    // shows 3, step 3 shows 4 and step 20 shows 30. The minus is put in front after the digits are
    // converted.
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
    // Winner picks the background and IsWin only the stored result, so a lost match can still show
    // "fascistWin". Winner 7 has no background of its own.
    const Case cases[] = {{0, true, 0, 0, "liberalWin"}, {1, false, 5, 0, "fascistWin"},
                          {2, true, 0, 3, "radicalWin"}, {7, false, 0, 0, "neutral"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.winner);
        auto* popup = popups->OpenPopup<Popup_MatchResult>();
        // Seeded before Setup, so the row with winner 7 proves that an unknown value leaves the
        // background as it was.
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
        // The stored result is a number, 1 for a win and 0 for a loss, and is rewritten by each
        // Setup.
        EXPECT_EQ(data->GetFieldOfType<Foundation::DataFields::LastMatchResult>().value, c.win ? 1 : 0);
        popups->CloseAllPopups(0);
        Frames(2);
    }
}

TEST_F(MatchResultPopup, FriendlyMatchHidesRewardsAndContinueLeavesOnce) {
    int leaves = 0;
    // The lambda refers to the local counter, so the hook must be cleared before this test
    // returns.
    Popup_MatchResult::changeSceneToMeta = [&] { ++leaves; };
    auto* popup = popups->OpenPopup<Popup_MatchResult>();
    // An empty DTO is enough here: the second argument alone swaps the reward area for the
    // friendly one.
    popup->Setup({}, true);
    EXPECT_FALSE(popup->rewardParentObject().ActiveSelf());
    EXPECT_TRUE(popup->friendlyRewardObject().ActiveSelf());
    popup->OnContinueButtonPressed();
    EXPECT_EQ(leaves, 1);
    Popup_MatchResult::changeSceneToMeta = nullptr;
}

// The smallest JPEG the texture decoder accepts.
std::string Jpeg(uint16_t w, uint16_t h) {
    std::string b = {'\xFF', '\xD8'};
    const uint8_t app[] = {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    // Height goes before width, each with its high byte first: Jpeg(12, 8) writes 0, 8, 0, 12.
    const uint8_t sof[] = {0xFF, 0xC0, 0x00, 0x11, 0x08, uint8_t(h >> 8), uint8_t(h), uint8_t(w >> 8), uint8_t(w),
                           0x03, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
    const uint8_t sos[] = {0xFF, 0xDA, 0x00, 0x0C, 0x03, 1, 0, 2, 0x11, 3, 0x11, 0, 0x3F, 0, 0x12, 0x34, 0xFF, 0xD9};
    // The size is passed explicitly because the arrays contain zero bytes, at which a plain
    // C-string append would stop.
    b.append(reinterpret_cast<const char*>(app), sizeof app);
    b.append(reinterpret_cast<const char*>(sof), sizeof sof);
    b.append(reinterpret_cast<const char*>(sos), sizeof sos);
    return b;
}

TEST_F(MatchResultPopup, TheSeasonPassImageIsLoadedFromItsUrlOnlyWithPoints) {
    const std::string url = "https://images.example/season-pass-coin.jpg";
    auto images = std::make_shared<ImageLoadManager>(Platform::CacheFolder(dataDir_ / "images"));
    ASSERT_TRUE(images->Cache().Write(url, Jpeg(12, 8)));  // a cached picture answers at once
    Foundation::ServiceLocator::Register(images);
    // The same cached picture is on offer both times, so only the points decide whether a texture
    // is set.
    for (int points : {0, 4}) {
        SCOPED_TRACE(points);
        auto* popup = popups->OpenPopup<Popup_MatchResult>();
        MatchResultPopupDTO dto;
        dto.SeasonPassRewardCount = points;
        popup->Setup(dto, false, url);
        EXPECT_EQ(popup->seasonPassCurrencyImage().texture != nullptr, points > 0);
        popups->CloseAllPopups(0);
        Frames(2);
    }
    // A URL that cannot be fetched leaves the group shown without the picture.
    auto* popup = popups->OpenPopup<Popup_MatchResult>();
    MatchResultPopupDTO dto;
    dto.SeasonPassRewardCount = 2;
    popup->Setup(dto, false, "");
    EXPECT_TRUE(popup->seasonPassReward().ActiveSelf());
    EXPECT_EQ(popup->seasonPassCurrencyImage().texture, nullptr);
}

TEST_F(MatchResultPopup, StartChatOpensTheAfterMatchChatWithTheSendersOnlyWhenBothExist) {
    // Counts chat presses announced through the event system. It is a local object, so it has to
    // be unregistered before the test returns.
    struct Listener : Foundation::EventListener {
        void OnEvent(const Foundation::GameEvent& e, const void*) override {
            if (e.Is<Features::Global::MicroEvents::OnChatButtonPressedInResultPage>()) ++pressed;
        }
        int pressed = 0;
    } listener;
    events->Register(&listener);
    std::vector<AfterMatchChatRequest> opened;
    Popup_MatchResult::openAfterMatchChat = [&](const AfterMatchChatRequest& r) { opened.push_back(r); };
    for (bool bothSenders : {true, false}) {
        SCOPED_TRACE(bothSenders);
        auto* popup = popups->OpenPopup<Popup_MatchResult>();
        MatchResultPopupDTO dto;
        // The finish lies 42 s back. The check below uses "at least", since the clock may move on
        // before StartChat reads it.
        dto.GameFinishTime = Platform::UtcClock::Now() - std::chrono::seconds(42);
        dto.MyLogicalId = 3;
        dto.MyRoleName = "bot 4";
        dto.MyRole = 2;
        dto.SendMessageToServer = [](int, const std::string&) {};
        // The message sender is set in both passes, this one only in the first. With one missing,
        // isPhoton is false and the request carries neither sender, not even the one that was
        // given.
        if (bothSenders) dto.SendHistoryRecToServer = [] {};
        popup->Setup(dto);
        EXPECT_EQ(popup->isPhoton, bothSenders);
        Platform::LogCapture log;
        popup->StartChat();
        EXPECT_TRUE(log.Contains("Chat Started"));
        ASSERT_FALSE(opened.empty());
        EXPECT_GE(opened.back().secondsSinceFinish, 42);
        EXPECT_EQ(opened.back().MyLogicalId, 3);
        EXPECT_EQ(opened.back().MyRoleName, "bot 4");
        EXPECT_EQ(opened.back().MyRole, 2);
        EXPECT_EQ(static_cast<bool>(opened.back().SendMessageToServer), bothSenders);
        EXPECT_EQ(static_cast<bool>(opened.back().SendHistoryRecToServer), bothSenders);
        popups->CloseAllPopups(0);
        Frames(2);
    }
    // Both passes raise the event, so the announcement doesn't depend on the senders.
    EXPECT_EQ(listener.pressed, 2);
    events->UnRegister(&listener);
    Popup_MatchResult::openAfterMatchChat = nullptr;
}

}  // namespace
