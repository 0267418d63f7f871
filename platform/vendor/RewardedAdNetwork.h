#pragma once
// A rewarded-ad network as the game calls it (the Adivery and Tapsell stand-ins): ads are
// requested per placement or zone, become ready after a load delay on the game's clock, and a
// shown ad reports how it was watched. What each placement answers is set by a test or setting.
#include <functional>
#include <map>
#include <string>

namespace Platform::Vendor {

enum class AdShowOutcome { SeenCompletely, SeenNotCompletely, NotAvailable };

class RewardedAdNetwork {
public:
    struct Behaviour {
        bool fills = true;          // a request gives an ad
        double loadDelaySeconds = 0;
        AdShowOutcome outcome = AdShowOutcome::SeenCompletely;
    };

    static RewardedAdNetwork& Adivery();
    static RewardedAdNetwork& Tapsell();

    explicit RewardedAdNetwork(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

    void Initialize(const std::string& appId);
    // onLoaded(adId) or onFailed(reason), after the load delay.
    void RequestAd(const std::string& placement, std::function<void(const std::string&)> onLoaded,
                   std::function<void(const std::string&)> onFailed);
    bool IsLoaded(const std::string& placement) const;
    bool IsLoading(const std::string& placement) const;
    // Uses the loaded ad; NotAvailable when none is loaded.
    void ShowAd(const std::string& placement, std::function<void(AdShowOutcome)> done);

    void SetBehaviour(const std::string& placement, Behaviour b) { behaviour_[placement] = b; }
    void SetDefaultBehaviour(Behaviour b) { default_ = b; }
    void Reset();

private:
    Behaviour BehaviourOf(const std::string& placement) const;
    std::string name_;
    std::map<std::string, Behaviour> behaviour_;
    Behaviour default_;
    std::map<std::string, std::string> loaded_;
    std::map<std::string, bool> loading_;
    int nextId_ = 1;
    int generation_ = 0;
};

}  // namespace Platform::Vendor
