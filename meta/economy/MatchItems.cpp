/*
 * Holds the rules for using an item in a match: which cost tier applies, whether the limit allows
 * another use, and how a use is paid, counted and reported. The consumer finds the item in the
 * container, resets counts if the match changed, checks the limit, withdraws a coupon or the
 * tier's price, then counts and notifies. The adapter builds the items from decoded data, and the
 * container shares them by pointer, so a count changed through one access is seen through the
 * others.
 */
#include "meta/economy/MatchItems.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Debug.h"

namespace {

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

namespace Tarvesk::InMatchItem::Runtime::Domain::Entities::Main {

// Gives 0 when there are no costs.
int MatchItemImplementation::CalculateLastCostIndex() const {
    int last = 0;
    for (const auto& c : _costs) last = std::max(last, c->GetIndex());
    return last;
}

// With costs at tiers 1, 2 and 3 and one use made, the current index is 2, so a limited item gets
// the tier 2 costs. An unlimited emote gets tier 3 whatever its count. A tier may hold several
// costs, one per currency for instance, or none, which gives an empty list.
std::vector<CostPtr> MatchItemImplementation::GetCosts(int costIndex) const {
    const int tier = TierOf(costIndex);
    std::vector<CostPtr> out;
    for (const auto& c : _costs)
        if (c->GetIndex() == tier) out.push_back(c);
    return out;
}

// The base cost is the tier's first in list order, not its cheapest.
CostPtr MatchItemImplementation::GetCurrentBaseCost() const {
    auto costs = GetCurrentCosts();
    return costs.empty() ? nullptr : costs.front();
}

CostPtr MatchItemImplementation::GetCurrentCost(const std::string& currencyName) const {
    for (const auto& c : GetCurrentCosts())
        if (SameCurrency(c->GetCurrency()->GetName(), currencyName)) return c;
    return nullptr;
}

// Emotes ignore case here, so "Coin" matches "coin"; the base class, and with it extra speech
// time, needs an exact match.
bool EmoteImplementation::SameCurrency(const std::string& a, const std::string& b) const { return Lower(a) == Lower(b); }

}  // namespace Tarvesk::InMatchItem::Runtime::Domain::Entities::Main

namespace Tarvesk::InMatchItem::Runtime::Domain::UseCases::Main {

// If two names differ only in case, the first in the list wins.
ItemPtr MatchItemContainer::FindConsumableMatchItem(const std::string& name) const {
    const std::string wanted = Lower(name);
    for (const auto& item : _consumableMatchItems)
        if (Lower(item->GetName()) == wanted) return item;
    return nullptr;
}

std::vector<std::shared_ptr<ConsumableMatchItemReadAccess>> MatchItemContainer::RetrieveMatchItemsWithReadAccess(MatchItemType type) const {
    std::vector<std::shared_ptr<ConsumableMatchItemReadAccess>> out;
    for (const auto& item : _consumableMatchItems)
        if (item->GetMatchItemType() == type) out.push_back(item);
    return out;
}

void MatchItemContainer::EnterMatch(const std::string& matchId) {
    // Staying in the same match must keep the counts, as this is called before each payment.
    if (matchId == _matchId) return;
    _matchId = matchId;
    for (const auto& item : _consumableMatchItems) item->SetUsageCount(0);
}

// An unknown name cannot be consumed. Only the use limit is checked here; the money is checked
// when paying.
bool MatchItemConsumeFeasibilityChecker::CanConsume(const std::string& name) const {
    auto item = _container->FindConsumableMatchItem(name);
    return item && item->CanConsume();
}

bool MatchItemConsumer::Pay(const std::string& matchItemName, const std::function<CostPtr(const MatchItemImplementation&)>& cost) {
    auto item = _container->FindConsumableMatchItem(matchItemName);
    if (!item) return false;
    const std::string matchId = _matchId ? _matchId() : std::string();
    if (matchId.empty()) {
        // A use outside a match has nowhere to be reported: refused before anything is paid.
        Platform::Debug::LogError("[MatchItem]: " + matchItemName + " consumed outside a match; refused");
        return false;
    }
    // This must come before the limit check: an item used 3 of 3 times in the last match would
    // otherwise be refused in the new one.
    _container->EnterMatch(matchId);
    if (!_checker->CanConsume(matchItemName)) return false;
    std::shared_ptr<CurrencyReadAccess> paid;
    int price = 0;
    auto coupon = item->GetCouponCurrencyReadAccess();
    // A held coupon goes first, even when the caller named a currency; the cost is not looked up
    // then. Without a coupon, a tier with no matching cost ends the attempt before any withdrawal.
    if (coupon && _enough->DoIHaveEnoughCurrency(coupon->GetName(), 1)) {
        paid = coupon;
        price = 1;
    } else if (auto c = cost(*item)) {
        paid = c->GetCurrency();
        price = paid->GetAmount();
    } else {
        return false;
    }
    // A use is counted and reported only when it was paid.
    if (!_withdrawer->Withdraw(paid->GetName(), price)) return false;
    // Counting comes after the cost was chosen, because it moves the item to its next tier: the
    // first use pays tier 1 at count 0, then the count becomes 1 and the next use looks at tier 2.
    item->Consume();
    // The notice names the currency paid with, by the wallet's id when it knows it.
    auto held = _currencies ? _currencies->RetrieveCurrencyWithReadAccess(paid->GetName()) : nullptr;
    // An id of 0 from the wallet counts as unknown, and the item's own currency record is used
    // instead.
    if (_notifier) _notifier->NotifyConsumingMatchItem(*item, held && held->GetID() != 0 ? *held : *paid, matchId);
    return true;
}

bool MatchItemConsumer::Consume(const std::string& matchItemName, const std::string& currencyName) {
    return Pay(matchItemName, [&](const MatchItemImplementation& item) { return item.GetCurrentCost(currencyName); });
}

bool MatchItemConsumer::Consume(const std::string& matchItemName) {
    return Pay(matchItemName, [](const MatchItemImplementation& item) { return item.GetCurrentBaseCost(); });
}

}  // namespace Tarvesk::InMatchItem::Runtime::Domain::UseCases::Main

namespace Features::MatchItem::Controllers::Runtime {

using namespace Tarvesk::InMatchItem::Runtime::Domain::Entities::Main;
using Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Entities::Main::CurrencyImplementation;

MatchItemType ConsumableMatchItemAdapter::ConvertMatchItemType(const std::string& name) {
    return Lower(name) == "emote" ? MatchItemType::Emote : MatchItemType::ExtraSpeechTime;
}

std::vector<ItemPtr> ConsumableMatchItemAdapter::Convert(const std::vector<BoardGame::Kovra::Screen::MatchItemDto>& dtos) {
    std::vector<ItemPtr> items;
    for (const auto& d : dtos) {
        std::vector<CostPtr> costs;
        for (const auto& c : d.Costs) {
            // Only negative prices are skipped; a price of 0 is kept as a free cost. The item
            // itself is still added, even if no costs remain.
            if (c.PriceAmount < 0) {
                Platform::Debug::LogWarning("[MatchItem]: " + d.Name + ": a negative price was skipped");
                continue;
            }
            costs.push_back(std::make_shared<ConsumableMatchItemCostImplementation>(
                std::make_shared<CurrencyImplementation>(c.Currency.id, c.Currency.name, c.PriceAmount), c.Index));
        }
        std::shared_ptr<CurrencyReadAccess> coupon;
        if (d.ConsumableMatchItemToken)
            coupon = std::make_shared<CurrencyImplementation>(d.ConsumableMatchItemToken->id, d.ConsumableMatchItemToken->name, 1);
        // A limit of 0 means unlimited, so a negative one such as -1 also becomes unlimited.
        const int limit = std::max(0, d.UsageLimitationCount);
        if (ConvertMatchItemType(d.TypeName) == MatchItemType::Emote)
            items.push_back(std::make_shared<EmoteImplementation>(d.Id, d.Name, 0, std::move(costs), limit, coupon));
        else
            items.push_back(std::make_shared<ExtraSpeechTimeImplementation>(d.Id, d.Name, d.Amount, 0, std::move(costs), limit, coupon));
    }
    return items;
}

std::vector<ItemPtr> MockedMatchItems() {
    // Each call builds a fresh cost of 50 coins at tier 1, so the items share no cost objects.
    auto coinCost = [] {
        return std::vector<CostPtr>{std::make_shared<ConsumableMatchItemCostImplementation>(
            std::make_shared<CurrencyImplementation>(1, "coin", 50), 1)};
    };
    std::vector<ItemPtr> items;
    items.push_back(std::make_shared<ExtraSpeechTimeImplementation>(1, "speak10", 10, 0, coinCost(), 3,
                                                                    std::make_shared<CurrencyImplementation>(11, "speak10", 1)));
    const char* emotes[] = {"bomb", "egg", "heart", "pepper", "soda", "tomato", "kiss", "pizza", "boxing"};
    // The bound must equal the number of names above. The limit of 0 makes these emotes unlimited,
    // so their last tier, 1, applies to every use and the price stays at 50 coins. Each coupon
    // bears the emote's own name and id.
    for (int id = 0; id < 9; ++id)
        items.push_back(std::make_shared<EmoteImplementation>(id, emotes[id], 0, coinCost(), 0,
                                                              std::make_shared<CurrencyImplementation>(id, emotes[id], 1)));
    return items;
}

}  // namespace Features::MatchItem::Controllers::Runtime
