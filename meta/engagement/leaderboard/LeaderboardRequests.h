/*
 * Ties each leaderboard endpoint to the reply type it is read into, so a caller chooses the data
 * by the request class it constructs. The constructors fix method and path; only the two requests
 * for a specific board take an id.
 */
#pragma once
// The leaderboard's main-server requests: GET with the bearer token, no body.
#include <string>

#include "meta/engagement/leaderboard/LeaderboardData.h"
#include "meta/startup/AccountRequests.h"

namespace Features::LayerThree::Leaderboard {

template <class Reply>
using LeaderboardRequest = Core::Authentication::AccountRequest<Reply>;

class GetLeaderboardTypesRequest : public LeaderboardRequest<GetLeaderboardTypesResponseData> {
    using Base = LeaderboardRequest<GetLeaderboardTypesResponseData>;

public:
    GetLeaderboardTypesRequest() : Base(true, HTTPRequestType::GET, "/api/leaderboard/") {}
};

class GetSpecificLeaderBoardDataRequest : public LeaderboardRequest<GetSpecificLeaderBoardDataResponseData> {
    using Base = LeaderboardRequest<GetSpecificLeaderBoardDataResponseData>;

public:
    // The id becomes a path segment: 7 gives /api/leaderboard/7/. Each path in these requests ends
    // in a slash.
    explicit GetSpecificLeaderBoardDataRequest(int leaderBoardTypeId)
        : Base(true, HTTPRequestType::GET, "/api/leaderboard/" + std::to_string(leaderBoardTypeId) + "/") {}
};

class GetSpecificLeaderBoardDataHistoryRequest : public LeaderboardRequest<GetSpecificLeaderBoardDataHistoryResponseData> {
    using Base = LeaderboardRequest<GetSpecificLeaderBoardDataHistoryResponseData>;

public:
    // Extends the path of the current rows by one segment, so board 7 gives
    // /api/leaderboard/7/history/.
    explicit GetSpecificLeaderBoardDataHistoryRequest(int leaderBoardTypeId)
        : Base(true, HTTPRequestType::GET, "/api/leaderboard/" + std::to_string(leaderBoardTypeId) + "/history/") {}
};

class TotalLeaderboardRetrieverRequest : public LeaderboardRequest<TotalLeaderboardRetrieverResponse> {
    using Base = LeaderboardRequest<TotalLeaderboardRetrieverResponse>;

public:
    // Takes no id, since the word total stands where the other paths have the number.
    TotalLeaderboardRetrieverRequest() : Base(true, HTTPRequestType::GET, "/api/leaderboard/total/") {}
};

}  // namespace Features::LayerThree::Leaderboard
