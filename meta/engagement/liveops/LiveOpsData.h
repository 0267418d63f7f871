#pragma once
// Live-ops events as the main server sends them, the readers of its event replies and the
// feature's four requests. An event is read from its own JSON text, key by key; a present key
// of the wrong type makes the reply unreadable (the request fails), and an event without a
// match type is left out with a warning.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/JsonNode.h"
#include "foundation/Utility.h"
#include "meta/engagement/leaderboard/LeaderboardData.h"
#include "meta/engagement/leaderboard/LeaderboardRequests.h"
#include "meta/matchmaking/MatchTypeData.h"

namespace Features::LayerThree::Leaderboard::Data_structures {

struct LiveOpsSponser {
    std::string LinkUrl, ImageUrl, Description;
};

struct Config {
    LiveOpsSponser SponsorData;
    std::string IconUrl, BannerLink, TicketBtnText, LinkText, Icon, BannerLinkUrl, LinkUrl, Title, IntroText;
};

struct LiveOpsCoefficientsData {
    int Id = 0, CoefficientMultiplier = 0, Cost = 0, Cup = 0, Reward = 0, SpecialCurrency = 0, Xp = 0;
};

struct LiveOpsCoefficientContainer {
    std::vector<LiveOpsCoefficientsData> Coefficients;
};

struct LiveOpsLeaderboardData {
    std::string SortingKey;
    int Id = 0;
};

struct LiveOpsTicketData {
    LiveOpsTicketData() = default;
    LiveOpsTicketData(std::string ticket, int eventResult, int id) : ticket(std::move(ticket)), eventResult(eventResult), id(id) {}
    std::string ticket;
    int eventResult = 0;
    int id = 0;
};

struct LiveOpsIntroData {};

enum class LiveOpsState { Upcoming = 0, Active = 1, Finished = 2 };

struct LiveOpsElement {
    int ID = 0;
    std::string Name;
    bool IsActive = false;
    int TicketPrice = 0;
    int64_t StartTime = 0;
    int64_t Duration = 0;
    struct Config Config;
    std::vector<LiveOpsCoefficientsData> Coefficients;
    int State = 0;
    LiveOpsLeaderboardData LeaderboardData;
    Data_structures::LiveOpsState LiveOpsState = Data_structures::LiveOpsState::Upcoming;
    LayerThree::MatchJoinFlow::MatchTypeData MatchTypeData;
    std::string IntroBannerLink;
    std::string IntroDescription;

    int GenerateMatchMakingSeed() const { return int(int64_t(ID) * 100); }
    // The event's start and end as UTC instants.
    Foundation::DateTime StartInstant() const;
    Foundation::DateTime EndInstant() const;
};

// A reply that does not fit the records (a string where a number belongs, say).
struct LiveOpsReplyError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class LiveOpsResponseDataExtractors {
public:
    // Nullopt when the event has no match type; throws LiveOpsReplyError on a mistyped key.
    static std::optional<LiveOpsElement> ExtractLiveOpsElement(const Foundation::JsonNode& element);
    static LiveOpsState GetLiveOpsStateData(int state);
    static LeaderboardRowData ExtractLiveopsWinner(const Foundation::JsonNode& element);
    static CosmeticProfileData GetCosmeticProfileDataModel(const Foundation::JsonNode& element);
    static LiveOpsTicketData ExtractLiveOpsTicketsData(const Foundation::JsonNode& element);
};

// ---- replies ----

struct GetAllLiveOpsEventsResponse {
    explicit GetAllLiveOpsEventsResponse(const Foundation::JsonNode& reply);
    const std::vector<LiveOpsElement>& GetLiveOpsEvents() const { return liveOps; }
    std::vector<LiveOpsElement> liveOps;
};

struct GetSpecificLiveOpsEventResponse {
    explicit GetSpecificLiveOpsEventResponse(const Foundation::JsonNode& reply);
    const LiveOpsElement& GetLiveOpsElement() const { return liveOps; }
    LiveOpsElement liveOps;
};

struct GetSpecificLiveOpsTicketsResponse {
    explicit GetSpecificLiveOpsTicketsResponse(const Foundation::JsonNode& reply);
    const std::vector<LiveOpsTicketData>& GetTickets() const { return tickets; }
    std::vector<LiveOpsTicketData> tickets;
};

struct GetAllLiveOpsWinnersResponse {
    explicit GetAllLiveOpsWinnersResponse(const Foundation::JsonNode& reply);
    const std::vector<LeaderboardRowData>& GetLiveOpsWinners() const { return unsortedWinners; }
    std::vector<LeaderboardRowData> unsortedWinners;
};

}  // namespace Features::LayerThree::Leaderboard::Data_structures

namespace Features::LayerThree::LiveOps {

using namespace Leaderboard::Data_structures;
template <class Reply>
using LiveOpsRequest = Leaderboard::LeaderboardRequest<Reply>;

namespace AllLiveOpsEvents {
class GetAllLiveOpsEventsRequest : public LiveOpsRequest<GetAllLiveOpsEventsResponse> {
    using Base = LiveOpsRequest<GetAllLiveOpsEventsResponse>;

public:
    GetAllLiveOpsEventsRequest() : Base(true, HTTPRequestType::GET, "/api/event/") {}
};
}  // namespace AllLiveOpsEvents

namespace SpecificLiveOpsEvent {
class GetSpecificLiveOpsEventRequest : public LiveOpsRequest<GetSpecificLiveOpsEventResponse> {
    using Base = LiveOpsRequest<GetSpecificLiveOpsEventResponse>;

public:
    explicit GetSpecificLiveOpsEventRequest(const std::string& id)
        : Base(true, HTTPRequestType::GET, "/api/event/" + Core::Authentication::RouteSegment(id) + "/") {}
};
class GetSpecificLiveOpsTicketsRequest : public LiveOpsRequest<GetSpecificLiveOpsTicketsResponse> {
    using Base = LiveOpsRequest<GetSpecificLiveOpsTicketsResponse>;

public:
    explicit GetSpecificLiveOpsTicketsRequest(const std::string& id)
        : Base(true, HTTPRequestType::GET, "/api/event/" + Core::Authentication::RouteSegment(id) + "/tickets/") {}
};
}  // namespace SpecificLiveOpsEvent

namespace AllLiveOpsWinners {
class GetAllLiveOpsWinnersRequest : public LiveOpsRequest<GetAllLiveOpsWinnersResponse> {
    using Base = LiveOpsRequest<GetAllLiveOpsWinnersResponse>;

public:
    explicit GetAllLiveOpsWinnersRequest(int eventID)
        : Base(true, HTTPRequestType::GET, "/api/event/" + std::to_string(eventID) + "/results") {}
};
}  // namespace AllLiveOpsWinners

}  // namespace Features::LayerThree::LiveOps
