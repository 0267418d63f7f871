/*
 * Plays the stores' side of a purchase from scripts. Purchase, Consume, Payment and Verify each
 * log the call, take the next script from their own queue (an empty queue means success without
 * delay), and ask the shared market backend for a token or a consume when the script lets the call
 * succeed. Answers then go through Later to the main loop. The billing plugins answer through
 * listener lists and keep the purchases owned between Purchase and Consume, while HillaPay sends
 * JSON text to a weakly held target and keeps no purchases.
 */
#include "platform/vendor/StoreBilling.h"

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/SecureRandom.h"
#include "platform/io/Sha256.h"
#include "platform/vendor/VendorCallLog.h"

namespace Platform::Vendor {

namespace {

using Json = nlohmann::ordered_json;

// Counts the delay down by posting itself again: with delayFrames 2 the loop runs two wrappers and
// then fire, as the third post. Zero and negative delays still post once, so fire never runs
// inside the caller.
void Later(std::function<void()> fire, int delayFrames) {
    if (delayFrames <= 0) return Platform::Loop::Main().Post(std::move(fire));
    Platform::Loop::Main().Post([fire = std::move(fire), delayFrames]() mutable { Later(std::move(fire), delayFrames - 1); });
}

// Process-wide flag that the purchase code here does not read: switching it off fails no purchase,
// since the connectivity errors come from scripts.
bool reachable = true;

// Without a pay backend, done runs before this returns; with one it may run later. Callers
// therefore capture by value what they need afterwards.
void PayAtMarket(const std::string& market, const std::string& sku, int64_t amount, const std::string& orderId,
                 MarketBackend::TokenCallback done) {
    auto& backend = SharedMarketBackend();
    if (backend.pay) return backend.pay(market, sku, amount, orderId, std::move(done));
    done(Platform::SecureRandom::Hex(16));
}

// Without a consume backend every token is accepted, and done runs before this returns.
void ConsumeAtMarket(const std::string& market, const std::string& token, std::function<void(bool)> done) {
    auto& backend = SharedMarketBackend();
    if (backend.consume) return backend.consume(market, token, std::move(done));
    done(true);
}

}  // namespace

// Six hex digits are 24 bits: enough to follow one token through the log, but two different tokens
// can share a mask.
std::string MaskSecret(const std::string& secret) { return Platform::Sha256::Hex(secret).substr(0, 6); }

// One mutable instance for all channels: assigning pay or consume affects the next call of both
// plugins and HillaPay. Both functions start empty, which selects the local fallbacks above.
MarketBackend& SharedMarketBackend() {
    static MarketBackend backend;
    return backend;
}

// ---- billing plugins ----

BillingPlugin& BillingPlugin::Bazaar() {
    static BillingPlugin p("bazaar");
    return p;
}

BillingPlugin& BillingPlugin::Myket() {
    static BillingPlugin p("myket");
    return p;
}

// Each event's id counter is kept, so an id handed out before the reset cannot match a listener
// added after it. Events already posted are not withdrawn; they go to whichever listeners are
// registered when they fire.
void BillingPlugin::Reset() {
    purchaseScripts_.clear();
    consumeScripts_.clear();
    owned_.clear();
    initialized_ = false;
    purchaseSucceeded.listeners.clear();
    consumeSucceeded.listeners.clear();
    purchaseFailed.listeners.clear();
    consumeFailed.listeners.clear();
}

void BillingPlugin::Initialize(const std::string& purchaseKey) {
    initialized_ = true;
    // Only whether a key was given is logged, not the key.
    VendorCallLog::Shared().Record(market_, "Initialize", {{"key_set", !purchaseKey.empty()}});
}

void BillingPlugin::Emit(std::function<void()> fire, int delayFrames) { Later(std::move(fire), delayFrames); }

void BillingPlugin::Purchase(const std::string& sku) {
    VendorCallLog::Shared().Record(market_, "Purchase", {{"sku", sku}});
    StoreScript script;
    if (!purchaseScripts_.empty()) script = purchaseScripts_.front(), purchaseScripts_.pop_front();
    // The returned closure reads the listener list when it fires, so a listener added during the
    // delay is called and one removed by then is not.
    auto succeed = [this](BillingPurchase record) {
        return [this, record] {
            for (auto [id, f] : purchaseSucceeded.listeners) f(record);
        };
    };
    auto fail = [this](std::string error) {
        return [this, error] {
            for (auto [id, f] : purchaseFailed.listeners) f(error);
        };
    };
    switch (script.outcome) {
        // The script is already used up and the call logged, but no market is asked and no event
        // follows.
        case StoreOutcome::Hold: return;
        case StoreOutcome::Cancel: return Emit(fail("canceled by user"), script.delayFrames);
        case StoreOutcome::Fail: return Emit(fail("store error"), script.delayFrames);
        case StoreOutcome::NoConnectivity: return Emit(fail("no connectivity"), script.delayFrames);
        case StoreOutcome::OtherSku:
        case StoreOutcome::Pay:
        case StoreOutcome::Duplicate: {
            // For a request of "a" scripted as OtherSku "b", the market is asked for "b" and the
            // owned record says "b", so only Consume("b") finds it later.
            const std::string paid = script.outcome == StoreOutcome::OtherSku ? script.otherSku : sku;
            // The script's delay starts once the market has answered, so a slow backend adds to
            // it. Plugin purchases pass amount 0, unlike HillaPay payments.
            PayAtMarket(market_, paid, 0, "", [this, paid, script, succeed, fail](std::optional<std::string> token) {
                if (!token) return Emit(fail("market refused"), script.delayFrames);
                BillingPurchase record{*token, paid, ""};
                // Recorded before the event is posted, so QueryOwnedPurchases already lists the
                // purchase while the success event is still waiting.
                owned_.push_back(record);
                Emit(succeed(record), script.delayFrames);
                // The same record with the same token is reported again one step later (delay 2
                // gives events at 2 and 3), while owned_ holds it once.
                if (script.outcome == StoreOutcome::Duplicate) Emit(succeed(record), script.delayFrames + 1);
            });
            return;
        }
    }
}

void BillingPlugin::Consume(const std::string& sku) {
    VendorCallLog::Shared().Record(market_, "Consume", {{"sku", sku}});
    std::pair<bool, int> script{true, 0};
    if (!consumeScripts_.empty()) script = consumeScripts_.front(), consumeScripts_.pop_front();
    // Finds the oldest owned purchase when the same sku was bought more than once.
    auto it = std::find_if(owned_.begin(), owned_.end(), [&](const BillingPurchase& p) { return p.productId == sku; });
    auto failWith = [this](std::string error, int delay) {
        Emit([this, error] {
            for (auto [id, f] : consumeFailed.listeners) f(error);
        }, delay);
    };
    // Checked before ownership, so a held consume stays silent even for a sku that is not owned.
    // The script was taken above in either case, so a consume of an unowned sku uses one up too.
    if (script.second < 0) return;  // held: the call never reaches the store
    if (it == owned_.end()) return failWith("nothing owned of that sku", script.second);
    if (!script.first) return failWith("consume failed", script.second);
    // Copied because the backend may answer later, when changes to owned_ could have invalidated
    // the iterator.
    const BillingPurchase record = *it;
    const int delay = script.second;
    ConsumeAtMarket(market_, record.purchaseToken, [this, record, delay, failWith](bool consumed) {
        if (!consumed) return failWith("consume failed", delay);
        // Matches by token, so other purchases of the same sku stay owned. The entry goes as soon
        // as the market confirms, before the delayed event reaches listeners.
        std::erase_if(owned_, [&](const BillingPurchase& p) { return p.purchaseToken == record.purchaseToken; });
        Emit([this, record] {
            for (auto [id, f] : consumeSucceeded.listeners) f(record);
        }, delay);
    });
}

std::vector<BillingPurchase> BillingPlugin::QueryOwnedPurchases() const {
    VendorCallLog::Shared().Record(market_, "QueryOwnedPurchases", {{"count", owned_.size()}});
    return owned_;
}

// ---- HillaPay ----

HillaPaySdk& HillaPaySdk::Shared() {
    static HillaPaySdk sdk;
    return sdk;
}

// Drops scripts only; answers already posted still reach their target if it is alive.
void HillaPaySdk::Reset() {
    paymentScripts_.clear();
    verifyScripts_.clear();
    rawPayment_.reset();
}

void HillaPaySdk::Payment(std::weak_ptr<HillaPayCallbackTarget> target, int64_t amount, const std::string&, int64_t orderId,
                          const std::string& description, const std::string& userId, const std::string&, const std::string& sku,
                          bool directDebit) {
    VendorCallLog::Shared().Record("HillaPay", "Payment",
                                   {{"amount", amount}, {"order_id", orderId}, {"description", description},
                                    {"user", userId}, {"sku", sku}, {"direct_debit", directDebit}});
    StoreScript script;
    if (!paymentScripts_.empty()) script = paymentScripts_.front(), paymentScripts_.pop_front();
    // The target is locked only at delivery: the pending answer does not keep it alive, and a
    // target destroyed during the delay gets nothing.
    auto send = [target](std::string method, std::string json) {
        return [target, method, json] {
            if (auto t = target.lock()) t->SendMessage(method, json);
        };
    };
    // A raw text wins over the scripted outcome, even Hold, but that script has been used up and
    // its delay still applies. The market is not asked, and the text serves one payment only.
    if (rawPayment_) {
        auto raw = *rawPayment_;
        rawPayment_.reset();
        return Later(send("paymentResult", raw), script.delayFrames);
    }
    // Cancel, lost connectivity and a market refusal arrive through "failedSDK" with a type that
    // GetErrorType can read back.
    auto error = [send](int type, const std::string& message) {
        return send("failedSDK", Json{{"error_type", type}, {"error_message", message}}.dump());
    };
    switch (script.outcome) {
        case StoreOutcome::Hold: return;
        case StoreOutcome::Cancel: return Later(error(9, "canceled by user"), script.delayFrames);
        case StoreOutcome::NoConnectivity: return Later(error(3, "no internet"), script.delayFrames);
        // Unlike the other failures this one arrives as a "paymentResult" without an error_type,
        // so receivers have to check the status there as well.
        case StoreOutcome::Fail:
            return Later(send("paymentResult", Json{{"status", "failure"}, {"order_id", orderId}}.dump()), script.delayFrames);
        case StoreOutcome::OtherSku:
        case StoreOutcome::Pay:
        case StoreOutcome::Duplicate: {
            const std::string paidSku = script.outcome == StoreOutcome::OtherSku ? script.otherSku : sku;
            PayAtMarket("hillapay", paidSku, amount, std::to_string(orderId),
                        [send, error, orderId, script](std::optional<std::string> token) {
                            if (!token) return Later(error(8, "payment refused"), script.delayFrames);
                            const std::string json =
                                Json{{"status", "success"}, {"transaction_id", *token}, {"order_id", orderId}}.dump();
                            Later(send("paymentResult", json), script.delayFrames);
                            if (script.outcome == StoreOutcome::Duplicate) Later(send("paymentResult", json), script.delayFrames + 1);
                        });
            return;
        }
    }
}

void HillaPaySdk::Verify(std::weak_ptr<HillaPayCallbackTarget> target, const std::string& userId, const std::string& paymentJson) {
    // Parsing with exceptions off gives a discarded value for unreadable text instead of throwing,
    // so is_object guards the reads that follow.
    const auto payment = Json::parse(paymentJson, nullptr, false);
    const std::string token = payment.is_object() ? payment.value("transaction_id", "") : "";
    VendorCallLog::Shared().Record("HillaPay", "Verify", {{"user", userId}, {"transaction", MaskSecret(token)}});
    std::pair<bool, int> script{true, 0};
    if (!verifyScripts_.empty()) script = verifyScripts_.front(), verifyScripts_.pop_front();
    // An order id that is missing or not an integer becomes 0; the text "12" counts as not an
    // integer.
    const int64_t orderId = payment.is_object() && payment.contains("order_id") && payment["order_id"].is_number_integer()
                                ? payment["order_id"].get<int64_t>()
                                : 0;
    // A negative scripted delay does not hold the answer as it does in BillingPlugin::Consume;
    // Later treats it as zero.
    auto answer = [target, token, orderId, delay = script.second](bool ok) {
        const std::string json = ok ? Json{{"status", "success"}, {"transaction_id", token}, {"order_id", orderId}}.dump()
                                    : Json{{"status", "failure"}}.dump();
        Later([target, json] {
            if (auto t = target.lock()) t->SendMessage("verifyResult", json);
        }, delay);
    };
    // A scripted failure answers before the market is asked, so the token stays unconsumed there.
    if (!script.first || token.empty()) return answer(false);
    ConsumeAtMarket("hillapay", token, answer);
}

namespace {
// Broken text and JSON that is no object, such as [1], both become an empty object, so the readers
// below fall back to their defaults.
Json Read(const std::string& json) {
    auto j = Json::parse(json, nullptr, false);
    return j.is_object() ? j : Json::object();
}
}  // namespace

bool HillaPaySdk::IsSuccessPayment(const std::string& json) {
    auto j = Read(json);
    // A missing status compares as null and a numeric one as a number; neither equals the string,
    // so both count as no success.
    return j.value("status", Json()) == "success";
}
bool HillaPaySdk::IsSuccessVerify(const std::string& json) { return IsSuccessPayment(json); }
bool HillaPaySdk::IsSuccessDirectDebit(const std::string& json) { return IsSuccessPayment(json); }
int HillaPaySdk::GetErrorType(const std::string& json) {
    auto j = Read(json);
    // 0 also covers a field of the wrong type, such as the text "3".
    return j.contains("error_type") && j["error_type"].is_number_integer() ? j["error_type"].get<int>() : 0;
}
std::string HillaPaySdk::GetErrorMessage(const std::string& json) {
    auto j = Read(json);
    return j.contains("error_message") && j["error_message"].is_string() ? j["error_message"].get<std::string>() : "";
}

bool Reachability::IsReachable() { return reachable; }
void Reachability::SetReachable(bool on) {
    reachable = on;
    VendorCallLog::Shared().Record("Reachability", "Set", {{"reachable", on}});
}

}  // namespace Platform::Vendor
