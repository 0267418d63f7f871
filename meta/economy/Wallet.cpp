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

namespace {

std::shared_ptr<Wallet> Install(std::vector<const Foundation::IService*>* registered) {
    auto wallet = std::make_shared<Wallet>();
    auto retriever = std::make_shared<WalletCurrencyRetrieverService>(wallet);
    auto checker = std::make_shared<WalletCurrencyAmountCheckerService>(wallet);
    auto withdrawer = std::make_shared<WalletWithdrawerService>(wallet);
    Foundation::ServiceLocator::Register(retriever);
    Foundation::ServiceLocator::Register(checker);
    Foundation::ServiceLocator::Register(withdrawer);
    if (registered) *registered = {retriever.get(), checker.get(), withdrawer.get()};
    return wallet;
}

}  // namespace

std::shared_ptr<Wallet> InstallWalletServices() { return Install(nullptr); }

void UseWalletServiceFactories() {
    Foundation::WalletServiceFactories::Current().installMockedWallet =
        [](const Foundation::WalletServiceFactories::Amounts& amounts) -> std::function<void()> {
        std::vector<const Foundation::IService*> registered;
        auto wallet = Install(&registered);
        for (const auto& [name, amount] : amounts) wallet->Set(name, amount);
        return [registered] {
            for (const Foundation::IService* service : registered) Foundation::ServiceLocator::UnRegisterInstance(service);
        };
    };
}

}  // namespace Economy
