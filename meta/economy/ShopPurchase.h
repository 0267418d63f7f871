#pragma once
// Real-money purchases: the store and gateway handlers, the server's verification, and the one
// coordinator that drives every purchase of the process.
//
// The coordinator is the only listener of the store events. It owns one handler per market, the
// open purchase and a journal of purchases kept in the protected store, written before each
// step its state enables (started -> paid -> verified -> consumed, or failed). A purchase the
// server verified is a success even when the store's consume fails (the consume is retried); a
// paid purchase is resumed after sign-in and before the next purchase, with the same
// Idempotency-Key, so it is credited once however often the client crashes or times out.
// Store events are taken only for the open purchase (its sku; for a consume its token); others
// are logged and dropped. Each purchase ends in exactly one callback.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/BasicEventManager.h"
#include "foundation/JsonSerializer.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/ShopCenter.h"
#include "platform/core/Routine.h"
#include "platform/vendor/StoreBilling.h"
#include "server/GeneralPurposeMainServerRequest.h"

namespace Platform {
class PreferenceStore;
}

namespace Features::LayerThree::Shop {

namespace Core = Olvex::Foundation::ShopManagement::Core;

// Market types of a build: 0 Bazaar, 1 Myket, 2 Hillapay, 3 ZarinPal.
enum MarketTypeCode { BazaarMarket = 0, MyketMarket = 1, HillapayMarket = 2, ZarinPalMarket = 3 };

// ---- events ----
struct MarketPurchaseWasSuccessfulEvent : ::Foundation::Event<MarketPurchaseWasSuccessfulEvent> {
    static constexpr std::string_view FullName = "Features.LayerThree.Shop.MarketPurchaseWasSuccessfulEvent";
    MarketPurchaseWasSuccessfulEvent(std::string o, std::string t, std::string s)
        : orderID(std::move(o)), purchaseToken(std::move(t)), sku(std::move(s)) {}
    const std::string& GetOrderID() const { return orderID; }
    const std::string& GetPurchaseToken() const { return purchaseToken; }
    const std::string& GetSku() const { return sku; }
    std::string orderID, purchaseToken, sku;
};
struct MarketPurchaseWasFailedEvent : ::Foundation::Event<MarketPurchaseWasFailedEvent> {
    static constexpr std::string_view FullName = "Features.LayerThree.Shop.MarketPurchaseWasFailedEvent";
};
struct MarketConsumeWasSuccessfulEvent : ::Foundation::Event<MarketConsumeWasSuccessfulEvent> {
    static constexpr std::string_view FullName = "Features.LayerThree.Shop.MarketConsumeWasSuccessfulEvent";
    MarketConsumeWasSuccessfulEvent(std::string t, std::string s) : purchaseToken(std::move(t)), sku(std::move(s)) {}
    const std::string& GetPurchaseToken() const { return purchaseToken; }
    const std::string& GetSku() const { return sku; }
    std::string purchaseToken, sku;
};
struct MarketConsumeWasFailedEvent : ::Foundation::Event<MarketConsumeWasFailedEvent> {
    static constexpr std::string_view FullName = "Features.LayerThree.Shop.MarketConsumeWasFailedEvent";
};

namespace PaymentVerification {
class SuccessPurchase : public Core::PurchaseSuccessResult {};
class FailedPurchase : public Core::PurchaseFailureResult {};
}  // namespace PaymentVerification

// ---- the package the flow sells ----
class ShopItemModel__ForInternalPurhcaseHandler : public Core::ShopPackage {
public:
    explicit ShopItemModel__ForInternalPurhcaseHandler(std::string sku) : sku(std::move(sku)) {}
    ShopItemModel__ForInternalPurhcaseHandler(std::string sku, int64_t cost, int ids) : sku(std::move(sku)), cost(cost), ids(ids) {}
    const std::string& GetSku() const { return sku; }
    int64_t GetCost() const { return cost * 10; }  // toman to rial
    int GetId() const { return ids; }
    void Apply() override {}

    std::string sku;
    int64_t cost = 0;
    int ids = -1;
};

struct PurchaseHandlerConfig {
    std::string purchaseKey;
    const std::string& GetPurchaseKey() const { return purchaseKey; }
};

// ---- verification ----
namespace PaymentVerification {

class PurchaseVerifierRequest : public GeneralPurposeMainServerRequest<Foundation::JsonNode> {
public:
    PurchaseVerifierRequest() : GeneralPurposeMainServerRequest(true) {}
    void SetRequestData(std::string marketName, std::string sku, std::string purchaseToken, std::string gamePackageName,
                        std::string orderID);
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    void AddParametersToJsonObject(Foundation::JsonObject& body) override;
    void ManageSucceedResponse(const Foundation::JsonNode& response) override { Succeed(response); }

    std::string marketName, sku, purchaseToken, gamePackageName, orderID;
};
class DefaultPurchaseVerifierRequest : public PurchaseVerifierRequest {
public:
    static constexpr const char* Path = "/api/player/verify/payment/";
    std::string GetLink() override { return Path; }
};
class AdvancedLimitedOfferPurchaseVerifierRequest : public PurchaseVerifierRequest {
public:
    static constexpr const char* Path = "/api/player/verify/advanced-offer-payment/";
    std::string GetLink() override { return Path; }
};
// A request of a stored path (a resumed purchase).
class StoredPathVerifierRequest : public PurchaseVerifierRequest {
public:
    explicit StoredPathVerifierRequest(std::string path) : path_(std::move(path)) {}
    std::string GetLink() override { return path_; }

private:
    std::string path_;
};

struct VerifyPurchaseResponseData {
    int cointCount = 0, gemCount = 0;
    bool isPackageFirstPurchase = false, isCoinFirstPurchase = false, isGemFirstPurchase = false;
    int GetCoinCount() const { return cointCount; }
    int GetGemCount() const { return gemCount; }
    bool GetIsPackageFirstPurchase() const { return isPackageFirstPurchase; }
    bool GetIsCoinFirstPurchase() const { return isCoinFirstPurchase; }
    bool GetIsGemFirstPurchase() const { return isGemFirstPurchase; }
    // Never throws: wrong shapes read as absent.
    static VerifyPurchaseResponseData Read(const Foundation::Json& reply);
};

// ---- the four handlers ----
struct Session {
    Core::SuccessCallback success;
    Core::FailureCallback failure;
    std::shared_ptr<ShopItemModel__ForInternalPurhcaseHandler> lastPurchase;
};

// What the coordinator asks of every handler besides the framework's interface.
class MarketHandler : public Core::PurchaseHandler {
public:
    virtual int Market() const = 0;
    virtual void ConsumeLastPurchase() = 0;
    // Consume a purchase of an earlier session (a resumed one).
    virtual void ConsumePurchase(const std::string& sku, const std::string& token) = 0;
    const Session& session() const { return session_; }

protected:
    void NewSession(std::shared_ptr<Core::ShopPackage> package, Core::SuccessCallback s, Core::FailureCallback f);
    Session session_;
};

// Cafe Bazaar and Myket: the billing plugin's four events.
class StorePluginPurchaseHandler : public MarketHandler {
public:
    StorePluginPurchaseHandler(int market, Platform::Vendor::BillingPlugin& plugin, std::string tag, const PurchaseHandlerConfig& config);
    ~StorePluginPurchaseHandler() override;
    int Market() const override { return market_; }
    void Purchase(std::shared_ptr<Core::ShopPackage> package, Core::SuccessCallback onSuccess, Core::FailureCallback onFailure) override;
    void ConsumeLastPurchase() override;
    void ConsumePurchase(const std::string& sku, const std::string& token) override;
    void RemoveListenerCallbacks() override;
    void DoPurchase(const ShopItemModel__ForInternalPurhcaseHandler& item);
    void DoConsume(const std::string& sku);
    Platform::Vendor::BillingPlugin& Plugin() { return plugin_; }

private:
    int market_;
    Platform::Vendor::BillingPlugin& plugin_;
    std::string tag_;
    PurchaseHandlerConfig config;
    int listeners_[4] = {0, 0, 0, 0};
};
class BazaarPurchaseHandler : public StorePluginPurchaseHandler {
public:
    explicit BazaarPurchaseHandler(const PurchaseHandlerConfig& c)
        : StorePluginPurchaseHandler(BazaarMarket, Platform::Vendor::BillingPlugin::Bazaar(), "[BazaarPurchaseHandler]: ", c) {}
};
class MyketPurchaseHandler : public StorePluginPurchaseHandler {
public:
    explicit MyketPurchaseHandler(const PurchaseHandlerConfig& c)
        : StorePluginPurchaseHandler(MyketMarket, Platform::Vendor::BillingPlugin::Myket(), "[MyketPurchaseHandler]: ", c) {}
};

enum class ErrorType {
    UnknownError = 0, ConnectionTimeOut = 1, ServerIsDown = 2, NoInternetConnection = 3, NoNetworkConnection = 4,
    CanNotParseJsonData = 5, AddressNotFound = 6, InvalidParams = 7, ResponseError = 8, CanceledByUser = 9,
    NullObjects = 10, VerificationFailed = 11
};
struct PaymenetSuccessResultData {
    std::string transactionToken;
    int64_t orderId = 0;
    std::string ipgModel;
    std::string userId;
};
struct VerificationSuccessResultData {
    std::string transactionToken;
    int64_t orderId = 0;
};

// The bridge the HillaPay SDK calls back by method name.
class HillaPayInterface : public Platform::Vendor::HillaPayCallbackTarget, public std::enable_shared_from_this<HillaPayInterface> {
public:
    void Pay(int64_t cost, const std::string& sku, const std::string& description,
             std::function<void(const PaymenetSuccessResultData&)> onPaymentSuccess, std::function<void(ErrorType)> onFailure);
    void Consume(const PaymenetSuccessResultData& data, std::function<void(const VerificationSuccessResultData&)> onVerificationSuccess,
                 std::function<void(ErrorType)> onFailure);
    // 16 random bytes as a signed little-endian 128-bit integer, modulo 2^63 - 1, made non-negative.
    static int64_t CreateOrderId();
    static int64_t OrderIdFromBytes(const unsigned char (&bytes)[16]);
    static std::string UserId();
    static bool HasNetworkConnection();

    void SendMessage(const std::string& method, const std::string& json) override;
    void paymentResult(const std::string& ipgModel);
    void verifyResult(const std::string& verifyModel);
    void failedSDK(const std::string& errorModel);
    void DirectDebitResult(const std::string& payModel);

private:
    std::function<void(const PaymenetSuccessResultData&)> onPaymentSuccess;
    std::function<void(const VerificationSuccessResultData&)> onVerificationSuccess;
    std::function<void(ErrorType)> onFailure;
};

class HillaPayPurchaseHandler : public MarketHandler {
public:
    HillaPayPurchaseHandler(const PurchaseHandlerConfig& c, std::shared_ptr<HillaPayInterface> hillapay)
        : config(c), hillapay(std::move(hillapay)) {}
    int Market() const override { return HillapayMarket; }
    void Purchase(std::shared_ptr<Core::ShopPackage> package, Core::SuccessCallback onSuccess, Core::FailureCallback onFailure) override;
    void ConsumeLastPurchase() override;
    void ConsumePurchase(const std::string& sku, const std::string& token) override;
    void RemoveListenerCallbacks() override {}
    void DoPurchase(const ShopItemModel__ForInternalPurhcaseHandler& item);
    void DoConsume(const PaymenetSuccessResultData& data);

private:
    PurchaseHandlerConfig config;
    std::shared_ptr<HillaPayInterface> hillapay;
    PaymenetSuccessResultData paymentSuccessfullResultData;
};

}  // namespace PaymentVerification

// ---- the journal ----
struct JournalEntry {
    int64_t number = 0;
    int market = 0;
    std::string sku;
    int packageId = -1;
    std::string verificationPath;
    std::string token, orderId, key, nonce;
    std::string state;  // started, paid, verified, consumed, failed
    int64_t created = 0, updated = 0;
    bool operator==(const JournalEntry&) const = default;
};

class PurchaseJournal {
public:
    static constexpr const char* Key = "purchase_journal";
    // Null: the process's protected (credential) store.
    explicit PurchaseJournal(Platform::PreferenceStore* store = nullptr);
    std::vector<JournalEntry> Entries() const;
    std::optional<JournalEntry> Find(int64_t number) const;
    void Put(const JournalEntry& entry);
    void Remove(int64_t number);
    // A new entry's number, never given before on this store.
    int64_t TakeNumber();

    // Every entry, or nothing when the text is not a readable journal.
    static std::optional<std::vector<JournalEntry>> Decode(const std::string& text);
    static std::string Encode(const std::vector<JournalEntry>& entries);

private:
    Platform::PreferenceStore& Store() const;
    void Write(const std::vector<JournalEntry>& entries);
    Platform::PreferenceStore* store_;
};

// ---- the coordinator ----
class PurchaseCoordinator : public ::Foundation::IService, public ::Foundation::EventListener, public Platform::RoutineHost {
public:
    // The process's coordinator: found in the service locator, or made, registered and listening.
    static std::shared_ptr<PurchaseCoordinator> Installed();
    PurchaseCoordinator();
    ~PurchaseCoordinator() override;

    struct Purchase {
        int market = 0;
        std::string sku;
        int64_t price = 0;
        int id = -1;
        std::string verificationPath;
        std::function<void(const std::string& sku)> onSuccess;
        std::function<void()> onFail;
        // Hands the package to the store handler (through the flow's shop center).
        std::function<void()> start;
    };
    // False (and onFail at once) while another purchase is open or the market has no handler.
    bool Begin(Purchase purchase);
    // The market's handler, made once (nothing for an unknown market).
    std::shared_ptr<PaymentVerification::MarketHandler> HandlerFor(int market);
    // Resumes the journal's unfinished purchases; `then` runs when none is in flight any more.
    void Resume(std::function<void()> then = {});

    void OnEvent(const ::Foundation::GameEvent& gameEvent, const void* sender) override;
    bool HasOpenPurchase() const { return open_.has_value(); }
    PurchaseJournal& Journal() { return journal_; }
    // Verification retries: 1 s doubling to this, then left for the next start.
    static constexpr double MaxRetryDelay = 30;
    static constexpr double ZarinPalPollInterval = 2, ZarinPalPollTime = 30;

private:
    struct Open {
        Purchase purchase;
        int64_t number = 0;
        bool delivered = false;
    };
    // The entry being driven: the open purchase or a resumed one.
    std::optional<JournalEntry> Active() const;
    void StartOpen();
    void Update(JournalEntry& entry, const std::string& state);
    void Verify(JournalEntry entry, double retryDelay);
    void Consume(JournalEntry entry);
    void AskGateway(JournalEntry entry, double waited, bool once);
    // Ends the driven entry: the open purchase's one callback, then the next resumed entry.
    void Finish(int64_t number, bool success);
    void ResumeNext();
    void Guard(int64_t number, const char* where, const std::function<void()>& fn);
    std::string MarketName(int market) const;

    PurchaseJournal journal_;
    std::map<int, std::shared_ptr<PaymentVerification::MarketHandler>> handlers_;
    std::shared_ptr<PaymentVerification::HillaPayInterface> hillapay_;
    std::optional<Open> open_;
    std::optional<int64_t> active_;
    std::vector<int64_t> resumeQueue_;
    std::vector<std::function<void()>> afterResume_;
    bool resuming_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// ---- the flow of one purchase context ----
class ShopPurchaseFlowHandler {
public:
    ShopPurchaseFlowHandler(std::vector<std::string> skus, std::vector<int> prices, int marketType, std::vector<int> ids);
    ~ShopPurchaseFlowHandler();

    template <class T>
    void Purchase(std::shared_ptr<T> verifier, const std::string& packageSku, int price,
                  std::function<void(const std::string&)> onPurchaseSuccess, std::function<void()> onPurchaseFail, int id) {
        static_assert(std::is_base_of_v<PaymentVerification::PurchaseVerifierRequest, T>);
        PurchaseWithPath(verifier ? verifier->GetLink() : std::string(PaymentVerification::DefaultPurchaseVerifierRequest::Path),
                         packageSku, price, std::move(onPurchaseSuccess), std::move(onPurchaseFail), id);
    }
    // Detaches this flow: its center no longer reaches the handlers. An open purchase goes on.
    void RemoveMarketCallbacks();
    int EffectiveMarketType() const { return marketType; }
    // The effective type: the configured one, except that a Hillapay or ZarinPal build takes
    // GooglePlayMarketType when it is 2 or 3 (any other value keeps the configured type).
    static int OverrideGooglePlayMarketType(int configured, int googlePlayMarketType);
    Core::BasicShopCenter& ShopCenter() { return *shopCenterAndPurchaseHandler; }
    // Analytics of a verification reply's first-purchase flags.
    static void SendAnalyticEvents(const PaymentVerification::VerifyPurchaseResponseData& responseData, const std::string& sku);

private:
    void PurchaseWithPath(const std::string& path, const std::string& sku, int price, std::function<void(const std::string&)> onSuccess,
                          std::function<void()> onFail, int id);
    std::shared_ptr<Core::BasicShopCenter> shopCenterAndPurchaseHandler;
    int marketType = 0;
};

}  // namespace Features::LayerThree::Shop

// The gateway in the browser: the payment relay's address with the six keys, percent-encoded.
class ZarinPalPurchaseHandler : public Features::LayerThree::Shop::PaymentVerification::MarketHandler {
public:
    explicit ZarinPalPurchaseHandler(const Features::LayerThree::Shop::PurchaseHandlerConfig& c) : config(c) {}
    int Market() const override { return Features::LayerThree::Shop::ZarinPalMarket; }
    void Purchase(std::shared_ptr<Olvex::Foundation::ShopManagement::Core::ShopPackage> package,
                  Olvex::Foundation::ShopManagement::Core::SuccessCallback onSuccess,
                  Olvex::Foundation::ShopManagement::Core::FailureCallback onFailure) override;
    void ConsumeLastPurchase() override;
    void ConsumePurchase(const std::string& sku, const std::string& token) override;
    void RemoveListenerCallbacks() override {}
    // Opens the relay's page for the package with this payment's nonce.
    void ZarinPalShopStart(int packegId, const std::string& nonce);
    // The relay's host: https unless it is a loopback host.
    static std::string& PaymentRelayHost();
    static std::string RelayAddress(const std::string& host, const std::string& successLink, const std::string& errorLink,
                                    const std::string& userId, const std::string& packageName, int packageId);
    // 20 letters and digits from the secure generator.
    static std::string NewNonce();
    std::string pendingNonce;

private:
    Features::LayerThree::Shop::PurchaseHandlerConfig config;
};
