/*
 * Pulling the list past its top locks it, rebuilds the tab and unlocks it when the build-ended
 * callback arrives. Collapse controls add themselves to one static list, where view-more rows look
 * up their section by identifier; a control is found only after SetSection, which the header's
 * Execute calls. A control and its view-more row share `items` and `limit`: collapsing touches the
 * first `limit` rows, and each page shown raises `limit`. Both walk their rows in routines that
 * wait between steps, so life tokens are checked after the waits.
 */
#include "meta/social/FriendsTabSections.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/ui/TweenRunner.h"
#include "ui/AudioManager.h"

namespace Features::Social {

using Platform::Ui::Vector2;
using Platform::Ui::Vector3;
using Platform::Ui::Widget;

namespace {

void Play(SoundType sound) {
    if (auto audio = AudioManager::Find()) audio->PlaySound(sound);
}

// Holds raw pointers without owning them: the constructor adds a control and the destructor takes
// it out.
std::vector<ExpandCollapseListBtn*>& Sections() {
    static std::vector<ExpandCollapseListBtn*> live;
    return live;
}

}  // namespace

// The index counts positions among the other siblings, since the widget itself is left out first.
// With children A B C D, moving A to 2 gives B C A D; an index past the end puts it last.
void MoveToSiblingIndex(Widget& widget, size_t index) {
    Widget* parent = widget.Parent();
    if (!parent) return;
    std::vector<Widget*> order;
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        if (&parent->Child(i) != &widget) order.push_back(&parent->Child(i));
    order.insert(order.begin() + std::ptrdiff_t(std::min(index, order.size())), &widget);
    // Sending each widget to the end in turn leaves the parent's children in exactly this order.
    for (Widget* w : order) w->SetAsLastSibling();
}

// ---- the list and pull-to-refresh ----

void CustomScrollRect::OnDrag(Vector2 pointer) {
    if (!enabled) return;
    if (OnDragAction) OnDragAction(pointer);
}

void CustomScrollRect::OnEndDrag(Vector2 pointer) {
    if (!enabled) return;
    if (OnEndDragAction) OnEndDragAction(pointer);
}

RefreshSocialTabByScroll::RefreshSocialTabByScroll(std::string name, CustomScrollRect& scroll, Widget& refreshIcon, CreateFriendsTab& tab,
                                                   float viewportHeight)
    : Widget(std::move(name)), scroll_(scroll), icon_(refreshIcon), tab_(tab) {
    std::weak_ptr<void> alive = LifeToken();
    // The callbacks stay with the tab and the list even after this widget is gone, so each one
    // tests the life token before it touches `this`.
    tab_.CreateFriendTabEnded.push_back([this, alive](bool) {
        if (!alive.expired()) OnBuildEnded();
    });
    scroll_.OnDragAction = [this, alive](Vector2 p) {
        if (!alive.expired()) OnDrag(p);
    };
    scroll_.OnEndDragAction = [this, alive](Vector2) {
        if (!alive.expired()) OnEndDrag();
    };
    // Pull distance is measured in units of this amount. A viewport of 1000 with ratio 5 gives
    // 200, so a refreshRatio of 1.2 asks for a pointer drop of about 240.
    dragAmount_ = viewportHeight / ratio;
    // The negated test also catches NaN, so OnDrag never divides by zero or by a negative amount.
    if (!(dragAmount_ > 0)) dragAmount_ = 1;
}

void RefreshSocialTabByScroll::OnDrag(Vector2 pointer) {
    if (locked_ || scroll_.NormalizedPosition().y < 1) return;
    // The pull starts at the first point seen while the list stands at its top, not where the drag
    // began, so scrolling up to the top does not count towards it.
    if (!startY_) startY_ = pointer.y;
    const float pull = (pointer.y - *startY_) / dragAmount_;
    if (pull > -refreshRatio) return;
    // Switching the list off also blocks its end-of-drag callback, so OnEndDrag cannot clear
    // locked_ when the finger lifts during the build. All state is set before Execute, so a build
    // that ends within that call still finds the tween to stop.
    scroll_.enabled = false;
    locked_ = true;
    startY_.reset();
    turn_ = Platform::Ui::TweenRunner::Main().Rotate(icon_, {0, 0, -180}, 1);
    tab_.Execute();
}

void RefreshSocialTabByScroll::OnEndDrag() {
    startY_.reset();
    locked_ = false;
}

// May follow a build that no pull started, hence the test of turn_. The angle is reset because
// killing the tween can leave the icon part-turned.
void RefreshSocialTabByScroll::OnBuildEnded() {
    if (turn_) turn_->Kill();
    turn_.reset();
    icon_.Rect().localEulerAngles = {0, 0, 0};
    locked_ = false;
    scroll_.enabled = true;
    scroll_.SetVerticalNormalizedPosition(1);
}

// ---- sections ----

Identifier_ExpandCollapseListBtn SectionOf(FriendTabItemType type) {
    switch (type) {
    case FriendTabItemType::requests:
    case FriendTabItemType::requestEmpty: return Identifier_ExpandCollapseListBtn::requests;
    case FriendTabItemType::friend_:
    case FriendTabItemType::friendEmpty: return Identifier_ExpandCollapseListBtn::friend_;
    case FriendTabItemType::playMate:
    case FriendTabItemType::playMateEmpty: return Identifier_ExpandCollapseListBtn::playMate;
    }
    return Identifier_ExpandCollapseListBtn::Null;
}

ExpandCollapseListBtn::ExpandCollapseListBtn(std::string name) : Button(std::move(name)) {
    arrow_ = &Add<Widget>("Arrow");
    onClick.AddListener([this] { OnExpandCollapseClick(); });
    Sections().push_back(this);
}

ExpandCollapseListBtn::~ExpandCollapseListBtn() {
    // The stepping routine uses this control's members, so it is stopped before they go away.
    Platform::StopAllRoutines(this);
    std::erase(Sections(), this);
}

// When two live controls carry the same section, the one constructed first is returned.
ExpandCollapseListBtn* ExpandCollapseListBtn::Find(Identifier_ExpandCollapseListBtn section) {
    for (auto* s : Sections())
        if (s->identifier_ == section) return s;
    return nullptr;
}

// A speed of 0.0126 becomes 0.013, and one below 0.0005 rounds to a wait of zero.
double ExpandCollapseListBtn::StepSeconds() const { return std::round(speed * 1000) / 1000; }

void ExpandCollapseListBtn::OnExpandCollapseClick() {
    // A negative limit counts as 0 and one beyond the list is cut to its size: limit 10 with 4
    // items affects 4 rows.
    std::vector<Widget*> affected(items.begin(), items.begin() + std::min<std::ptrdiff_t>(std::max(limit, 0), std::ptrdiff_t(items.size())));
    if (viewMore) affected.push_back(viewMore);
    extend_ = !extend_;
    Play(extend_ ? SoundType::OpenPopup : SoundType::ClosePopup);
    Vector3 angles = arrow_->Rect().localEulerAngles;
    angles.z += extend_ ? 90.f : -90.f;
    Platform::Ui::TweenRunner::Main().Rotate(*arrow_, angles, 0.4);
    // Expanding shows from the last row up, collapsing hides from the first down.
    if (extend_) std::reverse(affected.begin(), affected.end());
    // A click during a pass abandons that pass, so two routines never switch the same rows in
    // opposite directions.
    Platform::StopAllRoutines(this);
    Platform::StartRoutine(this, Steps(std::move(affected), extend_, LifeToken()));
}

Platform::Routine ExpandCollapseListBtn::Steps(std::vector<Widget*> affected, bool show, std::weak_ptr<void> alive) {
    stepping_ = true;
    std::vector<std::weak_ptr<void>> lives;
    // Rows may be destroyed during the waits; a token taken now tells later whether the pointer
    // still holds.
    for (Widget* w : affected) lives.push_back(w->LifeToken());
    for (size_t i = 0; i < affected.size(); ++i) {
        if (!lives[i].expired()) affected[i]->SetActive(show);
        // No wait follows the last row: 10 rows and a view-more row take 10 waits, 0.1 s at the
        // default speed.
        if (i + 1 < affected.size()) co_await Platform::WaitForSeconds(StepSeconds());
        if (alive.expired()) co_return;
    }
    // Each pass adds the view-more row from viewMore, so it must not stand in items as well.
    if (viewMore) std::erase(items, static_cast<Widget*>(viewMore));
    stepping_ = false;
}

ViewMoreFriendBtn::ViewMoreFriendBtn(std::string name, FriendTabItemType kind, CustomScrollRect* scroll)
    : Widget(std::move(name)), identifier_(SectionOf(kind)), scroll_(scroll) {
    avatar_ = &Add<Platform::Ui::Button>("Avatar");
    tap_ = &Add<Platform::Ui::Button>("Tap");
    tap_->onClick.AddListener([this] { OnViewMoreClick(); });
}

ViewMoreFriendBtn::~ViewMoreFriendBtn() {
    Platform::StopAllRoutines(this);
    // Clears only its own registration, as another row may have taken the slot since.
    if (auto* s = Section(); s && s->viewMore == this) s->viewMore = nullptr;
}

ExpandCollapseListBtn* ViewMoreFriendBtn::Section() const { return ExpandCollapseListBtn::Find(identifier_); }

void ViewMoreFriendBtn::Start() {
    avatar_->interactable = false;
    // The section's control may come later than the row: it registers once the control exists.
    Platform::StartRoutine(this, RegisterWithSection());
}

Platform::Routine ViewMoreFriendBtn::RegisterWithSection() {
    // Stopped with the row, so `this` outlives every wait.
    co_await Platform::WaitUntil([this] { return Section() != nullptr; });
    Section()->viewMore = this;
}

void ViewMoreFriendBtn::OnViewMoreClick() {
    if (stepping_) return;
    if (!Section()) {
        Platform::Debug::LogWarning("[ViewMoreFriendBtn]: no section control for this row");
        return;
    }
    Platform::StartRoutine(this, ShowMore(LifeToken()));
}

Platform::Routine ViewMoreFriendBtn::ShowMore(std::weak_ptr<void> alive) {
    stepping_ = true;
    if (scroll_) scroll_->movementType = CustomScrollRect::MovementType::Unrestricted;
    SetActive(false);
    ExpandCollapseListBtn* section = Section();
    const size_t from = size_t(std::max(section->limit, 0));
    std::vector<Widget*> next;
    // Rows from `limit` on are those not yet paged in. With 25 items, limit 10 and capacity 10,
    // the first tap shows indexes 10 to 19 and the second 20 to 24.
    for (size_t i = from; i < section->items.size() && next.size() < size_t(std::max(capacity, 0)); ++i)
        if (section->items[i] != this) next.push_back(section->items[i]);
    const double step = section->StepSeconds();
    std::vector<std::weak_ptr<void>> lives;
    for (Widget* w : next) lives.push_back(w->LifeToken());
    for (size_t i = 0; i < next.size(); ++i) {
        if (!lives[i].expired()) next[i]->SetActive(true);
        co_await Platform::WaitForSeconds(step);
        if (alive.expired()) co_return;
    }
    co_await Platform::WaitForSeconds(step);
    if (alive.expired()) co_return;
    // Looked up again, as the control may have been destroyed during the waits.
    section = Section();
    if (section) {
        // From here on collapsing covers the new rows too.
        section->limit += int(next.size());
        // In the 25-item case the first page is full and 25 > 20, so this row moves below it and
        // shows again; the second page holds 5, so the row stays hidden.
        const bool more = int(next.size()) == capacity && section->items.size() > size_t(section->limit);
        if (more) {
            MoveToSiblingIndex(*this, SiblingIndex() + next.size());
            SetActive(true);
        } else if (section->viewMore == this) {
            // Otherwise expanding the section would bring this used-up row back.
            section->viewMore = nullptr;
        }
    }
    if (scroll_) scroll_->movementType = CustomScrollRect::MovementType::Elastic;
    stepping_ = false;
}

SetupSocialPart::SetupSocialPart(std::string name) : Widget(std::move(name)) {
    title_ = &Add<Platform::Ui::Text>("Title");
    title_->rightToLeft = true;
    refresh_ = &Add<Platform::Ui::Button>("Refresh");
    expand_ = &Add<ExpandCollapseListBtn>("ExpandCollapse");
}

void SetupSocialPart::Execute(const SetupSocialPartDto& dto) {
    identifier_ = dto.FriendTabItemType;
    title_->SetText(dto.Name);
    SetName(FriendTabItemTypeName(dto.FriendTabItemType));
    refresh_->SetActive(dto.FriendTabItemType == FriendTabItemType::requests || dto.FriendTabItemType == FriendTabItemType::requestEmpty);
    expand_->SetSection(dto.FriendTabItemType);
    // View-more pages raise limit later, while capacity_ keeps the configured value.
    expand_->limit = capacity_ = dto.ExpandCollapseCapacity;
}

}  // namespace Features::Social
