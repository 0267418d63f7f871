#pragma once
// The developers' season pass sandbox: the use cases over the sample season and the mocked
// wallet, no server. The up-arrow key (OnUpArrow, which the developer tools' command presses)
// adds 50 points through the progressor service of the locator, not the sandbox's own.
#include <memory>

#include "meta/seasonpass/SeasonPassClaims.h"
#include "meta/seasonpass/SeasonPassMocks.h"
#include "platform/core/GameObject.h"

namespace Features::SeasonPass {

class SPPresentationTest : public Platform::Component {
public:
    void Start() override;
    void OnUpArrow();

    std::shared_ptr<SeasonPassContainer> Container() const { return _seasonPassContainer; }
    std::shared_ptr<SeasonPassRewardClaimer> Claimer() const { return _seasonPassRewardClaimer; }
    std::shared_ptr<SeasonPassProgressor> Progressor() const { return _seasonPassProgressor; }
    MockedWalletFeatureInitializerForTest& Wallet() const { return *_wallet; }
    MockedSeasonPassProgressNotifier& ProgressNotifier() const { return *_progressNotifier; }

private:
    void SetupSeasonPass();

    MockedSeasonPassFactory _factory;
    std::shared_ptr<MockedSeasonPassDataGenerator> _dataGenerator = std::make_shared<MockedSeasonPassDataGenerator>();
    std::shared_ptr<MockedSeasonPassProgressNotifier> _progressNotifier = std::make_shared<MockedSeasonPassProgressNotifier>();
    std::shared_ptr<MockedWalletFeatureInitializerForTest> _wallet = std::make_shared<MockedWalletFeatureInitializerForTest>();
    std::shared_ptr<MockedSeasonPassClaimRewardRequester> _claimRequester = std::make_shared<MockedSeasonPassClaimRewardRequester>();
    std::shared_ptr<MockedSeasonPassSucceedRewardClaimNotifier> _claimNotifier =
        std::make_shared<MockedSeasonPassSucceedRewardClaimNotifier>();
    std::shared_ptr<SeasonPassContainer> _seasonPassContainer;
    std::shared_ptr<SeasonPassRewardClaimer> _seasonPassRewardClaimer;
    std::shared_ptr<SeasonPassProgressor> _seasonPassProgressor;
};

}  // namespace Features::SeasonPass
