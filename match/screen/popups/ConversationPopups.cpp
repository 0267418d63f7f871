/*
 * Shows announcements in two forms. The timed popups share Start, which types the message, runs
 * the fill and counts seconds down side by side; the end of the fill, not of the countdown, closes
 * the popup. The cabinet popup instead builds two seats and marks their offices, and sets no
 * timer.
 */
#include "match/screen/popups/ConversationPopups.h"

#include <cmath>

#include "match/screen/PlayerInfoPresenterController.h"
#include "platform/core/Debug.h"
#include "platform/ui/TweenRunner.h"
#include "ui/AudioManager.h"

namespace BoardGame::Kovra::Screen {

TimedMessagePopup::TimedMessagePopup(std::string name) : MatchPopup(std::move(name)) {
    auto& c = ContentRoot();
    message_ = &c.Add<Platform::Ui::Text>("Message");
    timer_ = &c.Add<Platform::Ui::Text>("Timer");
    fill_ = &c.Add<Platform::Ui::Image>("Fill");
    fill_->SetRadialFill();
}

// The countdown writes to timer_ through this, so it is stopped before the object goes away, under
// the same pointer type that started it.
TimedMessagePopup::~TimedMessagePopup() { Platform::StopAllRoutines(static_cast<const TimedMessagePopup*>(this)); }

void TimedMessagePopup::Start(const std::string& message, double showSeconds, int countFrom) {
    SetActive(true);
    int letters = 0;
    Foundation::TextAnimateWriter::AnimateText(writer_, *message_, message, SecondsPerLetter, "", letters);
    // AnimateText has just set letters, which gives the typing time: 40 letters at 0.07 s make 2.8
    // s.
    if (auto audio = AudioManager::Find()) audio->PlaySound(SoundType::TypingSound, 1, 0, letters * SecondsPerLetter);
    // One fill run lasts 1 s, so the count is the whole seconds, with at least one run: 7.9 gives
    // 7 and 0.5 gives 1.
    const int repeats = std::max(1, static_cast<int>(showSeconds));
    fill_->SetFillAmount(1);
    auto run = Platform::Ui::TweenRunner::Main().FillAmount(*fill_, 0, 1);
    run->SetEase(Platform::Ui::Ease::InOutQuart).SetLoops(repeats);
    run->OnComplete([this] {
        Platform::Debug::Log("close wait for reserve button ");
        Close(nullptr, ManagerCloseDelay);
    });
    timer_->SetText(std::to_string(countFrom));
    Platform::StartRoutine(static_cast<const TimedMessagePopup*>(this), CountDown(countFrom));
}

// The starting number is already on screen, so from 3 this writes 2, 1 and 0, one second apart.
// With 0 or less it ends at once.
Platform::Routine TimedMessagePopup::CountDown(int from) {
    for (int left = from - 1; left >= 0; --left) {
        co_await Platform::WaitForSeconds(1);
        timer_->SetText(std::to_string(left));
    }
}

void Popup_WaitForPlayerReserveVoice::Setup(const Logic::PopupDynamicTextsConfig& texts, float showSeconds) {
    Platform::Debug::Log("remaining Time StartReserveTimerAnimation : " + std::to_string(showSeconds));
    // Rounded up so that a started second is still shown: 7.4 counts from 8.
    Start(texts.WaitForReserveVoiceChat, showSeconds, static_cast<int>(std::ceil(showSeconds)));
}

void Popup_AnnounceStartConversation::Setup(const Logic::PopupDynamicTextsConfig& texts, int showSeconds) {
    Platform::Debug::Log("remaining Time start popup: " + std::to_string(showSeconds));
    Start(texts.AnnounceStartConversation, showSeconds, showSeconds);
}

Popup_AnnounceGovernmentCabinet::Popup_AnnounceGovernmentCabinet(std::string name) : MatchPopup(std::move(name)) {
    seats_ = &ContentRoot().Add("Seats");
}

void Popup_AnnounceGovernmentCabinet::Setup(const Logic::PlayerData& president, const Logic::PlayerData& chancellor) {
    auto seats = PlayerPresenterPresets::InstantiatePlayersObjects(2, *seats_, true);
    const Logic::PlayerData* players[2] = {&president, &chancellor};
    for (size_t k = 0; k < seats.size() && k < 2; ++k) {
        seats[k]->SetupSeat(*players[k], nullptr, nullptr, false, false, true, false);
        seats[k]->Show();
        seats[k]->Rect().localScale = {_selectedScale, _selectedScale, 1};
    }
    // Seat order follows the players array, president first. The marks are set only when both
    // seats exist.
    if (seats.size() >= 2) {
        seats[0]->ShowPresidentMark();
        seats[1]->ShowChancellorCandidateMark();
    }
    SetMaxScale();
    SetActive(true);
}

}  // namespace BoardGame::Kovra::Screen
