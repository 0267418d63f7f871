#include "meta/matchmaking/MainPageServices.h"

#include <algorithm>

#include "foundation/GlobalActionRunner.h"
#include "meta/economy/SocialMediaLinks.h"
#include "platform/core/Debug.h"
#include "ui/GeneralStaticTexts.h"
#include "ui/LoadingOverlay.h"

namespace Features::LayerThree::MainPage {

namespace {

Foundation::GeneralPurposePopupAndStateManager* Popups() { return Foundation::PrimitiveGameManager::PopupAndStateManagerInstance; }

// Gives null when there is no popup manager or no popup opens, and then onClose is dropped without
// being run. Code that depends on onClose must test the result, as ExecuteTutorial does.
template <class P>
P* Open(const std::string& title, const std::string& text, std::function<void()> onClose = nullptr) {
    auto* popups = Popups();
    P* popup = popups ? popups->OpenPopup<P>() : nullptr;
    if (popup) popup->Setup(title, text, std::move(onClose));
    return popup;
}

template <class P>
P* OpenIn(Platform::Ui::Widget& parent, const std::string& title, const std::string& text) {
    auto* popups = Popups();
    P* popup = popups ? popups->OpenPopupInParent<P>(parent) : nullptr;
    if (popup) popup->Setup(title, text);
    return popup;
}

}  // namespace

StandInPopup::StandInPopup(std::string name) : BasePopup(std::move(name)) {
    // Find's result is used directly, so the base class must have built the Content child before
    // this body runs.
    auto& content = *Find("Content");
    title_ = &content.Add<Platform::Ui::Text>("Title");
    text_ = &content.Add<Platform::Ui::Text>("Text");
    close_ = &content.Add<Platform::Ui::Button>("CloseButton");
    close_->Add<Platform::Ui::Text>("Text").SetText(GeneralStaticTexts::Close);
    close_->onClick.AddListener([this] {
        // A press that comes while the popup is already closing is dropped, so the close is not
        // started twice.
        if (!IsClosing()) Close(nullptr, BackgroundCloseDelay);
    });
}

void StandInPopup::PreClose() {
    // However it closes (its button, the background, the back key), the close runs once.
    if (auto then = std::move(onClose_)) {
        // A moved-from std::function may still hold a target, so it is emptied by hand. This comes
        // before the call, so a callback that gets back into this popup finds nothing left to run.
        onClose_ = nullptr;
        then();
    }
}

// A second Setup replaces the waiting onClose without running it.
void StandInPopup::Setup(const std::string& title, const std::string& text, std::function<void()> onClose) {
    title_->SetText(title);
    text_->SetText(text);
    onClose_ = std::move(onClose);
}

// Compares whole entries: "OpenRewardResult:coin 100" is found, while "OpenRewardResult" alone
// counts 0.
int StandInMainPageFeatures::Count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }

MainPageOfferSlots& MainPageOfferSlots::Current() {
    static MainPageOfferSlots slots;
    return slots;
}

// A slot's answer wins whenever it holds a value, even a false one: with specialOfferAvailable
// true and a slot answering false, the result is false. The three getters below follow the same
// path.
bool StandInMainPageFeatures::IsSpecialOfferAvailable() {
    auto& slot = MainPageOfferSlots::Current().isSpecialOfferAvailable;
    auto answer = slot ? slot() : std::nullopt;
    return answer ? *answer : specialOfferAvailable;
}
bool StandInMainPageFeatures::IsStarterPackAvailable() {
    auto& slot = MainPageOfferSlots::Current().isStarterPackAvailable;
    auto answer = slot ? slot() : std::nullopt;
    return answer ? *answer : starterPackAvailable;
}
OfferData StandInMainPageFeatures::SpecialOffer() {
    auto& slot = MainPageOfferSlots::Current().specialOffer;
    auto answer = slot ? slot() : std::nullopt;
    return answer ? *answer : specialOffer;
}
OfferData StandInMainPageFeatures::StarterPack() {
    auto& slot = MainPageOfferSlots::Current().starterPack;
    auto answer = slot ? slot() : std::nullopt;
    return answer ? *answer : starterPack;
}

Foundation::Page* StandInMainPageFeatures::OpenSpecialOfferPopup() {
    calls.push_back("OpenSpecialOfferPopup");
    if (auto& slot = MainPageOfferSlots::Current().openSpecialOfferPopup)
        if (auto* popup = slot()) return popup;
    return Open<Popup_SpecialOffer>("", specialOffer.iconTitle);
}

BasePopup* StandInMainPageFeatures::OpenStarterPackPopup() {
    calls.push_back("OpenStarterPackPopup");
    if (auto& slot = MainPageOfferSlots::Current().openStarterPackPopup)
        if (auto* popup = slot()) return popup;
    return Open<Popup_StarterPack>("", starterPack.iconTitle);
}

void StandInMainPageFeatures::OpenLuckyWheel(Platform::Ui::Widget& parent) {
    calls.push_back("OpenLuckyWheel");
    OpenIn<Popup_LuckyWheelPresenter>(parent, "", "");
}

void StandInMainPageFeatures::OpenReferral(Platform::Ui::Widget& parent) {
    calls.push_back("OpenReferral");
    OpenIn<Popup_Referral>(parent, "", "");
}

void StandInMainPageFeatures::OpenStepGuideRadical() {
    calls.push_back("OpenStepGuideRadical");
    Open<Popup_StepGuideRadical>("", "");
}

void StandInMainPageFeatures::OpenSocialMediaLinks() {
    calls.push_back("OpenSocialMediaLinks");
    Features::Economy::SocialLinks::Popup_SocialMediaLinks::Open();
}

void StandInMainPageFeatures::OpenRewardResult(const std::string& rewardName, int amount) {
    calls.push_back("OpenRewardResult:" + rewardName + " " + std::to_string(amount));
    Open<Popup_RewardResult>("", rewardName + " " + std::to_string(amount));
}

void StandInMainPageFeatures::ExecuteTutorial(std::function<void()> onComplete) {
    calls.push_back("ExecuteTutorial");
    // onComplete goes to the popup as a copy, because it is still needed here when no popup opens.
    // In that case it runs at once, so the caller is not left waiting for a close.
    if (!Open<Popup_StepGuide>("", "", onComplete) && onComplete) onComplete();
}

void StandInMainPageFeatures::GetAllLiveOpsEvents(std::function<void(std::vector<LiveOpsEvent>)> onSuccess,
                                                  std::function<void()> onFail) {
    calls.push_back("GetAllLiveOpsEvents");
    // Answers on a later frame, as a request would.
    auto list = liveOps;
    // The shared pointer was copied at the call, so giving liveOps another list or null later does
    // not change this answer, while edits to the same vector still show in it.
    Foundation::PrimitiveGameManager::DelayCall(0, [list, onSuccess = std::move(onSuccess), onFail = std::move(onFail)] {
        if (list) onSuccess(*list);
        else onFail();
    });
}

void StandInMainPageFeatures::SetupLiveOpsButton(Platform::Ui::Button& button, const LiveOpsEvent& event,
                                                 std::function<void()> start, int index) {
    calls.push_back("SetupLiveOpsButton:" + event.id + " " + std::to_string(index));
    // Each call adds another Title and another listener, so a button set up twice would run both
    // start callbacks on one press.
    button.Add<Platform::Ui::Text>("Title").SetText(event.title);
    button.onClick.AddListener(std::move(start));
}

void StandInMainPageFeatures::InvitedPlayerUsingReferralDeepLink(std::function<void(const std::string&, int)> onReward,
                                                                 std::function<void(const std::string&, bool)> onFail,
                                                                 const std::string& inviterId, bool showLoading) {
    calls.push_back("InvitedPlayerUsingReferralDeepLink:" + inviterId);
    LoadingOverlay::HolderToken token = 0;
    auto overlay = showLoading ? LoadingOverlay::Find() : nullptr;
    if (overlay) token = overlay->StartShowingLoadingOverlay();
    const ReferralAnswer answer = referralAnswer;
    const std::string name = referralRewardName;
    const int amount = referralRewardAmount;
    std::weak_ptr<LoadingOverlay> weakOverlay = overlay;
    // The lambda holds copies of the answer and only a weak link to the overlay, so it neither
    // reads this object later nor keeps the overlay alive. Changing referralAnswer after the call
    // affects the next request only.
    Foundation::PrimitiveGameManager::DelayCall(0, [=] {
        if (auto o = weakOverlay.lock(); o && token) o->StopShowingLoadingOverlay(token);
        if (answer == ReferralAnswer::Reward) onReward(name, amount);
        else if (answer == ReferralAnswer::Refusal) onFail("refused", true);
        else onFail("no connection", false);
    });
}

void StandInFriendlyMatchJoinFlow::CheckIfCanUserRejoinAFriendlyMatch(std::function<void()>, std::function<void(bool)> onFail) {
    calls.push_back("CheckIfCanUserRejoinAFriendlyMatch");
    Platform::Debug::LogWarning("[FriendlyMatchJoinFlow]: no friendly rejoin on the server yet");
    // Runs before the method returns, so the caller's state must be ready before the call. True
    // marks a server refusal, not a transport failure.
    onFail(true);
}

void StandInFriendlyMatchJoinFlow::RejoinPreviousFriendlyMatch(std::function<void()>, std::function<void()> onFail) {
    calls.push_back("RejoinPreviousFriendlyMatch");
    onFail();
}

void StandInFriendlyMatchJoinFlow::CheckIfCanUserCanJoinFriendlyLobby() {
    calls.push_back("CheckIfCanUserCanJoinFriendlyLobby");
    if (auto overlay = LoadingOverlay::Find()) overlay->StopShowingLoadingOverlay();
    Open<Popup_InitializeFriendlyMatch>("", "");
}

}  // namespace Features::LayerThree::MainPage
