#pragma once
// The local player's seat played through the match screen: the screen's presenter manager
// (its widget tree under "MainGamePresenterManager"), its popup rows, a popup stack over the
// screen's popup parent when the application has none, and the three screen ports.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "match/ports/SeatPorts.h"
#include "match/rules/GameConfig.h"
#include "match/rules/GameUIDataConfigurer.h"
#include "match/rules/TimersConfig.h"

class AudioManager;
namespace Foundation {
class GeneralPurposePopupAndStateManager;
}

namespace BoardGame::Kovra::Screen {
class MainGamePresenterManager;
class MainGamePresenterManagerPopups;
}  // namespace BoardGame::Kovra::Screen

namespace BoardGame::Kovra::Port {

class UICommonPort;
class UIPlayerSelectionPort;
class UIAbilityUsePort;

class ScreenSeatPorts : public ISeatPorts {
public:
    struct Setup {
        std::shared_ptr<const Logic::GameConfig> gameConfig;
        const Logic::GameUIDataConfigurer* uiConfigs = nullptr;
        const Logic::AIBehaviorRepository* behaviours = nullptr;
        Logic::TimersConfig timers;
        int seats = 0;
        uint64_t visualSeed = 0;
        // The audio manager's clip catalogue, when the application registered none.
        std::string audioClips = "{}";
    };
    explicit ScreenSeatPorts(const Setup& setup);
    ~ScreenSeatPorts() override;
    ScreenSeatPorts(const ScreenSeatPorts&) = delete;
    ScreenSeatPorts& operator=(const ScreenSeatPorts&) = delete;

    // False when the screen could not seat the match (the count is logged).
    bool Ok() const { return ok_; }

    ICommonPort& Common() override;
    IPlayerSelectionPort& Selection() override;
    IAbilityUsePort& AbilityUse() override;
    Logic::IAsyncAbilities* Abilities() override;
    void StopAllWaits() override;
    void OnApplicationPause() override;

    Kovra::Screen::MainGamePresenterManager& ScreenManager() { return *screen_; }
    Kovra::Screen::MainGamePresenterManagerPopups& Popups() { return *popups_; }
    UICommonPort& UiCommon() { return *common_; }

    // Told of every moderator line and popup the three ports show.
    void SetModeratorObserver(std::function<void(const std::string& text, bool popup)> observer);

    // The loading overlay shown until the agent's router decodes its first command.
    void HideLoadingOverlay();

private:
    std::shared_ptr<AudioManager> audio_;  // registered by these ports, removed when they go
    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> ownStack_;
    std::unique_ptr<Kovra::Screen::MainGamePresenterManager> screen_;
    std::unique_ptr<Kovra::Screen::MainGamePresenterManagerPopups> popups_;
    std::unique_ptr<UICommonPort> common_;
    std::unique_ptr<UIPlayerSelectionPort> selection_;
    std::unique_ptr<UIAbilityUsePort> ability_;
    bool ok_ = false;
};

// The local seat through the screen, bots at every other seat.
SeatPortsFactory ScreenPortsFactory(ScreenSeatPorts::Setup setup, ScreenSeatPorts** built = nullptr);

}  // namespace BoardGame::Kovra::Port
