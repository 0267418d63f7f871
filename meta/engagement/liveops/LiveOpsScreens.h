/*
 * An event enters as a LiveOpsElement through the main-page button, whose Setup feeds the
 * controller it holds by value. The controller opens the popups, and these hand user actions back
 * through stored callbacks, so they need no knowledge of the controller. The event's main page
 * hosts a board widget, which keeps the last reply and owns the countdown, while a content view
 * below it holds the rows. Widgets keep plain pointers to their children. Each Setup must run
 * before the accessors mean anything, since the fields start at zero, null or empty.
 */
#pragma once
// The live-ops screens: an event's button on the main page and its controller, the event's
// main page by state (countdown to the start, the live board, or the winners), the
// introduction, the ticket list and the multiplier offers, and the event board's content.
//
// Times are UTC instants against the server-corrected clock, so every device counts the same
// time to an event's start or end.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "meta/engagement/leaderboard/LeaderboardBanner.h"
#include "meta/engagement/leaderboard/LeaderboardManager.h"
#include "meta/engagement/leaderboard/LeaderboardRows.h"
#include "meta/engagement/liveops/LiveOpsData.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/BasePopup.h"

namespace Features::LayerThree::LiveOps {

using Leaderboard::LeaderboardRowData;
using Leaderboard::LeaderboardType;
using Leaderboard::LeaderboardTypeName;

// "{d} روز {h} ساعت {m} دقیقه", each part only when above zero; seconds never show.
std::string GetFormattedTimeSpan(Foundation::TimeSpan span);
// "dd:hh:mm:ss".
std::string FormatCountdown(Foundation::TimeSpan span);

// ---- the event board ----

//   <view>/Rows/Row{i}, <view>/ThisPlayer, <view>/Rows/Banner
class LiveOpsLeaderboardContentPerTypeController : public Platform::Ui::Widget {
public:
    // rows_ and thisPlayer_ have no default value, so the constructor has to set both;
    // ThisPlayerRow() dereferences its pointer without a check.
    explicit LiveOpsLeaderboardContentPerTypeController(std::string name);
    // reload has the same signature as LeaderboardGeneralController::GetLeaderboardData, so this
    // view can ask for another board without knowing its host.
    void Setup(Foundation::TimeSpan leaderboardtimer, const LeaderboardType& type, std::function<void(const LeaderboardType&)> reload);
    void SetThisPlayerLeaderboardSingleRow(const LeaderboardRowData& row);
    void InstantiateLeaderboardRows(const std::vector<LeaderboardRowData>& rows);
    // entityInLeaderBoard_ points at one of the listed rows, so code that removes the rows must
    // also reset it to null, or the pin's target would dangle.
    void DestoryPreviousRowsIfTheyAreActive();
    void OnThisPeriodClick();
    void OnLastPeriodClick();
    // The own row: the listed row with the stored player id, else the reply's own row.
    void SetupThisPlayer(const Leaderboard::LeaderboardResponse& reply);
    // Returns a row by value, so the result does not point into the reply and can be kept after
    // the reply is gone.
    static LeaderboardRowData TryGetThisPlayerFromData(const Leaderboard::LeaderboardResponse& reply);
    // An empty optional means that the reply brought no banner, which is a normal case and not an
    // error.
    void HandleBanner(const std::optional<Leaderboard::LeaderBoardBannerData>& banner);

    // Builds a new vector on every call. The pointers in it do not own the rows and go stale when
    // the list is rebuilt, so fetch them again after a reload.
    std::vector<Leaderboard::LiveOpsLeaderboardSingleRowController*> Rows() const;
    Leaderboard::LiveOpsLeaderboardSingleRowController& ThisPlayerRow() const { return *thisPlayer_; }
    // The own row inside the list (the pin's target), or null.
    Leaderboard::LiveOpsLeaderboardSingleRowController* EntityInLeaderBoard() const { return entityInLeaderBoard_; }
    // Null until a banner has been created; callers must check.
    Leaderboard::LeaderboardBanner* Banner() const { return banner_; }
    Foundation::TimeSpan Timer() const { return leaderboardTimer_; }

private:
    Foundation::TimeSpan leaderboardTimer_{};
    LeaderboardType leaderboardType_;
    // Empty until it is set. Calling an empty std::function throws std::bad_function_call.
    std::function<void(const LeaderboardType&)> getLeaderboardDataAction_;
    Platform::Ui::Widget* rows_;
    Leaderboard::LiveOpsLeaderboardSingleRowController* thisPlayer_;
    Leaderboard::LiveOpsLeaderboardSingleRowController* entityInLeaderBoard_ = nullptr;
    Leaderboard::LeaderboardBanner* banner_ = nullptr;
    // Liveness token for deferred callbacks. A std::weak_ptr to it expires with this widget, which
    // a captured this cannot show. A callback that keeps a shared_ptr copy instead would hold the
    // token alive and defeat the test.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Hosts one event's board inside its main page.
//
//   <host>/LiveOpsTimer, <host>/Content (the board, once set up)
class LeaderboardGeneralController : public Platform::Ui::Widget {
public:
    explicit LeaderboardGeneralController(std::string name);
    ~LeaderboardGeneralController() override;
    // After one second: the board of `type` and its countdown.
    void Setup(const LeaderboardType& type);
    // Matches the reload callback of the content view, so a period change there can come back here
    // for fresh data.
    void GetLeaderboardData(const LeaderboardType& type);
    // The rows are const here, so sorting has to come first, through
    // Popup_LiveOpsMainPage::SortLiveOpsWinners. Scores 50, 80, 80 come out of it as 80, 80, 50
    // with ranks 1, 2, 3, the two equal rows keeping their reply order.
    void SetupLiveopsWinnersRowDatas(const std::vector<LeaderboardRowData>& winners);
    // From this board's own last reply.
    int GetCupAmount() const;
    // lastReply_ is empty until a reply is stored, so neither the rank nor the cup amount is
    // meaningful before then.
    int GetRank() const;

    // Null until the board is set up, unlike the reference that View() gives to the class's own
    // code.
    LiveOpsLeaderboardContentPerTypeController* ContentView() const { return content_; }
    Platform::Ui::Text& LiveOpsTimer() const { return *liveOpsTimer_; }

private:
    // content_ starts null, so this has to make sure the view exists before it returns a
    // reference.
    LiveOpsLeaderboardContentPerTypeController& View();
    Platform::Routine Countdown();

    Platform::Ui::Text* liveOpsTimer_;
    LiveOpsLeaderboardContentPerTypeController* content_ = nullptr;
    LeaderboardType leaderboardType_;
    // Time left on the board. A span of 1 day, 2 hours, 3 minutes and 4 seconds reads
    // "01:02:03:04" in the FormatCountdown layout.
    Foundation::TimeSpan leaderboardTimer_{};
    // Optional, so that "no reply yet" stays distinct from a reply without rows.
    std::optional<Leaderboard::LeaderboardResponse> lastReply_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// ---- popups ----

class Popup_LiveOpsIntroduction : public BasePopup {
public:
    explicit Popup_LiveOpsIntroduction(std::string name = "Popup_LiveOpsIntroduction");
    void Setup(const std::string& title, const std::string& description, const std::string& buttonText, const std::string& popupBannerUrl);
    void ClosePopup();
    Platform::Ui::Text& Title() const { return *title_; }
    Platform::Ui::Text& Description() const { return *description_; }
    Platform::Ui::Text& ButtonText() const { return *buttonText_; }
    Platform::Ui::Button& CloseButton() const { return *button_; }

private:
    // None of these pointers has a default value; the constructor must fill them before the
    // accessors above are used.
    Platform::Ui::Text *title_, *description_, *buttonText_;
    Platform::Ui::Image* bannerImage_;
    Platform::Ui::Button* button_;
};

//   Content/Banner, Content/EntryCostCount, Content/StarCount, Content/TicketCount,
//   Content/TicketsButton, Content/MultiplierButton, Content/CloseButton,
//   Content/UpcomingFooter/{UpcomingDescription, UpcomingTimer},
//   Content/ActiveFooter/StartButton, Content/FinishFooter, Content/LeaderboardGeneral
class Popup_LiveOpsMainPage : public BasePopup {
public:
    using Action = std::function<void()>;
    explicit Popup_LiveOpsMainPage(std::string name = "Popup_LiveOpsMainPage");
    // The five actions share one type, so the compiler will not notice two of them swapped; keep
    // the order exact. onSetupComplete is the one without a member to hold it, so later clicks
    // cannot reach it. liveOpsState decides which of the three footers applies, and
    // upcomingDescription and startTime serve the upcoming one.
    void Setup(const std::string& bannerUrl, int ticketCount, const LeaderboardType& leaderboardType, Action closeAction,
               Action onSetupComplete, Action onStartMatchMaking, Action onShowTickets, Action onMultiplierPressed, int entryCost,
               LiveOpsState liveOpsState, const std::string& upcomingDescription, Foundation::DateTime startTime, int liveopsID);
    void ClosePopup();
    void OnClickStartMatchMaking();
    void OnMultiplierButtonPressed();
    void OnTicketsButtonPressed();
    // Returns nothing despite its name; the amount's place on this page is the StarCount label.
    void GetStarAmount();
    // By score, highest first, reply order among equals; ranks renumbered from 1.
    static void SortLiveOpsWinners(std::vector<LeaderboardRowData>& rows);

    // These accessors return references to child widgets, so do not keep them longer than the
    // popup.
    Platform::Ui::Text& StarCount() const { return *starCount_; }
    Platform::Ui::Text& TicketCount() const { return *ticketCount_; }
    Platform::Ui::Text& EntryCostCount() const { return *entryCostCount_; }
    Platform::Ui::Text& UpcomingDescriptionText() const { return *upcomingDescriptionText_; }
    Platform::Ui::Text& UpcomingTimer() const { return *upcomingTimer_; }
    Platform::Ui::Widget& UpcomingFooter() const { return *upcomingFooter_; }
    Platform::Ui::Widget& ActiveFooter() const { return *activeFooter_; }
    Platform::Ui::Widget& FinishFooter() const { return *finishFooter_; }
    LeaderboardGeneralController& LeaderboardGeneral() const { return *leaderboardGeneral_; }
    Platform::Ui::Button& StartButton() const { return *startButton_; }
    Platform::Ui::Button& TicketsButton() const { return *ticketsButton_; }
    Platform::Ui::Button& MultiplierButton() const { return *multiplierButton_; }
    Foundation::TimeSpan UpcomingTimeSpan() const { return upcomingTimeSpan_; }

private:
    Platform::Routine UpdateUpcomingTimer();

    Platform::Ui::Image* bannerImage_;
    Platform::Ui::Text *starCount_, *ticketCount_, *entryCostCount_, *upcomingDescriptionText_, *upcomingTimer_;
    Platform::Ui::Widget *upcomingFooter_, *activeFooter_, *finishFooter_;
    LeaderboardGeneralController* leaderboardGeneral_;
    Platform::Ui::Button *startButton_, *ticketsButton_, *multiplierButton_, *closeButton_;
    Action closeAction_, onStartMatchMaking_, onShowTickets_, onMultiplierPressed_;
    // Upcoming is also the value before Setup, so it does not prove that an event was loaded.
    LiveOpsState liveOpsState_ = LiveOpsState::Upcoming;
    Foundation::DateTime startTime_{};
    // Time left until startTime_: with a start at 12:00:00 and the clock at 11:58:30 it is 90
    // seconds. It is zero before it is first computed.
    Foundation::TimeSpan upcomingTimeSpan_{};
    std::string upcomingDescription_;
    int liveOpsID_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// One entry of the ticket list, a widget with a single text child.
class TicketSingleObject : public Platform::Ui::Widget {
public:
    // The Widget base is built before ticketText_, so Add can already be called here. The pointer
    // is kept without ownership, as this class releases nothing.
    explicit TicketSingleObject(std::string name) : Widget(std::move(name)), ticketText_(&Add<Platform::Ui::Text>("TicketText")) {}
    void SetTicketText(const std::string& text) { ticketText_->SetText(text); }
    Platform::Ui::Text& TicketText() const { return *ticketText_; }

private:
    Platform::Ui::Text* ticketText_;
};

//   Content/Title, Content/Banner, Content/Tickets/Ticket{i}, Content/Footer (button) with
//   LinkText and InstaIcon, Content/IntroductionButton, Content/CloseButton
class Popup_LiveOpsTickets : public BasePopup {
public:
    explicit Popup_LiveOpsTickets(std::string name = "Popup_LiveOpsTickets");
    // Four string arguments of two kinds sit side by side, texts and URLs, and a swap would
    // compile. linkURL has a member for the later footer click; bannerLinkURL has none, so it must
    // be used during Setup.
    void Setup(const std::vector<LiveOpsTicketData>& tickets, const std::string& linkText, const std::string& linkURL,
               const std::string& bannerLinkURL, std::function<void()> ticketPopupCallback);
    void OpenInstagramURL();
    // Goes through the callback given to Setup, because the popup holds no pointer to the
    // controller.
    void OpenTicketIntroductionPopup();
    void ClosePopup();
    std::vector<TicketSingleObject*> Tickets() const;
    Platform::Ui::Text& LinkText() const { return *linkText_; }
    Platform::Ui::Image& InstaIcon() const { return *instaIcon_; }
    Platform::Ui::Button& Footer() const { return *footer_; }
    bool CanOpenFooterURL() const { return canOpenFooterURL_; }

private:
    Platform::Ui::Widget* ticketsScrollContent_;
    Platform::Ui::Text* linkText_;
    Platform::Ui::Image *bannerImage_, *instaIcon_;
    Platform::Ui::Button* footer_;
    std::string linkURL_;
    std::vector<LiveOpsTicketData> tickets_;
    std::function<void()> openTicketIntroductionCallback_;
    // Starts true, so the footer link counts as openable until something clears this.
    bool canOpenFooterURL_ = true;
};

// Needed because the DTO below points at the popup, while the popup is declared later and returns
// that DTO by value.
class Popup_LiveopsMultiplier;

// All that one offer needs to draw itself and report a click. Order is its place in the list,
// while ID identifies the offer; the two must not be mixed, as OnSelectMultiplier takes the order
// and GetId() returns the ID.
struct LiveOpsMultiplierSingleDto {
    // Back pointer without ownership, null by default; the popup must outlive the offer that holds
    // it.
    Popup_LiveopsMultiplier* PopupLiveOpsMultiplier = nullptr;
    int Order = 0, ID = 0, PriceAmount = 0, RewardCoinAmount = 0, RewardStarAmount = 0, MultiplierAmount = 0;
};

//   <offer>/Button (its image the selected or deselected sprite), Price, RewardCoin, RewardStar, Multiplier
class LiveOpsMultiplierSingle : public Platform::Ui::Widget {
public:
    // These two names carry the selection state, not just the look, since IsSelected() compares
    // the button image against SelectedSprite.
    static constexpr const char* SelectedSprite = "multiplier_selected";
    static constexpr const char* DeselectedSprite = "multiplier_deselected";
    explicit LiveOpsMultiplierSingle(std::string name);
    void Setup(const LiveOpsMultiplierSingleDto& dto);
    void SetTexts();
    int GetId() const { return fields_.ID; }
    // Affects this offer alone. An offer knows the popup but not its siblings, so clearing the
    // earlier choice is the popup's task.
    void SetSelected();
    void SetDeselected();
    void OnClickMultiplierButton();
    // Reads the state back from the image, so there is no separate flag to keep in step; any other
    // code that changes the sprite changes this answer too.
    bool IsSelected() const { return buttonImage_->spriteId == SelectedSprite; }
    const LiveOpsMultiplierSingleDto& Fields() const { return fields_; }
    Platform::Ui::Text& PriceAmountText() const { return *price_; }
    Platform::Ui::Text& RewardCoinAmountText() const { return *coin_; }
    Platform::Ui::Text& RewardStarAmountText() const { return *star_; }
    Platform::Ui::Text& MultiplierAmountText() const { return *multiplier_; }
    Platform::Ui::Button& Button() const { return *button_; }

private:
    Platform::Ui::Button* button_;
    Platform::Ui::Image* buttonImage_;
    Platform::Ui::Text *price_, *coin_, *star_, *multiplier_;
    LiveOpsMultiplierSingleDto fields_;
};

//   Content/Multipliers/Offer{i}, Content/SubmitButton, Content/CancelButton
class Popup_LiveopsMultiplier : public BasePopup {
public:
    explicit Popup_LiveopsMultiplier(std::string name = "Popup_LiveopsMultiplier");
    // Without a coin or star item in the winner package the popup stays empty (logged).
    void Setup(const std::vector<LiveOpsCoefficientsData>& coefficientsDatas, const MatchJoinFlow::MatchTypeData& matchTypeData);
    // The position of the winner-package item of that currency, ignoring case; -1 without one.
    static int DetectItem(const MatchJoinFlow::MatchTypeData& matchTypeData, const std::string& currencyName);
    // Not static: the DTO carries a pointer to this popup, and the rewards depend on the
    // winner-package positions. Those must be found first, because -1 is not a valid index.
    LiveOpsMultiplierSingleDto GetLiveOpsMultiplierSingleDto(int order, const LiveOpsCoefficientsData& offer,
                                                            const MatchJoinFlow::MatchTypeData& matchTypeData);
    // Takes the offer's Order, not its ID.
    void OnSelectMultiplier(int order);
    void ClosePopup();
    const std::vector<LiveOpsMultiplierSingle*>& Offers() const { return liveOpsMultiplierSingles_; }
    int CurrentSelected() const { return currentSelectedCoeffientsDatas_; }
    Platform::Ui::Button& SubmitButton() const { return *submit_; }

private:
    Platform::Ui::Widget* multiplierScrollContent_;
    Platform::Ui::Button *submit_, *cancel_;
    std::vector<LiveOpsMultiplierSingle*> liveOpsMultiplierSingles_;
    // Starts at 0 even while there are no offers, so 0 alone does not prove that a choice exists;
    // check Offers() as well.
    int currentSelectedCoeffientsDatas_ = 0;
    // Positions in the winner package rather than ids, with -1 being DetectItem's answer for a
    // missing item. In a package of gem, COIN, star, looking up "coin" gives 1 and "star" gives 2.
    int winnerPackageCoinItemId_ = -1, winnerPackageStarItemId_ = -1;
};

// ---- the controller and the main page's button ----

class LiveOpsController {
public:
    // FetchMainPageEvents keeps the same number of events, and board names start at LiveOps1.
    // Raising this limit means changing the fetch as well and making sure that each further event
    // has its own board name.
    static constexpr int MaxConcurrentEvents = 5;
    // False (logged) for a sixth concurrent event.
    bool Setup(const LiveOpsElement& liveOpsInfo, std::function<void()> startMatchmakingCallback, int leaderboardOrder);
    // The page takes its actions as callbacks; StartMatchmaking, ShowTicketsPopup and
    // ShowMultiplierPopup are the matching steps on this side.
    void ShowMainPopup();
    // The tickets arrive through doneAction, by value, so the receiver may keep or move them.
    void GetTickets(std::function<void(std::vector<LiveOpsTicketData>)> doneAction);
    void ShowIntroductionPopup();
    // No field of this class remembers an earlier showing, so a once-only record has to live
    // outside the controller.
    void ShowIntroductionPopupOneOff();
    void ShowTicketsPopup(const std::vector<LiveOpsTicketData>& tickets);
    void ShowTicketIntroductionPopup();
    void ShowMultiplierPopup();
    void StartMatchmaking();
    // The event's board as the leaderboard feature knows boards.
    LeaderboardType BuildLeaderboardType() const;

    const LiveOpsElement& Info() const { return liveOpsInfo_; }
    LeaderboardTypeName GetLeaderboardTypeName() const { return leaderboardTypeName_; }

private:
    std::function<void()> startMatchmakingCallback_;
    LiveOpsElement liveOpsInfo_;
    // The default is a real board name, so before a successful Setup the getter cannot show that
    // no board was assigned.
    LeaderboardTypeName leaderboardTypeName_ = LeaderboardTypeName::LiveOps1;
    // Copying the controller would share this token, which then lives until the last copy is gone;
    // a callback tied to one copy could not tell that its own was destroyed.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

//   <button>/LiveOps/Label, <button>/LiveOps/Icon
class LiveOpsButtonController : public Platform::Ui::Widget {
public:
    explicit LiveOpsButtonController(std::string name = "LiveOps");
    // Check the result: the controller's own Setup refuses an event beyond MaxConcurrentEvents.
    bool Setup(const LiveOpsElement& liveOpsInfo, std::function<void()> startMatchmakingCallback, int eventOrder);
    // Tests the stored event, so ask after Setup; before that it reflects a default-constructed
    // element.
    bool CheckLiveOpsImageUrlNotNullOrEmpty() const { return !liveOpsInfo_.Config.IconUrl.empty(); }
    void OpenLiveOpsEvent();
    // The controller is a member of the button and is destroyed with it, so do not keep this
    // reference longer than the button.
    LiveOpsController& Controller() { return liveOpsController_; }
    Platform::Ui::Text& Label() const { return *text_; }
    Platform::Ui::Image& Icon() const { return *icon_; }
    int EventId() const { return eventId_; }

private:
    Platform::Ui::Text* text_;
    Platform::Ui::Image* icon_;
    // The controller holds its own copy of the event; a change to this one does not reach it.
    LiveOpsElement liveOpsInfo_;
    LiveOpsController liveOpsController_;
    int eventId_ = 0;
};

// The main page's events: the first five in reply order (a warning for the rest).
void FetchMainPageEvents(std::function<void(std::vector<LiveOpsElement>)> onSuccess, std::function<void()> onFail);

}  // namespace Features::LayerThree::LiveOps
