/*
 * Runs the role card deal on simulated time and checks when cards appear, which face they carry
 * and when the completion callback fires. The fixture fills the card configs and clip lengths; a
 * test that deals to a table must call Seat first, since Setup is handed *table. Tests then move
 * the clock with Advance and find cards by name among the controller's children. The last test
 * needs no fixture: it works on a lone RolePresenter and resets the main loop at both ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/screen/PlayerInfoPresenterController.h"
#include "match/screen/RoleCardPresenter.h"
#include "match/screen/popups/Popup_RoleDescription.h"
#include "platform/core/Debug.h"
#include "tests/match/screen/ScreenPlayers.h"
#include "tests/server/UiKitFixture.h"

using namespace BoardGame::Kovra::Screen;
using BoardGame::Logic::RoleList;

namespace {

class RoleCards : public TestSupport::UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        // Clip lengths are static state shared beyond this fixture, so TearDown clears them again.
        for (const char* a : {"in_stop", "in_share", "Ro"}) Platform::Ui::SkeletonGraphic::SetAnimationLength(a, 0.5);
        BoardGame::Logic::RoleCardsConfig config;
        config.backImage = "back";
        // Faces are named by the role's number, so Zulmek, which is 16, gets "face_16". Radical is
        // left out on purpose of this list, which is what makes the missing-card test show the
        // back.
        for (RoleList r : {RoleList::Liberal, RoleList::Fascist, RoleList::Zulmek})
            config.roles.push_back({r, "face_" + std::to_string(static_cast<int>(r)), "about"});
        cards.roleCardsConfigs.configs = {config};
    }
    void TearDown() override {
        table.reset();
        Platform::Ui::SkeletonGraphic::ClearAnimationLengths();
        UiKitTest::TearDown();
    }
    void Seat(int n, int myId) {
        table = std::make_unique<PlayerInfoPresenterController>();
        ASSERT_TRUE(table->SetupTable(nullptr, &art, n));
        ASSERT_TRUE(table->SetupSeats(ScreenTest::Players(n), myId, nullptr));
        Advance(3);
    }
    // The cast filters out children that are not cards, so other widgets under the controller do
    // not disturb the count.
    size_t CardsMade() const {
        size_t n = 0;
        for (size_t i = 0; i < cards.ChildCount(); ++i) n += dynamic_cast<RoleCardPresenter*>(&cards.Child(i)) != nullptr;
        return n;
    }

    BoardGame::Logic::InGameStaticConfigs art;
    std::unique_ptr<PlayerInfoPresenterController> table;
    RoleCardPresenterController cards;
};

TEST_F(RoleCards, EightSeatsAreDealtAQuarterSecondApartAndTheLocalRevealCompletesOnce) {
    Seat(8, 3);
    std::vector<RoleList> roles(8, RoleList::Liberal);
    roles[3] = RoleList::Zulmek;
    int completed = 0;
    bool revealedFirst = false;
    cards.Setup(roles, 3, *table, [&] {
        ++completed;
        // The card is looked up inside the callback to record its state at that moment: the reveal
        // has to come before the completion, not merely by the end of the test.
        auto* mine = cards.Find<RoleCardPresenter>("RoleCard_3");
        revealedFirst = mine && mine->revealed;
    }, false);
    // At 1.85 s seven cards exist, which fits cards at 0.25, 0.5 and so on to 1.75 s. The eighth
    // is due at 2.0 s, inside the next step to 2.1 s.
    Advance(7 * 0.25 + 0.1);
    EXPECT_EQ(CardsMade(), 7u);
    EXPECT_EQ(cards.Child(0).Name(), "RoleCard_7");  // from the last seat to the first
    Advance(0.25);
    EXPECT_EQ(CardsMade(), 8u);
    EXPECT_EQ(completed, 0);
    Advance(10);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(revealedFirst);
    auto* mine = cards.Find<RoleCardPresenter>("RoleCard_3");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->skeletonGraphic().material.GetTexture(0), "face_16");
    EXPECT_TRUE(mine->button().interactable);
    EXPECT_EQ(CardsMade(), 1u);  // the others' cards are gone
}

TEST_F(RoleCards, WithoutALocalSeatTheDealStillCompletesOnceAndAMissingCardShowsTheBack) {
    Seat(5, 0);  // the table has a local seat; the deal is told of none
    Platform::LogCapture log;
    int completed = 0;
    // Id 99 matches no dealt role, so no card is the local one. The deal then completes without a
    // reveal: five cards at quarter-second steps are out by 1.25 s, well before the check at 2 s.
    cards.Setup({RoleList::Liberal, RoleList::Fascist, RoleList::Radical, RoleList::Liberal, RoleList::Liberal}, 99,
                *table, [&] { ++completed; }, false);
    Advance(2);
    EXPECT_EQ(completed, 1);
    auto* radical = cards.Find<RoleCardPresenter>("RoleCard_2");
    ASSERT_NE(radical, nullptr);
    EXPECT_EQ(radical->skeletonGraphic().material.GetTexture(0), "back");
    EXPECT_TRUE(log.Contains("no card for role 17"));
    Advance(10);
    EXPECT_EQ(completed, 1);
}

TEST_F(RoleCards, JustShowRoleRevealsAndTheIconOpensTheDescriptions) {
    cards.JustShowRole(RoleList::Fascist);
    auto* card = cards.Find<RoleCardPresenter>("RoleCard_local");
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->button().interactable);
    Advance(4);
    EXPECT_TRUE(card->revealed);
    ASSERT_TRUE(card->button().Click());
    auto* description = popups->GetPopup<Popup_RoleDescription>();
    ASSERT_NE(description, nullptr);
    // Fascist is at position 1 in the configured roles, after Liberal at 0.
    EXPECT_EQ(description->roleIndex, 1);
}

TEST(RolePresenterTag, SlidesDownTwiceAtMostAndShowsTheSideTexts) {
    Platform::Loop::Main().Reset();
    RolePresenter tag("Role");
    for (int i = 0; i < 3; ++i) tag.SlideDown();
    Platform::Loop::Main().Advance(1, 1.0 / 60);
    EXPECT_FLOAT_EQ(tag.Rect().anchoredPosition.y, -2 * tag.slideAmount);
    // Two SlideUp calls in a row raise the tag by one step, from -2 to -1 times slideAmount, and
    // not back to 0.
    tag.SlideUp();
    tag.SlideUp();
    Platform::Loop::Main().Advance(1, 1.0 / 60);
    EXPECT_FLOAT_EQ(tag.Rect().anchoredPosition.y, -tag.slideAmount);

    struct Case {
        RoleList role;
        std::string text;
    };
    // The cases share one tag, so their order matters: Doctor expects the text that Radical left
    // behind and has to follow it.
    for (const auto& c : {Case{RoleList::Liberal, "نقش : لیبرال"}, Case{RoleList::Fascist, "نقش : فاشیست"},
                          Case{RoleList::Zulmek, "نقش : Zulmek"}, Case{RoleList::Radical, "نقش : رادیکال"},
                          Case{RoleList::Doctor, "نقش : رادیکال"}}) {
        tag.SetRoleText(c.role);
        EXPECT_EQ(tag.roleText().GetText(), c.text);  // other roles leave it as it was
    }
    Platform::Loop::Main().Reset();
}

}  // namespace
