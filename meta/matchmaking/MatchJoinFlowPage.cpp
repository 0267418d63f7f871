/*
 * Runs the waiting screen of a random match search and leads it to one of three ends: found,
 * failed or cancelled. PrepareState resets the page, hands its callbacks to the join flow and
 * starts three routines that tick beside the search: tips, timer and indicators. The found
 * callback starts a closing animation that ends in the gameplay scene, while failure and cancel
 * terminate the flow and send the player home. The routines share the count of lit icons and poll
 * the flow's state to learn when to stop. Services are looked up at each use and tested for null,
 * so a missing one skips its step.
 */
#include "meta/matchmaking/MatchJoinFlowPage.h"

#include "foundation/BasicEventManager.h"
#include "foundation/DataManager.h"
#include "foundation/GameEvents.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/matchmaking/MatchJoinFlowHandlerService.h"
#include "meta/matchmaking/MatchTypeRetrieverService.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/UtcClock.h"
#include "platform/io/PreferenceStore.h"
#include "ui/AudioManager.h"
#include "ui/MetaNavigationEvents.h"
#include "ui/Popup_Message.h"

namespace Features::LayerThree::MatchJoinFlow {

namespace Fields = Foundation::DataFields;
namespace Micro = Features::Global::MicroEvents;
using Foundation::ServiceLocator;

namespace {

std::shared_ptr<Foundation::DataManager> Data() { return ServiceLocator::TryFind<Foundation::DataManager>(); }

void Propagate(const Foundation::GameEvent& e, const void* sender) { Foundation::EventManager::PropagateIfRegistered(e, sender); }

void Play(SoundType sound) {
    if (auto audio = ServiceLocator::TryFind<AudioManager>()) audio->PlaySound(sound);
}

int64_t UnixNow() { return Platform::UtcClock::NowUnixSeconds(); }

// Null when there is no popup manager or no popup opens. The two handlers are then dropped without
// running, so nothing that depends on the player's answer happens.
Popup_Message* Open(const std::string& title, const std::string& content, const std::string& confirm, const std::string& cancel,
                    std::function<void()> onConfirm, std::function<void()> onCancel) {
    auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    if (!popups) return nullptr;
    auto* popup = popups->OpenPopup<Popup_Message>();
    if (!popup) return nullptr;
    popup->Setup(title, content, confirm, cancel, std::move(onConfirm), std::move(onCancel));
    popup->TitleText().SetText(title);
    return popup;
}

void CloseTop(double delay) {
    if (auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance)
        if (auto* top = popups->GetPopup<Popup_Message>()) popups->ClosePopup(top, delay);
}

}  // namespace

// One child shows at a time: both setters switch the two as a pair. The constructor starts with
// the unlit one.
FoundPlayerIndicatorIcon::FoundPlayerIndicatorIcon(std::string name) : Widget(std::move(name)) {
    activeIcon = &Add("Active");
    deactiveIcon = &Add("Deactive");
    SetDeactiveIconActive();
}

void FoundPlayerIndicatorIcon::SetActiveIconActive() {
    activeIcon->SetActive(true);
    deactiveIcon->SetActive(false);
}

void FoundPlayerIndicatorIcon::SetDeactiveIconActive() {
    activeIcon->SetActive(false);
    deactiveIcon->SetActive(true);
}

MatchJoinFlowPage::MatchJoinFlowPage(std::string name, TipBarConfig tips, int indicatorCount)
    : SinglePageController(std::move(name)), tipBarConfig(std::move(tips)) {
    tipText = &Add<Platform::Ui::Text>("TipText");
    titleTxt = &Add<Platform::Ui::Text>("Title", "در حال جستجوی بازی");
    timerText = &Add<Platform::Ui::Text>("Timer");
    foundPlayerIndicatorsParent = &Add("FoundPlayerIndicators");
    for (int i = 0; i < indicatorCount; ++i)
        foundPlayerIndicators.push_back(&foundPlayerIndicatorsParent->Add<FoundPlayerIndicatorIcon>("Indicator" + std::to_string(i)));
    backButton = &Add<Platform::Ui::Button>("BackButton");
    backButton->onClick.AddListener([this] { OnBackButtonPressed(); });
    // Kept without dots, because the timer rebuilds the title from it each second. Appending to
    // the shown title would pile the dots up.
    initialTitleText = titleTxt->GetText();
    backButton->SetActive(true);
}

std::shared_ptr<MatchJoinFlowHandlerService> MatchJoinFlowPage::Flow() const {
    return ServiceLocator::TryFind<MatchJoinFlowHandlerService>();
}

void MatchJoinFlowPage::PrepareState(std::function<void()> done) {
    isFocused = true;
    // These resets come before the search starts, so a callback that arrives at once is not
    // overwritten by them.
    matchIsFound = false;
    failureReported_ = false;
    activatedPlayerFoundIndicatorIconsCount = 0;
    timeSpentInMatchMaking = 0;
    backButton->SetActive(true);
    // The third callback hides the back button, which also blocks OnBackButtonPressed, so the flow
    // decides from when the search can no longer be left that way.
    if (auto flow = Flow())
        flow->PrepareTheGameplayAndRequestToFindMatch([this] { OnMatchFound(); }, [this](const std::string& s) { OnMatchFindFailed(s); },
                                                      [this] { backButton->SetActive(false); });
    tipRoutine_ = StartRoutine(TipRoutine());
    timerRoutine_ = StartRoutine(TimerRoutine());
    indicatorRoutine_ = StartRoutine(FakeIndicatorRoutine());
    int shown = 8;
    try {
        auto retriever = ServiceLocator::TryFind<MatchTypeRetrieverService>();
        auto data = Data();
        // Caught just below, so a missing service costs a log entry and the page still opens with
        // 8 icons.
        if (!retriever || !data) throw std::runtime_error("no match type retriever");
        shown = retriever->GetMatchTypeData(data->GetFieldOfType<Fields::MatchTypeID>().value).MinPlayer;
    } catch (const std::exception& e) {
        Platform::Debug::LogError(std::string("[MatchJoinFlowPage]: ") + e.what());
        shown = 8;
    }
    for (size_t i = 0; i < foundPlayerIndicators.size(); ++i) {
        // Icons past the type's minimum player count are hidden, not removed. With 12 icons and a
        // minimum of 4, indexes 0 to 3 stay visible.
        foundPlayerIndicators[i]->SetActive(int(i) < shown);
        foundPlayerIndicators[i]->SetDeactiveIconActive();
    }
    if (done) done();
}

void MatchJoinFlowPage::OnBeforeStateChange(std::function<void()> ready) {
    isFocused = false;
    // The tip loop has no end of its own, and PrepareState starts new routines at each visit, so
    // without this a second visit would run two sets. It also stops a closing animation that has
    // not yet changed the scene.
    StopAllRoutines();
    if (ready) ready();
}

std::string MatchJoinFlowPage::GetATipAndCacheTheFactThatItsShown() {
    auto& prefs = Platform::Preferences();
    const auto& sequential = tipBarConfig.tipsThatShouldBeShownSequentiallyAtFirstInOrder;
    if (prefs.GetInt("tips__should_show_sequential_tips", 1) == 1) {
        // The stored value is the index last shown, -1 at first. With three sequential tips the
        // first calls give 0, 1 and 2; the fourth gets 3, clears the flag and falls through to the
        // random choice. The position is kept in the preferences, so it carries over between
        // visits.
        const int next = prefs.GetInt("tips__last_sequential_tip_shown", -1) + 1;
        if (next >= 0 && next < int(sequential.size())) {
            prefs.SetInt("tips__last_sequential_tip_shown", next);
            return sequential[next];
        }
        prefs.SetInt("tips__should_show_sequential_tips", 0);
    }
    std::vector<std::string> all = sequential;
    all.insert(all.end(), tipBarConfig.tipsThatAreOkToBeShownRandomly.begin(), tipBarConfig.tipsThatAreOkToBeShownRandomly.end());
    if (all.empty()) return "";
    return all[Platform::Random::Shared().Range(0, int(all.size()))];
}

std::string MatchJoinFlowPage::TimerText(int seconds) {
    // Exactly 60 is still given in seconds; 61 becomes 1 minute and 1 second, and 120 becomes 2
    // minutes and 0 seconds.
    if (seconds <= 60) return std::to_string(seconds) + " " + "ثانیه";
    return std::to_string(seconds / 60) + " " + "دقیقه" + " و " + std::to_string(seconds % 60) + " " + "ثانیه";
}

Platform::Routine MatchJoinFlowPage::TipRoutine() {
    while (true) {
        tipText->SetText(GetATipAndCacheTheFactThatItsShown());
        co_await Platform::WaitForSeconds(10);
    }
}

Platform::Routine MatchJoinFlowPage::TimerRoutine() {
    int elapsed = 1;
    // Cancel subtracts this tick from its own time to get the length of the search.
    if (auto data = Data()) data->SetValueForFieldOfType<Fields::StartMatchmakingTick>(UnixNow());
    while (true) {
        auto flow = Flow();
        if (flow && flow->GetJoinFlowState() == MatchJoinFlowState::ReadyToEnterTheMatch) {
            if (auto data = Data()) data->SetValueForFieldOfType<Fields::EndMatchmakingTick>(UnixNow());
            co_return;
        }
        timerText->SetText(TimerText(elapsed));
        // With dotCount 3 the dots run 1, 2, 0 and repeat. The test for zero guards the remainder
        // against a division by zero.
        titleTxt->SetText(initialTitleText + std::string(size_t(dotCount > 0 ? elapsed % dotCount : 0), '.'));
        ++elapsed;
        timeSpentInMatchMaking = elapsed;
        // Tested after the increment, so the popup opens while the timer still shows 1199 seconds,
        // as 19 minutes and 59 seconds. Equality makes it open once per run of this routine; the
        // search goes on behind it.
        if (elapsed == TooLongSeconds) ShowTookTooLong();
        co_await Platform::WaitForSeconds(1);
    }
}

Platform::Routine MatchJoinFlowPage::FakeIndicatorRoutine() {
    while (true) {
        auto flow = Flow();
        if (flow && flow->GetJoinFlowState() == MatchJoinFlowState::ReadyToEnterTheMatch) co_return;
        auto data = Data();
        // Read again each second, so a cap raised during the search takes effect at the next tick.
        // Without a data manager it is 0 and no icon lights.
        const int cap = data ? data->GetFieldOfType<Fields::MatchmakingIndicatorCap>().value : 0;
        // These icons light by chance, not by a player's arrival: about one in five each second
        // while the count is below both the cap and the row's length.
        if (activatedPlayerFoundIndicatorIconsCount < cap && activatedPlayerFoundIndicatorIconsCount < int(foundPlayerIndicators.size()) &&
            Platform::Random::Shared().Range(0, 3200) % 5 == 0)
            foundPlayerIndicators[activatedPlayerFoundIndicatorIconsCount++]->SetActiveIconActive();
        co_await Platform::WaitForSeconds(1);
    }
}

void MatchJoinFlowPage::OnMatchFound() {
    matchIsFound = true;
    backButton->SetActive(false);
    Play(SoundType::MatchFound);
    StartRoutine(MatchFoundRoutine());
}

Platform::Routine MatchJoinFlowPage::MatchFoundRoutine() {
    const double start = Platform::Loop::Main().Time();
    // Goes on from the count the search reached, so icons already lit are not replayed. Hidden
    // ones are passed over without a wait, and each visible one takes 0.25 to 0.45 seconds.
    while (activatedPlayerFoundIndicatorIconsCount < int(foundPlayerIndicators.size())) {
        auto* next = foundPlayerIndicators[activatedPlayerFoundIndicatorIconsCount++];
        if (!next->ActiveSelf()) continue;
        next->SetActiveIconActive();
        co_await Platform::WaitForSeconds(0.25 + Platform::Random::Shared().NextDouble() * 0.2);
    }
    const double waited = Platform::Loop::Main().Time() - start;
    // Keeps the found state on screen for at least a second. If lighting the last icons took 0.6
    // seconds, 0.4 more are waited; if none were left, the full second.
    if (waited < 1) co_await Platform::WaitForSeconds(1 - waited);
    if (auto flow = Flow()) flow->ChangeToGameplayScene();
}

void MatchJoinFlowPage::OnMatchFindFailed(const std::string& source) {
    Play(SoundType::HardError);
    // The source "mw" selects the title and text about the server connection; any other source
    // gets the text about other players' connections.
    const bool middleware = source == "mw";
    Open(middleware ? "خطا" : "نتيجه درخواست جستجوي بازي",
         middleware ? "متاسفانه به دلیل عدم اتصال به سرور از بازیکنان مجددا اقدام به جستجوی بازی کنید. سکه های کیف پولتان ثابت باقی مانده است"
                    : "متاسفانه به دلیل عدم اتصال برخی از بازیکنان مجددا اقدام به جستجوی بازی کنید. سکه های کیف پولتان ثابت باقی مانده است.",
         "بازگشت به خانه", Popup_Message::DefaultTitle,
         [this] {
             if (auto flow = Flow()) flow->TerminateMatchJoinFlow();
             Propagate(ReturnToHomeEvent(), this);
         },
         nullptr);
    if (auto data = Data()) data->SetValueForFieldOfType<Fields::EndMatchmakingTick>(UnixNow());
    // The event goes out once per search even if failure is reported again; PrepareState rearms
    // it. The popup and the end tick are not held back by this flag.
    if (!failureReported_) {
        failureReported_ = true;
        Propagate(Micro::MatchmakingUnsuccessful(), this);
    }
}

void MatchJoinFlowPage::ShowTookTooLong() {
    Open("پیدا کردن بازی طول کشید", "لطفا دوباره اقدام به جستجوی بازی کنید. سکه های کیف پولتان ثابت باقی مانده است.",
         Popup_Message::DefaultTitle, "", [this] {
             // Read when the button is pressed, not when the popup opens, so a match found in
             // between is not terminated.
             if (matchIsFound) return;
             if (auto flow = Flow()) flow->TerminateMatchJoinFlow();
             Propagate(ReturnToHomeEvent(), this);
             Propagate(Manager::Events::MatchMakingStateClosed(), this);
             CloseTop(0.1);
         },
         nullptr);
}

void MatchJoinFlowPage::OnBackButtonPressed() {
    // Hiding the button serves as the lock, also for calls that do not come from a click on it.
    if (!backButton->ActiveSelf()) return;
    ShowBackPopup();
}

void MatchJoinFlowPage::ShowBackPopup() {
    Open("توقف جستجوی بازی", "آیا می خواهید فرآیند پیدا کردن بازی را متوقف کنید؟", Popup_Message::DefaultTitle,
         Popup_Message::DefaultTitle,
         [this] {
             Play(SoundType::CancelButton);
             // A match may be found while the question is open. Confirming then just closes the
             // popup and the match goes ahead.
             if (!matchIsFound) Cancel();
             CloseTop(0.1);
         },
         [] { CloseTop(0.1); });
}

void MatchJoinFlowPage::Cancel() {
    if (auto flow = Flow()) flow->TerminateMatchJoinFlow();
    Propagate(ReturnToHomeEvent(), this);
    Propagate(Manager::Events::MatchMakingStateClosed(), this);
    Propagate(Micro::MatchmakingCanceled(), this);
    auto data = Data();
    const int64_t now = UnixNow();
    if (data) data->SetValueForFieldOfType<Fields::EndMatchmakingTick>(now);
    // Without a data manager the start equals now, so the reported time is 0 seconds.
    const int64_t start = data ? data->GetFieldOfType<Fields::StartMatchmakingTick>().value : now;
    Propagate(Micro::MatchmakingCanceledWithSpentTime(MatchJoinFlowHandlerService::SpentTimeRange(now - start)), this);
}

void MatchJoinFlowPage::OnApplicationPause(bool paused) {
    // Going to the background counts as a confirmed cancel, with the same events. Resuming, a page
    // already left and a found match are exempt.
    if (paused && isFocused && !matchIsFound) Cancel();
}

}  // namespace Features::LayerThree::MatchJoinFlow
