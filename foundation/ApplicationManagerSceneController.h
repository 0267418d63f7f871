#pragma once
// Scene changes of the application. Requests load the scene at the end of the current frame,
// so the code that asked (often an object of the old scene) finishes first. After the meta
// scene has loaded and run its own load actions, MetaSceneWasLoaded is propagated.
#include <functional>
#include <memory>
#include <string>

#include "foundation/ServiceLocator.h"

namespace Foundation {

struct SceneNames {
    std::string intro = "Intro";
    std::string signupSignin = "SignupSigninFlow";
    std::string splash = "Splash";
    std::string meta = "Meta";
    std::string gameplay = "Gameplay";
};

class ApplicationManagerSceneController : public IService {
public:
    explicit ApplicationManagerSceneController(SceneNames names = {});
    ~ApplicationManagerSceneController() override;

    // Refreshes the profile, then (on completion, failure, or after the request time-out at
    // the latest) ends the gameplay session, closes every closable popup and loads the meta
    // scene, passing autoStartMatch on.
    void ChangeSceneToMetaAfterGameplaySession(bool mustWipeMatchId, bool autoStartMatch);
    // The same for the older relay transport.
    void ChangeSceneToMetaAfterGameplayPhoton(bool mustWipeMatchId);

    // Sets whether the meta scene finds a match automatically, then loads it.
    void RequestToChangeSceneToMeta(bool autoStartMatch = false);
    void RequestToChangeSceneToSplashScreen();
    void RequestToChangeSceneToSignupSigninFlow();
    void RequestToChangeSceneToGameplay();

    const SceneNames& Names() const { return names_; }
    // Seconds the profile refresh may take; the ServerTimeoutValue field when set.
    double ProfileRefreshTimeout() const;
    static constexpr double DefaultRequestTimeoutSeconds = 15.0;

private:
    void ReturnToMeta(bool mustWipeMatchId, bool autoStartMatch, bool photon);
    void LoadAtEndOfFrame(std::string scene);

    SceneNames names_;
    // Expires with the controller; late replies check it.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Foundation
