/*
 * Fetches the leaderboard types and the rows of each board for the UI, through a timed cache in
 * front of the server. Each fetch reads its cache entry first; data found there completes the call
 * at once, and otherwise a request goes out whose reply refreshes both the cache and the manager's
 * member before the caller is told. Current and total boards share one member for the shown rows,
 * while history has its own. A start-up task fills the type list before any board needs it.
 */
#include "meta/engagement/leaderboard/LeaderboardManager.h"

#include <chrono>
#include <memory>

#include "foundation/FeatureLevelCacheScheduler.h"
#include "meta/engagement/leaderboard/LeaderboardRequests.h"
#include "meta/startup/GameStartupFlowHandler.h"
#include "platform/core/Debug.h"
#include "ui/LoadingOverlay.h"

namespace Features::LayerThree::Leaderboard {

namespace {

using Foundation::Json;

// The overlay of one fetch: shown when asked, hidden once whatever the outcome.
class OverlayHold {
public:
    // Without show, or when no overlay is found, the token stays 0 and Release does nothing.
    explicit OverlayHold(bool show) {
        if (!show) return;
        overlay_ = LoadingOverlay::Find();
        if (auto o = overlay_.lock()) token_ = o->StartShowingLoadingOverlay("");
    }
    // There is no destructor to do this, so every ending of a request must call it. Clearing the
    // token makes a second call harmless.
    void Release() {
        if (auto o = overlay_.lock(); o && token_) o->StopShowingLoadingOverlay(token_);
        token_ = 0;
    }

private:
    // Weak, so a pending request does not keep the overlay alive.
    std::weak_ptr<LoadingOverlay> overlay_;
    LoadingOverlay::HolderToken token_ = 0;
};

// Lets callers pass an empty callback; calling an empty std::function directly would throw.
void Run(const std::function<void()>& f) {
    if (f) f();
}

}  // namespace

// Weekly with typeId 3 gives "leaderboard_Weekly_3_DatasCache". The period's instance id is not
// part of the key, so each board has one entry that a later fetch overwrites.
std::string LeaderboardManager::DataCacheKey(const LeaderboardType& type) {
    return "leaderboard_" + ToString(type.name) + "_" + std::to_string(type.typeId) + "_DatasCache";
}

std::string LeaderboardManager::HistoryDataCacheKey(const LeaderboardType& type) {
    return "leaderboard_History_" + ToString(type.name) + "_" + std::to_string(type.typeId) + "_DatasCache";
}

// Returns nothing when the entry is not fresh, does not parse or is refused by FromJson; callers
// treat all three as a miss.
std::optional<LeaderboardResponse> LeaderboardManager::CachedResponse(const std::string& key) {
    Foundation::FeatureLevelCacheScheduler cache;
    auto [fresh, text] = cache.ShouldUseCachedDataAndIfYesIncludeDataInResponse(key);
    if (!fresh) return std::nullopt;
    auto parsed = Foundation::JsonSerializer::Parse(text);
    if (!parsed) return std::nullopt;
    return LeaderboardResponse::FromJson(*parsed.value);
}

void LeaderboardManager::StoreResponse(const std::string& key, const LeaderboardResponse& response) {
    Foundation::FeatureLevelCacheScheduler cache;
    cache.ScheduleCacheWithATimespan(std::chrono::hours(RowsCacheHours), key, Foundation::JsonSerializer::Dump(response.ToJson()), true);
}

// An empty result means no usable cache. A single entry that FromJson refuses is skipped and the
// rest are kept.
std::vector<LeaderboardType> LeaderboardManager::GetLeaderboardTypesCache() {
    Foundation::FeatureLevelCacheScheduler cache;
    auto [fresh, text] = cache.ShouldUseCachedDataAndIfYesIncludeDataInResponse(TypesCacheKey);
    std::vector<LeaderboardType> list;
    if (!fresh) return list;
    auto parsed = Foundation::JsonSerializer::Parse(text);
    if (!parsed || !parsed.value->is_array()) return list;
    for (const auto& j : *parsed.value)
        if (auto t = LeaderboardType::FromJson(j)) list.push_back(*t);
    return list;
}

void LeaderboardManager::SetLeaderboardTypesCache(const std::vector<LeaderboardType>& list) {
    // Starting from an array makes an empty list dump as one too, which the reader's is_array
    // check accepts.
    Json j = Json::array();
    for (const auto& t : list) j.push_back(t.ToJson());
    Foundation::FeatureLevelCacheScheduler cache;
    cache.ScheduleCacheWithATimespan(std::chrono::minutes(TypesCacheMinutes), TypesCacheKey, Foundation::JsonSerializer::Dump(j), true);
}

// Start-up empties the member so that the check below always falls through to a request. Otherwise
// a cached list completes the call before it returns, so onComplete must be ready to run
// synchronously.
void LeaderboardManager::GetLeaderboardTypesFromServer(Action onComplete, Action onFail, bool mustShowLoadingOverlay, bool isStartup) {
    if (isStartup) {
        Platform::Debug::Log("its startup, send new request to get leaderboard");
        leaderboardTypesCache.clear();
    } else {
        Platform::Debug::Log("its NOT startup, get cached leaderboard");
        leaderboardTypesCache = GetLeaderboardTypesCache();
    }
    if (!leaderboardTypesCache.empty()) return Run(onComplete);
    // Shared because both callbacks need the same token, and only one of them will release it.
    auto hold = std::make_shared<OverlayHold>(mustShowLoadingOverlay);
    auto request = std::make_shared<GetLeaderboardTypesRequest>();
    request->SetHandleError(false);
    // Expires with the manager, so a late reply can tell that the member must not be written.
    std::weak_ptr<bool> alive = alive_;
    request->SendRequest(
        [this, alive, hold, onComplete](const GetLeaderboardTypesResponseData& reply) {
            Platform::Debug::Log("creating new cache");
            SetLeaderboardTypesCache(reply.GetLeaderboardTypes());
            if (!alive.expired()) leaderboardTypesCache = reply.GetLeaderboardTypes();
            // Released before the callback, so whatever the caller opens next does not start under
            // this fetch's overlay.
            hold->Release();
            Run(onComplete);
        },
        [hold, onFail](const std::string&) {
            hold->Release();
            Run(onFail);
        });
}

void LeaderboardManager::GetLeaderboardRowDataFromServer(const LeaderboardType& type, RowsComplete onComplete, Action onFail) {
    FetchRows(Board::Current, type, std::move(onComplete), std::move(onFail));
}

void LeaderboardManager::GetTotalLeaderBoardRowDataFromServer(const LeaderboardType& type, RowsComplete onComplete, Action onFail) {
    FetchRows(Board::Total, type, std::move(onComplete), std::move(onFail));
}

void LeaderboardManager::GetLeaderboardRowDataHistoryFromServer(const LeaderboardType& type, RowsComplete onComplete, Action onFail) {
    FetchRows(Board::History, type, std::move(onComplete), std::move(onFail));
}

// Serves all three boards; only the cache key, the member and the request differ. On a miss only
// the rows are cleared, so the member keeps its earlier own row and banner until a reply replaces
// them.
void LeaderboardManager::FetchRows(Board board, const LeaderboardType& type, RowsComplete onComplete, Action onFail) {
    LeaderboardResponse& field = board == Board::History ? leaderboardHistoryShownDataCache : leaderboardShownDataCache;
    const std::string key = board == Board::History ? HistoryDataCacheKey(type) : DataCacheKey(type);
    if (auto cached = CachedResponse(key)) field = *cached;
    else field.leaderboardRowDatas.clear();
    // Empty rows count as a miss even when the entry was fresh, so a board cached without players
    // is requested again on each call.
    if (!field.leaderboardRowDatas.empty()) {
        if (onComplete) onComplete(type, field);
        return;
    }
    auto hold = std::make_shared<OverlayHold>(true);
    // One success step for the three replies: store, show, complete with this reply.
    std::weak_ptr<bool> alive = alive_;
    // The member is chosen again here instead of capturing field, since that reference would
    // dangle once the manager is gone.
    auto succeed = [this, alive, board, key, type, hold, onComplete](const LeaderboardResponse& response) {
        if (!alive.expired()) (board == Board::History ? leaderboardHistoryShownDataCache : leaderboardShownDataCache) = response;
        StoreResponse(key, response);
        hold->Release();
        if (onComplete) onComplete(type, response);
    };
    auto fail = [hold, onFail](const std::string&) {
        hold->Release();
        Run(onFail);
    };
    switch (board) {
        case Board::Current: {
            auto r = std::make_shared<GetSpecificLeaderBoardDataRequest>(type.typeId);
            r->SetHandleError(false);
            r->SendRequest([succeed](const GetSpecificLeaderBoardDataResponseData& d) { succeed(d.GetLeaderBoardData()); }, fail);
            break;
        }
        case Board::Total: {
            // This request takes no type id; type still picks the cache key and is handed back to
            // onComplete.
            auto r = std::make_shared<TotalLeaderboardRetrieverRequest>();
            r->SetHandleError(false);
            r->SendRequest([succeed](const TotalLeaderboardRetrieverResponse& d) { succeed(d.GetLeaderBoardData()); }, fail);
            break;
        }
        case Board::History: {
            auto r = std::make_shared<GetSpecificLeaderBoardDataHistoryRequest>(type.typeId);
            r->SetHandleError(false);
            r->SendRequest([succeed](const GetSpecificLeaderBoardDataHistoryResponseData& d) { succeed(d.GetLeaderBoardDataHistory()); },
                           fail);
            break;
        }
    }
}

void LeaderboardManager_ServiceInstaller::Install() { RegisterService(std::make_shared<LeaderboardManager>()); }

void LeaderboardManager::RegisterInstallerAndStartupTask() {
    Foundation::ServiceInstallerRegistry::Register("LeaderboardManager_ServiceInstaller",
                                                   [] { return std::make_unique<LeaderboardManager_ServiceInstaller>(); });
    // The manager is looked up when the task runs, not here, so this registration may come before
    // the service is installed.
    Core::Startup::GameStartupSequentialTaskExecutor::SetTask("GetLeaderboardTypes", [](auto onComplete, auto) {
        auto manager = Foundation::ServiceLocator::TryFind<LeaderboardManager>();
        if (!manager) {
            Platform::Debug::LogWarning("[LeaderboardManager]: not installed; GetLeaderboardTypes completed at once");
            return onComplete();
        }
        // Both outcomes complete the task: a failed fetch must not hold up start-up.
        manager->GetLeaderboardTypesFromServer(onComplete, onComplete, false, true);
    });
}

}  // namespace Features::LayerThree::Leaderboard
