#pragma once
// The message popups of start-up. Each road has its own popup type, so that the stack (one page
// a type) keeps, say, the maintenance notice under the retry popup instead of rewriting it.
#include <functional>
#include <string>

#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/ServiceLocator.h"
#include "ui/Popup_Message.h"

namespace Features::Core::Startup {

class StartupMessagePopup : public Popup_Message {
public:
    using Popup_Message::Popup_Message;
    // The popup's title (the message popup shows none; printers and tests read it here).
    std::string shownTitle;
    // Confirming it quits the game (a halting server popup): nothing goes on past it.
    bool haltsGame = false;
    // Neither the background nor the back key closes it, nor a close-all of closable popups.
    void MakeUnclosable() {
        DisableBackgroundClose();
        DisableBackButton();
        canForceClose = false;
    }
    // The confirm button runs `action` and leaves the popup open.
    void KeepOpenOnConfirm(std::function<void()> action) {
        ConfirmButton().onClick.RemoveAllListeners();
        ConfirmButton().onClick.AddListener([action = std::move(action)] {
            if (action) action();
        });
    }
};

#define PV_STARTUP_POPUP(Name)                                                   \
    class Name : public StartupMessagePopup {                                   \
    public:                                                                     \
        explicit Name(std::string name = #Name) : StartupMessagePopup(std::move(name)) {} \
    };
PV_STARTUP_POPUP(Popup_CommonConfigFailed)
PV_STARTUP_POPUP(Popup_ServerUpdating)
PV_STARTUP_POPUP(Popup_ForceUpdate)
PV_STARTUP_POPUP(Popup_HaveNewUpdate)
PV_STARTUP_POPUP(Popup_ServerMessage)
PV_STARTUP_POPUP(Popup_DataError)
#undef PV_STARTUP_POPUP

// Opens T (a StartupMessagePopup) with Popup_Message's set-up; null without a popup manager.
template <typename T>
T* OpenStartupMessage(const std::string& title, const std::string& content, const std::string& confirm,
                      const std::string& cancel, std::function<void()> onConfirm, std::function<void()> onCancel,
                      std::function<void()> onSetup = nullptr, bool unclosable = true) {
    auto popups = Foundation::ServiceLocator::TryFind<Foundation::GeneralPurposePopupAndStateManager>();
    if (!popups) return nullptr;
    T* popup = popups->OpenPopup<T>();
    if (!popup) return nullptr;
    popup->Setup(title, content, confirm, cancel, std::move(onConfirm), std::move(onCancel), std::move(onSetup), 0,
                 unclosable);
    popup->shownTitle = title;
    if (unclosable) popup->MakeUnclosable();
    return popup;
}

}  // namespace Features::Core::Startup
