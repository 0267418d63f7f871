#pragma once
// The policy-card game's timed announcements: waiting for speakers to reserve a turn, the
// start of the conversation, and the cabinet chosen.
//
//   Content/Message, Content/Timer, Content/Fill (filled image), Content/Seats
#include <string>

#include "foundation/TextAnimateWriter.h"
#include "match/engine/PlayerRecords.h"
#include "match/rules/PopupDynamicTextsConfig.h"
#include "match/screen/popups/MatchPopup.h"
#include "platform/ui/Image.h"

namespace BoardGame::Kovra::Screen {

// The message typed letter by letter, a fill running down once a second, a countdown.
class TimedMessagePopup : public MatchPopup {
public:
    static constexpr float SecondsPerLetter = 0.07f;

    Platform::Ui::Text& Message() const { return *message_; }
    Platform::Ui::Text& TimerText() const { return *timer_; }
    Platform::Ui::Image& Fill() const { return *fill_; }

protected:
    explicit TimedMessagePopup(std::string name);
    ~TimedMessagePopup() override;
    void Start(const std::string& message, double showSeconds, int countFrom);

private:
    Platform::Routine CountDown(int from);
    Platform::Ui::Text* message_;
    Platform::Ui::Text* timer_;
    Platform::Ui::Image* fill_;
    Foundation::TextAnimateWriter writer_;
};

class Popup_WaitForPlayerReserveVoice : public TimedMessagePopup {
public:
    explicit Popup_WaitForPlayerReserveVoice(std::string name = "Popup_WaitForPlayerReserveVoice")
        : TimedMessagePopup(std::move(name)) {}
    void Setup(const Logic::PopupDynamicTextsConfig& texts, float showSeconds);
};

class Popup_AnnounceStartConversation : public TimedMessagePopup {
public:
    explicit Popup_AnnounceStartConversation(std::string name = "Popup_AnnounceStartConversation")
        : TimedMessagePopup(std::move(name)) {}
    void Setup(const Logic::PopupDynamicTextsConfig& texts, int showSeconds);
};

class PlayerInfoPresenter;

class Popup_AnnounceGovernmentCabinet : public MatchPopup {
public:
    explicit Popup_AnnounceGovernmentCabinet(std::string name = "Popup_AnnounceGovernmentCabinet");
    void Setup(const Logic::PlayerData& president, const Logic::PlayerData& chancellor);
    Platform::Ui::Widget& Seats() const { return *seats_; }
    float _selectedScale = 1;

private:
    Platform::Ui::Widget* seats_;
};

}  // namespace BoardGame::Kovra::Screen
