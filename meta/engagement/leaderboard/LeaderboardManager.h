#pragma once
// Brings the leaderboards from the main server: the kinds with their periods, the current
// period of one board, its last closed period and the all-time board. Every reply is kept in
// the feature-level cache (kinds 30 minutes, rows 1 hour); a board is asked for again when
// its entry has expired or holds no rows.
//
// Row keys carry the board's id as well as its name, because the live-ops names follow the
// events' order and a name alone would show one event's board for another. Each fetch hands
// its own reply to its completion; the shown fields keep the last reply for readers that
// want it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/ServiceLocator.h"
#include "meta/engagement/leaderboard/LeaderboardData.h"

namespace Features::LayerThree::Leaderboard {

class LeaderboardManager : public Foundation::IService {
public:
    using Action = std::function<void()>;
    using RowsComplete = std::function<void(const LeaderboardType&, const LeaderboardResponse&)>;

    static constexpr const char* TypesCacheKey = "leaderboardTypesCache";
    static constexpr int TypesCacheMinutes = 30;
    static constexpr int RowsCacheHours = 1;

    void GetLeaderboardTypesFromServer(Action onComplete, Action onFail, bool mustShowLoadingOverlay, bool isStartup);
    void GetLeaderboardRowDataFromServer(const LeaderboardType& type, RowsComplete onComplete, Action onFail);
    void GetTotalLeaderBoardRowDataFromServer(const LeaderboardType& type, RowsComplete onComplete, Action onFail);
    void GetLeaderboardRowDataHistoryFromServer(const LeaderboardType& type, RowsComplete onComplete, Action onFail);

    const LeaderboardResponse& GetleaderboardShownRowData() const { return leaderboardShownDataCache; }
    const LeaderboardResponse& GetleaderboardHistoryShownRowData() const { return leaderboardHistoryShownDataCache; }
    const std::vector<LeaderboardType>& GetleaderboardTypesList() const { return leaderboardTypesCache; }

    static std::string DataCacheKey(const LeaderboardType& type);
    static std::string HistoryDataCacheKey(const LeaderboardType& type);

    // Registers the installer by name and the start-up task "GetLeaderboardTypes".
    static void RegisterInstallerAndStartupTask();

private:
    enum class Board { Current, Total, History };
    void FetchRows(Board board, const LeaderboardType& type, RowsComplete onComplete, Action onFail);

    static std::vector<LeaderboardType> GetLeaderboardTypesCache();
    static void SetLeaderboardTypesCache(const std::vector<LeaderboardType>& list);
    static std::optional<LeaderboardResponse> CachedResponse(const std::string& key);
    static void StoreResponse(const std::string& key, const LeaderboardResponse& response);

    LeaderboardResponse leaderboardShownDataCache = LeaderboardResponse::Fresh();
    LeaderboardResponse leaderboardHistoryShownDataCache = LeaderboardResponse::Fresh();
    std::vector<LeaderboardType> leaderboardTypesCache;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class LeaderboardManager_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override;
};

}  // namespace Features::LayerThree::Leaderboard
