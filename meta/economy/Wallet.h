#pragma once
// The match screen's view of the one wallet (the wallet feature's container), by currency name
// in any case, and the services the screen reads and spends it through.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ApplicationSeams.h"

namespace Features::PlayerAssets::Wallet {
class WalletFeatureInitializer;
}

namespace Economy {

class Wallet {
public:
    // keep: holds the feature alive for this view (the feature's own views do not).
    static std::shared_ptr<Wallet> OfFeature(Features::PlayerAssets::Wallet::WalletFeatureInitializer* feature,
                                             std::shared_ptr<void> keep = nullptr);
    int64_t Get(const std::string& name) const;  // -1 when unknown
    // A total from a reply (clamped to 0 .. the largest amount); an unknown currency is added.
    void Set(const std::string& name, int64_t amount);
    // Through the wallet's withdrawer: false (and nothing changes) when it holds less.
    bool Withdraw(const std::string& name, int64_t amount);
    static std::string Key(const std::string& name);

private:
    Features::PlayerAssets::Wallet::WalletFeatureInitializer* feature_ = nullptr;
    std::shared_ptr<void> keep_;
};

class WalletCurrencyRetrieverService : public Foundation::IWalletCurrencyRetrieverService {
public:
    explicit WalletCurrencyRetrieverService(std::shared_ptr<Wallet> wallet) : wallet_(std::move(wallet)) {}
    int64_t GetCurrencyAmount(const std::string& name) const override { return wallet_->Get(name); }

private:
    std::shared_ptr<Wallet> wallet_;
};

class WalletCurrencyAmountCheckerService : public Foundation::IWalletCurrencyAmountCheckerService {
public:
    explicit WalletCurrencyAmountCheckerService(std::shared_ptr<Wallet> wallet) : wallet_(std::move(wallet)) {}
    bool HasEnough(const std::string& name, int64_t amount) const override { return wallet_->Get(name) >= amount; }

private:
    std::shared_ptr<Wallet> wallet_;
};

class WalletWithdrawerService : public Foundation::IWalletWithdrawerService {
public:
    explicit WalletWithdrawerService(std::shared_ptr<Wallet> wallet) : wallet_(std::move(wallet)) {}
    bool Withdraw(const std::string& name, int64_t amount) override { return wallet_->Withdraw(name, amount); }
    void SetCurrencyAmount(const std::string& name, int64_t amount) override { wallet_->Set(name, amount); }

private:
    std::shared_ptr<Wallet> wallet_;
};

// Registers the three seam services over `wallet`; the steps that remove them again.
std::vector<std::function<void()>> RegisterSeamServices(const std::shared_ptr<Wallet>& wallet);

// Installs a wallet feature with an empty wallet and no server refresh (tests, tools) and
// returns its view.
std::shared_ptr<Wallet> InstallWalletServices();

// Lets a match with no main server install the mocked wallet feature through the application
// seams (WalletServiceFactories), with these amounts over its fixed ones; the step it returns
// uninstalls it.
void UseWalletServiceFactories();

}  // namespace Economy
