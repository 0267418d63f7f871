/*
 * Moves the application between scenes, with every load put off to the end of the frame. Returning
 * from gameplay takes a longer path: ReturnToMeta starts a profile refresh and a timer, and the
 * first of them to finish ends the session through the port, closes popups and requests the meta
 * scene. Two guards protect that path: a shared flag lets it run once, and life_ stops replies
 * that arrive after the controller is gone.
 */
#include "foundation/ApplicationManagerSceneController.h"

#include "foundation/AbstractMetaGameplayPort.h"
#include "foundation/ApplicationSeams.h"
#include "foundation/BasicEventManager.h"
#include "foundation/DataManager.h"
#include "foundation/FlagsHolder.h"
#include "foundation/GameEvents.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Scene.h"

namespace Foundation {

ApplicationManagerSceneController::ApplicationManagerSceneController(SceneNames names) : names_(std::move(names)) {}

// Stops the routines owned by this controller. Account replies are not among them, which is why
// those check life_ instead.
ApplicationManagerSceneController::~ApplicationManagerSceneController() { Platform::StopAllRoutines(this); }

double ApplicationManagerSceneController::ProfileRefreshTimeout() const {
    if (auto data = ServiceLocator::TryFind<DataManager>()) {
        const int configured = data->GetFieldOfType<DataFields::ServerTimeoutValue>().value;
        // A configured 30 gives 30 seconds; zero or a negative value falls back to the default of
        // 15.
        if (configured > 0) return configured;
    }
    return DefaultRequestTimeoutSeconds;
}

void ApplicationManagerSceneController::ChangeSceneToMetaAfterGameplaySession(bool mustWipeMatchId,
                                                                            bool autoStartMatch) {
    ReturnToMeta(mustWipeMatchId, autoStartMatch, false);
}

void ApplicationManagerSceneController::ChangeSceneToMetaAfterGameplayPhoton(bool mustWipeMatchId) {
    // This route never starts a match automatically, so the request also clears a flag left set
    // earlier.
    ReturnToMeta(mustWipeMatchId, false, true);
}

void ApplicationManagerSceneController::ReturnToMeta(bool mustWipeMatchId, bool autoStartMatch, bool photon) {
    // Whichever comes first (reply, failure, time-out) goes on; the others do nothing.
    auto done = std::make_shared<bool>(false);
    // The callbacks hold life_ weakly, so they do not prolong it, and self may be used only after
    // the expiry check.
    std::weak_ptr<int> life = life_;
    ApplicationManagerSceneController* self = this;
    auto proceed = [done, life, self, mustWipeMatchId, autoStartMatch, photon](const char* why) {
        // If the timer fires at 15 seconds and the reply comes at 20, the reply finds done set and
        // returns, so the session is not ended twice.
        if (*done || life.expired()) return;
        *done = true;
        Platform::Debug::Log(std::string("[ApplicationManagerSceneController]: Returning to the meta scene (") + why +
                             ").");
        if (auto port = ServiceLocator::TryFind<AbstractMetaGameplayPort>()) {
            if (photon) port->TerminateGameplayPhoton(mustWipeMatchId);
            else port->TerminateGameplaySession(mustWipeMatchId);
        } else {
            Platform::Debug::LogWarning("[ApplicationManagerSceneController]: No meta-gameplay port to end the session.");
        }
        if (auto* popups = PrimitiveGameManager::PopupAndStateManagerInstance) popups->CloseAllClosablePopup();
        self->RequestToChangeSceneToMeta(autoStartMatch);
    };

    auto account = ServiceLocator::TryFind<IUserAccountManager>();
    if (!account) {
        // With no account service there is nothing to wait for, so the return happens at once,
        // without a timer.
        proceed("no account service");
        return;
    }
    // The timer starts before the request, so a fetch that never answers cannot hold the player in
    // the gameplay scene.
    RunAfterDelayFor(this, ProfileRefreshTimeout(), [proceed] { proceed("profile refresh timed out"); });
    account->FetchOwnProfile([proceed] { proceed("profile refreshed"); },
                             [proceed] { proceed("profile refresh failed"); });
}

void ApplicationManagerSceneController::LoadAtEndOfFrame(std::string scene) {
    // Compared here because the next statement moves scene away. The callback captures only
    // values, so it can run after the controller is destroyed.
    const bool isMeta = scene == names_.meta;
    Platform::Loop::Main().AtEndOfFrame([scene = std::move(scene), isMeta] {
        // A failed load ends here, so MetaSceneWasLoaded is not sent for a scene that did not
        // load.
        if (!Platform::SceneManager::Load(scene)) return;
        if (isMeta) EventManager::PropagateIfRegistered(Manager::Events::MetaSceneWasLoaded{});
    });
}

void ApplicationManagerSceneController::RequestToChangeSceneToMeta(bool autoStartMatch) {
    // Written before the load is queued, so the new scene can read it. The default argument false
    // also clears an earlier request.
    FlagsHolder::MustFindMatchAutomatically = autoStartMatch;
    LoadAtEndOfFrame(names_.meta);
}

void ApplicationManagerSceneController::RequestToChangeSceneToSplashScreen() { LoadAtEndOfFrame(names_.splash); }

void ApplicationManagerSceneController::RequestToChangeSceneToSignupSigninFlow() {
    LoadAtEndOfFrame(names_.signupSignin);
}

void ApplicationManagerSceneController::RequestToChangeSceneToGameplay() { LoadAtEndOfFrame(names_.gameplay); }

}  // namespace Foundation
