#pragma once
// The tab bar of the cosmetics editor, which shows one panel at a time, and the main menu's
// rules popup.
//
//   <tab> = TabController/Tab
//   Popup_Rules/Content/{Rules, CloseButton}
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Widget.h"
#include "ui/BasePopup.h"

namespace Features::Social {

struct ProfileTabModel {
    int tabType = 0;
    Platform::Ui::Widget* panel = nullptr;
};

class ProfileTabController : public Platform::Ui::Widget {
public:
    explicit ProfileTabController(std::string name = "ProfileTabController");
    ~ProfileTabController() override;
    // The scene's controller, if any.
    static ProfileTabController* Find();
    // Hides every panel and shows the first one of that type.
    void Execute(int tabType);
    std::vector<ProfileTabModel> tabModels;
};

class TabController : public Platform::Ui::Button {
public:
    static constexpr const char* SelectSprite = "profile_tab_select";
    static constexpr const char* DeselectSprite = "profile_tab_deselect";
    TabController(std::string name, int tabType, ProfileTabController* controller = nullptr);
    ~TabController() override;
    // The tab pressed: nothing when already selected; otherwise every tab is deselected, this
    // one is selected and the controller shows its panel.
    void Execute();
    // The tab shown: finds the scene's controller when it has none, shown only while active.
    void OnEnable();
    void Deselect();
    bool IsSelected() const { return isSelected_; }
    int TabType() const { return tabType_; }
    Platform::Ui::Image& Tab() const { return *tab_; }
    bool isActive = true;

private:
    Platform::Ui::Image* tab_;
    bool isSelected_ = false;
    int tabType_;
    ProfileTabController* tabController_;
};

class Popup_Rules : public BasePopup {
public:
    explicit Popup_Rules(std::string name = "Popup_Rules");
    void ClosePopup();
};

}  // namespace Features::Social
