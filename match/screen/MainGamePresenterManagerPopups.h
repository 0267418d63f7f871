#pragma once
// The popup rows of the match screen's manager: each opens its popup by type on the popup
// stack and sets it up with the manager's callbacks; each close closes it only when it is open.
// Built beside the manager and destroyed before it (the ports reach the popups through it).
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/ports/PortUiData.h"
#include "match/rules/GameUIDataConfigurer.h"
#include "match/screen/InGameItemConsumer.h"
#include "match/screen/MainGamePresenterManager.h"
#include "match/screen/PolicyCardUiConfigs.h"
#include "match/screen/RechargeSpeechTimeOptionsPresenter.h"
#include "match/screen/popups/MatchPopup.h"
#include "match/screen/popups/Popup_LastMove.h"

namespace BoardGame::Kovra::Screen {

class MainGamePresenterManagerPopups {
public:
    explicit MainGamePresenterManagerPopups(MainGamePresenterManager& manager);
    ~MainGamePresenterManagerPopups();
    MainGamePresenterManagerPopups(const MainGamePresenterManagerPopups&) = delete;
    MainGamePresenterManagerPopups& operator=(const MainGamePresenterManagerPopups&) = delete;

    // The screen assets the popups read.
    void SetConfigs(const Logic::GameUIDataConfigurer& configs);
    void SetInGameItemConsumer(std::shared_ptr<InGameItemConsumer> consumer) { consumer_ = std::move(consumer); }

    // ---- night-and-day ----
    void OpenNightDialoguePopup(Logic::NightActionState state);
    void OpenFixedNightDialoguePopup();
    void OpenGuessRolePopup(const std::vector<Logic::RoleList>& roleLists, int playerId);
    void OpenNightEventsLogPopup(const std::vector<int>& lastNightKilledIds, int silencedId, bool hasDieHardInquired,
                                 const std::vector<int>& deadOfflines);
    void OpenDiehardInquiryPopup();
    void OpenGuessRoleResultPopup(bool isSuccess);
    // Low 32 bits: the guessed seat's id; high 32 bits: the guessed role.
    void OpenGuessRoleResultPopupForPlayer(int64_t data, bool success, bool isKovra);
    // Open: every closable popup closes instead; an empty inventory gives its toast.
    void ToggleStickerPopup();

    void ShowLastMoveCards(int exitPlayerId, const std::vector<Logic::LastMoveStruct>& lastMoves,
                           const std::string& backTexture, bool canSelect, float time);
    // Low 32 bits: the selector's id; high 32 bits: the chosen card.
    void AnnounceSelectedLastMove(int64_t selectorLastMove, std::function<void()> doneAction);
    LastMoveCardPresenterController& lastMoveCards() { return *lastMoveCards_; }

    // ---- policy cards ----
    void OpenPresidentDiscardCardPopup(const Logic::PolicySelection& policyChoice);
    void ClosePresidentDiscardCardPopup();
    void OpenWaitForChancellorEnactPolicyPopup(const Logic::PolicySelection& policyChoice);
    void CloseWaitForChancellorEnactPolicyPopup();
    void OpenInspectTop3CardsPopup(const std::vector<Logic::PolicyCardModel>& top3Cards);
    void CloseInspectTop3CardsPopup();
    void OpenPresidentSelectPartyGroupPopup();
    void ClosePresidentSelectPartyGroupPopup();
    void OpenAnnouncePartyGroupToPresidentPopup(int playerId, PartyType groupType);
    void CloseAnnouncePartyGroupToPresidentPopup();
    void OpenAnnouncePartyGroupPopup(int playerId, PartyType groupType);
    void CloseAnnouncePartyGroupPopup();
    void OpenWaitForElectionPopup(std::function<void(bool)> sendVote);
    void CloseWaitForElectionPopup();
    void OpenAnnounceSelectedPlayerPopup(int playerId);
    void CloseAnnounceSelectedPlayerPopup();
    void OpenAnnounceSpecialElectionPopup(int playerId, bool amISpecialPresident);
    void CloseAnnounceSpecialElectionPopup();
    void OpenAnnounceElectionResultPopup(const Port::AnnounceCabinetElectionResultUiData& uiData);
    void CloseAnnounceElectionResultPopup();
    void OpenWaitForPlayerReserveVoicePopup(float showDuration);
    void CloseWaitForPlayerReserveVoicePopup();
    void OpenAnnounceStartConversationPopup(int showDuration);
    void CloseAnnounceStartConversationPopup();
    // A player without a seat is logged and nothing opens.
    void OpenAnnounceGovernmentCabinetPopup(int presidentId, int chancellorId);
    void CloseAnnounceGovernmentCabinetPopup();
    void OpenChancellorCandidatePopup();
    void CloseChancellorCandidatePopup();

    // ---- end of match, extra time ----
    void OpenMatchResultPopup();
    void RequestPurchaseRechargeSpeechTime(const MatchItemCurrency& currency);
    // Set-up step 8: the recharge button from the in-game item service. minPlayers is the
    // match type's smallest table (offline, the seat count).
    void SetupRechargeSpeechTime(RechargeSpeechTimeOptionsPresenter& button, int minPlayers);

    const PolicyCardUiConfig& policyCardUiConfig() const { return policyCards_; }

private:
    template <class P>
    P* Open();
    template <class P>
    void CloseIfOpen();
    MatchPopup::StopTimer StopTimer();
    MatchPopup::SetTimeOutData SetTimeOutData();
    MatchPopup::RemainTime Remaining();
    std::function<void(bool)> DiscardTouches();
    std::weak_ptr<void> Alive() const { return alive_; }

    MainGamePresenterManager& manager_;
    std::shared_ptr<const Logic::InGameStaticConfigs> art_;
    std::shared_ptr<const Logic::NightActionOptionConfig> nightOptions_;
    std::shared_ptr<const Logic::PopupDynamicTextsConfig> texts_;
    PolicyCardUiConfig policyCards_;
    PartyUIGroupConfig parties_;
    ElectionCardUiConfig election_;
    std::shared_ptr<InGameItemConsumer> consumer_;
    std::shared_ptr<const Logic::LastMoveConfig> lastMove_;
    LastMoveCardPresenterController* lastMoveCards_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace BoardGame::Kovra::Screen
