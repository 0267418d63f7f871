#pragma once
// The purchasable in-match items: loaded from the main server once, the extra-speech item
// found by name, its seconds, prices by purchase index and per-match limit, and buying one
// unit for the current match. The offline match answers from local data instead.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ApplicationSeams.h"
#include "foundation/JsonNode.h"
#include "match/engine/GameModel.h"
#include "server/GeneralPurposeMainServerRequest.h"

namespace BoardGame::Kovra::Screen {

struct MatchItemCurrency {
    int id = 0;
    std::string name;
    std::string image;
};

struct MatchItemCost {
    int Id = 0;
    MatchItemCurrency Currency;
    int PriceAmount = 0;
    int Index = 0;
};

struct MatchItemDto {
    int Id = 0;
    std::string Name;
    int Amount = 0;
    std::vector<MatchItemCost> Costs;
    std::optional<MatchItemCurrency> ConsumableMatchItemToken;
    std::string TypeName;  // "type", a name or an object with one
    int UsageLimitationCount = 0;  // "limit_per_match"; 0: unlimited

    // Entries missing an id or a name are dropped by the list reader.
    static std::optional<MatchItemDto> FromJson(const Foundation::JsonNode& j);
    static std::vector<MatchItemDto> ListFromJson(const Foundation::JsonNode& j);
};

struct MatchItemPurchasingData {
    int item = 0;
    int purchase_number = 0;
    std::optional<int64_t> wallet_amount;
    MatchItemCurrency currency;
};

class GetMatchItemsDataRequest : public GeneralPurposeMainServerRequest<std::vector<MatchItemDto>> {
public:
    GetMatchItemsDataRequest() : GeneralPurposeMainServerRequest(true) {}
    std::string GetLink() override { return "/v1/api/match/items"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;
};

class MatchItemPurchasingRequest : public GeneralPurposeMainServerRequest<MatchItemPurchasingData> {
public:
    MatchItemPurchasingRequest(std::string matchUuid, int itemId, int currencyId)
        : GeneralPurposeMainServerRequest(true), match_(std::move(matchUuid)), item_(itemId), currency_(currencyId) {}
    std::string GetLink() override;
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    void AddParametersToJsonObject(Foundation::JsonObject& body) override;
    // An empty "items" list is a failure, never read at index 0.
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;

private:
    std::string match_;
    int item_;
    int currency_;
};

class InGameItemConsumer : public Foundation::IService, public Logic::IInGameItemConsumer {
public:
    static inline const std::string SpeakName = "speak";

    // The cleaned match id of the game server's matchmaker; empty when there is none.
    std::function<std::string()> matchUuidProvider;
    Foundation::CurrenciesImageConfig currenciesImageConfig;

    void RequestGetMatchItemsDatas(std::function<void()> onSuccess, std::function<void()> onError);
    // OnSuccess gets the reply; the new count is stored after it runs.
    void RequestPurchaseExtraSpeechTime(int matchitemId, int currencyID,
                                        std::function<void(const MatchItemPurchasingData&)> OnSuccess,
                                        std::function<void(const std::string&)> OnFailure);
    // The list the economy's item service fetched and decoded once; a later items request is
    // answered from it.
    void UseItems(std::vector<MatchItemDto> items) { matchItems = std::move(items); }
    // The offline match: the items come from local data and purchases succeed locally.
    void UseMockedItems(std::vector<MatchItemDto> items);
    // A consumer of the offline match over items in the main server's reply shape; the
    // currencies' images come from the items.
    static std::shared_ptr<InGameItemConsumer> Mocked(const Foundation::Json& items);

    std::string GetMatchUuid() const;
    const MatchItemDto* GetExtraSpeachMatchItem() const;
    float GetExtraSpeechTimeAmount() const override;
    int GetExtraSpeechPurchaseLimit() const override;
    int GetCurrentExtraTimeCostAmount(int currencyID) const;
    const std::optional<std::vector<MatchItemDto>>& GetMatchItemsDatas() const { return matchItems; }
    const Foundation::CurrenciesImageConfig& GetCurrenciesImageConfig() const { return currenciesImageConfig; }
    void UpdateNumberOfExtraTimePurchase(int count);
    int PurchasedExtraTimeCount() const;

private:
    std::optional<std::vector<MatchItemDto>> matchItems;
    bool mocked_ = false;
    std::shared_ptr<MatchItemPurchasingRequest> inFlight_;
    std::shared_ptr<GetMatchItemsDataRequest> itemsRequest_;
};

}  // namespace BoardGame::Kovra::Screen
