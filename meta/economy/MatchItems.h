#pragma once
// The in-match items: emotes and extra speech time, each with a use limit per match and a price
// per tier (the n-th use in a match pays tier n), payable with one coupon instead. The entities,
// the container of the current items, the feasibility check and the consumer that pays, counts
// and notifies; the services; the adapter from the item list.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ServiceLocator.h"
#include "match/screen/InGameItemConsumer.h"
#include "meta/economy/PlayerAssets.h"

namespace Tarvesk::InMatchItem::Runtime::Domain::Entities::Application {
using Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Entities::Application::CurrencyReadAccess;
enum class MatchItemType { ExtraSpeechTime = 0, Emote = 1 };

class ConsumableMatchItemCost {
public:
    virtual ~ConsumableMatchItemCost() = default;
    // Its name is the price's currency, its amount the price.
    virtual std::shared_ptr<CurrencyReadAccess> GetCurrency() const = 0;
    virtual int GetIndex() const = 0;
};
using CostPtr = std::shared_ptr<ConsumableMatchItemCost>;

class ConsumableMatchItem {
public:
    virtual ~ConsumableMatchItem() = default;
    virtual int GetID() const = 0;
    virtual std::string GetName() const = 0;
    virtual MatchItemType GetMatchItemType() const = 0;
};
class ConsumableMatchItemReadAccess : public virtual ConsumableMatchItem {
public:
    virtual std::shared_ptr<CurrencyReadAccess> GetCouponCurrencyReadAccess() const = 0;
    virtual bool CanConsume() const = 0;
    virtual CostPtr GetCurrentBaseCost() const = 0;  // none when the tier has no cost
    virtual CostPtr GetCurrentCost(const std::string& currencyName) const = 0;
    virtual int UsageCount() const = 0;
};
class ConsumableMatchItemWriteAccess : public virtual ConsumableMatchItem {
public:
    virtual void Consume() = 0;
    // The server's count of this item in the current match (a reply's purchase number).
    virtual void SetUsageCount(int count) = 0;
};
}  // namespace Tarvesk::InMatchItem::Runtime::Domain::Entities::Application

namespace Tarvesk::InMatchItem::Runtime::Domain::Entities::Main {
using namespace Tarvesk::InMatchItem::Runtime::Domain::Entities::Application;

class ConsumableMatchItemCostImplementation : public ConsumableMatchItemCost {
public:
    ConsumableMatchItemCostImplementation(std::shared_ptr<CurrencyReadAccess> currency, int index)
        : _currency(std::move(currency)), _index(index) {}
    std::shared_ptr<CurrencyReadAccess> GetCurrency() const override { return _currency; }
    int GetIndex() const override { return _index; }

private:
    std::shared_ptr<CurrencyReadAccess> _currency;
    int _index;
};

// What the emote and the extra speech time share; they differ in the tier of an unlimited
// item and in how a cost's currency name is compared.
class MatchItemImplementation : public ConsumableMatchItemReadAccess, public ConsumableMatchItemWriteAccess {
public:
    MatchItemImplementation(int id, std::string name, MatchItemType type, int usageCount, std::vector<CostPtr> costs,
                            int usageLimitationCount, std::shared_ptr<CurrencyReadAccess> coupon)
        : _id(id), _name(std::move(name)), _matchItemType(type), _usageCount(usageCount), _costs(std::move(costs)),
          _usageLimitationCount(usageLimitationCount), _coupon(std::move(coupon)) {}
    std::shared_ptr<CurrencyReadAccess> GetCouponCurrencyReadAccess() const override { return _coupon; }
    bool CanConsume() const override { return _usageLimitationCount == 0 || _usageCount < _usageLimitationCount; }
    CostPtr GetCurrentBaseCost() const override;
    CostPtr GetCurrentCost(const std::string& currencyName) const override;
    int GetID() const override { return _id; }
    std::string GetName() const override { return _name; }
    MatchItemType GetMatchItemType() const override { return _matchItemType; }
    void Consume() override { ++_usageCount; }
    void SetUsageCount(int count) override { _usageCount = count < 0 ? 0 : count; }
    int UsageCount() const override { return _usageCount; }
    std::vector<CostPtr> GetCosts(int costIndex) const;
    std::vector<CostPtr> GetCurrentCosts() const { return GetCosts(_usageCount + 1); }
    int Limit() const { return _usageLimitationCount; }

protected:
    virtual int TierOf(int costIndex) const { return costIndex; }
    virtual bool SameCurrency(const std::string& a, const std::string& b) const { return a == b; }
    int CalculateLastCostIndex() const;

    int _id;
    std::string _name;
    MatchItemType _matchItemType;
    int _usageCount;
    std::vector<CostPtr> _costs;
    int _usageLimitationCount;
    std::shared_ptr<CurrencyReadAccess> _coupon;
};

class EmoteImplementation : public MatchItemImplementation {
public:
    EmoteImplementation(int id, std::string name, int usageCount, std::vector<CostPtr> costs, int limit,
                        std::shared_ptr<CurrencyReadAccess> coupon)
        : MatchItemImplementation(id, std::move(name), MatchItemType::Emote, usageCount, std::move(costs), limit,
                                  std::move(coupon)) {}
    // An unlimited emote always costs its last tier.
    int SetIndexToLastIfNeeded(int costIndex) const { return _usageLimitationCount == 0 ? CalculateLastCostIndex() : costIndex; }

protected:
    int TierOf(int costIndex) const override { return SetIndexToLastIfNeeded(costIndex); }
    bool SameCurrency(const std::string& a, const std::string& b) const override;
};

class ExtraSpeechTimeImplementation : public MatchItemImplementation {
public:
    ExtraSpeechTimeImplementation(int id, std::string name, int extraTimeAmount, int usageCount, std::vector<CostPtr> costs,
                                  int limit, std::shared_ptr<CurrencyReadAccess> coupon)
        : MatchItemImplementation(id, std::move(name), MatchItemType::ExtraSpeechTime, usageCount, std::move(costs), limit,
                                  std::move(coupon)),
          _extraTimeAmount(extraTimeAmount) {}
    int ExtraTimeAmount() const { return _extraTimeAmount; }

private:
    int _extraTimeAmount;
};
using ItemPtr = std::shared_ptr<MatchItemImplementation>;
}  // namespace Tarvesk::InMatchItem::Runtime::Domain::Entities::Main

namespace Tarvesk::InMatchItem::Runtime::Domain::UseCases::Main {
using namespace Tarvesk::InMatchItem::Runtime::Domain::Entities::Main;
namespace WalletPorts = Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Ports;

class MatchItemConsumeNotifierOutputPort {
public:
    virtual ~MatchItemConsumeNotifierOutputPort() = default;
    // `currency` is the one paid with (a coupon or the cost's currency).
    virtual void NotifyConsumingMatchItem(const ConsumableMatchItem& item, const CurrencyReadAccess& currency,
                                          const std::string& matchId) = 0;
};

class MatchItemContainer {
public:
    void InitializeMatchItems(std::vector<ItemPtr> items) { _consumableMatchItems = std::move(items); }
    void SetConsumableMatchItems(std::vector<ItemPtr> items) { InitializeMatchItems(std::move(items)); }
    ItemPtr FindConsumableMatchItem(const std::string& name) const;  // any case
    std::shared_ptr<ConsumableMatchItemReadAccess> RetrieveMatchItemWithReadAccess(const std::string& name) const {
        return FindConsumableMatchItem(name);
    }
    std::vector<std::shared_ptr<ConsumableMatchItemReadAccess>> RetrieveMatchItemsWithReadAccess(MatchItemType type) const;
    std::shared_ptr<ConsumableMatchItemWriteAccess> RetrieveMatchItemWithWriteAccess(const std::string& name) const {
        return FindConsumableMatchItem(name);
    }
    // Counts are per match: a match id other than the last one seen sets every count to 0.
    void EnterMatch(const std::string& matchId);
    const std::string& CurrentMatch() const { return _matchId; }

private:
    std::vector<ItemPtr> _consumableMatchItems;
    std::string _matchId;
};

class MatchItemConsumeFeasibilityChecker {
public:
    explicit MatchItemConsumeFeasibilityChecker(const MatchItemContainer* container) : _container(container) {}
    bool CanConsume(const std::string& name) const;

private:
    const MatchItemContainer* _container;
};

// Pays (one coupon when held, else the current tier's price), counts and notifies, only when
// it paid, and never outside a match.
class MatchItemConsumer {
public:
    MatchItemConsumer(MatchItemContainer* container, const MatchItemConsumeFeasibilityChecker* checker,
                      WalletPorts::WalletWithdrawerInputPort* withdrawer, MatchItemConsumeNotifierOutputPort* notifier,
                      const WalletPorts::ReadableCurrencyRetrieverInputPort* currencies,
                      const WalletPorts::WalletEnoughCurrencyCheckerInputPort* enough, std::function<std::string()> matchId)
        : _container(container), _checker(checker), _withdrawer(withdrawer), _notifier(notifier), _currencies(currencies),
          _enough(enough), _matchId(std::move(matchId)) {}
    bool Consume(const std::string& matchItemName, const std::string& currencyName);
    bool Consume(const std::string& matchItemName);

private:
    bool Pay(const std::string& matchItemName, const std::function<CostPtr(const MatchItemImplementation&)>& cost);
    MatchItemContainer* _container;
    const MatchItemConsumeFeasibilityChecker* _checker;
    WalletPorts::WalletWithdrawerInputPort* _withdrawer;
    MatchItemConsumeNotifierOutputPort* _notifier;
    const WalletPorts::ReadableCurrencyRetrieverInputPort* _currencies;
    const WalletPorts::WalletEnoughCurrencyCheckerInputPort* _enough;
    std::function<std::string()> _matchId;
};
}  // namespace Tarvesk::InMatchItem::Runtime::Domain::UseCases::Main

namespace Features::MatchItem::Controllers::Runtime {
namespace Domain = Tarvesk::InMatchItem::Runtime::Domain;
using Domain::Entities::Main::ItemPtr;

class ConsumableMatchItemAdapter {
public:
    // An unparsable type name is extra speech time; an item without costs has no tier.
    static Domain::Entities::Application::MatchItemType ConvertMatchItemType(const std::string& name);
    static std::vector<ItemPtr> Convert(const std::vector<BoardGame::Kovra::Screen::MatchItemDto>& dtos);
};

// The ten items of scenes run without the main server.
std::vector<ItemPtr> MockedMatchItems();

}  // namespace Features::MatchItem::Controllers::Runtime
