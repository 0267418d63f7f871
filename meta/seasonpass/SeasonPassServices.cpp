/*
 * Builds the season pass objects, registers them in the service locator and connects analytics to
 * the notifiers. One container, which also receives the season's model, is handed to the setupers,
 * subscriber, claimer and progressor, so they all work on the same state. Nothing is fetched while
 * building: a start-up task is stored instead, and it finds the data getter in the locator when it
 * runs. The wallet ports are looked up during the build, so they must be supplied or registered
 * before it starts.
 */
#include "meta/seasonpass/SeasonPassServices.h"

#include "foundation/ApplicationSeams.h"
#include "foundation/BasicEventManager.h"
#include "foundation/GameEvents.h"
#include "meta/seasonpass/SeasonPassData.h"
#include "meta/seasonpass/SeasonPassRequests.h"
#include "meta/startup/GameStartupFlowHandler.h"
#include "platform/core/Debug.h"

namespace Features::SeasonPass {

SeasonPassFeatureInitializer::~SeasonPassFeatureInitializer() = default;

// The order matters. The installers copy the shared pointers they are given, so installing before
// the elements exist would register empty ones, and the last step dereferences two notifiers
// created by the first.
void SeasonPassFeatureInitializer::StartInitializingFeatures() {
    InitializeFeatureElements();
    InstallServices();
    SetupFinalThings();
}

void SeasonPassFeatureInitializer::InitializeFeatureElements() {
    container_ = std::make_shared<SeasonPassContainer>();
    // Same object as the container, seen through its activation port, so the answer follows the
    // model the container was given.
    activationChecker_ = container_;
    generator_ = std::make_shared<SeasonPassDataGeneratorImplementation>();
    uiData_ = std::make_shared<SeasonPassUIDataContainerService>();
    mainDataSetuper_ = std::make_shared<SeasonPassMainDataSetuper>(parts_.mainPagePresenter, generator_, container_);
    playerDataSetuper_ = std::make_shared<SeasonPassPlayerDataSetuper>(std::make_shared<SeasonPassPlayerDataSaver>(), generator_, container_);
    subscriptionDataSetuper_ = std::make_shared<SeasonPassSubscriptionDataSetuper>(parts_.subscribePagePresenter, generator_, container_);
    subscriptionNotifier_ = std::make_shared<SeasonPassSucceedSubscriptionNotifierServiceImplementation>();
    // The UI data container and the subscription notifier must already exist, because their
    // pointers are copied here. A supplied purchase flow wins over the store one.
    subscriber_ = std::make_shared<SeasonPassSubscriber>(
        container_,
        std::make_shared<SubscribeRequesterImplementation>(
            uiData_, parts_.purchaseFlow ? parts_.purchaseFlow : std::make_shared<SeasonPassStorePurchaseFlow>()),
        subscriptionNotifier_, generator_);
    progressNotifier_ = std::make_shared<SeasonPassProgressNotifierServiceImplementation>();
    auto depositor = parts_.walletDepositor ? parts_.walletDepositor : Foundation::ServiceLocator::TryFind<WalletDepositorInputPort>();
    auto assetAdder =
        parts_.inventoryAssetAdder ? parts_.inventoryAssetAdder : Foundation::ServiceLocator::TryFind<InventoryAssetAdderInputPort>();
    // Only a log entry: the build goes on, so the other services are still created and registered.
    if (!depositor || !assetAdder) Platform::Debug::LogError("[SeasonPass]: the wallet's depositor or asset adder is missing");
    auto rewardAdders = std::make_shared<PlayerAssetSeasonPassRewardAdderFactory>(
        std::make_shared<PlayerAssetRewardAdderFactory>(depositor, assetAdder));
    claimNotifier_ = std::make_shared<SeasonPassRewardClaimNotifierServiceImplementation>();
    claimer_ = std::make_shared<SeasonPassRewardClaimer>(container_, rewardAdders, std::make_shared<SeasonPassClaimRequesterImplementation>(),
                                                         claimNotifier_);
    // After a grant the wallet is read again from the server, which holds the truth.
    claimer_->SetAfterGrant([] {
        // Looked up at each grant rather than captured, so the callback holds no reference to the
        // wallet service. Without one the refresh is skipped and the grant is unaffected.
        auto wallet = Foundation::ServiceLocator::TryFind<Foundation::WalletDataGetterRequestService>();
        if (!wallet) return;
        wallet->SendInventoryDataGetterRequest(
            [] {
                if (auto events = Foundation::ServiceLocator::TryFind<Foundation::BasicEventManager>())
                    events->Propagate(Manager::Events::WalletDataWasUpdated{});
            },
            {});
    });
    // Comes last because it takes the claimer as well as the progress notifier.
    progressor_ = std::make_shared<SeasonPassProgressor>(container_, progressNotifier_, generator_, claimer_);
}

void SeasonPassFeatureInitializer::InstallServices() {
    SeasonPassActivationCheckerServiceInstaller(activationChecker_).Install();
    Foundation::AbstractSingleServiceInstaller::RegisterService<SeasonPassDataGetterRequestService>(
        std::make_shared<SeasonPassDataGetterRequestServiceImplementation>(uiData_), "SeasonPassDataGetterRequestService");
    SeasonPassInitializerServiceInstaller(container_).Install();
    SeasonPassMainDataSetuperServiceInstaller(mainDataSetuper_).Install();
    SeasonPassPlayerDataSetuperServiceInstaller(playerDataSetuper_).Install();
    SeasonPassSubscriptionDataSetuperServiceInstaller(subscriptionDataSetuper_).Install();
    SeasonPassSubscriptionNotifierServiceInstaller(subscriptionNotifier_).Install();
    SeasonPassSubscriberServiceInstaller(subscriber_).Install();
    SeasonPassProgressorServiceInstaller(progressor_).Install();
    SeasonPassRewardClaimerServiceInstaller(claimer_).Install();
    SeasonPassUIDataContainerServiceInstaller(uiData_).Install();
    SeasonPassProgressNotifierServiceInstaller(progressNotifier_).Install();
    SeasonPassRewardClaimNotifierServiceInstaller(claimNotifier_).Install();
    // The claimer is registered through two ports, claiming above and claimability here, so both
    // services answer from one object.
    SeasonPassClaimabilityCheckerServiceInstaller(claimer_).Install();
    Core::Startup::GameStartupSequentialTaskExecutor::SetTask("GetSeasonPassData", [](auto onComplete, auto onFail) {
        auto getter = Foundation::ServiceLocator::TryFind<SeasonPassDataGetterRequestService>();
        // With no getter registered the task reports failure at once, so the start-up sequence
        // still gets an answer.
        if (!getter) return onFail();
        getter->SendSeasonPassDataGetterRequest(onComplete, onFail);
    });
}

void SeasonPassFeatureInitializer::SetupFinalThings() {
    claimAnalytics_ = std::make_shared<SeasonPassRewardClaimAnalyticsEventSender>();
    subscriptionAnalytics_ = std::make_shared<SeasonPassSubscriptionAnalyticsEventSender>();
    // The notifier stores bare pointers, which is why the senders are kept in members instead of
    // locals.
    claimNotifier_->RegisterListener(claimAnalytics_.get());
    subscriptionNotifier_->RegisterListener(subscriptionAnalytics_.get());
}

}  // namespace Features::SeasonPass
