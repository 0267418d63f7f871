/*
 * Covers two popups: the one that shows a role guess or inquiry result for a fixed time, and the
 * one that offers stickers from the player's inventory. The first is checked by text, animation
 * and the moment it closes by itself. The second takes its stickers from an inventory registered
 * in the ServiceLocator, reports the choice through callbacks and closes after sending.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ServiceLocator.h"
#include "match/screen/InventoryStickerContainer.h"
#include "match/screen/popups/Popup_GuessRoleResult.h"
#include "match/screen/popups/Popup_Sticker.h"
#include "match/screen/popups/PopupsStaticTexts.h"
#include "tests/server/UiKitFixture.h"
#include "ui/ToastController.h"

using namespace BoardGame::Kovra::Screen;
using BoardGame::Logic::RoleList;

namespace {

using GuessResultAndSticker = TestSupport::UiKitTest;

TEST_F(GuessResultAndSticker, GuessResultTextsByWhoGuessedAndHowLongTheyStay) {
    struct Case {
        bool success;
        int local;
        std::string text;
        std::string animation;
    };
    BoardGame::Logic::PlayerData guessed("p2", 2, "u2", {}, 0);
    // The guessed player is built with number 2. A local value of 2 gives the "ByYou" text and 0
    // the "ByOthers" text, while success alone picks the animation.
    for (const auto& c : {Case{true, 2, PopupsStaticTexts::GuessRoleSuccessByYou, "Like"},
                          Case{true, 0, PopupsStaticTexts::GuessRoleSuccessByOthers, "Like"},
                          Case{false, 2, PopupsStaticTexts::GuessRoleFailByYou, "Unlike"},
                          Case{false, 0, PopupsStaticTexts::GuessRoleFailByOthers, "Unlike"}}) {
        auto* popup = popups->OpenPopup<Popup_GuessRoleResult>();
        popup->Setup(c.success, guessed, RoleList::Doctor, c.local, nullptr, false, "Like", "Unlike");
        EXPECT_EQ(popup->Text().GetText(), c.text);
        EXPECT_EQ(popup->skeletonGraphic().CurrentAnimation(), c.animation);
        EXPECT_EQ(popup->SeatParent().ChildCount(), 1u);
        // The two checks, at 4.9 s and 5.1 s, bracket a stay of five seconds.
        Advance(4.9);
        EXPECT_EQ(popups->GetPopup<Popup_GuessRoleResult>(), popup);
        Advance(0.2);
        EXPECT_EQ(popups->GetPopup<Popup_GuessRoleResult>(), nullptr);
        Advance(1);
    }
    auto* inquiry = popups->OpenPopup<Popup_GuessRoleResult>();
    // This overload gets no player, so the seat area is hidden. It also stays for less time: the
    // popup is gone by 3.1 s.
    inquiry->Setup(false, "Like", "Unlike");
    EXPECT_EQ(inquiry->Text().GetText(), PopupsStaticTexts::InquiryWasNegative);
    EXPECT_FALSE(inquiry->SeatParent().ActiveSelf());
    Advance(3.1);
    EXPECT_EQ(popups->GetPopup<Popup_GuessRoleResult>(), nullptr);
}

TEST_F(GuessResultAndSticker, StickersAreSentOnceAndAnEmptyInventoryToasts) {
    auto toasts = std::make_shared<ToastController>();
    // Registered before the empty inventory is handled, because the toast is looked for in this
    // controller.
    Foundation::ServiceLocator::Register(toasts);
    auto* empty = popups->OpenPopup<Popup_Sticker>();
    empty->Setup(nullptr, nullptr);
    EXPECT_TRUE(empty->stickerIds().empty());
    empty->HandleEmptyStickerInventory();
    EXPECT_EQ(popups->GetPopup<Popup_Sticker>(), nullptr);
    EXPECT_EQ(toasts->TopToast().GetText(), Popup_Sticker::EmptyInventoryToast);

    auto inventory = std::make_shared<InventoryStickerContainer>();
    Foundation::StickerAsset still("s1", "sprite1");
    // Has no sprite but a skeleton and an animation, so it must get the spine presenter, while
    // "s1" gets the sprite one. The fields are filled in before Add.
    Foundation::StickerAsset moving("s2", "");
    moving.skeletonData = "skel";
    moving.animationName = "wave";
    inventory->Add(still);
    inventory->Add(moving);
    // Setup has no inventory parameter, so the container has to be registered before the popup is
    // set up.
    Foundation::ServiceLocator::Register(inventory);
    std::vector<std::string> sent;
    int closed = 0;
    auto* popup = popups->OpenPopup<Popup_Sticker>();
    popup->Setup([&](const std::string& id) { sent.push_back(id); }, [&] { ++closed; });
    EXPECT_EQ(popup->stickerIds(), (std::vector<std::string>{"s1", "s2"}));
    EXPECT_NE(popup->stickerContainer().Find<Foundation::StickerSpineItemPresenter>("s2"), nullptr);
    EXPECT_NE(popup->stickerContainer().Find<Foundation::StickerSpriteItemPresenter>("s1"), nullptr);
    // One call does three things: passes the id to the send callback, runs the close callback once
    // and removes the popup.
    popup->OnSendSticker("s2");
    EXPECT_EQ(sent, std::vector<std::string>{"s2"});
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(popups->GetPopup<Popup_Sticker>(), nullptr);
}

}  // namespace
