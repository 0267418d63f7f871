#pragma once
// The one live listener of the game server's lobby answers: a started match goes to the
// gameplay scene a second later, once; a full or missing room is told in a message.
#include <functional>
#include <memory>
#include <string>

#include "foundation/BasicEventManager.h"
#include "foundation/ServiceLocator.h"

namespace Features::LayerOne::LobbyManager {

class LobbyManager : public Foundation::IService, public Foundation::EventListener {
public:
    static constexpr double SceneChangeDelay = 1.0;
    static constexpr const char* LobbyIsFullText = "اتاق پر شده است";
    static constexpr const char* LobbyNotFoundText = "اتاق مورد نظر وجود ندارد";

    // The friendly join flow's ChangeSceneToGameScene.
    explicit LobbyManager(std::function<void()> changeSceneToGameScene);
    ~LobbyManager() override;
    LobbyManager(const LobbyManager&) = delete;
    LobbyManager& operator=(const LobbyManager&) = delete;

    void OnEvent(const Foundation::GameEvent& gameEvent, const void* sender) override;
    void OnGameFinish() { isGameFinished = true; }

    const std::string& RoomName() const { return roomName; }

private:
    void ShowError(const char* text);

    std::function<void()> changeScene_;
    std::string roomName;
    bool isGameFinished = false;
    bool sceneChangePending_ = false;
};

// Creates the lobby manager, registers it as a service and as the event listener.
std::shared_ptr<LobbyManager> LobbyManager_ServiceInstaller(std::function<void()> changeSceneToGameScene);

}  // namespace Features::LayerOne::LobbyManager
