/*
 * Builds the home page's widgets, runs its start-up steps and turns presses and game events into
 * match requests. A search first stores the desired match type, then asks whether an earlier match
 * can be rejoined, and only on a refusal goes on to the microphone check and the join check. A
 * rejoin shows a timed overlay, prepares the gameplay at once, and changes scene after the timer
 * and a further delay. Settings are read and written through shared data fields, while the alive_
 * flag lets late callbacks notice that the page is gone.
 */
#include "meta/matchmaking/State_Main.h"

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/FlagsHolder.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/matchmaking/MatchJoinFlowHandlerService.h"
#include "meta/matchmaking/MatchTypeRetrieverService.h"
#include "meta/matchmaking/RandomMatchmakingEntryPresenter.h"
#include "meta/startup/AnalyticsEvents.h"
#include "meta/startup/GameStartupEvents.h"
#include "meta/startup/GameStartupFlowHandler.h"
#include "meta/startup/RateAppHandler.h"
#include "platform/core/Debug.h"
#include "platform/vendor/AndroidBridge.h"
#include "server/ImageLoadManager.h"
#include "ui/AudioManager.h"
#include "ui/InputFieldChecker.h"
#include "ui/LoadingOverlay.h"
#include "ui/MetaNavigationEvents.h"
#include "ui/PagesHolderAndNavigator.h"
#include "ui/Popup_Message.h"

namespace Features::LayerThree::MainPage {

namespace {

namespace Fields = Foundation::DataFields;
namespace Micro = Features::Global::MicroEvents;
using Foundation::ServiceLocator;

// Null when no data manager is registered; Get and Put below absorb that case, so their callers
// need no check.
std::shared_ptr<Foundation::DataManager> Data() { return ServiceLocator::TryFind<Foundation::DataManager>(); }

// Returns a copy of the field's value, or a value-initialised one without a data manager: a bool
// reads false, a number 0 and a string empty. Conditions such as ReferralActive therefore count as
// off in that case.
template <class F>
auto Get() {
    auto data = Data();
    return data ? data->GetFieldOfType<F>().value : decltype(data->GetFieldOfType<F>().value){};
}

// Without a data manager the write is dropped silently, so a later Get still yields the default.
template <class F, class V>
void Put(V value) {
    if (auto data = Data()) data->SetValueForFieldOfType<F>(value);
}

void Propagate(const Foundation::GameEvent& e, const void* sender) { Foundation::EventManager::PropagateIfRegistered(e, sender); }

// May return null when there is no popup manager, which is why callers test the result before
// setting it up.
Popup_Message* OpenMessage() {
    auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    return popups ? popups->OpenPopup<Popup_Message>() : nullptr;
}

// Forwards each call to the service found at that moment instead of caching it, so a service
// registered after the page was built is still used. The local shared pointer keeps the service
// alive for the length of the call.
class LocatorFlow : public IRandomMatchJoinFlow {
public:
    using Service = MatchJoinFlow::MatchJoinFlowHandlerService;
    static std::shared_ptr<Service> Flow() { return ServiceLocator::TryFind<Service>(); }
    void CheckIfCanUserCanRejoinAMatch(std::function<void()> onAllowed, std::function<void()> onNotAllowed) override {
        if (auto f = Flow()) return f->CheckIfCanUserCanRejoinAMatch(std::move(onAllowed), std::move(onNotAllowed));
        // One of the two answers must be given even without a service, since the callers continue
        // their flow from these callbacks.
        if (onNotAllowed) onNotAllowed();
    }
    void PrepareTheGameplayToRejoin() override {
        if (auto f = Flow()) f->PrepareTheGameplayToRejoin();
    }
    void RejoinPreviousMatch(std::function<void()> onComplete, std::function<void()> onFail) override {
        if (auto f = Flow()) return f->RejoinPreviousMatch(std::move(onComplete), std::move(onFail));
        if (onFail) onFail();
    }
    void ChangeToGameplayScene() override {
        if (auto f = Flow()) f->ChangeToGameplayScene();
    }
    void CheckIfCanUserCanJoinAMatch(std::function<void()> onAllowed, std::function<void()> onNotAllowed) override {
        if (auto f = Flow()) return f->CheckIfCanUserCanJoinAMatch(std::move(onAllowed), std::move(onNotAllowed));
        if (onNotAllowed) onNotAllowed();
    }
};

// Only an id the link parser would take is sent: the stored field is outside input too.
bool IsAcceptableInviterId(const std::string& id) {
    // The cast matters where char is signed: the byte 0xD8 would be -40 there, compare as less
    // than 0x80 and slip through. Text with any non-ASCII byte is refused before the format check.
    for (char c : id)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return !id.empty() && InputFieldChecker::IsTarveskIdValid(id);
}

}  // namespace

std::shared_ptr<IRandomMatchJoinFlow> LocatorRandomMatchJoinFlow() { return std::make_shared<LocatorFlow>(); }

SpecialOfferIconPresenter::SpecialOfferIconPresenter(std::string name) : Button(std::move(name)) {
    image = &Add<Platform::Ui::Image>("Image");
    icon = &Add<Platform::Ui::Image>("Icon");
    iconTitle = &Add<Platform::Ui::Text>("Title");
}

State_Main::State_Main(std::shared_ptr<IRandomMatchJoinFlow> randomFlow, std::shared_ptr<IFriendlyMatchJoinFlow> friendlyFlow,
                       std::shared_ptr<IMainPageFeatures> features)
    : SinglePageController("State_Main"),
      randomFlow_(randomFlow ? std::move(randomFlow) : LocatorRandomMatchJoinFlow()),
      friendlyFlow_(friendlyFlow ? std::move(friendlyFlow) : ServiceLocator::TryFind<IFriendlyMatchJoinFlow>()),
      features_(features ? std::move(features) : ServiceLocator::TryFind<IMainPageFeatures>()) {
    if (!friendlyFlow_) friendlyFlow_ = std::make_shared<StandInFriendlyMatchJoinFlow>();
    if (!features_) features_ = std::make_shared<StandInMainPageFeatures>();

    playButton = &Add<Platform::Ui::CanvasGroup>("PlayButton");
    randomMatchmakingEntry = &playButton->Add<MatchJoinFlow::RandomMatchmakingEntryPresenter>("RandomMatchmakingEntry");
    friendlyMatchButton = &Add<Platform::Ui::Button>("FriendlyMatchButton");
    friendlyMatchButton->onClick.AddListener([this] { OnCreateFriendlyMatchButtonPressed(); });
    radicalScenarioButton = &Add<Platform::Ui::Button>("RadicalScenarioButton");
    // Added before Cost and InfoButton because Start fetches the overlay by position, as Child(0).
    // A child inserted ahead of it would be shown as the lock instead.
    radicalScenarioButton->Add("LockOverlay").SetActive(false);
    startRadicalMatchButtonCost = &radicalScenarioButton->Add<Platform::Ui::Text>("Cost");
    radicalScenarioButton->onClick.AddListener([this] { OnRequestToFindRadicalMatchButtonPressed(); });
    radicalScenarioButton->Add<Platform::Ui::Button>("InfoButton").onClick.AddListener([this] { RadicalInfo(); });
    rightSideIconsParent = &Add("RightSideIcons");
    leftSideIconsParent = &Add("LeftSideIcons");
    popupsParent = &Add("PopupsParent");
    seasonPassCurrencyMetaPresenter = &Add("SeasonPassCurrency");
    TutorialBtn = &Add<Platform::Ui::Button>("TutorialBtn");
    TutorialBtn->SetActive(false);
    Add<Platform::Ui::Button>("FreeRewardButton").onClick.AddListener([this] { OnFreeRewardIconPressed(); });
    // Unlabelled and small in the layout: a person does not come upon it.
    Add<Platform::Ui::Button>("HiddenLogoutButton").onClick.AddListener([this] { OnHiddenLogoutButtonPressed(); });
}

// The flag is cleared before anything else is torn down. Pending callbacks hold a weak pointer to
// it and test both that it still exists and that it is true, so they do nothing from here on.
State_Main::~State_Main() {
    *alive_ = false;
    if (auto events = ServiceLocator::TryFind<Foundation::EventManager>()) events->UnRegister(this);
}

// Runs the action later unless the page has been destroyed by then. Actions passed here may thus
// capture a plain this, as the rejoin steps do.
void State_Main::After(double seconds, std::function<void()> action) {
    std::weak_ptr<bool> alive = alive_;
    auto guarded = [alive, action = std::move(action)] {
        if (auto a = alive.lock(); a && *a) action();
    };
    if (auto runner = ServiceLocator::TryFind<Foundation::GlobalActionRunner>()) runner->RunAfterDelay(seconds, std::move(guarded));
    else Foundation::PrimitiveGameManager::DelayCall(seconds, std::move(guarded));
}

// The steps depend on their order: services and stored data come first, then the automatic popups,
// then the icons, and the main-menu event goes out once the page is filled.
void State_Main::Start() {
    // 1. Season-pass presenters and the currency widget.
    features_->CreateSeasonPassPresenters();
    features_->SetupSeasonPassCurrency(*seasonPassCurrencyMetaPresenter);
    // 2.
    if (auto events = ServiceLocator::TryFind<Foundation::EventManager>()) events->Register(this);
    // 3.
    if (auto data = Data()) data->GetFieldOfType<Fields::DesiredMatchTypeName>().ReadPersistentData();
    // An integer cost of 20 is shown as "x20".
    startRadicalMatchButtonCost->SetText("x" + std::to_string(Get<Fields::RadicalMatchEntryCost>()));
    // 4. The play button waits 3 s on the first showing in a process. The global runner outlives
    // the page; the page may be gone by then.
    if (!isInited) {
        playButton->interactable = false;
        // The callback captures the button and the weak flag instead of this, and touches the
        // button only after the flag has confirmed that the page still exists.
        std::weak_ptr<bool> alive = alive_;
        Platform::Ui::CanvasGroup* button = playButton;
        auto enable = [alive, button] {
            if (auto a = alive.lock(); a && *a) button->interactable = true;
        };
        if (auto runner = ServiceLocator::TryFind<Foundation::GlobalActionRunner>()) runner->RunAfterDelay(PlayGuardSeconds, enable);
        else Foundation::PrimitiveGameManager::DelayCall(PlayGuardSeconds, enable);
        // Static, so a page built later in the same process skips the wait and leaves its play
        // button enabled.
        isInited = true;
    }
    randomMatchmakingEntry->OnShown();
    // 5. The flag asks for one search: cleared here, or every later page would search again.
    if (Foundation::FlagsHolder::MustFindMatchAutomatically) {
        Foundation::FlagsHolder::MustFindMatchAutomatically = false;
        RequestToRejoinMatch();
    }
    // 6.
    if (Foundation::FlagsHolder::IsFirstTimeGettingOccasionalOffer) {
        // A one-time request, cleared as it is taken so that the next page does not open the offer
        // again.
        Foundation::FlagsHolder::IsFirstTimeGettingOccasionalOffer = false;
        ShowSpecialOfferPopup();
    }
    // 7. The automatic starter pack ignores its time window.
    const bool starterPackAvailable = features_->IsStarterPackAvailable() && Get<Fields::StarterPackActive>();
    // ShowStarterPackPopup raises the count, so the popup opens by itself at counts 0, 1 and 2 and
    // stops at 3. Openings through the icon raise the same count.
    if (starterPackAvailable && Get<Fields::StarterPackAutomaticAppearanceCount>() < 3) ShowStarterPackPopup();
    // 8.
    friendlyMatchButton->interactable = Foundation::FlagsHolder::IsFriendlyMatchAvailable;
    // Two separate flags: the first decides whether the button is visible, the second whether it
    // can be pressed. A visible button that cannot be pressed gets the lock overlay.
    radicalScenarioButton->SetActive(Foundation::FlagsHolder::IsRadialButtonActive);
    radicalScenarioButton->interactable = Foundation::FlagsHolder::IsRadialBehaveActive;
    if (!radicalScenarioButton->interactable) {
        // The lookup by position must come before SetAsLastSibling, which moves the overlay away
        // from index 0.
        auto& lock = radicalScenarioButton->Child(0);
        lock.SetActive(true);
        lock.SetAsLastSibling();  // drawn on top
    }
    // 9-10.
    SetupSideIcons();
    SetupLiveOps();
    // 11.
    randomFlow_->CheckIfCanUserCanRejoinAMatch([this] { RejoinRandomMatch(); }, [this] { RejoinFriendlyMatch(); });
    // 12.
    Propagate(Features::Core::Startup::MainMenuLoaded_GameStartupEvent(), this);
    Foundation::FlagsHolder::IsMainMenuLoaded = true;
    // 13.
    if (Foundation::FlagsHolder::MustCheckFlurryFromServer) {
        After(0, [] { FlurryDataCollector::ServerSideFlurryDataCollector::CollectData(); });
        Foundation::FlagsHolder::MustCheckFlurryFromServer = false;
    }
}

Platform::Ui::Button& State_Main::AddIcon(const std::string& name, std::function<void()> press) {
    auto& icon = rightSideIconsParent->Add<Platform::Ui::Button>(name);
    icon.onClick.AddListener(std::move(press));
    return icon;
}

// The icon is returned at once and its picture arrives later. An empty title leaves the text
// untouched, and an empty address means that no load is started.
SpecialOfferIconPresenter& State_Main::AddOfferIcon(const std::string& name, const OfferData& offer, bool naturalSize,
                                                    std::function<void()> press) {
    auto& icon = rightSideIconsParent->Add<SpecialOfferIconPresenter>(name);
    icon.onClick.AddListener(std::move(press));
    if (!offer.iconTitle.empty()) icon.iconTitle->SetText(offer.iconTitle);
    if (!offer.presenterUrl.empty()) {
        if (auto images = ImageLoadManager::Find()) {
            // The download may outlast the icon, so the callback carries a weak life token and
            // checks it before using the raw pointer.
            std::weak_ptr<void> life = icon.LifeToken();
            SpecialOfferIconPresenter* target = &icon;
            images->LoadImage(
                offer.presenterUrl,
                [life, target, naturalSize](ImageLoadManager::Texture texture) {
                    if (life.expired()) return;
                    try {
                        // Thrown so that a missing texture ends in the same log line as a failure
                        // while setting the image.
                        if (!texture) throw std::runtime_error("no picture");
                        // Without natural size the texture goes to both the inner icon and the
                        // image. With it, only the image is set and the icon is resized to the
                        // picture: a 256 by 128 texture gives a sizeDelta of {256, 128}.
                        if (!naturalSize) ImageSetUtilities::SetImageFromTexture(*target->icon, texture);
                        ImageSetUtilities::SetImageFromTexture(*target->image, texture);
                        if (naturalSize)
                            target->Rect().sizeDelta = {float(texture->Width()), float(texture->Height())};
                    } catch (const std::exception& e) {
                        Platform::Debug::LogError(std::string("Can't download Image because of ") + e.what());
                    }
                },
                false, [] { Platform::Debug::LogError("Can't download Image because of the download failed"); });
        }
    }
    return icon;
}

// Icons other than the lucky wheel depend on settings and offers, so their pointers can stay null
// and must be tested before use, as OnEvent does.
void State_Main::SetupSideIcons() {
    luckyWheelIcon = &AddIcon("LuckyWheelIcon", [this] { OnLuckywheelIconPressed(); });
    if (Get<Fields::ReferralActive>()) {
        referralIcon = &AddIcon("ReferralIcon", [this] { OnReferralIconPressed(); });
        // A stored inviter is looked at only while referrals are active; otherwise it stays stored
        // for a later page.
        const std::string inviter = Get<Fields::OpenedUsingReferralDeepLink>();
        if (!inviter.empty()) RegisterReferral(inviter);
    }
    if (features_->IsSpecialOfferAvailable() && Get<Fields::OccasionalOfferActive>())
        specialOfferIcon = &AddOfferIcon("SpecialOfferIcon", features_->SpecialOffer(), false, [this] { ShowSpecialOfferPopup(); });
    const bool starterPackAvailable = features_->IsStarterPackAvailable() && Get<Fields::StarterPackActive>();
    // Unlike the automatic popup in Start, the icon also needs the timer check to pass, so the
    // popup can appear on a page that has no starter-pack icon.
    if (starterPackAvailable && Core::Startup::StarterPackWindow::CheckStarterPackTimer())
        starterPackIcon = &AddOfferIcon("StarterPackIcon", features_->StarterPack(), true, [this] { ShowStarterPackPopup(); });
}

// Sends the stored inviter id and decides whether to keep it: success, a refusal and a malformed
// id clear the field, while a request that failed on the way leaves it in place.
void State_Main::RegisterReferral(const std::string& inviterId) {
    if (!IsAcceptableInviterId(inviterId)) {
        // Not a player id: never sent, and not kept to be tried again.
        Platform::Debug::LogError("[State_Main]: the stored referral id is not a player id; dropped");
        Put<Fields::OpenedUsingReferralDeepLink>(std::string());
        return;
    }
    Platform::Debug::Log("[State Main]: referral With Deep link " + inviterId);
    std::weak_ptr<bool> alive = alive_;
    // The callbacks hold the shared service rather than this, so the reward popup can still open
    // its result after the page has gone.
    auto features = features_;
    features_->InvitedPlayerUsingReferralDeepLink(
        [features](const std::string& rewardName, int amount) {
            // Cleared before the popup is attempted, so an accepted referral is not sent again
            // even if no popup can be opened.
            Put<Fields::OpenedUsingReferralDeepLink>(std::string());
            if (auto* popup = OpenMessage()) {
                popup->Setup("جایزه دعوت",
                             "دعوت شما ثبت شد و جایزه به شما تعلق گرفت. با انجام اولین بازی دوست شما نیز جایزه را دریافت خواهد کرد.",
                             Popup_Message::DefaultTitle, Popup_Message::DefaultTitle,
                             [features, rewardName, amount] { features->OpenRewardResult(rewardName, amount); });
                popup->TitleText().SetText("جایزه دعوت");
            }
        },
        [](const std::string& error, bool refused) {
            Platform::Debug::LogError("[State_Main]: Referral use link request failed " + error);
            // The server's answer is final; a request that did not get through is tried again
            // by the next page.
            if (refused) Put<Fields::OpenedUsingReferralDeepLink>(std::string());
        },
        inviterId, true);
}

void State_Main::SetupLiveOps() {
    std::weak_ptr<bool> alive = alive_;
    features_->GetAllLiveOpsEvents(
        [this, alive](std::vector<LiveOpsEvent> events) {
            // Must come before any member is touched, because the answer may arrive after the page
            // is destroyed.
            if (auto a = alive.lock(); !a || !*a) return;
            for (size_t i = 0; i < events.size(); ++i) {
                auto& button = leftSideIconsParent->Add<Platform::Ui::Button>("LiveOpsButton" + std::to_string(i));
                // A press takes the ordinary rejoin-or-search path and leaves the desired match
                // type as it was.
                features_->SetupLiveOpsButton(button, events[i], [this] { RequestToRejoinMatch(); }, int(i));
            }
        },
        [] {});
}

void State_Main::PrepareState(std::function<void()> done) {
    isFocused = true;
    if (done) done();
}

// Nothing has to finish before leaving, so the caller is told to go on at once.
void State_Main::OnBeforeStateChange(std::function<void()> ready) {
    isFocused = false;
    if (ready) ready();
}

void State_Main::OnEvent(const Foundation::GameEvent& e, const void*) {
    if (e.Is<OccasionalSpecialOfferPurchaseSucceeded>()) {
        if (specialOfferIcon) specialOfferIcon->SetActive(false);
    } else if (e.Is<StarterPackPurchaseSucceeded>()) {
        if (starterPackIcon) starterPackIcon->SetActive(false);
    } else if (e.Is<Micro::OnMatchStartButtonPressed>()) {
        TryFindMatch();
    }
}

// Chooses the default match type, stores it as the desired one and starts the search, with the
// tutorial in between for a player who has not seen it.
void State_Main::TryFindMatch() {
    std::string name;
    try {
        auto retriever = ServiceLocator::TryFind<MatchJoinFlow::MatchTypeRetrieverService>();
        // A missing service is turned into an exception so that it shares the fallback below, the
        // stored random match type name, with a failed lookup.
        if (!retriever) throw std::runtime_error("no match type retriever");
        name = retriever->GetDefaultMatchType().Name;
    } catch (const std::exception& error) {
        Platform::Debug::LogError(std::string("[State_Main]: ") + error.what());
        name = Get<Fields::RandomMatchTypeName>();
    }
    Platform::Debug::Log("random match type name " + name);
    Put<Fields::DesiredMatchTypeName>(name);
    if (Get<Fields::HasSeenProceduralTutorial>()) {
        RequestToRejoinMatch();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    features_->ExecuteTutorial([this, alive] {
        if (auto a = alive.lock(); a && *a) RequestToRejoinMatch();
    });
    // Set once the tutorial has been launched, not when it ends, so the next press goes directly
    // to the search.
    Put<Fields::HasSeenProceduralTutorial>(true);
}

void State_Main::OnRequestToFindRadicalMatchButtonPressed() {
    // The type is stored before the request; the request itself carries no match type.
    Put<Fields::DesiredMatchTypeName>(std::string(RadicalMatchTypeName));
    RequestToRejoinMatch();
}

void State_Main::RadicalInfo() { features_->OpenStepGuideRadical(); }

void State_Main::OnCreateFriendlyMatchButtonPressed() {
    if (auto overlay = LoadingOverlay::Find()) overlay->StartShowingLoadingOverlay("");
    Put<Fields::DesiredMatchTypeName>(std::string(FriendlyMatchTypeName));
    // Traces of the previous friendly match are emptied before a new lobby is entered. With
    // LastFriendlyMatchID empty, RejoinFriendlyMatch returns without asking the flow.
    Put<Fields::LastFriendlyLobbyID>(std::string());
    Put<Fields::LastFriendlyRoomName>(std::string());
    Put<Fields::LastFriendlyMatchID>(std::string());
    Put<Fields::LastMatchID>(std::string());
    Put<Fields::LastFriendlyLobbyOwner>(std::string());
    Put<Fields::LastFriendlyLobbyOwnerName>(std::string());
    PlayButtonSound();
    friendlyFlow_->CheckIfCanUserCanJoinFriendlyLobby();
}

void State_Main::OnFreeRewardIconPressed() { features_->OpenSocialMediaLinks(); }

void State_Main::OnLuckywheelIconPressed() {
    if (auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance) popups->CloseAllPopups();
    features_->OpenLuckyWheel(*popupsParent);
    Propagate(Micro::VisitLuckyWheel(), this);
}

void State_Main::OnReferralIconPressed() { features_->OpenReferral(*popupsParent); }

void State_Main::ShowSpecialOfferPopup() { features_->OpenSpecialOfferPopup(); }

void State_Main::ShowStarterPackPopup() {
    // Counted before opening, so the attempt counts towards Start's limit of three even when no
    // popup is returned.
    Put<Fields::StarterPackAutomaticAppearanceCount>(Get<Fields::StarterPackAutomaticAppearanceCount>() + 1);
    if (auto* popup = features_->OpenStarterPackPopup()) popup->DisableBackgroundClose();
}

void State_Main::OnHiddenLogoutButtonPressed() {
    // The page keeps listening: unregistering here left the player unable to start a match.
    ++ebCounter;
    // Tested for equality, so the line is logged once, at press 50, and not again at 51.
    if (ebCounter == HiddenControlCount) Platform::Debug::Log("[State_Main]: hidden control pressed 50 times");
}

void State_Main::PlayButtonSound() {
    if (auto audio = AudioManager::Find()) audio->PlaySound(SoundType::PlayButton);
}

// Common entry to a search: an unfinished match takes priority, and a new one is sought only when
// rejoining is not allowed.
void State_Main::RequestToRejoinMatch() {
    PlayButtonSound();
    std::weak_ptr<bool> alive = alive_;
    randomFlow_->CheckIfCanUserCanRejoinAMatch(
        [this, alive] {
            if (auto a = alive.lock(); a && *a) RejoinRandomMatch();
        },
        [this, alive] {
            if (auto a = alive.lock(); a && *a) RequestToFindAMatch();
        });
}

// Voice is required to play, so without the microphone permission this only offers to request it.
// Granting it does not resume the search; the player has to press again.
void State_Main::RequestToFindAMatch() {
    auto& bridge = Platform::Vendor::AndroidBridge::Shared();
    if (!bridge.HasUserAuthorizedPermission(Platform::Vendor::RecordAudioPermission)) {
        if (auto* popup = OpenMessage()) {
            popup->Setup("عدم دسترسی میکروفون", "برای انجام بازی به صورت صوتی حتما باید به میکروفون دسترسی داده باشید",
                         Popup_Message::DefaultTitle, Popup_Message::DefaultTitle, [] {
                             Platform::Vendor::AndroidBridge::Shared().RequestUserPermission(Platform::Vendor::RecordAudioPermission);
                         });
            popup->TitleText().SetText("عدم دسترسی میکروفون");
        }
        return;
    }
    PlayButtonSound();
    std::weak_ptr<bool> alive = alive_;
    randomFlow_->CheckIfCanUserCanJoinAMatch(
        [this, alive] {
            if (auto a = alive.lock(); !a || !*a) return;
            // The attempt is reported first, then the page change is requested, and the
            // matchmaking events follow. A refused join sends none of these and leaves the player
            // on this page.
            Propagate(Micro::SimpleMatchMakingAttempt("TryToMatchMake"), this);
            Propagate(ChangePageEvent(static_cast<int>(GamePages::MATCHMAKINGINDEX)), this);
            Propagate(Manager::Events::MatchMakingStateLoaded(), this);
            Propagate(Micro::MatchmakingStarted(), this);
        },
        [] {});
}

// Runs afterTimer after RejoinOverlaySeconds with or without an overlay. The overlay's own timer
// is used when there is one, and After gives the same 5 s delay and the same page check otherwise.
void State_Main::ShowConnectingOverlay(std::function<void()> afterTimer) {
    auto overlay = LoadingOverlay::Find();
    if (!overlay) {
        After(RejoinOverlaySeconds, std::move(afterTimer));
        return;
    }
    // An overlay may already be up, for example from the friendly match button, so it is stopped
    // before the timed one starts.
    overlay->StopShowingLoadingOverlay();
    std::weak_ptr<bool> alive = alive_;
    overlay->StartShowingLoadingOverlay(ConnectingText, RejoinOverlaySeconds, [alive, afterTimer = std::move(afterTimer)] {
        if (auto a = alive.lock(); a && *a) afterTimer();
    });
}

void State_Main::HideOverlay() {
    if (auto overlay = LoadingOverlay::Find()) overlay->StopShowingLoadingOverlay();
}

// Counted from the call, preparation starts at 0 s and the rejoin at 5 s; the scene changes 1 s
// after the rejoin completes, so after 6 s at the earliest.
void State_Main::RejoinRandomMatch() {
    ShowConnectingOverlay([this] {
        randomFlow_->RejoinPreviousMatch(
            [this] {
                After(SceneChangeDelaySeconds, [this] {
                    HideOverlay();
                    randomFlow_->ChangeToGameplayScene();
                });
            },
            // The join flow hides the overlay and reports; the page stays usable.
            [] {});
    });
    // Written last but run before the timed block above, which gives the preparation the overlay's
    // 5 s before RejoinPreviousMatch is called.
    randomFlow_->PrepareTheGameplayToRejoin();
}

// Start comes here when no random match can be rejoined. The stored id decides whether there is
// anything to ask for; an empty one ends the attempt without showing an overlay.
void State_Main::RejoinFriendlyMatch() {
    if (Get<Fields::LastFriendlyMatchID>().empty()) {
        Platform::Debug::Log("[MatchJoinFlowHandler]: No cached match ID exists.");
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    friendlyFlow_->CheckIfCanUserRejoinAFriendlyMatch(
        [this, alive] {
            // The permission check can answer late, so the page is tested before the overlay and
            // the preparation are started.
            if (auto a = alive.lock(); !a || !*a) return;
            Platform::Debug::Log("[ CheckRejoinFriendlyMatchAutomatically ] : rejoin to friendly match ");
            ShowConnectingOverlay([this] {
                friendlyFlow_->RejoinPreviousFriendlyMatch(
                    [this] {
                        After(SceneChangeDelaySeconds, [this] {
                            HideOverlay();
                            friendlyFlow_->ChangeSceneToGameScene();
                            Platform::Debug::Log("[ OnReadyToRejoin ] finish call back ");
                        });
                    },
                    [this] { HideOverlay(); });
            });
            // As in the random rejoin, preparation begins at once while
            // RejoinPreviousFriendlyMatch waits for the overlay timer.
            friendlyFlow_->PrepareTheGameplayToRejoin();
        },
        [](bool refused) {
            // A time-out or an unreachable server keeps the id for the next try.
            if (refused) Put<Fields::LastFriendlyMatchID>(std::string());
            Platform::Debug::Log("[ CheckRejoinFriendlyMatchAutomatically ] : fail to rejoin to friendly match ");
            if (auto overlay = LoadingOverlay::Find()) overlay->StopShowingLoadingOverlay();
        });
}

// Leaving needs an explicit press in the popup; when no popup can be opened, the back button does
// nothing.
void State_Main::PromptExitApplication() {
    auto* popup = OpenMessage();
    if (!popup) return;
    // The labels are the other way round from the roles: the confirm button says "cancel" and
    // only closes, the cancel button says "leave" and quits.
    popup->Setup("خروج از بازی", "آیا میخواهید از بازی خارج شوید؟", "انصراف", "خروج",
                 [] {}, [] { Platform::Vendor::AndroidBridge::Shared().Quit(); });
    popup->TitleText().SetText("خروج از بازی");
}

}  // namespace Features::LayerThree::MainPage
