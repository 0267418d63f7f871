/*
 * Polls the back key once per frame through a hook on the main loop that lasts as long as the
 * page.
 */
#include "ui/SinglePageController.h"

#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "platform/core/Input.h"
#include "platform/core/Loop.h"

SinglePageController::SinglePageController(std::string name) : Widget(std::move(name)) {
    hook_ = Platform::Loop::Main().AddFrameHook([this] { Tick(); });
}

// The hook captures this, so it must go before the object does.
SinglePageController::~SinglePageController() { Platform::Loop::Main().RemoveFrameHook(hook_); }

bool SinglePageController::AnyPopupOpen() {
    auto* manager = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    return manager && !manager->OpenPages().empty();
}

void SinglePageController::Tick() {
    bool open = AnyPopupOpen();
    if (isFocused && Platform::Input::GetBackKeyDown() && !open && !popupOpenBefore_)
        Platform::Loop::Guard("SinglePageController.OnBackButtonPressed", [this] { OnBackButtonPressed(); });
    // Updated on every tick, focused or not, so the check above compares with the previous frame.
    popupOpenBefore_ = open;
}
