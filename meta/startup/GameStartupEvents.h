#pragma once
// The events that drive the start-up flow.
#include "foundation/GameEvents.h"

namespace Features::Core::Startup {

PV_FIELDLESS_EVENT(GameOpened_GameStartupEvent, "Features.Core.Startup")
PV_FIELDLESS_EVENT(AuthenticatedSuccessfully_GameStartupEvent, "Features.Core.Startup")
PV_FIELDLESS_EVENT(SplashScreenLoaded_GameStartupEvent, "Features.Core.Startup")
PV_FIELDLESS_EVENT(MainMenuLoaded_GameStartupEvent, "Features.Core.Startup")

}  // namespace Features::Core::Startup

namespace Features::Core::Startup {

// The splash scene's data tasks have all completed.
PV_FIELDLESS_EVENT(GameIsLoadedAndReady, "Features.Core.Startup")

}  // namespace Features::Core::Startup
