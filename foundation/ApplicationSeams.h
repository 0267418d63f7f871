#pragma once
// What the application manager and scene controller need of services that later features
// build: the account service, the deep-link generator, the social socket and the cosmetic
// containers. Each feature implements the interface (and registers it in the service locator)
// or sets the factory.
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

}  // namespace Foundation
