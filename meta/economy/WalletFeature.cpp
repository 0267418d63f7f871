/*
 * Builds the wallet and inventory objects, registers the services over them and keeps their totals
 * in step with the server. Each refresh takes a ticket when it is sent; its reply is read into a
 * dto and applied only if no newer ticket has been applied. Totals from other replies can pass
 * through the same ticket check. Refresh callers wait in two lists, one for the request under way
 * and one for the next. The presenters turn wallet errors into log lines, refreshes or a shop
 * prompt.
 */
#include "meta/economy/WalletFeature.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "meta/economy/Wallet.h"
#include "platform/core/Debug.h"
#include "server/GeneralPurposeMainServerRequest.h"

namespace Features::PlayerAssets::Wallet {

namespace {

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char above 127 can be.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

using Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Entities::Main::CurrencyImplementation;

// Passes the reply on as it came; SendNow() reads it into a dto.
class WalletDataGetterRequest : public GeneralPurposeMainServerRequest<Foundation::JsonNode> {
public:
    WalletDataGetterRequest() : GeneralPurposeMainServerRequest(true) {}
    std::string GetLink() override { return "/api/player/wallet/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override { Succeed(response); }
};

}  // namespace

// ---- presenters ----

std::function<void(const NotEnoughCurrencyPrompt&)>& WalletExceptionPresenter::PromptOpener() {
    // A local static exists from the first call on, so the opener can be set at any point of
    // start-up. It starts out empty.
    static std::function<void(const NotEnoughCurrencyPrompt&)> opener;
    return opener;
}

void WalletExceptionPresenter::HandleCurrencyNotFoundException() {
    Platform::Debug::LogWarning("[Wallet]: a currency the wallet does not know; asking for a refresh");
    Foundation::WalletDataGetterRequestService::RefreshIfInstalled();
}

// Changes no amount itself; the totals are put right when the refresh is applied.
void WalletExceptionPresenter::HandleWalletOutOfStep(const std::string& currencyName) {
    Platform::Debug::LogWarning("[Wallet]: " + currencyName + " is out of step with the server; asking for a refresh");
    Foundation::WalletDataGetterRequestService::RefreshIfInstalled();
}

void WalletExceptionPresenter::HandleNotEnoughCurrencyException(const std::string& currencyName) {
    // Matching ignores case, while the prompt keeps the name as asked: "Gem" takes the gem branch
    // and stays "Gem" in prompt.currency.
    const std::string lower = Lower(currencyName);
    NotEnoughCurrencyPrompt prompt;
    prompt.currency = currencyName;
    if (lower == "gem") {
        prompt.content = "برای خرید به اندازه کافی الماس ندارید.";
        prompt.confirm = "فروشگاه";
        prompt.shopSection = 2;
    } else if (lower == "coin") {
        prompt.content = "برای خرید به اندازه کافی سکه ندارید.";
        prompt.confirm = "فروشگاه";
        prompt.shopSection = 1;
    } else {
        Platform::Debug::LogWarning("[Wallet]: not enough " + currencyName + "; no shop prompt for it");
        return;
    }
    Platform::Debug::Log("[Wallet]: not enough " + currencyName);
    // Calling an empty std::function throws, so the opener is tested first.
    if (PromptOpener()) PromptOpener()(prompt);
}

void CurrencyChangePresenter::NotifyCurrencyChange(const WalletPorts::CurrencyReadAccess& currency, int oldAmount,
                                                   int deltaAmount) {
    // Walks a copy, so a listener may add or remove listeners while it is called; such a change
    // takes effect from the next notice. The new amount is read from the currency, so the change
    // must be made before this is called.
    for (const auto& l : std::vector<Listener>(listeners)) l(currency.GetName(), oldAmount, deltaAmount, currency.GetAmount());
}

void AssetExceptionPresenter::HandleAssetNotFoundException() { Platform::Debug::LogWarning("[Inventory]: asset not found"); }

// ---- set-up ----

WalletFeatureInitializer::WalletFeatureInitializer() : WalletFeatureInitializer(false) {}
// Stores only the flag. The container and the use cases do not exist until Initialize(), and
// FillContainer() is virtual, so a call from this constructor would not reach a derived override.
WalletFeatureInitializer::WalletFeatureInitializer(bool mocked) : mocked_(mocked) {}
WalletFeatureInitializer::~WalletFeatureInitializer() = default;

// Records how to remove the service and does not hold it: the shared pointer ends with this call,
// and only the address stays, to name the instance to the locator.
template <class T>
void WalletFeatureInitializer::Keep(std::shared_ptr<T> service) {
    const T* raw = service.get();
    registered_.push_back([raw] { Foundation::ServiceLocator::UnRegisterInstance(raw); });
}

void WalletFeatureInitializer::Initialize(const std::vector<WalletFeatureInitializingListener*>& listeners) {
    // A second call does nothing at all, so the listeners passed to it are not told either.
    if (initialized_) return;
    initialized_ = true;
    // 1. The elements.
    container_ = std::make_unique<WalletUseCases::InventoryWalletContainer>(&exceptionPresenter_);
    // Filled before any service is registered, so the first reader already finds the starting
    // currencies.
    FillContainer();
    // The use cases get plain pointers to the container, the presenters and each other. The
    // container therefore comes first, and the checker before the withdrawer that uses it.
    checker_ = std::make_unique<WalletUseCases::InventoryEnoughCurrencyChecker>(container_.get());
    depositor_ = std::make_unique<WalletUseCases::InventoryDepositor>(container_.get(), container_.get(), &changePresenter_,
                                                                      &exceptionPresenter_, &exceptionPresenter_);
    withdrawer_ = std::make_unique<WalletUseCases::InventoryWithdrawer>(container_.get(), container_.get(), checker_.get(),
                                                                        &exceptionPresenter_, &changePresenter_);
    inventory_ = std::make_unique<InventoryUseCases::InventoryContainer>(&assetExceptionPresenter_);
    // 2. The services, in order; the data service after the two initializers it uses.
    Keep(Controllers::WalletDepositorServiceInstaller(depositor_.get()).Install());
    Keep(Controllers::WalletWithdrawerServiceInstaller(withdrawer_.get()).Install());
    Keep(Controllers::WalletCurrencyAmountCheckerServiceInstaller(checker_.get()).Install());
    Keep(Controllers::WalletCurrencyFinderServiceInstaller(container_.get()).Install());
    Keep(Controllers::WalletCurrencyInitializerServiceInstaller(container_.get()).Install());
    Keep(Controllers::InventoryAssetInitializerServiceInstaller(inventory_.get()).Install());
    if (mocked_) {
        // The offline match registers the foundation's mocked refresh itself.
        if (!Foundation::ServiceLocator::TryFind<Foundation::MockedWalletDataGetterRequestService>()) {
            auto data = std::make_shared<Foundation::MockedWalletDataGetterRequestService>();
            Foundation::ServiceLocator::Register(data);
            // Kept only when registered here; a mocked refresh that was already there is left in
            // place by Uninstall().
            Keep(data);
        }
    } else {
        auto data = std::make_shared<WalletDataGetterRequestServiceImplementation>();
        Foundation::ServiceLocator::Register(data);
        Keep(data);
        Keep(Controllers::InventoryAssetAdderServiceInstaller(inventory_.get()).Install());
    }
    // The match screen's view of the same wallet.
    for (auto& remove : ::Economy::RegisterSeamServices(::Economy::Wallet::OfFeature(this))) registered_.push_back(remove);
    // 3. The listeners.
    for (auto* l : listeners)
        if (l) l->OnInitialize();
}

// Call it while the feature is still alive, since the services were built over plain pointers to
// its parts. Clearing the list makes a second call harmless. initialized_ stays set, so a later
// Initialize() on this object does nothing.
void WalletFeatureInitializer::Uninstall() {
    for (auto& remove : registered_) remove();
    registered_.clear();
}

// Sets a known currency by the difference: from 1000 to 1200 it increases by 200, from 1000 to 700
// it decreases by 300. It works on the currency directly, past the depositor and the withdrawer.
void WalletFeatureInitializer::SetTotal(int id, const std::string& name, int amount) {
    amount = std::max(amount, 0);
    if (auto c = container_->FindCurrency(name)) {
        const int old = c->GetAmount();
        if (amount > old) c->IncreaseAmount(amount - old);
        else c->DecreaseAmount(old - amount);
        return;
    }
    // A new currency goes in by handing the container a full list. RetrieveAllCurrencies() gives
    // entries to read, so each known currency is looked up again by name for the list, and the new
    // one is added last.
    auto list = container_->RetrieveAllCurrencies();
    WalletPorts::CurrencyList all;
    for (const auto& r : list)
        if (auto c = container_->FindCurrency(r->GetName())) all.push_back(c);
    all.push_back(std::make_shared<CurrencyImplementation>(id, name, amount));
    container_->InitializeCurrencies(std::move(all));
}

bool WalletFeatureInitializer::SetTotal(uint64_t ticket, int id, const std::string& name, int amount) {
    // An equal ticket passes, so one reply can set several currencies. With 5 applied, 4 is
    // dropped while 5 and 6 go through.
    if (ticket < appliedTicket_) {
        Platform::Debug::LogWarning("[Wallet]: dropped a total older than the wallet reply applied");
        return false;
    }
    appliedTicket_ = ticket;
    SetTotal(id, name, amount);
    return true;
}

bool WalletFeatureInitializer::Apply(uint64_t ticket, const Controllers::InventoryDto& dto) {
    if (ticket < appliedTicket_) {
        Platform::Debug::LogWarning("[Wallet]: dropped a wallet reply older than the one applied");
        return false;
    }
    // Shared with the ticketed SetTotal(): once a purchase reply with ticket 7 is applied, a
    // wallet reply with ticket 6 is dropped, as its totals may predate the purchase.
    appliedTicket_ = ticket;
    auto currencies = Controllers::CurrencyAdapter::Convert(dto.Wallet);
    // Tokens arrive in the asset part of the reply but are held as currencies, so they join the
    // list before the container is initialized.
    for (auto& token : Controllers::CurrencyAdapter::Convert(dto.Asset.InventoryTokens)) currencies.push_back(token);
    container_->InitializeCurrencies(std::move(currencies));
    inventory_->InitializeAssets(Controllers::AssetAdapter::Convert(dto.Asset));
    return true;
}

// Null when no feature is registered; unlike Installed(), it never creates one.
std::shared_ptr<WalletFeatureInitializer> WalletFeatureInitializer::Find() {
    return Foundation::ServiceLocator::TryFind<WalletFeatureInitializer>();
}

std::shared_ptr<WalletFeatureInitializer> WalletFeatureInitializer::Installed() {
    if (auto found = Find()) return found;
    auto feature = std::make_shared<WalletFeatureInitializer>();
    // Registered before Initialize(), so that a lookup during set-up finds this feature and does
    // not install another.
    Foundation::ServiceLocator::Register(feature);
    feature->Initialize();
    return feature;
}

// Called by Initialize() once the container exists.
void MockedWalletFeatureInitializer::FillContainer() {
    Container().InitializeCurrencies({std::make_shared<CurrencyImplementation>(1, "coin", 1000),
                                      std::make_shared<CurrencyImplementation>(2, "Gem", 1000),
                                      std::make_shared<CurrencyImplementation>(3, "bomb_coupon", 2),
                                      std::make_shared<CurrencyImplementation>(4, "speak10", 1)});
}

// ---- wallet data ----

void WalletDataGetterRequestServiceImplementation::SendInventoryDataGetterRequest(std::function<void()> onSuccess,
                                                                                  std::function<void()> onFailure) {
    (inFlight_ ? next_ : current_).push_back({std::move(onSuccess), std::move(onFailure)});
    // A caller that comes while a request is in flight waits for the next one, because the reply
    // under way may predate the change it wants to see.
    if (!inFlight_) SendNow();
}

void WalletDataGetterRequestServiceImplementation::SendNow() {
    inFlight_ = true;
    // Taken before sending, so tickets follow the order of sending and not that of the replies.
    const uint64_t ticket = WalletFeatureInitializer::Installed()->TakeTicket();
    auto request = std::make_shared<WalletDataGetterRequest>();
    // The request may outlast this service; finish then does nothing and the waiters are not
    // called. weak_from_this() needs the service to be owned by a shared pointer.
    std::weak_ptr<WalletDataGetterRequestServiceImplementation> weak = weak_from_this();
    auto finish = [weak](bool ok) {
        auto self = weak.lock();
        if (!self) return;
        // The lists move on before any callback runs. If A's request is in flight and B and C ask,
        // the reply takes A out as waiter, B and C become current_, and one new request serves
        // both.
        auto waiters = std::move(self->current_);
        self->current_ = std::move(self->next_);
        self->next_.clear();
        self->inFlight_ = false;
        // Sent before the callbacks, so that one asking again finds inFlight_ set and queues in
        // next_ rather than starting a request beside this one.
        if (!self->current_.empty()) self->SendNow();
        for (auto& w : waiters) {
            if (ok && w.onSuccess) w.onSuccess();
            if (!ok && w.onFailure) w.onFailure();
        }
    };
    request->SendRequest(
        [ticket, finish](const Foundation::JsonNode& reply) {
            Platform::Debug::Log("UPDATING WALLET");
            // A reply the later one overtook counts as done: the wallet holds newer totals.
            auto dto = Controllers::ReadInventoryDto(reply);
            // Applied before finish(), so the callbacks see the new totals. A reply that cannot be
            // read leaves the wallet as it is and ends as a failure.
            if (dto) WalletFeatureInitializer::Installed()->Apply(ticket, *dto);
            finish(bool(dto));
        },
        [finish](const std::string&) { finish(false); });
}

}  // namespace Features::PlayerAssets::Wallet
