#pragma once
// The three main-server calls of the random-match road (match types, may I join, may I
// rejoin) and the can-join / can-rejoin reply record.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/JsonSerializer.h"
#include "meta/matchmaking/MatchTypeData.h"
#include "server/GeneralPurposeMainServerRequest.h"

namespace Features::LayerThree::MatchJoinFlow {

// The servers of a can-join or can-rejoin reply. `allowed` is canJoin or canRejoin.
struct CanJoinResponseData {
    bool canJoin = false;
    std::string nakamaIP;
    std::string nakamaServerKey;
    int nakamaPort = 0;
    std::string scheme;
    bool vivoxActive = false;
    std::string nakamaMatchmakingQuery;
    std::string vivoxServerURI = "~", vivoxIssuer = "~", vivoxDomain = "~", vivoxSecretKey = "~";
    bool photonVoiceActive = false;
    std::string photonVoiceUrl = "~";
    int photonVoicePort = 0;
    int64_t deadline = 0;
    // Why a reply with "servers" was refused (a bad port, say); empty otherwise.
    std::string refusal;

    CanJoinResponseData() = default;
    // Never throws. A "you_are_blocked" error body stores its un-block time in UnBlockTime.
    explicit CanJoinResponseData(const Json& reply);
    // Parses raw text (a failure body may be "timeout" or no JSON at all).
    static CanJoinResponseData FromText(const std::string& text);
};

struct CanRejoinResponseData : CanJoinResponseData {
    CanRejoinResponseData() = default;
    explicit CanRejoinResponseData(const Json& reply);
    bool canRejoin() const { return canJoin; }
};

// The reply with every credential's value replaced, for the log.
Json MaskSecrets(const Json& reply);
// Writes the reply's server settings to the data fields (keys only for this session).
void CacheServerSettings(const CanJoinResponseData& reply);
// The match id the main server knows: every ".nakama-node-1" removed.
std::string CleanMatchId(std::string rawId);

class GetMatchTypesRequest : public GeneralPurposeMainServerRequest<GetMatchTypesResponseData> {
public:
    GetMatchTypesRequest() : GeneralPurposeMainServerRequest(true) {}
    std::string GetLink() override { return "/api/match/type/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;
};

class CanJoinRequest : public GeneralPurposeMainServerRequest<CanJoinResponseData> {
public:
    explicit CanJoinRequest(int matchTypeID) : GeneralPurposeMainServerRequest(true), matchTypeID_(matchTypeID) {}
    std::string GetLink() override { return "/api/match/type/" + std::to_string(matchTypeID_) + "/can_join/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;

protected:
    bool IsReplySensitive() const override { return true; }

private:
    int matchTypeID_;
};

class CanRejoinRequest : public GeneralPurposeMainServerRequest<CanRejoinResponseData> {
public:
    explicit CanRejoinRequest(std::string lastMatchID)
        : GeneralPurposeMainServerRequest(true), lastMatchID_(std::move(lastMatchID)) {}
    std::string GetLink() override { return "/api/match/" + lastMatchID_ + "/re_join/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;

protected:
    bool IsReplySensitive() const override { return true; }

private:
    std::string lastMatchID_;
};

}  // namespace Features::LayerThree::MatchJoinFlow
