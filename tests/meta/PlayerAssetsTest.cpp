// The player-assets core (wallet use cases, asset inventory) and the wallet feature's one store
// and its wallet data reader.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/JsonNode.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/Wallet.h"
#include "meta/economy/WalletFeature.h"
#include "meta/economy/WalletServices.h"

namespace {

using namespace Tarvesk::PlayerAssets::Wallet::Runtime::Domain;
using Entities::Main::CurrencyImplementation;
using Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Entities::AssetImplementation;
using Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Entities::AssetType;
using Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Usecases::Main::InventoryContainer;
namespace Controllers = Features::PlayerAssets::Wallet::Runtime::Adapter::Controllers;
using Features::PlayerAssets::Wallet::MockedWalletFeatureInitializer;
using Features::PlayerAssets::Wallet::WalletFeatureInitializer;

// One object stands in for all the output ports, so each use case can be handed the same pointer.
// Change notices and failures go to separate lists, which lets a test require exactly one of the
// first and none of the second.
struct Recorder : Ports::CurrencyChangeNotifierOutputPort,
                  Ports::CurrencyNotFoundExceptionHandlerOutputPort,
                  Ports::NotEnoughCurrencyExceptionHandlerOutputPort,
                  Ports::WalletOutOfStepOutputPort {
    // Written as name, old amount, delta. Withdrawing 30 of 100 coins gives "coin 100 30"; the
    // delta has no sign to tell a withdrawal from a deposit.
    void NotifyCurrencyChange(const Ports::CurrencyReadAccess& c, int oldAmount, int delta) override {
        changes.push_back(c.GetName() + " " + std::to_string(oldAmount) + " " + std::to_string(delta));
    }
    void HandleCurrencyNotFoundException() override { events.push_back("not found"); }
    // The name is the one the caller passed, so asking for "gem" gives "not enough gem" although
    // the currency is stored as "Gem".
    void HandleNotEnoughCurrencyException(const std::string& name) override { events.push_back("not enough " + name); }
    void HandleWalletOutOfStep(const std::string& name) override { events.push_back("out of step " + name); }
    std::vector<std::string> changes, events;
};

// The use cases wired as the feature wires them, over coin 100 and "Gem" 5.
struct Core {
    // The members are built in this order, and each takes pointers to ones above it. Moving one up
    // would hand out the address of an object not yet constructed.
    Recorder out;
    UseCases::Main::InventoryWalletContainer container{&out};
    UseCases::Main::InventoryEnoughCurrencyChecker checker{&container};
    // The container is passed twice because it fills two roles for the depositor.
    UseCases::Main::InventoryDepositor depositor{&container, &container, &out, &out, &out};
    UseCases::Main::InventoryWithdrawer withdrawer{&container, &container, &checker, &out, &out};
    Core() {
        container.InitializeCurrencies({std::make_shared<CurrencyImplementation>(1, "coin", 100),
                                        std::make_shared<CurrencyImplementation>(2, "Gem", 5)});
    }
    // -1 stands for an unknown currency. It can't be confused with a balance in these cases, which
    // go no lower than 0.
    int Amount(const std::string& name) {
        auto c = container.RetrieveCurrencyWithReadAccess(name);
        return c ? c->GetAmount() : -1;
    }
};

TEST(PlayerAssetsCore, DepositsWithdrawalsAndChecks) {
    struct Case {
        const char* what;
        bool deposit;
        std::string name;
        int amount;
        bool changed;
        int after;  // of `name`, -1 when unknown
        std::vector<std::string> events;
    };
    // A zero amount succeeds and sends a notice, while a negative one is refused without any
    // event. An unknown currency is "not found" for a deposit but "not enough" for a withdrawal.
    // Adding INT_MAX to 5 would overflow, so the balance stops at INT_MAX, still counts as changed
    // and is reported as out of step.
    const std::vector<Case> cases = {
        {"deposit, any case", true, "COIN", 20, true, 120, {}},
        {"deposit zero", true, "coin", 0, true, 100, {}},
        {"negative deposit refused", true, "coin", -20, false, 100, {}},
        {"deposit of an unknown currency", true, "ticket", 5, false, -1, {"not found"}},
        {"deposit past the largest amount saturates", true, "gem", INT_MAX, true, INT_MAX, {"out of step gem"}},
        {"withdraw", false, "Coin", 30, true, 70, {}},
        {"withdraw zero", false, "coin", 0, true, 100, {}},
        {"withdraw all", false, "gem", 5, true, 0, {}},
        {"negative withdrawal refused", false, "coin", -30, false, 100, {}},
        {"withdraw over the balance", false, "gem", 6, false, 5, {"not enough gem"}},
        {"withdraw an unknown currency", false, "ticket", 1, false, -1, {"not enough ticket"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh core for each case, so the amounts in the table start from 100 coins and 5 gems
        // whatever the order.
        Core core;
        const bool changed = c.deposit ? core.depositor.Deposit(c.name, c.amount) : core.withdrawer.Withdraw(c.name, c.amount);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(core.Amount(c.name), c.after);
        EXPECT_EQ(core.out.events, c.events);
        EXPECT_EQ(core.out.changes.size(), c.changed ? 1u : 0u);
    }
    Core core;
    // Having exactly the amount asked for is enough: 5 of 5 passes and 6 fails.
    EXPECT_TRUE(core.checker.DoIHaveEnoughCurrency("GEM", 5));
    EXPECT_FALSE(core.checker.DoIHaveEnoughCurrency("gem", 6));
    // The checker accepts a negative amount, so it is not what refuses a negative withdrawal;
    // Withdraw needs a guard of its own for that.
    EXPECT_TRUE(core.checker.DoIHaveEnoughCurrency("coin", -1));
    // Even an amount of 0 is not covered by a currency the wallet does not hold.
    EXPECT_FALSE(core.checker.DoIHaveEnoughCurrency("ticket", 0));
    // The notice carries the delta as passed, not the new amount.
    core.withdrawer.Withdraw("coin", 30);
    EXPECT_EQ(core.out.changes, std::vector<std::string>{"coin 100 30"});
}

TEST(PlayerAssetsCore, AReadAccessIsTheStoredCurrencyUntilTheWalletIsReplaced) {
    Core core;
    // This is a live view of the stored currency and not a snapshot: the withdrawal that follows
    // is visible through it, 100 - 10 = 90.
    auto held = core.container.RetrieveCurrencyWithReadAccess("coin");
    core.withdrawer.Withdraw("coin", 10);
    EXPECT_EQ(held->GetAmount(), 90);
    // Initializing puts new objects in place of the old ones. The held pointer keeps its old
    // currency alive at 90 and no longer follows the wallet, so code that holds one has to fetch
    // it again.
    core.container.InitializeCurrencies({std::make_shared<CurrencyImplementation>(1, "coin", 500)});
    EXPECT_EQ(held->GetAmount(), 90);
    EXPECT_EQ(core.Amount("coin"), 500);
    // The new list replaces the wallet and is not merged into it, so a currency left out is gone.
    EXPECT_EQ(core.Amount("gem"), -1);
    // Two names differing only by case: the first wins.
    core.container.InitializeCurrencies({std::make_shared<CurrencyImplementation>(1, "coin", 1),
                                         std::make_shared<CurrencyImplementation>(9, "COIN", 2)});
    EXPECT_EQ(core.container.RetrieveCurrencyWithReadAccess("Coin")->GetID(), 1);
}

TEST(PlayerAssetsCore, AssetsAreAddedOnceByIdAcrossTypes) {
    InventoryContainer inventory;
    inventory.AddAssetToInventory(std::make_shared<AssetImplementation>(7, "frame", "f7", AssetType::Frame));
    // Id 7 is taken by the frame, and ids are unique across types, so this avatar is dropped
    // without an error. The null after it is skipped too, and the avatar with id 8 brings the
    // total to 2.
    inventory.AddAssetToInventory(std::make_shared<AssetImplementation>(7, "avatar", "a7", AssetType::Avatar));
    inventory.AddAssetToInventory(nullptr);
    inventory.AddAssetToInventory(std::make_shared<AssetImplementation>(8, "avatar", "a8", AssetType::Avatar));
    ASSERT_EQ(inventory.Assets().size(), 2u);
    EXPECT_EQ(inventory.FindAsset(7)->GetName(), "frame");
    EXPECT_FALSE(inventory.CanAddThisAsset(nullptr));
    EXPECT_EQ(Controllers::AssetAdapter::ConvertAssetTypeIdToEnum(5), AssetType::NamePlate);
    // A type id past the known ones becomes None and does not fail.
    EXPECT_EQ(Controllers::AssetAdapter::ConvertAssetTypeIdToEnum(6), AssetType::None);
}

// ---- the wallet reader ----

TEST(WalletReply, WalletAndTokensInOrderAndBadEntriesSkipped) {
    struct Case {
        const char* what;
        const char* reply;
        bool read;
        std::vector<std::string> currencies;  // "name amount", in order
        size_t avatars = 0;
    };
    // A bad entry is skipped alone: with the amount "many", a currency given as text and a bare 7,
    // the Gem entry still comes through, and a token part of the wrong type counts as empty. The
    // reply as a whole is refused when it is not an object, has neither part, or has an asset part
    // that is not an object.
    const std::vector<Case> cases = {
        {"coin, Gem and a token",
         R"({"wallet":[{"currency":{"id":1,"name":"coin"},"amount":20},{"currency":{"id":2,"name":"Gem"},"amount":3}],
             "asset":{"token":[{"currency":{"id":11,"name":"speak10"},"amount":2}],
                      "avatar":[{"currency":{"id":1001,"type":1,"name":"fox","image":{"id":"7"}},"amount":1}]}})",
         true, {"coin 20", "Gem 3", "speak10 2"}, 1},
        {"the older spelling", R"({"wallet":[],"asset":{"coupon":[{"currency":{"id":3,"name":"bomb_coupon"},"amount":1}]}})",
         true, {"bomb_coupon 1"}},
        {"no asset part", R"({"wallet":[{"currency":{"id":1,"name":"coin"},"amount":5}]})", true, {"coin 5"}},
        {"wrong types skipped",
         R"({"wallet":[{"currency":{"id":1,"name":"coin"},"amount":"many"},{"currency":"x"},7,
                       {"currency":{"id":2,"name":"Gem"},"amount":4}],"asset":{"token":{}}})",
         true, {"Gem 4"}},
        {"out of range clamped, never 0", R"({"wallet":[{"currency":{"id":1,"name":"coin"},"amount":99999999999}]})", true,
         {"coin 2147483647"}},
        {"neither part", R"({"detail":"x"})", false, {}},
        {"asset not an object", R"({"wallet":[],"asset":[1]})", false, {}},
        {"not an object", R"([1,2])", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto dto = Controllers::ReadInventoryDto(Foundation::JsonNode::ParseJsonString(c.reply));
        ASSERT_EQ(dto.has_value(), c.read);
        // A refused reply has no lists to compare; the expected ones are empty in those cases.
        if (!dto) continue;
        std::vector<std::string> got;
        // Wallet entries are gathered before the tokens, so the comparison also checks the order
        // within each list.
        for (const auto& list : {dto->Wallet, dto->Asset.InventoryTokens})
            for (const auto& w : list) got.push_back(w.Currency.Name + " " + std::to_string(w.Amount));
        EXPECT_EQ(got, c.currencies);
        EXPECT_EQ(dto->Asset.AvatarAssets.size(), c.avatars);
    }
}

// The locator is shared by the whole process. It is cleared before each test so that Installed()
// starts from nothing, and after it so that no wallet stays behind for other suites.
class OneWallet : public ::testing::Test {
protected:
    void SetUp() override { Foundation::ServiceLocator::Clear(); }
    void TearDown() override { Foundation::ServiceLocator::Clear(); }
    static Controllers::InventoryDto Dto(int coins) {
        Controllers::InventoryDto dto;
        dto.Wallet.push_back({{1, 1, "coin", 1}, coins});
        return dto;
    }
};

TEST_F(OneWallet, SignInServicesAndTheMatchScreenShareTheFeaturesWallet) {
    // The feature is installed before the sign-in service is made, and the last line checks that
    // the service has used this wallet and not installed a second one.
    auto feature = WalletFeatureInitializer::Installed();
    Features::Economy::WalletInitializerService signIn;
    signIn.InitializeCurrencies({{1, "coin", 300}, {2, "Gem", 4}});
    auto screen = Foundation::ServiceLocator::TryFind<Foundation::IWalletCurrencyRetrieverService>();
    ASSERT_NE(screen, nullptr);
    // Written through the sign-in service and read through another interface, in another spelling:
    // both reach the same wallet.
    EXPECT_EQ(screen->GetCurrencyAmount("COIN"), 300);
    auto withdrawer = Foundation::ServiceLocator::TryFind<Foundation::IWalletWithdrawerService>();
    // Takes all 4 gems, so the next withdrawal of 1 is refused. The sign-in service then reads 0,
    // which shows that it keeps no copy of its own.
    EXPECT_TRUE(withdrawer->Withdraw("gem", 4));
    EXPECT_FALSE(withdrawer->Withdraw("gem", 1));
    EXPECT_EQ(signIn.RetrieveCurrencyWithReadAccess("Gem")->amount, 0);
    withdrawer->SetCurrencyAmount("speak10", 2);  // a purchase reply's total, for a currency not held yet
    EXPECT_EQ(signIn.Currencies().size(), 3u);
    EXPECT_EQ(WalletFeatureInitializer::Installed(), feature);
}

TEST_F(OneWallet, AnOlderReplyIsDroppedWhenANewerOneWasApplied) {
    auto feature = WalletFeatureInitializer::Installed();
    // A ticket is taken when a request is sent, so its order is the order of sending and not of
    // the replies.
    const uint64_t early = feature->TakeTicket();  // a refresh sent before a purchase
    const uint64_t late = feature->TakeTicket();
    EXPECT_TRUE(feature->Apply(late, Dto(40)));
    // The later ticket has already been applied, so this reply is refused and the 40 stays.
    // Applying it would bring back the 90 from before the purchase.
    EXPECT_FALSE(feature->Apply(early, Dto(90)));
    EXPECT_EQ(feature->Container().FindCurrency("coin")->GetAmount(), 40);
}

TEST_F(OneWallet, TheMockedFeatureHoldsItsFourCurrenciesAndARefreshKeepsThem) {
    auto feature = std::make_shared<MockedWalletFeatureInitializer>();
    // Unlike Installed(), this registers the mocked feature by hand and then calls Initialize,
    // which makes its services available through the locator.
    Foundation::ServiceLocator::Register(feature);
    feature->Initialize();
    auto amounts = Foundation::ServiceLocator::TryFind<
        Controllers::WalletCurrencyAmountCheckerService>();
    ASSERT_NE(amounts, nullptr);
    EXPECT_TRUE(amounts->DoIHaveEnoughCurrency("speak10", 1));
    EXPECT_TRUE(amounts->DoIHaveEnoughCurrency("BOMB_COUPON", 2));
    EXPECT_EQ(feature->Container().RetrieveAllCurrencies().size(), 4u);
    // Its refresh is the foundation's mocked one: it succeeds and changes nothing.
    auto refresh = Foundation::ServiceLocator::TryFind<Foundation::MockedWalletDataGetterRequestService>();
    ASSERT_NE(refresh, nullptr);
    // Called through the real service's static entry, yet it reaches the mocked one found above:
    // its request count goes to 1 and the coins stay at 1000.
    Foundation::WalletDataGetterRequestService::RefreshIfInstalled();
    EXPECT_EQ(refresh->requests, 1);
    EXPECT_EQ(feature->Container().FindCurrency("coin")->GetAmount(), 1000);
    // The mocked feature offers no service for adding assets, so code that looks one up has to
    // cope with null.
    EXPECT_EQ(Foundation::ServiceLocator::TryFind<Controllers::InventoryAssetAdderService>(), nullptr);
    // Uninstalling takes the services out of the locator although `feature` still holds the
    // object, so the lookups below fail because of the removal and not because the object has
    // died.
    feature->Uninstall();
    EXPECT_EQ(Foundation::ServiceLocator::TryFind<Foundation::IWalletCurrencyRetrieverService>(), nullptr);
    EXPECT_EQ(Foundation::ServiceLocator::TryFind<Foundation::MockedWalletDataGetterRequestService>(), nullptr);
}

}  // namespace
