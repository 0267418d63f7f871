#pragma once
// What the application manager and scene controller need of services that later features
// build: the account service, the deep-link generator, the social socket, the cosmetic
// containers and the wallet refresh. Each feature implements the interface (and registers it
// in the service locator) or sets the factory.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ServiceLocator.h"

namespace Foundation {

class IUserAccountManager {
public:
    virtual ~IUserAccountManager() = default;
    // Refreshes the player's own profile; exactly one of the callbacks runs.
    virtual void FetchOwnProfile(std::function<void()> onComplete, std::function<void()> onFail) = 0;
    // Another player's profile by server id, as the reply's JSON text; exactly one callback runs.
    // The default has no account service behind it and fails at once.
    virtual void FetchOtherProfile(const std::string& serverId, std::function<void(const std::string&)> onComplete,
                                   std::function<void()> onFail)
    {
        (void)serverId;
        (void)onComplete;
        if (onFail) onFail();
    }
};

enum class DeepLinkType { JoinLobby = 0, AddFriend = 1, JoinGroup = 2, GiftCode = 3, Referral = 4, ZarinpalShop = 5 };
// Link arguments in the order given.
using DeepLinkParams = std::vector<std::pair<std::string, std::string>>;

class IDeepLinkGenerator {
public:
    virtual ~IDeepLinkGenerator() = default;
    virtual std::string GenerateDeepLinkUrl(DeepLinkType type, const DeepLinkParams& linkParams) = 0;
};

// The social server's socket, as far as start-up needs it.
class ISocketIOManager {
public:
    virtual ~ISocketIOManager() = default;
    // Called on every connection; returns a handle for RemoveConnectedListener.
    virtual int AddConnectedListener(std::function<void()> listener) = 0;
    virtual void RemoveConnectedListener(int handle) = 0;
};

// Set by the social feature at start-up: how to make its socket manager and its social
// manager (which the factory registers itself).
struct SocialServiceFactories {
    std::function<std::shared_ptr<ISocketIOManager>()> createSocketIOManager;
    std::function<void()> createAndRegisterSocialManager;
    static SocialServiceFactories& Current();
};

// Set by the cosmetics feature: how to make the asset-model container (the cosmetic catalogue
// and the player's owned models) and the meta inventory container built on it. Their
// installers register what the factories return; the inventory container finds the asset-model
// container when it is made, so that one is installed first.
struct InventoryServiceFactories {
    std::function<std::shared_ptr<IService>()> createAssetModelContainer;
    std::function<std::shared_ptr<IService>()> createInventoryContainer;
    static InventoryServiceFactories& Current();
};

// The wallet feature's refresh of the player's wallet and inventory from the main server.
class WalletDataGetterRequestService : public IService {
public:
    // Either callback may be empty.
    virtual void SendInventoryDataGetterRequest(std::function<void()> onSuccess, std::function<void()> onFailure) = 0;
    // The match's refresh, without callbacks: nothing happens where no wallet is installed.
    static void RefreshIfInstalled() {
        if (auto wallet = ServiceLocator::TryFind<WalletDataGetterRequestService>()) wallet->SendInventoryDataGetterRequest({}, {});
    }
};

// The wallet of a match with no main server (the offline match): every refresh succeeds at once.
class MockedWalletDataGetterRequestService : public WalletDataGetterRequestService {
public:
    void SendInventoryDataGetterRequest(std::function<void()> onSuccess, std::function<void()>) override {
        ++requests;
        if (onSuccess) onSuccess();
    }
    int requests = 0;
};

// The wallet's currencies as the match screen reads and spends them. The economy feature
// builds the services (meta/economy); the screen finds them in the service locator. Names
// are compared lower-cased.
class IWalletCurrencyRetrieverService : public IService {
public:
    // The amount held, or -1 for a currency the wallet does not know.
    virtual int64_t GetCurrencyAmount(const std::string& currencyName) const = 0;
};

class IWalletCurrencyAmountCheckerService : public IService {
public:
    virtual bool HasEnough(const std::string& currencyName, int64_t amount) const = 0;
};

class IWalletWithdrawerService : public IService {
public:
    // False (and nothing changes) when the wallet holds less.
    virtual bool Withdraw(const std::string& currencyName, int64_t amount) = 0;
    // The amount the server reports after a purchase.
    virtual void SetCurrencyAmount(const std::string& currencyName, int64_t amount) = 0;
};

// Set by the economy feature: installs the wallet's currency services over fixed amounts (the
// wallet of a match with no main server) and returns the step that removes them again.
struct WalletServiceFactories {
    using Amounts = std::vector<std::pair<std::string, int64_t>>;
    std::function<std::function<void()>(const Amounts&)> installMockedWallet;
    static WalletServiceFactories& Current();
};

// Set by the economy feature: the one fetch of the in-match item list, which answers the
// match-item domain and the match screen's consumer alike.
struct MatchItemListFetcher {
    std::function<void(std::function<void()> onSuccess, std::function<void()> onFailure)> fetch;
    static MatchItemListFetcher& Current();
};

// The developer console panel of the scene, where the developer tools put one.
class IDevelopmentConsole : public IService {
public:
    virtual void TogglePanel() = 0;
};

// What the match screen reads of the season pass's UI data (the season-pass feature fills it).
class ISeasonPassUIDataRetriever : public IService {
public:
    virtual std::string GetSeasonPassCurrencyImageURL() const = 0;
};

// Currency names are compared in lower case everywhere.
std::string CurrencyKey(std::string name);

// The sprites of the currencies, by lower-cased name.
struct CurrenciesImageConfig {
    std::vector<std::pair<std::string, std::string>> images;
    std::string GetSprite(const std::string& currencyName) const;
};

}  // namespace Foundation
