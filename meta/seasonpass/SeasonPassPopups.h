#pragma once
// The season pass's intro (also the end notice, without its confirm button), tutorial and
// premium subscription popups on the headless widgets. Countdowns run against the corrected
// server clock. The subscription popup leaves the subscription listeners when it closes (or
// is destroyed) and closes itself when the purchase succeeds.
#include <functional>
#include <memory>

#include "meta/seasonpass/SeasonPassScreens.h"
#include "meta/seasonpass/SeasonPassServices.h"
#include "meta/seasonpass/SeasonPassUIData.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace Features::SeasonPass {

// A popup on the widgets: closed by Close (after its 0.1 s delay), then onClosed runs.
class SeasonPassPopupBase {
public:
    SeasonPassPopupBase(Platform::Ui::Widget& parent, const std::string& name);
    virtual ~SeasonPassPopupBase();
    Platform::Ui::Widget& Root() const { return *root_; }
    bool IsOpen() const { return open_; }
    void Close(std::function<void()> onClosed = {});

protected:
    virtual void OnClosing() {}
    Platform::Routine Countdown(DateTime target, double stepSeconds, Platform::Ui::Text* days, Platform::Ui::Text* hours,
                                Platform::Ui::Text* minutes);
    Platform::Ui::Widget* root_;
    bool open_ = true;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class Popup_SeasonPassIntroduction : public SeasonPassPopupBase {
public:
    explicit Popup_SeasonPassIntroduction(Platform::Ui::Widget& parent);
    void Setup(const SeasonPassIntroPageDto& page, bool confirmButtonActivation);
    // The confirm button: closes, then asks the core for the main page.
    void OpenMainPagePopup();
    Platform::Ui::Button& ConfirmButton() const { return *confirm_; }

private:
    Platform::Ui::Text *motto_, *days_, *hours_, *minutes_;
    Platform::Ui::Button* confirm_;
};

class Popup_SeasonPassTutorial : public SeasonPassPopupBase {
public:
    explicit Popup_SeasonPassTutorial(Platform::Ui::Widget& parent);
    void Setup(const std::string& title, const std::string& description);
};

class Popup_SeasonPassSubscription : public SeasonPassPopupBase, public SeasonPassSucceedSubscriptionNotifierSecondaryPort {
public:
    Popup_SeasonPassSubscription(Platform::Ui::Widget& parent, RewardViews views);
    ~Popup_SeasonPassSubscription() override;
    void Setup(const SeasonPassSubscriptionData& data, const SeasonPassSubscriptionPageDto& page);
    // The buy button: the premium purchase through the core.
    void Purchase();
    void NotifySucceedSubscription(SubscriptionKind kind, const std::string&, const SeasonPassSubscriptionData&) override;
    Platform::Ui::Text& Price() const { return *price_; }
    Platform::Ui::Widget& Container() const { return *container_; }
    Platform::Ui::Widget& SpecialItemContainer() const { return *special_; }

private:
    void OnClosing() override { registration_.Release(); }
    RewardViews views_;
    Platform::Ui::Text *title_, *motto_, *price_, *days_, *hours_, *minutes_;
    Platform::Ui::Widget *container_, *special_;
    Platform::Ui::Button* buy_;
    ListenerRegistration registration_;
};

}  // namespace Features::SeasonPass
