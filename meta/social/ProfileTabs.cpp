/*
 * Lights one tab at a time and shows its panel, using two process-wide lists of raw pointers, one
 * of controllers and one of tabs. Widgets of both kinds join their list on construction and leave
 * it on destruction. A press clears the tabs, then passes tabType to a controller, which switches
 * panels. The rules popup uses neither list.
 */
#include "meta/social/ProfileTabs.h"

#include <algorithm>

#include "platform/ui/Text.h"

namespace Features::Social {

namespace {

std::vector<ProfileTabController*>& Controllers() {
    static std::vector<ProfileTabController*> live;
    return live;
}

std::vector<TabController*>& Tabs() {
    static std::vector<TabController*> live;
    return live;
}

}  // namespace

ProfileTabController::ProfileTabController(std::string name) : Widget(std::move(name)) { Controllers().push_back(this); }

ProfileTabController::~ProfileTabController() { std::erase(Controllers(), this); }

// The newest living controller wins; once it is destroyed, the one made before it is found again.
ProfileTabController* ProfileTabController::Find() { return Controllers().empty() ? nullptr : Controllers().back(); }

void ProfileTabController::Execute(int tabType) {
    for (auto& m : tabModels)
        if (m.panel) m.panel->SetActive(false);
    // An unknown type leaves every listed panel hidden. Only the first match counts, so a null
    // panel there shows nothing.
    auto it = std::find_if(tabModels.begin(), tabModels.end(), [tabType](const ProfileTabModel& m) { return m.tabType == tabType; });
    if (it != tabModels.end() && it->panel) it->panel->SetActive(true);
}

TabController::TabController(std::string name, int tabType, ProfileTabController* controller)
    : Button(std::move(name)), tabType_(tabType), tabController_(controller) {
    tab_ = &Add<Platform::Ui::Image>("Tab", DeselectSprite);
    onClick.AddListener([this] { Execute(); });
    Tabs().push_back(this);
}

TabController::~TabController() { std::erase(Tabs(), this); }

void TabController::Deselect() {
    isSelected_ = false;
    tab_->spriteId = DeselectSprite;
}

void TabController::Execute() {
    if (isSelected_) return;
    // This clears tabs of every controller, and this tab too, so its own flag and sprite must be
    // set afterwards.
    for (auto* t : Tabs()) t->Deselect();
    isSelected_ = true;
    tab_->spriteId = SelectSprite;
    if (!tabController_) tabController_ = ProfileTabController::Find();
    if (tabController_) tabController_->Execute(tabType_);
}

void TabController::OnEnable() {
    if (!tabController_) tabController_ = ProfileTabController::Find();
    SetActive(isActive);
}

Popup_Rules::Popup_Rules(std::string name) : BasePopup(std::move(name)) {
    auto& rules = ContentRoot().Add<Platform::Ui::Text>("Rules", "قوانین بازی");
    rules.rightToLeft = true;
    ContentRoot().Add<Platform::Ui::Button>("CloseButton").onClick.AddListener([this] { ClosePopup(); });
}

void Popup_Rules::ClosePopup() { Close(nullptr, 0.1); }

}  // namespace Features::Social
