/*
 * Loads the items a player can buy during a match and buys extra speech time, either from the main
 * server or from local data. Replies are decoded into MatchItemDto lists, and the extra-speech
 * lookups then search the stored list for price, seconds and limit. The number of units already
 * bought is kept in the DataManager, not here, and it selects the next price. Items must be loaded
 * before the lookups mean anything; until then they return their fallbacks. One purchase request
 * can be on its way at a time.
 */
#include "match/screen/InGameItemConsumer.h"

#include <algorithm>

#include "foundation/DataManager.h"
#include "platform/core/Debug.h"
#include "platform/net/Url.h"

namespace BoardGame::Kovra::Screen {

namespace {

using Foundation::CurrencyKey;

MatchItemCurrency CurrencyFromJson(const Foundation::JsonNode& j) {
    MatchItemCurrency c;
    c.id = j.GetInt("id", 0);
    c.name = j.GetString("name");
    const auto image = j["image"];
    // The image comes either as an object with a numeric id or as a plain string: {"id": 12}
    // becomes "12".
    c.image = image.IsObject() ? std::to_string(image.GetInt("id", 0)) : j.GetString("image");
    return c;
}

}  // namespace

std::optional<MatchItemDto> MatchItemDto::FromJson(const Foundation::JsonNode& j) {
    // Id and name are the two mandatory fields; the checks on them also keep wrongly typed values
    // out. The other fields fall back to defaults.
    if (!j.IsObject() || !j["id"].IsNumber() || !j["name"].IsString()) return std::nullopt;
    MatchItemDto item;
    item.Id = j.GetInt("id");
    item.Name = j.GetString("name");
    item.Amount = j.GetInt("amount", 0);
    item.TypeName = j["type"].IsObject() ? j["type"].GetString("name") : j.GetString("type");
    item.UsageLimitationCount = j.GetInt("limit_per_match", 0);
    const auto costs = j["costs"];
    // The array test sits in the loop condition, so an item whose costs are missing or not an
    // array is kept with no costs.
    for (size_t i = 0; costs.IsArray() && i < costs.Count(); ++i) {
        const auto c = costs[i];
        // A price without a currency object cannot be matched to a currency id later, so the entry
        // is skipped and the rest are kept.
        if (!c.IsObject() || !c["currency"].IsObject()) continue;
        item.Costs.push_back({c.GetInt("id", 0), CurrencyFromJson(c["currency"]), c.GetInt("amount", 0), c.GetInt("index", 0)});
    }
    if (j["token_currency"].IsObject()) item.ConsumableMatchItemToken = CurrencyFromJson(j["token_currency"]);
    return item;
}

std::vector<MatchItemDto> MatchItemDto::ListFromJson(const Foundation::JsonNode& j) {
    std::vector<MatchItemDto> items;
    // Anything but an array gives an empty list. GetMatchItemsDataRequest therefore checks the
    // type itself first, to tell a bad reply from a shop with no items.
    for (size_t i = 0; j.IsArray() && i < j.Count(); ++i)
        if (auto item = FromJson(j[i])) items.push_back(std::move(*item));
    return items;
}

void GetMatchItemsDataRequest::ManageSucceedResponse(const Foundation::JsonNode& response) {
    if (!response.IsArray()) return;  // not delivered: the send fails
    Succeed(MatchItemDto::ListFromJson(response));
}

// The match id comes from the game server: it stays inside its route segment.
std::string MatchItemPurchasingRequest::GetLink() {
    return "/v1/api/match/" + Platform::Net::UrlEncode(match_) + "/purchase/item/";
}

void MatchItemPurchasingRequest::AddParametersToJsonObject(Foundation::JsonObject& body) {
    body.Add("match_item_id", item_);
    body.Add("currency_id", currency_);
}

void MatchItemPurchasingRequest::ManageSucceedResponse(const Foundation::JsonNode& response) {
    const auto items = response["items"];
    // Returning without Succeed makes the purchase count as failed. The purchase number is
    // required because it becomes the stored count that decides the next price.
    if (!items.IsArray() || items.Count() == 0 || !items[size_t(0)]["purchase_number"].IsNumber()) return;
    MatchItemPurchasingData data;
    // The reply may leave out the item id; the id that was requested stands in for it.
    data.item = items[size_t(0)].GetInt("item", item_);
    data.purchase_number = items[size_t(0)].GetInt("purchase_number");
    const auto cost = response["purchase_cost"];
    int64_t amount = 0;
    // wallet_amount stays unset when the reply has no readable balance, so a caller can tell "not
    // reported" from a balance of 0.
    if (cost.IsObject() && cost["wallet_amount"].TryGetInt64(amount)) data.wallet_amount = amount;
    if (cost.IsObject() && cost["currency"].IsObject()) data.currency = CurrencyFromJson(cost["currency"]);
    Succeed(data);
}

void InGameItemConsumer::RequestGetMatchItemsDatas(std::function<void()> onSuccess, std::function<void()> onError) {
    // Mocked items are already in place, so success is reported at once, before this call returns.
    if (mocked_) {
        if (onSuccess) onSuccess();
        return;
    }
    // Online the economy's item service fetches and decodes the list once and hands it here.
    if (const auto& fetch = Foundation::MatchItemListFetcher::Current().fetch) return fetch(std::move(onSuccess), std::move(onError));
    // Kept in a member so that the request object outlives this call while the reply is pending.
    itemsRequest_ = std::make_shared<GetMatchItemsDataRequest>();
    itemsRequest_->SendRequest(
        [this, onSuccess](const std::vector<MatchItemDto>& items) {
            matchItems = items;
            if (onSuccess) onSuccess();
        },
        [onError](const std::string&) {
            if (onError) onError();
        });
}

void InGameItemConsumer::UseMockedItems(std::vector<MatchItemDto> items) {
    matchItems = std::move(items);
    // Nothing here turns the flag off again: from now on both the item request and purchases are
    // answered locally.
    mocked_ = true;
}

std::shared_ptr<InGameItemConsumer> InGameItemConsumer::Mocked(const Foundation::Json& items) {
    auto consumer = std::make_shared<InGameItemConsumer>();
    auto list = MatchItemDto::ListFromJson(Foundation::JsonNode::FromJson(items));
    // Several costs usually share a currency. The first image seen for a currency key is kept and
    // later ones are ignored.
    auto addImage = [&consumer](const MatchItemCurrency& c) {
        auto& images = consumer->currenciesImageConfig.images;
        const auto key = CurrencyKey(c.name);
        if (std::none_of(images.begin(), images.end(), [&key](const auto& e) { return e.first == key; }))
            images.emplace_back(key, c.image);
    };
    for (const auto& item : list) {
        for (const auto& cost : item.Costs) addImage(cost.Currency);
        if (item.ConsumableMatchItemToken) addImage(*item.ConsumableMatchItemToken);
    }
    // Last, because the list is moved away here and the loop above still reads it.
    consumer->UseMockedItems(std::move(list));
    return consumer;
}

std::string InGameItemConsumer::GetMatchUuid() const {
    std::string id = matchUuidProvider ? matchUuidProvider() : std::string();
    // An empty id is logged but still returned; the purchase turns it into a failure before
    // anything is sent.
    if (id.empty()) Platform::Debug::LogWarning("[InGameItemConsumer] no match id");
    return id;
}

void InGameItemConsumer::RequestPurchaseExtraSpeechTime(int matchitemId, int currencyID,
                                                        std::function<void(const MatchItemPurchasingData&)> OnSuccess,
                                                        std::function<void(const std::string&)> OnFailure) {
    auto fail = [OnFailure](const std::string& text) {
        if (OnFailure) OnFailure(text);
    };
    if (mocked_) {
        MatchItemPurchasingData data;
        data.item = matchitemId;
        // The local purchase follows the same numbering as the server's: with 2 units bought this
        // one is number 3, which fails if the limit is 2. A failed purchase leaves the stored
        // count unchanged.
        data.purchase_number = PurchasedExtraTimeCount() + 1;
        if (data.purchase_number > GetExtraSpeechPurchaseLimit()) return fail("limit reached");
        // OnSuccess runs before the count is stored, here and in the online reply. A callback that
        // reads PurchasedExtraTimeCount still sees the old value and must take the new one from
        // the data.
        if (OnSuccess) OnSuccess(data);
        UpdateNumberOfExtraTimePurchase(data.purchase_number);
        return;
    }
    const std::string match = GetMatchUuid();
    // Sending without a match id would buy against "/v1/api/match//purchase/item/".
    if (match.empty()) return fail("no match id");
    // A second press while the first request is unfinished fails at once. A finished request stays
    // in inFlight_ until the next purchase replaces it.
    if (inFlight_ && !inFlight_->IsFinished()) return fail("a purchase is on its way");
    inFlight_ = std::make_shared<MatchItemPurchasingRequest>(match, matchitemId, currencyID);
    // One key per press: a re-send of the request cannot buy twice.
    inFlight_->UseIdempotencyKey();
    inFlight_->SendRequest(
        [this, OnSuccess](const MatchItemPurchasingData& data) {
            if (OnSuccess) OnSuccess(data);
            UpdateNumberOfExtraTimePurchase(data.purchase_number);
        },
        fail);
}

// Finds the item by looking for SpeakName inside the name's CurrencyKey form; the first match in
// list order wins. The pointer leads into matchItems, so it must not be kept across a call that
// replaces the list.
const MatchItemDto* InGameItemConsumer::GetExtraSpeachMatchItem() const {
    if (!matchItems) return nullptr;
    for (const auto& item : *matchItems)
        if (CurrencyKey(item.Name).find(SpeakName) != std::string::npos) return &item;
    return nullptr;
}

float InGameItemConsumer::GetExtraSpeechTimeAmount() const {
    const auto* item = GetExtraSpeachMatchItem();
    return item ? static_cast<float>(item->Amount) : 0.f;
}

int InGameItemConsumer::GetExtraSpeechPurchaseLimit() const {
    const auto* item = GetExtraSpeachMatchItem();
    // The limit is the highest purchase index that has a price, whatever the order of the costs:
    // indexes 1, 2 and 3 give 3. Without the item or its costs it is 0, and a mocked purchase then
    // always fails.
    int limit = 0;
    if (item)
        for (const auto& c : item->Costs) limit = std::max(limit, c.Index);
    return limit;
}

int InGameItemConsumer::GetCurrentExtraTimeCostAmount(int currencyID) const {
    const auto* item = GetExtraSpeachMatchItem();
    // Prices are numbered from 1 and the next purchase is the one being priced: after 1 unit
    // bought, the cost with Index 2 in the given currency applies. If no cost fits, the result is
    // 1.
    const int index = PurchasedExtraTimeCount() + 1;
    if (item)
        for (const auto& c : item->Costs)
            if (c.Index == index && c.Currency.id == currencyID) return c.PriceAmount;
    return 1;
}

int InGameItemConsumer::PurchasedExtraTimeCount() const {
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    // Without a DataManager the count reads as 0, and UpdateNumberOfExtraTimePurchase stores
    // nothing.
    return data ? static_cast<int>(data->GetFieldOfType<Foundation::DataFields::PurchasedExtraTimeCount>().value) : 0;
}

void InGameItemConsumer::UpdateNumberOfExtraTimePurchase(int count) {
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
        data->SetValueForFieldOfType<Foundation::DataFields::PurchasedExtraTimeCount>(count);
}

}  // namespace BoardGame::Kovra::Screen
