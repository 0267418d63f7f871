#pragma once
// The application's bootstrap: every area's installers by name, the scenes of SceneNames, and
// the application manager that builds the layers in order. Used by `pardavel meta` and
// `pardavel online`.
#include <functional>
#include <memory>
#include <string>

#include "foundation/ApplicationManager.h"

class PagesHolderAndNavigator;
class SinglePageController;
namespace Features::LayerThree::MainPage {
class State_Main;
}
namespace Engagement {
class MetaHUDController;
}

namespace App {

// The meta scene's navigator and pages while it is loaded (all null otherwise).
struct MetaScenePages {
    PagesHolderAndNavigator* navigator = nullptr;
    Features::LayerThree::MainPage::State_Main* home = nullptr;
    SinglePageController* matchmaking = nullptr;
    SinglePageController* leaderboard = nullptr;
    // The head-up display over the pages (with the main page only).
    Engagement::MetaHUDController* hud = nullptr;
    SinglePageController* social = nullptr;
};
const MetaScenePages& CurrentMetaScene();

struct BootstrapOptions {
    std::string mainServerUrl;
    // Empty: no in-match chat socket.
    std::string chatServerUrl;
    bool fast = false;
    // The meta scene's main page (a person's road). The bot clients leave it out: its automatic
    // rejoin and start-up popups would run beside their own road.
    bool mainPage = false;
    // The "Gameplay" scene's match, when one is asked for (the online road sets it).
    std::function<void()> buildGameplay;
};

// Registers every area's installers and the scenes; the main server's address is handed to the
// connection as it is built. Call before Start.
void RegisterApplication(const BootstrapOptions& options);

// Makes the application manager (which sets up the layers at once) and keeps it across scenes.
Foundation::ApplicationManager* StartApplicationManager(Foundation::ApplicationManagerSettings settings = {});

// The settings of this program: the meta area's installers added to each layer.
Foundation::ApplicationManagerSettings DefaultSettings();

}  // namespace App
