/*
 * Turns the server's event, ticket and winner replies into the records the live-ops screens use.
 * The reply constructors at the end check the outer shape of a reply and pass its elements to the
 * extractors, which build one record at a time. An event is strict: it is serialised to text,
 * parsed again and bound key by key, and a mistyped key throws LiveOpsReplyError. Tickets and
 * winners are read straight through JsonNode getters. An event without a match type is no error
 * for the extractor; its two callers decide what that means for their reply.
 */
#include "meta/engagement/liveops/LiveOpsData.h"

#include <algorithm>

#include "foundation/JsonSerializer.h"
#include "platform/core/Debug.h"

namespace Features::LayerThree::Leaderboard::Data_structures {

namespace {

using Foundation::Json;
using Foundation::JsonNode;
using S = Foundation::JsonSerializer;

// One keyed property: absent keeps the default, present and mistyped fails the reply.
template <typename T>
void Bind(const Json& object, const char* key, T& out) {
    if (!object.is_object()) return;
    const auto it = object.find(key);
    // An explicit null counts as absent, so the default in out survives both cases.
    if (it == object.end() || it->is_null()) return;
    if (!S::ReadOptional(object, key, out)) throw LiveOpsReplyError(std::string("[LiveOps]: the event's \"") + key + "\" is mistyped");
}

// Turns a parse failure into LiveOpsReplyError, so broken text and mistyped keys reach the caller
// as the same exception type.
Json Deserialise(const std::string& text) {
    auto parsed = S::Parse(text);
    if (!parsed) throw LiveOpsReplyError("[LiveOps]: an event text could not be read: " + parsed.error);
    return *parsed.value;
}

// A missing or null list gives no coefficients, but one bad entry throws and discards the entries
// read before it.
std::vector<LiveOpsCoefficientsData> ReadCoefficients(const Json& event) {
    std::vector<LiveOpsCoefficientsData> list;
    const auto it = event.find("coefficient");
    if (it == event.end() || it->is_null()) return list;
    if (!it->is_array()) throw LiveOpsReplyError("[LiveOps]: the event's \"coefficient\" is not a list");
    for (const auto& c : *it) {
        if (!c.is_object()) throw LiveOpsReplyError("[LiveOps]: a coefficient is not an object");
        // A fresh record per entry: a key missing here falls back to 0 instead of keeping the
        // previous entry's value.
        LiveOpsCoefficientsData d;
        Bind(c, "id", d.Id);
        Bind(c, "coefficient", d.CoefficientMultiplier);
        Bind(c, "cost", d.Cost);
        Bind(c, "cup", d.Cup);
        Bind(c, "reward", d.Reward);
        Bind(c, "special_currency", d.SpecialCurrency);
        Bind(c, "xp", d.Xp);
        list.push_back(d);
    }
    return list;
}

// The value of a key as text, "1" when absent.
std::string ImageIdOr1(const JsonNode& element, const char* key) {
    if (!element.ContainsKey(key)) return "1";
    return element[key].Value();
}

}  // namespace

Foundation::DateTime LiveOpsElement::StartInstant() const { return Foundation::Utility::GetDateTime(StartTime); }

// Both values are clamped before the addition, so the sum can't overflow and the end stops at max.
// A start at max with a duration of 10 is first pulled back to max - 10 and ends at max; a
// negative duration counts as 0, so the end equals the start.
Foundation::DateTime LiveOpsElement::EndInstant() const {
    const int64_t max = Foundation::Utility::MaxUnixSeconds();
    const int64_t span = std::clamp<int64_t>(Duration, 0, max);
    const int64_t end = std::clamp<int64_t>(StartTime, -max, max - span) + span;
    return Foundation::Utility::GetDateTime(end);
}

std::optional<LiveOpsElement> LiveOpsResponseDataExtractors::ExtractLiveOpsElement(const JsonNode& element) {
    if (!element.IsObject()) throw LiveOpsReplyError("[LiveOps]: an event is not an object");
    // The event is read from its own text, once per record it fills.
    const std::string text = element.ToJsonString();
    const Json event = Deserialise(text);
    LiveOpsElement e;
    Bind(event, "id", e.ID);
    Bind(event, "name", e.Name);
    Bind(event, "is_active", e.IsActive);
    Bind(event, "ticket_price", e.TicketPrice);
    Bind(event, "start_datetime", e.StartTime);
    Bind(event, "duration", e.Duration);
    Bind(event, "state", e.State);
    Bind(event, "introduction_image_url", e.IntroBannerLink);
    Bind(event, "introduction_text", e.IntroDescription);
    // A config or sponsorData that is missing or not an object is skipped and leaves its fields
    // empty; the strict check applies to the keys inside them.
    if (event.contains("config") && event["config"].is_object()) {
        const Json& c = event["config"];
        if (c.contains("sponsorData") && c["sponsorData"].is_object()) {
            const Json& s = c["sponsorData"];
            Bind(s, "url", e.Config.SponsorData.LinkUrl);
            Bind(s, "image_url", e.Config.SponsorData.ImageUrl);
            Bind(s, "description", e.Config.SponsorData.Description);
        }
        Bind(c, "icon_url", e.Config.IconUrl);
        Bind(c, "main_page_banner_url", e.Config.BannerLink);
        Bind(c, "show_tickets_button_label", e.Config.TicketBtnText);
        Bind(c, "tickets_page_footer_text", e.Config.LinkText);
        Bind(c, "tickets_page_footer_icon", e.Config.Icon);
        // Easy to mix up: BannerLinkUrl is the tickets page's banner picture, BannerLink above is
        // the main page's, and LinkUrl below is what the tickets footer opens.
        Bind(c, "tickets_page_banner_url", e.Config.BannerLinkUrl);
        Bind(c, "tickets_page_footer_url", e.Config.LinkUrl);
        Bind(c, "tickets_page_title", e.Config.Title);
        Bind(c, "ticket_introduction", e.Config.IntroText);
    }
    // Just the first match type is used. The leaderboard keys and coefficients are read after this
    // check, so an event left out here is not failed by mistakes in them.
    const JsonNode types = element["match_type"];
    if (!types.IsArray() || types.Count() == 0) {
        Platform::Debug::LogWarning("[LiveOps]: event " + std::to_string(e.ID) + " has no match type; left out");
        return std::nullopt;
    }
    const Json type = Deserialise(types[size_t(0)].ToJsonString());
    if (!type.is_object() || !e.MatchTypeData.FromJson(type))
        throw LiveOpsReplyError("[LiveOps]: the match type of event " + std::to_string(e.ID) + " could not be read");
    const Json board = Deserialise(text);
    Bind(board, "leaderboard_sorting_key", e.LeaderboardData.SortingKey);
    Bind(board, "leaderboard_id", e.LeaderboardData.Id);
    LiveOpsCoefficientContainer container;
    container.Coefficients = ReadCoefficients(Deserialise(text));
    e.Coefficients = container.Coefficients;
    // Needs e.State bound above; an event without a "state" key keeps 0 and so becomes Upcoming.
    e.LiveOpsState = GetLiveOpsStateData(e.State);
    return e;
}

// Every number other than 0 and 2 means Active, so 1, 3 and -1 all open the playable page.
LiveOpsState LiveOpsResponseDataExtractors::GetLiveOpsStateData(int state) {
    if (state == 0) return LiveOpsState::Upcoming;
    if (state == 2) return LiveOpsState::Finished;
    return LiveOpsState::Active;
}

CosmeticProfileData LiveOpsResponseDataExtractors::GetCosmeticProfileDataModel(const JsonNode& element) {
    CosmeticProfileData c;
    // The avatar sits one level deeper than the other two, under "current".
    c.avatarId = element["avatar"].GetString("current");
    c.frameId = ImageIdOr1(element, "frame");
    c.namePlaqueId = ImageIdOr1(element, "nameplate");
    return c;
}

// The rank stays 0 here because one element doesn't know its place; GetAllLiveOpsWinnersResponse
// fills it in.
LeaderboardRowData LiveOpsResponseDataExtractors::ExtractLiveopsWinner(const JsonNode& element) {
    auto cosmetic = GetCosmeticProfileDataModel(element);
    cosmetic.profileName = element.GetString("profile_name");
    return LeaderboardRowData(element.GetInt("id"), element.GetInt("score"), cosmetic, element.GetString("profile_name"), 0);
}

LiveOpsTicketData LiveOpsResponseDataExtractors::ExtractLiveOpsTicketsData(const JsonNode& element) {
    // The last two arguments are both int, so swapping them would still compile.
    return LiveOpsTicketData(element.GetString("ticket"), element.GetInt("event_result"), element.GetInt("id"));
}

GetAllLiveOpsEventsResponse::GetAllLiveOpsEventsResponse(const JsonNode& reply) {
    if (!reply.IsObject()) throw LiveOpsReplyError("[LiveOps]: the events reply is not an object");
    // Strict as a whole: one unreadable event throws and fails the entire list, while an event
    // without a match type is merely skipped.
    for (const auto& e : reply.GetJsonArray("results"))
        if (auto element = LiveOpsResponseDataExtractors::ExtractLiveOpsElement(e)) liveOps.push_back(*element);
}

GetSpecificLiveOpsEventResponse::GetSpecificLiveOpsEventResponse(const JsonNode& reply) {
    auto element = LiveOpsResponseDataExtractors::ExtractLiveOpsElement(reply);
    // There is no list to leave the event out of, so the missing match type becomes an error here.
    if (!element) throw LiveOpsReplyError("[LiveOps]: the event has no match type");
    liveOps = *element;
}

GetSpecificLiveOpsTicketsResponse::GetSpecificLiveOpsTicketsResponse(const JsonNode& reply) {
    if (!reply.IsArray()) throw LiveOpsReplyError("[LiveOps]: the tickets reply is not a list");
    for (const auto& t : reply.Children()) tickets.push_back(LiveOpsResponseDataExtractors::ExtractLiveOpsTicketsData(t));
}

GetAllLiveOpsWinnersResponse::GetAllLiveOpsWinnersResponse(const JsonNode& reply) {
    // No winners is a normal outcome, so an invalid or empty reply leaves the list empty instead
    // of throwing.
    if (!reply.IsValid() || reply.Count() == 0) return;
    const auto& children = reply.Children();
    if (children.empty()) return;
    int rank = 1;
    // Winners come from the last child alone. They are numbered from 1 in reply order, which
    // Popup_LiveOpsMainPage::SortLiveOpsWinners later replaces with the order by cups.
    for (const auto& w : children.back().GetJsonArray("winners")) {
        auto row = LiveOpsResponseDataExtractors::ExtractLiveopsWinner(w);
        row.rank = rank++;
        unsortedWinners.push_back(row);
    }
}

}  // namespace Features::LayerThree::Leaderboard::Data_structures
