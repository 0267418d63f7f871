#pragma once
// The in-match item feature: its set-up over the wallet, the item list from the main server
// (one fetch and one decoder for the domain and for the match screen's consumer), and the
// purchase notice of each use, kept in a small persistent outbox until the server answers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ServiceLocator.h"
#include "meta/economy/MatchItems.h"
#include "meta/economy/WalletFeature.h"

namespace Features::MatchItem::Controllers::Runtime {

namespace UseCases = Tarvesk::InMatchItem::Runtime::Domain::UseCases::Main;

// Where a use was paid from, for analytics: "Bought_In_Game", "Coupon" or "SomewhereElse".
std::string ExtractBoughtPlace(const std::string& currencyName);

// The notice of each paid use: one pending entry per use in the outbox (the preference store,
// rewritten atomically), each with its Idempotency-Key, sent until the server answers. Success
// sets that currency's total from "purchase_cost"."wallet_amount"; a refusal, or a notice lost
// after its tries, asks for a wallet refresh. What is still pending at the next start is sent
// again with its key, so the server charges once.
class MatchItemConsumerRequestHandlerImplementation : public UseCases::MatchItemConsumeNotifierOutputPort,
                                                      public std::enable_shared_from_this<MatchItemConsumerRequestHandlerImplementation> {
public:
    static constexpr int Tries = 3;
    void NotifyConsumingMatchItem(const Tarvesk::InMatchItem::Runtime::Domain::Entities::Application::ConsumableMatchItem& item,
                                  const Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Entities::Application::CurrencyReadAccess& currency,
                                  const std::string& matchId) override;
    // Sends every pending notice (at start).
    void ResendOutbox();
    size_t Pending() const;
    std::vector<std::string> sent;  // item names, for tools

private:
    void Send(const std::string& key, int tries);
};

class MockedMatchItemConsumerRequestHandlerImplementation : public UseCases::MatchItemConsumeNotifierOutputPort {
public:
    void NotifyConsumingMatchItem(const Tarvesk::InMatchItem::Runtime::Domain::Entities::Application::ConsumableMatchItem& item,
                                  const Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Entities::Application::CurrencyReadAccess& currency,
                                  const std::string& matchId) override;
};

class MatchItemConsumeService : public Foundation::IService {
public:
    explicit MatchItemConsumeService(UseCases::MatchItemConsumer* consumer) : consumer_(consumer) {}
    bool Consume(const std::string& item, const std::string& currency) { return consumer_->Consume(item, currency); }
    bool Consume(const std::string& item) { return consumer_->Consume(item); }

private:
    UseCases::MatchItemConsumer* consumer_;
};
class MatchItemConsumeFeasibilityCheckerService : public Foundation::IService {
public:
    explicit MatchItemConsumeFeasibilityCheckerService(const UseCases::MatchItemConsumeFeasibilityChecker* checker) : checker_(checker) {}
    bool CanConsume(const std::string& item) const { return checker_->CanConsume(item); }

private:
    const UseCases::MatchItemConsumeFeasibilityChecker* checker_;
};
class MatchItemRetrieverService : public Foundation::IService {
public:
    explicit MatchItemRetrieverService(UseCases::MatchItemContainer* container) : container_(container) {}
    UseCases::MatchItemContainer& Container() const { return *container_; }

private:
    UseCases::MatchItemContainer* container_;
};

// Loads the items: one fetch of "/v1/api/match/items", decoded once, given to the container and
// to the match screen's consumer when one is registered.
class MatchItemDataGetterRequestServiceImplementation : public Foundation::IService,
                                                        public std::enable_shared_from_this<MatchItemDataGetterRequestServiceImplementation> {
public:
    explicit MatchItemDataGetterRequestServiceImplementation(UseCases::MatchItemContainer* container) : container_(container) {}
    void SendMatchItemDataGetterRequest(std::function<void()> onSuccess, std::function<void()> onFailure);
    // The decoded list (a fetch's, or the offline asset's) to both.
    void Apply(const std::vector<BoardGame::Kovra::Screen::MatchItemDto>& items);

private:
    UseCases::MatchItemContainer* container_;
};

class MatchItemFeatureInitializer : public Foundation::IService,
                                    public Features::PlayerAssets::Wallet::WalletFeatureInitializingListener {
public:
    // matchId: the game server's current match id ("" outside a match).
    explicit MatchItemFeatureInitializer(std::function<std::string()> matchId, bool mocked = false);
    void OnInitialize() override { StartInitializingFeatures(); }
    void StartInitializingFeatures();
    void Uninstall();
    UseCases::MatchItemContainer& Container() { return container_; }
    UseCases::MatchItemConsumer& Consumer() { return *consumer_; }
    std::shared_ptr<MatchItemConsumerRequestHandlerImplementation> Handler() const { return handler_; }

protected:
    virtual void FillContainer() {}

private:
    bool mocked_;
    bool initialized_ = false;
    std::function<std::string()> matchId_;
    UseCases::MatchItemContainer container_;
    std::unique_ptr<UseCases::MatchItemConsumeFeasibilityChecker> checker_;
    std::unique_ptr<UseCases::MatchItemConsumer> consumer_;
    std::shared_ptr<MatchItemConsumerRequestHandlerImplementation> handler_;
    MockedMatchItemConsumerRequestHandlerImplementation mockedHandler_;
    std::vector<std::function<void()>> registered_;
};

// The offline set-up: the ten fixed items and a notifier that only logs.
class MockedMatchItemFeatureInitializer : public MatchItemFeatureInitializer {
public:
    explicit MockedMatchItemFeatureInitializer(std::function<std::string()> matchId)
        : MatchItemFeatureInitializer(std::move(matchId), true) {}

protected:
    void FillContainer() override { Container().InitializeMatchItems(MockedMatchItems()); }
};

}  // namespace Features::MatchItem::Controllers::Runtime
