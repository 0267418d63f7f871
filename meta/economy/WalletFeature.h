#pragma once
// The wallet feature's set-up: builds the player-assets core, installs its services in order and
// tells its listeners; the wallet data service that refreshes it from "/api/player/wallet/";
// the presenters of its output ports. There is one wallet: the sign-in services
// (Features::Economy) and the match screen's seam services (Economy::Wallet) read and write
// this feature's container.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ApplicationSeams.h"
#include "meta/economy/PlayerAssets.h"

namespace Features::PlayerAssets::Wallet {

namespace Controllers = Runtime::Adapter::Controllers;
namespace WalletPorts = Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Ports;
namespace WalletUseCases = Tarvesk::PlayerAssets::Wallet::Runtime::Domain::UseCases::Main;
namespace InventoryUseCases = Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Usecases::Main;

class WalletFeatureInitializingListener {
public:
    virtual ~WalletFeatureInitializingListener() = default;
    virtual void OnInitialize() = 0;
};

// The shop prompt of a missing currency. Coin and gem only: for another currency a prompt
// leading to the coin shop would say nothing, so it is logged and nothing opens.
struct NotEnoughCurrencyPrompt {
    std::string currency;  // as asked
    std::string content, confirm;
    int shopSection = 1;  // Coin 1, Gem 2
};

class WalletExceptionPresenter : public WalletPorts::CurrencyNotFoundExceptionHandlerOutputPort,
                                 public WalletPorts::NotEnoughCurrencyExceptionHandlerOutputPort,
                                 public WalletPorts::WalletOutOfStepOutputPort {
public:
    // The UI's opener of the message popup; without one the prompt is only logged.
    static std::function<void(const NotEnoughCurrencyPrompt&)>& PromptOpener();
    // An unknown currency: the wallet is behind the server; it asks for a refresh.
    void HandleCurrencyNotFoundException() override;
    void HandleNotEnoughCurrencyException(const std::string& currencyName) override;
    void HandleWalletOutOfStep(const std::string& currencyName) override;
};

class CurrencyChangePresenter : public WalletPorts::CurrencyChangeNotifierOutputPort {
public:
    using Listener = std::function<void(const std::string& name, int oldAmount, int delta, int newAmount)>;
    void NotifyCurrencyChange(const WalletPorts::CurrencyReadAccess& currency, int oldAmount, int deltaAmount) override;
    std::vector<Listener> listeners;
};

class AssetExceptionPresenter : public Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Ports::AssetNotFoundExceptionHandlerOutputPort {
public:
    void HandleAssetNotFoundException();
};

class WalletFeatureInitializer : public Foundation::IService {
public:
    WalletFeatureInitializer();
    // mocked: no server refresh of its own and no asset adder (the mocked set-up's seven services).
    explicit WalletFeatureInitializer(bool mocked);
    ~WalletFeatureInitializer() override;
    // Builds the elements, installs the services and calls OnInitialize() on each listener.
    void Initialize(const std::vector<WalletFeatureInitializingListener*>& listeners = {});
    // Removes every service it registered.
    void Uninstall();

    WalletUseCases::InventoryWalletContainer& Container() { return *container_; }
    InventoryUseCases::InventoryContainer& Inventory() { return *inventory_; }
    CurrencyChangePresenter& ChangePresenter() { return changePresenter_; }
    bool IsMocked() const { return mocked_; }

    bool Withdraw(const std::string& name, int amount) { return withdrawer_->Withdraw(name, amount); }
    bool Deposit(const std::string& name, int amount) { return depositor_->Deposit(name, amount); }
    // One currency's total from a reply (a claim's, a purchase's); an unknown one is added.
    void SetTotal(int id, const std::string& name, int amount);
    // The same for a reply to a request that took `ticket` when sent; dropped when older than
    // the newest reply applied.
    bool SetTotal(uint64_t ticket, int id, const std::string& name, int amount);
    // Wallet replies land in the order their requests were sent: each request takes a ticket,
    // and a reply whose ticket is older than the newest applied is dropped.
    uint64_t TakeTicket() { return ++lastTicket_; }
    bool Apply(uint64_t ticket, const Controllers::InventoryDto& dto);
    uint64_t AppliedTicket() const { return appliedTicket_; }

    // The installed feature; the real one is installed when none is.
    static std::shared_ptr<WalletFeatureInitializer> Installed();
    static std::shared_ptr<WalletFeatureInitializer> Find();

protected:
    virtual void FillContainer() {}

private:
    template <class T>
    void Keep(std::shared_ptr<T> service);

    bool mocked_ = false;
    bool initialized_ = false;
    WalletExceptionPresenter exceptionPresenter_;
    CurrencyChangePresenter changePresenter_;
    AssetExceptionPresenter assetExceptionPresenter_;
    std::unique_ptr<WalletUseCases::InventoryWalletContainer> container_;
    std::unique_ptr<WalletUseCases::InventoryEnoughCurrencyChecker> checker_;
    std::unique_ptr<WalletUseCases::InventoryDepositor> depositor_;
    std::unique_ptr<WalletUseCases::InventoryWithdrawer> withdrawer_;
    std::unique_ptr<InventoryUseCases::InventoryContainer> inventory_;
    std::vector<std::function<void()>> registered_;
    uint64_t lastTicket_ = 0;
    uint64_t appliedTicket_ = 0;
};

// The wallet of scenes run without the main server: four fixed currencies from the start, and
// the foundation's mocked refresh, which succeeds without changing them.
class MockedWalletFeatureInitializer : public WalletFeatureInitializer {
public:
    MockedWalletFeatureInitializer() : WalletFeatureInitializer(true) {}

protected:
    void FillContainer() override;
};

// The refresh of the wallet and the asset inventory from the main server. Asks made while one
// is in flight become one more request after it; every caller hears one outcome.
class WalletDataGetterRequestServiceImplementation
    : public Foundation::WalletDataGetterRequestService,
      public std::enable_shared_from_this<WalletDataGetterRequestServiceImplementation> {
public:
    void SendInventoryDataGetterRequest(std::function<void()> onSuccess, std::function<void()> onFailure) override;

private:
    struct Waiter {
        std::function<void()> onSuccess, onFailure;
    };
    void SendNow();
    bool inFlight_ = false;
    std::vector<Waiter> current_, next_;
};

}  // namespace Features::PlayerAssets::Wallet
