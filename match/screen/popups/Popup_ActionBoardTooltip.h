/*
 * Joins the numeric values of a slot's actions into one line of text and shows it.
 */
#pragma once
// The tooltip of a board slot: the names of its actions.
//
//   Content/Text
#include <string>
#include <vector>

#include "match/engine/PolicyStateModels.h"
#include "match/screen/popups/MatchPopup.h"

namespace BoardGame::Kovra::Screen {

class Popup_ActionBoardTooltip : public MatchPopup {
public:
    explicit Popup_ActionBoardTooltip(std::string name = "Popup_ActionBoardTooltip") : MatchPopup(std::move(name)) {
        text_ = &ContentRoot().Add<Platform::Ui::Text>("Text");
    }
    void Setup(const std::vector<Logic::BoardActionType>& actions) {
        std::string names;
        // The separator is added only once names has content, so none leads: values 1 and 4 give
        // "1, 4". An empty list gives an empty text, and the tooltip is still shown.
        for (auto a : actions) names += (names.empty() ? "" : ", ") + std::to_string(static_cast<int>(a));
        text_->SetText(names);
        SetActive(true);
    }
    Platform::Ui::Text& Text() const { return *text_; }

private:
    Platform::Ui::Text* text_;
};

}  // namespace BoardGame::Kovra::Screen
