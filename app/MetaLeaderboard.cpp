/*
 * Reads the leaderboards and live events from the server and prints them as their pages would show
 * them. The leaderboard road works from the manager's replies alone: the types first, then one
 * board through FetchBoard. The event road builds real buttons, opens the chosen event through its
 * button and reads the text of the popups that appear. Both start a request and let Wait turn the
 * loop until the callbacks have set a flag.
 */
#include "app/MetaLeaderboard.h"

#include <chrono>
#include <functional>
#include <ostream>

#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/ServiceLocator.h"
#include "foundation/Utility.h"
#include "meta/engagement/leaderboard/LeaderboardManager.h"
#include "meta/engagement/liveops/LiveOpsScreens.h"
#include "platform/core/Loop.h"
#include "platform/ui/Widget.h"
#include "ui/Popup_Message.h"

namespace App {

namespace {

using namespace Features::LayerThree::Leaderboard;
namespace LiveOps = Features::LayerThree::LiveOps;
using Foundation::ServiceLocator;

// Runs the loop until done() holds or the real-time limit passes. done() is asked once more at the
// end, so the result tells a finished request from one that timed out; it must therefore have no
// side effects.
bool Wait(const std::function<bool()>& done, double seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Platform::Loop::Main().RunRealtime([&] { return done() || std::chrono::steady_clock::now() > end; }, 200);
    return done();
}

std::shared_ptr<LeaderboardManager> Manager() {
    // Reuses the registered manager, or registers a new one so that later lookups find the same
    // instance.
    if (auto m = ServiceLocator::TryFind<LeaderboardManager>()) return m;
    auto m = std::make_shared<LeaderboardManager>();
    ServiceLocator::Register(m);
    return m;
}

// Amounts of 0 or less are left out: 5 coins, 2 gems and no avatar give "  rewards: coin 5, gem
// 2". A row without rewards gives an empty string.
std::string Rewards(const LeaderboardRowData& row) {
    std::string s;
    auto add = [&](const char* name, int amount) {
        if (amount > 0) s += std::string(s.empty() ? "" : ", ") + name + " " + std::to_string(amount);
    };
    add("coin", row.coinRewardAmount);
    add("gem", row.gemRewardAmount);
    add("avatar", row.avatarRewardAmount);
    return s.empty() ? "" : "  rewards: " + s;
}

void PrintRow(const LeaderboardRowData& row, std::ostream& out) {
    out << "  " << (row.rank >= 1 && row.rank <= 3 ? "#" + std::to_string(row.rank) : RankLabel(row.rank)) << "  " << row.profileName
        << "  score " << row.cupAmount << Rewards(row) << "\n";
}

// done without ok means the request failed; neither set means it ran out of time.
struct Fetched {
    bool done = false, ok = false;
    LeaderboardResponse reply;
};

// The page's own road for one tab: the total request for Alltime, else the period asked for.
Fetched FetchBoard(LeaderboardManager& manager, const LeaderboardType& type, bool history) {
    Fetched f;
    auto complete = [&](const LeaderboardType&, const LeaderboardResponse& r) {
        f.reply = r;
        f.ok = f.done = true;
    };
    auto fail = [&] { f.done = true; };
    // History is tested first, so it would win for Alltime too; RunLeaderboardRoad turns that pair
    // down before it gets here.
    if (history) manager.GetLeaderboardRowDataHistoryFromServer(type, complete, fail);
    else if (type.name == LeaderboardTypeName::Alltime) manager.GetTotalLeaderBoardRowDataFromServer(type, complete, fail);
    else manager.GetLeaderboardRowDataFromServer(type, complete, fail);
    Wait([&] { return f.done; });
    return f;
}

}  // namespace

int RunLeaderboardRoad(const std::string& typeName, bool history, std::ostream& out, std::ostream& err) {
    auto manager = Manager();
    bool done = false, ok = false;
    manager->GetLeaderboardTypesFromServer([&] { ok = done = true; }, [&] { done = true; }, false, false);
    if (!Wait([&] { return done; }) || !ok) {
        err << "pardavel: the leaderboards could not be read\n";
        return 1;
    }
    const auto tabs = SortLeaderboardTypesList(manager->GetleaderboardTypesList());
    out << "tabs:";
    for (const auto& t : tabs) out << " " << t.GetName() << " (" << ToString(t.name) << ")";
    out << "\n";
    if (tabs.empty()) return 0;
    // The page opens on the last tab (Daily when there is one).
    const LeaderboardType* chosen = &tabs.back();
    // chosen points into tabs, so tabs has to stay unchanged until the end. The name is compared
    // with the ToString text, the one in brackets in the tabs line, and not with GetName().
    if (!typeName.empty()) {
        chosen = nullptr;
        for (const auto& t : tabs)
            if (ToString(t.name) == typeName) chosen = &t;
        if (!chosen) {
            err << "pardavel: no " << typeName << " board\n";
            return 1;
        }
    }
    if (history && chosen->name == LeaderboardTypeName::Alltime) {
        err << "pardavel: the all-time board has no history\n";
        return 1;
    }
    const auto board = FetchBoard(*manager, *chosen, history);
    if (!board.ok) {
        err << "pardavel: the board could not be read\n";
        return 1;
    }
    const auto left = chosen->resetDate - Foundation::Utility::GetDateTimeUtc();
    out << "board: " << ToString(chosen->name) << (history ? " (last period)" : "") << ", id " << chosen->typeId;
    // The cast cuts to whole hours and the limit is 1200, so 1200 hours 59 minutes still prints a
    // countdown while 1201 hours prints the global title.
    if (std::chrono::duration_cast<std::chrono::hours>(left).count() > 50 * 24) out << ", " << LeaderboardStaticTexts::GlobalLeaderboardTitle;
    else out << ", ends in " << LiveOps::FormatCountdown(left);
    out << "\n";
    const auto& banner = board.reply.leaderBoardBannerData;
    if (banner && banner->bannerIsActive) out << "banner: " << banner->bannerPopupTitleText << " " << banner->bannerUrl << "\n";
    for (const auto& row : board.reply.leaderboardRowDatas) PrintRow(row, out);
    out << "you:";
    PrintRow(FindOwnRow(board.reply, !history), out);
    return 0;
}

int RunLiveOpsRoad(int eventId, std::ostream& out, std::ostream& err) {
    // Called only for its side effect: a leaderboard manager is registered before the event code
    // runs.
    Manager();
    bool done = false, ok = false;
    std::vector<LiveOps::LiveOpsElement> events;
    LiveOps::FetchMainPageEvents(
        [&](std::vector<LiveOps::LiveOpsElement> list) {
            events = std::move(list);
            ok = done = true;
        },
        [&] { done = true; });
    if (!Wait([&] { return done; }) || !ok) {
        err << "pardavel: the events could not be read\n";
        return 1;
    }
    // A popup manager that is already installed is reused; otherwise one is made for this run and
    // put in the global pointer.
    auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> own;
    if (!popups) {
        own = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
        popups = own.get();
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = popups;
    }
    // Clears the global pointer only if it still points at the manager made here. Being declared
    // after own, it is destroyed before own frees that manager, so the pointer is not left
    // dangling.
    struct Restore {
        Foundation::GeneralPurposePopupAndStateManager* own;
        ~Restore() {
            if (own && Foundation::PrimitiveGameManager::PopupAndStateManagerInstance == own)
                Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
        }
    } restore{own.get()};
    auto& column = Platform::Ui::UiRoot::Create("LiveOpsButtons");
    // Removes the button column on every return below. Declared after own and restore, it goes
    // first, while a popup manager made here still exists.
    struct Drop {
        ~Drop() { Platform::Ui::UiRoot::Destroy("LiveOpsButtons"); }
    } drop;
    // Indexed by the numeric value of LiveOpsState, so the texts must follow the order of that
    // enum.
    static const char* States[] = {"upcoming", "active", "finished"};
    out << "events:";
    if (events.empty()) out << " none";
    out << "\n";
    LiveOps::LiveOpsButtonController* chosen = nullptr;
    for (size_t i = 0; i < events.size(); ++i) {
        auto& button = column.Add<LiveOps::LiveOpsButtonController>("LiveOpsButton" + std::to_string(i));
        // The start callback only prints a line, so this road does not itself begin matchmaking.
        button.Setup(events[i], [&out] { out << "matchmaking: started\n"; }, int(i));
        out << "  button " << i << ": " << events[i].ID << " " << button.Label().GetText() << " ("
            << ToString(button.Controller().GetLeaderboardTypeName()) << ", " << States[int(events[i].LiveOpsState)] << ")\n";
        // An eventId of 0 means no choice. With events 7 and 9, 0 takes the first button and
        // passes over the second, while 9 takes the second.
        if (eventId ? events[i].ID == eventId : !chosen) chosen = &button;
    }
    // Having no events is an error only if a certain one was asked for.
    if (!chosen) {
        if (eventId) err << "pardavel: no event " << eventId << "\n";
        return eventId ? 1 : 0;
    }
    chosen->OpenLiveOpsEvent();
    // A message popup ends the wait as well; a page still missing afterwards means that the
    // message came instead.
    if (!Wait([&] { return popups->GetPopup<LiveOps::Popup_LiveOpsMainPage>() != nullptr || popups->GetPopup<Popup_Message>() != nullptr; })) {
        err << "pardavel: the event did not open\n";
        return 1;
    }
    auto* page = popups->GetPopup<LiveOps::Popup_LiveOpsMainPage>();
    if (!page) {
        err << "pardavel: the tickets could not be read\n";
        return 1;
    }
    const auto& info = chosen->Controller().Info();
    out << "event " << info.ID << ": " << info.Name << " (" << States[int(info.LiveOpsState)] << ")\n";
    // Asked for anew on each use, since the view can be null until the board has content.
    auto view = [&] { return page->LeaderboardGeneral().ContentView(); };
    if (info.LiveOpsState == LiveOps::LiveOpsState::Upcoming) {
        Wait([&] { return !page->UpcomingTimer().GetText().empty(); }, 3);
        out << "  " << page->UpcomingDescriptionText().GetText() << "\n  starts in: " << page->UpcomingTimer().GetText() << "\n";
    } else {
        // The outcome is ignored: a board with no rows after 10 seconds prints its heading alone.
        Wait([&] { return view() && !view()->Rows().empty(); }, 10);
        if (info.LiveOpsState == LiveOps::LiveOpsState::Active) {
            Wait([&] { return !page->LeaderboardGeneral().LiveOpsTimer().GetText().empty(); }, 3);
            out << "  ends in: " << page->LeaderboardGeneral().LiveOpsTimer().GetText() << "\n";
        }
        out << (info.LiveOpsState == LiveOps::LiveOpsState::Finished ? "  winners:\n" : "  rows:\n");
        if (view())
            for (auto* row : view()->Rows()) {
                out << "  ";
                PrintRow(row->Row(), out);
            }
        // The player's own row is printed only for an active event and only when the page shows
        // it.
        if (info.LiveOpsState == LiveOps::LiveOpsState::Active && view() && view()->ThisPlayerRow().ActiveSelf()) {
            out << "  you:";
            PrintRow(view()->ThisPlayerRow().Row(), out);
        }
    }
    Wait([&] { return !page->StarCount().GetText().empty(); }, 10);
    out << "  tickets: " << page->TicketCount().GetText() << ", entry cost: " << page->EntryCostCount().GetText()
        << ", stars: " << page->StarCount().GetText() << "\n";
    // Nothing waits after this click, so the list is skipped if the popup is not there at once. It
    // is closed again before the multiplier popup is opened.
    page->TicketsButton().Click();
    if (auto* tickets = popups->GetPopup<LiveOps::Popup_LiveOpsTickets>()) {
        for (auto* t : tickets->Tickets()) out << "  ticket: " << t->TicketText().GetText() << "\n";
        tickets->Close();
    }
    page->MultiplierButton().Click();
    if (auto* offers = popups->GetPopup<LiveOps::Popup_LiveopsMultiplier>()) {
        for (auto* o : offers->Offers())
            out << "  offer " << o->MultiplierAmountText().GetText() << ": price " << o->PriceAmountText().GetText() << ", coin "
                << o->RewardCoinAmountText().GetText() << ", star " << o->RewardStarAmountText().GetText() << "\n";
        offers->Close();
    }
    return 0;
}

}  // namespace App
