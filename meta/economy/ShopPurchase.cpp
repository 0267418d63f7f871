/*
 * Takes a shop purchase from the player's tap to the credited wallet and keeps it recoverable
 * across restarts. PurchaseWithPath hands the purchase to PurchaseCoordinator, which writes a
 * journal entry before the market's handler opens the store. Handlers answer through game events,
 * which OnEvent accepts only for the active entry. Store purchases go from started to paid,
 * verified and consumed, with the server check before the consume; ZarinPal purchases stay started
 * while the server is asked for the payment state. One purchase is in flight at a time, and Resume
 * works off unfinished entries before a new one starts.
 */
#include "meta/economy/ShopPurchase.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "foundation/ApplicationSeams.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/GameEvents.h"
#include "meta/economy/Rewards.h"
#include "meta/economy/ShopRecords.h"
#include "meta/startup/AnalyticsEvents.h"
#include "meta/startup/ApplicationMetaDataContainer.h"
#include "meta/startup/DeepLinkManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/SecureRandom.h"
#include "platform/core/UtcClock.h"
#include "platform/io/PreferenceStore.h"
#include "platform/net/Url.h"
#include "platform/vendor/AndroidBridge.h"
#include "server/MainServerRequest.h"

namespace Features::LayerThree::Shop {

namespace Fields = Foundation::DataFields;
using Foundation::Json;
using Platform::Debug;
using Platform::Vendor::MaskSecret;

namespace {

// Null when no DataManager is registered, so callers check the result before reading a field.
std::shared_ptr<Foundation::DataManager> Data() { return Foundation::ServiceLocator::TryFind<Foundation::DataManager>(); }

// Reads the value of data field F. V is worked out from F's `value` member without creating an F,
// and a missing DataManager gives a default V, such as an empty text or zero, instead of an error.
template <class F>
auto FieldValue() {
    using V = decltype(std::declval<F&>().value);
    auto data = Data();
    return data ? data->GetFieldOfType<F>().value : V();
}

// Prefers the registered container's config and loads one directly when no container is
// registered, so the store key and verification name can also be read without the container.
std::shared_ptr<Features::Core::ApplicationMetaData::ApplicationMetaDataConfig> MetaConfig() {
    if (auto c = Foundation::ServiceLocator::TryFind<Features::Core::ApplicationMetaData::ApplicationMetaDataContainer>())
        return c->GetMetaDataConfig();
    return Features::Core::ApplicationMetaData::ApplicationMetaDataConfig::Load();
}

// The container's package name, or the fixed one when no container is registered. The server
// verification request and the ZarinPal relay address both carry this value.
std::string PackageName() {
    if (auto c = Foundation::ServiceLocator::TryFind<Features::Core::ApplicationMetaData::ApplicationMetaDataContainer>())
        return c->GetPackageName();
    return "com.pardavel.game";
}

void Propagate(const Foundation::GameEvent& e, const void* sender) { Foundation::EventManager::PropagateIfRegistered(e, sender); }

// A plain wait on the game clock, then `fn` (dropped with its owner).
Platform::Routine After(double seconds, std::function<void()> fn) {
    // Both parameters are taken by value so that they live in the coroutine's frame; a reference
    // to the caller's lambda would be gone by the time the wait ends.
    co_await Platform::WaitForSeconds(seconds);
    fn();
}

}  // namespace

namespace PaymentVerification {

// ---- verification request and reply ----

void PurchaseVerifierRequest::SetRequestData(std::string m, std::string s, std::string t, std::string g, std::string o) {
    marketName = std::move(m), sku = std::move(s), purchaseToken = std::move(t), gamePackageName = std::move(g), orderID = std::move(o);
}

void PurchaseVerifierRequest::AddParametersToJsonObject(Foundation::JsonObject& body) {
    body.Add("market_name", marketName);
    body.Add("shop_package_sku", sku);
    body.Add("transaction_id", purchaseToken);
    body.Add("game_package_name", gamePackageName);
    // An order id is sent only when the market gave one. The store plugin handler reports an empty
    // one, so its requests leave the field out, while HillaPay's carry the order number as text.
    if (!orderID.empty()) body.Add("order_id", orderID);
}

// Reads the server's reply leniently: a missing or mistyped part leaves its default and the rest
// is still used. Wallet rows need a currency object with a text name and an integer amount.
// Currencies other than coin and gem are ignored, and if one occurs twice the later row wins.
VerifyPurchaseResponseData VerifyPurchaseResponseData::Read(const Json& reply) {
    VerifyPurchaseResponseData d;
    if (!reply.is_object()) return d;
    if (reply.contains("updated_wallet") && reply["updated_wallet"].is_array())
        for (const auto& e : reply["updated_wallet"]) {
            if (!e.is_object() || !e.contains("currency") || !e["currency"].is_object() || !e.contains("amount") ||
                !e["amount"].is_number_integer())
                continue;
            const auto& c = e["currency"];
            if (!c.contains("name") || !c["name"].is_string()) continue;
            const std::string name = Lower(c["name"].get<std::string>());
            // Brings the amount into the range of int before the narrowing cast: -5 becomes 0, and
            // 3000000000 becomes 2147483647.
            const int64_t amount = std::clamp<int64_t>(e["amount"].get<int64_t>(), 0, INT32_MAX);
            if (name == "coin") d.cointCount = static_cast<int>(amount);
            if (name == "gem") d.gemCount = static_cast<int>(amount);
        }
    // Only a real JSON true counts; a missing key, the number 1 or the text "true" reads as false.
    auto flag = [&](const char* key) { return reply.contains(key) && reply[key].is_boolean() && reply[key].get<bool>(); };
    d.isPackageFirstPurchase = flag("first_purchase");
    d.isCoinFirstPurchase = flag("coin_first_purchase");
    d.isGemFirstPurchase = flag("gem_first_purchase");
    return d;
}

// ---- handlers ----

void MarketHandler::NewSession(std::shared_ptr<Core::ShopPackage> package, Core::SuccessCallback s, Core::FailureCallback f) {
    // Replaces the previous session. The cast leaves lastPurchase null for a package of another
    // type, and the Purchase methods then start nothing, which is why each use of lastPurchase is
    // checked first.
    session_ = {std::move(s), std::move(f), std::dynamic_pointer_cast<ShopItemModel__ForInternalPurhcaseHandler>(package)};
}

// Binds one billing plugin to the game's events. Each event is sent with `this` as its sender,
// because the coordinator compares the sender with the handler it holds for the purchase's market.
// The index of each listener id must match the order used in RemoveListenerCallbacks.
StorePluginPurchaseHandler::StorePluginPurchaseHandler(int market, Platform::Vendor::BillingPlugin& plugin, std::string tag,
                                                       const PurchaseHandlerConfig& c)
    : market_(market), plugin_(plugin), tag_(std::move(tag)), config(c) {
    plugin_.Initialize(config.GetPurchaseKey());
    // The sku an event names is the store record's: the coordinator matches it to the open purchase.
    listeners_[0] = plugin_.purchaseSucceeded.Add([this](const Platform::Vendor::BillingPurchase& p) {
        Debug::Log(tag_ + "PurchaseSucceededEvent. Will trigger event for purchase verification");
        Propagate(MarketPurchaseWasSuccessfulEvent("", p.purchaseToken, p.productId), this);
    });
    listeners_[1] = plugin_.purchaseFailed.Add([this](const std::string& error) {
        Debug::Log(tag_ + "Purchase failed (market). " + error);
        Propagate(MarketPurchaseWasFailedEvent{}, this);
    });
    listeners_[2] = plugin_.consumeSucceeded.Add([this](const Platform::Vendor::BillingPurchase& p) {
        Debug::Log(tag_ + "consumePurchaseSucceededEvent " + MaskSecret(p.purchaseToken));
        Propagate(MarketConsumeWasSuccessfulEvent(p.purchaseToken, p.productId), this);
    });
    listeners_[3] = plugin_.consumeFailed.Add([this](const std::string& error) {
        Debug::Log(tag_ + "consumePurchaseFailedEvent " + error);
        Propagate(MarketConsumeWasFailedEvent{}, this);
    });
}

StorePluginPurchaseHandler::~StorePluginPurchaseHandler() { RemoveListenerCallbacks(); }

// The outcome does not come back through the two callbacks, which are only stored in the session.
// It arrives as plugin callbacks that the constructor's listeners turn into events.
void StorePluginPurchaseHandler::Purchase(std::shared_ptr<Core::ShopPackage> package, Core::SuccessCallback onSuccess,
                                          Core::FailureCallback onFailure) {
    NewSession(package, std::move(onSuccess), std::move(onFailure));
    if (session_.lastPurchase) DoPurchase(*session_.lastPurchase);
}

void StorePluginPurchaseHandler::DoPurchase(const ShopItemModel__ForInternalPurhcaseHandler& item) {
    Debug::Log(tag_ + "DoPurchase");
    plugin_.Purchase(item.GetSku());
}

// Consumes the package of this run's session. A purchase resumed from the journal has no such
// session and goes through ConsumePurchase with its stored sku.
void StorePluginPurchaseHandler::ConsumeLastPurchase() {
    Debug::Log(tag_ + "Will consume the purchased product.");
    if (session_.lastPurchase) DoConsume(session_.lastPurchase->GetSku());
}

// The plugin consumes by sku, so the token is not needed here; HillaPay's version works the other
// way round and uses only the token.
void StorePluginPurchaseHandler::ConsumePurchase(const std::string& sku, const std::string&) {
    Debug::Log(tag_ + "Will consume the purchased product.");
    DoConsume(sku);
}

void StorePluginPurchaseHandler::DoConsume(const std::string& sku) {
    Debug::Log(tag_ + "DoConsume");
    plugin_.Consume(sku);
}

// The listeners capture `this`, so they must be off the plugin before the handler goes away. Both
// the destructor and the coordinator's destructor call this; zeroing the ids keeps a second call
// from using the old ones again.
void StorePluginPurchaseHandler::RemoveListenerCallbacks() {
    plugin_.purchaseSucceeded.Remove(listeners_[0]);
    plugin_.purchaseFailed.Remove(listeners_[1]);
    plugin_.consumeSucceeded.Remove(listeners_[2]);
    plugin_.consumeFailed.Remove(listeners_[3]);
    std::fill(std::begin(listeners_), std::end(listeners_), 0);
}

// ---- HillaPay ----

int64_t HillaPayInterface::OrderIdFromBytes(const unsigned char (&bytes)[16]) {
    unsigned __int128 u = 0;
    for (int i = 15; i >= 0; --i) u = (u << 8) | bytes[i];
    const __int128 v = static_cast<__int128>(u);
    const __int128 m = static_cast<__int128>(INT64_MAX);
    __int128 r = v % m;
    if (r < 0) r = -r;
    return static_cast<int64_t>(r);
}

int64_t HillaPayInterface::CreateOrderId() {
    unsigned char bytes[16];
    Platform::SecureRandom::Fill(bytes, sizeof bytes);
    return OrderIdFromBytes(bytes);
}

std::string HillaPayInterface::UserId() { return FieldValue<Fields::UUID>(); }

bool HillaPayInterface::HasNetworkConnection() { return Platform::Vendor::Reachability::IsReachable(); }

// Starts a payment and keeps the callbacks for the SDK's later answer, so a second call replaces
// those of the first. The object must be owned by a shared_ptr, since the SDK receives
// weak_from_this; HandlerFor creates it that way. Without a network the failure callback runs
// before Pay returns.
void HillaPayInterface::Pay(int64_t cost, const std::string& sku, const std::string& description,
                            std::function<void(const PaymenetSuccessResultData&)> s, std::function<void(ErrorType)> f) {
    onPaymentSuccess = std::move(s);
    onFailure = std::move(f);
    Debug::Log("HillapayInterface: purchase");
    if (!HasNetworkConnection()) {
        // Callbacks are copied to a local before they are called, here and below, because a
        // callback may start another Pay or Consume and so replace the member while it is still
        // running.
        auto fail = onFailure;
        if (fail) fail(ErrorType::NoNetworkConnection);
        return;
    }
    Platform::Vendor::HillaPaySdk::Shared().Payment(weak_from_this(), cost, "", CreateOrderId(), description, UserId(), "", sku, false);
}

// For this gateway, consuming means asking the SDK to verify the payment, using the user id and
// the full result text saved with it. It shares onFailure with Pay, so once this is called a
// failure is reported to the consume's callback and no longer to the payment's.
void HillaPayInterface::Consume(const PaymenetSuccessResultData& data, std::function<void(const VerificationSuccessResultData&)> s,
                                std::function<void(ErrorType)> f) {
    onVerificationSuccess = std::move(s);
    onFailure = std::move(f);
    if (!HasNetworkConnection()) {
        auto fail = onFailure;
        if (fail) fail(ErrorType::NoNetworkConnection);
        return;
    }
    Platform::Vendor::HillaPaySdk::Shared().Verify(weak_from_this(), data.userId, data.ipgModel);
}

// Routes an SDK answer to its method by name. The names are compared exactly, and an unknown one
// is only logged.
void HillaPayInterface::SendMessage(const std::string& method, const std::string& json) {
    // The SDK's entries: anything they throw is logged here and goes no further.
    try {
        if (method == "paymentResult") paymentResult(json);
        else if (method == "verifyResult") verifyResult(json);
        else if (method == "failedSDK") failedSDK(json);
        else if (method == "DirectDebitResult") DirectDebitResult(json);
        else Debug::LogWarning("HillapayInterface: unknown callback " + method);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("HillapayInterface: ") + method + " threw: " + e.what());
    }
}

namespace {
// transaction_id (text) and order_id (integer) of an SDK text; nothing when either is missing.
std::optional<std::pair<std::string, int64_t>> ReadTransaction(const std::string& json) {
    // Parsing with exceptions off turns broken text into a value that is not an object, so it
    // falls out at the same check as a missing field.
    const auto j = Json::parse(json, nullptr, false);
    if (!j.is_object() || !j.contains("transaction_id") || !j["transaction_id"].is_string() || !j.contains("order_id") ||
        !j["order_id"].is_number_integer())
        return std::nullopt;
    return std::make_pair(j["transaction_id"].get<std::string>(), j["order_id"].get<int64_t>());
}
}  // namespace

// Handles the end of a payment. A result the SDK calls successful still counts as a failure when
// its transaction cannot be read, since without the transaction id there is nothing to verify. The
// whole text goes along with the success data because Consume has to give it back to the SDK.
void HillaPayInterface::paymentResult(const std::string& ipgModel) {
    Debug::Log("HillapayInterface: payment result " + std::to_string(ipgModel.size()) + " bytes");
    auto fail = onFailure;
    if (Platform::Vendor::HillaPaySdk::IsSuccessPayment(ipgModel)) {
        auto read = ReadTransaction(ipgModel);
        if (!read) {
            Debug::LogError("HillapayInterface: payment result unreadable");
            if (fail) fail(ErrorType::CanNotParseJsonData);
            return;
        }
        Debug::Log("HillapayInterface: payment result: success");
        auto s = onPaymentSuccess;
        if (s) s({read->first, read->second, ipgModel, UserId()});
    } else {
        Debug::Log("HillapayInterface: payment result: failure");
        if (fail) fail(ErrorType::UnknownError);
    }
}

// Answers a Consume call. Success carries the transaction id and order id from the verify text
// itself, not those of the earlier payment, and the coordinator compares that id with the
// journal's token.
void HillaPayInterface::verifyResult(const std::string& verifyModel) {
    Debug::Log("HillapayInterface: verify result");
    auto fail = onFailure;
    if (Platform::Vendor::HillaPaySdk::IsSuccessVerify(verifyModel)) {
        Debug::Log("HillapayInterface: verify result: success");
        auto read = ReadTransaction(verifyModel);
        if (!read) {
            Debug::LogError("HillapayInterface: verify result unreadable");
            if (fail) fail(ErrorType::UnknownError);
            return;
        }
        auto s = onVerificationSuccess;
        if (s) s({read->first, read->second});
    } else {
        Debug::Log("HillapayInterface: verify result: failure");
        if (fail) fail(ErrorType::VerificationFailed);
    }
}

void HillaPayInterface::failedSDK(const std::string& errorModel) {
    const int type = Platform::Vendor::HillaPaySdk::GetErrorType(errorModel);
    auto fail = onFailure;
    // Only 0 to 11 are cast to ErrorType; a value outside that, such as 12 or -1, becomes
    // UnknownError so that no undefined enum value reaches the callback.
    if (fail) fail(type >= 0 && type <= 11 ? static_cast<ErrorType>(type) : ErrorType::UnknownError);
    Debug::Log("HillapayInterface: failed sdk: errorType: " + std::to_string(type) + " errorMessage " +
               Platform::Vendor::HillaPaySdk::GetErrorMessage(errorModel));
}

void HillaPayInterface::DirectDebitResult(const std::string& payModel) {
    Debug::Log(Platform::Vendor::HillaPaySdk::IsSuccessDirectDebit(payModel) ? "success directdebit" : "failed directdebit");
}

void HillaPayPurchaseHandler::Purchase(std::shared_ptr<Core::ShopPackage> package, Core::SuccessCallback onSuccess,
                                       Core::FailureCallback onFailure) {
    NewSession(package, std::move(onSuccess), std::move(onFailure));
    if (session_.lastPurchase) DoPurchase(*session_.lastPurchase);
}

// Starts the payment and turns its result into events. The callbacks hold a plain `this`, so the
// handler has to outlive the pending payment; the coordinator keeps handlers for its own lifetime.
// The sku is copied into the success callback, so the event names the package that was paid for
// even if the session has changed since.
void HillaPayPurchaseHandler::DoPurchase(const ShopItemModel__ForInternalPurhcaseHandler& item) {
    const std::string sku = item.GetSku();
    hillapay->Pay(
        item.GetCost(), sku, "",
        [this, sku](const PaymenetSuccessResultData& data) {
            // Saved before the event goes out, because the event leads to verification and then to
            // ConsumeLastPurchase, which reads this field.
            paymentSuccessfullResultData = data;
            Propagate(MarketPurchaseWasSuccessfulEvent(std::to_string(data.orderId), data.transactionToken, sku), this);
        },
        [this](ErrorType type) {
            Debug::Log("[HillaPayPurchaseHandler]: payment failed, error " + std::to_string(int(type)));
            // The error type ends in the log: the event carries no reason, and the coordinator
            // treats all payment failures alike.
            Propagate(MarketPurchaseWasFailedEvent{}, this);
        });
}

void HillaPayPurchaseHandler::ConsumeLastPurchase() { DoConsume(paymentSuccessfullResultData); }

void HillaPayPurchaseHandler::ConsumePurchase(const std::string&, const std::string& token) {
    // A resumed payment: the SDK verifies it by its transaction id.
    PaymenetSuccessResultData data = paymentSuccessfullResultData;
    // If the token is that of the last payment in this run, its full result is used. Otherwise, as
    // after a restart, a success result is built from the token alone with order id 0 and the
    // current user id.
    if (data.transactionToken != token) data = {token, 0, Json{{"status", "success"}, {"transaction_id", token}, {"order_id", 0}}.dump(),
                                                HillaPayInterface::UserId()};
    DoConsume(data);
}

// On a resumed purchase the session may be empty, and the event then names an empty sku. That does
// no harm to the matching, as the coordinator checks a consume by its token and not by its sku.
void HillaPayPurchaseHandler::DoConsume(const PaymenetSuccessResultData& data) {
    const std::string sku = session_.lastPurchase ? session_.lastPurchase->GetSku() : std::string();
    hillapay->Consume(
        data,
        [this](const VerificationSuccessResultData& v) {
            Propagate(MarketConsumeWasSuccessfulEvent(v.transactionToken, session_.lastPurchase ? session_.lastPurchase->GetSku() : ""),
                      this);
        },
        [this](ErrorType) { Propagate(MarketConsumeWasFailedEvent{}, this); });
    (void)sku;
}

}  // namespace PaymentVerification

// ---- journal ----

PurchaseJournal::PurchaseJournal(Platform::PreferenceStore* store) : store_(store) {}

// Uses the store given to the constructor, or the platform's credentials store when that pointer
// is null. The journal does not own a store passed in, so the store must outlive it.
Platform::PreferenceStore& PurchaseJournal::Store() const { return store_ ? *store_ : Platform::Credentials(); }

// All or nothing: one entry with a missing field, a wrong type, an unknown state or a number out
// of range makes the whole text unreadable. Skipping just that entry would lose it at the next
// Write, which replaces the full list. Anything added to Encode as a required field here also
// makes journals already on the device unreadable.
std::optional<std::vector<JournalEntry>> PurchaseJournal::Decode(const std::string& text) {
    const auto j = Json::parse(text, nullptr, false);
    if (!j.is_array()) return std::nullopt;
    static const char* const states[] = {"started", "paid", "verified", "consumed", "failed"};
    std::vector<JournalEntry> out;
    for (const auto& e : j) {
        if (!e.is_object()) return std::nullopt;
        JournalEntry x;
        auto text = [&](const char* k, std::string& v) {
            if (!e.contains(k) || !e[k].is_string()) return false;
            v = e[k].get<std::string>();
            return true;
        };
        auto integer = [&](const char* k, int64_t& v) {
            if (!e.contains(k) || !e[k].is_number_integer()) return false;
            v = e[k].get<int64_t>();
            return true;
        };
        int64_t market = 0, package = 0;
        if (!integer("number", x.number) || !integer("market", market) || !integer("package_id", package) ||
            !integer("created", x.created) || !integer("updated", x.updated) || !text("sku", x.sku) ||
            !text("verification_path", x.verificationPath) || !text("token", x.token) || !text("order_id", x.orderId) ||
            !text("key", x.key) || !text("nonce", x.nonce) || !text("state", x.state))
            return std::nullopt;
        // Checked while the values are still 64-bit, so that the casts to int below cannot change
        // them.
        if (market < 0 || market > 3 || package < INT32_MIN || package > INT32_MAX) return std::nullopt;
        if (std::find(std::begin(states), std::end(states), x.state) == std::end(states)) return std::nullopt;
        x.market = static_cast<int>(market);
        x.packageId = static_cast<int>(package);
        out.push_back(std::move(x));
    }
    return out;
}

// The names and types must match what Decode demands, as an entry written differently would make
// the journal unreadable on the next load.
std::string PurchaseJournal::Encode(const std::vector<JournalEntry>& entries) {
    Json j = Json::array();
    for (const auto& x : entries)
        j.push_back({{"number", x.number}, {"market", x.market}, {"sku", x.sku}, {"package_id", x.packageId},
                     {"verification_path", x.verificationPath}, {"token", x.token}, {"order_id", x.orderId},
                     {"key", x.key}, {"nonce", x.nonce}, {"state", x.state}, {"created", x.created}, {"updated", x.updated}});
    return j.dump();
}

// Reads and decodes the store on each call; nothing is cached, so callers get a copy and must
// write changes back with Put. Although const, it can change the store: unreadable text is moved
// to a second key and the journal then starts empty.
std::vector<JournalEntry> PurchaseJournal::Entries() const {
    if (!Store().HasKey(Key)) return {};
    auto entries = Decode(Store().GetString(Key));
    if (!entries) {
        // Kept aside rather than overwritten: a paid purchase in it may still be found by hand.
        Debug::LogError("[PurchaseCoordinator]: the purchase journal is unreadable; set aside");
        Store().SetString(std::string(Key) + "_unreadable", Store().GetString(Key));
        Store().DeleteKey(Key);
        return {};
    }
    return *entries;
}

std::optional<JournalEntry> PurchaseJournal::Find(int64_t number) const {
    for (auto& e : Entries())
        if (e.number == number) return e;
    return std::nullopt;
}

// Writes the whole list over the old one. An empty list deletes the key, so Entries then returns
// early without decoding.
void PurchaseJournal::Write(const std::vector<JournalEntry>& entries) {
    if (entries.empty()) Store().DeleteKey(Key);
    else Store().SetString(Key, Encode(entries));
}

// Replaces the entry with the same number or appends it. A removed entry saved again through an
// old copy would therefore come back, which is why late callbacks look the entry up with Find
// before they update it.
void PurchaseJournal::Put(const JournalEntry& entry) {
    auto entries = Entries();
    auto it = std::find_if(entries.begin(), entries.end(), [&](const JournalEntry& e) { return e.number == entry.number; });
    if (it == entries.end()) entries.push_back(entry);
    else *it = entry;
    Write(entries);
}

void PurchaseJournal::Remove(int64_t number) {
    auto entries = Entries();
    std::erase_if(entries, [&](const JournalEntry& e) { return e.number == number; });
    Write(entries);
}

// Hands out a number that no current entry has. The stored counter starts at 1, and entries can
// push it up: with no counter and entries 4 and 7 the result is 8, and 9 is stored. Zero is never
// handed out, and the coordinator uses it to mean "not started yet".
int64_t PurchaseJournal::TakeNumber() {
    int64_t next = Store().GetLong(std::string(Key) + "_next", 1);
    for (const auto& e : Entries()) next = std::max(next, e.number + 1);
    Store().SetLong(std::string(Key) + "_next", next + 1);
    return next;
}

// ---- coordinator ----

std::shared_ptr<PurchaseCoordinator> PurchaseCoordinator::Installed() {
    if (auto c = Foundation::ServiceLocator::TryFind<PurchaseCoordinator>()) return c;
    auto c = std::make_shared<PurchaseCoordinator>();
    Foundation::ServiceLocator::Register(c);
    return c;
}

PurchaseCoordinator::PurchaseCoordinator() {
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::BasicEventManager>()) events->Register(this);
    else Debug::LogWarning("[PurchaseCoordinator]: no event manager; store events will not arrive");
}

PurchaseCoordinator::~PurchaseCoordinator() {
    // Takes the handlers off their plugins, so that no store callback raises an event for a
    // coordinator that is gone.
    for (auto& [market, handler] : handlers_) handler->RemoveListenerCallbacks();
}

std::string PurchaseCoordinator::MarketName(int market) const {
    switch (market) {
        case BazaarMarket: return "bazaar";
        case MyketMarket: return "myket";
        case HillapayMarket: return "hillapay";
        case ZarinPalMarket: return "zarinpal";
    }
    return "";
}

// Creates a market's handler on first request and keeps it, giving each market one set of plugin
// listeners and a stable address for OnEvent's sender check. The purchase key is read at creation,
// so a later config change does not reach an existing handler. Null means an unknown market type.
std::shared_ptr<PaymentVerification::MarketHandler> PurchaseCoordinator::HandlerFor(int market) {
    auto it = handlers_.find(market);
    if (it != handlers_.end()) return it->second;
    const PurchaseHandlerConfig config{MetaConfig()->purchaseKey};
    std::shared_ptr<PaymentVerification::MarketHandler> h;
    switch (market) {
        case BazaarMarket: h = std::make_shared<PaymentVerification::BazaarPurchaseHandler>(config); break;
        case MyketMarket: h = std::make_shared<PaymentVerification::MyketPurchaseHandler>(config); break;
        case HillapayMarket:
            if (!hillapay_) hillapay_ = std::make_shared<PaymentVerification::HillaPayInterface>();
            h = std::make_shared<PaymentVerification::HillaPayPurchaseHandler>(config, hillapay_);
            break;
        case ZarinPalMarket: h = std::make_shared<ZarinPalPurchaseHandler>(config); break;
        default: return nullptr;
    }
    handlers_[market] = h;
    return h;
}

// Runs fn and logs whatever it throws. Shop callbacks, store calls and server replies go through
// here so that an exception in one of them does not escape into the event system or the network
// code. Journal changes made before the throw stay. The number is only for the log, with 0 where
// no purchase applies.
void PurchaseCoordinator::Guard(int64_t number, const char* where, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogError("[PurchaseCoordinator]: purchase " + std::to_string(number) + ": " + where + " threw: " + e.what());
    } catch (...) {
        Debug::LogError("[PurchaseCoordinator]: purchase " + std::to_string(number) + ": " + where + " threw");
    }
}

// A fresh copy from the journal, or nothing when no purchase is in flight or its entry has been
// removed.
std::optional<JournalEntry> PurchaseCoordinator::Active() const {
    if (!active_) return std::nullopt;
    return journal_.Find(*active_);
}

// Saves a new state at once, and is called before the step that follows from it. If the game stops
// in between, Resume finds the last state reached and continues there. Ended purchases are first
// marked and then removed, so a stop between the two leaves an entry that Resume simply drops.
void PurchaseCoordinator::Update(JournalEntry& entry, const std::string& state) {
    entry.state = state;
    entry.updated = Platform::UtcClock::NowUnixSeconds();
    journal_.Put(entry);
}

// Accepts a purchase if none is open and its market has a handler. A refusal runs onFail before
// returning false, so the caller must not report the failure a second time. True only means
// accepted: the store may open later, after older purchases have been worked off.
bool PurchaseCoordinator::Begin(Purchase purchase) {
    if (open_) {
        Debug::LogWarning("[PurchaseCoordinator]: a purchase of " + purchase.sku + " while purchase " + std::to_string(open_->number) +
                          " is open; refused");
        Guard(0, "the failure callback", [&] {
            if (purchase.onFail) purchase.onFail();
        });
        return false;
    }
    if (!HandlerFor(purchase.market)) {
        Debug::LogError("[PurchaseCoordinator]: no handler for market type " + std::to_string(purchase.market));
        Guard(0, "the failure callback", [&] {
            if (purchase.onFail) purchase.onFail();
        });
        return false;
    }
    // Number 0 marks the purchase as waiting. It is set before Resume so that another Begin during
    // the wait is refused.
    open_ = Open{std::move(purchase), 0, false};
    // Unfinished purchases first; this one starts when none is in flight.
    Resume([this] { StartOpen(); });
    return true;
}

// Turns the waiting purchase into a journal entry and opens the store. Does nothing if the
// purchase is gone or already has a number, so a repeated call cannot open the store twice.
void PurchaseCoordinator::StartOpen() {
    if (!open_ || open_->number != 0) return;
    const auto& p = open_->purchase;
    JournalEntry e;
    e.number = journal_.TakeNumber();
    e.market = p.market;
    e.sku = p.sku;
    e.packageId = p.id;
    e.verificationPath = p.verificationPath;
    // Made once per purchase and kept in the journal, so that each verification try, even after a
    // restart, sends the same idempotency key.
    e.key = Platform::SecureRandom::Uuid();
    if (p.market == ZarinPalMarket) e.nonce = ZarinPalPurchaseHandler::NewNonce();
    e.created = Platform::UtcClock::NowUnixSeconds();
    open_->number = e.number;
    // The active number and the journal entry must be in place before the store starts, because a
    // handler can raise its event during the call, and OnEvent drops events when no purchase is
    // active.
    active_ = e.number;
    Update(e, "started");
    Debug::Log("[PurchaseCoordinator]: purchase " + std::to_string(e.number) + " of " + e.sku + " started");
    // The payment links must carry the nonce stored in the journal, since AskGateway later asks
    // the server by that value. It therefore goes to the handler before start runs.
    if (auto zarinpal = std::dynamic_pointer_cast<ZarinPalPurchaseHandler>(HandlerFor(p.market))) zarinpal->pendingNonce = e.nonce;
    // Copied out because a store that fails at once leads to Finish, which moves the purchase away
    // and clears open_ while start is still running.
    auto start = p.start;
    Guard(e.number, "the store's purchase", [&] {
        if (start) start();
    });
}

// Ends the purchase with this number in the current run. It does not touch the journal: callers
// remove the entry first when it is done, or leave it for a later resume. So onFail can also mean
// "not confirmed yet", and such a purchase may still be credited later.
void PurchaseCoordinator::Finish(int64_t number, bool success) {
    if (open_ && open_->number == number && !open_->delivered) {
        open_->delivered = true;
        // The purchase is taken out and both slots are cleared before the callback runs, so the
        // callback may begin the next purchase right away.
        auto purchase = std::move(open_->purchase);
        open_.reset();
        active_.reset();
        Debug::Log("[PurchaseCoordinator]: purchase " + std::to_string(number) + (success ? " succeeded" : " failed"));
        if (!success) Foundation::WalletDataGetterRequestService::RefreshIfInstalled();
        Guard(number, success ? "the success callback" : "the failure callback", [&] {
            if (success && purchase.onSuccess) purchase.onSuccess(purchase.sku);
            if (!success && purchase.onFail) purchase.onFail();
        });
        return;
    }
    // A resumed purchase: nobody waits for it but the wallet.
    if (active_ == number) active_.reset();
    if (success) {
        Propagate(Manager::Events::WalletDataWasUpdated{}, this);
        Foundation::WalletDataGetterRequestService::RefreshIfInstalled();
    }
    // Lets the next entry in the queue take its turn; without this call the queue would stop after
    // the first resumed purchase, and the purchase waiting behind it would not start.
    ResumeNext();
}

// Gathers unfinished purchases into a queue, works them off one by one and then runs `then`. A
// call during a running resume only adds its callback to the end.
void PurchaseCoordinator::Resume(std::function<void()> then) {
    if (then) afterResume_.push_back(std::move(then));
    if (resuming_) return;
    resuming_ = true;
    resumeQueue_.clear();
    const int64_t now = Platform::UtcClock::NowUnixSeconds();
    // Purchases the plugins hold that the journal does not know (a journal lost with its file).
    for (auto market : {BazaarMarket, MyketMarket}) {
        // Only markets whose handler already exists are asked. Begin creates the handler of the
        // new purchase before it calls Resume, so that market is covered.
        auto handler = handlers_.count(market) ? handlers_[market] : nullptr;
        auto plugin = std::dynamic_pointer_cast<PaymentVerification::StorePluginPurchaseHandler>(handler);
        if (!plugin) continue;
        auto entries = journal_.Entries();
        for (const auto& owned : plugin->Plugin().QueryOwnedPurchases()) {
            // A token the journal already has belongs to a known purchase, which continues from
            // its own state.
            if (std::any_of(entries.begin(), entries.end(), [&](const JournalEntry& e) { return e.token == owned.purchaseToken; })) continue;
            if (std::any_of(entries.begin(), entries.end(),
                            [&](const JournalEntry& e) { return e.state == "started" && e.market == market && e.sku == owned.productId; })) {
                // A started purchase whose success event was lost: it is paid.
                for (auto& e : entries)
                    if (e.state == "started" && e.market == market && e.sku == owned.productId) {
                        e.token = owned.purchaseToken;
                        Update(e, "paid");
                        break;
                    }
                continue;
            }
            // An owned purchase without any entry gets a new one in state paid. The sku and token
            // come from the store; the original verification path is unknown, so the default one
            // is used.
            JournalEntry e;
            e.number = journal_.TakeNumber();
            e.market = market;
            e.sku = owned.productId;
            e.verificationPath = PaymentVerification::DefaultPurchaseVerifierRequest::Path;
            e.token = owned.purchaseToken;
            e.key = Platform::SecureRandom::Uuid();
            e.created = now;
            Update(e, "paid");
            // Read again so that the next owned purchase is compared with the entry just added.
            entries = journal_.Entries();
        }
    }
    for (auto& e : journal_.Entries()) {
        if (open_ && open_->number == e.number) continue;
        // Counted from creation, not from the last update. An entry created at 100000 is still
        // kept at 186400, exactly 86400 seconds later, and is stale from 186401 on.
        const bool stale = now - e.created > 24 * 3600;
        // Drops ended entries, store purchases still "started" after a day, and gateway payments
        // older than a day. Paid and verified store purchases have no age limit, because the
        // player's money has already been taken and they must still be verified or consumed.
        if (e.state == "consumed" || e.state == "failed" || (e.state == "started" && stale && e.nonce.empty()) ||
            (!e.nonce.empty() && stale)) {
            journal_.Remove(e.number);
            continue;
        }
        if (e.state == "started" && e.nonce.empty()) continue;  // waits for the store, or for 24 h to pass
        resumeQueue_.push_back(e.number);
    }
    ResumeNext();
}

// Takes the next queued purchase and returns while it is active; Finish calls back here when it
// ends. Steps that finish at once clear active_, and the loop then goes on. Queued numbers are
// looked up again, as an entry may have been removed since the queue was built.
void PurchaseCoordinator::ResumeNext() {
    if (active_) return;
    while (!resumeQueue_.empty()) {
        const int64_t number = resumeQueue_.front();
        resumeQueue_.erase(resumeQueue_.begin());
        auto e = journal_.Find(number);
        if (!e) continue;
        active_ = number;
        Debug::Log("[PurchaseCoordinator]: resuming purchase " + std::to_string(number) + " (" + e->state + ")");
        // A nonce marks a gateway payment, which is asked about once. A paid entry still needs the
        // server check, and a verified one needs only the consume.
        if (!e->nonce.empty()) AskGateway(*e, 0, true);
        else if (e->state == "paid") Verify(*e, MaxRetryDelay + 1);  // one try; then the next start
        else if (e->state == "verified") Consume(*e);
        else active_.reset();
        if (active_) return;
    }
    // The flag and the callback list are reset before the callbacks run, so a callback may call
    // Resume again; its own callback then goes into a new list and not the one being walked.
    resuming_ = false;
    auto then = std::move(afterResume_);
    afterResume_.clear();
    for (auto& f : then) Guard(0, "after the resume", f);
}

// Asks the server to check and credit a paid purchase. Success moves on to Consume, a refusal ends
// the purchase, and an unanswered request is repeated after retryDelay seconds. The journal
// decides what a reply may do, so one that finds the entry gone or no longer paid is ignored.
void PurchaseCoordinator::Verify(JournalEntry entry, double retryDelay) {
    auto request = std::make_shared<PaymentVerification::StoredPathVerifierRequest>(entry.verificationPath);
    // A verification name in the config replaces the market's own name in the request.
    request->SetRequestData(MetaConfig()->marketVerificationCodeName.empty() ? MarketName(entry.market)
                                                                            : MetaConfig()->marketVerificationCodeName,
                            entry.sku, entry.token, PackageName(), entry.orderId);
    request->SetHandleError(true);
    request->UseIdempotencyKey(entry.key);
    // Shared by the specific error callbacks and the failure callback. The latter uses the code
    // noted here, and reads one from the failure text only when nothing was noted.
    auto code = std::make_shared<std::string>();
    request->AddSpecificError("you_should_consume", [code](const std::string& detail) {
        Debug::Log("RECEIVED: you_should_consume " + detail);
        *code = "you_should_consume";
    });
    request->AddSpecificError("you_have_consumed_before", [code](const std::string& detail) {
        Debug::Log("RECEIVED: you have consumed before " + detail);
        *code = "you_have_consumed_before";
    });
    // Replies can arrive after the coordinator has been destroyed. The weak pointer expires with
    // it, and each callback checks that before it touches `this`.
    std::weak_ptr<int> alive = alive_;
    const int64_t number = entry.number;
    Debug::Log("[PurchaseCoordinator]: verifying purchase " + std::to_string(number) + " " + MaskSecret(entry.token));
    request->SendRequest(
        [this, alive, number](const Foundation::JsonNode& reply) {
            if (alive.expired()) return;
            Guard(number, "the verification reply", [&] {
                auto e = journal_.Find(number);
                if (!e || e->state != "paid") return;
                Debug::Log("Raw ~~~ purchase " + std::to_string(number) + " verified");
                // Saved before the consume, so a stop in between resumes with Consume and does not
                // ask for the credit again.
                Update(*e, "verified");
                ShopPurchaseFlowHandler::SendAnalyticEvents(PaymentVerification::VerifyPurchaseResponseData::Read(reply.ToJson()), e->sku);
                Consume(*e);
            });
        },
        [this, alive, number, code, retryDelay](const std::string& text) {
            if (alive.expired()) return;
            Guard(number, "the verification failure", [&] {
                auto e = journal_.Find(number);
                if (!e || e->state != "paid") return;
                const std::string replyCode = code->empty() ? MainServerRequest::DecodeFailure(text).code : *code;
                if (replyCode == "you_should_consume") {
                    // Credited before: the store still holds it.
                    Update(*e, "verified");
                    return Consume(*e);
                }
                // The store and the server are both done with this purchase, so there is nothing
                // left but to drop the entry, announce the wallet change and report success.
                if (replyCode == "you_have_consumed_before") {
                    Update(*e, "consumed");
                    journal_.Remove(number);
                    Propagate(Manager::Events::WalletDataWasUpdated{}, this);
                    return Finish(number, true);
                }
                // An empty code, a server error or an unavailable market says nothing about the
                // purchase itself, so the entry stays. Any other code is a final refusal and
                // removes it.
                const bool retry = replyCode.empty() || replyCode == "server_error" || replyCode == "market_unavailable";
                if (retry && retryDelay <= MaxRetryDelay) {
                    Debug::LogWarning("[PurchaseCoordinator]: purchase " + std::to_string(number) + " verification not answered; again in " +
                                      std::to_string(int(retryDelay)) + " s");
                    StartRoutine(After(retryDelay, [this, alive, number, retryDelay] {
                        if (alive.expired()) return;
                        // The delay doubles and is capped one above the limit, which ends the
                        // series. If MaxRetryDelay were 8, the waits would be 1, 2, 4 and 8
                        // seconds, and the fifth request, carrying a delay of 9, would be the
                        // last.
                        if (auto again = journal_.Find(number); again && again->state == "paid")
                            Verify(*again, std::min(retryDelay * 2, MaxRetryDelay + 1));
                    }));
                    return;
                }
                if (retry) {
                    Debug::LogError("Raw ~~~ purchase " + std::to_string(number) + " not verified yet; kept for the next start");
                    return Finish(number, false);
                }
                Debug::LogError("Raw ~~~ purchase " + std::to_string(number) + " refused: " + replyCode);
                Update(*e, "failed");
                journal_.Remove(number);
                Finish(number, false);
            });
        });
}

// Tells the store that the credited product is used up; the result arrives as an event in OnEvent.
// Without a handler for the market the purchase still counts as a success, because the server has
// already credited it, and its entry stays verified.
void PurchaseCoordinator::Consume(JournalEntry entry) {
    auto handler = HandlerFor(entry.market);
    if (!handler) return Finish(entry.number, true);
    const int64_t number = entry.number;
    Guard(number, "the store's consume", [&] {
        // The open purchase is the handler's current session, so its full data can be used. A
        // resumed one is known only by the sku and token in the journal.
        if (open_ && open_->number == number) handler->ConsumeLastPurchase();
        else handler->ConsumePurchase(entry.sku, entry.token);
    });
}

// Asks the server whether a gateway payment has arrived. "paid" and "failed" end the purchase and
// remove its entry; any other state or a failed request counts as pending. `waited` sums the
// pauses so far, and `once` asks a single time, as on a resume.
void PurchaseCoordinator::AskGateway(JournalEntry entry, double waited, bool once) {
    auto request = std::make_shared<Features::Economy::Rewards::EconomyRequest>(
        HTTPRequestType::GET, "/api/player/zarinpal/payment/?key=" + Platform::Net::UrlEncode(entry.nonce));
    request->SetHandleError(false);
    std::weak_ptr<int> alive = alive_;
    const int64_t number = entry.number;
    auto again = [this, alive, number, waited, once] {
        if (alive.expired()) return;
        auto e = journal_.Find(number);
        // If two rounds of asking run for one purchase, the first to get an answer removes the
        // entry and the other stops here.
        if (!e) return;
        // Stops when the next pause would go past the limit. With an interval of 5 and a limit of
        // 20, requests go out at 0, 5, 10, 15 and 20 seconds of waiting, and then the entry is
        // kept for a later resume. Time spent in the requests is not counted.
        if (once || waited + ZarinPalPollInterval > ZarinPalPollTime) {
            Debug::LogWarning("[PurchaseCoordinator]: payment of purchase " + std::to_string(number) + " still pending; kept");
            return Finish(number, false);
        }
        StartRoutine(After(ZarinPalPollInterval, [this, alive, number, waited] {
            if (alive.expired()) return;
            if (auto e = journal_.Find(number)) AskGateway(*e, waited + ZarinPalPollInterval, false);
        }));
    };
    request->SendRequest(
        [this, alive, number, again](const Foundation::JsonNode& reply) {
            if (alive.expired()) return;
            Guard(number, "the payment state", [&] {
                auto e = journal_.Find(number);
                if (!e) return;
                const std::string state = reply.GetString("state");
                if (state == "paid") {
                    Update(*e, "consumed");
                    journal_.Remove(number);
                    return Finish(number, true);
                }
                if (state == "failed") {
                    Update(*e, "failed");
                    journal_.Remove(number);
                    return Finish(number, false);
                }
                again();
            });
        },
        [again](const std::string&) { again(); });
}

// Moves the active purchase on when a handler or payment link reports something. Each event is
// accepted only in the state it belongs to: a store payment result in "started", a consume result
// in "verified". Late, repeated or foreign events are logged and dropped, so none of them can run
// a step twice.
void PurchaseCoordinator::OnEvent(const Foundation::GameEvent& gameEvent, const void* sender) {
    auto entry = Active();
    const int64_t number = entry ? entry->number : 0;
    Guard(number, "a store event", [&] {
        const bool isStore = gameEvent.Is<MarketPurchaseWasSuccessfulEvent>() || gameEvent.Is<MarketPurchaseWasFailedEvent>() ||
                             gameEvent.Is<MarketConsumeWasSuccessfulEvent>() || gameEvent.Is<MarketConsumeWasFailedEvent>();
        const bool isGateway = gameEvent.Is<ZarinPalPurchaseSuccessEvent>() || gameEvent.Is<ZarinPalPurchaseFailedEvent>();
        if (!isStore && !isGateway) return;
        auto drop = [&](const std::string& why) {
            Debug::LogWarning("[PurchaseCoordinator]: " + std::string(gameEvent.TypeName()) + " dropped: " + why);
        };
        if (!entry) return drop("no purchase open");
        // Store events must come from the very handler kept for this market, compared by address.
        // Gateway events come from elsewhere and skip this check.
        if (isStore && (!handlers_.count(entry->market) || handlers_[entry->market].get() != sender))
            return drop("from another market's handler");
        if (auto* e = gameEvent.As<MarketPurchaseWasSuccessfulEvent>()) {
            if (entry->state != "started") return drop("purchase " + std::to_string(number) + " is already " + entry->state);
            if (e->GetSku() != entry->sku) return drop("its sku " + e->GetSku() + " is not the open purchase's " + entry->sku);
            // The token and order id are saved together with the state paid, before verification,
            // so that a restart has all it needs to ask the server.
            entry->token = e->GetPurchaseToken();
            entry->orderId = e->GetOrderID();
            Update(*entry, "paid");
            return Verify(*entry, 1);
        }
        if (gameEvent.Is<MarketPurchaseWasFailedEvent>()) {
            if (entry->state != "started") return drop("purchase " + std::to_string(number) + " is already " + entry->state);
            Update(*entry, "failed");
            journal_.Remove(number);
            return Finish(number, false);
        }
        if (auto* e = gameEvent.As<MarketConsumeWasSuccessfulEvent>()) {
            if (entry->state != "verified") return drop("purchase " + std::to_string(number) + " is " + entry->state);
            // ZarinPal's handler reports a fixed text as the token, so the comparison applies only
            // to the other markets.
            if (entry->market != ZarinPalMarket && e->GetPurchaseToken() != entry->token) return drop("another purchase's token");
            Update(*entry, "consumed");
            journal_.Remove(number);
            return Finish(number, true);
        }
        if (gameEvent.Is<MarketConsumeWasFailedEvent>()) {
            if (entry->state != "verified") return drop("purchase " + std::to_string(number) + " is " + entry->state);
            // Credited by the server: a success; the consume is tried again at the next resume.
            Debug::LogWarning("[PurchaseCoordinator]: purchase " + std::to_string(number) + " verified but not consumed; kept");
            return Finish(number, true);
        }
        // What is left here are the gateway events; they need an entry with a nonce that has not
        // ended yet.
        if (entry->nonce.empty() || entry->state != "started") return drop("no gateway payment open");
        if (gameEvent.Is<ZarinPalPurchaseFailedEvent>()) {
            Debug::Log("[ZarinPal] fail event called ");
            Update(*entry, "failed");
            journal_.Remove(number);
            return Finish(number, false);
        }
        Debug::Log("[ZarinPal] success event called ");
        // Only a cue: the server says whether the payment arrived.
        AskGateway(*entry, 0, false);
    });
}

// ---- flow ----

int ShopPurchaseFlowHandler::OverrideGooglePlayMarketType(int configured, int googlePlayMarketType) {
    if (configured != HillapayMarket && configured != ZarinPalMarket) return configured;
    if (googlePlayMarketType == HillapayMarket || googlePlayMarketType == ZarinPalMarket) return googlePlayMarketType;
    Debug::LogWarning("[ShopPurchaseFlowHandler]: GooglePlayMarketType " + std::to_string(googlePlayMarketType) +
                      " is no gateway; the configured market type " + std::to_string(configured) + " is kept");
    return configured;
}

// Builds the packages from three parallel lists led by skus. A missing price becomes 0 and a
// missing id -1, so lists of unequal length are not read past their end. The market type is
// settled first because the handler is chosen by it.
ShopPurchaseFlowHandler::ShopPurchaseFlowHandler(std::vector<std::string> skus, std::vector<int> prices, int configured,
                                                 std::vector<int> ids)
    : shopCenterAndPurchaseHandler(std::make_shared<Core::BasicShopCenter>()) {
    marketType = OverrideGooglePlayMarketType(configured, FieldValue<Fields::GooglePlayMarketType>());
    for (size_t i = 0; i < skus.size(); ++i)
        shopCenterAndPurchaseHandler->AddPackage(std::make_shared<ShopItemModel__ForInternalPurhcaseHandler>(
            skus[i], i < prices.size() ? prices[i] : 0, i < ids.size() ? ids[i] : -1));
    if (auto handler = PurchaseCoordinator::Installed()->HandlerFor(marketType))
        shopCenterAndPurchaseHandler->AssignPurchaseHandler<ShopItemModel__ForInternalPurhcaseHandler>(handler);
    else
        Debug::LogError("[ShopPurchaseFlowHandler]: no store handler for market type " + std::to_string(marketType));
}

ShopPurchaseFlowHandler::~ShopPurchaseFlowHandler() = default;

// Purchases already begun keep the old center through the copy their start function holds. Later
// calls to PurchaseWithPath find no handler and end in onFail.
void ShopPurchaseFlowHandler::RemoveMarketCallbacks() {
    // A fresh center with the packages and no handler: this flow can start nothing more.
    auto released = std::make_shared<Core::BasicShopCenter>();
    for (const auto& p : shopCenterAndPurchaseHandler->Packages()) released->AddPackage(p);
    shopCenterAndPurchaseHandler = std::move(released);
}

// Looks for a handler first and fails at once if there is none; otherwise the coordinator takes
// over. The path is the server address part used for verification and is kept in the journal, so a
// resumed purchase is checked at the same place.
void ShopPurchaseFlowHandler::PurchaseWithPath(const std::string& path, const std::string& sku, int price,
                                               std::function<void(const std::string&)> onSuccess, std::function<void()> onFail, int id) {
    auto coordinator = PurchaseCoordinator::Installed();
    auto package = std::make_shared<ShopItemModel__ForInternalPurhcaseHandler>(sku, price, id);
    auto handler = shopCenterAndPurchaseHandler->FindPurchaseHandlerFor(*package);
    if (!handler) {
        Debug::LogError("[ShopPurchaseFlowHandler]: no handler sells " + sku + " in market type " + std::to_string(marketType));
        if (onFail) onFail();
        return;
    }
    // The center hands the package to the handler; the coordinator hears the outcome from its events.
    auto center = shopCenterAndPurchaseHandler;
    // Begin's result can be ignored because a refusal already calls onFail. The center's own
    // result callbacks are left empty so that the outcome is not reported twice.
    coordinator->Begin({marketType, sku, price, id, path, std::move(onSuccess), std::move(onFail), [center, package] {
                            center->Purchase(package, [](const Core::PurchaseSuccessResult&) {},
                                             [](const Core::PurchaseFailureResult&) {});
                        }});
}

// Sends the first-purchase events the server's reply calls for. The package number is the sku's
// last character: a sku ending in "coin3" with first_purchase set sends ShopFirstPurchaseCoin3.
// Coin numbers run from 1 to 5 and gem numbers from 1 to 6; others send no package event. The two
// totals depend only on their own flags.
void ShopPurchaseFlowHandler::SendAnalyticEvents(const PaymentVerification::VerifyPurchaseResponseData& r, const std::string& sku) {
    using namespace Features::Global::MicroEvents;
    // The sku must not be empty before back() is called, and the cast to unsigned char is needed
    // because isdigit is undefined for negative char values.
    if (r.isPackageFirstPurchase && !sku.empty() && std::isdigit(static_cast<unsigned char>(sku.back()))) {
        const int k = sku.back() - '0';
        if (sku.find("coin") != std::string::npos && k >= 1 && k <= 5) {
            switch (k) {
                case 1: Propagate(ShopFirstPurchaseCoin1{}, nullptr); break;
                case 2: Propagate(ShopFirstPurchaseCoin2{}, nullptr); break;
                case 3: Propagate(ShopFirstPurchaseCoin3{}, nullptr); break;
                case 4: Propagate(ShopFirstPurchaseCoin4{}, nullptr); break;
                case 5: Propagate(ShopFirstPurchaseCoin5{}, nullptr); break;
            }
        } else if (sku.find("gem") != std::string::npos && k >= 1 && k <= 6) {
            switch (k) {
                case 1: Propagate(ShopFirstPurchaseGem1{}, nullptr); break;
                case 2: Propagate(ShopFirstPurchaseGem2{}, nullptr); break;
                case 3: Propagate(ShopFirstPurchaseGem3{}, nullptr); break;
                case 4: Propagate(ShopFirstPurchaseGem4{}, nullptr); break;
                case 5: Propagate(ShopFirstPurchaseGem5{}, nullptr); break;
                case 6: Propagate(ShopFirstPurchaseGem6{}, nullptr); break;
            }
        }
    }
    if (r.isCoinFirstPurchase) Propagate(ShopFirstPurchaseCoinTotal{}, nullptr);
    if (r.isGemFirstPurchase) Propagate(ShopFirstPurchaseGemTotal{}, nullptr);
}

}  // namespace Features::LayerThree::Shop

// ---- ZarinPal ----

using Features::LayerThree::Shop::ShopItemModel__ForInternalPurhcaseHandler;

// Returns a reference to one shared text, so assigning to it changes the relay for later
// purchases. ZarinPalShopStart checks the value each time before it opens it.
std::string& ZarinPalPurchaseHandler::PaymentRelayHost() {
    static std::string host = "https://pay.pardavel.example";
    return host;
}

// Twenty random letters and digits. None of them has a meaning in a URL or a deep link, so the
// nonce can stand in the fallback links as it is.
std::string ZarinPalPurchaseHandler::NewNonce() {
    return Platform::SecureRandom::FromAlphabet(20, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
}

std::string ZarinPalPurchaseHandler::RelayAddress(const std::string& host, const std::string& successLink, const std::string& errorLink,
                                                  const std::string& userId, const std::string& packageName, int packageId) {
    using Platform::Net::UrlEncode;
    // Each value is encoded because the two deep links contain characters such as "?" and "&",
    // which would otherwise break up the outer query.
    return host + "/api/v2/zarinpal/pay?deepLink=" + UrlEncode(successLink) + "&errorDeepLink=" + UrlEncode(errorLink) +
           "&userId=" + UrlEncode(userId) + "&packageName=" + UrlEncode(packageName) + "&packageId=" + UrlEncode(std::to_string(packageId)) +
           "&market=" + UrlEncode("QDV_ZARINPAL");
}

namespace {
// Accepts any https address, and plain http only for this device itself. The character after the
// loopback name must be the end, a colon or a slash: localhost followed by ":8080" passes, while
// "localhostx" does not. The comparison is case-sensitive.
bool SecureOrLoopback(const std::string& host) {
    if (host.rfind("https://", 0) == 0) return true;
    for (const char* loopback : {"http://127.0.0.1", "http://localhost", "http://[::1]"})
        if (host.rfind(loopback, 0) == 0) {
            const char next = host.size() > std::strlen(loopback) ? host[std::strlen(loopback)] : '\0';
            if (next == '\0' || next == ':' || next == '/') return true;
        }
    return false;
}
}  // namespace

void ZarinPalPurchaseHandler::Purchase(std::shared_ptr<Olvex::Foundation::ShopManagement::Core::ShopPackage> package,
                                       Olvex::Foundation::ShopManagement::Core::SuccessCallback onSuccess,
                                       Olvex::Foundation::ShopManagement::Core::FailureCallback onFailure) {
    NewSession(package, std::move(onSuccess), std::move(onFailure));
    if (!session_.lastPurchase) return;
    // The coordinator sets pendingNonce before it starts the purchase. A new nonce is made only
    // when none was set, and no journal entry knows that one.
    ZarinPalShopStart(session_.lastPurchase->GetId(), pendingNonce.empty() ? NewNonce() : pendingNonce);
    Platform::Debug::Log("[ZarinPal] purchase start");
}

// Opens the payment page with two return links that differ only in OK or NOK and carry the same
// nonce. The call ends as soon as the page is requested; the result comes later through gateway
// events and the server's payment state.
void ZarinPalPurchaseHandler::ZarinPalShopStart(int packegId, const std::string& nonce) {
    namespace Fields = Foundation::DataFields;
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    const std::string userId = data ? data->GetFieldOfType<Fields::ID>().value : "";
    // Stored before the page opens, so the value is already there when a return link arrives.
    // Without a DataManager it is not stored and the user id in the address is empty.
    if (data) data->SetValueForFieldOfType<Fields::ZarinPalSecretKey>(nonce);
    const Foundation::DeepLinkParams ok = {{"purchase", "OK"}, {"id", nonce}}, nok = {{"purchase", "NOK"}, {"id", nonce}};
    std::string success, error;
    if (auto links = Foundation::ServiceLocator::TryFind<Features::Core::DeepLink::DeepLinkManager>()) {
        success = links->GenerateDeepLinkUrl(Foundation::DeepLinkType::ZarinpalShop, ok);
        error = links->GenerateDeepLinkUrl(Foundation::DeepLinkType::ZarinpalShop, nok);
    } else {
        // Without a link manager the links are put together by hand: each parameter follows a "?"
        // and has "!" between its name and value.
        success = "pardavel://game?zarinpal_shop?purchase!OK?id!" + nonce;
        error = "pardavel://game?zarinpal_shop?purchase!NOK?id!" + nonce;
    }
    const std::string& host = PaymentRelayHost();
    if (!SecureOrLoopback(host)) {
        Platform::Debug::LogError("[ZarinPal] the payment relay must be https (or a loopback host); not opened");
        return;
    }
    const std::string address = RelayAddress(host, success, error, userId, Features::LayerThree::Shop::PackageName(), packegId);
    Platform::Vendor::AndroidBridge::Shared().OpenURL(address);
}

// There is no store product to use up here, so success is reported at once, before the call
// returns. The fixed token is why the coordinator does not compare tokens for this market.
void ZarinPalPurchaseHandler::ConsumeLastPurchase() {
    Features::LayerThree::Shop::Propagate(
        Features::LayerThree::Shop::MarketConsumeWasSuccessfulEvent("nothin", session_.lastPurchase ? session_.lastPurchase->GetSku() : ""),
        this);
}

void ZarinPalPurchaseHandler::ConsumePurchase(const std::string& sku, const std::string&) {
    Features::LayerThree::Shop::Propagate(Features::LayerThree::Shop::MarketConsumeWasSuccessfulEvent("nothin", sku), this);
}
