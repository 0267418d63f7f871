/*
 * Reports the night's results in text rows and offers the die-hard's inquiry. Setup fills the
 * rows, shows or hides the optional ones and starts a timed close. OnClick and OnClose share
 * isNewInquiry: it stays true until the inquiry has been shown, so closing an unread log still
 * brings the inquiry up.
 */
#include "match/screen/popups/Popup_NightEventsLog.h"

#include "match/screen/popups/PopupsStaticTexts.h"

namespace BoardGame::Kovra::Screen {

using T = PopupsStaticTexts;

Popup_NightEventsLog::Popup_NightEventsLog(std::string name) : MatchPopup(std::move(name)) {
    auto& c = ContentRoot();
    killed_ = &c.Add<Platform::Ui::Text>("Killed");
    silence_ = &c.Add<Platform::Ui::Text>("Silence");
    dieHard_ = &c.Add<Platform::Ui::Text>("DieHard");
    offline_ = &c.Add("Offline").Add<Platform::Ui::Text>("Text");
    // Hides the whole Offline row; Setup shows it only when someone was killed for being offline.
    offline_->Parent()->SetActive(false);
    watch_ = &c.Add("InquiryRow").Add<Platform::Ui::Button>("WatchInquiry");
    watch_->Add<Platform::Ui::Text>("Text");
    watch_->onClick.AddListener([this] { OnClick(); });
    c.Add<Platform::Ui::Button>("CloseButton").onClick.AddListener([this] { OnClose(); });
}

// Puts And before each number but the first, so ids 2 and 5 give two player numbers with And
// between them. An empty list gives an empty string, hence the callers' empty checks.
std::string Popup_NightEventsLog::JoinNumbers(const std::vector<int>& ids) {
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? And : "") + PlayerNumber(ids[i]);
    return out;
}

void Popup_NightEventsLog::Setup(const std::vector<int>& killedIds, int silencedId, bool dieHardInquired,
                                 const std::vector<int>& offlineKilledIds, std::function<void()> showDiehardInquiry) {
    killed_->SetText(killedIds.empty() ? T::NightLog_NobodyWasExecuted
                                       : T::Format(T::NightLog_PlayerWasExecuted, JoinNumbers(killedIds)));
    // An id of -1 means nobody was silenced.
    silence_->SetText(silencedId == -1 ? T::NightLog_NobodyWasSilenced
                                       : T::Format(T::NightLog_PlayerWasSilenced, PlayerNumber(silencedId)));
    if (dieHardInquired) {
        dieHard_->SetText(T::NightLog_DieHardRequestedInquiry);
        watch_->Find<Platform::Ui::Text>("Text")->SetText(T::NightLog_WatchInquiry);
        // Stored only in this branch, so without an inquiry OnClick and OnClose have nothing to
        // run.
        showDiehardInquiry_ = std::move(showDiehardInquiry);
        isNewInquiry = true;
    } else {
        watch_->Parent()->SetActive(false);
        dieHard_->SetText(T::NightLog_DieHardDidntRequestInquiry);
    }
    if (!offlineKilledIds.empty()) {
        offline_->SetText(T::Format(T::NightLog_PlayerWasExecutedBecauseOfBeingOffline, JoinNumbers(offlineKilledIds)));
        offline_->Parent()->SetActive(true);
    }
    SetMaxScale();
    SetActive(true);
    Wait(ShowSeconds, [this] { OnClose(); });
}

void Popup_NightEventsLog::OnClick() {
    // Marks the inquiry as seen, so OnClose does not open it a second time.
    isNewInquiry = false;
    if (showDiehardInquiry_) showDiehardInquiry_();
}

void Popup_NightEventsLog::OnClose() {
    if (closed_) return;
    // The timed close may still fire after a tap on the close button; this flag makes the second
    // call do nothing.
    closed_ = true;
    Close(nullptr, 0);
    if (isNewInquiry && showDiehardInquiry_) {
        isNewInquiry = false;
        showDiehardInquiry_();
    }
}

}  // namespace BoardGame::Kovra::Screen
