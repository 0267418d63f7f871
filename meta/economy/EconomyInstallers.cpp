#include "meta/economy/EconomyInstallers.h"

#include "meta/economy/ClaimPackagePopup.h"
#include "meta/economy/MatchItemFeature.h"
#include "meta/economy/WalletFeature.h"
#include "meta/startup/GameStartupFlowHandler.h"
#include "net/NakamaMatchmaker.h"

namespace Economy {

namespace {

using Features::MatchItem::Controllers::Runtime::MatchItemDataGetterRequestServiceImplementation;
using Features::MatchItem::Controllers::Runtime::MatchItemFeatureInitializer;

std::string CurrentMatchId() {
    auto matchmaker = Foundation::ServiceLocator::TryFind<EssentialServices::Network::NakamaMatchmaker>();
    return matchmaker ? matchmaker->GetCleanedMatchID() : std::string();
}

}  // namespace

void InstallEconomyFeatures() {
    auto wallet = Features::PlayerAssets::Wallet::WalletFeatureInitializer::Installed();
    if (Foundation::ServiceLocator::TryFind<MatchItemFeatureInitializer>()) return;
    auto items = std::make_shared<MatchItemFeatureInitializer>(CurrentMatchId);
    Foundation::ServiceLocator::Register(items);
    items->OnInitialize();
    // One fetch answers the item domain and the match screen's consumer.
    Foundation::MatchItemListFetcher::Current().fetch = [](std::function<void()> onSuccess, std::function<void()> onFailure) {
        auto data = Foundation::ServiceLocator::TryFind<MatchItemDataGetterRequestServiceImplementation>();
        if (!data) {
            if (onFailure) onFailure();
            return;
        }
        data->SendMatchItemDataGetterRequest(std::move(onSuccess), std::move(onFailure));
    };
    Features::Core::Startup::GameStartupSequentialTaskExecutor::SetTask("GetMatchItemsData", [](auto onComplete, auto onFail) {
        auto screen = Foundation::ServiceLocator::TryFind<BoardGame::Kovra::Screen::InGameItemConsumer>();
        if (screen) return screen->RequestGetMatchItemsDatas(onComplete, onFail);
        Foundation::MatchItemListFetcher::Current().fetch(onComplete, onFail);
    });
    Features::Economy::Rewards::FillMainMenuRewardSlot();
    items->Handler()->ResendOutbox();
}

}  // namespace Economy
