/*
 * Runs the main page's top bar and the hamburger menu. The bar redraws its counts from the data
 * manager and the wallet when events arrive, lets callers add to the shown numbers in between, and
 * turns clicks into navigation events or popups. The menu pairs each row with an action, which
 * mostly closes the menu and opens a popup or calls the menu screens service. Delayed work and
 * request callbacks hold a weak life token and test it before touching a widget, because the
 * widget may be destroyed while they wait.
 */
#include "meta/engagement/hud/MetaHUD.h"

#include <cctype>

#include "foundation/DataManager.h"
#include "foundation/FlagsHolder.h"
#include "foundation/GameEvents.h"
#include "foundation/GlobalActionRunner.h"
#include "match/engine/MatchServices.h"
#include "meta/economy/Rewards.h"
#include "meta/economy/WalletServices.h"
#include "meta/engagement/report/ReportManager.h"
#include "meta/engagement/giftcode/Popup_GiftCode.h"
#include "meta/social/Popup_Profile.h"
#include "meta/startup/AnalyticsEvents.h"
#include "meta/startup/UserAccountManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Routine.h"
#include "platform/ui/TweenRunner.h"
#include "ui/LoadingOverlay.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/MetaNavigationEvents.h"
#include "ui/Popup_Feedback.h"
#include "ui/Popup_Message.h"
#include "ui/Popup_Tutorial.h"
#include "ui/Popup_UserCostumeSettings_Settings.h"

namespace Engagement {

namespace {

namespace Fields = Foundation::DataFields;
namespace Micro = Features::Global::MicroEvents;
using Platform::Ui::TweenRunner;
using Platform::Ui::Vector3;

// The data manager, popup manager and event manager are looked up at each use and may be missing,
// so callers of the first two test for null and the listener helpers do nothing.
std::shared_ptr<Foundation::DataManager> Data() { return Foundation::ServiceLocator::TryFind<Foundation::DataManager>(); }
Foundation::GeneralPurposePopupAndStateManager* Popups() { return Foundation::PrimitiveGameManager::PopupAndStateManagerInstance; }
void Propagate(const Foundation::GameEvent& e, const void* sender) { Foundation::EventManager::PropagateIfRegistered(e, sender); }
void RegisterListener(Foundation::EventListener* l) {
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->Register(l);
}
void UnRegisterListener(Foundation::EventListener* l) {
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->UnRegister(l);
}

// The scale a page-following widget takes for a page, or -1 when the page changes nothing.
float PageScale(int page) {
    // Page 2 gives 1, so the widgets are shown; pages 0, 1, 3 and 4 give 0 and shrink them away.
    // Page 5 or -1 gives -1, which callers take as a sign to start no tween.
    if (page < 0 || page > 4) return -1;
    return page == 2 ? 1.0f : 0.0f;
}

// Waits on the frame-stepped clock, then runs the action unless the owner is gone.
void WaitThen(std::weak_ptr<void> life, double seconds, std::function<void()> action) {
    // The weak token does not keep the owner alive. When it has expired the action is dropped,
    // which is what lets callers capture a bare this in the action.
    TweenRunner::Main().DelayedCall(seconds, [life, action = std::move(action)] {
        if (!life.expired() && action) action();
    });
}

}  // namespace

// Answers from a queue of prepared results, before the method returns. The front entry is used and
// removed; an empty queue means success. With {false, true} the first call fails, the second
// succeeds, and so does a third because nothing is left.
void RecordingHamburgerMenuScreens::SendMatchHistoryRequest(int itemsCount, std::function<void(const std::string&)> onSuccess,
                                                            std::function<void(const std::string&)> onFailure) {
    calls.push_back("match_history_request:" + std::to_string(itemsCount));
    bool ok = true;
    if (!matchHistoryAnswers.empty()) {
        ok = matchHistoryAnswers.front();
        matchHistoryAnswers.erase(matchHistoryAnswers.begin());
    }
    if (ok && onSuccess) onSuccess("[]");
    if (!ok && onFailure) onFailure("host is unreachable");
}

void RecordingHamburgerMenuScreens::OpenReportReasonsInformation() {
    calls.push_back("report_reasons");
    if (auto reports = Foundation::ServiceLocator::TryFind<ReportManager>()) reports->OpenReportReasonsInformation();
}

// ---- ProfilePresenter ----

ProfilePresenter::ProfilePresenter(std::string name) : Widget(std::move(name)) {
    avatar_ = &Add<Platform::Ui::Image>("Avatar");
    name_ = &Add<Platform::Ui::Text>("Name");
    name_->peerText = true;
}

void ProfilePresenter::Setup(const OwnProfileData& data, bool isOtherPlayer, bool showName) {
    (void)isOtherPlayer;
    // An avatar of "7" gives the sprite "avatar_7"; an empty one falls back to "avatar_1".
    avatar_->spriteId = "avatar_" + (data.avatar.empty() ? std::string("1") : data.avatar);
    name_->SetText(data.profileName);
    name_->SetActive(showName);
}

// Adds up the anchored offsets of the widget and all its parents; scale plays no part and z is
// left alone. For an icon with no offset under a button at (-300, 880), in parents with no offset,
// the result is (-300, 880).
Vector3 CanvasPosition(const Platform::Ui::Widget& widget) {
    Vector3 p;
    for (const Platform::Ui::Widget* w = &widget; w; w = w->Parent()) {
        p.x += w->Rect().anchoredPosition.x;
        p.y += w->Rect().anchoredPosition.y;
    }
    return p;
}

// ---- MetaHUDController ----

MetaHUDController::MetaHUDController(std::string name) : Widget(std::move(name)) {
    profilePresenter_ = &Add<ProfilePresenter>("ProfilePresenter");
    Add<Platform::Ui::Button>("ProfileButton").onClick.AddListener([this] { OnProfileClick(); });
    winCountText_ = &Add<Platform::Ui::Text>("WinCount", "0");
    auto& coin = Add<Platform::Ui::Button>("CoinButton");
    coin.onClick.AddListener([this] { OnCoinItemClicked(); });
    coinImage_ = &coin.Add<Platform::Ui::Image>("CoinImage", "coin");
    coinCountText_ = &coin.Add<Platform::Ui::Text>("CoinCount", "0");
    auto& gem = Add<Platform::Ui::Button>("GemButton");
    gem.onClick.AddListener([this] { OnGemItemClicked(); });
    gemImage_ = &gem.Add<Platform::Ui::Image>("GemImage", "gem");
    gemCountText_ = &gem.Add<Platform::Ui::Text>("GemCount", "0");
    Add<Platform::Ui::Button>("TrophyButton").onClick.AddListener([this] { OnTrophyItemClicked(); });
    inboxButton_ = &Add<Platform::Ui::Button>("InboxButton");
    inboxButton_->onClick.AddListener([this] { OnInboxButtonClick(); });
    hamburgerMenu_ = &Add<Platform::Ui::Button>("HamburgerMenuButton");
    hamburgerMenu_->onClick.AddListener([this] { OnHamburgerMenuButtonPressed(); });
    sideIcons_ = &Add<Platform::Ui::Widget>("SideIcons");
    blackDivider_ = &Add<Platform::Ui::Widget>("BlackDivider");
    coin.Rect().anchoredPosition = {-300, 880};
    gem.Rect().anchoredPosition = {-100, 880};
    // The headless input has one pointer: nothing to switch off for multi-touch.
    RegisterListener(this);
}

MetaHUDController::~MetaHUDController() {
    // The event manager and the locator were both given a bare pointer to this object, so both
    // must let go of it before it is destroyed. The locator is told only if Start really
    // registered.
    UnRegisterListener(this);
    if (registered_) Foundation::ServiceLocator::UnRegisterInstance(this);
}

void MetaHUDController::Start() {
    // A second Start does nothing, so the locator is given this object once. It is registered as
    // unowned: the locator must not be what ends its life.
    if (registered_) return;
    registered_ = true;
    Foundation::ServiceLocator::RegisterUnowned(this);
}

void MetaHUDController::OnEvent(const Foundation::GameEvent& e, const void*) {
    // Any of these three events leads to a full refresh. A page change only scales the menu
    // button, the side icons and the inbox button; the profile and the counts stay as they are.
    if (e.Is<Manager::Events::MetaSceneWasLoaded>() || e.Is<Manager::Events::WalletDataWasUpdated>() ||
        e.Is<Manager::Events::UserProfileWasUpdated>())
        return UpdateHUDData();
    if (auto page = e.As<PageWasChangedEvent>()) {
        const float scale = PageScale(page->page);
        if (scale < 0) return;
        for (Platform::Ui::Widget* w : {static_cast<Platform::Ui::Widget*>(hamburgerMenu_), sideIcons_,
                                        static_cast<Platform::Ui::Widget*>(inboxButton_)})
            TweenRunner::Main().Scale(*w, {scale, scale, scale}, PageTweenSeconds)->SetEase(Platform::Ui::Ease::OutQuad);
    }
}

// Gathers the profile from two independent services. Without a cosmetic manager the avatar, frame
// and plaque keep their defaults; without a data manager the struct is returned with only the
// cosmetic part filled.
OwnProfileData MetaHUDController::BuildOwnProfile() {
    OwnProfileData d;
    auto data = Data();
    if (auto cosmetics = Foundation::ServiceLocator::TryFind<BoardGame::Logic::CosmeticManager>()) {
        auto c = cosmetics->GetMyCosmeticProfileData();
        d.avatar = std::to_string(c.avatar.id);
        d.frame = std::to_string(c.frame.id);
        d.namePlaque = std::to_string(c.namePlaque.id);
    }
    if (!data) return d;
    d.profileName = data->GetFieldOfType<Fields::ProfileName>().value;
    d.level = std::to_string(data->GetFieldOfType<Fields::LevelCount>().value);
    d.trophyAmount = std::to_string(data->GetFieldOfType<Fields::CupCount>().value);
    d.winsAsFascist = std::to_string(data->GetFieldOfType<Fields::PlayerWinsAsFascist>().value);
    d.winsAsLiberal = std::to_string(data->GetFieldOfType<Fields::PlayerWinsAsLiberal>().value);
    d.losesAsLiberal = std::to_string(data->GetFieldOfType<Fields::PlayerLosesAsLiberal>().value);
    d.losesAsFascist = std::to_string(data->GetFieldOfType<Fields::PlayerLosesAsFascist>().value);
    return d;
}

void MetaHUDController::UpdateHUDData() {
    // Events can arrive before the game is set up. They are skipped and not remembered, so the
    // texts keep their old values until a later event.
    if (!Foundation::FlagsHolder::IsGameSetupAndReady) return;
    profilePresenter_->Setup(BuildOwnProfile(), false, true);
    if (auto data = Data()) winCountText_->SetText(std::to_string(data->GetFieldOfType<Fields::CupCount>().value));
    // The wallet's amounts replace whatever IncreseCoinOrGemCount has added. With 100 in the
    // wallet and 20 added, 120 is shown; a refresh goes back to 100 unless the wallet itself has
    // changed by then.
    if (auto wallet = Foundation::ServiceLocator::TryFind<Features::Economy::WalletInitializerService>()) {
        if (auto coin = wallet->RetrieveCurrencyWithReadAccess("Coin")) updatedCoinCount = int(coin->amount);
        else updatedCoinCount = 0;
        if (auto gem = wallet->RetrieveCurrencyWithReadAccess("Gem")) updatedGemCount = int(gem->amount);
    }
    coinCountText_->SetText(std::to_string(updatedCoinCount));
    gemCountText_->SetText(std::to_string(updatedGemCount));
}

// Grows the icon and the text to 1.5 in 0.05 seconds, then returns both to 1 in 0.03. Both grow
// for the same time, so the end of the text's tween starts both returns. Each widget has its own
// life token, because either could be gone by then.
void MetaHUDController::Pop(Platform::Ui::Widget& icon, Platform::Ui::Text& text) {
    auto& tweens = TweenRunner::Main();
    tweens.Scale(icon, {1.5f, 1.5f, 1.5f}, 0.05);
    Platform::Ui::Widget* iconPtr = &icon;
    auto iconLife = icon.LifeToken();
    tweens.Scale(text, {1.5f, 1.5f, 1.5f}, 0.05)->OnComplete([iconPtr, iconLife, textPtr = &text, textLife = text.LifeToken()] {
        if (!textLife.expired()) TweenRunner::Main().Scale(*textPtr, {1, 1, 1}, 0.03);
        if (!iconLife.expired()) TweenRunner::Main().Scale(*iconPtr, {1, 1, 1}, 0.03);
    });
}

// Changes only the shown number and leaves the wallet alone. The names are lower case here, "coin"
// and "gem", while the wallet and the shop event use "Coin" and "Gem"; any other name is ignored.
// A negative amount lowers the count.
void MetaHUDController::IncreseCoinOrGemCount(int amount, const std::string& itemName, bool isAnimated) {
    if (itemName == "coin") {
        updatedCoinCount += amount;
        coinCountText_->SetText(std::to_string(updatedCoinCount));
        if (isAnimated && coinImage_) Pop(*coinImage_, *coinCountText_);
    } else if (itemName == "gem") {
        updatedGemCount += amount;
        gemCountText_->SetText(std::to_string(updatedGemCount));
        if (isAnimated && gemImage_) Pop(*gemImage_, *gemCountText_);
    }
}

// Takes the same lower-case names as IncreseCoinOrGemCount. An unknown name gives a default
// vector, so a caller can't tell it from an icon at the origin.
Vector3 MetaHUDController::GetCoinOrGemPosition(const std::string& itemName) const {
    Platform::Debug::Log("GetCoinOrGemPosition => " + itemName);
    Platform::Debug::Log(std::string("coin : ") + (coinImage_ ? coinImage_->Path() : "null") + " _ gem : " +
                         (gemImage_ ? gemImage_->Path() : "null"));
    if (itemName == "coin" && coinImage_) return CanvasPosition(*coinImage_);
    if (itemName == "gem" && gemImage_) return CanvasPosition(*gemImage_);
    return {};
}

// These clicks only announce where the player wants to go; the change of page is left to the
// listeners of the event.
void MetaHUDController::OnCoinItemClicked() { Propagate(GoToShopEvent(std::string("Coin")), this); }
void MetaHUDController::OnGemItemClicked() { Propagate(GoToShopEvent(std::string("Gem")), this); }
void MetaHUDController::OnTrophyItemClicked() { Propagate(GoToLeaderboardEvent(), this); }

void MetaHUDController::OnInboxButtonClick() {
    if (auto screens = Foundation::ServiceLocator::TryFind<IHamburgerMenuScreens>())
        screens->GetSummaryFromServerAndShowInboxPopup({}, {});
}

void MetaHUDController::OnHamburgerMenuButtonPressed() {
    if (auto popups = Popups())
        if (auto* menu = popups->OpenPopup<HamburgerMenu>()) menu->Setup();
}

void MetaHUDController::OnProfileClick() {
    // Further clicks are ignored for AvatarDebounceSeconds, so a double tap opens one profile. The
    // timer clears the flag, whether or not the popup is still open.
    if (alreadyClicked) return;
    alreadyClicked = true;
    WaitThen(LifeToken(), AvatarDebounceSeconds, [this] { alreadyClicked = false; });
    const OwnProfileData data = BuildOwnProfile();
    // When this hook is set it replaces the popup completely.
    if (openOwnProfile) return openOwnProfile(data);
    if (auto popups = Popups())
        if (auto* popup = popups->OpenPopup<Features::Social::Popup_Profile>())
            popup->Setup(Features::Social::ProfileDataStructure{data.profileName, data.level, data.rank, data.trophyAmount,
                                                                data.winsAsFascist, data.winsAsLiberal, data.losesAsLiberal,
                                                                data.losesAsFascist, {data.profileName, data.avatar, data.frame, data.namePlaque}});
}

// ---- PlayerInfoController ----

PlayerInfoController::PlayerInfoController(std::string name) : Widget(std::move(name)) {}
// This widget listens only while enabled, unlike MetaHUDController, which listens from
// construction to destruction.
void PlayerInfoController::OnEnable() { RegisterListener(this); }
void PlayerInfoController::OnDisable() { UnRegisterListener(this); }
void PlayerInfoController::OnEvent(const Foundation::GameEvent& e, const void*) {
    if (auto page = e.As<PageWasChangedEvent>()) {
        const float scale = PageScale(page->page);
        if (scale >= 0) TweenRunner::Main().Scale(*this, {scale, scale, scale}, MetaHUDController::PageTweenSeconds);
    }
}

// ---- HamburgerMenu ----

const std::vector<std::string>& HamburgerMenu::RowNames() {
    // The position in this list ties a row to its action. Entry 3, "GiftCode", becomes the button
    // "GiftCodeButton" and gets actions[3], the gift-code handler. A row added or moved here must
    // be added or moved in the constructor's list too, or buttons run the wrong action or the
    // index passes the end.
    static const std::vector<std::string> rows = {"MatchHistory", "SocialMediaLinks", "Setting", "GiftCode", "VideoTutorial",
                                                  "Feedback", "Inbox", "ReportReasons", "TextTutorialWithKovra",
                                                  "TextTutorialWithoutKovra", "UpdateData", "Rules", "Logout"};
    return rows;
}

HamburgerMenu::HamburgerMenu(std::string name) : Page(std::move(name)) {
    auto& content = Add<Platform::Ui::Widget>("Content");
    contentTransform_ = &content.Add<Platform::Ui::Widget>("Panel");
    // Same order as RowNames. Entries 8 and 9 share one handler and differ in its argument: 0 for
    // the tutorial with Kovra, 1 for the one without.
    const std::vector<std::function<void()>> actions = {
        [this] { OnMatchHistoryPressed(); },     [this] { OnSocialMediaLinksPressed(); }, [this] { OnSettingButtonPressed(); },
        [this] { OnGiftCodeButtonPressed(); },   [this] { OnVideoTutorialPressed(); },    [this] { OnFeedbackPressed(); },
        [this] { OnInboxPressed(); },            [this] { OnReportReasons(); },           [this] { OnTextTutorialPressed(0); },
        [this] { OnTextTutorialPressed(1); },    [this] { OnUpdateDataButtonPressed(); }, [this] { OnRulesButtonPressed(); },
        [this] { LogoutButton(); }};
    for (size_t i = 0; i < RowNames().size(); ++i)
        contentTransform_->Add<Platform::Ui::Button>(RowNames()[i] + "Button").onClick.AddListener(actions[i]);
    // Start is called by hand, so the option's visibility is settled while the menu is being
    // built.
    contentTransform_->Add<VideoTutorialOption_HamburgerMenu>("VideoTutorialOption").Start();
}

// Undoes the registration made in Setup, so that the event manager is not left with a pointer to a
// destroyed menu.
HamburgerMenu::~HamburgerMenu() { UnRegisterListener(this); }

Platform::Ui::Button* HamburgerMenu::Row(const std::string& name) const {
    return contentTransform_->Find<Platform::Ui::Button>(name + "Button");
}

std::shared_ptr<IHamburgerMenuScreens> HamburgerMenu::Screens() { return Foundation::ServiceLocator::TryFind<IHamburgerMenuScreens>(); }

// Has to be called after the popup is opened: it starts the opening animation, and only from here
// on does the menu react to page changes.
HamburgerMenu* HamburgerMenu::Setup() {
    Open();
    RegisterListener(this);
    return this;
}

// Runs beside the scale tween and is given the same length. The flag is cleared before the
// completion runs. When two timers overlap, the first to finish clears the flag; closing_ and not
// this flag is what prevents a second close.
void HamburgerMenu::AnimationTimer(double seconds, std::function<void()> completion) {
    isAnimation = true;
    WaitThen(life_, seconds, [this, completion = std::move(completion)] {
        isAnimation = false;
        if (completion) completion();
    });
}

void HamburgerMenu::Open() {
    AnimationTimer(AnimationSeconds, nullptr);
    // The panel is set to zero at once, so the tween has something to grow from and the full-size
    // panel does not appear first.
    contentTransform_->Rect().localScale = {0, 0, 0};
    TweenRunner::Main().Scale(*contentTransform_, {1, 1, 1}, AnimationSeconds);
}

void HamburgerMenu::CloseWithAnimation() {
    // Several handlers may ask for a close while one is running. Only the first starts the shrink
    // and the timer, so Page::Close is scheduled once.
    if (closing_) return;
    closing_ = true;
    // The page is closed when the time of the shrink has passed; closing it directly would cut the
    // animation short.
    AnimationTimer(AnimationSeconds, [this] { Page::Close(); });
    TweenRunner::Main().Scale(*contentTransform_, {0, 0, 0}, AnimationSeconds);
}

void HamburgerMenu::CloseMoreMenu() { CloseWithAnimation(); }

// A back press during an animation is ignored. CloseMoreMenu has no such test and can close the
// menu while it is still opening.
void HamburgerMenu::BackButton() {
    if (!isAnimation) CloseWithAnimation();
}

void HamburgerMenu::OnEvent(const Foundation::GameEvent& e, const void*) {
    if (e.Is<PageWasChangedEvent>()) Close();
}

// The menu stays open while the request runs. Success closes it and opens the history popup with
// the reply; failure opens a message whose confirm button calls this method again, so every retry
// takes a new overlay token.
void HamburgerMenu::OnMatchHistoryPressed() {
    auto screens = Screens();
    auto overlay = LoadingOverlay::Find();
    const auto token = overlay ? overlay->StartShowingLoadingOverlay("") : 0;
    Propagate(Micro::VisitMatchHistoryPage(), this);
    if (!screens) {
        // No request is sent on this path and no callback will come, so the overlay has to be
        // stopped here.
        if (overlay) overlay->StopShowingLoadingOverlay(token);
        return;
    }
    std::weak_ptr<int> life = life_;
    screens->SendMatchHistoryRequest(
        10,
        [this, life, overlay, token, screens](const std::string& reply) {
            // Stopped before the life test; otherwise a menu closed during the request would leave
            // the overlay showing.
            if (overlay) overlay->StopShowingLoadingOverlay(token);
            if (life.expired()) return;
            CloseWithAnimation();
            // The lambda holds its own copy of the shared pointer, so the service is still there
            // when the reply arrives.
            screens->OpenMatchHistoryPopup(reply);
        },
        [this, life, overlay, token](const std::string&) {
            if (overlay) overlay->StopShowingLoadingOverlay(token);
            if (life.expired()) return;
            auto popups = Popups();
            auto* popup = popups ? popups->OpenPopup<Popup_Message>() : nullptr;
            if (!popup) return;
            using T = MessagePopupTitleAndContentContainer;
            popup->Setup(T::title_DataError, T::message_DataError, T::confirmButtonTitle_DataError, Popup_Message::DefaultTitle,
                         [this, life] {
                             // The message can stay open longer than the menu, so the token is
                             // tested again at the moment of the press.
                             if (!life.expired()) OnMatchHistoryPressed();
                         },
                         nullptr, nullptr, 0, true);
            popup->TitleText().SetText(T::title_DataError);
            popup->DisableBackButton();
        });
}

void HamburgerMenu::OnSocialMediaLinksPressed() {
    CloseWithAnimation();
    if (auto s = Screens()) s->OpenSocialMediaLinks();
}

void HamburgerMenu::OnSettingButtonPressed() {
    CloseWithAnimation();
    if (auto popups = Popups())
        if (auto* p = popups->OpenPopup<Popup_UserCostumeSettings_Settings>()) p->Setup();
    Propagate(Micro::VisitSettingPage(), this);
}

void HamburgerMenu::OnGiftCodeButtonPressed() {
    CloseWithAnimation();
    if (auto popups = Popups())
        if (auto* p = popups->OpenPopup<GiftCode::Popup_GiftCode>()) p->Setup();
    Propagate(Micro::VisitGiftCodePage(), this);
}

void HamburgerMenu::OnVideoTutorialPressed() {
    Propagate(Micro::VisitVideoTutorialPage(), this);
    CloseWithAnimation();
    const std::string& link = VideoTutorialUrl();
    // The menu is already closing by now; an empty link ends in a warning and nothing is opened.
    if (link.empty()) return Platform::Debug::LogWarning("[HamburgerMenu]: no video tutorial link is set");
    if (auto s = Screens()) s->OpenLink(link);
}

void HamburgerMenu::OnFeedbackPressed() {
    CloseWithAnimation();
    if (auto popups = Popups())
        if (auto* p = popups->OpenPopup<Popup_Feedback>()) p->Setup();
    Propagate(Micro::VisitReportProblemPage(), this);
}

void HamburgerMenu::OnInboxPressed() {
    CloseWithAnimation();
    Propagate(Micro::VisitInboxPage(), this);
    if (auto s = Screens()) s->GetSummaryFromServerAndShowInboxPopup({}, {});
}

void HamburgerMenu::OnReportReasons() {
    CloseWithAnimation();
    if (auto s = Screens()) s->OpenReportReasonsInformation();
}

void HamburgerMenu::OnTextTutorialPressed(int tutorialType) {
    Propagate(Micro::VisitTextTutorialPage(), this);
    CloseWithAnimation();
    // The number is cast to an enum below, so only the two known values may pass. Any other value
    // still records the visit and closes the menu.
    if (tutorialType != 0 && tutorialType != 1) return;
    if (auto popups = Popups())
        if (auto* p = popups->OpenPopup<Popup_Tutorial>()) p->Setup(static_cast<TextTutorialType>(tutorialType));
}

void HamburgerMenu::OnUpdateDataButtonPressed() {
    auto overlay = LoadingOverlay::Find();
    const auto token = overlay ? overlay->StartShowingLoadingOverlay("") : 0;
    std::weak_ptr<int> life = life_;
    // One callback serves both outcomes: success or failure, the overlay stops and the menu
    // closes. It is also called directly when there is no account service, as nothing else would
    // stop the overlay then.
    auto done = [this, life, overlay, token] {
        if (overlay) overlay->StopShowingLoadingOverlay(token);
        if (!life.expired()) CloseWithAnimation();
    };
    auto accounts = Foundation::ServiceLocator::TryFind<Foundation::IUserAccountManager>();
    if (!accounts) return done();
    accounts->FetchOwnProfile(done, done);
}

void HamburgerMenu::OnRulesButtonPressed() {
    CloseWithAnimation();
    if (auto s = Screens()) s->OpenRules();
    Propagate(Micro::VisitRulesPage(), this);
}

// The menu stays open behind the question. The first callback only closes it; the second closes it
// and then carries out the logout. Both test the token first, because the message may outlive the
// menu.
void HamburgerMenu::LogoutButton() {
    auto popups = Popups();
    auto* popup = popups ? popups->OpenPopup<Popup_Message>() : nullptr;
    if (!popup) return;
    using T = MessagePopupTitleAndContentContainer;
    std::weak_ptr<int> life = life_;
    popup->Setup(
        T::title_Logout, T::message_Logout, T::confirmButtonTitle_Logout, T::cancelButtonTitle_Logout,
        [this, life] {
            if (!life.expired()) Close();
        },
        [this, life] {
            if (!life.expired()) Close();
            // Announced before Logout is called, so listeners run ahead of it. Both steps happen
            // even if the menu is gone, and the null sender avoids handing out a pointer to a dead
            // menu.
            Propagate(Manager::Events::UserLogout(), nullptr);
            if (auto accounts = Foundation::ServiceLocator::TryFind<Features::Core::Authentication::UserAccountManager>())
                accounts->Logout();
        });
    popup->TitleText().SetText(T::title_Logout);
}

std::string& HamburgerMenu::VideoTutorialUrl() {
    // The settings are loaded once, at the first call. The reference lets a caller replace the
    // link for the rest of the run.
    static std::string url = Features::Economy::Rewards::LinkSettings::Load().videoTutorialLink;
    return url;
}

// ---- VideoTutorialOption_HamburgerMenu ----

VideoTutorialOption_HamburgerMenu::VideoTutorialOption_HamburgerMenu(std::string name) : Widget(std::move(name)) {
    auto& button = Add<Platform::Ui::Button>("Button");
    button.onClick.AddListener([this] { OnOptionClicked(); });
    videoTutorialOption_ = this;
}

std::string VideoTutorialOption_HamburgerMenu::GetVideoTutorialLink() {
    auto data = Data();
    return data ? data->GetFieldOfType<Fields::VideoTutorialLink>().value : std::string();
}

// Tests only for blank text: "" and "  " are invalid, and a single other character makes the link
// pass. The form of the address is not checked.
bool VideoTutorialOption_HamburgerMenu::IsLinkInvalid(const std::string& link) {
    for (char c : link)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

void VideoTutorialOption_HamburgerMenu::Start() {
    // Visibility is decided when Start runs. A link that arrives later does not show the option
    // until Start is called again.
    if (videoTutorialOption_) videoTutorialOption_->SetActive(!IsLinkInvalid(GetVideoTutorialLink()));
}

void VideoTutorialOption_HamburgerMenu::OnOptionClicked() {
    // The link is read again at the click, because the stored value may have changed or been
    // emptied since Start.
    const std::string link = GetVideoTutorialLink();
    if (IsLinkInvalid(link)) return;
    if (auto screens = Foundation::ServiceLocator::TryFind<IHamburgerMenuScreens>()) screens->OpenLink(link);
}

}  // namespace Engagement
