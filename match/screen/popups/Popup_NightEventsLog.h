#pragma once
// What happened last night: the killed, the silenced, the die-hard's inquiry and those killed
// for being away too long. Closes itself after 7 s.
//
//   Content/Killed, Content/Silence, Content/DieHard, Content/Offline/Text,
//   Content/InquiryRow/WatchInquiry (button with Text), Content/CloseButton
#include <functional>
#include <string>
#include <vector>

#include "match/screen/popups/MatchPopup.h"
#include "platform/ui/Button.h"

namespace BoardGame::Kovra::Screen {

class Popup_NightEventsLog : public MatchPopup {
public:
    static constexpr double ShowSeconds = 7;
    static inline const std::string And = " و ";

    explicit Popup_NightEventsLog(std::string name = "Popup_NightEventsLog");

    void Setup(const std::vector<int>& killedIds, int silencedId, bool dieHardInquired,
               const std::vector<int>& offlineKilledIds, std::function<void()> showDiehardInquiry);
    void OnClick();
    // Runs once however the popup leaves (its button or the 7 s).
    void OnClose();

    Platform::Ui::Text& lastNightKilledPlayers() const { return *killed_; }
    Platform::Ui::Text& SilencePlayer() const { return *silence_; }
    Platform::Ui::Text& DieHardInquired() const { return *dieHard_; }
    Platform::Ui::Text& OfflineDeadText() const { return *offline_; }
    Platform::Ui::Button& button() const { return *watch_; }
    bool isNewInquiry = false;

private:
    static std::string JoinNumbers(const std::vector<int>& ids);

    Platform::Ui::Text* killed_;
    Platform::Ui::Text* silence_;
    Platform::Ui::Text* dieHard_;
    Platform::Ui::Text* offline_;
    Platform::Ui::Button* watch_;
    std::function<void()> showDiehardInquiry_;
    bool closed_ = false;
};

}  // namespace BoardGame::Kovra::Screen
