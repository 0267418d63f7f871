#pragma once
// What the random-match button offers: the normal match's entry cost, the player's cooldown
// per match type (the time until the next free match), paying to end it now, and the start of
// matchmaking. Each call gets its own completion; the received marks are per call.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/JsonSerializer.h"
#include "foundation/ServiceLocator.h"
#include "meta/matchmaking/MatchTypeData.h"
#include "server/GeneralPurposeMainServerRequest.h"

namespace Features::LayerThree::MatchJoinFlow {

struct MatchmakingEntryDTO {
    virtual ~MatchmakingEntryDTO() = default;
};

struct MatchMakingEntryCost : MatchmakingEntryDTO {
    int CostID = 0;
    int Amount = 0;
    int CurrencyId = 0;
    static MatchMakingEntryCost Default() {
        MatchMakingEntryCost c;
        c.CostID = 1;
        c.Amount = 100;
        c.CurrencyId = 1;
        return c;
    }
};

struct MatchmakingCooldownData : MatchmakingEntryDTO {
    struct MatchTypeData MatchTypeData;
    int64_t AvailableJoinTimeTimeStamp = 0;
    Foundation::DateTime AvailableJoinTime{};
    bool FromJson(const Json& j);
    void ToJson(Json& j) const;
    static MatchmakingCooldownData GenerateDefaultMatchmakingCooldownData();
};

// The profile reply's "matches_remaining_time"; entries that cannot be read are skipped.
struct MatchTypesCoolDownData {
    std::vector<MatchmakingCooldownData> MatchmakingCoolDownData;
    explicit MatchTypesCoolDownData(const Json& reply);
};

class MatchmakingCooldownDataRequest : public GeneralPurposeMainServerRequest<MatchTypesCoolDownData> {
public:
    explicit MatchmakingCooldownDataRequest(int playerId) : GeneralPurposeMainServerRequest(true), playerId_(playerId) {}
    std::string GetLink() override { return "/api/player/" + std::to_string(playerId_) + "/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override { Succeed(MatchTypesCoolDownData(response.ToJson())); }

protected:
    bool IsReplySensitive() const override { return true; }  // the own profile

private:
    int playerId_;
};

struct MatchMakingCoolDownRefresherRetriever {};

class MatchMakingCoolDownRefresherRequest : public GeneralPurposeMainServerRequest<MatchMakingCoolDownRefresherRetriever> {
public:
    explicit MatchMakingCoolDownRefresherRequest(int matchTypeId) : GeneralPurposeMainServerRequest(true), matchTypeId_(matchTypeId) {
        UseIdempotencyKey();  // one per press: a re-send is charged once
    }
    std::string GetLink() override { return "/api/match/type/" + std::to_string(matchTypeId_) + "/can_join/refresh_time/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    void ManageSucceedResponse(const Foundation::JsonNode&) override { Succeed({}); }

private:
    int matchTypeId_;
};

// The message popup of a player short of coins, with the shop's coin section behind "فروشگاه".
void ShowNotEnoughCreditPopup();

class MatchmakaingEntryDataService : public Foundation::IService {
public:
    // The normal match's cost (the id is not used).
    void GetEntryCost(int matchTypeId, std::function<void(MatchMakingEntryCost)> done) const;
};

class MatchmakingCooldownDataService : public Foundation::IService {
public:
    void GetCoolDownData(int playerId, int matchTypeId, std::function<void(MatchmakingCooldownData)> done) const;
};

class MatchmakingCooldownRefreshService : public Foundation::IService {
public:
    // done(true) after a refresh the server accepted; (false) otherwise.
    void RequestForRefreshCooldown(int matchTypeId, std::function<void(bool)> done = {}) const;
};

class MatchmakingEntryMatchMakeService : public Foundation::IService {
public:
    void RequestForMatchMaking() const;
};

// Registers the four services (each installer's log line).
void InstallMatchmakingEntryServices();

}  // namespace Features::LayerThree::MatchJoinFlow
