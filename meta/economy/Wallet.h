#pragma once
// The player's wallet of currencies, by lower-cased name, and the services the match screen
// reads and spends it through. A stand-in for the economy feature: amounts are set by whoever
// loads the wallet (the main server's reply, or local data offline).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "foundation/ApplicationSeams.h"

namespace Economy {

class Wallet {
public:
    int64_t Get(const std::string& name) const;  // -1 when unknown
    void Set(const std::string& name, int64_t amount);
    bool Withdraw(const std::string& name, int64_t amount);
    static std::string Key(const std::string& name);

private:
    std::map<std::string, int64_t> amounts_;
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

// Registers the three services over one wallet and returns it.
std::shared_ptr<Wallet> InstallWalletServices();

// Lets a match with no main server install a wallet of fixed amounts through the application
// seams (WalletServiceFactories); the step it returns unregisters the three services.
void UseWalletServiceFactories();

}  // namespace Economy
