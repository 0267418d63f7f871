/*
 * Simulates ad networks whose ads are requested, loaded and shown per placement. RequestAd marks a
 * placement as loading and finishes at once or after a delay; a fill stores an ad id, which ShowAd
 * later uses up. Reset starts a new generation, so that loads begun earlier have no effect.
 */
#include "platform/vendor/RewardedAdNetwork.h"

#include "platform/core/Routine.h"
#include "platform/vendor/VendorCallLog.h"

namespace Platform::Vendor {

RewardedAdNetwork& RewardedAdNetwork::Adivery() {
    static RewardedAdNetwork n("Adivery");
    return n;
}

RewardedAdNetwork& RewardedAdNetwork::Tapsell() {
    static RewardedAdNetwork n("Tapsell");
    return n;
}

void RewardedAdNetwork::Initialize(const std::string&) { VendorCallLog::Shared().Record(name_, "Initialize"); }

RewardedAdNetwork::Behaviour RewardedAdNetwork::BehaviourOf(const std::string& placement) const {
    auto it = behaviour_.find(placement);
    return it == behaviour_.end() ? default_ : it->second;
}

void RewardedAdNetwork::RequestAd(const std::string& placement, std::function<void(const std::string&)> onLoaded,
                                  std::function<void(const std::string&)> onFailed) {
    VendorCallLog::Shared().Record(name_, "RequestAd", {{"placement", placement}});
    const Behaviour b = BehaviourOf(placement);
    loading_[placement] = true;
    // Captured by value and compared on finishing, so a load that outlives a Reset neither changes
    // state nor calls back.
    const int generation = generation_;
    auto finish = [this, placement, b, generation, onLoaded, onFailed] {
        if (generation != generation_) return;
        loading_[placement] = false;
        if (!b.fills) {
            if (onFailed) onFailed("no fill");
            return;
        }
        const std::string id = name_ + "-ad-" + std::to_string(nextId_++);
        loaded_[placement] = id;
        if (onLoaded) onLoaded(id);
    };
    // Without a delay the callbacks run before RequestAd returns.
    if (b.loadDelaySeconds <= 0) return finish();
    // The delay and callback are parameters, not captures: a coroutine copies its parameters into
    // its frame, while captures would die with this temporary lambda.
    StartRoutine(this, [](double delay, std::function<void()> f) -> Routine {
        co_await WaitForSeconds(delay);
        f();
    }(b.loadDelaySeconds, finish));
}

bool RewardedAdNetwork::IsLoaded(const std::string& placement) const { return loaded_.count(placement) > 0; }

bool RewardedAdNetwork::IsLoading(const std::string& placement) const {
    auto it = loading_.find(placement);
    return it != loading_.end() && it->second;
}

void RewardedAdNetwork::ShowAd(const std::string& placement, std::function<void(AdShowOutcome)> done) {
    VendorCallLog::Shared().Record(name_, "ShowAd", {{"placement", placement}});
    auto it = loaded_.find(placement);
    AdShowOutcome outcome = AdShowOutcome::NotAvailable;
    if (it != loaded_.end()) {
        // Removed before the callback, so each load allows one show and the callback may request
        // the next ad.
        loaded_.erase(it);
        outcome = BehaviourOf(placement).outcome;
    }
    if (done) done(outcome);
}

void RewardedAdNetwork::Reset() {
    StopAllRoutines(this);
    // The id counter is left alone, so ad ids do not repeat after a reset.
    ++generation_;
    behaviour_.clear();
    default_ = Behaviour{};
    loaded_.clear();
    loading_.clear();
}

}  // namespace Platform::Vendor
