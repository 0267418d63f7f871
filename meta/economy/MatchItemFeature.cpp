/*
 * Reports each paid use of a match item to the server, loads the item list and sets the feature up
 * over the wallet. A use is written to a persistent outbox before it is sent, and its entry leaves
 * when the server accepts or refuses it, or when it proves malformed. The initializer owns the
 * container, checker, handler and consumer, and registers thin services that point into them.
 * Wallet services are looked up during set-up, so they need to be registered before it runs.
 */
#include "meta/economy/MatchItemFeature.h"
#include "meta/economy/EmoteScreens.h"

#include <cctype>

#include "foundation/JsonSerializer.h"
#include "platform/core/Debug.h"
#include "platform/core/SecureRandom.h"
#include "platform/io/PreferenceStore.h"

namespace Features::MatchItem::Controllers::Runtime {

namespace {

constexpr const char* OutboxKey = "MatchItemPurchaseOutbox";

// The cast to unsigned char is needed because tolower is undefined for negative char values other
// than EOF.
std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Parsing runs with exceptions off, so broken text yields a value that is not an object and is
// handled like any other wrong shape. A missing preference reads as "{}", an empty outbox without
// an error.
Foundation::Json LoadOutbox() {
    auto box = Foundation::Json::parse(Platform::Preferences().GetString(OutboxKey, "{}"), nullptr, false);
    if (!box.is_object()) {
        Platform::Debug::LogError("[MatchItem]: the purchase outbox was unreadable and is dropped");
        return Foundation::Json::object();
    }
    return box;
}

void StoreOutbox(const Foundation::Json& box) { Platform::Preferences().SetString(OutboxKey, box.dump()); }

// Transport failures may be retried; any other failure is the server's answer.
bool IsTransportFailure(const std::string& text) { return text == "timeout" || text == "host is unreachable"; }

}  // namespace

// Case is ignored. Coin and gem must match whole, while coupon may stand anywhere in the name:
// "Gem" gives "Bought_In_Game", "EggCoupon" gives "Coupon", and "coins" gives "SomewhereElse".
std::string ExtractBoughtPlace(const std::string& currencyName) {
    const std::string lower = Lower(currencyName);
    if (lower == "coin" || lower == "gem") return "Bought_In_Game";
    if (lower.find("coupon") != std::string::npos) return "Coupon";
    return "SomewhereElse";
}

// ---- the purchase notice ----

void MatchItemConsumerRequestHandlerImplementation::NotifyConsumingMatchItem(
    const Tarvesk::InMatchItem::Runtime::Domain::Entities::Application::ConsumableMatchItem& item,
    const Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Entities::Application::CurrencyReadAccess& currency,
    const std::string& matchId) {
    Platform::Debug::Log("[MatchItem]: SendEmote " + item.GetName() + " " + ExtractBoughtPlace(currency.GetName()));
    // One key per use, made now and kept with the notice until the server answers.
    const std::string key = Platform::SecureRandom::Hex(16);
    auto box = LoadOutbox();
    box[key] = {{"match", matchId}, {"item", item.GetID()}, {"item_name", item.GetName()},
                {"currency_id", currency.GetID()}, {"currency", currency.GetName()}};
    // Stored before sending, so a notice cut off by a shutdown is still there for ResendOutbox.
    // Send also reads the entry back from the store and would do nothing without it.
    StoreOutbox(box);
    Send(key, Tries);
}

void MatchItemConsumerRequestHandlerImplementation::ResendOutbox() {
    // The loop walks its own copy, because Send may rewrite the stored outbox meanwhile. Each
    // entry gets a full set of tries.
    const auto box = LoadOutbox();
    for (const auto& item : box.items()) Send(item.key(), Tries);
}

size_t MatchItemConsumerRequestHandlerImplementation::Pending() const { return LoadOutbox().size(); }

void MatchItemConsumerRequestHandlerImplementation::Send(const std::string& key, int tries) {
    // The outbox is read anew on every try; an entry that is no longer there needs no sending.
    const auto box = LoadOutbox();
    if (!box.contains(key)) return;
    const auto& entry = box[key];
    // Entries come from persistent storage, so their types are checked before the typed reads
    // below, which would throw on a mismatch. A missing field becomes null and fails the same
    // checks. A malformed entry is removed, as it could never be sent.
    if (!entry.is_object() || !entry.value("match", Foundation::Json()).is_string() ||
        !entry.value("item", Foundation::Json()).is_number_integer() ||
        !entry.value("currency_id", Foundation::Json()).is_number_integer()) {
        Platform::Debug::LogError("[MatchItem]: a malformed purchase notice was dropped from the outbox");
        auto rest = box;
        rest.erase(key);
        StoreOutbox(rest);
        return;
    }
    // Added on every try, so a notice that is retried appears here more than once.
    sent.push_back(entry.value("item_name", ""));
    auto request = std::make_shared<BoardGame::Kovra::Screen::MatchItemPurchasingRequest>(
        entry["match"].get<std::string>(), entry["item"].get<int>(), entry["currency_id"].get<int>());
    // Retries and later resends reuse the stored key, which lets the server recognise them as the
    // same use.
    request->UseIdempotencyKey(key);
    // Loads the outbox again instead of using the earlier copy; writing that copy back would lose
    // notices added while the request was under way. It captures only the key, so it works even
    // after the handler is gone.
    auto forget = [key] {
        auto rest = LoadOutbox();
        rest.erase(key);
        StoreOutbox(rest);
    };
    std::weak_ptr<MatchItemConsumerRequestHandlerImplementation> weak = weak_from_this();
    const std::string currencyName = entry.value("currency", "");
    auto wallet = Features::PlayerAssets::Wallet::WalletFeatureInitializer::Find();
    // The ticket is taken before the request leaves, not when the reply arrives, and is handed to
    // SetTotal with the reply's amount. Each retry takes a new one.
    const uint64_t ticket = wallet ? wallet->TakeTicket() : 0;
    request->SendRequest(
        [forget, currencyName, ticket](const BoardGame::Kovra::Screen::MatchItemPurchasingData& reply) {
            forget();
            if (auto wallet = Features::PlayerAssets::Wallet::WalletFeatureInitializer::Find()) {
                // A reply without an amount leaves the total alone. If the reply does not name the
                // currency, the name stored with the notice is used.
                if (reply.wallet_amount)
                    wallet->SetTotal(ticket, reply.currency.id, reply.currency.name.empty() ? currencyName : reply.currency.name,
                                     Features::PlayerAssets::Wallet::Runtime::Adapter::Controllers::ClampAmount(*reply.wallet_amount, "wallet_amount"));
            }
        },
        [forget, weak, key, tries](const std::string& text) {
            // With Tries at 3, the sends run with tries 3, 2 and 1; a transport failure on the
            // last one falls through to the wallet refresh. The entry then stays in the outbox,
            // since the server may or may not have seen the notice. If the handler is gone, the
            // retry is dropped but the entry also stays.
            if (IsTransportFailure(text) && tries > 1) {
                if (auto self = weak.lock()) self->Send(key, tries - 1);
                return;
            }
            if (!IsTransportFailure(text)) forget();  // the server said no: nothing to resend
            Platform::Debug::LogWarning("[MatchItem]: a purchase notice failed (" + text + "); asking for a wallet refresh");
            Foundation::WalletDataGetterRequestService::RefreshIfInstalled();
        });
}

// Only logs: neither the outbox nor the server is touched, and the match id is ignored.
void MockedMatchItemConsumerRequestHandlerImplementation::NotifyConsumingMatchItem(
    const Tarvesk::InMatchItem::Runtime::Domain::Entities::Application::ConsumableMatchItem& item,
    const Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Entities::Application::CurrencyReadAccess& currency,
    const std::string&) {
    Platform::Debug::Log("Notifying consuming match item : " + item.GetName() + " with currency " + currency.GetName());
}

// ---- the item list ----

void MatchItemDataGetterRequestServiceImplementation::Apply(const std::vector<BoardGame::Kovra::Screen::MatchItemDto>& items) {
    // Replaces the container's whole list rather than merging into it.
    container_->InitializeMatchItems(ConsumableMatchItemAdapter::Convert(items));
    if (auto screen = Foundation::ServiceLocator::TryFind<BoardGame::Kovra::Screen::InGameItemConsumer>()) screen->UseItems(items);
}

void MatchItemDataGetterRequestServiceImplementation::SendMatchItemDataGetterRequest(std::function<void()> onSuccess,
                                                                                    std::function<void()> onFailure) {
    auto request = std::make_shared<BoardGame::Kovra::Screen::GetMatchItemsDataRequest>();
    std::weak_ptr<MatchItemDataGetterRequestServiceImplementation> weak = weak_from_this();
    request->SendRequest(
        [weak, onSuccess](const std::vector<BoardGame::Kovra::Screen::MatchItemDto>& items) {
            // If the service is gone by now the items are dropped, yet onSuccess still runs, so a
            // caller waiting for an answer gets one.
            if (auto self = weak.lock()) self->Apply(items);
            if (onSuccess) onSuccess();
        },
        [onFailure](const std::string&) {
            if (onFailure) onFailure();
        });
}

// ---- set-up ----

MatchItemFeatureInitializer::MatchItemFeatureInitializer(std::function<std::string()> matchId, bool mocked)
    : mocked_(mocked), matchId_(std::move(matchId)) {}

void MatchItemFeatureInitializer::StartInitializingFeatures() {
    if (initialized_) return;
    initialized_ = true;
    namespace W = Features::PlayerAssets::Wallet::Runtime::Adapter::Controllers;
    auto withdrawer = Foundation::ServiceLocator::TryFind<W::WalletWithdrawerService>();
    auto currencies = Foundation::ServiceLocator::TryFind<W::WalletCurrencyRetrieverService>();
    auto enough = Foundation::ServiceLocator::TryFind<W::WalletCurrencyAmountCheckerService>();
    if (!withdrawer || !currencies || !enough)
        Platform::Debug::LogError("[MatchItem]: the wallet feature is not set up; items cannot be paid");
    // This virtual call is made here and not in the constructor, where a derived class's override
    // would not be reached.
    FillContainer();
    checker_ = std::make_unique<UseCases::MatchItemConsumeFeasibilityChecker>(&container_);
    handler_ = std::make_shared<MatchItemConsumerRequestHandlerImplementation>();
    // The real handler is created even when mocked, so Handler() has a value after set-up, but the
    // consumer then notifies the mocked one.
    UseCases::MatchItemConsumeNotifierOutputPort* notifier = mocked_ ? static_cast<UseCases::MatchItemConsumeNotifierOutputPort*>(&mockedHandler_)
                                                                     : handler_.get();
    consumer_ = std::make_unique<UseCases::MatchItemConsumer>(&container_, checker_.get(), withdrawer.get(), notifier,
                                                              currencies.get(), enough.get(), matchId_);
    // Registers a service and records how to remove it. The removal captures a raw pointer, so the
    // list itself does not keep the service alive.
    auto keep = [this](auto service) {
        Foundation::ServiceLocator::Register(service);
        const auto* raw = service.get();
        registered_.push_back([raw] { Foundation::ServiceLocator::UnRegisterInstance(raw); });
    };
    // These services hold raw pointers to the parts owned here, so they must not be used after
    // this initializer is destroyed.
    keep(std::make_shared<MatchItemConsumeService>(consumer_.get()));
    keep(std::make_shared<MatchItemConsumeFeasibilityCheckerService>(checker_.get()));
    keep(std::make_shared<MatchItemRetrieverService>(&container_));
    keep(std::make_shared<MatchItemDataGetterRequestServiceImplementation>(&container_));
    // The cast registers the factory as the interface type instead of its concrete class.
    keep(std::static_pointer_cast<BoardGame::Kovra::Screen::IEmoteOptionFactory>(
        std::make_shared<Features::Economy::Emote::EmoteOptionFactory>()));
    // The wallet services stay alive while the consumer uses their ports.
    registered_.push_back([withdrawer, currencies, enough] {});
}

// Removes the services in the order they were registered. Clearing the list then releases the
// wallet services held by its last entry, and makes a second call do nothing.
void MatchItemFeatureInitializer::Uninstall() {
    for (auto& remove : registered_) remove();
    registered_.clear();
}

}  // namespace Features::MatchItem::Controllers::Runtime
