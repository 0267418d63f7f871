#pragma once
// The road from the intro scene to the main page: the four start-up events, the common
// configuration, the forced update, the server's start-up popups, the profile or sign-in, the
// splash scene's sixteen data tasks and, on the main page, the first-visit popups.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/BasicEventManager.h"
#include "foundation/ServiceLocator.h"
#include "meta/startup/CommonConfig.h"
#include "platform/core/GameObject.h"

namespace Features::Core::Startup {

using TaskAction = std::function<void()>;
// A start-up task: starts its request and later reports one outcome.
using StartupTask = std::function<void(TaskAction onComplete, TaskAction onFail)>;

// How a slot treats its task's failure.
enum class TaskFailureRule { Fail, TreatAsCompletion, None };

// The data tasks of the splash scene. Each slot is filled by its feature's installer
// (SetTask); a slot no feature filled completes at once and logs so. Every pass has its own
// counter: outcomes of an older pass are ignored, and a task's first outcome is its only one.
class GameStartupSequentialTaskExecutor {
public:
    static const std::vector<std::string>& TaskNames();
    // False (with an error) for a name that is no slot.
    static bool SetTask(const std::string& name, StartupTask task);
    static void ClearTasks();
    static bool HasTask(const std::string& name);
    static TaskFailureRule RuleOf(const std::string& name);
    // Told each counted outcome: (task, "completed" | "failed" | "stand-in").
    static std::function<void(const std::string&, const std::string&)>& OutcomeObserver();

    void ExecuteTasks(TaskAction errorCallback, TaskAction successCallback);
    float GetProgress() const { return progress_; }
    int Passes() const { return passes_; }
    int CompletedInPass() const;

private:
    struct Pass {
        int number = 0;
        int counter = 0;
        std::vector<bool> reported;
    };
    float progress_ = 0;
    int passes_ = 0;
    std::shared_ptr<Pass> pass_;
};

// The starter pack's window: StarterPackDuration (" " read as ".", days.hours:minutes:seconds,
// default seven days) from JoinedDate (a date with offset, compared in UTC).
struct StarterPackWindow {
    // Seconds; nullopt when the text does not parse.
    static std::optional<int64_t> ParseDuration(const std::string& text);
    static int64_t DurationSeconds(const std::string& storedDuration);
    // Strictly within the window; a JoinedDate that does not parse is outside.
    static bool IsRunning(const std::string& storedDuration, const std::string& joinedDate, int64_t nowUtc);
    // From the data fields and the corrected UTC clock.
    static bool CheckStarterPackTimer();
};

// The match-type step of GetCohortData (the random match fills it) and the starter pack's item
// request (the offers feature fills it); empty: done at once.
StartupTask& CohortMatchTypesStep();
StartupTask& StarterPackItemsRequest();

class GameStartupFlowHandler : public Foundation::IService, public Foundation::EventListener {
public:
    GameStartupFlowHandler();
    ~GameStartupFlowHandler() override;

    void OnEvent(const Foundation::GameEvent& gameEvent, const void* sender) override;
    void ApplicationQuit();

    void OnGameOpened();
    void OnAuthenticatedSuccessfully();
    void OnSplashScreenLoaded();
    void OnMainMenuLoaded();
    void ShowServerMessagePopups(MessagePopupFromServerPlace place, TaskAction onClose);

    GameStartupSequentialTaskExecutor& DataCollector() { return dataCollector; }
    bool IsErrorPopupBeingShown() const { return isErrorPopupBeingShown; }
    // Step 3 waits for the feature layers: set while it waits.
    bool IsWaitingForSetup() const { return waitingForSetup_; }

    std::vector<MessagePopupFromServer> popupsFromServerToShow;

private:
    void OnCompleteGetCommonServerConfig();
    void OnFailedGetCommonConfig();
    void ContinueWithProfileOrSignIn();
    void OnDataCollectionError();
    void OnDataCollectionComplete() {}
    void SetAnalyticsDimensions();
    void SendAgeRange(bool overAge);
    void TutorialChoice();
    // A callback that does nothing once this handler is gone.
    TaskAction Guard(std::function<void(GameStartupFlowHandler&)> fn);

    GameStartupSequentialTaskExecutor dataCollector;
    bool isErrorPopupBeingShown = false;
    bool waitingForSetup_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class GameStartupFlowHandler_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override;
};

// Intro timings, a configuration asset (meta/startup/assets/IntroSceneConfig.json).
struct IntroSceneConfig {
    float logoFadeSeconds = 1.0f;
    float waitingSeconds = 1.5f;
    static IntroSceneConfig Load(const std::string& file = DefaultFile());
    static std::string DefaultFile();
    // --fast: no waits.
    static bool& Fast();
};

class IntroSceneManager : public Platform::Component {
public:
    float waitingSeconds = 1.5f;
    float logoFadeSeconds = 1.0f;
    // The overlay's opacity: 1 is opaque black.
    float BlackOverlayAlpha() const { return alpha_; }
    bool isErrorPopupBeingShown = false;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void AfterWait();
    double startedAt_ = -1;
    int stage_ = 0;  // 0 fading in, 1 waiting, 2 done and fading out
    double fadeOutFrom_ = 0;
    float alpha_ = 1;
};

class SplashScreenSceneManager : public Platform::Component, public Foundation::EventListener {
public:
    std::string versionText;
    bool gameIsLoaded = false;
    void OnEvent(const Foundation::GameEvent& gameEvent, const void* sender) override;

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Features::Core::Startup
