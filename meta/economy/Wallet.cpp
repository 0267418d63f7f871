#include "meta/economy/Wallet.h"

#include "foundation/ServiceLocator.h"

namespace Economy {

std::string Wallet::Key(const std::string& name) { return Foundation::CurrencyKey(name); }

int64_t Wallet::Get(const std::string& name) const {
    auto it = amounts_.find(Key(name));
    return it == amounts_.end() ? -1 : it->second;
}

void Wallet::Set(const std::string& name, int64_t amount) { amounts_[Key(name)] = amount < 0 ? 0 : amount; }

bool Wallet::Withdraw(const std::string& name, int64_t amount) {
    auto it = amounts_.find(Key(name));
    if (amount < 0 || it == amounts_.end() || it->second < amount) return false;
    it->second -= amount;
    return true;
}

std::shared_ptr<Wallet> InstallWalletServices() {
    auto wallet = std::make_shared<Wallet>();
    Foundation::ServiceLocator::Register(std::make_shared<WalletCurrencyRetrieverService>(wallet));
    Foundation::ServiceLocator::Register(std::make_shared<WalletCurrencyAmountCheckerService>(wallet));
    Foundation::ServiceLocator::Register(std::make_shared<WalletWithdrawerService>(wallet));
    return wallet;
}

}  // namespace Economy
