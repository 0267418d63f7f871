/*
 * Builds each popup's widgets in its constructor; Setup then fills in texts, sprites and callbacks
 * and makes the popup visible. The vote and party popups report each choice through setTimeOutData
 * and hand the last value to stopTimer when they close, with closed_ making sure this happens
 * once. The others share PolicyTextPopup, whose button simply closes, and two of them replace that
 * listener with their own. Setup has to come before any click matters, because the callbacks are
 * empty until then.
 */
#include "match/screen/popups/PolicyAnnouncementPopups.h"

#include "match/screen/popups/PopupsStaticTexts.h"
#include "platform/core/Debug.h"
#include "ui/AudioManager.h"
#include "ui/ToastController.h"

namespace BoardGame::Kovra::Screen {

using T = PopupsStaticTexts;

namespace {
// Without an audio manager the sound is skipped and the caller carries on.
void PlayConfirm() {
    if (auto audio = AudioManager::Find()) audio->PlaySound(SoundType::Confirmation);
}
}  // namespace

Popup_WaitForElection::Popup_WaitForElection(std::string name) : MatchPopup(std::move(name)) {
    auto& c = ContentRoot();
    yes_ = &c.Add<Platform::Ui::Button>("Yes");
    no_ = &c.Add<Platform::Ui::Button>("No");
    // SetVetoCardImage and SetVote look these children up by name, so a rename here must be made
    // there too. Both indicators start hidden: nothing is marked until a tap, although vote
    // already holds Yes.
    for (auto* b : {yes_, no_}) {
        b->Add<Platform::Ui::Image>("Image");
        b->Add("Indicator").SetActive(false);
    }
    yes_->onClick.AddListener([this] { SetVote(true); });
    no_->onClick.AddListener([this] { SetVote(false); });
    c.Add<Platform::Ui::Button>("Confirm").onClick.AddListener([this] { ClosePopup(); });
}

void Popup_WaitForElection::Setup(const ElectionCardUiConfig& config, std::function<void(bool)> sendVote,
                                  SetTimeOutData setTimeOutData, StopTimer stopTimer) {
    // Must be stored before SetVetoCardImage runs, since that reads both sprites from this copy.
    config_ = config;
    sendVote_ = std::move(sendVote);
    setTimeOutData_ = std::move(setTimeOutData);
    stopTimer_ = std::move(stopTimer);
    SetVetoCardImage();
    SetMaxScale();
    SetActive(true);
}

void Popup_WaitForElection::SetVetoCardImage() {
    yes_->Find<Platform::Ui::Image>("Image")->spriteId = config_.GetRawImage(ElectionCardType::yes);
    no_->Find<Platform::Ui::Image>("Image")->spriteId = config_.GetRawImage(ElectionCardType::no);
}

// Runs on each tap, so the player may change their mind and the latest call wins. A tap on No
// stores false, makes it the timeout value, sends it, then hides the Yes indicator and shows the
// No one.
void Popup_WaitForElection::SetVote(bool v) {
    vote = v;
    if (setTimeOutData_) setTimeOutData_(std::any(v));
    if (sendVote_) sendVote_(v);
    yes_->Find("Indicator")->SetActive(v);
    no_->Find("Indicator")->SetActive(!v);
}

// Serves the Confirm button and CloseByManager alike, and the flag makes the second of them a
// no-op. With no tap before closing, vote is still true, so stopTimer receives a Yes.
void Popup_WaitForElection::ClosePopup() {
    if (closed_) return;
    closed_ = true;
    Close(nullptr, ManagerCloseDelay);
    if (stopTimer_) stopTimer_(std::any(vote), false);
}

Popup_PresidentSelectPlayerPartyGroup::Popup_PresidentSelectPlayerPartyGroup(std::string name)
    : MatchPopup(std::move(name)) {
    auto& c = ContentRoot();
    timer_ = &c.Add<Platform::Ui::Text>("Timer");
    parent_ = &c.Add("Parties");
    c.Add<Platform::Ui::Button>("Confirm").onClick.AddListener([this] { PopupClose(); });
}

void Popup_PresidentSelectPlayerPartyGroup::Setup(const PartyUIGroupConfig& config, StopTimer stopTimer,
                                                  SetTimeOutData setTimeOutData, RemainTime remainTime) {
    stopTimer_ = std::move(stopTimer);
    setTimeOutData_ = std::move(setTimeOutData);
    // Gives the label a value at once, or 0 without a remainTime. It has to stay above
    // StartPopupTimer, which takes remainTime by move.
    timer_->SetText(std::to_string(remainTime ? remainTime() : 0));
    int i = 0;
    for (const auto& entry : config.GetAllConfig()) {
        // Cards are named in config order, Party_0, Party_1 and so on. The raw pointers in
        // parties_ are only appended, so the code expects one Setup per popup.
        auto& card = parent_->Add<PartyGroupCardPresenter>("Party_" + std::to_string(i++));
        card.Setup(entry.partySprite, entry.type, [this](PartyType t) { GroupCardChange(t); });
        parties_.push_back(&card);
    }
    SetMaxScale();
    SetActive(true);
    StartPopupTimer(std::move(remainTime), timer_, 1.0);
}

// Comparing each card with the chosen type clears the old mark and sets the new one in a single
// pass. Tapping the same party again leaves it marked.
void Popup_PresidentSelectPlayerPartyGroup::GroupCardChange(PartyType type) {
    chosen = type;
    if (setTimeOutData_) setTimeOutData_(std::any(type));
    for (auto* p : parties_) p->SetIndicator(p->_type == type);
}

// Confirm doesn't insist on a choice: without a tap, chosen is still NoN and that value goes to
// stopTimer. The same happens when the manager closes the popup.
void Popup_PresidentSelectPlayerPartyGroup::PopupClose() {
    if (closed_) return;
    closed_ = true;
    StopPopupTimer();
    PlayConfirm();
    if (stopTimer_) stopTimer_(std::any(chosen), false);
    Close(nullptr, ManagerCloseDelay);
}

PolicyTextPopup::PolicyTextPopup(std::string name) : MatchPopup(std::move(name)) {
    auto& c = ContentRoot();
    text_ = &c.Add<Platform::Ui::Text>("Text");
    image_ = &c.Add<Platform::Ui::Image>("Image");
    button_ = &c.Add<Platform::Ui::Button>("Button");
    // AddListener adds to what is there, so a subclass that needs a different click has to remove
    // this listener first.
    button_->onClick.AddListener([this] { Close(nullptr, ManagerCloseDelay); });
}

Popup_AnnouncePlayerPartyGroupToPresident::Popup_AnnouncePlayerPartyGroupToPresident(std::string name)
    : PolicyTextPopup(std::move(name)) {}

void Popup_AnnouncePlayerPartyGroupToPresident::Setup(const PartyUIGroupConfig& config, int playerId, PartyType type,
                                                      StopTimer /*stopTimer: the popup only shows*/) {
    Platform::Debug::Log("popup opend");
    // An id of -1 means the president picked nobody. Otherwise PlayerNumber turns the id into the
    // shown number, so id 3 reads as player 4.
    text_->SetText(playerId == -1 ? T::AnnouncePresidentDidNotSelectAnyPlayer
                                  : T::Format(T::AnnouncePlayerPartyGroupToPresident, PlayerNumber(playerId),
                                              config.GetPartyName(type)));
    // The picture follows type alone, not playerId, and a sprite is looked up only when there is a
    // party to show.
    image_->SetActive(type != PartyType::NoN);
    if (type != PartyType::NoN) image_->spriteId = config.GetPartySprite(type);
    SetMaxScale();
    SetActive(true);
}

// playerNumber is already the seat number and is printed unchanged; passing it through
// PlayerNumber would add one too many. The sprite is requested for NoN too, so the config decides
// what appears then.
void Popup_AnnouncePlayerPartyGroup::Setup(const PartyUIGroupConfig& config, int playerNumber, PartyType type) {
    const std::string number = std::to_string(playerNumber);
    text_->SetText(type == PartyType::NoN ? T::Format(T::AnnounceNoPartyForPlayer, number)
                                          : T::Format(T::AnnouncePlayerPartyGroup, number, config.GetPartyName(type)));
    image_->spriteId = config.GetPartySprite(type);
    SetMaxScale();
    SetActive(true);
}

void Popup_AnnounceSelectedPlayerToOtherPlayer::Setup(int playerId) {
    // Id 0 is a real player, shown as 1; only -1 selects the text for nobody.
    text_->SetText(playerId == -1 ? T::AnnouncePresidentDidNotSelectAnyPlayer
                                  : T::Format(T::AnnounceSelectedPlayerIdToOtherPlayer, PlayerNumber(playerId)));
    image_->SetActive(false);
    SetMaxScale();
    SetActive(true);
}

void Popup_AnnounceSpecialElection::Setup(const Logic::PopupDynamicTextsConfig& texts, int playerNumber,
                                          bool amISpecialPresident) {
    // The order matters: the special president gets the personal text whatever the number is. For
    // everybody else 0 means no player, unlike the -1 used with ids, and 5 is announced as 5.
    if (amISpecialPresident)
        text_->SetText(texts.YouChooseForSpecialElection);
    else if (!AnySelected(playerNumber))
        text_->SetText(texts.AnnounceSpecialElectionNotSelected);
    else
        text_->SetText(T::Format(texts.AnnounceElection, std::to_string(playerNumber)));
    image_->SetActive(false);
    SetMaxScale();
    SetActive(true);
}

Popup_ChancellorCandidate::Popup_ChancellorCandidate(std::string name) : PolicyTextPopup(std::move(name)) {
    // The inherited listener closes unconditionally; left in place, it would close the popup even
    // while nobody is chosen.
    button_->onClick.RemoveAllListeners();
    button_->onClick.AddListener([this] {
        // The choice is asked for at click time, so one made while the popup is open counts. On -1
        // a toast appears and the popup stays open; without a callback the click just closes.
        if (chosen_ && chosen_() == -1) {
            if (auto toast = ToastController::Find())
                toast->FireToast(T::ChancellerCandidateToastMessage, 3, TriggerPlace::Instantly);
            return;
        }
        Close(nullptr, ManagerCloseDelay);
    });
}

void Popup_ChancellorCandidate::Setup(std::function<int()> chosenPlayer) {
    chosen_ = std::move(chosenPlayer);
    text_->SetText(T::ChancellerCandidateStaticText);
    image_->SetActive(false);
    SetActive(true);
}

Popup_InspectTop3CardsPopup::Popup_InspectTop3CardsPopup(std::string name) : PolicyTextPopup(std::move(name)) {
    cards_ = &ContentRoot().Add("Cards");
    button_->onClick.RemoveAllListeners();
    button_->onClick.AddListener([this] {
        // A second click during the closing delay would otherwise call stopTimer_ again. The empty
        // any says that there is no choice to report, as the player only looked at the cards.
        if (IsClosing()) return;
        if (stopTimer_) stopTimer_(std::any(), false);
        Close(nullptr, ManagerCloseDelay);
    });
}

void Popup_InspectTop3CardsPopup::Setup(StopTimer stopTimer, const std::vector<std::string>& textures) {
    stopTimer_ = std::move(stopTimer);
    // Clears the cards of an earlier Setup so that a repeated call doesn't pile new ones on top.
    cards_->DestroyChildren();
    for (size_t i = 0; i < textures.size(); ++i)
        cards_->Add<Platform::Ui::Image>("Card_" + std::to_string(i), textures[i]);
    image_->SetActive(false);
    SetMaxScale();
    SetActive(true);
}

Popup_AnnounceElectionResult::Popup_AnnounceElectionResult(std::string name) : PolicyTextPopup(std::move(name)) {
    seats_ = &ContentRoot().Add("Seats");
    result_ = &ContentRoot().Add<Platform::Ui::Text>("Result");
}

void Popup_AnnounceElectionResult::Setup(PlayerInfoPresenter* presidentSeat, PlayerInfoPresenter* chancellorSeat,
                                         const Logic::PopupDynamicTextsConfig& texts, bool IsElectionsuccessful,
                                         int SelectedElectionCount, const ElectionCardUiConfig& config) {
    // The seats belong to the caller and must exist before this call. A null one is logged and
    // skipped, and the rest of the result is still shown.
    for (auto* seat : {presidentSeat, chancellorSeat}) {
        if (!seat) {
            Platform::Debug::LogError("[Popup_AnnounceElectionResult] a seat of the cabinet is missing");
            continue;
        }
        seat->Rect().localScale = {1, 1, 1};
        seat->overrideSorting = false;
        seat->Show();
    }
    if (presidentSeat) presidentSeat->ShowPresidentMark();
    text_->SetText(T::Format(texts.AnnounceElectionResult, std::to_string(SelectedElectionCount)));
    image_->spriteId = config.GetRawImage(IsElectionsuccessful);
    // The flag is true for a failed election, so true correctly picks the failed text. Swapping
    // the branches to match the parameter's name would announce the opposite result.
    result_->SetText(IsElectionsuccessful ? texts.electionWasFailed : texts.electionWasSuccessful);
    SetMaxScale();
    SetActive(true);
}

}  // namespace BoardGame::Kovra::Screen
