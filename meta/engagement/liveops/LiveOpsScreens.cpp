/*
 * Drives the live-ops screens from the main page's button to the start of a match. The button
 * passes its event to a LiveOpsController, which fetches the tickets and then opens the main page
 * with callbacks that lead back into the controller for the introduction, tickets, multipliers and
 * matchmaking. The main page fills its board by state: an active event goes through
 * LeaderboardGeneralController and the leaderboard manager, a finished one through the winners
 * request. Replies arrive later, so callbacks that use a view or controller first test a weak copy
 * of its alive_ token.
 */
#include "meta/engagement/liveops/LiveOpsScreens.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "foundation/ApplicationSeams.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/Rewards.h"
#include "meta/economy/WalletServices.h"
#include "net/StaticDataContainer.h"
#include "platform/core/Debug.h"
#include "ui/AudioManager.h"
#include "ui/LoadingOverlay.h"
#include "ui/MetaNavigationEvents.h"
#include "ui/Popup_Guide.h"
#include "ui/Popup_Message.h"

namespace Features::LayerThree::LiveOps {

namespace {

namespace Fields = Foundation::DataFields;
using namespace Platform::Ui;
using Leaderboard::LoadPictureInto;

// May be null, so the callers test the result before opening a popup.
Foundation::GeneralPurposePopupAndStateManager* Popups() { return Foundation::PrimitiveGameManager::PopupAndStateManagerInstance; }

std::shared_ptr<Foundation::DataManager> Data() { return Foundation::ServiceLocator::TryFind<Foundation::DataManager>(); }

// Goes through the data manager when one is registered; otherwise a temporary field loads its
// persisted state and takes the value itself. Read follows the same two paths.
template <class Field, class V>
void Write(const V& value) {
    if (auto d = Data()) {
        d->SetValueForFieldOfType<Field>(value);
        return;
    }
    Field field;
    field.ReadPersistentData();
    field.SetValue(value);
}

// Returns by value, since the fallback field is a local. Both returns must deduce the same type,
// so GetFieldOfType's value and the field's own value have to match.
template <class Field>
auto Read() {
    if (auto d = Data()) return d->GetFieldOfType<Field>().value;
    Field field;
    field.ReadPersistentData();
    return field.value;
}

std::string Lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which the
    // bytes of non-ASCII names can be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

struct Parts {
    int64_t days, hours, minutes, seconds;
};
// Whole seconds are split by remainders: 93784 gives 1 day, 2 hours, 3 minutes and 4 seconds.
// Fractions are cut toward zero, and a negative span gives parts that are zero or negative.
Parts Split(Foundation::TimeSpan span) {
    const int64_t total = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    return {total / 86400, total % 86400 / 3600, total % 3600 / 60, total % 60};
}
// The condition of both countdown loops. It is false for a negative span and also for one shorter
// than a second, as Split has dropped the fraction by then.
bool AnyAboveZero(Foundation::TimeSpan span) {
    const auto p = Split(span);
    return p.days > 0 || p.hours > 0 || p.minutes > 0 || p.seconds > 0;
}

std::string TwoDigits(int64_t v) {
    char buf[24];
    // Two is the minimum width, not the maximum: 5 becomes "05" and 120 days stays "120". The
    // buffer holds the longest 64-bit number with its sign.
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
    return buf;
}

void PlayClick() {
    if (auto audio = Foundation::ServiceLocator::TryFind<AudioManager>()) audio->PlaySound(SoundType::ButtonClick);
}

}  // namespace

// Parts that are zero are left out and seconds are not shown at all, so 1 day and 5 minutes skips
// the hours, and anything below a minute gives an empty text.
std::string GetFormattedTimeSpan(Foundation::TimeSpan span) {
    const auto p = Split(span);
    std::string text;
    if (p.days > 0) text += std::to_string(p.days) + " روز ";
    if (p.hours > 0) text += std::to_string(p.hours) + " ساعت ";
    if (p.minutes > 0) text += std::to_string(p.minutes) + " دقیقه ";
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Unlike GetFormattedTimeSpan it prints all four parts, zeros included: 93784 seconds read
// "01:02:03:04".
std::string FormatCountdown(Foundation::TimeSpan span) {
    const auto p = Split(span);
    return TwoDigits(p.days) + ":" + TwoDigits(p.hours) + ":" + TwoDigits(p.minutes) + ":" + TwoDigits(p.seconds);
}

// ---- the event board ----

LiveOpsLeaderboardContentPerTypeController::LiveOpsLeaderboardContentPerTypeController(std::string name) : Widget(std::move(name)) {
    // The own player's row is a sibling of this container, not a child, so rebuilding the rows
    // doesn't destroy it.
    rows_ = &Add<Widget>("Rows");
    thisPlayer_ = &Add<Leaderboard::LiveOpsLeaderboardSingleRowController>("ThisPlayer");
    thisPlayer_->SetActive(false);
}

void LiveOpsLeaderboardContentPerTypeController::Setup(Foundation::TimeSpan leaderboardtimer, const LeaderboardType& type,
                                                       std::function<void(const LeaderboardType&)> reload) {
    leaderboardTimer_ = leaderboardtimer;
    leaderboardType_ = type;
    // Kept for OnThisPeriodClick, which calls it with the type stored above to load the current
    // period again.
    getLeaderboardDataAction_ = std::move(reload);
}

void LiveOpsLeaderboardContentPerTypeController::SetThisPlayerLeaderboardSingleRow(const LeaderboardRowData& row) { thisPlayer_->Setup(row); }

// Collects the rows first and destroys them afterwards, because removing children while walking
// them by index would shift the ones still to come. The cast spares the banner, which lives in the
// same container.
void LiveOpsLeaderboardContentPerTypeController::DestoryPreviousRowsIfTheyAreActive() {
    std::vector<Widget*> rows;
    for (size_t i = 0; i < rows_->ChildCount(); ++i)
        if (dynamic_cast<Leaderboard::LiveOpsLeaderboardSingleRowController*>(&rows_->Child(i))) rows.push_back(&rows_->Child(i));
    for (auto* r : rows) rows_->DestroyChild(*r);
    // It pointed at one of the rows just destroyed.
    entityInLeaderBoard_ = nullptr;
}

// Rebuilds the whole list in the order given; ranks are taken from the data, not from the
// position. An empty list simply clears the board. If several rows carry the own id, each is
// highlighted and the last one is remembered.
void LiveOpsLeaderboardContentPerTypeController::InstantiateLeaderboardRows(const std::vector<LeaderboardRowData>& rows) {
    DestoryPreviousRowsIfTheyAreActive();
    for (size_t i = 0; i < rows.size(); ++i) {
        auto& row = rows_->Add<Leaderboard::LiveOpsLeaderboardSingleRowController>("Row" + std::to_string(i));
        row.Setup(rows[i]);
        if (Leaderboard::IsOwnPlayerRow(rows[i])) {
            entityInLeaderBoard_ = &row;
            row.SetBackgroundImageHighlighted();
        }
    }
}

// Returns the rows in display order and passes over the banner that shares their container.
std::vector<Leaderboard::LiveOpsLeaderboardSingleRowController*> LiveOpsLeaderboardContentPerTypeController::Rows() const {
    std::vector<Leaderboard::LiveOpsLeaderboardSingleRowController*> out;
    for (size_t i = 0; i < rows_->ChildCount(); ++i)
        if (auto* r = dynamic_cast<Leaderboard::LiveOpsLeaderboardSingleRowController*>(&rows_->Child(i))) out.push_back(r);
    return out;
}

void LiveOpsLeaderboardContentPerTypeController::OnThisPeriodClick() {
    if (getLeaderboardDataAction_) getLeaderboardDataAction_(leaderboardType_);
}

// Shows the previous period by the same steps as a current reply: set up the type, rebuild the
// rows, then fill the own row. Without a leaderboard manager the tap does nothing.
void LiveOpsLeaderboardContentPerTypeController::OnLastPeriodClick() {
    auto manager = Foundation::ServiceLocator::TryFind<Leaderboard::LeaderboardManager>();
    if (!manager) return;
    std::weak_ptr<bool> alive = alive_;
    manager->GetLeaderboardRowDataHistoryFromServer(
        leaderboardType_,
        [this, alive](const LeaderboardType& type, const Leaderboard::LeaderboardResponse& reply) {
            // The view may have been destroyed while the request was running; past this line this
            // is valid again.
            if (alive.expired()) return;
            // Setup takes the action by value, so the member is copied before Setup moves that
            // copy back into it, and the current period can still be reloaded.
            Setup(type.resetDate - Foundation::Utility::GetDateTimeUtc(), type, getLeaderboardDataAction_);
            InstantiateLeaderboardRows(reply.leaderboardRowDatas);
            SetupThisPlayer(reply);
        },
        [this, alive] {
            if (!alive.expired()) Foundation::EventManager::PropagateIfRegistered(CouldntGetDataFromServerEvent{}, this);
        });
}

// Prefers the own row from the list and falls back to the separately sent one when the player is
// not among the listed rows.
LeaderboardRowData LiveOpsLeaderboardContentPerTypeController::TryGetThisPlayerFromData(const Leaderboard::LeaderboardResponse& reply) {
    for (const auto& row : reply.leaderboardRowDatas)
        if (Leaderboard::IsOwnPlayerRow(row)) return row;
    return reply.thisPlayerLeaderboardSingleRowData;
}

void LiveOpsLeaderboardContentPerTypeController::SetupThisPlayer(const Leaderboard::LeaderboardResponse& reply) {
    SetThisPlayerLeaderboardSingleRow(TryGetThisPlayerFromData(reply));
}

void LiveOpsLeaderboardContentPerTypeController::HandleBanner(const std::optional<Leaderboard::LeaderBoardBannerData>& banner) {
    if (!banner || !banner->bannerIsActive) return;
    // The banner is created at the first active one and just refilled after that; it survives the
    // row rebuilds, so it isn't added twice.
    if (!banner_) {
        auto holder = std::make_unique<Leaderboard::LeaderboardBanner>("Banner");
        banner_ = holder.get();
        rows_->Adopt(std::move(holder));
        // First among the rows.
        while (rows_->Child(0).Name() != "Banner") {
            // Moving the front child to the back keeps the rows in order: Row0, Row1, Banner
            // becomes Row1, Banner, Row0 and then Banner, Row0, Row1. The loop ends because the
            // banner was adopted above.
            Widget& first = rows_->Child(0);
            first.SetAsLastSibling();
        }
    }
    banner_->Fill(*banner);
}

// ---- the host ----

LeaderboardGeneralController::LeaderboardGeneralController(std::string name) : Widget(std::move(name)) {
    liveOpsTimer_ = &Add<Text>("LiveOpsTimer");
}

// The running routine holds a raw pointer to this object, so it must be stopped before the object
// goes.
LeaderboardGeneralController::~LeaderboardGeneralController() { Platform::StopAllRoutines(this); }

// The board is created on first use, whether by the delayed load of an active event or by the
// winners of a finished one.
LiveOpsLeaderboardContentPerTypeController& LeaderboardGeneralController::View() {
    if (!content_) content_ = &Add<LiveOpsLeaderboardContentPerTypeController>("Content");
    return *content_;
}

void LeaderboardGeneralController::Setup(const LeaderboardType& type) {
    leaderboardType_ = type;
    // A repeated Setup replaces the earlier routine; otherwise two countdowns would take two
    // seconds off per second.
    Platform::StopAllRoutines(this);
    // The object is passed as a parameter, not captured: parameters are copied into the
    // coroutine's frame, while the captures of this temporary lambda would be gone after the first
    // wait.
    Platform::StartRoutine(this, [](LeaderboardGeneralController* self) -> Platform::Routine {
        co_await Platform::WaitForSeconds(1);
        self->View();
        // Has to come before Countdown, since it sets leaderboardTimer_ before it returns, even
        // though the rows arrive later.
        self->GetLeaderboardData(self->leaderboardType_);
        co_await self->Countdown();
    }(this));
}

void LeaderboardGeneralController::GetLeaderboardData(const LeaderboardType& type) {
    // Set ahead of the manager check, so the countdown runs even when no board can be loaded. A
    // reload sets it again, and a countdown still running goes on from the new value.
    leaderboardTimer_ = type.resetDate - Foundation::Utility::GetDateTimeUtc();
    auto manager = Foundation::ServiceLocator::TryFind<Leaderboard::LeaderboardManager>();
    if (!manager) return;
    std::weak_ptr<bool> alive = alive_;
    manager->GetLeaderboardRowDataFromServer(
        type,
        [this, alive](const LeaderboardType& t, const Leaderboard::LeaderboardResponse& reply) {
            if (alive.expired()) return;
            // Kept for GetCupAmount and GetRank, which answer from the latest reply.
            lastReply_ = reply;
            auto& view = View();
            // Set up before the rows so that the view has the type and the reload action;
            // reloading comes back to this method and goes through the same steps.
            view.Setup(t.resetDate - Foundation::Utility::GetDateTimeUtc(), t, [this](const LeaderboardType& again) { GetLeaderboardData(again); });
            view.InstantiateLeaderboardRows(reply.leaderboardRowDatas);
            view.SetupThisPlayer(reply);
            view.HandleBanner(reply.leaderBoardBannerData);
        },
        [this, alive] {
            if (!alive.expired()) Foundation::EventManager::PropagateIfRegistered(CouldntGetDataFromServerEvent{}, this);
        });
}

// Expects winners already sorted and ranked. It doesn't touch the timer or the own player's row.
void LeaderboardGeneralController::SetupLiveopsWinnersRowDatas(const std::vector<LeaderboardRowData>& winners) {
    View().InstantiateLeaderboardRows(winners);
}

// Takes one second off per tick without reading the clock again. The subtraction comes before the
// text, so 10 seconds first show as 00:00:00:09 and end on 00:00:00:00. A span that is already
// over leaves the text untouched.
Platform::Routine LeaderboardGeneralController::Countdown() {
    while (AnyAboveZero(leaderboardTimer_)) {
        leaderboardTimer_ -= std::chrono::seconds(1);
        liveOpsTimer_->SetText(FormatCountdown(leaderboardTimer_));
        co_await Platform::WaitForSeconds(1);
    }
}

int LeaderboardGeneralController::GetCupAmount() const {
    return lastReply_ ? LiveOpsLeaderboardContentPerTypeController::TryGetThisPlayerFromData(*lastReply_).cupAmount : 0;
}

// Before the first reply the rank is -1, the value the rows treat as no rank.
int LeaderboardGeneralController::GetRank() const { return lastReply_ ? lastReply_->thisPlayerLeaderboardSingleRowData.rank : -1; }

// ---- introduction ----

Popup_LiveOpsIntroduction::Popup_LiveOpsIntroduction(std::string name) : BasePopup(std::move(name)) {
    auto& c = ContentRoot();
    title_ = &c.Add<Text>("Title");
    description_ = &c.Add<Text>("Description");
    bannerImage_ = &c.Add<Image>("BannerImage");
    button_ = &c.Add<Platform::Ui::Button>("CloseButton");
    buttonText_ = &button_->Add<Text>("Text");
    for (Text* t : {title_, description_, buttonText_}) t->rightToLeft = true;
    button_->onClick.AddListener([this] { ClosePopup(); });
}

// Each text falls back on its own, so an event with a name but no description shows its name above
// the default description.
void Popup_LiveOpsIntroduction::Setup(const std::string& title, const std::string& description, const std::string& buttonText,
                                      const std::string& popupBannerUrl) {
    title_->SetText(title.empty() ? Leaderboard::LeaderboardStaticTexts::BannerTitle : title);
    description_->SetText(description.empty() ? Leaderboard::LeaderboardStaticTexts::BannerDescription : description);
    buttonText_->SetText(buttonText.empty() ? Leaderboard::LeaderboardStaticTexts::BannerPopupButtonText : buttonText);
    LoadPictureInto(*bannerImage_, popupBannerUrl);
}

void Popup_LiveOpsIntroduction::ClosePopup() { Close(nullptr, 0.1); }

// ---- main page ----

Popup_LiveOpsMainPage::Popup_LiveOpsMainPage(std::string name) : BasePopup(std::move(name)) {
    auto& c = ContentRoot();
    bannerImage_ = &c.Add<Image>("Banner");
    entryCostCount_ = &c.Add<Text>("EntryCostCount");
    starCount_ = &c.Add<Text>("StarCount");
    ticketCount_ = &c.Add<Text>("TicketCount");
    ticketsButton_ = &c.Add<Platform::Ui::Button>("TicketsButton");
    ticketsButton_->Add<Text>("Text", "بلیت ها").rightToLeft = true;
    multiplierButton_ = &c.Add<Platform::Ui::Button>("MultiplierButton");
    multiplierButton_->Add<Text>("Text", "ضریب ها").rightToLeft = true;
    closeButton_ = &c.Add<Platform::Ui::Button>("CloseButton");
    // One footer per event state; Setup shows one and hides the other two. The start button sits
    // inside the active footer and so disappears with it for upcoming and finished events.
    upcomingFooter_ = &c.Add<Widget>("UpcomingFooter");
    upcomingDescriptionText_ = &upcomingFooter_->Add<Text>("UpcomingDescription");
    upcomingDescriptionText_->rightToLeft = true;
    upcomingTimer_ = &upcomingFooter_->Add<Text>("UpcomingTimer");
    upcomingTimer_->rightToLeft = true;
    activeFooter_ = &c.Add<Widget>("ActiveFooter");
    startButton_ = &activeFooter_->Add<Platform::Ui::Button>("StartButton");
    startButton_->Add<Text>("Text", "شروع بازی").rightToLeft = true;
    finishFooter_ = &c.Add<Widget>("FinishFooter");
    finishFooter_->Add<Text>("Text", "رویداد به پایان رسید").rightToLeft = true;
    leaderboardGeneral_ = &c.Add<LeaderboardGeneralController>("LeaderboardGeneral");
    // The buttons call member methods that look up the stored callbacks at the tap, which lets
    // them be wired before Setup has delivered any.
    startButton_->onClick.AddListener([this] { OnClickStartMatchMaking(); });
    ticketsButton_->onClick.AddListener([this] { OnTicketsButtonPressed(); });
    multiplierButton_->onClick.AddListener([this] { OnMultiplierButtonPressed(); });
    closeButton_->onClick.AddListener([this] { ClosePopup(); });
}

// Stores the callbacks, shows the footer of the event's state and starts that state's data: a
// timer, the live board or the winners. Banner, stars and ticket count are common to all three
// states.
void Popup_LiveOpsMainPage::Setup(const std::string& bannerUrl, int ticketCount, const LeaderboardType& leaderboardType, Action closeAction,
                                  Action onSetupComplete, Action onStartMatchMaking, Action onShowTickets, Action onMultiplierPressed,
                                  int entryCost, LiveOpsState liveOpsState, const std::string& upcomingDescription,
                                  Foundation::DateTime startTime, int liveopsID) {
    closeAction_ = std::move(closeAction);
    onStartMatchMaking_ = std::move(onStartMatchMaking);
    onShowTickets_ = std::move(onShowTickets);
    onMultiplierPressed_ = std::move(onMultiplierPressed);
    liveOpsState_ = liveOpsState;
    entryCostCount_->SetText(std::to_string(entryCost) + "x");
    upcomingDescription_ = upcomingDescription;
    startTime_ = startTime;
    liveOpsID_ = liveopsID;
    switch (liveOpsState) {
        case LiveOpsState::Upcoming:
            finishFooter_->SetActive(false);
            activeFooter_->SetActive(false);
            upcomingFooter_->SetActive(true);
            upcomingTimeSpan_ = startTime_ - Foundation::Utility::GetDateTimeUtc();
            upcomingDescriptionText_->SetText(upcomingDescription_);
            // Setting the page up again must not leave an earlier timer running on the same span.
            Platform::StopAllRoutines(this);
            Platform::StartRoutine(this, UpdateUpcomingTimer());
            break;
        case LiveOpsState::Active:
            // Only the active state loads the live board; the load itself begins after the host's
            // one-second wait.
            leaderboardGeneral_->Setup(leaderboardType);
            finishFooter_->SetActive(false);
            activeFooter_->SetActive(true);
            upcomingFooter_->SetActive(false);
            break;
        case LiveOpsState::Finished: {
            auto request = std::make_shared<AllLiveOpsWinners::GetAllLiveOpsWinnersRequest>(liveopsID);
            request->SetHandleError(false);
            std::weak_ptr<bool> alive = alive_;
            request->SendRequest(
                [this, alive](const GetAllLiveOpsWinnersResponse& reply) {
                    if (alive.expired()) return;
                    // A copy, because the reply is const and the sort reorders the rows in place.
                    // If the request fails, the board is left as it was.
                    auto winners = reply.GetLiveOpsWinners();
                    SortLiveOpsWinners(winners);
                    leaderboardGeneral_->SetupLiveopsWinnersRowDatas(winners);
                },
                [](const std::string&) {});
            finishFooter_->SetActive(true);
            activeFooter_->SetActive(false);
            upcomingFooter_->SetActive(false);
            break;
        }
    }
    LoadPictureInto(*bannerImage_, bannerUrl);
    GetStarAmount();
    ticketCount_->SetText(std::to_string(ticketCount));
    // Runs last, when the page is filled; the controller uses it to open the introduction.
    if (onSetupComplete) onSetupComplete();
}

// Ticks like LeaderboardGeneralController::Countdown, but the text has no seconds: 90 seconds read
// as one minute until 60 remain, and the text is empty after that.
Platform::Routine Popup_LiveOpsMainPage::UpdateUpcomingTimer() {
    while (AnyAboveZero(upcomingTimeSpan_)) {
        upcomingTimeSpan_ -= std::chrono::seconds(1);
        upcomingTimer_->SetText(GetFormattedTimeSpan(upcomingTimeSpan_));
        co_await Platform::WaitForSeconds(1);
    }
}

// Refreshes the inventory first and reads the wallet in the success callback, so the count shown
// reflects the refresh. A missing service, a failed request or a wallet without a star currency
// all show 0.
void Popup_LiveOpsMainPage::GetStarAmount() {
    auto refresh = Foundation::ServiceLocator::TryFind<Foundation::WalletDataGetterRequestService>();
    if (!refresh) {
        starCount_->SetText("0");
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    refresh->SendInventoryDataGetterRequest(
        [this, alive] {
            if (alive.expired()) return;
            int64_t stars = 0;
            if (auto wallet = Foundation::ServiceLocator::TryFind<Features::Economy::WalletInitializerService>())
                for (const auto& c : wallet->Currencies())
                    if (Lower(c.name) == "star") {
                        // The first currency whose name matches, whatever its case, is taken.
                        stars = c.amount;
                        break;
                    }
            starCount_->SetText(std::to_string(stars));
        },
        [this, alive] {
            if (!alive.expired()) starCount_->SetText("0");
        });
}

void Popup_LiveOpsMainPage::SortLiveOpsWinners(std::vector<LeaderboardRowData>& rows) {
    // Highest cups first, and the stable sort keeps tied players in reply order. The comparison
    // must stay strict, as the sort is undefined with one that holds for equal rows.
    std::stable_sort(rows.begin(), rows.end(), [](const LeaderboardRowData& a, const LeaderboardRowData& b) { return a.cupAmount > b.cupAmount; });
    // Ranks are plain positions and ties don't share one: cups 50, 80, 80 become 80, 80, 50 with
    // ranks 1, 2, 3.
    for (size_t i = 0; i < rows.size(); ++i) rows[i].rank = int(i) + 1;
}

void Popup_LiveOpsMainPage::ClosePopup() { Close(closeAction_, 0.1); }

// Closes with the matchmaking action in place of closeAction_, so starting a match doesn't run the
// normal close callback.
void Popup_LiveOpsMainPage::OnClickStartMatchMaking() { Close(onStartMatchMaking_, 0.1); }

// Leaves the page open, as the tickets button does, so that the popup can open over it.
void Popup_LiveOpsMainPage::OnMultiplierButtonPressed() {
    if (onMultiplierPressed_) onMultiplierPressed_();
}

void Popup_LiveOpsMainPage::OnTicketsButtonPressed() {
    PlayClick();
    if (onShowTickets_) onShowTickets_();
}

// ---- tickets ----

Popup_LiveOpsTickets::Popup_LiveOpsTickets(std::string name) : BasePopup(std::move(name)) {
    auto& c = ContentRoot();
    c.Add<Text>("Title", "بلیت های شما").rightToLeft = true;
    bannerImage_ = &c.Add<Image>("Banner");
    ticketsScrollContent_ = &c.Add<Widget>("Tickets");
    footer_ = &c.Add<Platform::Ui::Button>("Footer");
    // This text stays when the event brings no link text of its own.
    linkText_ = &footer_->Add<Text>("LinkText", "صفحه ما");
    linkText_->rightToLeft = true;
    instaIcon_ = &footer_->Add<Image>("InstaIcon", "insta_icon");
    auto& intro = c.Add<Platform::Ui::Button>("IntroductionButton");
    intro.Add<Text>("Text", "راهنما").rightToLeft = true;
    auto& close = c.Add<Platform::Ui::Button>("CloseButton");
    footer_->onClick.AddListener([this] { OpenInstagramURL(); });
    intro.onClick.AddListener([this] { OpenTicketIntroductionPopup(); });
    close.onClick.AddListener([this] { ClosePopup(); });
}

void Popup_LiveOpsTickets::Setup(const std::vector<LiveOpsTicketData>& tickets, const std::string& linkText, const std::string& linkURL,
                                 const std::string& bannerLinkURL, std::function<void()> ticketPopupCallback) {
    linkURL_ = linkURL;
    tickets_ = tickets;
    openTicketIntroductionCallback_ = std::move(ticketPopupCallback);
    if (!linkText.empty()) linkText_->SetText(linkText);
    // Clears the tickets of an earlier Setup, so the list isn't doubled and the names Ticket0,
    // Ticket1 and so on stay unique.
    ticketsScrollContent_->DestroyChildren();
    for (size_t i = 0; i < tickets_.size(); ++i)
        ticketsScrollContent_->Add<TicketSingleObject>("Ticket" + std::to_string(i)).SetTicketText(tickets_[i].ticket);
    LoadPictureInto(*bannerImage_, bannerLinkURL);
    // Without a link the footer keeps its text but loses the icon and no longer reacts to taps.
    if (linkURL_.empty()) {
        instaIcon_->SetActive(false);
        canOpenFooterURL_ = false;
    }
}

std::vector<TicketSingleObject*> Popup_LiveOpsTickets::Tickets() const {
    std::vector<TicketSingleObject*> out;
    for (size_t i = 0; i < ticketsScrollContent_->ChildCount(); ++i)
        if (auto* t = dynamic_cast<TicketSingleObject*>(&ticketsScrollContent_->Child(i))) out.push_back(t);
    return out;
}

void Popup_LiveOpsTickets::OpenInstagramURL() {
    if (canOpenFooterURL_ && !linkURL_.empty()) Features::Economy::Rewards::LinkOpener::Open(linkURL_);
}

void Popup_LiveOpsTickets::OpenTicketIntroductionPopup() {
    if (openTicketIntroductionCallback_) openTicketIntroductionCallback_();
}

void Popup_LiveOpsTickets::ClosePopup() { Close(nullptr, 0.1); }

// ---- multipliers ----

LiveOpsMultiplierSingle::LiveOpsMultiplierSingle(std::string name) : Widget(std::move(name)) {
    button_ = &Add<Platform::Ui::Button>("Button");
    // Rows start deselected, so no multiplier is marked until the first tap.
    buttonImage_ = &button_->Add<Image>("Image", DeselectedSprite);
    price_ = &Add<Text>("Price");
    coin_ = &Add<Text>("RewardCoin");
    star_ = &Add<Text>("RewardStar");
    multiplier_ = &Add<Text>("Multiplier");
    button_->onClick.AddListener([this] { OnClickMultiplierButton(); });
}

void LiveOpsMultiplierSingle::Setup(const LiveOpsMultiplierSingleDto& dto) {
    // The copied record also holds a plain pointer back to the popup, which therefore has to
    // outlive the row.
    fields_ = dto;
    SetTexts();
}

void LiveOpsMultiplierSingle::SetTexts() {
    price_->SetText(std::to_string(fields_.PriceAmount));
    coin_->SetText(std::to_string(fields_.RewardCoinAmount));
    star_->SetText(std::to_string(fields_.RewardStarAmount));
    multiplier_->SetText("x" + std::to_string(fields_.MultiplierAmount));
}

void LiveOpsMultiplierSingle::SetSelected() { buttonImage_->spriteId = SelectedSprite; }
void LiveOpsMultiplierSingle::SetDeselected() { buttonImage_->spriteId = DeselectedSprite; }

void LiveOpsMultiplierSingle::OnClickMultiplierButton() {
    // Reports the row's position in the list, not the server's id; the popup finds the id from the
    // position.
    if (fields_.PopupLiveOpsMultiplier) fields_.PopupLiveOpsMultiplier->OnSelectMultiplier(fields_.Order);
}

Popup_LiveopsMultiplier::Popup_LiveopsMultiplier(std::string name) : BasePopup(std::move(name)) {
    auto& c = ContentRoot();
    multiplierScrollContent_ = &c.Add<Widget>("Multipliers");
    submit_ = &c.Add<Platform::Ui::Button>("SubmitButton");
    submit_->Add<Text>("Text", "تایید").rightToLeft = true;
    cancel_ = &c.Add<Platform::Ui::Button>("CancelButton");
    cancel_->Add<Text>("Text", "انصراف").rightToLeft = true;
    // The selection is only shown: nothing sends it.
    submit_->onClick.AddListener([this] { ClosePopup(); });
    cancel_->onClick.AddListener([this] { ClosePopup(); });
}

// Gives the index of the first winner item with that name, ignoring case, or -1. With the items
// Star and Coin, "coin" gives 1.
int Popup_LiveopsMultiplier::DetectItem(const MatchJoinFlow::MatchTypeData& matchTypeData, const std::string& currencyName) {
    const auto& items = matchTypeData.WinnerPackage.Items;
    const std::string wanted = Lower(currencyName);
    for (size_t i = 0; i < items.size(); ++i)
        if (Lower(items[i].Currency.Name) == wanted) return int(i);
    return -1;
}

// Needs both item indexes from Setup. An index of -1 would turn into a huge size_t and make at()
// throw, which is why Setup stops before calling this when an item is missing.
LiveOpsMultiplierSingleDto Popup_LiveopsMultiplier::GetLiveOpsMultiplierSingleDto(int order, const LiveOpsCoefficientsData& offer,
                                                                                   const MatchJoinFlow::MatchTypeData& matchTypeData) {
    const int entry = matchTypeData.EntryCost.Amount;
    const auto& items = matchTypeData.WinnerPackage.Items;
    const int coin = items.at(size_t(winnerPackageCoinItemId_)).Amount;
    const int star = items.at(size_t(winnerPackageStarItemId_)).Amount;
    // 32-bit arithmetic, wrapping as the shown numbers always have.
    auto mul = [](int a, int b) { return int(uint32_t(a) * uint32_t(b)); };
    LiveOpsMultiplierSingleDto d;
    d.PopupLiveOpsMultiplier = this;
    d.Order = order;
    d.ID = offer.Id;
    d.PriceAmount = mul(offer.Cost, entry);
    // The price plus the winnings. With an entry of 100 and a coin prize of 150, an offer with
    // cost 2 and reward 3 costs 200 and shows 200 + 450 = 650. The sum is unsigned too, since two
    // values that fit an int can overflow when added.
    d.RewardCoinAmount = int(uint32_t(mul(offer.Cost, entry)) + uint32_t(mul(offer.Reward, coin)));
    d.RewardStarAmount = mul(offer.SpecialCurrency, star);
    d.MultiplierAmount = offer.CoefficientMultiplier;
    return d;
}

void Popup_LiveopsMultiplier::Setup(const std::vector<LiveOpsCoefficientsData>& coefficientsDatas,
                                    const MatchJoinFlow::MatchTypeData& matchTypeData) {
    winnerPackageCoinItemId_ = DetectItem(matchTypeData, "Coin");
    winnerPackageStarItemId_ = DetectItem(matchTypeData, "star");
    // Without both items no reward can be worked out, so no offer is listed at all.
    if (winnerPackageCoinItemId_ < 0 || winnerPackageStarItemId_ < 0) {
        Platform::Debug::LogError("Winner package items could not be found");
        return;
    }
    for (size_t i = 0; i < coefficientsDatas.size(); ++i) {
        auto& row = multiplierScrollContent_->Add<LiveOpsMultiplierSingle>("Offer" + std::to_string(i));
        row.Setup(GetLiveOpsMultiplierSingleDto(int(i), coefficientsDatas[i], matchTypeData));
        // The position in this list must equal the Order given to the row, because
        // OnSelectMultiplier compares the two. Order starts at 0 on every call while rows are
        // appended, so Setup expects a newly opened popup.
        liveOpsMultiplierSingles_.push_back(&row);
    }
}

// Works like a radio group: the row at this position is selected and all others are cleared. An
// order that matches no row clears them all and keeps the last stored id.
void Popup_LiveopsMultiplier::OnSelectMultiplier(int order) {
    for (size_t i = 0; i < liveOpsMultiplierSingles_.size(); ++i) {
        if (int(i) == order) {
            liveOpsMultiplierSingles_[i]->SetSelected();
            currentSelectedCoeffientsDatas_ = liveOpsMultiplierSingles_[i]->GetId();
        } else {
            liveOpsMultiplierSingles_[i]->SetDeselected();
        }
    }
}

void Popup_LiveopsMultiplier::ClosePopup() { Close(nullptr, 0.1); }

// ---- controller ----

bool LiveOpsController::Setup(const LiveOpsElement& liveOpsInfo, std::function<void()> startMatchmakingCallback, int leaderboardOrder) {
    // The event and the callback are stored before the order is checked, so a refused Setup still
    // replaces them but leaves the leaderboard type name as it was.
    liveOpsInfo_ = liveOpsInfo;
    startMatchmakingCallback_ = std::move(startMatchmakingCallback);
    if (leaderboardOrder < 0 || leaderboardOrder >= MaxConcurrentEvents) {
        Platform::Debug::LogWarning("How many concurrent LiveOps, man?! Limit is 5!");
        return false;
    }
    // The order selects one of a run of leaderboard types: order 0 takes the value 5, order 1 the
    // value 6, and so on. This is why it has to stay within the limit checked above.
    leaderboardTypeName_ = LeaderboardTypeName(5 + leaderboardOrder);
    return true;
}

// Describes the event's board in the form the leaderboard manager takes. Type and instance share
// the event's single leaderboard id, and the board's size is the match type's player limit.
LeaderboardType LiveOpsController::BuildLeaderboardType() const {
    LeaderboardType t;
    t.typeId = liveOpsInfo_.LeaderboardData.Id;
    t.leaderboardInstanceId = liveOpsInfo_.LeaderboardData.Id;
    t.name = leaderboardTypeName_;
    t.size = liveOpsInfo_.MatchTypeData.MaxPlayer;
    t.sortingKey = liveOpsInfo_.LeaderboardData.SortingKey;
    // The board counts down to this date, so it closes when the event ends.
    t.resetDate = liveOpsInfo_.EndInstant();
    // Holds the duration to the same range EndInstant uses: a negative one becomes 0 and one
    // beyond the maximum is cut to it.
    t.resetTimeSpan = std::chrono::seconds(std::max<int64_t>(0, std::min(liveOpsInfo_.Duration, Foundation::Utility::MaxUnixSeconds())));
    return t;
}

void LiveOpsController::ShowMainPopup() {
    const auto& s = liveOpsInfo_.Config.SponsorData;
    Platform::Debug::Log("liveops: " + s.Description + " " + s.LinkUrl + " " + s.ImageUrl);
    std::weak_ptr<bool> alive = alive_;
    // The tickets come first because the page shows their number and hands the list to the tickets
    // popup. If they can't be fetched, the page doesn't open and GetTickets shows a message
    // instead.
    GetTickets([this, alive](std::vector<LiveOpsTicketData> tickets) {
        if (alive.expired()) return;
        auto* popups = Popups();
        if (!popups) return;
        auto* page = popups->OpenPopup<Popup_LiveOpsMainPage>();
        if (!page) return;
        // There is no close action, and the introduction opens each time the page has been set up.
        // The page's callbacks hold a plain this, so the controller must outlive the open page.
        page->Setup(liveOpsInfo_.Config.BannerLink, int(tickets.size()), BuildLeaderboardType(), nullptr, [this] { ShowIntroductionPopup(); },
                    [this] { StartMatchmaking(); }, [this, tickets] { ShowTicketsPopup(tickets); }, [this] { ShowMultiplierPopup(); },
                    liveOpsInfo_.MatchTypeData.EntryCost.Amount, liveOpsInfo_.LiveOpsState, liveOpsInfo_.IntroDescription,
                    liveOpsInfo_.StartInstant(), liveOpsInfo_.ID);
    });
}

// Covers the screen with the loading overlay until the reply arrives. doneAction runs on success
// only; a failure ends in the message popup.
void LiveOpsController::GetTickets(std::function<void(std::vector<LiveOpsTicketData>)> doneAction) {
    auto overlay = LoadingOverlay::Find();
    // Zero stands for no overlay, and hide skips it.
    const auto token = overlay ? overlay->StartShowingLoadingOverlay("") : LoadingOverlay::HolderToken(0);
    std::weak_ptr<LoadingOverlay> weak = overlay;
    // Called first in both outcomes, as the overlay would otherwise stay up. The weak pointer
    // keeps the pending request from holding the overlay alive.
    auto hide = [weak, token] {
        if (auto o = weak.lock(); o && token) o->StopShowingLoadingOverlay(token);
    };
    auto request = std::make_shared<SpecificLiveOpsEvent::GetSpecificLiveOpsTicketsRequest>(std::to_string(liveOpsInfo_.ID));
    request->SetHandleError(false);
    request->SendRequest(
        [hide, doneAction](const GetSpecificLiveOpsTicketsResponse& reply) {
            hide();
            if (doneAction) doneAction(reply.GetTickets());
        },
        [hide](const std::string&) {
            hide();
            if (auto* popups = Popups())
                if (auto* p = popups->OpenPopup<Popup_Message>()) {
                    p->Setup("خطا در جمع اوری داده ها", "خطایی در جمع اوری داده ها از سرور رخ داده است");
                    p->TitleText().SetText("خطا در جمع اوری داده ها");
                }
        });
}

void LiveOpsController::ShowIntroductionPopup() {
    if (auto* popups = Popups())
        if (auto* p = popups->OpenPopup<Popup_LiveOpsIntroduction>())
            p->Setup(liveOpsInfo_.Name, liveOpsInfo_.IntroDescription, "بستن", liveOpsInfo_.IntroBannerLink);
}

void LiveOpsController::ShowIntroductionPopupOneOff() {
    const std::string stored = Read<Fields::LiveOpsShownPopupIds>();
    const std::string id = std::to_string(liveOpsInfo_.ID);
    // The stored value is a comma-separated list of event ids. Whole parts are compared, so event
    // 1 isn't taken as shown because 12 is in the list.
    std::stringstream parts(stored);
    for (std::string part; std::getline(parts, part, ',');)
        if (part == id) return;
    ShowIntroductionPopup();
    // From an empty store the first write gives ",7" and the next ",7,12". The empty part at the
    // front does no harm, as it can't equal an id.
    Write<Fields::LiveOpsShownPopupIds>(stored + "," + id);
}

void LiveOpsController::ShowTicketsPopup(const std::vector<LiveOpsTicketData>& tickets) {
    if (auto* popups = Popups())
        if (auto* p = popups->OpenPopup<Popup_LiveOpsTickets>())
            p->Setup(tickets, liveOpsInfo_.Config.LinkText, liveOpsInfo_.Config.LinkUrl, liveOpsInfo_.Config.BannerLinkUrl,
                     [this] { ShowTicketIntroductionPopup(); });
}

void LiveOpsController::ShowTicketIntroductionPopup() {
    if (auto* popups = Popups())
        if (auto* p = popups->OpenPopup<Popup_Guide>()) p->Setup("", liveOpsInfo_.IntroDescription);
}

void LiveOpsController::ShowMultiplierPopup() {
    if (auto* popups = Popups())
        if (auto* p = popups->OpenPopup<Popup_LiveopsMultiplier>()) p->Setup(liveOpsInfo_.Coefficients, liveOpsInfo_.MatchTypeData);
}

void LiveOpsController::StartMatchmaking() {
    Platform::Debug::Log("setting matchType to " + std::to_string(liveOpsInfo_.MatchTypeData.Id));
    // The match type, its name and the seed are all set before the callback runs, so that what it
    // starts finds this event's values.
    Write<Fields::MatchTypeID>(int64_t(liveOpsInfo_.MatchTypeData.Id));
    Write<Fields::DesiredMatchTypeName>(std::string("LiveOps"));
    try {
        // The seed follows from the event alone: event 42 gives 4200, the same on every device. A
        // seed that is refused as out of range is logged, and the match still starts.
        EssentialServices::Network::StaticDataContainer::SetNakamaMatchmakingSeed(liveOpsInfo_.GenerateMatchMakingSeed());
    } catch (const std::out_of_range& e) {
        Platform::Debug::LogError(std::string("[LiveOps]: ") + e.what());
    }
    if (startMatchmakingCallback_) startMatchmakingCallback_();
}

// ---- the main page's button ----

LiveOpsButtonController::LiveOpsButtonController(std::string name) : Widget(std::move(name)) {
    // The default picture, which stays when the event has no icon address.
    icon_ = &Add<Image>("Icon", "liveops_icon");
    text_ = &Add<Text>("Label");
    text_->rightToLeft = true;
}

// Fills the button and passes the event on to its controller. The result is the controller's:
// false when eventOrder is outside the limit, though icon and name are set by then.
bool LiveOpsButtonController::Setup(const LiveOpsElement& liveOpsInfo, std::function<void()> startMatchmakingCallback, int eventOrder) {
    liveOpsInfo_ = liveOpsInfo;
    if (CheckLiveOpsImageUrlNotNullOrEmpty()) {
        try {
            LoadPictureInto(*icon_, liveOpsInfo_.Config.IconUrl);
        } catch (const std::exception& e) {
            Platform::Debug::LogError(std::string("[LiveOps Image Loader failed] ") + e.what());
        }
    }
    eventId_ = liveOpsInfo_.ID;
    text_->SetText(liveOpsInfo_.Name);
    return liveOpsController_.Setup(liveOpsInfo_, std::move(startMatchmakingCallback), eventOrder);
}

// Fetches the tickets anew on every tap, so the page's ticket count is current.
void LiveOpsButtonController::OpenLiveOpsEvent() { liveOpsController_.ShowMainPopup(); }

// Belongs to no object, so there is no alive check here: callers whose callbacks touch a screen
// have to make sure it still exists. Either callback may be empty.
void FetchMainPageEvents(std::function<void(std::vector<LiveOpsElement>)> onSuccess, std::function<void()> onFail) {
    auto request = std::make_shared<AllLiveOpsEvents::GetAllLiveOpsEventsRequest>();
    request->SetHandleError(false);
    request->SendRequest(
        [onSuccess](const GetAllLiveOpsEventsResponse& reply) {
            auto events = reply.GetLiveOpsEvents();
            // Keeps the first events in reply order. The cut uses the controller's own limit, so
            // each remaining position is an order LiveOpsController::Setup accepts.
            if (events.size() > size_t(LiveOpsController::MaxConcurrentEvents)) {
                Platform::Debug::LogWarning("How many concurrent LiveOps, man?! Limit is 5! " + std::to_string(events.size()) +
                                            " events; the first 5 are shown");
                events.resize(size_t(LiveOpsController::MaxConcurrentEvents));
            }
            if (onSuccess) onSuccess(events);
        },
        [onFail](const std::string&) {
            if (onFail) onFail();
        });
}

}  // namespace Features::LayerThree::LiveOps
