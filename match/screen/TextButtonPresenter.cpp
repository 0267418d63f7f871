/*
 * Keeps a dialogue button's clickable state in step with its data provider. Setup stores the
 * callbacks and installs a frame hook that asks the provider again every frame while selection is
 * allowed. A click ends selection and passes the action on, and the destructor removes the hook.
 */
#include "match/screen/TextButtonPresenter.h"

#include "foundation/ServiceLocator.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "ui/AudioManager.h"

namespace BoardGame::Kovra::Screen {

using namespace Platform::Ui;

TextButtonPresenter::TextButtonPresenter(std::string name)
    : Widget(std::move(name)),
      image(Add<Image>("image")),
      textMeshPro(Add<Text>("textMeshPro")),
      button(Add<Button>("button"))
{
    textMeshPro.rightToLeft = true;
    button.onClick.AddListener([this] { OnClick(); });
}

// The hook captures this, so it must not outlive the button.
TextButtonPresenter::~TextButtonPresenter() { Platform::Loop::Main().RemoveFrameHook(hook_); }

void TextButtonPresenter::Setup(const std::string& text, const std::string& sprite, DialogueCallbackModel callback,
                                std::function<void(std::function<void()>)> disableAllButtons, int soundType, bool isBackButton)
{
    callback_ = std::move(callback);
    disableAllButtons_ = std::move(disableAllButtons);
    image.spriteId = sprite;
    textMeshPro.SetText(text);
    soundType_ = soundType;
    isBack_ = isBackButton;
    canSelect_ = true;
    button.interactable = CanClickButton();
    // Added once even if Setup runs again; the hook reads the members, so it picks up the new
    // callback by itself.
    if (!hook_)
        hook_ = Platform::Loop::Main().AddFrameHook([this] {
            if (canSelect_) button.interactable = CanClickButton();
        });
}

bool TextButtonPresenter::CanClickButton() const
{
    if (!callback_.data) return true;
    std::any data = callback_.data();
    // The pointer form of any_cast gives null for an empty or non-int value, so only an int of -1
    // blocks the click; a boxed 3 or a string allows it.
    const int* boxed = std::any_cast<int>(&data);
    return !(boxed && *boxed == -1);
}

void TextButtonPresenter::OnClick()
{
    if (soundType_ != 14 && !isBack_) {
        Platform::Debug::Log("play confirm");
        if (auto audio = Foundation::ServiceLocator::TryFind<AudioManager>()) audio->PlaySound(SoundType::Confirmation, 1, 0.2f);
    }
    // Cleared before the action runs, so an action that calls Setup again keeps the renewed
    // permission.
    canSelect_ = false;
    // The action is handed over rather than run here; when it runs is up to the handler.
    if (disableAllButtons_) disableAllButtons_(callback_.action);
    else if (callback_.action) callback_.action();
}

void TextButtonPresenter::SetCanselect(bool state)
{
    canSelect_ = state;
    // Disabled in both cases: with true, the hook works out the real value on the next frame.
    button.interactable = false;
}

}  // namespace BoardGame::Kovra::Screen
