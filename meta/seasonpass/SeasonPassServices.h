/*
 * Wraps the season pass ports as locator services and supplies the listener machinery and the
 * feature's builder. A call on a forwarding service goes straight to the port object it shares, so
 * the wrappers hold no state of their own. A success travels the other way: the producer calls a
 * notifier through an ordinary port, and the notifier repeats the call to its listeners. Listeners
 * are held as bare pointers, so whoever registers one must remove it before it dies. The
 * initializer has to run before its accessors return anything but null.
 */
#pragma once
// The season pass's services in the service locator, the three notifiers that fan success out
// to listeners, their installers, and the feature initializer that builds and wires it all.
//
// Notifiers fan out over a copy of their list, skipping listeners removed meanwhile, and every
// notifier offers UnRegisterListener; a screen holds its registration in a ListenerRegistration,
// which removes it when destroyed, so no notification reaches a screen that is gone.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/ServiceLocator.h"
#include "meta/seasonpass/SeasonPassClaims.h"
#include "meta/seasonpass/SeasonPassModel.h"
#include "meta/seasonpass/SeasonPassUIData.h"

namespace Features::SeasonPass {

// ---- forwarding services ----

class SeasonPassActivationCheckerService : public Foundation::IService, public SeasonPassActivationCheckerPrimaryPort {};
// Like its neighbours, this only joins IService to one port, so a caller can find the port in the
// locator without knowing which object stands behind it.
class SeasonPassInitializerService : public Foundation::IService, public SeasonPassInitializerPrimaryPort {};
class SeasonPassMainDataSetuperService : public Foundation::IService, public SeasonPassMainDataSetuperPrimaryPort {};
class SeasonPassPlayerDataSetuperService : public Foundation::IService, public SeasonPassPlayerDataSetuperPrimaryPort {};
class SeasonPassSubscriptionDataSetuperService : public Foundation::IService, public SeasonPassSubscriptionDataSetuperPrimaryPort {};
class SeasonPassProgressorService : public Foundation::IService, public SeasonPassProgressorPrimaryPort {};
class SeasonPassRewardClaimerService : public Foundation::IService, public SeasonPassRewardClaimerPrimaryPort {};
class SeasonPassSubscriberService : public Foundation::IService, public SeasonPassSubscriberPrimaryPort {};
class SeasonPassClaimabilityCheckerService : public Foundation::IService, public SeasonPassTierClaimabilityCheckerPrimaryPort {};

// Pattern for the forwarding classes that follow: the shared pointer keeps the port object alive
// as long as the wrapper, and it is dereferenced unchecked, so it must not be null.
class SeasonPassActivationCheckerServiceImplementation : public SeasonPassActivationCheckerService {
public:
    explicit SeasonPassActivationCheckerServiceImplementation(std::shared_ptr<SeasonPassActivationCheckerPrimaryPort> p) : p_(std::move(p)) {}
    bool IsAnySeasonPassActive() const override { return p_->IsAnySeasonPassActive(); }

private:
    std::shared_ptr<SeasonPassActivationCheckerPrimaryPort> p_;
};
class SeasonPassInitializerServiceImplementation : public SeasonPassInitializerService {
public:
    explicit SeasonPassInitializerServiceImplementation(std::shared_ptr<SeasonPassInitializerPrimaryPort> p) : p_(std::move(p)) {}
    // The model is moved on, so the wrapper keeps no share in it and the port decides how long it
    // lives.
    void Initialize(std::shared_ptr<SeasonPassModel> model) override { p_->Initialize(std::move(model)); }

private:
    std::shared_ptr<SeasonPassInitializerPrimaryPort> p_;
};
class SeasonPassMainDataSetuperServiceImplementation : public SeasonPassMainDataSetuperService {
public:
    explicit SeasonPassMainDataSetuperServiceImplementation(std::shared_ptr<SeasonPassMainDataSetuperPrimaryPort> p) : p_(std::move(p)) {}
    void Setup() override { p_->Setup(); }

private:
    std::shared_ptr<SeasonPassMainDataSetuperPrimaryPort> p_;
};
class SeasonPassPlayerDataSetuperServiceImplementation : public SeasonPassPlayerDataSetuperService {
public:
    explicit SeasonPassPlayerDataSetuperServiceImplementation(std::shared_ptr<SeasonPassPlayerDataSetuperPrimaryPort> p) : p_(std::move(p)) {}
    void Setup() override { p_->Setup(); }

private:
    std::shared_ptr<SeasonPassPlayerDataSetuperPrimaryPort> p_;
};
class SeasonPassSubscriptionDataSetuperServiceImplementation : public SeasonPassSubscriptionDataSetuperService {
public:
    explicit SeasonPassSubscriptionDataSetuperServiceImplementation(std::shared_ptr<SeasonPassSubscriptionDataSetuperPrimaryPort> p)
        : p_(std::move(p)) {}
    using SeasonPassSubscriptionDataSetuperPrimaryPort::Setup;
    // Declaring this override would hide any other Setup overloads of the port; the using
    // declaration above keeps them callable on the service type.
    void Setup(SubscriptionKind kind) override { p_->Setup(kind); }

private:
    std::shared_ptr<SeasonPassSubscriptionDataSetuperPrimaryPort> p_;
};
class SeasonPassProgressorServiceImplementation : public SeasonPassProgressorService {
public:
    explicit SeasonPassProgressorServiceImplementation(std::shared_ptr<SeasonPassProgressorPrimaryPort> p) : p_(std::move(p)) {}
    void Progress(int deltaAmount) override { p_->Progress(deltaAmount); }

private:
    std::shared_ptr<SeasonPassProgressorPrimaryPort> p_;
};
class SeasonPassRewardClaimerServiceImplementation : public SeasonPassRewardClaimerService {
public:
    explicit SeasonPassRewardClaimerServiceImplementation(std::shared_ptr<SeasonPassRewardClaimerPrimaryPort> p) : p_(std::move(p)) {}
    using SeasonPassRewardClaimerPrimaryPort::ClaimReward;
    // Default arguments come from the static type of the call, not from the override that runs, so
    // the default is repeated here. ClaimReward(kind, 3) on this type forwards tier step 3 with an
    // empty callback.
    void ClaimReward(SubscriptionKind kind, int tierStep, ClaimDone done = {}) override { p_->ClaimReward(kind, tierStep, std::move(done)); }

private:
    std::shared_ptr<SeasonPassRewardClaimerPrimaryPort> p_;
};
class SeasonPassSubscriberServiceImplementation : public SeasonPassSubscriberService {
public:
    explicit SeasonPassSubscriberServiceImplementation(std::shared_ptr<SeasonPassSubscriberPrimaryPort> p) : p_(std::move(p)) {}
    using SeasonPassSubscriberPrimaryPort::Subscribe;
    // The callback is moved through to the port; when the caller leaves it out, an empty function
    // is forwarded, which the port receives as such.
    void Subscribe(SubscriptionKind kind, std::function<void(bool)> done = {}) override { p_->Subscribe(kind, std::move(done)); }

private:
    std::shared_ptr<SeasonPassSubscriberPrimaryPort> p_;
};
class SeasonPassClaimabilityCheckerServiceImplementation : public SeasonPassClaimabilityCheckerService {
public:
    explicit SeasonPassClaimabilityCheckerServiceImplementation(std::shared_ptr<SeasonPassTierClaimabilityCheckerPrimaryPort> p)
        : p_(std::move(p)) {}
    using SeasonPassTierClaimabilityCheckerPrimaryPort::IsTierRewardClaimable;
    // Asks the port on each call and caches nothing, so the answer reflects the state at that
    // moment.
    bool IsTierRewardClaimable(SubscriptionKind kind, int tierStep) const override { return p_->IsTierRewardClaimable(kind, tierStep); }

private:
    std::shared_ptr<SeasonPassTierClaimabilityCheckerPrimaryPort> p_;
};

// ---- notifiers ----

// A listener list: registration order, a listener registered twice is called twice.
template <class Port>
class ListenerList {
public:
    // Null is dropped here, which lets ForEach dereference its entries without a check. Duplicates
    // are kept on purpose of the list's rule, so each Add needs its own Remove.
    void Add(Port* p) {
        if (p) listeners_.push_back(p);
    }
    // Takes out the first match only: with A, B, A in the list, removing A leaves B, A. An unknown
    // pointer, or null, changes nothing.
    void Remove(Port* p) {
        auto it = std::find(listeners_.begin(), listeners_.end(), p);
        if (it != listeners_.end()) listeners_.erase(it);
    }
    size_t Count() const { return listeners_.size(); }
    // Over a copy; a listener removed by an earlier one is skipped.
    template <class F>
    void ForEach(F&& f) {
        // A callback may add or remove listeners, which would invalidate iterators into the live
        // vector, hence the copy. With A, B, C registered, if A removes B and adds D, the pass
        // skips B, still calls C, and leaves D for the next pass.
        const auto copy = listeners_;
        for (Port* p : copy)
            if (std::find(listeners_.begin(), listeners_.end(), p) != listeners_.end()) f(*p);
    }

private:
    // Not owned. The membership test in ForEach compares addresses without touching the object, so
    // a listener may be destroyed during a pass provided it was removed first.
    std::vector<Port*> listeners_;
};

// Removes its listener from its notifier when destroyed (and does nothing once the notifier is gone).
class ListenerRegistration {
public:
    ListenerRegistration() = default;
    explicit ListenerRegistration(std::function<void()> release) : release_(std::move(release)) {}
    // A moved-from std::function has an unspecified value, so the source is explicitly set to
    // null. That way exactly one of the two objects runs the release.
    ListenerRegistration(ListenerRegistration&& o) noexcept : release_(std::exchange(o.release_, nullptr)) {}
    ListenerRegistration& operator=(ListenerRegistration&& o) noexcept {
        // Without this test a self-move would release the registration and leave the object empty.
        if (this != &o) {
            // The registration held so far is ended before the new one is taken over; otherwise
            // its listener would stay in the list with nothing left to remove it.
            Release();
            release_ = std::exchange(o.release_, nullptr);
        }
        return *this;
    }
    // A copy would run the same release twice, and for a listener registered twice the second run
    // would take away the other registration's entry.
    ListenerRegistration(const ListenerRegistration&) = delete;
    ListenerRegistration& operator=(const ListenerRegistration&) = delete;
    ~ListenerRegistration() { Release(); }
    // The function is taken out before it is called, so a second Release, including one made from
    // inside the call or by the destructor afterwards, finds nothing to do.
    void Release() {
        if (auto r = std::exchange(release_, nullptr)) r();
    }
    // Tells whether a release is still pending. It stays true after the notifier is gone, because
    // the registration is not told about that.
    bool Active() const { return bool(release_); }

private:
    std::function<void()> release_;
};

// Gives a notifier its listener list and both ways to register: by hand, where the caller must
// pair the calls, or through Listen, where the returned object does the removal.
template <class Port>
class NotifierBase {
public:
    void RegisterListener(Port* listener) { list_->Add(listener); }
    void UnRegisterListener(Port* listener) { list_->Remove(listener); }
    // The result must be stored: if it is discarded, its destructor removes the listener again at
    // once. Calling this twice for one listener adds two entries, and each registration removes
    // one.
    ListenerRegistration Listen(Port* listener) {
        list_->Add(listener);
        // A weak pointer keeps the registration from prolonging the list's life; once the notifier
        // has been destroyed and the list is gone, lock returns null and the release does nothing.
        std::weak_ptr<ListenerList<Port>> weak = list_;
        return ListenerRegistration([weak, listener] {
            if (auto l = weak.lock()) l->Remove(listener);
        });
    }
    size_t ListenerCount() const { return list_->Count(); }

protected:
    // Shared only so that Listen can take a weak pointer to it. Copying a notifier would therefore
    // share one list between both copies rather than duplicate it.
    std::shared_ptr<ListenerList<Port>> list_ = std::make_shared<ListenerList<Port>>();
};

// Is itself a progress port, so the progressor can be given it as if it were a single receiver. It
// must not be registered as its own listener, since each notification would then call itself
// without end.
class SeasonPassProgressNotifierService : public Foundation::IService,
                                          public SeasonPassSucceedProgressNotifierSecondaryPort,
                                          public NotifierBase<SeasonPassSucceedProgressNotifierSecondaryPort> {};
class SeasonPassProgressNotifierServiceImplementation : public SeasonPassProgressNotifierService {
public:
    // Listeners run one after another inside this call and see the same data object by reference,
    // so one that needs it later must keep a copy.
    void NotifySucceedProgress(const SeasonPassProgressData& data) override {
        list_->ForEach([&](SeasonPassSucceedProgressNotifierSecondaryPort& l) { l.NotifySucceedProgress(data); });
    }
};

class SeasonPassRewardClaimNotifierService : public Foundation::IService,
                                             public SeasonPassSucceedRewardClaimNotifierSecondaryPort,
                                             public NotifierBase<SeasonPassSucceedRewardClaimNotifierSecondaryPort> {};
class SeasonPassRewardClaimNotifierServiceImplementation : public SeasonPassRewardClaimNotifierService {
public:
    // Returns once the last listener has returned, so slow work in a listener holds up whoever
    // reported the claim.
    void NotifySucceedRewardClaim(SubscriptionKind kind, const std::string& name, int tierStep) override {
        list_->ForEach([&](SeasonPassSucceedRewardClaimNotifierSecondaryPort& l) { l.NotifySucceedRewardClaim(kind, name, tierStep); });
    }
};

class SeasonPassSucceedSubscriptionNotifierService : public Foundation::IService,
                                                     public SeasonPassSucceedSubscriptionNotifierSecondaryPort,
                                                     public NotifierBase<SeasonPassSucceedSubscriptionNotifierSecondaryPort> {};
class SeasonPassSucceedSubscriptionNotifierServiceImplementation : public SeasonPassSucceedSubscriptionNotifierService {
public:
    // The name and data belong to the caller and are passed by reference to each listener in turn,
    // in registration order.
    void NotifySucceedSubscription(SubscriptionKind kind, const std::string& name, const SeasonPassSubscriptionData& data) override {
        list_->ForEach([&](SeasonPassSucceedSubscriptionNotifierSecondaryPort& l) { l.NotifySucceedSubscription(kind, name, data); });
    }
};

// ---- installers ----

// Registers the given service object.
template <class Service>
class SeasonPassServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    // Suits objects that already are services, such as the notifiers: the object itself is
    // registered, so listeners added directly to it and through the locator land in one list.
    explicit SeasonPassServiceInstaller(std::shared_ptr<Service> service) : service_(std::move(service)) {}
    void Install() override { RegisterService(service_); }

private:
    std::shared_ptr<Service> service_;
};
// Builds the forwarding implementation over a port and registers it.
template <class Implementation, class Port>
class SeasonPassForwardingInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    explicit SeasonPassForwardingInstaller(std::shared_ptr<Port> port) : port_(std::move(port)) {}
    // Suits ports that are not services themselves. Each Install makes a new wrapper, but the
    // wrappers share the port, so two of them over one object still act on the same state.
    void Install() override { RegisterService(std::make_shared<Implementation>(port_)); }

private:
    std::shared_ptr<Port> port_;
};

using SeasonPassActivationCheckerServiceInstaller =
    SeasonPassForwardingInstaller<SeasonPassActivationCheckerServiceImplementation, SeasonPassActivationCheckerPrimaryPort>;
using SeasonPassClaimabilityCheckerServiceInstaller =
    SeasonPassForwardingInstaller<SeasonPassClaimabilityCheckerServiceImplementation, SeasonPassTierClaimabilityCheckerPrimaryPort>;
using SeasonPassInitializerServiceInstaller =
    SeasonPassForwardingInstaller<SeasonPassInitializerServiceImplementation, SeasonPassInitializerPrimaryPort>;
using SeasonPassMainDataSetuperServiceInstaller =
    SeasonPassForwardingInstaller<SeasonPassMainDataSetuperServiceImplementation, SeasonPassMainDataSetuperPrimaryPort>;
using SeasonPassPlayerDataSetuperServiceInstaller =
    SeasonPassForwardingInstaller<SeasonPassPlayerDataSetuperServiceImplementation, SeasonPassPlayerDataSetuperPrimaryPort>;
using SeasonPassSubscriptionDataSetuperServiceInstaller =
    SeasonPassForwardingInstaller<SeasonPassSubscriptionDataSetuperServiceImplementation, SeasonPassSubscriptionDataSetuperPrimaryPort>;
using SeasonPassProgressorServiceInstaller =
    SeasonPassForwardingInstaller<SeasonPassProgressorServiceImplementation, SeasonPassProgressorPrimaryPort>;
using SeasonPassRewardClaimerServiceInstaller =
    SeasonPassForwardingInstaller<SeasonPassRewardClaimerServiceImplementation, SeasonPassRewardClaimerPrimaryPort>;
using SeasonPassSubscriberServiceInstaller =
    SeasonPassForwardingInstaller<SeasonPassSubscriberServiceImplementation, SeasonPassSubscriberPrimaryPort>;
using SeasonPassProgressNotifierServiceInstaller = SeasonPassServiceInstaller<SeasonPassProgressNotifierServiceImplementation>;
using SeasonPassRewardClaimNotifierServiceInstaller = SeasonPassServiceInstaller<SeasonPassRewardClaimNotifierServiceImplementation>;
using SeasonPassSubscriptionNotifierServiceInstaller =
    SeasonPassServiceInstaller<SeasonPassSucceedSubscriptionNotifierServiceImplementation>;
using SeasonPassSucceedSubscriptionNotifierServiceInstaller = SeasonPassSubscriptionNotifierServiceInstaller;

// ---- the feature ----

class SeasonPassPurchaseFlow;
// Forward declarations suffice here because the header only stores shared pointers to these types;
// code that creates or uses the objects needs the full definitions.
class SeasonPassRewardClaimAnalyticsEventSender;
class SeasonPassSubscriptionAnalyticsEventSender;

// What the feature needs from outside that the screens or other features provide.
struct SeasonPassFeatureParts {
    // Where the main data and subscription data go (the page presenters); may be empty.
    std::shared_ptr<SeasonPassSetupMainDataSecondaryPort> mainPagePresenter;
    std::shared_ptr<SeasonPassSetupSubscriptionDataSecondaryPort> subscribePagePresenter;
    // The store purchase of the premium package.
    std::shared_ptr<SeasonPassPurchaseFlow> purchaseFlow;
    // Wallet and inventory grants; when empty they are looked up in the locator.
    std::shared_ptr<WalletDepositorInputPort> walletDepositor;
    std::shared_ptr<InventoryAssetAdderInputPort> inventoryAssetAdder;
};

// Builds the season pass once the wallet feature is up (its OnInitialize runs from the
// wallet initializer's listener list) and fills the start-up slot "GetSeasonPassData".
class SeasonPassFeatureInitializer {
public:
    // With no parts given, the presenters stay empty, the store purchase flow is used, and the
    // wallet ports are taken from the locator.
    explicit SeasonPassFeatureInitializer(SeasonPassFeatureParts parts = {}) : parts_(std::move(parts)) {}
    ~SeasonPassFeatureInitializer();
    // Each run builds a new set of objects, so pointers taken from the accessors before a second
    // run still refer to the earlier set.
    void OnInitialize() { StartInitializingFeatures(); }
    void StartInitializingFeatures();

    // This and the accessors below return null until initialization has run. They hand out shared
    // ownership of the real objects, not of the forwarding wrappers.
    std::shared_ptr<SeasonPassContainer> Container() const { return container_; }
    std::shared_ptr<SeasonPassRewardClaimer> Claimer() const { return claimer_; }
    std::shared_ptr<SeasonPassSubscriber> Subscriber() const { return subscriber_; }
    std::shared_ptr<SeasonPassUIDataContainerService> UIData() const { return uiData_; }

private:
    void InitializeFeatureElements();
    void InstallServices();
    void SetupFinalThings();

    // Read while the elements are built, so the parts are fixed at construction and have no effect
    // on objects that already exist.
    SeasonPassFeatureParts parts_;
    std::shared_ptr<SeasonPassContainer> container_;
    // Points to the same object as container_ and shares its ownership.
    std::shared_ptr<SeasonPassActivationCheckerPrimaryPort> activationChecker_;
    std::shared_ptr<SeasonPassDataGeneratorSecondaryPort> generator_;
    std::shared_ptr<SeasonPassUIDataContainerService> uiData_;
    std::shared_ptr<SeasonPassMainDataSetuper> mainDataSetuper_;
    std::shared_ptr<SeasonPassPlayerDataSetuper> playerDataSetuper_;
    std::shared_ptr<SeasonPassSubscriptionDataSetuper> subscriptionDataSetuper_;
    std::shared_ptr<SeasonPassSucceedSubscriptionNotifierServiceImplementation> subscriptionNotifier_;
    std::shared_ptr<SeasonPassSubscriber> subscriber_;
    std::shared_ptr<SeasonPassProgressNotifierServiceImplementation> progressNotifier_;
    std::shared_ptr<SeasonPassRewardClaimNotifierServiceImplementation> claimNotifier_;
    std::shared_ptr<SeasonPassRewardClaimer> claimer_;
    std::shared_ptr<SeasonPassProgressor> progressor_;
    // Both senders are listeners known to the notifiers by bare pointer only; these members are
    // what keeps them alive.
    std::shared_ptr<SeasonPassRewardClaimAnalyticsEventSender> claimAnalytics_;
    std::shared_ptr<SeasonPassSubscriptionAnalyticsEventSender> subscriptionAnalytics_;
};

}  // namespace Features::SeasonPass
