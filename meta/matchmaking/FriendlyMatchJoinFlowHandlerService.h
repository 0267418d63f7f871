#pragma once
// The player's side of a friendly lobby: the friendly type, may the player create or join a
// lobby, the game-server connection and the lobby's room there, the lobby's registration with
// the main server, a lobby link opened at the main page, the owner closing the room, the
// change to the gameplay scene and the rejoin of an unfinished friendly match.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AbstractMetaGameplayPort.h"
#include "foundation/BasicEventManager.h"
#include "foundation/ServiceLocator.h"
#include "meta/matchmaking/FriendlyLobbyRequests.h"
#include "meta/matchmaking/MainPageServices.h"
#include "meta/matchmaking/MatchJoinFlowHandlerService.h"
#include "net/LobbyNakamaModel.h"
#include "net/lobby/CustomMatch.h"

namespace EssentialServices::Network {
class NakamaManager;
}

namespace Features::LayerTwo::FriendlyMatchJoinflow {

using Foundation::RoomPlayerData;

// The random match's progress marker; this flow sets only WaitingForMatchmakerToFindMatch and
// AllowedToMakeMatch.
using FriendlyMatchJoinFlowState = LayerThree::MatchJoinFlow::MatchJoinFlowState;

class FriendlyMatchJoinFlowHandlerService : public LayerThree::MainPage::IFriendlyMatchJoinFlow, public Foundation::EventListener {
public:
    static constexpr const char* FRIENDLY_TYPE_NAME = "Friendly";
    static constexpr const char* RoomSuffix = ".nakama-node-1";
    static constexpr int roomSize = 8;

    FriendlyMatchJoinFlowHandlerService();
    ~FriendlyMatchJoinFlowHandlerService() override;
    FriendlyMatchJoinFlowHandlerService(const FriendlyMatchJoinFlowHandlerService&) = delete;
    FriendlyMatchJoinFlowHandlerService& operator=(const FriendlyMatchJoinFlowHandlerService&) = delete;

    // Each callback runs at most once; exactly one of the two runs, unless a second attempt is
    // refused because one is running (then only the second's not-allowed runs).
    void TryToCreateAFriendlyLobby(std::function<void()> onAllowedToCreateALobby, std::function<void()> onNotAllowedToCreateALobby);
    void TryJoinALobby(int lobbyID, std::function<void()> onAllowedToJoinLobby, std::function<void()> onNotAllowedToJoinLobby);
    bool AmIOwnerOfALobby() const;

    // ---- IFriendlyMatchJoinFlow ----
    void CheckIfCanUserRejoinAFriendlyMatch(std::function<void()> onRejoinComplete,
                                            std::function<void(bool refused)> onRejoinFail) override;
    void PrepareTheGameplayToRejoin() override;
    void RejoinPreviousFriendlyMatch(std::function<void()> onRejoinComplete, std::function<void()> onRejoinFail) override;
    void ChangeSceneToGameScene() override;
    void CheckIfCanUserCanJoinFriendlyLobby() override;

    void OnEvent(const Foundation::GameEvent& gameEvent, const void* sender) override;

    // onReqSuccess only when every field of the friendly type could be read and written.
    void GetFriendlyMatchTypes(std::function<void()> onReqSuccess, std::function<void()> onReqFail);
    void OnMatchFindFail(const std::string& source);
    // Ends the game-server session and returns to the meta scene (a lost socket in the lobby).
    void DeleteSession();
    void SetRoomData(const std::string& matchData);
    void UpdateMatchPresence(const EssentialServices::Network::MatchPresencesTableDataStructure& table);
    // The shared connection-failure popup for a request's raw failure text.
    static void HandleServerFailureResponse(const std::string& failureResponse);
    std::string GetRemainingBlockTime() const;
    static void ClearMatchInfo();

    // A lobby link: join, then the owner's profile, then the lobby popup.
    void JoinFromLink(int lobbyID);
    // Leaves the lobby's room and forgets the lobby (the lobby popup's leave).
    void LeaveLobby();

    FriendlyMatchJoinFlowState GetJoinFlowState() const { return FriendlyMatchJoinFlowState_; }
    bool IsFriendlyMatchShared() const { return isFriendlyMatchShared; }
    void SetIsFriendlyMatchShared(bool shared) { isFriendlyMatchShared = shared; }
    bool IsBusy() const { return busy_; }

    int LobbyID() const { return lobbyID; }
    const std::string& LobbyName() const { return lobbyName; }
    const std::string& LobbyLink() const { return lobbyLink; }
    bool IsLobbyActive() const { return isLobbyActive; }
    const std::string& DeepLink() const { return deepLink; }
    const std::vector<std::string>& AllServers() const { return allServers; }
    EssentialServices::Network::CustomMatch* CurrentLobby() const { return customMatch.get(); }
    EssentialServices::Network::LobbyNakamaModel* LobbyModel() const { return lobyyNakamaModel.get(); }
    const std::optional<std::vector<RoomPlayerData>>& RetrievedRoomData() const { return retrievedRoomData; }

    // ---- seams ----
    // The game-server client of the session; none: the port's (or the locator's).
    std::function<std::shared_ptr<EssentialServices::Network::NakamaManager>()> gameServer;
    std::function<void()> changeSceneToGameplay;
    std::function<void()> changeSceneToMeta;
    // Opens the lobby popup (a link opened at the main page); none: nothing opens.
    std::function<void()> openLobbyPopup;
    // Opens the create-lobby popup; none: the main page's stand-in popup.
    std::function<void()> openCreateLobbyPopup;

public:
    struct Attempt;

private:
    void CheckIfUserCanCreateFriendlyLobbyRequest(std::shared_ptr<Attempt> attempt);
    void HasNoLobby(std::shared_ptr<Attempt> attempt);
    void HandleLobbyCreation(std::shared_ptr<Attempt> attempt);
    void PrepareTheGameplayAndRequestToJoinToNakama(std::function<void()> doneAction);
    void BindLobby(EssentialServices::Network::CustomMatch& lobby);
    void SetLobbyFields(const FriendlyMatch::FriendlyLobbyDto& lobby);
    void SetAllServersName(const std::vector<FriendlyMatch::FriendlyMatchServer>& servers);
    std::shared_ptr<EssentialServices::Network::NakamaManager> Manager() const;
    std::shared_ptr<Foundation::AbstractMetaGameplayPort> Port() const;
    void ShowBlocked() const;
    // Marks the flow busy and wraps the caller's callbacks to clear it; null when one runs.
    std::shared_ptr<Attempt> StartAttempt(std::function<void()> onAllowed, std::function<void()> onNotAllowed);

    std::optional<std::vector<RoomPlayerData>> retrievedRoomData;
    FriendlyMatchJoinFlowState FriendlyMatchJoinFlowState_ = FriendlyMatchJoinFlowState::NotStarted;
    bool isFriendlyMatchShared = false;
    int lobbyID = 0;
    std::string lobbyName, lobbyLink, deepLink;
    bool isLobbyActive = false;
    std::vector<std::string> allServers;
    std::unique_ptr<EssentialServices::Network::LobbyNakamaModel> lobyyNakamaModel;
    std::unique_ptr<EssentialServices::Network::CustomMatch> customMatch;
    bool busy_ = false;
    uint64_t overlayToken_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Creates the service, registers it in the locator and as event listener, hands the link
// manager its joiner and makes the lobby manager that changes the scene.
class FriendlyMatchJoinFlowHandlerService_ServiceInstaller {
public:
    static std::shared_ptr<FriendlyMatchJoinFlowHandlerService> Install();
};

}  // namespace Features::LayerTwo::FriendlyMatchJoinflow
