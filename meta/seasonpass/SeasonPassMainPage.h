#pragma once
// The season pass main page on the headless widgets: the main bar, the countdown, the ladder
// of rows (a free item and, where the season has one, a premium item each), the subscribe
// button, and the replay of the progress made since the page was last seen.
//
// The page listens to subscriptions through a ListenerRegistration, so it leaves the list when
// destroyed; its routines and tweens stop with it. The countdown counts against the corrected
// server clock.
#include <functional>
#include <memory>
#include <vector>

#include "meta/seasonpass/SeasonPassPresenters.h"
#include "meta/seasonpass/SeasonPassScreens.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace Features::SeasonPass {

class SeasonPassMainPagePresentation : public SeasonPassSucceedSubscriptionNotifierSecondaryPort {
public:
    SeasonPassMainPagePresentation(Platform::Ui::Widget& parent, RewardViews views, SeasonPassPageOpeners openers);
    ~SeasonPassMainPagePresentation() override;
    void Setup(std::shared_ptr<SeasonPassMainData> data, const SeasonPassMainPageDto& page);
    void NotifySucceedSubscription(SubscriptionKind kind, const std::string&, const SeasonPassSubscriptionData&) override;
    void OnPurchasePremium();
    // The close button: the wallet is read again first; closed (onClosed) either way.
    void ClosePopup(std::function<void()> onClosed);

    Platform::Ui::Widget& Root() const { return *root_; }
    Platform::Ui::Button& SubscribeButton() const { return *subscribe_; }
    SeasonPassProgressBarPresentation& MainBar() const { return *mainBar_; }
    // The ladder's layout: rows of one height in a vertical scroll view.
    static constexpr float RowHeight = 150, ScrollWidth = 900, ScrollHeight = 600;
    struct Row {
        int step = 0;
        Platform::Ui::Widget* root = nullptr;
        std::unique_ptr<SeasonPassProgressBarPresentation> bar;
        std::unique_ptr<SeasonPassTierItem> free, premium;
    };
    const std::vector<Row>& Rows() const { return rows_; }
    const Remaining& Countdown() const { return remaining_; }
    bool ReplayDone() const { return replayDone_; }

    Platform::Ui::ScrollList& Scroll() const { return *scroll_; }
    // Tweens the scroll view (0.5 s, out-cubic) so that the row's centre meets the viewport's.
    // The target is left alone when a scroll axis has no room to move.
    void UpdateScrollRect(const Platform::Ui::Widget* target);

private:
    Platform::Routine CountdownRoutine(DateTime target);
    // The main bar's chain from the last-seen amount to the score, one tier at a time: each
    // tier crossed fills, pops and resets the bar and is stored as seen, so a page closed
    // mid-way shows the rest when it opens again.
    Platform::Routine ProcessTierUp();
    // The rows from the one seen before to the one reached, each scrolled to and filled.
    Platform::Routine ProcessSeasonPassTiers();

    Platform::Ui::Widget* root_;
    Platform::Ui::Button* subscribe_;
    Platform::Ui::Text *days_, *hours_, *minutes_;
    std::unique_ptr<SeasonPassProgressBarPresentation> mainBar_;
    Platform::Ui::ScrollList* scroll_;
    Platform::Ui::Widget* content_;
    RewardViews views_;
    SeasonPassPageOpeners openers_;
    std::shared_ptr<SeasonPassMainData> data_;
    SeasonPassMainPageState state_;
    std::vector<Row> rows_;
    Remaining remaining_;
    bool replayDone_ = false;
    ListenerRegistration subscription_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Features::SeasonPass
