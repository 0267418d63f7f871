// The advanced offer card on the headless widgets: the price modes, the reward, the theme, the
// state decision on the server-corrected clock (the device an hour off), a card left open across
// its start and its end, and the sprite loader's one completion.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "foundation/AssetManager.h"
#include "foundation/ServiceLocator.h"
#include "foundation/Utility.h"
#include "meta/economy/AdvancedOfferCard.h"
#include "platform/core/Loop.h"
#include "platform/core/UtcClock.h"

namespace {

namespace Alo = Features::LayerThree::Shop::AdvancedLimitedOffer;
using Foundation::Json;

// A small picture from the server's seed.
Alo::Texture Picture() {
    // Binary mode keeps the PNG bytes untranslated. If the file can't be opened the vector stays
    // empty, so callers assert on the texture before using it.
    std::ifstream in(PARDAVEL_SOURCE_DIR "/servers/mainserver/seed/media/alo_background.png", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Platform::Ui::Texture2D::LoadImage(bytes);
}

class AloCard : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Loop::Main().Reset();
        // A fixed moment makes every countdown text exact: the device reads 1,800,000,000 and the
        // server 1,799,996,400.
        device = std::chrono::system_clock::time_point{} + std::chrono::seconds(1'800'000'000);
        // The simulated clock goes in before the server time is set, because the hour's difference
        // is worked out from NowUnixSeconds().
        Platform::UtcClock::UseSimulated(device);
        // The server is an hour behind the device.
        Foundation::Utility::SetServerTime(Platform::UtcClock::NowUnixSeconds() - 3600);
        // A snapshot taken at set-up. It stays put when the loop advances, so a test's start and
        // end remain relative to the moment the test began.
        server = Platform::UtcClock::NowUnixSeconds() - 3600;
    }
    void TearDown() override {
        // The server time, the clock, the locator and the loop are shared by the whole process, so
        // each is put back for the next test.
        Foundation::Utility::ResetServerTime();
        Platform::UtcClock::UseSystem();
        Foundation::ServiceLocator::Clear();
        Platform::Loop::Main().Reset();
    }
    // A model as the adapter leaves it.
    Alo::ALOModel Model(int64_t start, int64_t end, int turn = 1, int turns = 1, int quantity = 30000, bool declared = false) {
        auto m = *Alo::ALOModel::Read(Json::parse(R"({"title_info":{"title":"T"},"ribbon_info":{"show_offer_ribbon":true,"offer_ribbon_text":"R"},
            "reward_info":{"set_from_client":false,"has_amount":true,"amount_text":"x3"},
            "period_info":{"next_period_title":"N","next_period_not_declared_text":"soon"},
            "time_limit_info":{"check_out_store_text":"store","wait_for_next_special_offer_text":"wait"},
            "help_info":{"show_help_button":true},"supporter_info":{},"theme_info":{"use_default_theme":false}})"));
        // The JSON has no payment section, so Payment must be created before its fields are
        // written. Period and TimeLimit exist already because their sections are in the text;
        // QuantityLimit, like Payment, is created by hand.
        m.Payment.emplace();
        m.Payment->Currency = Alo::CurrencyType::Gem;
        m.Payment->NormalPrice = m.Payment->PriceAfterDiscount = 40;
        m.Period->IsPeriodic = turns > 1, m.Period->CurrentPeriod = turn, m.Period->PeriodsCount = turns;
        m.TimeLimit->OfferStartTime = start, m.TimeLimit->OfferEndTime = end;
        // The next start is filled in even when it is not declared, so a card has to go by the
        // flag and not by the number.
        m.TimeLimit->IsNextOfferStartTimeDeclared = declared, m.TimeLimit->NextOfferStartTime = end + 3600;
        m.QuantityLimit.emplace();
        // The default of 30000 means no limit; 29999 is the highest quantity that counts as
        // limited.
        m.QuantityLimit->IsLimitedQuantitiesOffer = quantity <= 29999, m.QuantityLimit->RemainingQuantity = quantity;
        return m;
    }
    std::chrono::system_clock::time_point device;
    int64_t server = 0;
    Platform::Ui::Widget root{"Root"};
};

// The rows fix the precedence: bought first, then discount, then free, then normal. A discount
// down to 0 therefore stays in discount mode, and a bought offer with a price of 0 does not show
// as free.
TEST_F(AloCard, PriceModes) {
    struct Row {
        const char* name;
        bool bought, discount;
        int64_t normal, after;
        Alo::CurrencyType currency;
        const char* mode;
        std::string shown;
    };
    for (const Row& r : {Row{"bought beats discount", true, true, 40, 20, Alo::CurrencyType::Gem, "bought", ""},
                         Row{"bought beats free", true, false, 0, 0, Alo::CurrencyType::Coin, "bought", ""},
                         Row{"free", false, false, 0, 0, Alo::CurrencyType::Coin, "free", ""},
                         Row{"discount to nothing", false, true, 40, 0, Alo::CurrencyType::Gem, "discount", "رایگان"},
                         Row{"normal", false, false, 150000, 150000, Alo::CurrencyType::HardCurrency, "normal", "150,000"}}) {
        SCOPED_TRACE(r.name);
        auto m = Model(server - 10, server + 100);
        m.Payment->HasBought = r.bought, m.Payment->HasDiscount = r.discount, m.Payment->ShowDiscountBadgeOnButton = r.discount;
        // The old price comes from PriceBeforeDiscount. It is 50 while NormalPrice is 40 or less
        // in the discount row, so a mix-up of the two would show.
        m.Payment->NormalPrice = r.normal, m.Payment->PriceAfterDiscount = r.after, m.Payment->PriceBeforeDiscount = 50;
        m.Payment->DiscountPercentage = 20, m.Payment->Currency = r.currency;
        auto& card = root.Add<Alo::ALOPresenter>("Card");
        card.Setup(&m, nullptr, {});
        auto& v = card.View();
        // The mode is read back from the active group; "normal" stands for none of the other three
        // being active.
        const std::string mode = v.afterBuyPriceButton->ActiveSelf() ? "bought"
                                 : v.freePriceMode->ActiveSelf()     ? "free"
                                 : v.discountPriceMode->ActiveSelf() ? "discount"
                                                                     : "normal";
        EXPECT_EQ(mode, r.mode);
        if (std::string(r.mode) == "discount") {
            // A discounted price of 0 is shown as the word for free, not as a digit.
            EXPECT_EQ(v.priceAfterDiscountText->GetText(), r.shown);
            EXPECT_EQ(v.priceBeforeDiscountText->GetText(), "50");
            EXPECT_EQ(v.buttonDiscountTextField->GetText(), "20");
        }
        // Prices are grouped by thousands: 150000 becomes "150,000".
        if (std::string(r.mode) == "normal") EXPECT_EQ(v.priceNormalText->GetText(), r.shown);
        EXPECT_EQ(v.priceButton->interactable, !r.bought);
        if (r.currency == Alo::CurrencyType::HardCurrency) EXPECT_EQ(v.normalCurrencyText->GetText(), "تومان");
        // Both coin rows are in bought or free mode, so the currency picture is set even when the
        // normal price is not the one shown.
        if (r.currency == Alo::CurrencyType::Coin) EXPECT_EQ(v.normalCurrencyImage->spriteId, "Currency/coin");
        // The card keeps a pointer to `m`, which ends with this iteration, so the card goes first.
        root.DestroyChild(card);
    }
}

// Every row would come out differently on the device clock where it matters: "running unlimited"
// ends 100 seconds after the server's now, but the device is 3600 seconds ahead and would call it
// finished.
TEST_F(AloCard, TheStateDecisionFollowsTheServerClock) {
    struct Row {
        const char* name;
        int64_t start, end;  // from the server's now
        int turn, turns, quantity;
        bool declared;
        bool soldOut, button;
        std::string timerTitle, timer, quantityText;
        const char* nextArea;  // wait, determined, undetermined or ""
    };
    // Timer texts are days, hours, minutes and seconds. An end 90061 seconds away is 86400 + 3600
    // + 60 + 1, so "01:01:01:01", and a start 90 seconds away is "00:00:01:30". "none left" is
    // still within its time, so a quantity of 0 alone finishes an offer.
    const Row rows[] = {
        {"before the start", 90, 1000, 1, 1, 40, false, false, false, "شروع:", "00:00:01:30", "به تعداد محدود", ""},
        {"running with 7", -10, 90061, 1, 1, 7, false, false, true, "زمان باقیمانده:", "01:01:01:01", " 7 عدد باقی مانده ", ""},
        {"running unlimited", -10, 100, 1, 1, 30000, false, false, true, "زمان باقیمانده:", "00:00:01:40", "", ""},
        {"none left", -10, 100, 1, 1, 0, false, true, false, "", "", "", "wait"},
        {"last turn ended", -100, -10, 3, 3, 30000, false, true, false, "", "", "", "wait"},
        {"turn 2 ended, next declared", -100, -10, 2, 3, 30000, true, true, false, "", "", "", "determined"},
        {"turn 2 ended, next undeclared", -100, -10, 2, 3, 30000, false, true, false, "", "", "", "undetermined"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto m = Model(server + r.start, server + r.end, r.turn, r.turns, r.quantity, r.declared);
        auto& card = root.Add<Alo::ALOPresenter>("Card");
        card.Setup(&m, nullptr, {});
        auto& v = card.View();
        EXPECT_EQ(v.soldOutImage->ActiveSelf(), r.soldOut);
        EXPECT_EQ(v.priceButton->interactable, r.button);
        // An empty timer title marks the finished rows, where the store text takes the timer's
        // place.
        if (!r.timerTitle.empty()) {
            EXPECT_TRUE(v.remainingTimeGroup->ActiveSelf());
            EXPECT_EQ(v.remainingTimeTitleTextField->GetText(), r.timerTitle);
            EXPECT_EQ(v.remainingTimeTextField->GetText(), r.timer);
        } else {
            EXPECT_TRUE(v.reviewStoreTextField->ActiveSelf());
            EXPECT_EQ(v.reviewStoreTextField->GetText(), "store");
        }
        // The quantity group hides for an unlimited offer. Finished rows are left out because the
        // table states no expectation for them.
        if (!r.timerTitle.empty()) EXPECT_EQ(v.remainingQuantityGroup->ActiveSelf(), !r.quantityText.empty());
        if (!r.quantityText.empty()) EXPECT_EQ(v.remainingQuantityText->GetText(), r.quantityText);
        const std::string area = r.nextArea;
        if (area == "wait") EXPECT_TRUE(v.waitForNextSpecialOfferTextField->ActiveSelf());
        if (area == "determined") {
            EXPECT_TRUE(v.determinedNextOfferGroup->ActiveSelf());
            // The next start is the end plus 3600. With the end 10 seconds ago that leaves 3590
            // seconds, or 59 minutes 50.
            EXPECT_EQ(v.timeUntilNextDeterminedPeriodOfferTextField->GetText(), "00:00:59:50");
        }
        if (area == "undetermined") {
            EXPECT_TRUE(v.timeUntilNextNonDeterminedPeriodOfferTitleTextField->ActiveSelf());
            EXPECT_EQ(v.timeUntilNextNonDeterminedPeriodOfferDescriptionTextField->GetText(), "soon");
        }
        // Only a running offer has a full-brightness background; before the start and after the
        // finish it is dimmed to half. Both values are exact as floats, so plain equality holds.
        EXPECT_EQ(v.backgroundImage->color.r, r.button || r.timerTitle == "زمان باقیمانده:" ? 1.0f : 0.5f);
        root.DestroyChild(card);
    }
    EXPECT_EQ(Alo::ALOPresenter::FormatTimeStampToDateTime(90061), "01:01:01:01");
    // A time already past is held at zero and never printed as negative.
    EXPECT_EQ(Alo::ALOPresenter::FormatTimeStampToDateTime(-5), "00:00:00:00");
}

TEST_F(AloCard, AnOpenCardMovesFromBeforeItsStartToRunningToFinished) {
    // The card is set up once, and everything after that has to come from its own ticking on the
    // loop. The start is 3 seconds ahead and the end 6.
    auto m = Model(server + 3, server + 6);
    auto& card = root.Add<Alo::ALOPresenter>("Card");
    card.Setup(&m, nullptr, {});
    auto& v = card.View();
    EXPECT_EQ(v.remainingTimeTitleTextField->GetText(), "شروع:");
    EXPECT_EQ(v.remainingTimeTextField->GetText(), "00:00:00:03");
    EXPECT_FALSE(v.priceButton->interactable);
    // 4.2 seconds lands inside the window from 3 to 6.
    Platform::Loop::Main().Advance(4.2);
    EXPECT_EQ(v.remainingTimeTitleTextField->GetText(), "زمان باقیمانده:");
    EXPECT_TRUE(v.priceButton->interactable);
    // The countdown must have switched its target to the end. Against the start it would be at 3 -
    // 4.2, below zero.
    EXPECT_NE(v.remainingTimeTextField->GetText().front(), '-');
    // 8.2 seconds in total, past the end at 6.
    Platform::Loop::Main().Advance(4);
    EXPECT_TRUE(v.soldOutImage->ActiveSelf());
    EXPECT_TRUE(v.reviewStoreTextField->ActiveSelf());
    EXPECT_FALSE(v.priceButton->interactable);
}

TEST_F(AloCard, RewardThemeHelpAndTheTap) {
    Foundation::AssetManagerConfig config;
    // The default avatar differs from the one asked for, so finding the fox proves a lookup by id
    // and not the fallback.
    config.avatars = {Foundation::AvatarAsset("7", "avatar_fox_sprite"), Foundation::AvatarAsset("1", "avatar_default")};
    config.defaultAvatarId = "1";
    Foundation::ServiceLocator::Register(std::make_shared<Foundation::AssetManager>(config));
    auto texture = Picture();
    ASSERT_TRUE(texture);
    Alo::ALOSpriteCollection sprites;
    // Only these three sprites are set; the reward sprite stays null, which the default-theme card
    // below relies on.
    sprites.BackgroundSprite = sprites.PriceButtonSprite = sprites.SupporterInfoSprite = texture;

    auto m = Model(server - 10, server + 100, 2, 3);
    // The reward picture now comes from the asset manager by kind and id, so that service has to
    // be registered before Setup.
    m.Reward->SetFromClient = true, m.Reward->AssetType = "avatar", m.Reward->AssetId = "7";
    m.SupporterInfo->IsSupporterActive = true;
    std::vector<Alo::ALOModel*> taps;
    auto& card = root.Add<Alo::ALOPresenter>("Card");
    card.Setup(&m, [&](Alo::ALOModel* tapped) { taps.push_back(tapped); }, sprites);
    auto& v = card.View();
    EXPECT_TRUE(v.offerDetail->ActiveSelf());
    EXPECT_FALSE(v.loadingMode->ActiveSelf());
    // Setup writes the sprite name it found back into the caller's model.
    EXPECT_EQ(m.Reward->RewardSpriteInternal, "avatar_fox_sprite");
    EXPECT_EQ(v.rewardCustomImage->spriteId, "avatar_fox_sprite");
    EXPECT_EQ(v.rewardAmountText->GetText(), "x3");
    EXPECT_EQ(v.periodTextField->GetText(), "2/3");
    EXPECT_EQ(v.titleText->GetText(), "T");
    EXPECT_EQ(v.backgroundImage->texture, texture);
    EXPECT_EQ(v.supportImage->texture, texture);
    EXPECT_TRUE(v.supportImage->ActiveSelf());
    EXPECT_TRUE(v.helpButton->ActiveSelf());
    v.priceButton->Click();
    // The callback receives the caller's own model, by pointer, and not a copy.
    EXPECT_EQ(taps, (std::vector<Alo::ALOModel*>{&m}));
    card.SetPurchaseInFlight(true);
    EXPECT_FALSE(v.priceButton->Click());
    // The in-flight state is lifted before the bought mode is set, so the next refused click is
    // due to the bought mode alone.
    card.SetPurchaseInFlight(false);
    card.SetBoughtMode();
    EXPECT_FALSE(v.priceButton->Click());
    EXPECT_TRUE(v.afterBuyPriceButton->ActiveSelf());
    // Neither refused click reached the callback.
    EXPECT_EQ(taps.size(), 1u);

    // The layout's own images stay with the default theme.
    auto plain = Model(server - 10, server + 100);
    plain.ThemeInfo->UseDefaultTheme = true;
    auto& other = root.Add<Alo::ALOPresenter>("Other");
    // The same sprites are passed as to the first card, so only the theme flag can account for the
    // missing background.
    other.Setup(&plain, nullptr, sprites);
    EXPECT_EQ(other.View().backgroundImage->texture, nullptr);
    EXPECT_EQ(other.View().rewardCustomImage->texture, nullptr);  // no downloaded reward either
}

TEST_F(AloCard, SpritesCompleteOnceAfterTheLastAnswer) {
    // Holds each download's callback so that the test decides when, and how often, it is answered.
    std::map<std::string, std::function<void(Alo::Texture)>> slow;
    int downloads = 0;
    Alo::ALOSpriteLoadSystem loader([&](const std::string& url, std::function<void(Alo::Texture)> done, std::function<void()>) {
        ++downloads;
        slow[url] = done;
    });
    Alo::ALOModel m;
    m.ThemeInfo.emplace();
    m.ThemeInfo->Portrait = Alo::ImageElement{"http://127.0.0.1:1/media/p.png"};
    m.ThemeInfo->Background = Alo::BackgroundElement{"https://example.com/x.png", std::string("  ")};
    int completions = 0;
    Alo::ALOSpriteCollection got;
    loader.LoadAllSprites(m, [&](const Alo::ALOSpriteCollection& c) {
        ++completions;
        got = c;
    });
    EXPECT_EQ(downloads, 1);  // eleven absent, blank or placeholder addresses answer at once
    // The immediate answers have all come by now. Completing on them would hand out a collection
    // without the portrait still on its way.
    EXPECT_EQ(completions, 0);
    auto texture = Picture();
    ASSERT_TRUE(texture);
    auto answer = slow.begin()->second;
    answer(texture);
    // The second answer, a null, must neither raise the count to 2 nor replace the portrait
    // already delivered.
    answer(nullptr);  // answered twice
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(got.PortraitSprite, texture);
    EXPECT_EQ(got.BackgroundSprite, nullptr);

    // A failed download answers null.
    Alo::ALOSpriteLoadSystem failing([](const std::string&, std::function<void(Alo::Texture)>, std::function<void()> fail) { fail(); });
    int failed = 0;
    // Adds one for each completion without a portrait, so a total of 1 shows both that the failure
    // completed the load and that it did so once. This downloader fails inside the call, so no
    // ticking is needed.
    failing.LoadAllSprites(m, [&](const Alo::ALOSpriteCollection& c) { failed += c.PortraitSprite == nullptr; });
    EXPECT_EQ(failed, 1);
}

}  // namespace
