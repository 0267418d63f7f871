/*
 * Builds the match screen and the three ports that play the local seat on it, and takes them apart
 * again in a set order. The constructor goes from audio and screen to popup stack, presenters,
 * popup rows and ports, because the later objects are built on references or pointers to the
 * earlier ones. After that the port calls just forward to these objects. The factory at the end
 * gives this set to the local player's seat and bot ports to the other seats.
 */
#include "match/screen/ports/ScreenSeatPorts.h"

#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "match/ports/BotPorts.h"
#include "match/ports/TimersManagementService.h"
#include "match/screen/MainGamePresenterManager.h"
#include "match/screen/MainGamePresenterManagerPopups.h"
#include "match/screen/ports/UIAbilityUsePort.h"
#include "match/screen/ports/UICommonPort.h"
#include "match/screen/ports/UIPlayerSelectionPort.h"
#include "platform/core/Debug.h"
#include "platform/ui/Text.h"
#include "foundation/ServiceLocator.h"
#include "ui/AudioManager.h"

namespace BoardGame::Kovra::Port {

namespace {
constexpr const char* kLoadingText = "در حال دریافت اطلاعات بازی از سرور...";
}

ScreenSeatPorts::ScreenSeatPorts(const Setup& setup)
{
    // audio_ stays null when an audio manager is already registered, so the destructor unregisters
    // just the one made here.
    if (!AudioManager::Find()) audio_ = AudioManager::InstantiateTemplate(setup.audioClips);
    Logic::ModeratorTextConfig moderator;
    if (setup.gameConfig && setup.gameConfig->moderatorTextConfig) moderator = *setup.gameConfig->moderatorTextConfig;
    screen_ = std::make_unique<Kovra::Screen::MainGamePresenterManager>(nullptr, setup.timers, moderator);
    screen_->SeedVisuals(setup.visualSeed);
    auto& overlay = screen_->Root().Add("loadingOverlay");
    overlay.Rect().Stretch();
    overlay.Add<Platform::Ui::Text>("text").SetText(kLoadingText);
    // Popups open over the screen's popup parent unless the application has its own stack.
    if (!Foundation::PrimitiveGameManager::PopupAndStateManagerInstance) {
        ownStack_ = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>(&screen_->popupsParent);
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = ownStack_.get();
    }
    ok_ = screen_->SetupPresenters(setup.gameConfig, setup.seats);
    screen_->MutableTimersConfig() = setup.timers;
    popups_ = std::make_unique<Kovra::Screen::MainGamePresenterManagerPopups>(*screen_);
    if (setup.uiConfigs) popups_->SetConfigs(*setup.uiConfigs);
    common_ = std::make_unique<UICommonPort>(*screen_, popups_.get(), setup.behaviours);
    selection_ = std::make_unique<UIPlayerSelectionPort>(*screen_, popups_.get());
    ability_ = std::make_unique<UIAbilityUsePort>(*screen_, popups_.get());
}

ScreenSeatPorts::~ScreenSeatPorts()
{
    // Waits stop first, while the ports their callbacks may use still exist. The ports go before
    // popups_, whose raw pointer they hold, and ownStack_ goes before screen_, whose popup parent
    // it was given. Member order alone would destroy screen_ before ownStack_.
    if (screen_) screen_->StopAllWaits();
    ability_.reset();
    selection_.reset();
    common_.reset();
    popups_.reset();
    // The global pointer is cleared only if it still points at this stack; one installed by
    // someone else in the meantime stays.
    if (ownStack_ && Foundation::PrimitiveGameManager::PopupAndStateManagerInstance == ownStack_.get())
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
    ownStack_.reset();
    screen_.reset();
    if (audio_) Foundation::ServiceLocator::UnRegisterInstance(audio_.get());
}

ICommonPort& ScreenSeatPorts::Common() { return *common_; }
IPlayerSelectionPort& ScreenSeatPorts::Selection() { return *selection_; }
IAbilityUsePort& ScreenSeatPorts::AbilityUse() { return *ability_; }
Logic::IAsyncAbilities* ScreenSeatPorts::Abilities() { return common_->Abilities(); }
void ScreenSeatPorts::StopAllWaits() { screen_->StopAllWaits(); }

void ScreenSeatPorts::OnApplicationPause()
{
    using Featurs::Timer::TimersManagementService;
    if (auto* own = dynamic_cast<TimersManagementService*>(&screen_->Timers())) own->OnApplicationPause(true);
}

void ScreenSeatPorts::SetModeratorObserver(std::function<void(const std::string&, bool)> observer)
{
    common_->moderatorObserver = observer;
    selection_->moderatorObserver = observer;
    ability_->moderatorObserver = std::move(observer);
}

void ScreenSeatPorts::HideLoadingOverlay()
{
    if (auto* overlay = screen_->Root().Find("loadingOverlay")) overlay->SetActive(false);
}

SeatPortsFactory ScreenPortsFactory(ScreenSeatPorts::Setup setup, ScreenSeatPorts** built)
{
    // The setup is captured by value, but the raw pointers in it and built itself must outlive the
    // factory. The request's timers replace the setup's, while its behaviours just fill a gap. The
    // pointer written to built is valid only as long as the returned ports live.
    return [setup, built](const SeatPortsRequest& request) -> std::unique_ptr<ISeatPorts> {
        if (!request.localPlayer) return std::make_unique<BotPorts>(request.behaviours, request.timers);
        auto own = setup;
        if (!own.behaviours) own.behaviours = request.behaviours;
        own.timers = request.timers;
        auto ports = std::make_unique<ScreenSeatPorts>(own);
        if (built) *built = ports.get();
        return ports;
    };
}

}  // namespace BoardGame::Kovra::Port
