#pragma once
// The friends tab's list parts: section headers, pull-to-refresh on the list, sections that
// collapse and the view-more row that shows a section's further rows a page at a time.
//
//   <header> = SetupSocialPart/{Title, Refresh, ExpandCollapse/Arrow}
//   <view-more row> = ViewMoreFriendBtn/{Avatar, Tap}
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "meta/social/FriendsTab.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"

namespace Features::Social {

// A list that can be switched off and whose drags reach the callbacks after its own handling.
class CustomScrollRect : public Platform::Ui::ScrollList {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    explicit CustomScrollRect(std::string name) : ScrollList(std::move(name)) {}
    // The pointer's position during a drag, and the drag's end (the engine's drag events);
    // a list switched off takes neither.
    void OnDrag(Platform::Ui::Vector2 pointer);
    void OnEndDrag(Platform::Ui::Vector2 pointer);

    bool enabled = true;
    MovementType movementType = MovementType::Elastic;
    std::function<void(Platform::Ui::Vector2)> OnDragAction, OnEndDragAction;
};

// Pulling the friends list down from its top rebuilds the tab.
class RefreshSocialTabByScroll : public Platform::Ui::Widget {
public:
    // Layout values the component starts with.
    float ratio = 5;
    float refreshRatio = 1.2f;

    RefreshSocialTabByScroll(std::string name, CustomScrollRect& scroll, Platform::Ui::Widget& refreshIcon, CreateFriendsTab& tab,
                             float viewportHeight);
    bool Locked() const { return locked_; }

private:
    void OnDrag(Platform::Ui::Vector2 pointer);
    void OnEndDrag();
    void OnBuildEnded();

    CustomScrollRect& scroll_;
    Platform::Ui::Widget& icon_;
    CreateFriendsTab& tab_;
    float dragAmount_ = 1;
    bool locked_ = false;
    std::optional<float> startY_;
    std::shared_ptr<Platform::Ui::Tween> turn_;
};

enum class Identifier_ExpandCollapseListBtn { Null = 0, requests = 1, friend_ = 2, playMate = 3 };
// The section a row kind or section name belongs to (the empty kinds to their sections).
Identifier_ExpandCollapseListBtn SectionOf(FriendTabItemType type);

class ViewMoreFriendBtn;

// A section's collapse control: hides or shows the section's first `limit` rows one by one.
class ExpandCollapseListBtn : public Platform::Ui::Button {
public:
    // Layout values the component starts with.
    int limit = 10;
    double speed = 0.01;

    explicit ExpandCollapseListBtn(std::string name);
    ~ExpandCollapseListBtn() override;
    // The live control of a section, if any.
    static ExpandCollapseListBtn* Find(Identifier_ExpandCollapseListBtn section);

    void SetSection(FriendTabItemType type) { identifier_ = SectionOf(type); }
    Identifier_ExpandCollapseListBtn Identifier() const { return identifier_; }
    void OnExpandCollapseClick();
    bool Extend() const { return extend_; }
    // Whether a step of showing or hiding is under way.
    bool Stepping() const { return stepping_; }

    // The section's rows in order (the tab fills it after each build) and its view-more row.
    std::vector<Platform::Ui::Widget*> items;
    ViewMoreFriendBtn* viewMore = nullptr;
    Platform::Ui::Widget& Arrow() const { return *arrow_; }
    // The wait between two rows: speed seconds, to the millisecond.
    double StepSeconds() const;

private:
    Platform::Routine Steps(std::vector<Platform::Ui::Widget*> affected, bool show, std::weak_ptr<void> alive);
    Identifier_ExpandCollapseListBtn identifier_ = Identifier_ExpandCollapseListBtn::Null;
    bool extend_ = true;
    bool stepping_ = false;
    Platform::Ui::Widget* arrow_;
};

// A section's view-more row: shows the next `capacity` hidden rows of its section.
class ViewMoreFriendBtn : public Platform::Ui::Widget {
public:
    int capacity = 10;

    ViewMoreFriendBtn(std::string name, FriendTabItemType kind, CustomScrollRect* scroll = nullptr);
    ~ViewMoreFriendBtn() override;
    // Disables the avatar button and registers with its section's control once it exists.
    void Start();
    void OnViewMoreClick();
    ExpandCollapseListBtn* Section() const;
    Platform::Ui::Button& TapButton() const { return *tap_; }
    Platform::Ui::Button& AvatarButton() const { return *avatar_; }
    bool Stepping() const { return stepping_; }

private:
    Platform::Routine ShowMore(std::weak_ptr<void> alive);
    Platform::Routine RegisterWithSection();
    Identifier_ExpandCollapseListBtn identifier_;
    CustomScrollRect* scroll_;
    Platform::Ui::Button *tap_, *avatar_;
    bool stepping_ = false;
};

struct SetupSocialPartDto {
    Social::FriendTabItemType FriendTabItemType = Social::FriendTabItemType::friend_;
    std::string Name;
    int ExpandCollapseCapacity = 10;
};

// A section header: its title, the refresh button (requests only) and the collapse control.
class SetupSocialPart : public Platform::Ui::Widget {
public:
    explicit SetupSocialPart(std::string name = "SetupSocialPart");
    void Execute(const SetupSocialPartDto& dto);
    FriendTabItemType Identifier() const { return identifier_; }
    Platform::Ui::Text& Title() const { return *title_; }
    Platform::Ui::Button& Refresh() const { return *refresh_; }
    ExpandCollapseListBtn& ExpandCollapse() const { return *expand_; }
    int Capacity() const { return capacity_; }

private:
    FriendTabItemType identifier_ = FriendTabItemType::friend_;
    int capacity_ = 10;
    Platform::Ui::Text* title_;
    Platform::Ui::Button* refresh_;
    ExpandCollapseListBtn* expand_;
};

// Moves a widget to this position among its siblings.
void MoveToSiblingIndex(Platform::Ui::Widget& widget, size_t index);

}  // namespace Features::Social
