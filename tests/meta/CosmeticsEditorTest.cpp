// The cosmetics editor: one card per offered model from the first provider that supplies it,
// the cards' order, the shop map, the card repository, previews, the change check and the save
// rule.
#include <gtest/gtest.h>

#include "meta/social/CosmeticsEditor.h"
#include "ui/MetaNavigationEvents.h"
#include "tests/meta/DailyRewardFixture.h"

namespace CosmeticsTest {
namespace {

using namespace Features::Social;

// Both flags are the same for every model, so the tests differ only in kind and id.
AssetModel M(AssetKind kind, int64_t id) { return {kind, id, true, false}; }

// The helpers list the cards in panel order. Comparing a whole list therefore checks the order,
// the number of cards and the absence of duplicates in one step.
class Cosmetics : public DailyRewardTest::UiTest {
protected:
    std::vector<int64_t> Ids(const CosmeticPanelController& panel) const {
        std::vector<int64_t> out;
        for (auto* card : panel.Cards()) out.push_back(card->Item().assetModel.id);
        return out;
    }
    std::vector<std::string> Providers(const CosmeticPanelController& panel) const {
        std::vector<std::string> out;
        for (auto* card : panel.Cards()) out.push_back(card->Item().Provider->TypeName());
        return out;
    }
};

// The active lists decide which models get a card, while the owned list and the packages decide
// which provider supplies it. Inventory comes before the shop, so avatar 3 counts as owned
// although it is also sold.
TEST_F(Cosmetics, EachModelHasOneCardOwnedFirstThenOnSaleThenUnavailable) {
    const std::vector<AssetModel> owned = {M(AssetKind::Avatar, 1), M(AssetKind::Avatar, 3), M(AssetKind::Frame, 1), M(AssetKind::Plaque, 1)};
    std::map<AssetKind, std::vector<AssetModel>> active = {
        {AssetKind::Avatar, {M(AssetKind::Avatar, 1), M(AssetKind::Avatar, 2), M(AssetKind::Avatar, 3), M(AssetKind::Avatar, 4), M(AssetKind::Avatar, 5)}},
        {AssetKind::Frame, {M(AssetKind::Frame, 1)}},
        {AssetKind::Plaque, {}}};
    // Avatar 3 is owned and also sold; 2 is sold twice (the first package keeps it); 5 is neither.
    const std::vector<CosmeticShopPackage> packages = {
        {"Avatar Pack", "2", 300}, {"avatar-again", "2", 999}, {"AVATAR", "3", 100}, {"Avatar 4", "4", 50}, {"Sticker", "5", 10}};
    Popup_EditProfile editor("Popup_EditProfile", {"Me", "1", "1", "1"}, owned, active, packages);
    auto& avatars = editor.Panel(AssetKind::Avatar);
    // Avatars 3 and 1 are owned, 4 and 2 are on sale, and 5 is neither. Package names match by the
    // word "avatar" in any case; the "Sticker" package with id 5 does not put avatar 5 on sale,
    // because the kind has to match along with the id.
    EXPECT_EQ(Ids(avatars), (std::vector<int64_t>{3, 1, 4, 2, 5}));
    EXPECT_EQ(Providers(avatars), (std::vector<std::string>{"InventoryCosmeticProvider", "InventoryCosmeticProvider", "ShopCosmeticProvider",
                                                            "ShopCosmeticProvider", "UnavavaiableCosmeticProvider"}));
    // Index 3 is avatar 2, whose price stays 300 from the first package rather than 999 from the
    // second.
    EXPECT_EQ(avatars.Cards()[3]->Price().GetText(), "300");
    EXPECT_TRUE(avatars.Cards()[1]->IsSelected());  // the worn one
    EXPECT_FALSE(avatars.ErrorMessage().ActiveSelf());
    // Plaque 1 is owned, but the active plaque list is empty. Owning a model is not enough for a
    // card, so the panel shows its message instead.
    EXPECT_TRUE(editor.Panel(AssetKind::Plaque).ErrorMessage().ActiveSelf());
    EXPECT_EQ(editor.Panel(AssetKind::Plaque).ObjectsCount(), 0);
    EXPECT_FALSE(editor.ConfirmChanges().interactable);

    // Selecting a shop card raises its buy section; another card lowers it.
    avatars.Cards()[3]->OnPreviewButtonClicked();
    EXPECT_TRUE(avatars.Cards()[3]->BuySection().ActiveSelf());
    EXPECT_FALSE(avatars.Cards()[1]->IsSelected());
    // Being changed and being allowed to confirm are separate. Previewing avatar 2 changes the
    // look, but the button stays off until the previewed item is also owned, as avatar 3 is below.
    EXPECT_TRUE(editor.Controller().IsChanged());
    EXPECT_FALSE(editor.ConfirmChanges().interactable);  // not owned
    avatars.Cards()[0]->OnPreviewButtonClicked();
    EXPECT_FALSE(avatars.Cards()[3]->BuySection().ActiveSelf());
    EXPECT_TRUE(editor.ConfirmChanges().interactable);
    avatars.Cards()[1]->OnPreviewButtonClicked();  // back to the worn one
    // The look is compared with the one the editor opened with, not by counting presses, so
    // returning to avatar 1 leaves nothing to save.
    EXPECT_FALSE(editor.Controller().IsChanged());
}

// Keeps the target section of each shop event in order and ignores other events, for which As
// gives null.
struct ShopListener : Foundation::EventListener {
    void OnEvent(const Foundation::GameEvent& e, const void*) override {
        if (auto* shop = e.As<GoToShopEvent>()) sections.push_back(shop->targetSection);
    }
    std::vector<std::string> sections;
};

TEST_F(Cosmetics, AShopCardsBuySectionRisesAndFallsAndItsButtonOpensTheShopsCosmeticOffers) {
    const std::vector<AssetModel> owned = {M(AssetKind::Avatar, 1), M(AssetKind::Frame, 1), M(AssetKind::Plaque, 1)};
    std::map<AssetKind, std::vector<AssetModel>> active = {{AssetKind::Avatar, {M(AssetKind::Avatar, 1), M(AssetKind::Avatar, 2)}}};
    // The editor is opened through the popup stack here, not built directly, because the test ends
    // by checking that it has left the stack. The factory holds the owned and active lists by
    // reference, so they must still exist when OpenPopup runs it.
    popups->RegisterTemplate<Popup_EditProfile>([&] {
        return std::make_unique<Popup_EditProfile>("Popup_EditProfile", EditProfileController::Cosmetics{"Me", "1", "1", "1"}, owned,
                                                   active, std::vector<CosmeticShopPackage>{{"Avatar Pack", "2", 300}});
    });
    auto* editor = popups->OpenPopup<Popup_EditProfile>();
    ASSERT_NE(editor, nullptr);
    auto& avatars = editor->Panel(AssetKind::Avatar);
    auto* shopCard = avatars.Cards()[1];
    ASSERT_EQ(shopCard->Item().Provider->TypeName(), "ShopCosmeticProvider");
    shopCard->OnPreviewButtonClicked();
    // The state and the backgrounds switch at once, but the section slides. Its position is read
    // only after the clock has been advanced, both on the way up and on the way down.
    EXPECT_TRUE(shopCard->IsShowingBuyButton());
    EXPECT_FALSE(shopCard->InfoBackground().ActiveSelf());
    EXPECT_TRUE(shopCard->InfoBackgroundAfterClick().ActiveSelf());
    Advance(0.4);
    EXPECT_EQ(shopCard->BuyInfoSection().Rect().anchoredPosition.y, CosmeticProviderPresenter::BuyInfoEndY);
    avatars.Cards()[0]->OnPreviewButtonClicked();
    EXPECT_FALSE(shopCard->IsShowingBuyButton());
    EXPECT_TRUE(shopCard->InfoBackground().ActiveSelf());
    Advance(0.4);
    EXPECT_EQ(shopCard->BuyInfoSection().Rect().anchoredPosition.y, CosmeticProviderPresenter::BuyInfoStartY);

    ShopListener shop;
    events->Register(&shop);
    // The card was lowered by the selection of the other one, so it has to be selected again
    // before its buy button is pressed.
    shopCard->OnPreviewButtonClicked();
    ASSERT_TRUE(shopCard->Find<Platform::Ui::Button>("BuySection/BuyButton")->Click());
    EXPECT_EQ(shop.sections, std::vector<std::string>{"CosmeticOffer"});
    // Buying also leaves the editor; the popup needs this time to close before the open pages are
    // counted.
    Advance(1);
    EXPECT_EQ(OpenCount<Popup_EditProfile>(), 0);
    // The listener is a local registered by address, so it must be removed before it goes out of
    // scope.
    events->UnRegister(&shop);
}

// The editor gets no items at all, which shows that switching tabs does not depend on a panel
// having cards.
TEST_F(Cosmetics, TheTabsShowOnePanelAndTheSelectedTabIgnoresAPress) {
    Popup_EditProfile editor("Popup_EditProfile", {"Me", "1", "1", "1"}, {}, {}, {});
    EXPECT_TRUE(editor.Tab(AssetKind::Avatar).IsSelected());
    EXPECT_TRUE(editor.Panel(AssetKind::Avatar).ActiveSelf());
    EXPECT_FALSE(editor.Panel(AssetKind::Frame).ActiveSelf());
    editor.Tab(AssetKind::Frame).Click();
    EXPECT_TRUE(editor.Tab(AssetKind::Frame).IsSelected());
    EXPECT_FALSE(editor.Tab(AssetKind::Avatar).IsSelected());
    EXPECT_EQ(editor.Tab(AssetKind::Avatar).Tab().spriteId, TabController::DeselectSprite);
    EXPECT_EQ(editor.Tab(AssetKind::Frame).Tab().spriteId, TabController::SelectSprite);
    EXPECT_TRUE(editor.Panel(AssetKind::Frame).ActiveSelf());
    EXPECT_FALSE(editor.Panel(AssetKind::Avatar).ActiveSelf());
    // Pressing the selected tab changes nothing, even after its panel was hidden by hand.
    editor.Panel(AssetKind::Frame).SetActive(false);
    editor.Tab(AssetKind::Frame).Click();
    // If the press had run the selection again, the panel would be active once more. Staying
    // hidden is the proof that the press was ignored.
    EXPECT_FALSE(editor.Panel(AssetKind::Frame).ActiveSelf());
    EXPECT_TRUE(editor.Tab(AssetKind::Frame).IsSelected());
}

// Uses the controller without a popup and replaces its save callback to catch what would be sent.
// The argument of SaveDataIfChanged is the name at closing, so "Me" with the same items counts as
// unchanged.
TEST_F(Cosmetics, ClosingSendsOnlyAnOwnedChangedLook) {
    const std::vector<AssetModel> owned = {M(AssetKind::Avatar, 1), M(AssetKind::Avatar, 2), M(AssetKind::Frame, 1), M(AssetKind::Plaque, 1)};
    EditProfileController c({"Me", "1", "1", "1"}, owned);
    std::vector<EditProfileController::Cosmetics> sent;
    c.save = [&](const auto& look) { sent.push_back(look); };
    EXPECT_FALSE(c.SaveDataIfChanged("Me"));  // unchanged
    // Avatar 9 is not in the owned list. The look has changed, yet nothing is sent, and the
    // attempt also empties the avatar in the working copy.
    c.Preview(AssetKind::Avatar, M(AssetKind::Avatar, 9));
    EXPECT_FALSE(c.SaveDataIfChanged("Me"));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(c.WorkingCopy().avatarId, "");  // the item that is not owned is cleared
    c.Preview(AssetKind::Avatar, M(AssetKind::Avatar, 2));
    // A new preview replaces the emptied avatar, so the same controller can save after a refusal.
    // The whole look is sent, including frame 1, which was not touched, together with the new
    // name.
    EXPECT_TRUE(c.SaveDataIfChanged("Sara"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].avatarId, "2");
    EXPECT_EQ(sent[0].frameId, "1");
    EXPECT_EQ(sent[0].profileName, "Sara");
}

TEST(CosmeticRepository, ResolvesItsNamesAndLeavesOutWhatItCannot) {
    auto r = ProfileCosmeticItemPresenterRepository::Default();
    // The asset model name matches no known type. Setup must skip this entry and still resolve the
    // valid ones around it, and entries have to be added before Setup runs.
    r.cosmeticPresenters.push_back({"NoSuchAssetModel", "ShopCosmeticProvider", "x"});
    r.Setup();
    EXPECT_EQ(r.LoadPresenter(AssetKind::Frame, "ShopCosmeticProvider"), "FrameAssetModel_ShopCosmeticProvider");
    EXPECT_EQ(r.LoadPresenter(AssetKind::Sticker, "ShopCosmeticProvider"), std::nullopt);
    ProfileCosmeticItemPresenterRepository partial;
    partial.cosmeticPresenters = {{"AvatarAssetModel", "InventoryCosmeticProvider", "a"}};
    partial.Setup();
    // The kind is known but only for the inventory provider. A missing pair gives no value instead
    // of borrowing the presenter of another provider.
    EXPECT_EQ(partial.LoadPresenter(AssetKind::Avatar, "ShopCosmeticProvider"), std::nullopt);
    EXPECT_EQ(partial.LoadPresenter(AssetKind::Avatar, "InventoryCosmeticProvider"), "a");
}

}  // namespace
}  // namespace CosmeticsTest
