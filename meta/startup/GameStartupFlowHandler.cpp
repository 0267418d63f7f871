/*
 * Drives the app from the intro to the main menu through a chain of events. The intro manager
 * raises GameOpened; the flow handler then fetches the common configuration, deals with a forced
 * update and server popups, and goes on to the stored profile or to sign-in. Loading the splash
 * scene starts the task executor, and its success event makes the splash manager request the meta
 * scene. The main menu's event opens the opening popups. Callbacks that reach back into the flow
 * handler test its life token first, so an answer arriving after its destruction does nothing.
 */
#include "meta/startup/GameStartupFlowHandler.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "foundation/ApplicationManagerSceneController.h"
#include "foundation/DataManager.h"
#include "foundation/FlagsHolder.h"
#include "foundation/GameEvents.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/JsonSerializer.h"
#include "foundation/Utility.h"
#include "meta/startup/AnalyticsEvents.h"
#include "meta/startup/GameStartupEvents.h"
#include "meta/startup/MainMenuPopups.h"
#include "meta/startup/RateAppHandler.h"
#include "meta/startup/StartupDataFields.h"
#include "meta/startup/StartupPopups.h"
#include "meta/startup/UserAccountManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Routine.h"
#include "platform/vendor/AnalyticsClients.h"
#include "platform/vendor/AndroidBridge.h"
#include "server/PersistentCacheDataCollector.h"
#include "ui/LoadingOverlay.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/Popup_Tutorial.h"

namespace Features::Core::Startup {

namespace {

namespace Fields = Foundation::DataFields;
namespace Micro = Features::Global::MicroEvents;
using Texts = MessagePopupTitleAndContentContainer;

// The name is the key features use in SetTask. The position in the table sets both the start order
// and the index into a pass's reported list, and the number of rows sets the progress step: 16
// rows give 1/16, or 0.0625, for each task.
struct Slot {
    const char* name;
    TaskFailureRule rule;
};
// The tasks in list order, each with its failure rule.
constexpr Slot kSlots[] = {
    {"GetSeasonPassData", TaskFailureRule::TreatAsCompletion},
    {"GetCohortData", TaskFailureRule::Fail},
    {"GetShopData", TaskFailureRule::Fail},
    {"GetInventoryData", TaskFailureRule::Fail},
    {"GetDailyRewardData", TaskFailureRule::TreatAsCompletion},
    {"GetluckyWheelRewardsFromServer", TaskFailureRule::Fail},
    {"GetLeaderboardTypes", TaskFailureRule::Fail},
    {"GetVideoRewardPackageAmount", TaskFailureRule::Fail},
    {"GetPopupReportReasonsRequest", TaskFailureRule::Fail},
    {"GetSpecialOfferData", TaskFailureRule::Fail},
    {"GetInboxSummeryData", TaskFailureRule::Fail},
    {"GetMatchItemsData", TaskFailureRule::Fail},
    {"GetInboxImagesFromServer", TaskFailureRule::None},
    {"GetShopPackagesConfiguration", TaskFailureRule::Fail},
    {"GetStarterPackData", TaskFailureRule::TreatAsCompletion},
    {"GetInGameShopPackages", TaskFailureRule::Fail},
};

// One map for the whole process, shared by all executors. Being a function-local static, it is
// built on first use, so tasks can be filled in before any executor exists.
std::map<std::string, StartupTask>& Filled() {
    static std::map<std::string, StartupTask> tasks;
    return tasks;
}

std::shared_ptr<Foundation::DataManager> Data() { return Foundation::ServiceLocator::TryFind<Foundation::DataManager>(); }
std::shared_ptr<Foundation::ApplicationManagerSceneController> Scenes() {
    return Foundation::ServiceLocator::TryFind<Foundation::ApplicationManagerSceneController>();
}
void Propagate(const Foundation::GameEvent& e, const void* sender) { Foundation::EventManager::PropagateIfRegistered(e, sender); }

}  // namespace

// ---- the task executor ----

const std::vector<std::string>& GameStartupSequentialTaskExecutor::TaskNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& s : kSlots) n.push_back(s.name);
        return n;
    }();
    return names;
}

// Only names from the table are taken, so a misspelt name is logged instead of being silently
// never run. Setting a name again replaces its task, and an empty function counts as not filled.
bool GameStartupSequentialTaskExecutor::SetTask(const std::string& name, StartupTask task) {
    const auto& names = TaskNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        Platform::Debug::LogError("[GameStartupSequentialTaskExecutor]: no start-up task is named " + name);
        return false;
    }
    Filled()[name] = std::move(task);
    return true;
}

void GameStartupSequentialTaskExecutor::ClearTasks() { Filled().clear(); }

bool GameStartupSequentialTaskExecutor::HasTask(const std::string& name) {
    auto it = Filled().find(name);
    return it != Filled().end() && it->second;
}

// The fallback serves callers with a name outside the table; ExecuteTasks asks only about names
// from it.
TaskFailureRule GameStartupSequentialTaskExecutor::RuleOf(const std::string& name) {
    for (const auto& s : kSlots)
        if (name == s.name) return s.rule;
    return TaskFailureRule::Fail;
}

std::function<void(const std::string&, const std::string&)>& GameStartupSequentialTaskExecutor::OutcomeObserver() {
    static std::function<void(const std::string&, const std::string&)> observer;
    return observer;
}

int GameStartupSequentialTaskExecutor::CompletedInPass() const { return pass_ ? pass_->counter : 0; }

// Starts the tasks in list order without waiting for one to finish before the next. The success
// callback needs a counted completion from every task, so a task that fails under the Fail rule
// rules it out for this pass. The error callback can run several times in one pass, once for each
// such task, and the caller has to cope with that.
void GameStartupSequentialTaskExecutor::ExecuteTasks(TaskAction errorCallback, TaskAction successCallback) {
    const auto& names = TaskNames();
    const int count = int(names.size());
    const float unit = 1.0f / float(count);
    // A new pass: the old pass's late answers find their pass replaced and are ignored.
    auto pass = std::make_shared<Pass>();
    pass->number = ++passes_;
    pass->reported.assign(names.size(), false);
    pass_ = pass;
    progress_ = 0;
    // Callbacks hold the pass weakly, so a task that keeps them for long does not keep an old pass
    // alive.
    std::weak_ptr<Pass> weak = pass;
    for (int i = 0; i < count; ++i) {
        const std::string name = names[i];
        // First outcome of this task in this pass, or false (logged) when it is not to count.
        auto take = [this, weak, i, name](const char* what) {
            auto p = weak.lock();
            if (!p || p != pass_) {
                Platform::Debug::LogWarning("[GameStartupSequentialTaskExecutor]: late " + std::string(what) + " of " + name +
                                                                    " from an earlier pass; ignored");
                return false;
            }
            // The first outcome wins. A task that reports completion and then throws reaches the
            // catch below, but its failure is refused here.
            if (p->reported[i]) {
                Platform::Debug::LogWarning("[GameStartupSequentialTaskExecutor]: second outcome of " + name + "; ignored");
                return false;
            }
            p->reported[i] = true;
            if (auto& observer = OutcomeObserver()) observer(name, what);
            return true;
        };
        auto filled = Filled().find(name);
        const bool standIn = filled == Filled().end() || !filled->second;
        TaskAction onComplete = [this, take, weak, unit, count, successCallback, standIn] {
            if (!take(standIn ? "stand-in" : "completed")) return;
            progress_ += unit;
            auto p = weak.lock();
            // The whole-number counter decides when the pass is done, not progress_, because a sum
            // of float steps need not land exactly on 1 for every table size.
            if (++p->counter == count && successCallback) successCallback();
        };
        TaskAction onFail = [take, name, errorCallback] {
            if (!take("failed")) return;
            Platform::Debug::LogWarning("[GameStartupSequentialTaskExecutor]: " + name + " failed");
            if (errorCallback) errorCallback();
        };
        switch (RuleOf(name)) {
        // The failure action becomes a copy of the completion action, so a failed season pass
        // request still moves the progress and the counter on.
        case TaskFailureRule::TreatAsCompletion: onFail = onComplete; break;
        case TaskFailureRule::None: onFail = [] {}; break;
        case TaskFailureRule::Fail: break;
        }
        if (standIn) {
            Platform::Debug::Log("[GameStartupSequentialTaskExecutor]: " + name + ": no feature fills it yet; completed at once");
            onComplete();
            continue;
        }
        // A copy is run, so the task may change or clear the task map without destroying the
        // function that is executing.
        const StartupTask task = filled->second;
        try {
            task(onComplete, onFail);
        } catch (...) {
            // A throw counts as this task's failure under its own rule, and the loop goes on to
            // the next task.
            Platform::Loop::LogCurrentException("start-up task " + name);
            onFail();
        }
    }
}

// Handed out by reference so that it can be assigned from elsewhere. It is empty until then, so
// test it before calling it.
StartupTask& CohortMatchTypesStep() {
    static StartupTask step;
    return step;
}

StartupTask& StarterPackItemsRequest() {
    static StartupTask request;
    return request;
}

// ---- the starter pack's window ----

std::optional<int64_t> StarterPackWindow::ParseDuration(const std::string& text) {
    // Turning spaces into dots makes "7 00:00:00" and "7.00:00:00" the same text; both give 7 *
    // 86400 = 604800 seconds.
    std::string t = text;
    std::replace(t.begin(), t.end(), ' ', '.');
    // [d.]hh:mm[:ss]
    int64_t days = 0;
    std::string clock = t;
    const auto colon = t.find(':');
    const auto dot = t.find('.');
    // A dot marks days only when it stands before the first colon. In a text such as "00:00:05.5"
    // it stays in the seconds, which are then refused as too long.
    if (dot != std::string::npos && (colon == std::string::npos || dot < colon)) {
        const std::string d = t.substr(0, dot);
        // The limit of seven digits keeps stoll from throwing and the product with 86400 well
        // inside 64 bits.
        if (d.empty() || d.size() > 7 || !std::all_of(d.begin(), d.end(), ::isdigit)) return std::nullopt;
        days = std::stoll(d);
        clock = t.substr(dot + 1);
    }
    std::vector<std::string> parts;
    std::stringstream ss(clock);
    for (std::string p; std::getline(ss, p, ':');) parts.push_back(p);
    // getline gives no empty last piece after a closing colon, so without this test "12:30:" would
    // pass as "12:30".
    if (!clock.empty() && clock.back() == ':') return std::nullopt;
    if (colon == std::string::npos) {
        // A whole number alone is a day count.
        if (clock.empty() || clock.size() > 7 || !std::all_of(clock.begin(), clock.end(), ::isdigit)) return std::nullopt;
        // "3" has no dot and gives 3 * 86400 = 259200 seconds.
        return (dot == std::string::npos ? std::stoll(clock) : days) * 86400;
    }
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    int64_t v[3] = {0, 0, 0};
    // Hours stop at 23 because whole days have their own part: "24:00" is refused, while "1.00:00"
    // gives 86400.
    const int limits[3] = {23, 59, 59};
    for (size_t i = 0; i < parts.size(); ++i) {
        const auto& p = parts[i];
        if (p.empty() || p.size() > 2 || !std::all_of(p.begin(), p.end(), ::isdigit)) return std::nullopt;
        v[i] = std::stoll(p);
        if (v[i] > limits[i]) return std::nullopt;
    }
    // "01:30" has no seconds part, so v[2] stays 0 and the result is 3600 + 1800 = 5400.
    return days * 86400 + v[0] * 3600 + v[1] * 60 + v[2];
}

int64_t StarterPackWindow::DurationSeconds(const std::string& storedDuration) {
    auto d = ParseDuration(storedDuration);
    // An empty or unreadable stored duration counts as seven days. The literal parses, so
    // dereferencing its result is fine.
    return d ? *d : *ParseDuration("7 00:00:00");
}

bool StarterPackWindow::IsRunning(const std::string& storedDuration, const std::string& joinedDate, int64_t nowUtc) {
    auto joined = Foundation::JsonSerializer::ParseDate(joinedDate);
    if (!joined) return false;
    const int64_t joinedUtc = std::chrono::duration_cast<std::chrono::seconds>(joined->time_since_epoch()).count();
    // The end is exclusive: with the seven-day default the window still runs 604799 seconds after
    // joining and is over at 604800. A joined date later than now gives a negative difference and
    // counts as running, while an unreadable one was refused above.
    return nowUtc - joinedUtc < DurationSeconds(storedDuration);
}

bool StarterPackWindow::CheckStarterPackTimer() {
    auto data = Data();
    if (!data) return false;
    const int64_t now = Foundation::Utility::GetUtcTime(Foundation::Utility::GetDateTimeUtc());
    return IsRunning(data->GetFieldOfType<Fields::StarterPackDuration>().value, data->GetFieldOfType<Fields::JoinedDate>().value,
                     now);
}

// ---- the flow ----

GameStartupFlowHandler::GameStartupFlowHandler() {
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->Register(this);
}

GameStartupFlowHandler::~GameStartupFlowHandler() {
    // Routines started by this handler hold its raw pointer, so they are stopped before it goes.
    Platform::StopAllRoutines(this);
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->UnRegister(this);
}

// Wraps a member step for use as a callback. The weak pointer expires together with life_, and it
// is tested before this is touched, so the wrapped call may safely come late. New asynchronous
// steps that use the handler should go through it.
TaskAction GameStartupFlowHandler::Guard(std::function<void(GameStartupFlowHandler&)> fn) {
    std::weak_ptr<int> life = life_;
    return [this, life, fn] {
        if (life.expired()) return;
        fn(*this);
    };
}

void GameStartupFlowHandler::OnEvent(const Foundation::GameEvent& e, const void*) {
    if (e.Is<GameOpened_GameStartupEvent>()) {
        Platform::Debug::Log("[GameStartupFlowHandler]: RECEIVED: GameOpened");
        OnGameOpened();
    } else if (e.Is<AuthenticatedSuccessfully_GameStartupEvent>()) {
        Platform::Debug::Log("[GameStartupFlowHandler]: RECEIVED: AuthenticatedSuccessfully");
        OnAuthenticatedSuccessfully();
    } else if (e.Is<SplashScreenLoaded_GameStartupEvent>()) {
        Platform::Debug::Log("[GameStartupFlowHandler]: RECEIVED: SplashScreenLoaded");
        OnSplashScreenLoaded();
    } else if (e.Is<MainMenuLoaded_GameStartupEvent>()) {
        Platform::Debug::Log("[GameStartupFlowHandler]: RECEIVED: MainMenuLoaded");
        OnMainMenuLoaded();
    } else if (e.Is<Manager::Events::GameFeaturesSetupSuccess>() && waitingForSetup_) {
        // Step 3 stopped while the layers were being built: go on from there.
        waitingForSetup_ = false;
        ContinueWithProfileOrSignIn();
    }
}

void GameStartupFlowHandler::ApplicationQuit() { Platform::Vendor::AndroidBridge::Shared().Quit(); }

void GameStartupFlowHandler::OnGameOpened() {
    CommonConfigDataCollector::GetCommonServerConfig(Guard([](auto& h) { h.OnCompleteGetCommonServerConfig(); }),
                                                     Guard([](auto& h) { h.OnFailedGetCommonConfig(); }));
}

void GameStartupFlowHandler::OnFailedGetCommonConfig() {
    Propagate(Micro::OnGettingDataError("CommonConfigCollection"), this);
    OpenStartupMessage<Popup_CommonConfigFailed>(
        Texts::title_CommonConfigGetFailed, Texts::message_CommonConfigGetFailed,
        Texts::confirmButtonTitle_CommonConfigGetFailed, Texts::CancelButtonTitle_CommonConfigGetFailed,
        Guard([](auto& h) {
            // Must be cleared before the retry: OnDataCollectionError returns early while it is
            // set, so a later data error would show no popup.
            h.isErrorPopupBeingShown = false;
            h.OnGameOpened();
        }),
        Guard([](auto& h) { h.ApplicationQuit(); }), Guard([](auto& h) { h.isErrorPopupBeingShown = true; }));
}

void GameStartupFlowHandler::OnCompleteGetCommonServerConfig() {
    // A copy, so the main menu step later still shows the popups of this reply.
    popupsFromServerToShow = CommonConfigDataCollector::PopupsFromServer();
    std::weak_ptr<int> life = life_;
    // The update decision comes before the server popups. When the update popup takes the screen,
    // the chain ends here, and neither the popups nor the sign-in step follow.
    CommonConfigDataCollector::HandleForceUpdateIfItsNeccessary([this, life](bool mustUpdate) {
        if (life.expired() || mustUpdate) return;  // the update popup owns the screen
        ShowServerMessagePopups(MessagePopupFromServerPlace::Startup, Guard([](auto& h) { h.ContinueWithProfileOrSignIn(); }));
    });
}

void GameStartupFlowHandler::ContinueWithProfileOrSignIn() {
    // The configuration can arrive before the game features are built. The flag makes the setup
    // event call this method again, and only while something is waiting for it.
    if (!Foundation::FlagsHolder::IsGameSetupAndReady) {
        Platform::Debug::Log("[STARTUP]: waiting for the game features to be set up");
        waitingForSetup_ = true;
        return;
    }
    auto data = Data();
    if (!data) {
        Platform::Debug::LogError("[STARTUP]: no data manager");
        return;
    }
    // Both the token and the authenticated flag are needed; either one alone leads to sign-in.
    const bool stored = !data->GetFieldOfType<Fields::PasswordToken>().value.empty() &&
                        data->GetFieldOfType<Fields::IsUserAuthenticatedProperly>().GetBool();
    auto accounts = Foundation::ServiceLocator::TryFind<Authentication::UserAccountManager>();
    if (stored && accounts) {
        Platform::Debug::Log("[STARTUP]: Sending Get Prof Req");
        accounts->FetchOwnProfile(
            Guard([](auto&) {
                Platform::Debug::Log("[STARTUP]: Get Prof Req Succeeded");
                if (auto s = Scenes()) s->RequestToChangeSceneToSplashScreen();
            }),
            Guard([](auto&) {
                Platform::Debug::Log("[STARTUP]: Get Prof Req Failed Auth Again. Calling AuthenticateAgain()");
                if (auto a = Foundation::ServiceLocator::TryFind<Authentication::UserAccountManager>())
                    a->SignInAgain([] {
                        if (auto s = Scenes()) s->RequestToChangeSceneToSplashScreen();
                    });
            }));
        return;
    }
    if (stored) Platform::Debug::LogError("[STARTUP]: no account service; going to sign-in");
    // Stored data is wiped before sign-in, except for a player who has passed the OTP step but not
    // yet entered their details, whose half-finished sign-up needs it.
    if (!data->GetFieldOfType<Fields::IsUserOTPVerifiedButHaventEnteredInfoYet>().GetBool()) data->WipeAllPersistentData();
    if (auto s = Scenes()) s->RequestToChangeSceneToSignupSigninFlow();
}

void GameStartupFlowHandler::OnAuthenticatedSuccessfully() {
    if (auto s = Scenes()) s->RequestToChangeSceneToSplashScreen();
}

// Shows the popups of one place in the order the server sent them. With none for that place,
// onClose runs at once, before this method returns.
void GameStartupFlowHandler::ShowServerMessagePopups(MessagePopupFromServerPlace place, TaskAction onClose) {
    std::vector<MessagePopupFromServer> ofPlace;
    for (const auto& p : popupsFromServerToShow)
        if (p.place == place) ofPlace.push_back(p);
    if (ofPlace.empty()) {
        if (onClose) onClose();
        return;
    }
    // One at a time (the stack keeps one message popup a type): the next opens when the last
    // is confirmed, and the closing step runs after the last one.
    auto queue = std::make_shared<std::vector<MessagePopupFromServer>>(std::move(ofPlace));
    auto showNext = std::make_shared<std::function<void(size_t)>>();
    std::weak_ptr<std::function<void(size_t)>> weakNext = showNext;
    *showNext = [this, queue, weakNext, onClose, life = std::weak_ptr<int>(life_)](size_t i) {
        if (life.expired()) return;
        const auto& p = (*queue)[i];
        // Taken as a strong pointer and handed to the popup's confirm action, this keeps the chain
        // alive after the method has returned.
        auto next = weakNext.lock();
        auto* popup = OpenStartupMessage<Popup_ServerMessage>(
            p.title, p.message, p.confirmButtonText, Popup_Message::DefaultTitle,
            [this, queue, next, i, onClose, halt = p.shouldHaltGame, life] {
                if (life.expired()) return;
                // Confirming a halting popup quits the game, so the popups queued behind it and
                // onClose do not run.
                if (halt) return ApplicationQuit();
                // Once this popup has left the stack, the next one opens (or the flow goes on).
                auto after = [queue, next, i, onClose] {
                    if (i + 1 < queue->size()) {
                        if (next) (*next)(i + 1);
                    } else if (onClose) {
                        onClose();
                    }
                };
                auto gone = [] {
                    auto pm = Foundation::ServiceLocator::TryFind<Foundation::GeneralPurposePopupAndStateManager>();
                    // A missing popup manager counts as gone, so the wait cannot hang on it.
                    return !pm || !pm->GetPopup<Popup_ServerMessage>();
                };
                // The lambda captures nothing and takes its state as parameters on purpose.
                // Parameters are copied into the coroutine's frame, whereas captures would live in
                // the temporary lambda, which is destroyed before the routine resumes.
                Platform::StartRoutine(this, [](std::function<bool()> until, std::function<void()> then) -> Platform::Routine {
                    co_await Platform::WaitUntil(until);
                    then();
                }(gone, after));
            },
            nullptr);
        if (popup) popup->haltsGame = p.shouldHaltGame;
    };
    // Each open popup's confirm action holds the chain; the chain holds itself weakly.
    (*showNext)(0);
}

void GameStartupFlowHandler::SetAnalyticsDimensions() {
    auto meta = Foundation::ServiceLocator::TryFind<ApplicationMetaData::ApplicationMetaDataContainer>();
    if (meta) {
        // Types 2 and 3 share one label; any other value leaves the first dimension unset.
        switch (int(meta->GetMarketType())) {
        case 0: Platform::Vendor::GameAnalyticsClient::SetCustomDimension01("Bazaar"); break;
        case 1: Platform::Vendor::GameAnalyticsClient::SetCustomDimension01("Myket"); break;
        case 2:
        case 3: Platform::Vendor::GameAnalyticsClient::SetCustomDimension01("GooglePlay"); break;
        default: break;
        }
    }
    // Runs before the splash tasks start, so this is the cohort name stored up to now, not one the
    // coming pass may fetch.
    if (auto data = Data()) Platform::Vendor::GameAnalyticsClient::SetCustomDimension02(data->GetFieldOfType<Fields::CohortName>().value);
}

void GameStartupFlowHandler::OnSplashScreenLoaded() {
    SetAnalyticsDimensions();
    auto& bridge = Platform::Vendor::AndroidBridge::Shared();
    // Asked for only when not yet granted. Loading goes on without waiting for the player's
    // answer.
    if (!bridge.HasUserAuthorizedPermission(Platform::Vendor::RecordAudioPermission))
        bridge.RequestUserPermission(Platform::Vendor::RecordAudioPermission);
    bridge.SetRunInBackground(true);
    bridge.SetTargetFrameRate(60);
    bridge.SetNeverSleep(true);
    // Raised before the tasks start, because tasks that finish at once can complete the whole pass
    // inside ExecuteTasks, and the finish event would then come before the start event.
    Propagate(Micro::OnStartLoadingBar{}, this);
    dataCollector.ExecuteTasks(Guard([](auto& h) { h.OnDataCollectionError(); }), Guard([](auto& h) {
                                   Propagate(GameIsLoadedAndReady{}, &h);
                                   Propagate(Micro::OnFinishLoadingBar{}, &h);
                               }));
}

void GameStartupFlowHandler::OnDataCollectionError() {
    // Several tasks can fail in one pass; the first opens the popup and the rest are ignored until
    // it is confirmed.
    if (isErrorPopupBeingShown) return;
    isErrorPopupBeingShown = true;
    Propagate(Micro::OnGettingDataError("DataCollection"), this);
    OpenStartupMessage<Popup_DataError>(Texts::title_DataError, Texts::message_DataError, Texts::confirmButtonTitle_DataError,
                                        Popup_Message::DefaultTitle, Guard([](auto& h) {
                                            h.isErrorPopupBeingShown = false;
                                            // Loading the splash scene again raises its loaded
                                            // event, which starts a new pass; answers still due
                                            // from the old pass are then ignored as late.
                                            if (auto s = Scenes()) s->RequestToChangeSceneToSplashScreen();
                                        }),
                                        nullptr);
}

// The numbered steps do not wait for each other, so several popups may be opened in one call. Only
// two orders are enforced by callbacks: the tutorial question follows the age answer, and the ban
// popup is handed to the mail step.
void GameStartupFlowHandler::OnMainMenuLoaded() {
    auto popups = Foundation::ServiceLocator::TryFind<Foundation::GeneralPurposePopupAndStateManager>();
    // 1. the rate popup
    if (auto rate = Foundation::ServiceLocator::TryFind<Features::LayerThree::FlurryDataCollector::RateAppHandler>();
        rate && rate->MustShowRatePopup() && popups) {
        if (auto* p = popups->OpenPopup<Features::LayerThree::FlurryDataCollector::Popup_RateApp>()) p->Setup();
    }
    // 2. age consent, then the tutorial choice
    auto data = Data();
    // Zero is neither of the codes SendAgeRange passes on, which are 1 and 2.
    if (data && data->GetFieldOfType<Fields::AgeClassificationCode>().value == 0 && popups) {
        if (auto* p = popups->OpenPopup<Popup_AgeConsent>())
            p->Setup(Guard([](auto& h) { h.SendAgeRange(true); h.TutorialChoice(); }),
                     Guard([](auto& h) { h.SendAgeRange(false); h.TutorialChoice(); }));
    }
    // 3. reward packages
    auto& seams = MainMenuSeams::Current();
    if (seams.getRewardPackages)
        seams.getRewardPackages(
            [popups] {
                // The seams are read afresh because this runs when the answer arrives, not when
                // the request is made. Without a counter the count is 0 and nothing opens; a
                // supplied claim popup is preferred to the built-in one.
                auto& s = MainMenuSeams::Current();
                const int unclaimed = s.unclaimedPackageCount ? s.unclaimedPackageCount() : 0;
                if (unclaimed > 0 && s.openClaimPopup) s.openClaimPopup();
                else if (unclaimed > 0 && popups) popups->OpenPopup<Popup_ClaimPackage>();
            },
            [] {});
    // 4. the main menu's server popups
    ShowServerMessagePopups(MessagePopupFromServerPlace::MainMenu, nullptr);
    // 5. mandatory mail, then the ban popup
    auto ban = [] {
        auto& s = MainMenuSeams::Current();
        if (s.showBanPopupIfHasNotShowedYet) s.showBanPopupIfHasNotShowedYet();
    };
    // The mail step receives the ban step and decides when to run it. Without a mail step it runs
    // at once.
    if (seams.showMailPopupIfMandatory) seams.showMailPopupIfMandatory(ban);
    else ban();
}

void GameStartupFlowHandler::SendAgeRange(bool overAge) {
    auto overlay = LoadingOverlay::Find();
    auto token = overlay ? overlay->StartShowingLoadingOverlay("") : 0;
    // Used for success, failure and a missing account service alike, so the overlay is taken down
    // on each path. It keeps only the token and looks the overlay up again, since the overlay may
    // be gone by then.
    auto hide = [token] {
        if (auto o = LoadingOverlay::Find()) o->StopShowingLoadingOverlay(token);
    };
    auto accounts = Foundation::ServiceLocator::TryFind<Authentication::UserAccountManager>();
    if (!accounts) return hide();
    // 2 stands for over the age, 1 for under it.
    accounts->SetAgeRange(overAge ? 2 : 1, hide, hide);
}

void GameStartupFlowHandler::TutorialChoice() {
    auto data = Data();
    auto popups = Foundation::ServiceLocator::TryFind<Foundation::GeneralPurposePopupAndStateManager>();
    // Only -1 leads to the question; any other stored value skips it.
    if (!data || !popups || data->GetFieldOfType<Fields::HasSeenTutorial>().value != -1) return;
    if (auto* p = popups->OpenPopup<Popup_CheckTutorials>())
        p->Setup(
            [] {
                if (auto pm = Foundation::ServiceLocator::TryFind<Foundation::GeneralPurposePopupAndStateManager>())
                    if (auto* t = pm->OpenPopup<Popup_Tutorial>()) t->Setup(TextTutorialType::WithKovra);
            },
            [] {
                if (auto pm = Foundation::ServiceLocator::TryFind<Foundation::GeneralPurposePopupAndStateManager>())
                    if (auto* t = pm->OpenPopup<Popup_Tutorial>()) t->Setup(TextTutorialType::WithoutKovra);
            });
    // Set without waiting for the answer, so a player who leaves while the question is open is not
    // asked again.
    data->SetValueForFieldOfType<Fields::HasSeenTutorial>(1);
}

void GameStartupFlowHandler_ServiceInstaller::Install() {
    RegisterService(std::make_shared<GameStartupFlowHandler>(), "GameStartupFlowHandler");
}

// ---- the intro and splash scenes ----

std::string IntroSceneConfig::DefaultFile() {
#ifdef PARDAVEL_META_ASSETS_DIR
    // The folder is fixed when the program is built. Without the macro the path is relative and
    // depends on the working directory.
    return std::string(PARDAVEL_META_ASSETS_DIR) + "/IntroSceneConfig.json";
#else
    return "meta/startup/assets/IntroSceneConfig.json";
#endif
}

bool& IntroSceneConfig::Fast() {
    static bool fast = false;
    return fast;
}

// Anything that does not parse as a JSON object is logged and leaves the defaults in place.
// Negative times are raised to 0, and Fast is applied last so that it overrides the file.
IntroSceneConfig IntroSceneConfig::Load(const std::string& file) {
    IntroSceneConfig c;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto json = Foundation::JsonNode::ParseJsonString(text.str());
    if (json.IsObject()) {
        c.logoFadeSeconds = std::max(0.0f, json.GetFloat("logoFadeSeconds", c.logoFadeSeconds));
        c.waitingSeconds = std::max(0.0f, json.GetFloat("waitingSeconds", c.waitingSeconds));
    } else {
        Platform::Debug::LogError("[IntroSceneManager]: cannot read " + file + "; using the defaults");
    }
    if (Fast()) c.logoFadeSeconds = c.waitingSeconds = 0;
    return c;
}

void IntroSceneManager::Start() {
    // Update measures from this moment, so Start has to run first.
    startedAt_ = Platform::Loop::Main().Time();
    alpha_ = 1;
}

// Stage 0 fades the logo out, stage 1 waits, and stage 2 brings alpha back up in half the fade
// time. With a fade of 1 second and a wait of 2, alpha reaches 0 at t = 1, the flow starts at t =
// 3 and alpha is back at 1 by t = 3.5.
void IntroSceneManager::Update() {
    const double now = Platform::Loop::Main().Time();
    const double t = now - startedAt_;
    if (stage_ == 0) {
        alpha_ = logoFadeSeconds > 0 ? float(std::max(0.0, 1.0 - t / logoFadeSeconds)) : 0.0f;
        if (t >= logoFadeSeconds) stage_ = 1;
    }
    // A separate test and not an else, so one long frame, or times of zero, can pass from stage 0
    // to stage 2 in a single update.
    if (stage_ == 1 && t >= logoFadeSeconds + waitingSeconds) {
        // The stage moves on before AfterWait is called, so the opening events are raised only
        // once.
        stage_ = 2;
        fadeOutFrom_ = now;
        AfterWait();
        return;
    }
    if (stage_ == 2) {
        const double half = logoFadeSeconds / 2;
        alpha_ = half > 0 ? float(std::min(1.0, (now - fadeOutFrom_) / half)) : 1.0f;
    }
}

void IntroSceneManager::AfterWait() {
    // The field works the other way round from its name: false means the first opening has not
    // been recorded yet, and true is stored once it has.
    if (auto data = Data(); data && !data->GetFieldOfType<Fields::IsFirstTimeToOpenGame>().value) {
        Propagate(Micro::FirstAppOpenHappened{}, this);
        data->SetValueForFieldOfType<Fields::IsFirstTimeToOpenGame>(true);
    }
    // This event starts the flow handler's configuration request.
    Propagate(GameOpened_GameStartupEvent{}, this);
    Propagate(Micro::IntroPageFunnel{}, this);
    Propagate(Micro::AppOpenHappened{}, this);
}

void IntroSceneManager::OnDestroy() {}

void SplashScreenSceneManager::Start() {
    // Registering must come before the loaded event below. That event starts the tasks, and if
    // they all finish at once, GameIsLoadedAndReady is raised inside the call and would otherwise
    // be missed.
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->Register(this);
    Propagate(SplashScreenLoaded_GameStartupEvent{}, this);
    Propagate(Micro::SplashLoadingFunnel{}, this);
    if (auto meta = Foundation::ServiceLocator::TryFind<ApplicationMetaData::ApplicationMetaDataContainer>())
        versionText = meta->GetApplicationVersion();
}

void SplashScreenSceneManager::OnEvent(const Foundation::GameEvent& e, const void*) {
    // Only the first ready event counts, so a repeated one cannot request the scene change twice.
    if (!e.Is<GameIsLoadedAndReady>() || gameIsLoaded) return;
    gameIsLoaded = true;
    Foundation::RunAfterDelayFor(this, 0.5, [this] {
        Propagate(Micro::AppLoadHappened{}, this);
        // The cached data is sent only while the field is still false. It is set before sending,
        // so later loads skip this step.
        if (auto data = Data(); data && !data->GetFieldOfType<Fields::FirstAppOpen>().value) {
            data->SetValueForFieldOfType<Fields::FirstAppOpen>(true);
            PersistentCacheDataCollector().SendCachedData();
        }
        if (auto s = Scenes()) s->RequestToChangeSceneToMeta(false);
    });
}

void SplashScreenSceneManager::OnDestroy() {
    // Stops the pending half-second step, so a scene that has been left cannot request the meta
    // scene.
    Platform::StopAllRoutines(this);
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->UnRegister(this);
}

}  // namespace Features::Core::Startup
