#pragma once
// A text button of a night dialogue: while selection is allowed it is interactable unless its
// data provider answers the boxed -1 ("nobody chosen yet"); a click plays the confirmation
// sound (unless told not to), forbids further selection and hands its action to the dialogue.
#include <any>
#include <functional>
#include <string>

#include "match/screen/PlayerInfoPresenterController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"
#include "ui/SoundType.h"

namespace BoardGame::Kovra::Screen {

class TextButtonPresenter : public Platform::Ui::Widget {
public:
    explicit TextButtonPresenter(std::string name = "textButtonPresenter");
    ~TextButtonPresenter() override;
    Platform::Ui::Image& image;
    Platform::Ui::Text& textMeshPro;
    Platform::Ui::Button& button;

    // soundType 14 or a back button plays no confirmation.
    void Setup(const std::string& text, const std::string& sprite, DialogueCallbackModel callback,
               std::function<void(std::function<void()>)> disableAllButtons, int soundType = 0, bool isBackButton = false);
    bool CanClickButton() const;
    void OnClick();
    void SetCanselect(bool state);
    bool CanSelect() const { return canSelect_; }

private:
    DialogueCallbackModel callback_;
    std::function<void(std::function<void()>)> disableAllButtons_;
    int soundType_ = 0;
    bool isBack_ = false;
    bool canSelect_ = false;
    int hook_ = 0;
};

}  // namespace BoardGame::Kovra::Screen
