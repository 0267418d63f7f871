#pragma once
// A tie in the vote: the tied seats run past a frame on a strip and the one leaving stops in it.
//
//   Content/Text, Content/Frame/Strip (horizontal layout of seats)
#include <functional>
#include <string>
#include <vector>

#include "match/engine/PlayerRecords.h"
#include "match/screen/popups/MatchPopup.h"
#include "platform/ui/Layout.h"

namespace BoardGame::Kovra::Screen {

class Popup_RandomExit : public MatchPopup {
public:
    static constexpr float StripStartX = 900;
    static constexpr double CloseDelay = 5;

    explicit Popup_RandomExit(std::string name = "Popup_RandomExit");

    void Setup(const std::vector<Logic::PlayerData>& players, int exitingPlayerId, std::function<void()> doneAction);

    Platform::Ui::Widget& frame() const { return *frame_; }
    Platform::Ui::HorizontalLayoutGroup& contentParent() const { return *strip_; }
    Platform::Ui::Text& text() const { return *text_; }
    float showTillLast = 0;
    int repeatTimes = 0;
    int contentCount = 0;
    int selectedPlayerIndex = -1;
    // Where the strip stops; set when the animation starts.
    float destination = 0;

    static float ShowTillLast(int count, float step);

private:
    void StartAnimation();
    void Finish(double delay);

    Platform::Ui::Widget* frame_;
    Platform::Ui::HorizontalLayoutGroup* strip_;
    Platform::Ui::Text* text_;
    std::function<void()> doneAction_;
    bool finished_ = false;
};

}  // namespace BoardGame::Kovra::Screen
