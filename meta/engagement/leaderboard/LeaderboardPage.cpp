/*
 * Drives the leaderboard page from opening to the running countdown. Opening it asks the manager
 * for the board kinds. The reply rebuilds one tab and one view per kind and selects the last in
 * sorted order. A selection shows one view, requests its rows, and hands the reply to that view in
 * a fixed order: timer and type first, then the rows and banner, then the own row, which also
 * starts the countdown. Callbacks into the page or a view hold a weak token beside the raw
 * pointer, because a reply can come after the widget is gone.
 */
#include "meta/engagement/leaderboard/LeaderboardPage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "foundation/BasicEventManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/ServiceLocator.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/core/Loop.h"
#include "ui/AudioManager.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/MetaNavigationEvents.h"
#include "ui/Popup_Message.h"

namespace Features::LayerThree::Leaderboard {

namespace {

using namespace Platform::Ui;
namespace Micro = Features::Global::MicroEvents;

// Pads to at least two digits and never cuts: 7 gives "07" and 123 gives "123". The longest 64-bit
// value takes 20 characters with its sign, so the 24-byte buffer has room for it and the
// terminator.
std::string TwoDigits(int64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
    return buf;
}

void Propagate(const Foundation::GameEvent& e, const void* sender) { Foundation::EventManager::PropagateIfRegistered(e, sender); }

void PlayClick() {
    if (auto audio = Foundation::ServiceLocator::TryFind<AudioManager>()) audio->PlaySound(SoundType::ButtonClick);
}

// Gives null when no manager is registered, so callers test the result and leave without a
// request.
std::shared_ptr<LeaderboardManager> Manager() { return Foundation::ServiceLocator::TryFind<LeaderboardManager>(); }

}  // namespace

// ---- tab ----

LeaderboardTabController::LeaderboardTabController(std::string name) : Button(std::move(name)) {
    background_ = &Add<Image>("Background", DisableBackground);
    title_ = &Add<Text>("Title");
    title_->rightToLeft = true;
    onClick.AddListener([this] { OnLeaderboardTypeClick(); });
}

// The tab keeps its own copy of the type, which is what a tap hands to the callback and what the
// page compares to find the selected tab.
void LeaderboardTabController::Setup(int id, const LeaderboardType& type, std::function<void(const LeaderboardType&)> getLeaderboardData) {
    id_ = id;
    leaderboardType_ = type;
    getLeaderboardData_ = std::move(getLeaderboardData);
    title_->SetText(type.GetName());
}

// The sprite id is the tab's only record of being selected, and IsSelected reads it back. Another
// sprite set here without changing that test would make the tab report the wrong state.
void LeaderboardTabController::SetSelected(bool on) { background_->spriteId = on ? EnableBackground : DisableBackground; }

// The visit event goes out before the callback, and also when the tapped tab is already the
// selected one. An empty callback leaves a tap with just its sound and event.
void LeaderboardTabController::OnLeaderboardTypeClick() {
    PlayClick();
    Propagate(Micro::VisitLeaderboardType(ToString(leaderboardType_.name)), this);
    if (getLeaderboardData_) getLeaderboardData_(leaderboardType_);
}

// ---- pin and scroll ----

void LeaderboardPinPlayerController::Update(const ScrollList& scrollRect, Widget& pinnedPlayer) const {
    // With no own row in the list, for instance when it sits in one of the three fixed slots, the
    // pinned row keeps whatever state it was last given.
    if (!entityInLeaderBoard) return;
    const Widget& content = scrollRect.Content();
    // The child count marks "not found". A real row index is always smaller, as it counts only the
    // rows that come before the own one.
    size_t index = content.ChildCount();
    size_t rowIndex = 0;
    for (size_t i = 0; i < content.ChildCount(); ++i) {
        if (&content.Child(i) == entityInLeaderBoard) index = rowIndex;
        // Only player rows raise the index, so a banner among the children does not shift the own
        // row's place in the window.
        if (dynamic_cast<const LeaderboardSingleRowController*>(&content.Child(i))) ++rowIndex;
    }
    if (index == content.ChildCount()) return;
    const int rows = int(rowIndex);
    const int hidden = std::max(0, rows - VisibleRows);
    // Position 1 is the top of the list and 0 the bottom. With 10 rows and a window of 6, 4 rows
    // are hidden: position 1 gives top 0, 0.5 gives top 2, and 0 gives top 4, which shows rows 4
    // to 9. With 6 rows or fewer, top stays 0 and every row counts as in view.
    const int top = int(std::lround((1.0f - scrollRect.NormalizedPosition().y) * float(hidden)));
    const bool inView = int(index) >= top && int(index) < top + VisibleRows;
    pinnedPlayer.SetActive(!inView);
}

void ScrollbarResetPositionHandler::OnEnable(ScrollList& scrollRect, const void* owner) {
    std::weak_ptr<void> alive = scrollRect.LifeToken();
    ScrollList* list = &scrollRect;
    // The token and the pointer are passed as arguments, not captured. A coroutine copies its
    // parameters into its own frame, while captures would live in the temporary lambda, which is
    // gone by the first resume.
    Platform::StartRoutine(owner, [](std::weak_ptr<void> alive, ScrollList* list) -> Platform::Routine {
        co_await Platform::WaitFrames(2);
        // The list may be destroyed during a wait, so the token is tested after each one before
        // the raw pointer is used.
        if (alive.expired()) co_return;
        list->SetVerticalNormalizedPosition(1);
        co_await Platform::WaitFrames(2);
        if (alive.expired()) co_return;
        list->SetVerticalNormalizedPosition(1);
    }(alive, list));
}

// ---- period view ----

LeaderboardContentPerTypeController::LeaderboardContentPerTypeController(std::string name) : Widget(std::move(name)) {
    infoBar_ = &Add<Widget>("InfoBar");
    timerPart_ = &infoBar_->Add<Widget>("TimerPart");
    day_ = &timerPart_->Add<Text>("Day");
    hour_ = &timerPart_->Add<Text>("Hour");
    hour_->rightToLeft = true;
    minutes_ = &timerPart_->Add<Text>("Minutes");
    historyPart_ = &infoBar_->Add<Widget>("HistoryPart");
    historyPart_->SetActive(false);
    thisHistory_ = &infoBar_->Add<Button>("ThisHistory");
    thisHistoryText_ = &thisHistory_->Add<Text>("Text");
    lastHistory_ = &infoBar_->Add<Button>("LastHistory");
    lastHistoryText_ = &lastHistory_->Add<Text>("Text");
    thisHistoryText_->rightToLeft = lastHistoryText_->rightToLeft = true;
    auto& elite = Add<Widget>("Elite");
    // Three fixed slots made once and refilled by every reply. Slot i shows row i of the reply, so
    // the rows are expected in rank order.
    for (int i = 0; i < 3; ++i) elite_.push_back(&elite.Add<LeaderboardSingleRowController>("Elite" + std::to_string(i)));
    list_ = &Add<ScrollList>("List");
    thisPlayer_ = &Add<LeaderboardSingleRowController>("ThisPlayer");
    // Stays hidden until a reply supplies the own row; from then on the frame hook may switch it.
    thisPlayer_->SetActive(false);
    thisHistory_->onClick.AddListener([this] { OnThisPeriodClick(); });
    lastHistory_->onClick.AddListener([this] { OnLastPeriodClick(); });
    // The hook runs for every view on the page, hidden ones included, hence the test for being
    // active. It captures this without a token, so it must be removed before the view goes away.
    frameHook_ = Platform::Loop::Main().AddFrameHook([this] {
        if (ActiveInHierarchy()) pin_.Update(*list_, *thisPlayer_);
    });
}

// Both the frame hook and the countdown routine use this view directly, so neither may outlive it.
LeaderboardContentPerTypeController::~LeaderboardContentPerTypeController() {
    Platform::Loop::Main().RemoveFrameHook(frameHook_);
    Platform::StopAllRoutines(this);
}

// Only stores the values. The countdown reads the timer when it starts, so this has to come before
// SetThisPlayerLeaderboardSingleRow, which starts it.
void LeaderboardContentPerTypeController::Setup(Foundation::TimeSpan timer, const LeaderboardType& type,
                                                std::function<void(const LeaderboardType&)> reload) {
    leaderboardTimer_ = timer;
    leaderboardType_ = type;
    getLeaderboardDataAction_ = std::move(reload);
}

void LeaderboardContentPerTypeController::Fill(const LeaderboardResponse& reply) {
    SetElitePlayersLeaderboardSingleRow(reply.leaderboardRowDatas);
    InstantiateLeaderboardRows(reply.leaderboardRowDatas);
    HandleBanner(reply.leaderBoardBannerData);
}

void LeaderboardContentPerTypeController::SetElitePlayersLeaderboardSingleRow(const std::vector<LeaderboardRowData>& rows) {
    if (rows.empty()) {
        for (auto* e : elite_) e->SetActive(false);
        return;
    }
    for (size_t i = 0; i < std::min<size_t>(3, rows.size()); ++i) {
        elite_[i]->SetActive(true);
        elite_[i]->Setup(rows[i]);
    }
}

// Replaces the player rows and leaves other list items, such as the banner, in place. It can
// therefore be called again for each reply.
void LeaderboardContentPerTypeController::InstantiateLeaderboardRows(const std::vector<LeaderboardRowData>& rows) {
    // Rows are collected first and destroyed afterwards, because removing an item while walking
    // the list would shift the indices still to be visited.
    std::vector<Widget*> old;
    for (size_t i = 0; i < list_->ItemCount(); ++i)
        if (dynamic_cast<LeaderboardSingleRowController*>(&list_->Item(i))) old.push_back(&list_->Item(i));
    for (auto* w : old) list_->Content().DestroyChild(*w);
    // The old pointer refers to a row just destroyed. The pin compares addresses, and a new row
    // could be created at the same one, so it is cleared before any row is added.
    pin_.entityInLeaderBoard = nullptr;
    // The first three rows already fill the fixed slots. A reply of 10 rows lists Row3 to Row9,
    // while a reply of 2 rows lists both of them as well.
    const size_t first = rows.size() >= 3 ? 3 : 0;
    for (size_t i = first; i < rows.size(); ++i) {
        auto& row = list_->AddItem<LeaderboardSingleRowController>("Row" + std::to_string(i));
        row.Setup(rows[i]);
        // Remembered for the pin, which hides the pinned copy while this row is inside the window.
        if (IsOwnPlayerRow(rows[i])) pin_.entityInLeaderBoard = &row;
    }
    ScrollbarResetPositionHandler::OnEnable(*list_, this);
}

std::vector<LeaderboardSingleRowController*> LeaderboardContentPerTypeController::ListedRows() const {
    std::vector<LeaderboardSingleRowController*> out;
    for (size_t i = 0; i < list_->ItemCount(); ++i)
        if (auto* r = dynamic_cast<LeaderboardSingleRowController*>(&list_->Item(i))) out.push_back(r);
    return out;
}

// Last step of showing a reply: it makes the own row visible and starts the countdown from the
// timer stored by Setup.
void LeaderboardContentPerTypeController::SetThisPlayerLeaderboardSingleRow(const LeaderboardRowData& row) {
    thisPlayer_->SetActive(true);
    thisPlayer_->Setup(row);
    RestartCountdown();
}

void LeaderboardContentPerTypeController::HandleBanner(const std::optional<LeaderBoardBannerData>& banner) {
    if (!banner || !banner->bannerIsActive) return;
    // The banner is created once and refilled later. Row replacement spares it, and new rows are
    // appended behind it, so it needs to be moved to the front just this once.
    if (!banner_) {
        // A new item lands at the end. Sending the first item to the back until the banner leads
        // keeps the rows in order: R3 R4 B becomes R4 B R3, then B R3 R4.
        banner_ = &list_->AddItem<LeaderboardBanner>("Banner");
        while (&list_->Item(0) != banner_) list_->Item(0).SetAsLastSibling();
    }
    banner_->Fill(*banner);
}

// An earlier countdown is stopped first; two running together would each take a second off the
// same timer.
void LeaderboardContentPerTypeController::RestartCountdown() {
    Platform::StopAllRoutines(this);
    Platform::StartRoutine(this, Countdown());
}

// Takes one second off per wait and does not consult the clock again, so a new reply is what
// brings the timer back in line with the board's end. A timer that is zero or negative at the
// start skips the loop and leaves the texts as they were.
Platform::Routine LeaderboardContentPerTypeController::Countdown() {
    using namespace std::chrono;
    // Whole seconds are compared, so a remainder of 0.4 seconds counts as finished.
    auto above = [this] { return duration_cast<seconds>(leaderboardTimer_).count() > 0; };
    while (above()) {
        const int64_t total = duration_cast<seconds>(leaderboardTimer_).count();
        // From 51 full days on, the board is treated as having no end worth counting: the hour
        // text carries a title and both period buttons are hidden. The timer is not reduced here,
        // so the routine stays in this branch until it is stopped.
        if (total / 86400 > 50) {
            hour_->SetText(LeaderboardStaticTexts::GlobalLeaderboardTitle);
            thisHistory_->SetActive(false);
            lastHistory_->SetActive(false);
            // The loop must yield before it continues, otherwise it would spin without returning
            // to the frame loop.
            co_await Platform::NextFrame{};
            continue;
        }
        // The second is taken off before the texts are written. A timer of 93785 seconds becomes
        // 93784 and shows 01 days, 02 hours and 03 minutes, with the 4 seconds left out.
        leaderboardTimer_ -= seconds(1);
        const int64_t left = duration_cast<seconds>(leaderboardTimer_).count();
        day_->SetText(TwoDigits(left / 86400));
        hour_->SetText(TwoDigits(left % 86400 / 3600));
        minutes_->SetText(TwoDigits(left % 3600 / 60));
        co_await Platform::WaitForSeconds(1);
    }
}

// Hiding stops the countdown, but showing does not start it again. That happens when the rows
// requested by the selection arrive.
void LeaderboardContentPerTypeController::Show(bool on) {
    SetActive(on);
    if (!on) Platform::StopAllRoutines(this);
}

// Labels the two period buttons for the kind. The all-time board has no periods, so its whole info
// bar goes, timer included. Other kinds keep the texts they have.
void LeaderboardContentPerTypeController::EditInfoBarPerType(LeaderboardTypeName name) {
    switch (name) {
        case LeaderboardTypeName::Weekly:
            thisHistoryText_->SetText(LeaderboardStaticTexts::ThisWeek);
            lastHistoryText_->SetText(LeaderboardStaticTexts::LastWeek);
            break;
        case LeaderboardTypeName::Monthly:
            thisHistoryText_->SetText(LeaderboardStaticTexts::ThisMonth);
            lastHistoryText_->SetText(LeaderboardStaticTexts::LastMonth);
            break;
        case LeaderboardTypeName::Daily:
            thisHistoryText_->SetText(LeaderboardStaticTexts::ThisDay);
            lastHistoryText_->SetText(LeaderboardStaticTexts::LastDay);
            break;
        case LeaderboardTypeName::Alltime:
            thisHistory_->SetActive(false);
            lastHistory_->SetActive(false);
            infoBar_->SetActive(false);
            break;
        default: break;
    }
}

// Goes back through the page's own selection path, so the current rows are requested just as they
// are for a tab tap.
void LeaderboardContentPerTypeController::OnThisPeriodClick() {
    if (getLeaderboardDataAction_) getLeaderboardDataAction_(leaderboardType_);
    timerPart_->SetActive(true);
    historyPart_->SetActive(false);
}

// The info bar switches to its history part at once, before the reply and even if no manager is
// found. The view then fills itself without going through the page.
void LeaderboardContentPerTypeController::OnLastPeriodClick() {
    timerPart_->SetActive(false);
    historyPart_->SetActive(true);
    auto manager = Manager();
    if (!manager) return;
    std::weak_ptr<bool> alive = alive_;
    manager->GetLeaderboardRowDataHistoryFromServer(
        leaderboardType_,
        [this, alive](const LeaderboardType& type, const LeaderboardResponse& reply) {
            if (alive.expired()) return;
            // The reload callback is passed on unchanged, so the button for the current period
            // still works after history has been shown.
            Setup(type.resetDate - Foundation::Utility::GetDateTimeUtc(), type, getLeaderboardDataAction_);
            Fill(reply);
            SetThisPlayerLeaderboardSingleRow(FindOwnRow(reply, false));
        },
        [this, alive] {
            if (!alive.expired()) Propagate(CouldntGetDataFromServerEvent{}, this);
        });
}

// ---- page ----

LeaderboardPanelController::LeaderboardPanelController(std::string name) : SinglePageController(std::move(name)) {
    auto& back = Add<Button>("BackButton");
    back.onClick.AddListener([this] { Propagate(GoToHomeEvent{}, this); });
    auto& info = Add<Button>("InfoButton");
    info.onClick.AddListener([this] { OnInformationClicked(); });
    tabs_ = &Add<Widget>("Tabs");
    views_ = &Add<Widget>("Views");
}

// Calls done without waiting for the kinds; the tabs appear later, when the reply comes.
void LeaderboardPanelController::PrepareState(std::function<void()> done) {
    isFocused = true;
    GetLeaderboardTypes();
    Propagate(Micro::VisitLeaderboardPage{}, this);
    if (done) done();
}

void LeaderboardPanelController::OnBeforeStateChange(std::function<void()> ready) {
    isFocused = false;
    if (ready) ready();
}

void LeaderboardPanelController::OnBackButtonPressed() { Propagate(GoToHomeEvent{}, this); }

void LeaderboardPanelController::OnInformationClicked() {
    PlayClick();
    if (auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance)
        if (auto* p = popups->OpenPopup<Popup_Message>()) {
            p->Setup(MessagePopupTitleAndContentContainer::title_Leaderboard, MessagePopupTitleAndContentContainer::message_Leaderboard);
            p->TitleText().SetText(MessagePopupTitleAndContentContainer::title_Leaderboard);
        }
}

void LeaderboardPanelController::GetLeaderboardTypes() {
    auto manager = Manager();
    if (!manager) return;
    std::weak_ptr<bool> alive = alive_;
    manager->GetLeaderboardTypesFromServer(
        [this, alive, manager] {
            if (!alive.expired()) InstantiateLeaderboardTypes(manager->GetleaderboardTypesList());
        },
        [this, alive] {
            if (!alive.expired()) Propagate(CouldntGetDataFromServerEvent{}, this);
        },
        true, false);
}

// Rebuilds everything from scratch, so views and their rows do not survive a new list of kinds. An
// empty list leaves the page without tabs and with nothing selected.
void LeaderboardPanelController::InstantiateLeaderboardTypes(const std::vector<LeaderboardType>& types) {
    const auto ordered = SortLeaderboardTypesList(types);
    tabs_->DestroyChildren();
    views_->DestroyChildren();
    // These hold plain pointers to the widgets just destroyed and must be emptied before anything
    // walks them.
    leaderboardTabsList_.clear();
    LeaderboardTypeToContentDict.clear();
    selected_.reset();
    for (size_t i = 0; i < ordered.size(); ++i) {
        auto& tab = tabs_->Add<LeaderboardTabController>("Tab" + std::to_string(i));
        tab.Setup(int(i), ordered[i], [this](const LeaderboardType& t) { GetLeaderboardData(t); });
        leaderboardTabsList_.push_back(&tab);
        // The index keeps the widget names distinct when two boards share the same kind name.
        auto& view = views_->Add<LeaderboardContentPerTypeController>(ToString(ordered[i].name) + "View" + std::to_string(i));
        view.SetActive(false);
        LeaderboardTypeToContentDict.emplace_back(ordered[i], &view);
    }
    if (!ordered.empty()) GetLeaderboardData(ordered.back());
}

LeaderboardContentPerTypeController* LeaderboardPanelController::ViewOf(const LeaderboardType& type) const {
    for (const auto& [t, view] : LeaderboardTypeToContentDict)
        if (t == type) return view;
    return nullptr;
}

// The single path for selecting a board, used by tab taps, the first selection and the button for
// the current period.
void LeaderboardPanelController::GetLeaderboardData(const LeaderboardType& type) {
    // Set before the request, because OnRowsLoaded compares each reply with it and the completion
    // may already run during the call.
    selected_ = type;
    for (auto* tab : leaderboardTabsList_) tab->SetSelected(tab->Type() == type);
    // Every view is visited, so the ones being left are hidden and their countdowns stop.
    for (const auto& [t, view] : LeaderboardTypeToContentDict) view->Show(t == type);
    auto manager = Manager();
    if (!manager) return;
    std::weak_ptr<bool> alive = alive_;
    auto complete = [this, alive](const LeaderboardType& t, const LeaderboardResponse& reply) {
        if (!alive.expired()) OnRowsLoaded(t, reply);
    };
    auto fail = [this, alive] {
        if (!alive.expired()) Propagate(CouldntGetDataFromServerEvent{}, this);
    };
    if (type.name == LeaderboardTypeName::Alltime) manager->GetTotalLeaderBoardRowDataFromServer(type, complete, fail);
    else manager->GetLeaderboardRowDataFromServer(type, complete, fail);
    if (auto* view = ViewOf(type)) view->EditInfoBarPerType(type.name);
}

void LeaderboardPanelController::OnRowsLoaded(const LeaderboardType& type, const LeaderboardResponse& reply) {
    // A reply for a tab the player has left is not shown.
    if (!selected_ || !(*selected_ == type)) return;
    auto* view = ViewOf(type);
    if (!view) return;
    // The time left is worked out when the reply is shown. A reset date already past gives a
    // negative span, and the countdown then does not run.
    view->Setup(type.resetDate - Foundation::Utility::GetDateTimeUtc(), type, [this](const LeaderboardType& t) { GetLeaderboardData(t); });
    view->Fill(reply);
    view->SetThisPlayerLeaderboardSingleRow(FindOwnRow(reply, true));
}

}  // namespace Features::LayerThree::Leaderboard
