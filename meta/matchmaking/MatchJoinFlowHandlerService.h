#pragma once
// The road from the main page to a random match: the match types (with retries), may the
// player join or rejoin, the game-server settings of that reply, matchmaking through the
// meta-gameplay port, the found room's players, and the change to the gameplay scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AbstractMetaGameplayPort.h"
#include "foundation/ServiceLocator.h"
#include "meta/matchmaking/MatchJoinRequests.h"
#include "meta/matchmaking/MatchTypeData.h"
#include "platform/core/Routine.h"

namespace Features::LayerThree::MatchJoinFlow {

using Foundation::RoomPlayerData;

enum class MatchJoinFlowState : int32_t {
    NotStarted = 0,
    GettingMatchTypes = 1,
    WaitingForMiddlewareToGiveMatchTypes = 2,
    WaitingForMiddlewareToSayIfYoureAllowedToPlay = 3,
    AllowedToMakeMatch = 4,
    WaitingForMatchmakerToFindMatch = 5,
    WaitingForMiddlewareToGiveUserData = 6,
    ReadyToEnterTheMatch = 7,
    Failed = 8,
};

// The game server's callbacks that matchmaking sets and the scene change clears.
class IMatchmakingCallbacks {
public:
    virtual ~IMatchmakingCallbacks() = default;
    virtual void Set(std::function<void(const std::string&)> matchData, std::function<void(const std::string&)> startFailed,
                     std::function<void()> socketClosedInMatchmaking) = 0;
    virtual void Clear() = 0;
};

// Through the NakamaManager of the service locator.
class NakamaMatchmakingCallbacks : public IMatchmakingCallbacks {
public:
    void Set(std::function<void(const std::string&)> matchData, std::function<void(const std::string&)> startFailed,
             std::function<void()> socketClosedInMatchmaking) override;
    void Clear() override;
};

// The seats a type may be matched with: its own range, narrowed to the table sizes its rule
// set can seat. Empty when none.
struct SeatRange {
    int minPlayer = 0;
    int maxPlayer = 0;
};

class MatchJoinFlowHandlerService : public Foundation::IService, public Platform::RoutineHost {
public:
    MatchJoinFlowHandlerService();
    ~MatchJoinFlowHandlerService() override;

    void GetMatchTypes(std::function<void(int desiredMatchTypeId, const GetMatchTypesResponseData&)> onReqSuccess,
                       std::function<void()> onReqFail);
    void CheckIfCanUserCanJoinAMatch(std::function<void()> onAllowedToMakeMatch, std::function<void()> onNotAllowedToMakeMatch);
    void CheckIfCanUserCanRejoinAMatch(std::function<void()> onAllowedToRejoinMatch,
                                       std::function<void()> onNotAllowedToRejoinMatch);
    void PrepareTheGameplayToRejoin();
    void RejoinPreviousMatch(std::function<void()> onRejoinComplete, std::function<void()> onRejoinFail);
    void PrepareTheGameplayAndRequestToFindMatch(std::function<void()> successCallback,
                                                 std::function<void(const std::string& source)> failCallback,
                                                 std::function<void()> backButtonDisableCallback);
    void ChangeToGameplayScene();
    void TerminateMatchJoinFlow();
    bool CheckIfUserHasHadOngoingMatch() const;
    MatchJoinFlowState GetJoinFlowState() const { return matchJoinFlowState; }
    void changeStateToReady() { matchJoinFlowState = MatchJoinFlowState::ReadyToEnterTheMatch; }

    void SetRoomData(const std::string& matchData);
    void RetryFindMatch();
    void OnMatchFindSuccessfully(const std::string& matchId);

    // The seat range of a type of the last list (the port's matchTypeSeats).
    SeatRange MatchTypeSeatsFor(int matchTypeId) const;

    // ---- seams ----
    int maxRetries = 5;
    double delayMilliseconds = 3000;
    std::shared_ptr<IMatchmakingCallbacks> callbacks = std::make_shared<NakamaMatchmakingCallbacks>();
    // Table sizes a rule set ("policy", "nightday") can seat, ascending; none: any.
    std::function<std::vector<int>(const std::string& ruleSet)> supportedSeatCounts;
    // The scene changes; none: the scene controller / application manager of the locator.
    std::function<void()> changeSceneToGameplay;
    std::function<void()> changeSceneToMeta;

    // ---- texts ----
    // Days, hours and minutes until the Unix second `unBlockTime`, each part only when not
    // zero; under a minute gives "".
    static std::string RemainingBlockTimeText(int64_t unBlockTime, int64_t nowUnixSeconds);
    static std::string SpentTimeRange(int64_t seconds);
    static std::string SessionCountText(int count);

    const std::optional<std::vector<RoomPlayerData>>& RetrievedRoomData() const { return retrievedRoomData; }
    const std::optional<GetMatchTypesResponseData>& LastMatchTypes() const { return lastMatchTypes_; }

private:
    Platform::Routine GetMatchTypesWithRetryAsync(std::function<void(int, const GetMatchTypesResponseData&)> onReqSuccess,
                                                  std::function<void()> onReqFail, int retries, double delayMs);
    bool OnMatchTypes(const GetMatchTypesResponseData& reply, int& desiredId);
    void CheckIfUserCanJoinAMatchRequest(std::function<void()> onReqSuccess, std::function<void()> onReqFail);
    void AllowedToMakeMatch(std::function<void()> onAllowed, std::function<void()> onNotAllowed);
    std::shared_ptr<Foundation::AbstractMetaGameplayPort> Port() const;

    std::function<void()> matchJoinPageMatchFindSuccessCallback;
    std::function<void(const std::string&)> matchJoinPageMatchFindFailCallback;
    std::function<void()> backButtonDisableCallback;
    std::optional<std::vector<RoomPlayerData>> retrievedRoomData;
    MatchJoinFlowState matchJoinFlowState = MatchJoinFlowState::NotStarted;
    std::optional<GetMatchTypesResponseData> lastMatchTypes_;
    uint64_t overlayToken_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class MatchJoinFlowHandlerService_ServiceInstaller {
public:
    static std::shared_ptr<MatchJoinFlowHandlerService> Install();
};

}  // namespace Features::LayerThree::MatchJoinFlow
