/*
 * Applies the claim rule to a track's packages and carries a claim from the screens to the output
 * port and back. The claimer asks the container for the track, checks the rule, waits for the
 * outcome and then marks the packages, so the marks follow the answer.
 */
#include "meta/seasonpass/dailyreward/DailyRewardModel.h"

namespace Features::DailyRewardFeature::Scripts {

namespace Entities::Runtime::Main {

// The list is new but the packages are shared, so a caller holding it sees later claims.
std::vector<PackageReadAccess> DailyRewardTrack::GetRewardPackages() const {
    return std::vector<PackageReadAccess>(_rewardPackages.begin(), _rewardPackages.end());
}

PackagePtr DailyRewardTrack::Lookup(int level) const {
    // Null entries are skipped; when two packages have the same day the first one wins.
    for (const auto& p : _rewardPackages)
        if (p && p->ClaimableDayNumber() == level) return p;
    return nullptr;
}

bool DailyRewardTrack::CanClaimReward(int level) const {
    // A day without a package gives null and so cannot be claimed.
    auto package = Lookup(level);
    return package && package->ClaimableDayNumber() == _currentLevel && !package->IsClaimed();
}

bool DailyRewardTrack::Claim(int level) {
    if (!CanClaimReward(level)) return false;
    // Lookup cannot return null here, because CanClaimReward has just found the package.
    Lookup(level)->Claim();
    return true;
}

void DailyRewardTrack::MarkClaimed(int level) {
    if (auto package = Lookup(level)) package->Claim();
}

}  // namespace Entities::Runtime::Main

namespace UseCases::Runtime::Main {

TrackPtr DailyRewardContainer::Find(TrackKind kind) const {
    for (const auto& t : _dailyRewards)
        if (t && t->Kind() == kind) return t;
    return nullptr;
}

void DailyRewardClaimer::ClaimRewardPackage(TrackKind kind, int level, Done done) {
    auto finish = [done](ClaimOutcome outcome) {
        if (done) done(outcome);
    };
    auto writable = _writeableDailyRewardRetrieverInputPort->GetDailyRewardWithWriteAccess(kind);
    auto readable = _readableDailyRewardContainerRetrieverInputPort->GetDailyRewardContainerWithReadAccess(kind);
    // This comes before the busy check, so a claim that breaks the rule is answered with Refused
    // even while another is on its way.
    if (!writable || !readable || !readable->CanClaimReward(level)) return finish(ClaimOutcome::Refused);
    if (!_claimDailyRewardPackageOutputPort) {
        writable->Claim(level);  // the mocked feature: nothing to tell
        return finish(ClaimOutcome::Claimed);
    }
    if (pending_) return finish(ClaimOutcome::Busy);
    // Set before the call, so that an answer given during the call still finds the flag to clear.
    pending_ = true;
    std::weak_ptr<int> life = life_;
    _claimDailyRewardPackageOutputPort->HandleSuccessfulDailyRewardClaim(
        kind, readable->GetRewardPackageWithReadAccess(level), [this, life, finish](ClaimOutcome outcome) {
            // The claimer is gone, so none of its members may be touched; done is not called
            // either.
            if (life.expired()) return;
            // Cleared before finish, so done may start another claim.
            pending_ = false;
            // One claim on the server moves every track a day: today's package of each is paid.
            if (outcome == ClaimOutcome::Claimed || outcome == ClaimOutcome::AlreadyClaimed)
                for (TrackKind k : {TrackKind::Streak, TrackKind::Milestone})
                    if (auto track = _writeableDailyRewardRetrieverInputPort->GetDailyRewardWithWriteAccess(k))
                        track->MarkClaimed(track->GetCurrentLevel());
            // Runs after the marking, so done already sees today's packages as claimed.
            finish(outcome);
        });
}

}  // namespace UseCases::Runtime::Main

namespace Controller::Runtime::Main::Service::Installer {

void DailyRewardInitializerServiceInstaller::Install() {
    RegisterService(std::make_shared<DailyRewardInitializerServiceImplementation>(_inputPort), "DailyRewardInitializerService");
}

void DailyRewardRetrieverServiceInstaller::Install() {
    RegisterService(std::make_shared<DailyRewardRetrieverServiceImplementation>(_inputPort), "DailyRewardRetrieverService");
}

void DailyRewardClaimerServiceInstaller::Install() {
    RegisterService(std::make_shared<DailyRewardClaimerServiceImplementation>(_inputPort), "DailyRewardClaimerService");
}

}  // namespace Controller::Runtime::Main::Service::Installer

}  // namespace Features::DailyRewardFeature::Scripts
