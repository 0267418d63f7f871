#pragma once
// A night choice: the state's first message and one text button per option. The table
// ignores touches while the dialogue is open.
//
//   Content/Message, Content/Timer, Content/Buttons/Button_<i> (text buttons)
#include <functional>
#include <string>
#include <vector>

#include "match/rules/InGameStaticConfigs.h"
#include "match/rules/NightActionOptionConfig.h"
#include "match/screen/TextButtonPresenter.h"
#include "match/screen/popups/MatchPopup.h"
#include "platform/ui/Button.h"

namespace BoardGame::Kovra::Screen {

class Popup_NightDialogue : public MatchPopup {
public:
    explicit Popup_NightDialogue(std::string name = "Popup_NightDialogue");
    ~Popup_NightDialogue() override;

    void Setup(const Logic::InGameStaticConfigs* config, const Logic::NightActionOptionModel& model,
               std::vector<DialogueCallbackModel> callbacks, RemainTime getRemainTimer,
               std::function<void(bool)> setDiscardTouches, std::function<void()> onTimeoutAction);
    // Runs once per popup, whether a button or the time-out comes first.
    void DisableAllButtons(std::function<void()> action = nullptr);

    Platform::Ui::Text& message() const { return *message_; }
    Platform::Ui::Text& timer() const { return *timer_; }
    const std::vector<TextButtonPresenter*>& textButtons() const { return buttons_; }
    long remainTime = 0;

private:
    Platform::Ui::Text* message_;
    Platform::Ui::Text* timer_;
    Platform::Ui::Widget* container_;
    std::vector<TextButtonPresenter*> buttons_;
    std::function<void()> onTimeoutAction_;
    std::function<void(bool)> setDiscardTouches_;
    bool done_ = false;
};

}  // namespace BoardGame::Kovra::Screen
