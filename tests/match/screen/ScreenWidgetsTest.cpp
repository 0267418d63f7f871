/*
 * Drives the small widgets of the match screen by clicking their buttons and moving a simulated
 * clock, then reads back texts, textures, animation names and callback counts. Cool-downs and
 * delayed choices pass without real waiting, so a test must advance the clock before it expects a
 * change. The card, badge and button widgets are built alone, while the report and leave tests go
 * through MainGamePresenterManager. The leave test runs on a UI kit fixture, because its question
 * is a popup found through that fixture.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "match/screen/BadgePresenters.h"
#include "match/screen/EmotionPresenter.h"
#include "match/screen/LastMovePresenter.h"
#include "match/screen/MainGamePresenterManager.h"
#include "match/screen/ScreenArtStandIns.h"
#include "match/screen/TextButtonPresenter.h"
#include "platform/ui/SkeletonGraphic.h"
#include "tests/ShippedAssets.h"
#include "tests/match/ports/PortTestClock.h"

using namespace BoardGame::Kovra::Screen;
using BoardGame::Logic::RoleList;

namespace {

class ScreenWidgets : public PortTest::SimulatedClock {
protected:
    void TearDown() override
    {
        // Animation lengths are held statically, outside any ScreenArtStandIns object, so lengths
        // loaded by one test would still be there in the next.
        Platform::Ui::SkeletonGraphic::ClearAnimationLengths();
        SimulatedClock::TearDown();
    }
};

TEST_F(ScreenWidgets, ShippedArtNamesEverySpriteWithAStandInColourAndSetsAnimationLengths)
{
    const auto& art = *TestSupport::ShippedAssets().nightAndDay.inGameStaticConfigs;
    EXPECT_EQ(art.timer, "timer");
    EXPECT_EQ(art.likeSpine, "like");
    ScreenArtStandIns standIns;
    // One load feeds two places: colours stay in this object, while animation lengths go to
    // SkeletonGraphic, which is why "Hammer" can be asked for below without it.
    ASSERT_TRUE(standIns.LoadFile((TestSupport::ShippedAssetsFolder() / "InGameStaticConfigs.json").string()));
    for (const std::string* sprite : {&art.timer, &art.playerIdBack, &art.fascistFrame, &art.hud})
        EXPECT_TRUE(standIns.ColourOf(*sprite).has_value()) << *sprite;
    EXPECT_DOUBLE_EQ(Platform::Ui::SkeletonGraphic::AnimationLength("Hammer"), 0.8);

    ScreenArtStandIns bad;
    // A root that is not an object fails the load, whereas a bad entry inside a good object is
    // skipped and the load still succeeds. Here "b" gets no colour and "x" falls back to the
    // default length, but "a" is kept.
    EXPECT_FALSE(bad.Load("[1]"));
    EXPECT_TRUE(bad.Load(R"({"standInColours":{"a":"#00FF00","b":"green"},"animationLengths":{"x":"long"}})"));
    ASSERT_TRUE(bad.ColourOf("a").has_value());
    EXPECT_FLOAT_EQ(bad.ColourOf("a")->g, 1);
    EXPECT_FALSE(bad.ColourOf("b").has_value());
    EXPECT_DOUBLE_EQ(Platform::Ui::SkeletonGraphic::AnimationLength("x"), Platform::Ui::SkeletonGraphic::DefaultLength);
}

TEST_F(ScreenWidgets, ReactsAndChallengeCoolDownForThreeSeconds)
{
    EmotionPresenter emotions;
    std::vector<std::string> reacts;
    int challenges = 0;
    emotions.SetState(true, true, [&](const std::string& r) { reacts.push_back(r); }, [&] { ++challenges; }, nullptr);
    EXPECT_TRUE(emotions.like.button.Click());
    // Like and dislike share one cool-down, and the challenge button has its own: it still accepts
    // a click right after the react.
    EXPECT_FALSE(emotions.dislike.button.Click()) << "both cool down after a react";
    EXPECT_TRUE(emotions.challenge.Click());
    EXPECT_FALSE(emotions.challenge.Click());
    Advance(2.9);
    EXPECT_FALSE(emotions.like.button.Click());
    // The clock now stands at 3.1 s, just past the three seconds; at 2.9 s the click was still
    // refused.
    Advance(0.2);
    EXPECT_TRUE(emotions.dislike.button.Click());
    EXPECT_TRUE(emotions.challenge.Click());
    EXPECT_EQ(reacts, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(challenges, 2);
}

TEST_F(ScreenWidgets, DialogueButtonWaitsForAChoiceAndAnswersOnce)
{
    TextButtonPresenter button;
    // The button reads its choice through a callback returning std::any, where -1 stands for
    // nobody chosen and 3 for a real player.
    std::any chosen = -1;
    int actions = 0;
    button.Setup("تایید", "green", {[&] { ++actions; }, [&] { return chosen; }},
                 [](std::function<void()> action) { action(); });
    Advance(0.1);
    EXPECT_FALSE(button.button.Click()) << "nobody chosen yet";
    chosen = 3;
    Advance(0.1);
    EXPECT_TRUE(button.button.Click());
    Advance(0.1);
    EXPECT_EQ(actions, 1);
    // The choice is still 3 here, so it is the answer already given that blocks the button, not a
    // lack of choice.
    EXPECT_FALSE(button.CanSelect());
}

TEST_F(ScreenWidgets, LastMoveCardFaceBadgesAndTrackers)
{
    LastMovePresenter card;
    std::vector<int> chosen;
    card.Setup({4, "final shot", "card_final", "icon"}, "card_back", [&](int move) { chosen.push_back(move); }, true,
               "in_stop", "Ro");
    // The move's third field ends up as the texture in the face slot, and of the two animation
    // names the first is current straight after Setup.
    EXPECT_EQ(card.skeletonGraphic.material.GetTexture(LastMovePresenter::FaceSlot), "card_final");
    EXPECT_EQ(card.skeletonGraphic.CurrentAnimation(), "in_stop");
    EXPECT_TRUE(card.button.Click());
    EXPECT_EQ(chosen, std::vector<int>{4});
    // ShowCard swaps the face and animation on the same presenter, with no second Setup.
    card.ShowCard({2, "red carpet", "card_red", ""}, "Ro");
    EXPECT_EQ(card.skeletonGraphic.material.GetTexture(LastMovePresenter::FaceSlot), "card_red");
    EXPECT_EQ(card.skeletonGraphic.CurrentAnimation(), "Ro");
    card.SetButtonInteractable(false);
    EXPECT_FALSE(card.button.Click());

    TextOnImagePresenter badge;
    badge.SetNumber(true, 27);
    // Numbers are written in Persian digits, so a comparison with "27" would fail.
    EXPECT_EQ(badge.textMeshPro.GetText(), "۲۷");

    TrackerPresenter tracker;
    tracker.Setup();
    // Counting starts after Setup, so switches flipped by Setup itself do not matter. Of the three
    // calls below, the repeated turn-on adds nothing, which leaves one change on and one off.
    int before = tracker.SwitchChanges();
    tracker.TurnOnTracker();
    tracker.TurnOnTracker();
    tracker.TurnOffTracker();
    EXPECT_EQ(tracker.SwitchChanges() - before, 2) << "a switch already in that state is left alone";
}

// Stores a copy of each report, so the test can inspect the roles after the calls have returned.
class RecordingReports : public IReportManager {
public:
    void CreateNewReport(int localId, const std::string& serverId, const PublicRole& role) override
    {
        reports.push_back({localId, serverId, role});
    }
    struct Report {
        int localId;
        std::string serverId;
        PublicRole role;
    };
    std::vector<Report> reports;
};

TEST_F(ScreenWidgets, ReportCarriesTheRoleAmongTheMatchRoles)
{
    MainGamePresenterManager manager;
    auto config = std::make_shared<BoardGame::Logic::GameConfig>(TestSupport::ShippedAssets().nightAndDay);
    ASSERT_TRUE(manager.SetupPresenters(config, 6));
    auto reports = std::make_shared<RecordingReports>();
    manager.ReportPlayer(2, "srv", RoleList::Doctor);  // no report manager: dropped
    manager.SetReportManager(reports);
    manager.ReportPlayer(2, "srv", RoleList::Doctor);
    manager.ReportPlayer(2, "srv", RoleList::Fascist);
    // Three calls were made but two arrive: the one made before SetReportManager is not kept for
    // later delivery.
    ASSERT_EQ(reports->reports.size(), 2u);
    const PublicRole& known = reports->reports[0].role;
    ASSERT_GE(known.correctIndex, 0);
    EXPECT_EQ(known.Role(), RoleList::Doctor);
    // Fascist is not among the roles of this night-and-day config, so the report still goes out,
    // with index -1, and Role() turns that index into None.
    EXPECT_EQ(reports->reports[1].role.correctIndex, -1);
    EXPECT_EQ(reports->reports[1].role.Role(), RoleList::None);
}

}  // namespace

#include "tests/server/UiKitFixture.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/Popup_Message.h"

namespace {

class LeaveMatch : public TestSupport::UiKitTest {};

TEST_F(LeaveMatch, TheQuestionConfirmsWithTheKillRequestOrCloses)
{
    MainGamePresenterManager manager;
    int kills = 0;
    manager.SetKillRequestButton([&] { ++kills; }, true);
    ASSERT_TRUE(manager.killRequestButton.Click());
    auto* popup = popups->GetPopup<Popup_Message>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ContentText().GetText(), MessagePopupTitleAndContentContainer::message_exitMatch);
    popup->CancelButton().Click();
    // Cancel does not have to remove the popup at once; the check comes after half a second of
    // simulated time.
    Advance(0.5);
    EXPECT_EQ(popups->GetPopup<Popup_Message>(), nullptr);
    EXPECT_EQ(kills, 0);

    // The button must open a fresh question after a cancel. Confirming runs the kill request
    // within the click, with no clock step needed.
    manager.killRequestButton.Click();
    popups->GetPopup<Popup_Message>()->ConfirmButton().Click();
    EXPECT_EQ(kills, 1);
}

}  // namespace
