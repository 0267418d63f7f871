/*
 * Turns leaderboard replies into records, and writes and reads those records as JSON. The reply
 * constructors share ReadTopPlayers, ReadOwnRank and the strict number reader Integer, and build
 * the player's own row partly from the reply and partly from stored profile fields.
 * GetSpecificLeaderBoardDataResponseData also spreads the reward ranges over the rows by rank. A
 * reply of the wrong overall shape throws, while a list entry that is not an object is skipped. In
 * the records' own JSON, a failed read gives null or a default row instead of an exception.
 */
#include "meta/engagement/leaderboard/LeaderboardData.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <stdexcept>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"

namespace Features::LayerThree::Leaderboard {

namespace {

namespace Fields = Foundation::DataFields;
using Foundation::Json;
using Foundation::JsonNode;

// Read in both directions, by ToString and by LeaderboardTypeNameFrom. A name added to the enum
// needs an entry here, or ToString gives "None" for it and its text is not recognised.
constexpr std::pair<LeaderboardTypeName, const char*> Names[] = {
    {LeaderboardTypeName::Weekly, "Weekly"},     {LeaderboardTypeName::Monthly, "Monthly"},
    {LeaderboardTypeName::Alltime, "Alltime"},   {LeaderboardTypeName::Daily, "Daily"},
    {LeaderboardTypeName::None, "None"},         {LeaderboardTypeName::LiveOps1, "LiveOps1"},
    {LeaderboardTypeName::LiveOps2, "LiveOps2"}, {LeaderboardTypeName::LiveOps3, "LiveOps3"},
    {LeaderboardTypeName::LiveOps4, "LiveOps4"}, {LeaderboardTypeName::LiveOps5, "LiveOps5"},
};

template <class Field>
auto Stored() {
    // A registered DataManager gives the value it holds. Without one, a temporary field reads its
    // persistent data, so the readers below also work before that service exists.
    if (auto d = Foundation::ServiceLocator::TryFind<Foundation::DataManager>()) return d->GetFieldOfType<Field>().value;
    Field field;
    field.ReadPersistentData();
    return field.value;
}

// A member as text whether the server sent a string or a number; empty when absent.
std::string Text(const JsonNode& node, std::string_view key) {
    if (!node.ContainsKey(key)) return "";
    return node[key].Value();
}

// The whole text must be one number that fits an int: "12" gives 12, while "", "12a" and
// "99999999999" give null.
std::optional<int> Integer(const std::string& text) {
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars does not accept a leading plus, so it is stepped over: "+10000" reads as 10000.
    if (begin != end && *begin == '+') ++begin;
    auto [p, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || p != end || begin == end) return std::nullopt;
    return value;
}

CosmeticProfileData StoredCosmetics(bool withNamePlaque) {
    CosmeticProfileData c;
    c.profileName = Stored<Fields::ProfileName>();
    c.avatarId = Stored<Fields::AvatarID>();
    c.frameId = Stored<Fields::FrameID>();
    // Without the flag, namePlaqueId keeps its default.
    if (withNamePlaque) c.namePlaqueId = Stored<Fields::NamePlaqueID>();
    return c;
}

Json CosmeticJson(const CosmeticProfileData& c) {
    return Json{{"profileName", c.profileName}, {"avatarId", c.avatarId}, {"frameId", c.frameId}, {"namePlaqueId", c.namePlaqueId}};
}

CosmeticProfileData CosmeticFrom(const Json& j) {
    CosmeticProfileData c;
    if (!j.is_object()) return c;
    Foundation::JsonSerializer::Read(j, "profileName", c.profileName);
    Foundation::JsonSerializer::Read(j, "avatarId", c.avatarId);
    Foundation::JsonSerializer::Read(j, "frameId", c.frameId);
    Foundation::JsonSerializer::Read(j, "namePlaqueId", c.namePlaqueId);
    return c;
}

// `present` tells whether the reply had a banner object; without one the returned record holds its
// defaults. The popup's texts and picture sit one level deeper, in "config", and stay at their
// defaults when that is absent.
LeaderBoardBannerData ReadBanner(const JsonNode& reply, bool& present) {
    LeaderBoardBannerData banner;
    const JsonNode board = reply["leaderboard"];
    present = board.ContainsKey("banner") && board["banner"].IsObject();
    if (!present) return banner;
    const JsonNode b = board["banner"];
    banner.bannerIsActive = b.GetBoolean("is_active");
    banner.bannerUrl = b.GetString("banner_url");
    banner.bannerImageUrl = b.GetString("banner_image_url");
    if (b.ContainsKey("config") && b["config"].IsObject()) {
        const JsonNode c = b["config"];
        banner.bannerPopupTitleText = c.GetString("title");
        banner.bannerPopupButtonText = c.GetString("button_text");
        banner.bannerPopupDescText = c.GetString("info");
        banner.bannerPopupImageUrl = c.GetString("banner_popup_image_url");
    }
    return banner;
}

}  // namespace

std::string ToString(LeaderboardTypeName name) {
    for (const auto& [n, text] : Names)
        if (n == name) return text;
    return "None";
}

std::optional<LeaderboardTypeName> LeaderboardTypeNameFrom(const std::string& text) {
    for (const auto& [n, t] : Names)
        if (text == t) return n;
    return std::nullopt;
}

// The match is exact, including case. The server's "Total" is Alltime here, and an unknown name
// becomes None, so the board is kept.
LeaderboardTypeName LeaderboardTypeNameFromServer(const std::string& serverName) {
    if (serverName == "Weekly Leaderboard") return LeaderboardTypeName::Weekly;
    if (serverName == "Monthly Leaderboard") return LeaderboardTypeName::Monthly;
    if (serverName == "Total Leaderboard") return LeaderboardTypeName::Alltime;
    if (serverName == "Daily Leaderboard") return LeaderboardTypeName::Daily;
    return LeaderboardTypeName::None;
}

// ---- records ----

std::string LeaderboardType::GetName() const {
    switch (name) {
        case LeaderboardTypeName::Weekly: return LeaderboardStaticTexts::Weekly;
        case LeaderboardTypeName::Monthly: return LeaderboardStaticTexts::Monthly;
        case LeaderboardTypeName::Alltime: return LeaderboardStaticTexts::Totally;
        case LeaderboardTypeName::Daily: return LeaderboardStaticTexts::Daily;
        default: return LeaderboardStaticTexts::Ranking;
    }
}

Json LeaderboardType::ToJson() const {
    using namespace std::chrono;
    // The name is written as its enum number, so renumbering the enum changes the meaning of JSON
    // written before. Times are whole seconds.
    return Json{{"typeId", typeId},
                {"leaderboardInstanceId", leaderboardInstanceId},
                {"name", int(name)},
                {"size", size},
                {"sortingKey", sortingKey},
                {"resetDate", duration_cast<seconds>(resetDate.time_since_epoch()).count()},
                {"resetTimeSpan", duration_cast<seconds>(resetTimeSpan).count()}};
}

std::optional<LeaderboardType> LeaderboardType::FromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    LeaderboardType t;
    int name = 4;
    int64_t reset = 0, span = 0;
    using S = Foundation::JsonSerializer;
    // These three are required; the fields read after them may be missing and then keep their
    // defaults.
    if (!S::Read(j, "typeId", t.typeId) || !S::Read(j, "name", name) || !S::Read(j, "resetDate", reset)) return std::nullopt;
    S::Read(j, "leaderboardInstanceId", t.leaderboardInstanceId);
    S::Read(j, "size", t.size);
    S::Read(j, "sortingKey", t.sortingKey);
    S::Read(j, "resetTimeSpan", span);
    // The number is checked before the cast to the enum, whose ten names take 0 to 9. A reset time
    // the clock cannot hold rejects the whole record, whereas a bad time span is just clamped.
    if (name < 0 || name > 9 || !Foundation::Utility::IsRepresentableUnixTime(reset)) return std::nullopt;
    t.name = LeaderboardTypeName(name);
    t.resetDate = Foundation::Utility::GetDateTime(reset);
    t.resetTimeSpan = std::chrono::seconds(std::clamp<int64_t>(span, 0, Foundation::Utility::MaxUnixSeconds()));
    return t;
}

LeaderboardRowData::LeaderboardRowData(int userId, int cupAmount, CosmeticProfileData cosmetic, std::string profileName, int rank)
    : userId(userId), cupAmount(cupAmount), profileName(std::move(profileName)), cosmeticProfileData(std::move(cosmetic)), rank(rank) {}

void LeaderboardRowData::SetRewardAmount(int coin, int gem, int avatar) {
    coinRewardAmount = coin;
    gemRewardAmount = gem;
    avatarRewardAmount = avatar;
}

Json LeaderboardRowData::ToJson() const {
    return Json{{"userId", userId},
                {"cupAmount", cupAmount},
                {"coinRewardAmount", coinRewardAmount},
                {"gemRewardAmount", gemRewardAmount},
                {"avatarRewardAmount", avatarRewardAmount},
                {"profileName", profileName},
                {"CosmeticProfileData", CosmeticJson(cosmeticProfileData)},
                {"rank", rank}};
}

// Does not fail: input that is not an object gives a default row, and a missing field keeps its
// default. The key "CosmeticProfileData" starts with a capital, as ToJson writes it.
LeaderboardRowData LeaderboardRowData::FromJson(const Json& j) {
    LeaderboardRowData r;
    if (!j.is_object()) return r;
    using S = Foundation::JsonSerializer;
    S::Read(j, "userId", r.userId);
    S::Read(j, "cupAmount", r.cupAmount);
    S::Read(j, "coinRewardAmount", r.coinRewardAmount);
    S::Read(j, "gemRewardAmount", r.gemRewardAmount);
    S::Read(j, "avatarRewardAmount", r.avatarRewardAmount);
    S::Read(j, "profileName", r.profileName);
    S::Read(j, "rank", r.rank);
    if (j.contains("CosmeticProfileData")) r.cosmeticProfileData = CosmeticFrom(j["CosmeticProfileData"]);
    return r;
}

// The reply to show before there is a real one: no rows, a zero row for the player with the name
// "0", and a banner that carries the default texts.
LeaderboardResponse LeaderboardResponse::Fresh() {
    LeaderboardResponse r;
    r.thisPlayerLeaderboardSingleRowData = LeaderboardRowData(0, 0, {}, "0", 0);
    LeaderBoardBannerData banner;
    banner.bannerPopupTitleText = LeaderboardStaticTexts::BannerTitle;
    banner.bannerPopupDescText = LeaderboardStaticTexts::BannerDescription;
    banner.bannerPopupButtonText = LeaderboardStaticTexts::BannerPopupButtonText;
    r.leaderBoardBannerData = banner;
    return r;
}

Json LeaderboardResponse::ToJson() const {
    Json rows = Json::array();
    for (const auto& row : leaderboardRowDatas) rows.push_back(row.ToJson());
    Json j{{"leaderboardRowDatas", rows}, {"thisPlayerLeaderboardSingleRowData", thisPlayerLeaderboardSingleRowData.ToJson()}};
    // Without a banner the key is left out, and FromJson then leaves the banner unset too.
    if (leaderBoardBannerData) {
        const auto& b = *leaderBoardBannerData;
        j["leaderBoardBannerData"] = Json{{"bannerIsActive", b.bannerIsActive},
                                          {"bannerUrl", b.bannerUrl},
                                          {"bannerImageUrl", b.bannerImageUrl},
                                          {"bannerPopupButtonText", b.bannerPopupButtonText},
                                          {"bannerPopupTitleText", b.bannerPopupTitleText},
                                          {"bannerPopupDescText", b.bannerPopupDescText},
                                          {"bannerPopupImageUrl", b.bannerPopupImageUrl}};
    }
    return j;
}

std::optional<LeaderboardResponse> LeaderboardResponse::FromJson(const Json& j) {
    // The row list is the one required part. An unreadable row inside it becomes a default row, so
    // the number of rows is kept.
    if (!j.is_object() || !j.contains("leaderboardRowDatas") || !j["leaderboardRowDatas"].is_array()) return std::nullopt;
    LeaderboardResponse r;
    for (const auto& row : j["leaderboardRowDatas"]) r.leaderboardRowDatas.push_back(LeaderboardRowData::FromJson(row));
    if (j.contains("thisPlayerLeaderboardSingleRowData"))
        r.thisPlayerLeaderboardSingleRowData = LeaderboardRowData::FromJson(j["thisPlayerLeaderboardSingleRowData"]);
    if (j.contains("leaderBoardBannerData") && j["leaderBoardBannerData"].is_object()) {
        const auto& b = j["leaderBoardBannerData"];
        LeaderBoardBannerData banner;
        using S = Foundation::JsonSerializer;
        S::Read(b, "bannerIsActive", banner.bannerIsActive);
        S::Read(b, "bannerUrl", banner.bannerUrl);
        S::Read(b, "bannerImageUrl", banner.bannerImageUrl);
        S::Read(b, "bannerPopupButtonText", banner.bannerPopupButtonText);
        S::Read(b, "bannerPopupTitleText", banner.bannerPopupTitleText);
        S::Read(b, "bannerPopupDescText", banner.bannerPopupDescText);
        S::Read(b, "bannerPopupImageUrl", banner.bannerPopupImageUrl);
        r.leaderBoardBannerData = banner;
    }
    return r;
}

// Sorts upwards by the order below, then reverses, so the result runs from the LiveOps boards
// through None, Alltime, Monthly and Weekly to Daily. The reversal also turns round boards of the
// same kind: Daily, Weekly A, Weekly B come out as Weekly B, Weekly A, Daily.
std::vector<LeaderboardType> SortLeaderboardTypesList(std::vector<LeaderboardType> types) {
    auto order = [](LeaderboardTypeName n) {
        switch (n) {
            case LeaderboardTypeName::Daily: return 0;
            case LeaderboardTypeName::Weekly: return 1;
            case LeaderboardTypeName::Monthly: return 2;
            case LeaderboardTypeName::Alltime: return 3;
            case LeaderboardTypeName::None: return 4;
            default: return 5;
        }
    };
    std::stable_sort(types.begin(), types.end(), [&](const LeaderboardType& a, const LeaderboardType& b) { return order(a.name) < order(b.name); });
    std::reverse(types.begin(), types.end());
    return types;
}

// Looks for the stored player id among the listed rows first. When it is not there, a past period
// falls back on the reply's own row, while the current period gets a row made from the stored
// profile with score 0 and rank -1.
LeaderboardRowData FindOwnRow(const LeaderboardResponse& reply, bool currentPeriod) {
    const std::string id = Stored<Fields::ID>();
    for (const auto& row : reply.leaderboardRowDatas)
        if (!id.empty() && std::to_string(row.userId) == id) return row;
    if (!currentPeriod) return reply.thisPlayerLeaderboardSingleRowData;
    return LeaderboardRowData(Integer(id).value_or(0), 0, StoredCosmetics(true), Stored<Fields::ProfileName>(), -1);
}

// ---- readers ----

GetLeaderboardTypesResponseData::GetLeaderboardTypesResponseData(const JsonNode& reply) {
    if (!reply.IsArray()) throw std::runtime_error("[LeaderboardManager]: the leaderboard types reply is not a list");
    for (const auto& e : reply.Children()) {
        if (!e.IsObject()) continue;
        const JsonNode kind = e["leaderboard_type"];
        LeaderboardType t;
        // Two ids are kept: typeId comes from the list entry itself, leaderboardInstanceId from
        // the "leaderboard_type" object inside it.
        t.typeId = e.GetInt("id");
        t.leaderboardInstanceId = kind.GetInt("id");
        t.sortingKey = kind.GetString("sorting_key");
        t.size = kind.GetInt("top_players_count");
        t.name = LeaderboardTypeNameFromServer(kind.GetString("name"));
        const int64_t start = e.GetLong("start_datetime");
        // A negative duration counts as zero, so a board does not end before it starts.
        const int64_t duration = std::max<int64_t>(0, kind.GetLong("duration"));
        // A century-long total board can end past the clock's reach: its end is the latest moment.
        const int64_t max = Foundation::Utility::MaxUnixSeconds();
        // The start is limited so that start plus duration stays within max. With max 100, start
        // 90 and duration 30, the start becomes 70 and the end 100. The duration is capped at 2 *
        // max because clamp needs its lower bound, -max, not to exceed its upper one: duration 250
        // counts as 200, both bounds are -100, and the end is again 100.
        t.resetDate = Foundation::Utility::GetDateTime(std::clamp(start, -max, max - std::min(duration, 2 * max)) + std::min(duration, 2 * max));
        t.resetTimeSpan = std::chrono::seconds(std::min(duration, Foundation::Utility::MaxUnixSeconds()));
        types.push_back(t);
    }
}

std::vector<LeaderboardRowData> ReadTopPlayers(const JsonNode& reply) {
    std::vector<LeaderboardRowData> rows;
    for (const auto& p : reply.GetJsonArray("top_players")) {
        if (!p.IsObject()) continue;
        CosmeticProfileData cosmetic;
        cosmetic.avatarId = p["avatar"].GetString("current");
        // Read through Text because the frame may come as a number or a string; the avatar id lies
        // in an object of its own.
        cosmetic.frameId = Text(p, "frame");
        cosmetic.profileName = p.GetString("profile_name");
        rows.emplace_back(p.GetInt("id"), p.GetInt("score"), cosmetic, p.GetString("profile_name"), p.GetInt("rank"));
    }
    return rows;
}

// Limits the records of one reply in total, not those of a single range.
constexpr size_t MaxRewardRanks = 100000;

// Expands each rank range into one record per rank: from_rank 4 and to_rank 6 give three records,
// ranks 4, 5 and 6, with the same amounts. A range whose end is below its start gives none.
std::vector<LeaderboardReward> ReadLeaderboardRewards(const JsonNode& reply) {
    std::vector<LeaderboardReward> rewards;
    for (const auto& r : reply.GetJsonArray("leaderboard_rewards")) {
        if (!r.IsObject()) continue;
        LeaderboardReward amounts;
        for (const auto& item : r["package"].GetJsonArray("items")) {
            std::string name = item["currency"].GetString("name");
            // The names are compared in lower case, so "Coin" and "coin" are the same. The
            // unsigned char parameter matters because tolower is undefined for negative values
            // other than EOF.
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            const int amount = item.GetInt("amount");
            // Amounts are set, not added: if a package lists the same currency twice, the later
            // item counts. Other currencies are ignored.
            if (name == "coin") amounts.coinRewardAmount = amount;
            else if (name == "gem") amounts.gemRewardAmount = amount;
            else if (name == "avatar") amounts.avatarRewardAmount = amount;
        }
        const int from = r.GetInt("from_rank"), to = r.GetInt("to_rank");
        // Bounded: a wild range from a server is cut short.
        for (int64_t rank = from; rank <= to && rewards.size() < MaxRewardRanks; ++rank) {
            LeaderboardReward one = amounts;
            one.rank = int(rank);
            rewards.push_back(one);
        }
    }
    return rewards;
}

// Gives the player's rank counted from 1, or -1 for no rank, which covers the noRank text, a
// missing or unreadable value and a negative number. With zeroBased, "0" becomes 1.
int ReadOwnRank(const JsonNode& reply, bool zeroBased, const char* noRank) {
    const std::string text = Text(reply, "player_rank");
    // Must come before the parsing, since a marker such as "+10000" would otherwise read as rank
    // 10000.
    if (text == noRank) return -1;
    auto value = Integer(text);
    if (!value || *value < 0) return -1;
    // The largest int is returned as it is, because adding one would overflow.
    if (zeroBased && *value < std::numeric_limits<int>::max()) return *value + 1;
    return *value;
}

GetSpecificLeaderBoardDataResponseData::GetSpecificLeaderBoardDataResponseData(const JsonNode& reply, bool history) {
    if (!reply.IsObject()) throw std::runtime_error("[LeaderboardManager]: the leaderboard reply is not an object");
    response.leaderboardRowDatas = ReadTopPlayers(reply);
    bool bannerPresent = false;
    response.leaderBoardBannerData = ReadBanner(reply, bannerPresent);
    const auto rewards = ReadLeaderboardRewards(reply);
    // A current board's reply counts the player's rank from zero, a history reply does not.
    const int ownRank = ReadOwnRank(reply, !history);
    int coin = 0, gem = 0, avatar = 0;
    const int n = int(response.leaderboardRowDatas.size());
    for (const auto& reward : rewards) {
        // Rewards for ranks beyond the number of listed rows are passed over, for the player's own
        // amounts as well. With 50 rows, a reward for rank 73 is not used.
        if (reward.rank < 1 || reward.rank > n) continue;
        // Rows are matched by their rank field, not their position, so players who share a rank
        // get the same reward. If two ranges cover a rank, the later one replaces the earlier.
        for (auto& row : response.leaderboardRowDatas)
            if (row.rank == reward.rank) row.SetRewardAmount(reward.coinRewardAmount, reward.gemRewardAmount, reward.avatarRewardAmount);
        if (reward.rank == ownRank) {
            coin = reward.coinRewardAmount;
            gem = reward.gemRewardAmount;
            avatar = reward.avatarRewardAmount;
        }
    }
    LeaderboardRowData own;
    // The own row carries -1 instead of the player's id; FindOwnRow therefore searches the listed
    // rows and uses this one as a fallback.
    own.userId = -1;
    own.rank = ownRank;
    own.profileName = Stored<Fields::ProfileName>();
    own.SetRewardAmount(coin, gem, avatar);
    // For a past period the cups come from the stored count and the name plaque is filled in. For
    // the current one the score comes from the reply, or is 0 when it is unreadable.
    if (history) {
        own.cupAmount = int(Stored<Fields::CupCount>());
        own.cosmeticProfileData = StoredCosmetics(true);
    } else {
        own.cupAmount = Integer(Text(reply, "player_score")).value_or(0);
        own.cosmeticProfileData = StoredCosmetics(false);
    }
    response.thisPlayerLeaderboardSingleRowData = own;
}

TotalLeaderboardRetrieverResponse::TotalLeaderboardRetrieverResponse(const JsonNode& reply) {
    if (!reply.IsObject()) throw std::runtime_error("[LeaderboardManager]: the total leaderboard reply is not an object");
    TopPlayers = ReadTopPlayers(reply);
    // On the total board ranks already start at 1, and the text "+10000" stands for no rank, so
    // PlayerRank is then -1.
    PlayerRank = ReadOwnRank(reply, false, "+10000");
    PlayerScore = Integer(Text(reply, "player_score")).value_or(0);
    // The rows are kept twice, in TopPlayers and in the common reply form that the other boards
    // use. No reward amounts or banner are read for this board.
    processedResponse.leaderboardRowDatas = TopPlayers;
    LeaderboardRowData own(-1, PlayerScore, StoredCosmetics(true), Stored<Fields::ProfileName>(), PlayerRank);
    processedResponse.thisPlayerLeaderboardSingleRowData = own;
}

}  // namespace Features::LayerThree::Leaderboard
