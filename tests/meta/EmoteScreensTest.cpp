// Emotes in a match: the seat's option and its selection popup over the wallet and the match
// items, and the throw from seat to seat on the simulated clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/ServiceLocator.h"
#include "match/rules/GameConfig.h"
#include "match/screen/EmoteMotionPresenter.h"
#include "match/screen/MainGamePresenterManager.h"
#include "meta/economy/EmoteScreens.h"
#include "meta/economy/MatchItemFeature.h"
#include "meta/economy/WalletFeature.h"
#include "tests/match/ports/PortTestClock.h"

namespace {

using namespace Features::Economy::Emote;
using namespace Tarvesk::InMatchItem::Runtime::Domain::Entities::Main;
using Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Entities::Main::CurrencyImplementation;
namespace Runtime = Features::MatchItem::Controllers::Runtime;
namespace Screen = BoardGame::Kovra::Screen;
namespace Logic = BoardGame::Logic;

// Icon, sprite and sound are all named after the config, so a test can see which one was used:
// asking for "egg" must give "sprite_Egg". The one second of flight and two on the seat set the
// times checked in the flight test.
std::shared_ptr<Logic::SpriteEmotePresentationConfig> Sprite(const std::string& name, bool rotate = false, bool grow = false) {
    auto c = std::make_shared<Logic::SpriteEmotePresentationConfig>();
    c->emoteName = name;
    c->emoteIcon = "icon_" + name;
    c->emoteSprite = "sprite_" + name;
    c->movingDurationInSeconds = 1;
    c->remainOnPlayerDurationInSeconds = 2;
    c->hasRotationAnimation = rotate;
    c->hasZAxisAnimation = grow;
    c->hasHitSound = true;
    c->hitSfx = "hit_" + name;
    return c;
}

// The price is a single cost in coins, with the id 1 that Wallet also gives to coin, as its lists
// put coin first. The item's own currency has the emote's name and the id 100 + id, so 101 for
// bomb, well clear of the small wallet ids.
ItemPtr Emote(int id, const std::string& name, int coins) {
    std::vector<CostPtr> costs{std::make_shared<ConsumableMatchItemCostImplementation>(
        std::make_shared<CurrencyImplementation>(1, "coin", coins), 1)};
    return std::make_shared<EmoteImplementation>(id, name, 0, std::move(costs), 0, std::make_shared<CurrencyImplementation>(100 + id, name, 1));
}

class Items : public Runtime::MatchItemFeatureInitializer {
public:
    explicit Items(std::vector<ItemPtr> items)
        : MatchItemFeatureInitializer([] { return std::string("m1"); }, true), items_(std::move(items)) {}

protected:
    // Supplies the list given by the test, so the items are in place without a server.
    void FillContainer() override { Container().InitializeMatchItems(items_); }

private:
    std::vector<ItemPtr> items_;
};

// Sets up what an emote needs to be priced, paid and shown: a wallet, match items, presentation
// configs and a popup stack over a bare canvas. A test fills the wallet, installs its items and
// then asks Option for a seat's emote button.
class Emotes : public PortTest::SimulatedClock {
protected:
    void SetUp() override {
        SimulatedClock::SetUp();
        // Services left by an earlier test must not answer for the ones registered below.
        Foundation::ServiceLocator::Clear();
        wallet = std::make_shared<Features::PlayerAssets::Wallet::WalletFeatureInitializer>(true);
        Foundation::ServiceLocator::Register(wallet);
        wallet->Initialize();
        repository = std::make_shared<Logic::EmotePresentationConfigRepository>();
        // "ghost" has no config: the popup's list stops there.
        repository->emotePresentationConfigs = {Sprite("bomb"), Sprite("Egg", true, true)};
        stack = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>(&canvas);
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = stack.get();
    }
    void TearDown() override {
        if (items) items->Uninstall();
        // The global holds a plain pointer, so it is cleared before the stack it points to is
        // destroyed.
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
        stack.reset();
        Foundation::ServiceLocator::Clear();
        SimulatedClock::TearDown();
    }
    // Ids are numbered from 1 in list order: coin 1, speak10 2, Gem 3. The popup shows its
    // currencies in this same order.
    void Wallet(std::vector<std::pair<std::string, int>> amounts) {
        Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Ports::CurrencyList list;
        int id = 1;
        for (auto& [name, amount] : amounts) list.push_back(std::make_shared<CurrencyImplementation>(id++, name, amount));
        wallet->Container().InitializeCurrencies(list);
    }
    void Install(std::vector<ItemPtr> list) {
        items = std::make_shared<Items>(std::move(list));
        Foundation::ServiceLocator::Register(items);
        items->StartInitializingFeatures();
    }
    // Ends by activating the option, since an inactive one opens no popup. The configs are
    // assigned before that, so the popup can find them when it is opened.
    PlayerEmoteOption& Option(Screen::BoardRelatedPosition at = Screen::BoardRelatedPosition::LowerLeft) {
        auto& option = root.Add<PlayerEmoteOption>("option");
        Screen::PlayerOptionDataHolder data;
        // Stands in for the match: a name is added here only when a throw has really been sent.
        data.sendEmote = [this](const std::string& name) { sent.push_back(name); };
        data.boardRelatedPosition = at;
        option.Setup(data);
        option.emotePresentationConfigRepository = repository;
        option.ActiveEmoteOption();
        return option;
    }
    std::shared_ptr<Features::PlayerAssets::Wallet::WalletFeatureInitializer> wallet;
    std::shared_ptr<Items> items;
    std::shared_ptr<Logic::EmotePresentationConfigRepository> repository;
    // Declared before the stack, which is given its address, so the canvas outlives it.
    Platform::Ui::Widget canvas{"Canvas"};
    Platform::Ui::Widget root{"root"};
    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> stack;
    std::vector<std::string> sent;
};

TEST_F(Emotes, ThePopupPricesEachEmoteAndStopsAtTheFirstWithoutAConfig) {
    Wallet({{"coin", 40}, {"speak10", 2}, {"Gem", 7}});
    // The order matters: "ghost" sits between two emotes that have configs, so the missing egg
    // button shows that the list ends there and does not just skip one entry.
    Install({Emote(1, "bomb", 50), Emote(2, "ghost", 10), Emote(3, "egg", 10)});
    auto* popup = Option().OpenSelectEmotePopup();
    ASSERT_NE(popup, nullptr);
    // The popup is named after the position of the seat, here the default LowerLeft.
    EXPECT_EQ(popup->Name(), "popupLowerLeft");
    // Coins and gems, in wallet order; no coupon.
    ASSERT_EQ(popup->inventoryCurrenciesPresentationParent.ChildCount(), 2u);
    EXPECT_EQ(popup->inventoryCurrenciesPresentationParent.Child(1).Name(), "Gem");
    ASSERT_NE(popup->PurchaseButton("bomb"), nullptr);
    // The lookup ignores case, so "BOMB" finds the button made for "bomb".
    EXPECT_EQ(popup->PurchaseButton("BOMB")->currencyAmountText.GetText(), "50");
    EXPECT_FALSE(popup->PurchaseButton("bomb")->interactable) << "40 coins do not pay 50";
    EXPECT_EQ(popup->PurchaseButton("ghost"), nullptr);
    EXPECT_EQ(popup->PurchaseButton("egg"), nullptr);
    // A button that cannot be paid for refuses the click itself, so no request goes out.
    EXPECT_FALSE(popup->PurchaseButton("bomb")->Click());
    EXPECT_TRUE(sent.empty());
    // Setting a button nobody made is ignored.
    popup->SetPurchaseButtonIntractableStatus("ghost", true);
}

TEST_F(Emotes, ACouponPaysShowsOneAndTheThrowIsSentOnlyWhenPaid) {
    Wallet({{"coin", 40}, {"bomb", 1}});
    Install({Emote(1, "bomb", 50)});
    auto& option = Option();
    auto* popup = option.OpenSelectEmotePopup();
    ASSERT_NE(popup, nullptr);
    auto* button = popup->PurchaseButton("bomb");
    ASSERT_NE(button, nullptr);
    // 40 coins do not reach the price of 50, so it is the one bomb coupon that makes the button
    // usable. The button then shows the price in coupons, 1, and not in coins.
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(button->currencyAmountText.GetText(), "1");
    EXPECT_TRUE(popup->bubbleHandler.IsOpen());
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(sent, std::vector<std::string>{"bomb"});
    EXPECT_FALSE(popup->bubbleHandler.IsOpen());
    // The coupon went from 1 to 0 and the coins stayed at 40: a throw is paid by one or the other,
    // not both.
    EXPECT_EQ(wallet->Container().FindCurrency("bomb")->GetAmount(), 0);
    EXPECT_EQ(wallet->Container().FindCurrency("coin")->GetAmount(), 40);
    // No coupon left and 40 coins: the request pays nothing and throws nothing.
    option.BuildSelectEmoteUIData().RequestToSendEmote("bomb");
    // This request did not go through a button, so the request itself must check the payment as
    // well.
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(Emotes, AnInactiveOptionOpensNothing) {
    Wallet({{"coin", 100}});
    Install({Emote(1, "bomb", 50)});
    auto& option = Option();
    // 100 coins would pay the 50, which leaves the inactive option as the one reason that nothing
    // opens.
    option.DeactiveEmoteOption();
    EXPECT_EQ(option.OpenSelectEmotePopup(), nullptr);
    EXPECT_TRUE(canvas.ChildCount() == 0);
}

// Puts the emotes on a full table of five seats built by the presenter manager, to follow a throw
// from one seat to another.
class EmoteThrow : public Emotes {
protected:
    void SetUp() override {
        Emotes::SetUp();
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        // Must be set before the presenters are built, because the seats get their emote option
        // only with the feature on.
        data->SetValueForFieldOfType<Foundation::DataFields::IsEmoteOptionActive>(true);
        Wallet({{"coin", 100}});
        Install({Emote(1, "bomb", 50), Emote(2, "egg", 10)});
        auto config = std::make_shared<Logic::GameConfig>();
        config->emotePresentationConfigRepository = repository;
        manager = std::make_unique<Screen::MainGamePresenterManager>();
        ASSERT_TRUE(manager->SetupPresenters(config, 5));
        std::vector<Logic::PlayerData> players;
        for (int i = 0; i < 5; ++i) players.emplace_back("p" + std::to_string(i), i, "u", Logic::CosmeticProfileDataModel{}, 0);
        ASSERT_TRUE(manager->SetupPlayers(players, 1, nullptr));
        Advance(2);
        // Owned by the manager's widget tree, so the pointer is good only until the manager is
        // reset.
        motion = manager->Root().Find<Screen::EmoteMotionPresenter>("emoteMotionPresenter");
        ASSERT_NE(motion, nullptr);
    }
    void TearDown() override {
        // The table goes first, while the wallet, the items and the popup stack it was built on
        // still stand.
        manager.reset();
        Emotes::TearDown();
    }
    std::shared_ptr<Foundation::DataManager> data;
    std::unique_ptr<Screen::MainGamePresenterManager> manager;
    Screen::EmoteMotionPresenter* motion = nullptr;
};

// Time runs from the throw at 0: landing at 1, the stay until 3, the fade until 4. The checks fall
// at 0.5, 1.05, 2.05, 3.55 and 4.15 seconds, a little past each change so that frame steps do not
// matter.
TEST_F(EmoteThrow, AFlightTurnsAndGrowsThenStaysFadesAndChangesTheReceiversIcon) {
    auto* receiver = manager->playerInfoPresenterController.GetSeatById(3);
    ASSERT_NE(receiver, nullptr);
    auto* option = dynamic_cast<PlayerEmoteOption*>(receiver->EmoteOption());
    ASSERT_NE(option, nullptr) << "every seat carries the emote option with the feature on";
    ASSERT_TRUE(motion->SendEmote(0, 3, "egg"));
    ASSERT_EQ(motion->ChildCount(), 1u);
    auto* view = dynamic_cast<Screen::SpriteEmotePresentation*>(&motion->Child(0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->emoteImage.spriteId, "sprite_Egg");
    Advance(0.5);
    // Halfway through, the sprite has grown to 1.25 and made half a turn. On landing it must be
    // back at size 1 with the full 360 degrees done.
    EXPECT_NEAR(view->Rect().localScale.x, 1.25, 0.05);
    EXPECT_NEAR(view->Rect().localEulerAngles.z, 180, 10);
    Advance(0.55);
    EXPECT_NEAR(view->Rect().localScale.x, 1.0, 1e-3);
    EXPECT_NEAR(view->Rect().localEulerAngles.z, 360, 1e-3);
    EXPECT_NEAR(view->Rect().anchoredPosition.x, receiver->Rect().anchoredPosition.x, 1e-3);
    // Stops the test if the sound is missing or doubled, so that reading the first record below is
    // valid.
    ASSERT_EQ(view->audioSource.Records().size(), 1u);
    EXPECT_EQ(view->audioSource.Records()[0].clip, "hit_Egg");
    // The icon swap: shrink, new sprite, grow.
    Advance(1);
    EXPECT_EQ(option->iconImage->spriteId, "icon_Egg");
    // Two seconds on the seat, then a one-second fade.
    EXPECT_EQ(view->emoteImage.color.a, 1.f);
    Advance(1.5);
    ASSERT_EQ(motion->ChildCount(), 1u);
    // At 3.55 seconds the fade is about half done: the view is still there but no longer opaque.
    EXPECT_LT(view->emoteImage.color.a, 1.f);
    Advance(0.6);
    EXPECT_TRUE(motion->ChildCount() == 0);
}

TEST_F(EmoteThrow, AnEmoteWithoutAConfigOrASeatShowsNothing) {
    auto* receiver = manager->playerInfoPresenterController.GetSeatById(3);
    auto* option = dynamic_cast<PlayerEmoteOption*>(receiver->EmoteOption());
    ASSERT_NE(option, nullptr);
    // Copied as text, since the widget's own value is what might change.
    const std::string before = option->iconImage->spriteId;
    EXPECT_FALSE(motion->SendEmote(0, 3, "ghost"));
    // Here the config exists and the seat does not, the reverse of the call above.
    EXPECT_FALSE(motion->SendEmote(0, 42, "egg"));
    // Longer than the 2.05 seconds after which a real throw has changed the icon, so a late swap
    // would be noticed.
    Advance(3);
    EXPECT_TRUE(motion->ChildCount() == 0);
    EXPECT_EQ(option->iconImage->spriteId, before);
}

}  // namespace
