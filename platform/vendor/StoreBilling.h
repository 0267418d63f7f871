#pragma once
// Stand-ins of the payment channels the shop uses: the Cafe Bazaar and Myket billing plugins,
// the HillaPay payment SDK and the device's reachability. Each records every call in
// VendorCallLog (tokens only as the first 6 hex digits of their SHA-256) and answers as its
// script says: pay, cancel, fail, no connectivity, a consume failure, a duplicate event, an event
// for another sku, a delay in frames, or a hold (the event never comes, as when the process
// stops first). Events arrive on the main loop, never inside the call that caused them.
//
// Where a paid purchase gets its token is the `backend`: tests and local play point it at the
// local main server's market stand-in; without one a random token is made.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Vendor {

// The first 6 hex digits of a secret's SHA-256, for log lines.
std::string MaskSecret(const std::string& secret);

enum class StoreOutcome { Pay, Cancel, Fail, NoConnectivity, Duplicate, OtherSku, Hold };

struct StoreScript {
    StoreOutcome outcome = StoreOutcome::Pay;
    int delayFrames = 0;
    std::string otherSku;  // OtherSku: the sku of the stray record
};

// The markets' side: a paid purchase's token (nothing: the market refused), its consume. Each
// answers through its callback, at once or later on the main loop.
struct MarketBackend {
    using TokenCallback = std::function<void(std::optional<std::string> token)>;
    std::function<void(const std::string& market, const std::string& sku, int64_t amountRial, const std::string& orderId,
                       TokenCallback done)>
        pay;
    std::function<void(const std::string& market, const std::string& token, std::function<void(bool consumed)> done)> consume;
};
MarketBackend& SharedMarketBackend();

struct BillingPurchase {
    std::string purchaseToken;
    std::string productId;
    std::string orderId;
};

class BillingPlugin {
public:
    static BillingPlugin& Bazaar();
    static BillingPlugin& Myket();

    void Initialize(const std::string& purchaseKey);
    void Purchase(const std::string& sku);
    void Consume(const std::string& sku);
    // Paid and not yet consumed purchases of this device.
    std::vector<BillingPurchase> QueryOwnedPurchases() const;

    template <class F>
    struct Event {
        int Add(F f) {
            listeners.emplace_back(++next, std::move(f));
            return next;
        }
        void Remove(int id) {
            std::erase_if(listeners, [id](const auto& l) { return l.first == id; });
        }
        std::vector<std::pair<int, F>> listeners;
        int next = 0;
    };
    Event<std::function<void(const BillingPurchase&)>> purchaseSucceeded, consumeSucceeded;
    Event<std::function<void(const std::string& error)>> purchaseFailed, consumeFailed;

    // ---- test script ----
    void ScriptPurchase(StoreScript script) { purchaseScripts_.push_back(script); }
    // Consumes succeed unless scripted to fail; a negative delay holds the call (nothing happens).
    void ScriptConsume(bool succeeds, int delayFrames = 0) { consumeScripts_.push_back({succeeds, delayFrames}); }
    bool initialized() const { return initialized_; }
    void Reset();

private:
    explicit BillingPlugin(std::string market) : market_(std::move(market)) {}
    void Emit(std::function<void()> fire, int delayFrames);

    std::string market_;
    bool initialized_ = false;
    std::deque<StoreScript> purchaseScripts_;
    std::deque<std::pair<bool, int>> consumeScripts_;
    std::vector<BillingPurchase> owned_;
};

// What the HillaPay SDK calls back, by method name, with a JSON text: "paymentResult",
// "verifyResult", "failedSDK", "DirectDebitResult".
class HillaPayCallbackTarget {
public:
    virtual ~HillaPayCallbackTarget() = default;
    virtual void SendMessage(const std::string& method, const std::string& json) = 0;
};

class HillaPaySdk {
public:
    static HillaPaySdk& Shared();

    void Payment(std::weak_ptr<HillaPayCallbackTarget> target, int64_t amount, const std::string& unused1, int64_t orderId,
                 const std::string& description, const std::string& userId, const std::string& unused2, const std::string& sku,
                 bool directDebit);
    void Verify(std::weak_ptr<HillaPayCallbackTarget> target, const std::string& userId, const std::string& paymentJson);

    // The result readers over the SDK's texts; an unreadable text is no success and error 0.
    static bool IsSuccessPayment(const std::string& json);
    static bool IsSuccessVerify(const std::string& json);
    static bool IsSuccessDirectDebit(const std::string& json);
    static int GetErrorType(const std::string& json);
    static std::string GetErrorMessage(const std::string& json);

    void ScriptPayment(StoreScript script) { paymentScripts_.push_back(script); }
    void ScriptVerify(bool succeeds, int delayFrames = 0) { verifyScripts_.push_back({succeeds, delayFrames}); }
    // A raw text for the next callback instead of the made one (unreadable JSON, for instance).
    void ScriptRawPaymentResult(std::string json) { rawPayment_ = std::move(json); }
    void Reset();

private:
    std::deque<StoreScript> paymentScripts_;
    std::deque<std::pair<bool, int>> verifyScripts_;
    std::optional<std::string> rawPayment_;
};

class Reachability {
public:
    static bool IsReachable();
    static void SetReachable(bool on);
};

}  // namespace Platform::Vendor
