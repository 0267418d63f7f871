/*
 * Defines the requests for a match's players and for removing one of them, plus static helpers
 * that send them and report through callbacks. Each request builds its path from the match id
 * given at construction, and the base class calls the overrides for the link, the method, the body
 * and the reply. The lookup hands on raw JSON, which is parsed afterwards into player records; a
 * removal hands on only the fact that it succeeded.
 */
#pragma once
// Main-server calls about a running match: the players of its room (for a rejoin), and a
// player taken out by a kill or a kick.
#include <functional>
#include <string>
#include <vector>

#include "foundation/JsonSerializer.h"
#include "net/lobby/CustomMatch.h"
#include "server/GeneralPurposeMainServerRequest.h"

namespace Features::LayerThree::GameplayTools {

using EssentialServices::Network::RoomPlayerData;

// Parsed form of the room lookup's reply. The parsing constructor does all the work, and the
// default one gives an empty list.
class GetRoomPlayersInfoResponseData {
public:
    GetRoomPlayersInfoResponseData() = default;
    // Never throws: a reply without a readable "players" list gives an empty list; an element
    // that is not an object is skipped.
    explicit GetRoomPlayersInfoResponseData(const Foundation::Json& reply);
    // The reference is valid only as long as this object, so copy the list to keep it longer.
    const std::vector<RoomPlayerData>& GetRoomPlayersData() const { return roomPlayersProccessedData; }
    std::vector<RoomPlayerData> roomPlayersProccessedData;
};

// Empty on purpose as a success value: a removal has no data for its caller, but the request
// template needs a response type.
struct InGameKillResponseData {};
struct InGameKickResponseData {};

// Uses plain JSON as its response type, so that the caller can log the reply as received before
// parsing it.
class GetRoomPlayersInfoRequest : public GeneralPurposeMainServerRequest<Foundation::Json> {
public:
    explicit GetRoomPlayersInfoRequest(std::string matchID) : GeneralPurposeMainServerRequest(true), matchID_(std::move(matchID)) {
        SetHandleError(false);
    }
    // The id goes into the path unchanged, so it must already fit in a URL. Match id "42" gives
    // "/api/match/42/".
    std::string GetLink() override { return "/api/match/" + matchID_ + "/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override { Succeed(response.ToJson()); }

private:
    std::string matchID_;
};

// The kill and the kick: one shape, two paths.
class InGameRemoveRequest : public GeneralPurposeMainServerRequest<InGameKillResponseData> {
public:
    InGameRemoveRequest(std::string matchId, std::string playerUUID, std::string verb)
        : GeneralPurposeMainServerRequest(true), matchId_(std::move(matchId)), playerUUID_(std::move(playerUUID)), verb_(std::move(verb)) {
        SetHandleError(false);
    }
    // The verb is the last path segment: match "42" with "kick" gives "/api/match/42/kick/".
    std::string GetLink() override { return "/api/match/" + matchId_ + "/" + verb_ + "/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    // The player travels in the body and the match in the path, so both ids are needed to name the
    // target.
    void AddParametersToJsonObject(Foundation::JsonObject& body) override { body.Add("player_uuid", playerUUID_); }
    // The reply's content is ignored; reaching this point is the whole result.
    void ManageSucceedResponse(const Foundation::JsonNode&) override { Succeed({}); }

private:
    std::string matchId_, playerUUID_, verb_;
};

// Fixes only the verb. Being a type of its own lets the sending template pick the path by type.
class InGameKillRequest : public InGameRemoveRequest {
public:
    InGameKillRequest(std::string matchId, std::string playerUUID) : InGameRemoveRequest(std::move(matchId), std::move(playerUUID), "kill") {}
};
class InGameKickRequest : public InGameRemoveRequest {
public:
    InGameKickRequest(std::string matchId, std::string playerUUID) : InGameRemoveRequest(std::move(matchId), std::move(playerUUID), "kick") {}
};

// Stateless entry points. Each call builds its own request, so several may run at once without
// sharing anything here.
class GameplayRequestsAndResponses {
public:
    static void GetRoomPlayersData(const std::string& matchID, std::function<void(std::vector<RoomPlayerData>)> onSuccess,
                                   std::function<void()> onFail);
    static void SendKillRequest(const std::string& matchId, const std::string& playerUUID, std::function<void()> onSuccess,
                                std::function<void()> onFail);
    static void SendKickRequest(const std::string& matchId, const std::string& playerUUID, std::function<void()> onSuccess,
                                std::function<void()> onFail);
};

}  // namespace Features::LayerThree::GameplayTools
