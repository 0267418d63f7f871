/*
 * Reacts to lobby events: a match start leads to a delayed change to the gameplay scene, and a
 * full or missing lobby leads to an error popup. The delay runs as a routine owned by this object,
 * and a pending flag keeps repeated starts from scheduling a second change. The scene change
 * itself is a callback given at construction.
 */
#include "meta/matchmaking/LobbyManager.h"

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/matchmaking/FriendlyMatchEvents.h"
#include "platform/core/Debug.h"
#include "platform/core/Routine.h"
#include "ui/AudioManager.h"
#include "ui/Popup_Message.h"

namespace Features::LayerOne::LobbyManager {

namespace Events = Features::LayerTwo::FriendlyMatchJoinflow;
using Platform::Debug;

namespace {
// Both parameters are taken by value so that they live in the coroutine's frame; a reference could
// dangle once the caller returns during the wait.
Platform::Routine After(double seconds, std::function<void()> then) {
    co_await Platform::WaitForSeconds(seconds);
    then();
}
}  // namespace

LobbyManager::LobbyManager(std::function<void()> changeSceneToGameScene) : changeScene_(std::move(changeSceneToGameScene)) {}

// The waiting routine captures this object, so it must be stopped before the object goes away.
LobbyManager::~LobbyManager() { Platform::StopAllRoutines(this); }

void LobbyManager::OnEvent(const Foundation::GameEvent& e, const void*) {
    if (e.Is<Events::OnStartMatch>()) {
        Debug::Log("OnStartMatch Called");
        // A repeated start while the change is pending changes the scene only once.
        if (sceneChangePending_) return;
        // Read when the start arrives, not when the scene changes. Without a data manager the room
        // name keeps its former value.
        if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
            roomName = data->GetFieldOfType<Foundation::DataFields::LastFriendlyRoomName>().value;
        if (auto audio = Foundation::ServiceLocator::TryFind<AudioManager>()) audio->PlaySound(SoundType::MatchFound);
        // Set before the routine starts. A second start during the wait returns early above, so it
        // neither replays the sound nor reads the room name again.
        sceneChangePending_ = true;
        Platform::StartRoutine(this, After(SceneChangeDelay, [this] {
            // Cleared before the callback, so a later match start can schedule its own change.
            sceneChangePending_ = false;
            if (changeScene_) changeScene_();
            Debug::Log("[Photon MonoBehavior]: Received: Load Game Scene");
        }));
    } else if (e.Is<Events::OnLobbyIsFull>()) {
        Debug::Log("OnLobbyIsFull Called");
        ShowError(LobbyIsFullText);
    } else if (e.Is<Events::onLobbyNotFound>()) {
        Debug::Log("onLobbyNotFound Called");
        ShowError(LobbyNotFoundText);
    }
}

void LobbyManager::ShowError(const char* text) {
    auto popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    if (!popups) return;
    // The closing has to come before the opening, or it could take the new message down too.
    popups->CloseAllClosablePopup();
    if (auto* popup = popups->OpenPopup<Popup_Message>()) {
        popup->Setup("خطا", text);
        popup->TitleText().SetText("خطا");
    }
}

// Registers the manager in the locator and, if an event manager is already there, as a listener.
// Install the event manager first, because without it this function connects no events. The
// listener is passed as a plain pointer, so the manager must stay alive while registered.
std::shared_ptr<LobbyManager> LobbyManager_ServiceInstaller(std::function<void()> changeSceneToGameScene) {
    auto manager = std::make_shared<LobbyManager>(std::move(changeSceneToGameScene));
    Foundation::ServiceLocator::Register(manager);
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->Register(manager.get());
    Debug::Log("[ServiceInstallers]: Installed service: [MatchJoinFlowHandlerService]");
    return manager;
}

}  // namespace Features::LayerOne::LobbyManager
