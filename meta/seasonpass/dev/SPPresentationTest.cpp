/*
 * Builds a season pass from mocks on start and turns a key press into 50 points for the installed
 * progressor service.
 */
#include "meta/seasonpass/dev/SPPresentationTest.h"

#include "meta/seasonpass/SeasonPassServices.h"
#include "platform/core/Debug.h"

namespace Features::SeasonPass {

void SPPresentationTest::Start() {
    _wallet->InitializeFeatureElements();
    SetupSeasonPass();
}

// The order follows the dependencies: the claimer takes the container and the adders, and the
// progressor takes the claimer. One wallet fills both arguments of the adder factory.
void SPPresentationTest::SetupSeasonPass() {
    _seasonPassContainer = std::make_shared<SeasonPassContainer>();
    _seasonPassContainer->Initialize(_factory.CreateSeasonPass());
    auto adders = std::make_shared<PlayerAssetSeasonPassRewardAdderFactory>(std::make_shared<PlayerAssetRewardAdderFactory>(_wallet, _wallet));
    _seasonPassRewardClaimer = std::make_shared<SeasonPassRewardClaimer>(_seasonPassContainer, adders, _claimRequester, _claimNotifier);
    _seasonPassProgressor =
        std::make_shared<SeasonPassProgressor>(_seasonPassContainer, _progressNotifier, _dataGenerator, _seasonPassRewardClaimer);
}

void SPPresentationTest::OnUpArrow() {
    // Looked up on each press, so a progressor installed after Start is still found.
    auto progressor = Foundation::ServiceLocator::TryFind<SeasonPassProgressorService>();
    if (!progressor) {
        Platform::Debug::LogWarning("[SPPresentationTest]: no season pass progressor is installed");
        return;
    }
    progressor->Progress(50);
}

}  // namespace Features::SeasonPass
