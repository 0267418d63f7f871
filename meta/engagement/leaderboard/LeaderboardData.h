#pragma once
// The leaderboard's records, its fixed texts and the readers of the main server's leaderboard
// replies (kinds, the current period, the last closed period and the all-time board).
// Missing keys read as their defaults and an own rank that is not a number reads as no rank
// (-1); only a reply whose root is not the expected list or object throws, which fails its
// request.
#include <optional>
#include <string>
#include <vector>

#include "foundation/JsonNode.h"
#include "foundation/JsonSerializer.h"
#include "foundation/Utility.h"
#include "meta/startup/AccountRequests.h"

namespace Features::LayerThree::Leaderboard {

using CosmeticProfileData = Core::Authentication::CosmeticProfileDataModel;

enum class LeaderboardTypeName {
    Weekly = 0,
    Monthly = 1,
    Alltime = 2,
    Daily = 3,
    None = 4,
    LiveOps1 = 5,
    LiveOps2 = 6,
    LiveOps3 = 7,
    LiveOps4 = 8,
    LiveOps5 = 9,
};
// The member's name as text ("Daily", "LiveOps2" ...).
std::string ToString(LeaderboardTypeName name);
std::optional<LeaderboardTypeName> LeaderboardTypeNameFrom(const std::string& text);
// The server's kind name ("Weekly Leaderboard" ...); None for any other.
LeaderboardTypeName LeaderboardTypeNameFromServer(const std::string& serverName);

struct LeaderboardStaticTexts {
    static constexpr const char* ThisMonth = "این ماه";
    static constexpr const char* LastMonth = "ماه قبل";
    static constexpr const char* ThisWeek = "این هفته";
    static constexpr const char* LastWeek = "هفته قبل";
    static constexpr const char* ThisDay = "این روز";
    static constexpr const char* LastDay = "روز قبل";
    static constexpr const char* Weekly = "هفتگی";
    static constexpr const char* Monthly = "ماهیانه";
    static constexpr const char* Daily = "روزانه";
    static constexpr const char* Totally = "کلی";
    static constexpr const char* Ranking = "رده بندی";
    static constexpr const char* GlobalLeaderboardTitle = "رده بندی کلی بازیکنان";
    static constexpr const char* BannerDescription =
        "هرهفته یک ایکس باکس، پیشنهادی که نمیتونی رد کنی بازی Lunvara هر هفته یک ایکس باکس جایزه میده برای اینکه تو "
        "قرعه کشی ایکس باکس شرکت کنی باید وارد 100 نفر برتر لیدربرد بشی هر چقدر توی لیدربرد رتبه ی بالاتری بیاری شانس "
        "خودتو برای بردن ایکس باکس افزایش میدی پس تلاش کن بیشتر بازی کنی و بیشتر برنده بشی ، تا هرچی بیشتر توی لیدرد "
        "بالابری و اخر هفته برنده خوشانس ایکس باکس باشی  مراسم قرعه کشی شنبه هر هفته به صورت لایو در پیج اینستاگرام "
        "برگزار میشه برای اطلاعات بیشتر به پیج اینستاگرام مراجعه کنید ";
    static constexpr const char* BannerTitle = "جوایز نقدی";
    static constexpr const char* BannerPopupButtonText = "باشه";
};

// One board kind with its current period.
struct LeaderboardType {
    int typeId = 0;
    int leaderboardInstanceId = 0;
    LeaderboardTypeName name = LeaderboardTypeName::None;
    int size = 0;
    std::string sortingKey;
    Foundation::DateTime resetDate{};  // the period's end, a UTC instant
    Foundation::TimeSpan resetTimeSpan{};

    // The tab title.
    std::string GetName() const;
    bool operator==(const LeaderboardType& o) const {
        return typeId == o.typeId && leaderboardInstanceId == o.leaderboardInstanceId && name == o.name && size == o.size &&
               sortingKey == o.sortingKey && resetDate == o.resetDate && resetTimeSpan == o.resetTimeSpan;
    }
    Foundation::Json ToJson() const;
    static std::optional<LeaderboardType> FromJson(const Foundation::Json& j);
};

struct LeaderboardRowData {
    LeaderboardRowData() = default;
    LeaderboardRowData(int userId, int cupAmount, CosmeticProfileData cosmetic, std::string profileName, int rank);

    int userId = 0;  // -1 for the player's own row built from a reply
    int cupAmount = 0;
    int coinRewardAmount = 0, gemRewardAmount = 0, avatarRewardAmount = 0;
    std::string profileName;
    CosmeticProfileData cosmeticProfileData;
    int rank = -1;  // -1 = no rank

    void SetRewardAmount(int coin, int gem, int avatar);
    Foundation::Json ToJson() const;
    static LeaderboardRowData FromJson(const Foundation::Json& j);
};

struct LeaderboardReward {
    int rank = 0;
    int coinRewardAmount = -1, gemRewardAmount = -1, avatarRewardAmount = -1;  // -1: not in the package
};

struct LeaderBoardBannerData {
    bool bannerIsActive = false;
    std::string bannerUrl, bannerImageUrl;
    std::string bannerPopupButtonText, bannerPopupTitleText, bannerPopupDescText, bannerPopupImageUrl;
};

struct LeaderboardResponse {
    std::vector<LeaderboardRowData> leaderboardRowDatas;
    LeaderboardRowData thisPlayerLeaderboardSingleRowData;
    std::optional<LeaderBoardBannerData> leaderBoardBannerData;

    // An empty row list, the own row {0, 0, "0", rank 0} and an inactive banner with the default texts.
    static LeaderboardResponse Fresh();
    Foundation::Json ToJson() const;
    static std::optional<LeaderboardResponse> FromJson(const Foundation::Json& j);
};

// The page's tab order: by rank in Daily, Weekly, Monthly, Alltime, None (other names last,
// reply order among equals), then reversed; no type is lost.
std::vector<LeaderboardType> SortLeaderboardTypesList(std::vector<LeaderboardType> types);

// The player's own row of a reply: the listed row whose user id is the stored player id; else
// for the current period a row of the stored id, name and cosmetics with no cups and no rank,
// and for history, total and events the reply's own row.
LeaderboardRowData FindOwnRow(const LeaderboardResponse& reply, bool currentPeriod);

// ---- replies ----

struct GetLeaderboardTypesResponseData {
    explicit GetLeaderboardTypesResponseData(const Foundation::JsonNode& reply);
    const std::vector<LeaderboardType>& GetLeaderboardTypes() const { return types; }
    std::vector<LeaderboardType> types;
};

// The rows of "top_players" in reply order (rewards 0).
std::vector<LeaderboardRowData> ReadTopPlayers(const Foundation::JsonNode& reply);
// The rewards of "leaderboard_rewards", one per rank of each range.
std::vector<LeaderboardReward> ReadLeaderboardRewards(const Foundation::JsonNode& reply);
// The own rank of "player_rank": -1 for "-" (and for anything that is not a number); the
// current period's is 0-based on the wire.
int ReadOwnRank(const Foundation::JsonNode& reply, bool zeroBased, const char* noRank = "-");

struct GetSpecificLeaderBoardDataResponseData {
    explicit GetSpecificLeaderBoardDataResponseData(const Foundation::JsonNode& reply, bool history = false);
    const LeaderboardResponse& GetLeaderBoardData() const { return response; }
    LeaderboardResponse response;
};

struct GetSpecificLeaderBoardDataHistoryResponseData : GetSpecificLeaderBoardDataResponseData {
    explicit GetSpecificLeaderBoardDataHistoryResponseData(const Foundation::JsonNode& reply)
        : GetSpecificLeaderBoardDataResponseData(reply, true) {}
    const LeaderboardResponse& GetLeaderBoardDataHistory() const { return response; }
};

struct TotalLeaderboardRetrieverResponse {
    explicit TotalLeaderboardRetrieverResponse(const Foundation::JsonNode& reply);
    const LeaderboardResponse& GetLeaderBoardData() const { return processedResponse; }
    std::vector<LeaderboardRowData> TopPlayers;
    int PlayerRank = -1;
    int PlayerScore = 0;
    LeaderboardResponse processedResponse;
};

}  // namespace Features::LayerThree::Leaderboard
