#pragma once
// The application's root: lives on the first scene and survives scene changes (a second
// instance destroys itself). On wake it switches the debug log off, registers the core
// services, builds the feature layers in order, makes the meta-gameplay port by class name,
// announces that the game is set up, and starts the scene controller and the social socket.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ApplicationManagerSceneController.h"
#include "foundation/ApplicationSeams.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/LayerManagers.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Widget.h"

namespace Foundation {

struct ApplicationManagerSettings {
    bool switchDebugLogOff = true;
    std::string metaGameplayPortClassName = "KovraMetaGameplayPort";
    SceneNames scenes;
    // Scene loaded by a restart.
    std::string firstScene = "Intro";
    // Installers run before the layers (the main-server connection services).
    std::vector<std::string> preLayerInstallers = {"RESTfulConnectionServiceInstaller"};
    // Extra installers of each layer's configuration, appended to its defaults.
    std::vector<std::string> coreFeatures, globalFeatures, layerOneFeatures, layerTwoFeatures, layerThreeFeatures;
    // Run after the port, before the set-up is announced, when a feature registered them.
    std::vector<std::string> postSetupInstallers = {"DeveloperConsole_ServiceInstaller"};
    // Run after the announcement, beside the scene controller, when a feature registered them.
    std::vector<std::string> afterSetupInstallers = {"ToastController_ServiceInstaller"};
    // Pages go under this canvas; null makes a screen root "Canvas".
    Platform::Ui::Widget* canvas = nullptr;
};

using ScreenTemplate = std::function<std::unique_ptr<Platform::Ui::Widget>()>;

class ApplicationManager : public Platform::Component, public IService {
public:
    explicit ApplicationManager(ApplicationManagerSettings settings = {});

    // A copy of the template under the parent; null when the template makes nothing.
    Platform::Ui::Widget* CreateFromTemplate(const ScreenTemplate& screenTemplate, Platform::Ui::Widget& parent);
    // Wipes every stored field, the credentials, the caches and the raw preference keys,
    // resets the session flags and pending calls, closes the popups and loads the first scene.
    void WipeAllDataAndRestartTheGame();
    void ChangeSceneToMetaScene();
    void ChangeSceneToGameplayScene();
    // Sets IsGameSetupAndReady, then propagates GameFeaturesSetupSuccess.
    void SendEventOfAboutSetupCompletion();
    // Forwards to the deep-link generator; empty (with an error) when none is registered.
    std::string GenerateDeepLinkUrl(DeepLinkType type, const DeepLinkParams& linkParams);
    // Creates and registers the social socket; its first connection registers the social
    // manager, once.
    void InitSocketIO();

    const ApplicationManagerSettings& Settings() const { return settings_; }
    bool IsPrimaryInstance() const { return primary_; }
    std::shared_ptr<ApplicationManagerSceneController> SceneController() const { return sceneController_; }
    std::shared_ptr<GeneralPurposePopupAndStateManager> PopupAndStateManager() const { return popups_; }

    // Registers the foundation's own installers (data manager, asset manager, the cosmetic
    // containers) by name.
    static void RegisterFoundationInstallers();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Setup();
    void CreateMetaGameplayPort();

    ApplicationManagerSettings settings_;
    bool primary_ = false;
    std::shared_ptr<ApplicationManagerSceneController> sceneController_;
    std::shared_ptr<GeneralPurposePopupAndStateManager> popups_;
    std::shared_ptr<ISocketIOManager> socket_;
    int socketHandle_ = 0;
    bool socialManagerCreated_ = false;
};

}  // namespace Foundation
