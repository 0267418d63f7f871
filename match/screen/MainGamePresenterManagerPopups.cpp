/*
 * Puts the match's popups on the shared popup stack and closes them again, feeding them from the
 * UI configs, the manager's seat table and the session's services. Control goes out through Open
 * and CloseIfOpen, which do nothing without a stack; answers come back through small callbacks
 * that lead to the manager's timer and touch handling. SetConfigs has to run first, since until
 * then popups get empty art names, default texts and empty card tables, and night dialogues do not
 * open. The manager must outlive this object, because the destructor still calls into it.
 * Last-move cards that cannot be selected bypass the stack and appear in a presenter under the
 * manager's root.
 */
#include "match/screen/MainGamePresenterManagerPopups.h"

#include "foundation/ApplicationSeams.h"
#include "foundation/BasicEventManager.h"
#include "foundation/DataManager.h"
#include "foundation/GameEvents.h"
#include "foundation/GlobalActionRunner.h"
#include "match/screen/RechargeSpeechTimeOptionsPresenter.h"
#include "match/screen/popups/ConversationPopups.h"
#include "match/screen/popups/PolicyAnnouncementPopups.h"
#include "match/screen/popups/PolicyCardChoicePopup.h"
#include "match/screen/popups/Popup_DiehardInquiry.h"
#include "match/screen/popups/Popup_GuessRole.h"
#include "match/screen/popups/Popup_GuessRoleResult.h"
#include "match/screen/popups/Popup_Sticker.h"
#include "match/screen/popups/Popup_MatchResult.h"
#include "match/screen/popups/Popup_NightDialogue.h"
#include "match/screen/popups/Popup_NightEventsLog.h"
#include "platform/core/Debug.h"

namespace BoardGame::Kovra::Screen {

using Logic::NightActionState;

namespace {
// Read afresh on every call rather than cached, so a stack that appears or goes away during the
// match is noticed. The result may be null, hence the tests in the callers.
Foundation::GeneralPurposePopupAndStateManager* Stack() {
    return Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
}
}  // namespace

// The card presenter is added to the manager's widget tree, and lastMoveCards_ merely points at it
// there. The object also hooks itself into two outside places, the static popup generator and the
// manager's sticker toggle, and the destructor has to undo both.
MainGamePresenterManagerPopups::MainGamePresenterManagerPopups(MainGamePresenterManager& manager)
    : manager_(manager), lastMoveCards_(&manager.Root().Add<LastMoveCardPresenterController>("LastMoveCardPresenterController")) {
    // A static shared by the match popups, so the object built last decides whose generator they
    // draw from. Using the manager's visual generator keeps popup randomness out of the match's
    // own draws.
    MatchPopup::visualRandom = &manager.VisualRandom();
    // Set-up step 6: a shown or cleared card resets the table's selectable seats.
    lastMoveCards_->Setup([&table = manager.playerInfoPresenterController] { table.ResetSelectableSeats(); });
    // This callback captures a bare this with no alive check, unlike those given to popups. That
    // holds only because the destructor takes it back.
    manager_.SetStickerPopupToggle([this] { ToggleStickerPopup(); });
}

// Clears the generator pointer only while it still refers to this manager. If a second match's
// object is built before this one is destroyed, the pointer already names the second generator and
// must stay.
MainGamePresenterManagerPopups::~MainGamePresenterManagerPopups() {
    // With an empty hook the manager's ToggleStickerPopup does nothing, so a later button press
    // cannot reach a destroyed object.
    manager_.SetStickerPopupToggle(nullptr);
    // The manager's generator goes with the manager.
    if (MatchPopup::visualRandom == &manager_.VisualRandom()) MatchPopup::visualRandom = nullptr;
}

// The first four configs are kept as pointers and tested before use, so they may be null. The last
// three are dereferenced and parsed here, so they must be present when this is called.
void MainGamePresenterManagerPopups::SetConfigs(const Logic::GameUIDataConfigurer& c) {
    art_ = c.inGameStatic;
    nightOptions_ = c.nightActionOption;
    texts_ = c.popupDynamicTextsConfig;
    lastMove_ = c.lastMove;
    policyCards_ = PolicyCardUiConfig::FromJson(*c.policyCardUiConfig);
    parties_ = PartyUIGroupConfig::FromJson(*c.partyUiConfig);
    election_ = ElectionCardUiConfig::FromJson(*c.ElectionCardUiData);
}

// Returns null when there is no stack, so callers test the pointer before Setup. A popup that
// could not open is simply not shown.
template <class P>
P* MainGamePresenterManagerPopups::Open() {
    auto* stack = Stack();
    return stack ? stack->OpenPopup<P>() : nullptr;
}

// Looks the popup up by type and does nothing when it is not on the stack, so the Close methods
// built on this may be called twice or without a matching Open.
template <class P>
void MainGamePresenterManagerPopups::CloseIfOpen() {
    auto* stack = Stack();
    if (!stack) return;
    if (auto* popup = stack->GetPopup<P>()) popup->CloseByManager();
}

// Popups may outlive this object (they are destroyed by the stack, later): every callback
// handed to one checks that it is still alive.
MatchPopup::StopTimer MainGamePresenterManagerPopups::StopTimer() {
    // The flag is passed on as stopInstantly, so the popup decides whether its answer ends the
    // timer at once.
    return [this, alive = Alive()](const std::any& answer, bool now) {
        if (!alive.expired()) manager_.StopTimerCallback(answer, now);
    };
}

// Leads to SetTimeoutData instead of StopTimerCallback. A popup given both callbacks can hand over
// data for a timeout separately from the answer that stops the timer.
MatchPopup::SetTimeOutData MainGamePresenterManagerPopups::SetTimeOutData() {
    return [this, alive = Alive()](const std::any& answer) {
        if (!alive.expired()) manager_.SetTimeoutData(answer);
    };
}

// A function rather than a number: each call asks the manager again, so a popup can follow the
// countdown while it is open. Once this object is gone it answers 0, the same as no time left.
MatchPopup::RemainTime MainGamePresenterManagerPopups::Remaining() {
    return [this, alive = Alive()] { return alive.expired() ? 0L : static_cast<long>(manager_.RemainingWholeSeconds()); };
}

std::function<void(bool)> MainGamePresenterManagerPopups::DiscardTouches() {
    return [this, alive = Alive()](bool on) {
        if (!alive.expired()) manager_.SetDiscardTouches(on);
    };
}

// ---- night-and-day ----

void MainGamePresenterManagerPopups::OpenNightDialoguePopup(NightActionState state) {
    // Leaves before SetNightStates, so this state does not touch the night controller at all.
    if (state == NightActionState::NoPopup) return;
    // The controller switches to the state and returns the callbacks that belong to it; they are
    // moved into the popup, which becomes their user.
    auto callbacks = manager_.nightStateController.SetNightStates(state);
    const auto* options = nightOptions_ ? nightOptions_->GetStateOptions(state) : nullptr;
    if (!options) {
        Platform::Debug::LogError("[MainGamePresenterManager] no night options for state " +
                                  std::string(Logic::NightActionStateName(state)));
        return;
    }
    auto* popup = Open<Popup_NightDialogue>();
    if (!popup) return;
    popup->Setup(art_.get(), *options, std::move(callbacks), Remaining(), DiscardTouches(),
                 [this, state, alive = Alive()] {
                     if (alive.expired()) return;
                     Platform::Debug::Log("<color=orange>On close popup selector deactiver</color>");
                     // When the popup closes, the seats' select buttons are switched off so that
                     // no seat can be picked after the dialogue. MayorDecision is the exception
                     // and leaves the buttons as they are.
                     if (state == NightActionState::MayorDecision) return;
                     for (auto* seat : manager_.playerInfoPresenterController.GetAllSeats())
                         if (seat) seat->selectButton.interactable = false;
                 });
}

// Works like OpenNightDialoguePopup with the state fixed to YesNoChoice, with two differences. The
// options are looked up before SetNightStates, so when they are missing the controller keeps its
// state and nothing is logged. The close callback is empty, so closing leaves the seats' select
// buttons alone.
void MainGamePresenterManagerPopups::OpenFixedNightDialoguePopup() {
    const auto* options = nightOptions_ ? nightOptions_->GetStateOptions(NightActionState::YesNoChoice) : nullptr;
    if (!options) return;
    auto callbacks = manager_.nightStateController.SetNightStates(NightActionState::YesNoChoice);
    if (auto* popup = Open<Popup_NightDialogue>())
        popup->Setup(art_.get(), *options, std::move(callbacks), Remaining(), DiscardTouches(), [] {});
}

void MainGamePresenterManagerPopups::OpenGuessRolePopup(const std::vector<Logic::RoleList>& roleLists, int playerId) {
    if (auto* popup = Open<Popup_GuessRole>())
        popup->Setup(roleLists, playerId, StopTimer(), Remaining(), art_ ? art_->GetPublicRole(true) : "",
                     art_ ? art_->GetPublicRole(false) : "");
}

void MainGamePresenterManagerPopups::OpenNightEventsLogPopup(const std::vector<int>& killed, int silencedId,
                                                             bool hasDieHardInquired, const std::vector<int>& offline) {
    // The log popup does not open the inquiry itself; it gets a callback that comes back here, so
    // the inquiry's data are fetched only when it is asked for.
    if (auto* popup = Open<Popup_NightEventsLog>())
        popup->Setup(killed, silencedId, hasDieHardInquired, offline, [this, alive = Alive()] {
            if (!alive.expired()) OpenDiehardInquiryPopup();
        });
}

void MainGamePresenterManagerPopups::OpenDiehardInquiryPopup() {
    // The providers are functions supplied from outside and may throw. An exception ends here as a
    // warning, and the match goes on without the popup.
    try {
        // The inquiry's data come from the spectator providers, which the manager keeps.
        auto roles = manager_.SpectatorRoles();
        auto* popup = Open<Popup_DiehardInquiry>();
        // An empty role list is passed as null. Otherwise the pointer refers to a local vector, so
        // it is valid only during this Setup call and must not be kept.
        if (popup) popup->Setup(roles.empty() ? nullptr : &roles, static_cast<int>(manager_.LastInquiryDate()));
    } catch (const std::exception& e) {
        Platform::Debug::LogWarning(std::string("error in opening dieHard popup => ") + e.what());
    }
}

void MainGamePresenterManagerPopups::ShowLastMoveCards(int exitPlayerId, const std::vector<Logic::LastMoveStruct>& moves,
                                                       const std::string& backTexture, bool canSelect, float time) {
    const std::string back = art_ ? art_->showCardBackSpine : "", show = art_ ? art_->showCardSpine : "";
    // canSelect chooses between two displays. When false, the cards are thrown in front of the
    // leaving player's seat and no timer callback is involved; when true, a popup lets the player
    // choose and answers through StopTimer.
    if (!canSelect) {
        LastMoveCardPresenterModel model;
        model.targetPlayerId = exitPlayerId;
        // If the seat is not found, transformSide keeps its default and the cards are still
        // thrown.
        if (auto* seat = manager_.playerInfoPresenterController.GetSeatById(exitPlayerId)) model.transformSide = seat->Position();
        model.avaliableLastMoves = moves;
        model.backTexture = backTexture;
        model.showCardBackSpine = back;
        model.showCardSpine = show;
        lastMoveCards_->ThrowCardsFrontPlayer(model);
        return;
    }
    if (auto* p = Open<Popup_LastMove>()) p->Setup(exitPlayerId, moves, backTexture, StopTimer(), true, time, back, show);
}

void MainGamePresenterManagerPopups::AnnounceSelectedLastMove(int64_t selectorLastMove, std::function<void()> doneAction) {
    // One 64-bit value carries two ints: the low half is the selector's player id, the high half
    // the move. For 12884901895, which is 3 * 2^32 + 7, the selector is 7 and the move is 3. The
    // cast to int32_t lets a negative half, such as an id of -1, come back negative.
    const int selector = static_cast<int32_t>(selectorLastMove & 0xffffffff);
    const int move = static_cast<int32_t>(selectorLastMove >> 32);
    // Done before the lookup, so closable popups go away even if the card turns out to be unknown.
    if (auto* stack = Stack()) stack->CloseAllClosablePopup();
    const auto* detail = lastMove_ ? lastMove_->GetLastMoveDetail(move) : nullptr;
    if (!detail) {
        // A card the content lacks must not stop the announcement before its done step.
        Platform::Debug::LogError("[MainGamePresenterManager] no last-move card " + std::to_string(move));
        if (doneAction) doneAction();
        return;
    }
    const std::string show = art_ ? art_->showCardSpine : "";
    // The player who chose the card sees it in the popup; everyone else sees it through the
    // table's card presenter. Both paths take over doneAction, which the announcement waits on.
    if (selector == manager_.MyId()) {
        if (auto* p = Open<Popup_LastMove>()) p->ShowCard(selector, *detail, show, std::move(doneAction));
        return;
    }
    Platform::Debug::Log("Repeat Announce lastmove coroutine starts");
    lastMoveCards_->ShowSelectedLastMoveCardToOthers(*detail, show, std::move(doneAction));
}

void MainGamePresenterManagerPopups::OpenGuessRoleResultPopup(bool isSuccess) {
    if (auto* p = Open<Popup_GuessRoleResult>())
        p->Setup(isSuccess, art_ ? art_->velmoradLikeSpine : "", art_ ? art_->velmoradDislikeSpine : "");
}

void MainGamePresenterManagerPopups::OpenGuessRoleResultPopupForPlayer(int64_t data, bool success, bool isKovra) {
    // Packed like the last-move value: seat in the low half, role in the high half. For
    // 21474836482, which is 5 * 2^32 + 2, the seat is 2 and the role has the value 5.
    const int seatId = static_cast<int32_t>(data & 0xffffffff);
    const auto role = static_cast<Logic::RoleList>(static_cast<int32_t>(data >> 32));
    const auto* player = manager_.playerInfoPresenterController.GetPlayerData(seatId);
    if (!player) {
        Platform::Debug::LogError("[MainGamePresenterManager] no seat for player " + std::to_string(seatId));
        return;
    }
    if (auto* p = Open<Popup_GuessRoleResult>())
        p->Setup(success, *player, role, manager_.MyId(), art_.get(), isKovra, art_ ? art_->velmoradLikeSpine : "",
                 art_ ? art_->velmoradDislikeSpine : "");
}

void MainGamePresenterManagerPopups::ToggleStickerPopup() {
    auto* stack = Stack();
    if (!stack) return;
    // The open popup itself serves as the toggle's state, so no flag can drift from what is shown.
    // Closing goes through CloseAllClosablePopup, so other closable popups on the stack close with
    // it.
    if (stack->GetPopup<Popup_Sticker>()) {
        stack->CloseAllClosablePopup();
        return;
    }
    Foundation::EventManager::PropagateIfRegistered(Features::Global::MicroEvents::OnOpenStickerPanel{});
    auto* popup = stack->OpenPopup<Popup_Sticker>();
    popup->Setup([this, alive = Alive()](const std::string& id) {
        if (!alive.expired()) manager_.playerInfoPresenterController.SendReact(id);
    }, nullptr);
    if (popup->stickerIds().empty()) popup->HandleEmptyStickerInventory();
}

// ---- policy cards ----

void MainGamePresenterManagerPopups::OpenPresidentDiscardCardPopup(const Logic::PolicySelection& choice) {
    if (auto* p = Open<Popup_PresidentDiscardCard>()) p->Setup(choice, policyCards_, StopTimer(), SetTimeOutData(), Remaining());
}
void MainGamePresenterManagerPopups::ClosePresidentDiscardCardPopup() { CloseIfOpen<Popup_PresidentDiscardCard>(); }

void MainGamePresenterManagerPopups::OpenWaitForChancellorEnactPolicyPopup(const Logic::PolicySelection& choice) {
    if (auto* p = Open<Popup_WaitForChancellorEnactPollicyCard>())
        p->Setup(choice, policyCards_, StopTimer(), SetTimeOutData(), Remaining());
}
void MainGamePresenterManagerPopups::CloseWaitForChancellorEnactPolicyPopup() {
    CloseIfOpen<Popup_WaitForChancellorEnactPollicyCard>();
}

void MainGamePresenterManagerPopups::OpenInspectTop3CardsPopup(const std::vector<Logic::PolicyCardModel>& cards) {
    std::vector<std::string> textures;
    for (const auto& c : cards) {
        auto look = policyCards_.GetLawCardUiStruct(c.LawType);
        // A law type without a look adds an empty string instead of being skipped, so textures
        // keep the cards' count and order. If the second of three cards is unknown, the list is
        // first, empty, third.
        textures.push_back(look ? look->cardTexture : std::string());
    }
    if (auto* p = Open<Popup_InspectTop3CardsPopup>()) p->Setup(StopTimer(), textures);
}
void MainGamePresenterManagerPopups::CloseInspectTop3CardsPopup() { CloseIfOpen<Popup_InspectTop3CardsPopup>(); }

void MainGamePresenterManagerPopups::OpenPresidentSelectPartyGroupPopup() {
    if (auto* p = Open<Popup_PresidentSelectPlayerPartyGroup>()) p->Setup(parties_, StopTimer(), SetTimeOutData(), Remaining());
}
void MainGamePresenterManagerPopups::ClosePresidentSelectPartyGroupPopup() {
    CloseIfOpen<Popup_PresidentSelectPlayerPartyGroup>();
}

// Passes StopTimer, so the president's popup can end the running timer.
// OpenAnnouncePartyGroupPopup passes no timer callback and merely shows the result.
void MainGamePresenterManagerPopups::OpenAnnouncePartyGroupToPresidentPopup(int playerId, PartyType groupType) {
    if (auto* p = Open<Popup_AnnouncePlayerPartyGroupToPresident>()) p->Setup(parties_, playerId, groupType, StopTimer());
}
void MainGamePresenterManagerPopups::CloseAnnouncePartyGroupToPresidentPopup() {
    CloseIfOpen<Popup_AnnouncePlayerPartyGroupToPresident>();
}

void MainGamePresenterManagerPopups::OpenAnnouncePartyGroupPopup(int playerId, PartyType groupType) {
    if (auto* p = Open<Popup_AnnouncePlayerPartyGroup>()) p->Setup(parties_, playerId, groupType);
}
void MainGamePresenterManagerPopups::CloseAnnouncePartyGroupPopup() { CloseIfOpen<Popup_AnnouncePlayerPartyGroup>(); }

void MainGamePresenterManagerPopups::OpenWaitForElectionPopup(std::function<void(bool)> sendVote) {
    if (auto* p = Open<Popup_WaitForElection>()) p->Setup(election_, std::move(sendVote), SetTimeOutData(), StopTimer());
}
void MainGamePresenterManagerPopups::CloseWaitForElectionPopup() { CloseIfOpen<Popup_WaitForElection>(); }

void MainGamePresenterManagerPopups::OpenAnnounceSelectedPlayerPopup(int playerId) {
    if (auto* p = Open<Popup_AnnounceSelectedPlayerToOtherPlayer>()) p->Setup(playerId);
}
void MainGamePresenterManagerPopups::CloseAnnounceSelectedPlayerPopup() {
    CloseIfOpen<Popup_AnnounceSelectedPlayerToOtherPlayer>();
}

void MainGamePresenterManagerPopups::OpenAnnounceSpecialElectionPopup(int playerId, bool amISpecialPresident) {
    // Stands in when no texts config is set. Being static, it outlives the popup's Setup call, and
    // the conditional can bind to it without building a temporary.
    static const Logic::PopupDynamicTextsConfig none;
    if (auto* p = Open<Popup_AnnounceSpecialElection>()) p->Setup(texts_ ? *texts_ : none, playerId, amISpecialPresident);
}
void MainGamePresenterManagerPopups::CloseAnnounceSpecialElectionPopup() { CloseIfOpen<Popup_AnnounceSpecialElection>(); }

void MainGamePresenterManagerPopups::OpenAnnounceElectionResultPopup(const Port::AnnounceCabinetElectionResultUiData& d) {
    auto* popup = Open<Popup_AnnounceElectionResult>();
    if (!popup) return;
    auto& table = manager_.playerInfoPresenterController;
    // Two new seats are created inside the popup rather than borrowing the table's own, which stay
    // where they are.
    auto seats = PlayerPresenterPresets::InstantiatePlayersObjects(2, popup->GetPlayerInfoPresenterParent(), true);
    const int ids[2] = {d.presidentId, d.chancellorId};
    // Index 0 is the president and index 1 the chancellor. An id without data leaves its slot null
    // instead of moving the other up: if only the chancellor is known, filled is null followed by
    // the chancellor's seat.
    PlayerInfoPresenter* filled[2] = {nullptr, nullptr};
    for (int k = 0; k < 2 && k < static_cast<int>(seats.size()); ++k) {
        const auto* data = table.GetPlayerData(ids[k]);
        if (!data) {
            Platform::Debug::LogError("[MainGamePresenterManager] no seat for player " + std::to_string(ids[k]));
            continue;
        }
        seats[static_cast<size_t>(k)]->SetupSeat(*data, nullptr, nullptr, false, false, true, false);
        filled[k] = seats[static_cast<size_t>(k)];
    }
    static const Logic::PopupDynamicTextsConfig none;
    popup->Setup(filled[0], filled[1], texts_ ? *texts_ : none, d.IsElectionsuccessful, d.SelectedElectionCount, election_);
}
void MainGamePresenterManagerPopups::CloseAnnounceElectionResultPopup() { CloseIfOpen<Popup_AnnounceElectionResult>(); }

void MainGamePresenterManagerPopups::OpenWaitForPlayerReserveVoicePopup(float showDuration) {
    static const Logic::PopupDynamicTextsConfig none;
    if (auto* p = Open<Popup_WaitForPlayerReserveVoice>()) p->Setup(texts_ ? *texts_ : none, showDuration);
}
void MainGamePresenterManagerPopups::CloseWaitForPlayerReserveVoicePopup() { CloseIfOpen<Popup_WaitForPlayerReserveVoice>(); }

void MainGamePresenterManagerPopups::OpenAnnounceStartConversationPopup(int showDuration) {
    static const Logic::PopupDynamicTextsConfig none;
    if (auto* p = Open<Popup_AnnounceStartConversation>()) p->Setup(texts_ ? *texts_ : none, showDuration);
}
void MainGamePresenterManagerPopups::CloseAnnounceStartConversationPopup() { CloseIfOpen<Popup_AnnounceStartConversation>(); }

void MainGamePresenterManagerPopups::OpenAnnounceGovernmentCabinetPopup(int presidentId, int chancellorId) {
    auto& table = manager_.playerInfoPresenterController;
    const auto* president = table.GetPlayerData(presidentId);
    const auto* chancellor = table.GetPlayerData(chancellorId);
    // Both seats are needed. If either id is unknown the popup does not open, and the log names
    // both ids.
    if (!president || !chancellor) {
        Platform::Debug::LogError("[MainGamePresenterManager] no seat for the cabinet " + std::to_string(presidentId) +
                                  ", " + std::to_string(chancellorId));
        return;
    }
    if (auto* p = Open<Popup_AnnounceGovernmentCabinet>()) p->Setup(*president, *chancellor);
}
void MainGamePresenterManagerPopups::CloseAnnounceGovernmentCabinetPopup() { CloseIfOpen<Popup_AnnounceGovernmentCabinet>(); }

void MainGamePresenterManagerPopups::OpenChancellorCandidatePopup() {
    auto& table = manager_.playerInfoPresenterController;
    // Puts the default selector sprite on every seat before the choice starts, so marks from an
    // earlier selection do not remain. Without art the sprites stay as they are.
    if (art_)
        for (auto* seat : table.GetAllSeats())
            if (seat) seat->selectButtonImage.spriteId = art_->GetSelectorSprite(Logic::SelectorType::Default);
    if (auto* p = Open<Popup_ChancellorCandidate>())
        p->Setup([&table, alive = Alive()] {
            if (alive.expired()) return -1;
            auto* seat = table.GetChancellorCandidateSeat();
            return seat ? seat->GetPlayerData().userId : -1;
        });
}
void MainGamePresenterManagerPopups::CloseChancellorCandidatePopup() { CloseIfOpen<Popup_ChancellorCandidate>(); }

// ---- end of match, extra time ----

void MainGamePresenterManagerPopups::OpenMatchResultPopup() {
    manager_.CancelRunningTimer();
    MatchResualtRewardsAmount r;
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>()) {
        using namespace Foundation::DataFields;
        // The argument matters only for its type: decltype(field) selects which data field to
        // read. The results fill r by position, so the calls must keep the order of its members,
        // win before lose for each currency.
        auto get = [&](auto field) { return static_cast<int>(data->GetFieldOfType<decltype(field)>().value); };
        r = {get(ThisMatchWinCoinAmount{}),       get(ThisMatchLoseCoinAmount{}), get(ThisMatchWinCupAmount{}),
             get(ThisMatchLoseCupAmount{}),       get(ThisMatchWinStarAmount{}), get(ThisMatchLoseStarAmount{}),
             get(ThisMatchWinSeasonPassAmount{}), get(ThisMatchLoseSeasonPassAmount{}), get(ThisMatchWinGemAmount{}),
             get(ThisMatchLoseGemAmount{})};
    } else {
        // Rewards never granted are not shown: zeros, not the old fixed amounts.
        Platform::Debug::LogError("[MainGamePresenterManager] the match rewards could not be read; showing none");
    }
    const bool won = manager_.AmIWon();
    // The coin income is reported for a win only, using the same amount the popup shows.
    if (won)
        Foundation::EventManager::PropagateIfRegistered(
            Features::Global::MicroEvents::ResourceChangedEvent(Features::Global::MicroEvents::GAResourceFlowType::Source,
                                                                Features::Global::MicroEvents::ResourceCurrencyType::Coin,
                                                                static_cast<float>(r.winCoinAmount), "Game Finish", "Win"),
            &manager_);
    MatchResultPopupDTO dto;
    if (art_) dto.Result = art_->GetFinalResult(won);
    const int me = manager_.MyId();
    dto.Avatar = manager_.playerInfoPresenterController.GetAvatarSprite(me);
    dto.IsWin = won;
    // The win or lose half of each pair is picked by the same flag. With winCupAmount 30 and
    // loseCupAmount 5, a winner sees 30 and a loser 5.
    dto.TrophyCount = won ? r.winCupAmount : r.loseCupAmount;
    dto.CoinCount = won ? r.winCoinAmount : r.loseCoinAmount;
    dto.StarCount = won ? r.winStarAmount : r.loseStarAmount;
    dto.SeasonPassRewardCount = won ? r.winSeasonPassAmount : r.loseSeasonPassAmount;
    dto.GemCount = won ? r.winGemAmount : r.loseGemAmount;
    dto.MyLogicalId = me;
    if (const auto* mine = manager_.playerInfoPresenterController.GetPlayerData(me)) dto.MyRoleName = mine->playerName;
    if (const auto* seat = manager_.playerInfoPresenterController.GetSeatById(me))
        dto.MyRole = static_cast<int>(seat->GetRole());
    dto.GameFinishTime = manager_.GameFinishTime();
    dto.OnChatButtonClick = [this, alive = Alive()] {
        if (!alive.expired()) manager_.ShowInGameChat();
    };
    dto.SendMessageToServer = manager_.ChatMessageSender();
    dto.SendHistoryRecToServer = manager_.ChatHistoryRequester();
    // Turns a seat's text id into a number when asked, or gives nothing. Only 1 to 18 digits pass:
    // every such number fits in int64_t, so stoll cannot throw, and text like "12a" is refused
    // rather than read as 12. "4071" gives 4071; an empty id or one of 19 digits gives nullopt.
    dto.SeatServerId = [this, alive = Alive()](int logicalId) -> std::optional<int64_t> {
        if (alive.expired()) return std::nullopt;
        const auto* seat = manager_.playerInfoPresenterController.GetPlayerData(logicalId);
        if (!seat || seat->serverId.empty() || seat->serverId.size() > 18 ||
            seat->serverId.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return std::stoll(seat->serverId);
    };
    // An int rather than a bool, because the manager's value starts at -1, before any result is
    // set.
    dto.IsKovraWin = manager_.HasKovraWon();
    std::string seasonPassImage;
    if (auto seasonPass = Foundation::ServiceLocator::TryFind<Foundation::ISeasonPassUIDataRetriever>())
        seasonPassImage = seasonPass->GetSeasonPassCurrencyImageURL();
    if (auto* p = Open<Popup_MatchResult>()) p->Setup(std::move(dto), false, seasonPassImage);
}

// Collects the purchased count, the item on offer and the purchase limit, then sets up the button.
// Without the services it is still set up, with default data, and pressing it ends in a request
// that returns at once.
void MainGamePresenterManagerPopups::SetupRechargeSpeechTime(RechargeSpeechTimeOptionsPresenter& button, int minPlayers) {
    ExtraTimeUIData d;
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
        d.PurchasedExtraTimeCount =
            static_cast<int>(data->GetFieldOfType<Foundation::DataFields::PurchasedExtraTimeCount>().value);
    Foundation::CurrenciesImageConfig images;
    // The in-match item service of the session (the offline match's answers from local data).
    if (!consumer_) consumer_ = Foundation::ServiceLocator::TryFind<InGameItemConsumer>();
    if (consumer_) {
        if (const auto* item = consumer_->GetExtraSpeachMatchItem()) {
            d.ExtraSpeakMatchItemDto = *item;
            d.ExtraSpeakTimeAmount = item->Amount;
        }
        d.RechargeSpeechTimeTotalLimitAmount = consumer_->GetExtraSpeechPurchaseLimit();
        images = consumer_->GetCurrenciesImageConfig();
    }
    button.Setup(d, images, minPlayers, [this, alive = Alive()](const MatchItemCurrency& c) {
        if (!alive.expired()) RequestPurchaseRechargeSpeechTime(c);
    });
}

void MainGamePresenterManagerPopups::RequestPurchaseRechargeSpeechTime(const MatchItemCurrency& currency) {
    if (!consumer_) return;
    // The Screen:: prefix is required: this method has the same name as the free function and
    // would hide it. The seat table is recharged in the callback, by the currency's name, and not
    // when the request is sent.
    Screen::RequestPurchaseRechargeSpeechTime(*consumer_, currency, [this, alive = Alive()](const MatchItemCurrency& c) {
        if (!alive.expired()) manager_.playerInfoPresenterController.RechargeSpeechTime(c.name);
    });
}

}  // namespace BoardGame::Kovra::Screen
