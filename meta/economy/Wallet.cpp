/*
 * Gives match-side code a view of the wallet feature's container by currency name. Reads, new
 * totals and withdrawals go straight to the feature, so no amount is held here. The three seam
 * services share one view, and the caller that registers them gets back the steps that remove
 * them. Two set-ups build a feature that sends no refresh of its own: one directly, one through
 * the application's factory hook.
 */
#include "meta/economy/Wallet.h"

#include <limits>

#include "foundation/ServiceLocator.h"
#include "meta/economy/WalletFeature.h"

namespace Economy {

using Features::PlayerAssets::Wallet::MockedWalletFeatureInitializer;
using Features::PlayerAssets::Wallet::WalletFeatureInitializer;

std::string Wallet::Key(const std::string& name) { return Foundation::CurrencyKey(name); }

std::shared_ptr<Wallet> Wallet::OfFeature(WalletFeatureInitializer* feature, std::shared_ptr<void> keep) {
    auto wallet = std::make_shared<Wallet>();
    wallet->feature_ = feature;
    // With keep left null the view holds only a plain pointer, so the feature must outlive it.
    wallet->keep_ = std::move(keep);
    return wallet;
}

int64_t Wallet::Get(const std::string& name) const {
    auto c = feature_->Container().FindCurrency(name);
    return c ? c->GetAmount() : -1;
}

void Wallet::Set(const std::string& name, int64_t amount) {
    const int64_t top = std::numeric_limits<int>::max();
    // Clamped before narrowing: -5 becomes 0 and 3000000000 becomes 2147483647. The id 0 is used
    // only when the currency is new.
    feature_->SetTotal(0, name, int(amount < 0 ? 0 : amount > top ? top : amount));
}

bool Wallet::Withdraw(const std::string& name, int64_t amount) {
    // Refused before the cast, which would otherwise wrap: 4294967297 would be withdrawn as 1.
    if (amount > std::numeric_limits<int>::max()) return false;
    return feature_->Withdraw(name, int(amount));
}

std::vector<std::function<void()>> RegisterSeamServices(const std::shared_ptr<Wallet>& wallet) {
    auto retriever = std::make_shared<WalletCurrencyRetrieverService>(wallet);
    auto checker = std::make_shared<WalletCurrencyAmountCheckerService>(wallet);
    auto withdrawer = std::make_shared<WalletWithdrawerService>(wallet);
    Foundation::ServiceLocator::Register(retriever);
    Foundation::ServiceLocator::Register(checker);
    Foundation::ServiceLocator::Register(withdrawer);
    std::vector<std::function<void()>> removers;
    for (const Foundation::IService* s : std::initializer_list<const Foundation::IService*>{retriever.get(), checker.get(), withdrawer.get()})
        removers.push_back([s] { Foundation::ServiceLocator::UnRegisterInstance(s); });
    return removers;
}

namespace {

template <class Feature>
std::shared_ptr<Feature> Install(std::shared_ptr<Feature> feature) {
    // Registered first, so that a lookup made during Initialize() can find this feature.
    Foundation::ServiceLocator::Register(feature);
    feature->Initialize();
    return feature;
}

}  // namespace

std::shared_ptr<Wallet> InstallWalletServices() {
    auto feature = Install(std::make_shared<WalletFeatureInitializer>(true));
    return Wallet::OfFeature(feature.get(), feature);
}

void UseWalletServiceFactories() {
    Foundation::WalletServiceFactories::Current().installMockedWallet =
        [](const Foundation::WalletServiceFactories::Amounts& amounts) -> std::function<void()> {
        auto feature = Install(std::make_shared<MockedWalletFeatureInitializer>());
        auto wallet = Wallet::OfFeature(feature.get());
        // Runs after FillContainer(), so a given coin amount of 50 replaces the fixed 1000.
        for (const auto& [name, amount] : amounts) wallet->Set(name, amount);
        // The capture keeps the feature alive for as long as the step is held.
        return [feature] {
            feature->Uninstall();
            Foundation::ServiceLocator::UnRegisterInstance(feature.get());
        };
    };
}

}  // namespace Economy
