/*
 * Deals one card to each seat at the start of a match, plays the local player's reveal, and drives
 * the small role widgets used elsewhere on the screen. The controller's coroutine adds the cards
 * one by one, and each card then runs a coroutine of its own: other players' cards shrink and
 * remove themselves, while the local card goes on to the reveal. The reveal calls back into the
 * controller, which refits the card and posts the completion. Tweens run beside the coroutines, so
 * a tween's duration and the wait after it must be changed together.
 */
#include "match/screen/RoleCardPresenter.h"

#include "foundation/GlobalActionRunner.h"
#include "match/screen/PlayerInfoPresenterController.h"
#include "match/screen/PresenterUtility.h"
#include "match/screen/popups/MatchPopup.h"
#include "match/screen/popups/Popup_RoleDescription.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/ui/TweenRunner.h"
#include "ui/AudioManager.h"

namespace BoardGame::Kovra::Screen {

using Logic::RoleList;
using Platform::Ui::TweenRunner;

namespace {
const char* const RevealAnimation = "Ro";
}

RoleNamePresenter::RoleNamePresenter(std::string name) : Widget(std::move(name)) {
    background_ = &Add<Platform::Ui::Image>("Background");
    image_ = &Add<Platform::Ui::Image>("Image");
    staticRole_ = &Add<Platform::Ui::Text>("StaticRole");
    role_ = &Add<Platform::Ui::Text>("Role");
    SetActive(false);
}

void RoleNamePresenter::Setup(RoleList r) {
    SetActive(false);
    role_->SetText(PresenterUtility::TranslateRoleToPersian(r));
    // Left on, so that the fade shows the local role.
    SetActive(true);
    auto& tweens = TweenRunner::Main();
    // Alpha goes back to 0 before the tween starts, so a repeated call fades in again instead of
    // starting at full opacity.
    for (auto* img : {background_, image_}) {
        img->color.a = 0;
        tweens.Fade(*img, 1, 1);
    }
    for (auto* text : {staticRole_, role_}) {
        text->color.a = 0;
        tweens.Fade(*text, 1, 1);
    }
}

RoleCardPresenter::RoleCardPresenter(std::string name) : Widget(std::move(name)) {
    spineParent_ = &Add("SpineParent");
    skeleton_ = &spineParent_->Add<Platform::Ui::SkeletonGraphic>("Skeleton", "RoleCard");
    name_ = &Add("NameRoot").Add("NameBar").Add<Platform::Ui::Text>("RoleName");
    // NameRoot, two levels above the text, starts at zero scale and stays unseen until ShowRole
    // grows it to 1. That code reaches it by the same two Parent() steps, so the nesting must
    // change in both places.
    name_->Parent()->Parent()->Rect().localScale = {0, 0, 1};
    button_ = &Add<Platform::Ui::Button>("Icon");
    button_->onClick.AddListener([this] { OnIconClick(); });
    roleNamePresenter_ = &Add<RoleNamePresenter>("RoleNamePresenter");
}

// The pointer is cast to the same type that StartRoutine gets, so both use the same key. The
// routines touch members after every wait and must not outlive the card.
RoleCardPresenter::~RoleCardPresenter() { Platform::StopAllRoutines(static_cast<const RoleCardPresenter*>(this)); }

void RoleCardPresenter::Prepare(const Logic::RoleCardsConfig& cards, int index, RoleList role,
                                std::function<void()> doneAction) {
    cards_ = cards;
    index_ = index;
    role_ = role;
    doneAction_ = std::move(doneAction);
    myRole_ = PresenterUtility::TranslateRoleToPersian(role);
    name_->SetText(myRole_);
    // The icon opens the role description, so it stays off until ShowRole has finished the reveal.
    button_->interactable = false;
    // An index of -1, or one equal to the list's size, takes the back image. With an empty config
    // that happens for every index.
    if (index >= 0 && index < static_cast<int>(cards.roles.size())) {
        skeleton_->material.SetTexture(0, cards.roles[static_cast<size_t>(index)].frontImage);
    } else {
        Platform::Debug::LogError("[RoleCardPresenter] no card for role " + std::to_string(static_cast<int>(role)) +
                                  "; the back is shown");
        skeleton_->material.SetTexture(0, cards.backImage);
    }
}

void RoleCardPresenter::Setup(const Logic::RoleCardsConfig& cards, int index, RoleList role,
                              std::function<void()> doneAction) {
    Prepare(cards, index, role, std::move(doneAction));
    finalPlace_ = Rect().anchoredPosition;
    Platform::StartRoutine(static_cast<const RoleCardPresenter*>(this), ShowRole());
}

void RoleCardPresenter::Setup(const Logic::RoleCardsConfig& cards, int index, RoleList role,
                              const PlayerTransformSide& side, Platform::Ui::Vector2 seatPosition, bool isThisMe,
                              std::function<void()> doneAction, Platform::Ui::Vector2 finalPlace) {
    Prepare(cards, index, role, std::move(doneAction));
    finalPlace_ = finalPlace;
    // The seat and final positions are applied to the child spineParent_, so the card itself is
    // put at zero to add no offset of its own.
    Rect().anchoredPosition = {0, 0};
    skeleton_->Rect().localScale = {0.25f, 0.25f, 1};
    spineParent_->Rect().pivot = PresenterUtility::TableTransformsPivot(side.side);
    spineParent_->Rect().anchoredPosition = {0, StartHeight};
    Platform::StartRoutine(static_cast<const RoleCardPresenter*>(this), Deal(seatPosition, isThisMe));
}

Platform::Routine RoleCardPresenter::Deal(Platform::Ui::Vector2 seat, bool isThisMe) {
    auto& tweens = TweenRunner::Main();
    skeleton_->SetActive(true);
    tweens.Move(*spineParent_, seat, MoveSeconds);
    const float angle = static_cast<float>(MatchPopup::VisualRandom().Range(-359, 360));
    tweens.Rotate(*skeleton_, {0, 0, angle}, MoveSeconds);
    co_await Platform::WaitForSeconds(MoveSeconds);
    const char* deal = MatchPopup::VisualRandom().Range(0, 2) == 0 ? "in_stop" : "in_share";
    // SetAnimation's result is used as the wait, so the next step follows the chosen animation
    // whatever its length.
    co_await Platform::WaitForSeconds(skeleton_->SetAnimation(0, deal, false));
    // Another player's card never reaches ShowRole and never calls doneAction_. It holds for 3 s,
    // swells for 0.25 s and shrinks for 1 s, so it goes 4.25 s after the deal animation.
    if (!isThisMe) {
        co_await Platform::WaitForSeconds(3);
        auto up = tweens.Scale(*this, {1.1f, 1.1f, 1}, 0.25);
        co_await Platform::WaitForSeconds(0.25);
        tweens.Scale(*this, {0, 0, 1}, 1);
        co_await Platform::WaitForSeconds(1);
        // Destroying the card here would tear down the coroutine that is still running, so the
        // removal waits for the loop. The life token covers a card that has gone by then, and
        // parent is used only if the card is still alive.
        if (auto* parent = Parent()) Platform::Loop::Main().Post([life = LifeToken(), parent, this] {
            if (!life.expired()) parent->DestroyChild(*this);
        });
        co_return;
    }
    // Undoes the throw before the reveal: the scale grows from 0.25 to 2, the random angle returns
    // to 0 and the card moves back to the centre.
    tweens.Scale(*skeleton_, {2, 2, 1}, MoveSeconds);
    tweens.Rotate(*skeleton_, {0, 0, 0}, MoveSeconds);
    tweens.Move(*spineParent_, {0, 0}, MoveSeconds);
    co_await Platform::WaitForSeconds(MoveSeconds);
    co_await ShowRole();
}

Platform::Routine RoleCardPresenter::ShowRole() {
    co_await Platform::WaitForSeconds(skeleton_->SetAnimation(0, RevealAnimation, false));
    if (auto audio = AudioManager::Find())
        audio->PlaySound(PresenterUtility::IsFascist(role_) ? SoundType::SeeKovraRoles : SoundType::SeeCityRoles);
    co_await Platform::WaitForSeconds(1.5);
    auto& tweens = TweenRunner::Main();
    tweens.Move(*spineParent_, finalPlace_, 1);
    tweens.Scale(*skeleton_, {0, 0, 1}, 1.1);
    // Covers the longer of the two tweens, the 1.1 s shrink rather than the 1 s move.
    co_await Platform::WaitForSeconds(1.1);
    revealed = true;
    // The copy keeps the function alive if the callback replaces doneAction_. The callback must
    // not destroy this card, because the lines below still use its members.
    auto done = doneAction_;
    if (done) done();
    roleNamePresenter_->Setup(role_);
    tweens.Scale(*name_->Parent()->Parent(), {1, 1, 1}, 0.5)->SetEase(Platform::Ui::Ease::InOutQuad);
    button_->interactable = true;
}

void RoleCardPresenter::OnIconClick() {
    if (auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance)
        popups->OpenPopup<Popup_RoleDescription>()->Setup(cards_.roles, index_);
}

RoleCardPresenterController::RoleCardPresenterController(std::string name) : Widget(std::move(name)) {}

RoleCardPresenterController::~RoleCardPresenterController() {
    Platform::StopAllRoutines(static_cast<const RoleCardPresenterController*>(this));
}

// The index only has meaning within config 0, the same config whose role list is handed to the
// cards.
int RoleCardPresenterController::CardIndex(RoleList role) const { return roleCardsConfigs.GetRoleIndex(role, 0); }

void RoleCardPresenterController::Setup(const std::vector<RoleList>& roles, int myId,
                                        const PlayerInfoPresenterController& seatTable, std::function<void()> onComplete,
                                        bool /*isRejoining: not used*/) {
    // Clearing the flag lets each new deal complete once.
    onComplete_ = std::move(onComplete);
    completed_ = false;
    Platform::StartRoutine(static_cast<const RoleCardPresenterController*>(this),
                           DealRoutine(roles, myId, seatTable.GetAllSeats()));
}

// The vectors are taken by value because the coroutine outlives the call that started it. The seat
// pointers are not owned and must stay valid until the deal ends.
Platform::Routine RoleCardPresenterController::DealRoutine(std::vector<RoleList> roles, int myId,
                                                           std::vector<PlayerInfoPresenter*> seats) {
    const auto* config = roleCardsConfigs.GetConfig(0);
    const Logic::RoleCardsConfig cards = config ? *config : Logic::RoleCardsConfig{};
    bool anyMine = false;
    // Counts down without taking the unsigned index below zero: three seats give 2, 1, 0, with
    // cards at about 0.25, 0.5 and 0.75 s. A null seat still uses up its interval.
    for (size_t k = seats.size(); k-- > 0;) {
        co_await Platform::WaitForSeconds(DealInterval);
        auto* seat = seats[k];
        if (!seat) continue;
        const int id = seat->GetPlayerData().userId;
        // The user id doubles as the index into roles; an id outside the list gives None.
        const RoleList role = id >= 0 && id < static_cast<int>(roles.size()) ? roles[static_cast<size_t>(id)] : RoleList::None;
        const bool isMe = id == myId;
        anyMine = anyMine || isMe;
        auto& card = (hud ? *hud : *this).Add<RoleCardPresenter>("RoleCard_" + std::to_string(id));
        // Only the local card gets a callback, so the other cards can't trigger the completion.
        // Capturing the card by reference works because the card itself holds and runs the
        // callback.
        card.Setup(cards, CardIndex(role), role, seat->Position(), seat->Rect().anchoredPosition, isMe,
                   isMe ? std::function<void()>([this, &card] {
                       FitIntoController(card);
                       Complete();
                   })
                        : std::function<void()>(),
                   Rect().anchoredPosition);
    }
    // Nobody here is the local player: the match must still start.
    if (!anyMine) Complete();
}

void RoleCardPresenterController::FitIntoController(RoleCardPresenter& card) {
    // The card is made under the controller (or the hud) already; it only fills it now.
    auto& r = card.Rect();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.anchoredPosition = {0, 0};
    r.sizeDelta = {0, 0};
    r.localEulerAngles = {0, 0, 0};
}

void RoleCardPresenterController::Complete() {
    if (completed_) return;
    // Set before posting, so a second call made while the first is still queued posts nothing.
    completed_ = true;
    // As the base presenter's delayed run with no delay: on the next step of the loop.
    Platform::Loop::Main().Post([life = std::weak_ptr<void>(LifeToken()), this] {
        if (!life.expired() && onComplete_) onComplete_();
    });
}

void RoleCardPresenterController::JustShowRole(RoleList role) {
    const auto* config = roleCardsConfigs.GetConfig(0);
    const Logic::RoleCardsConfig cards = config ? *config : Logic::RoleCardsConfig{};
    auto& card = (hud ? *hud : *this).Add<RoleCardPresenter>("RoleCard_local");
    // The callback only refits the card; onComplete_ is not run on this path.
    card.Setup(cards, CardIndex(role), role, [this, &card] { FitIntoController(card); });
}

RolePresenter::RolePresenter(std::string name) : Widget(std::move(name)) {
    roleText_ = &Add<Platform::Ui::Text>("RoleText");
}

void RolePresenter::ApplySlideState(RoleSlideState state, RoleList myRole) {
    // The order must match the RoleSlideState enumerators, since the state's value is the index.
    static const char* const names[] = {"SlideUp", "SlideDown", "Disable", "Enable"};
    Platform::Debug::Log(std::string("[RolePresenter] slide state is : ") + names[static_cast<int>(state)]);
    SetRoleText(myRole);
    switch (state) {
        case RoleSlideState::SlideUp: SlideUp(); break;
        case RoleSlideState::SlideDown: SlideDown(); break;
        case RoleSlideState::Disable: Disable(); break;
        case RoleSlideState::Enable: Enable(); break;
    }
}

void RolePresenter::SetRoleText(RoleList myRole) {
    switch (myRole) {
        case RoleList::Liberal: roleText_->SetText("نقش : لیبرال"); break;
        case RoleList::Fascist: roleText_->SetText("نقش : فاشیست"); break;
        case RoleList::Zulmek: roleText_->SetText("نقش : Zulmek"); break;
        case RoleList::Radical: roleText_->SetText("نقش : رادیکال"); break;
        // Other roles leave the previous text in place.
        default: break;
    }
}

void RolePresenter::Slide(float dy) {
    // From where the last slide ends, so that two quick slides add up.
    if (!slid_) slideTarget_ = Rect().anchoredPosition;
    slid_ = true;
    // With a slide of 40 from y = 0, two quick calls down aim at -40 and then -80, even if the
    // first tween is only halfway. The position is read once, before the first slide, so later
    // moves made by other code are not taken into account.
    slideTarget_.y += dy;
    // The running tween is stopped first, or two tweens would pull the widget to different
    // targets.
    TweenRunner::Main().Kill(*this);
    TweenRunner::Main().Move(*this, slideTarget_, 0.2);
}

// The two flags form three steps: neither set, isShowingRole, then both. From y = 0 the calls lead
// to -40 and -80, and a third call does nothing.
void RolePresenter::SlideDown() {
    if (isShowingRoleUnderTimeIcon) return;
    if (!isShowingRole)
        isShowingRole = true;
    else
        isShowingRoleUnderTimeIcon = true;
    Slide(-slideAmount);
}

void RolePresenter::SlideUp() {
    // Only the lowest step can go back up, and isShowingRole stays set, so the tag returns to the
    // middle step and not to the start.
    if (!isShowingRoleUnderTimeIcon) return;
    isShowingRoleUnderTimeIcon = false;
    Slide(slideAmount);
}

PublicRolePresenter::PublicRolePresenter(std::string name) : Widget(std::move(name)) {
    auto& button = Add<Platform::Ui::Button>("Button");
    name_ = &button.Add<Platform::Ui::Text>("Text");
    image_ = &Add<Platform::Ui::Image>("Image");
    // Attached once here; role_ and done_ are read at the click, so Setup can run again without
    // adding a second listener.
    button.onClick.AddListener([this] { OnButtonClick(); });
}

void PublicRolePresenter::Setup(RoleList selectedRole, const std::string& sprite, std::function<void(RoleList)> doneAction) {
    role_ = selectedRole;
    name_->SetText(PresenterUtility::TranslateRoleToPersian(selectedRole));
    image_->spriteId = sprite;
    done_ = std::move(doneAction);
}

void PublicRolePresenter::OnButtonClick() {
    if (done_) done_(role_);
}

}  // namespace BoardGame::Kovra::Screen
