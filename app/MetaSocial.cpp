/*
 * Shows a signed-in player's friend lists and leaderboard, carries out at most one social action,
 * and then prints live news until standard input closes. RunSocialRoad sets the order: common
 * configuration, services, first build of the lists, action, rebuild where needed, leaderboard,
 * socket. Requests answer through callbacks that set local flags, while RunUntil ticks the main
 * loop until they do or the time is up. A second thread does nothing but watch the input, so the
 * loop is never held up by a blocking read. The account service must already be registered by the
 * sign-in.
 */
#include "app/MetaSocial.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <thread>

#include "meta/social/FriendsTab.h"
#include "meta/social/ProfileNameAndHistory.h"
#include "meta/social/SocialData.h"
#include "meta/social/SocialPopups.h"
#include "meta/social/SocialServerManager.h"
#include "meta/social/SocketIOManager.h"
#include "meta/startup/CommonConfig.h"
#include "meta/startup/UserAccountManager.h"
#include "platform/core/Loop.h"
#include "ui/ToastController.h"

namespace App {

namespace {

using namespace Features::Social;
namespace Fields = Foundation::DataFields;

// True only if the condition holds at the end, so a time-out gives false. It ticks the loop
// instead of sleeping, so the application keeps running during the wait.
bool RunUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Platform::Loop::Main().RunRealtime([&] { return done() || std::chrono::steady_clock::now() > end; }, 200);
    return done();
}

// The refusal's code and detail, or "no answer".
std::string Refusal(const std::string& text) {
    const auto reply = MainServerRequest::DecodeFailure(text);
    return reply.code.empty() ? std::string("no answer from the server") : reply.code + ": " + reply.detail;
}

// Any state other than the two named ones is printed as offline.
const char* StateName(OnlineStateType s) {
    return s == OnlineStateType::online ? "online" : s == OnlineStateType::ingame ? "in a match" : "offline";
}

// Reads an id, with 0 for anything that is not one: empty text, "-5" and "12a" all give 0. The
// limit of 15 digits keeps the largest value at 999999999999999, well inside 64 bits, so stoll
// cannot throw here.
int64_t Number(const std::string& text) {
    if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoll(text);
}

// Runs the action; false when it failed (printed).
bool RunAction(const SocialAction& a, CreateFriendsTab& tab, std::ostream& out, std::ostream& err) {
    auto social = Foundation::ServiceLocator::TryFind<SocialServerManager>();
    // `done` ends the wait below and `ok` holds the outcome. On a time-out both stay false and
    // `failure` stays empty, which is then reported as "no answer".
    bool done = false, ok = false;
    std::string failure;
    auto succeed = [&] { done = ok = true; };
    auto fail = [&](const std::string& text) { failure = Refusal(text), done = true; };
    if (a.kind == "add") {
        // The value is passed either as a TRV id or as a phone number, with the other one left
        // empty: "TRV-5" goes in as ("", "TRV-5"). The player's own number and id go along so that
        // a request to oneself can be recognised.
        const auto target = ChooseFriendRequestTarget(a.value.rfind("TRV", 0) == 0 ? "" : a.value,
                                                      a.value.rfind("TRV", 0) == 0 ? a.value : "",
                                                      SocialData::Read<Fields::MobileNumber>(), SocialData::Read<Fields::TarveskID>());
        using O = FriendRequestTarget::Outcome;
        std::string playerId;
        if (target.outcome == O::Oneself) return err << "pardavel: that is you\n", false;
        // What is neither a phone number nor a TRV id may still be a plain player id, if it is all
        // digits and not 0. The comma operator prints the message and returns false in one
        // statement.
        if (target.outcome != O::ByPhoneNumber && target.outcome != O::ByTarveskID) {
            if (!Number(a.value)) return err << "pardavel: --add takes a player id, a TRV- id or a mobile number\n", false;
            playerId = a.value;
        }
        auto r = std::make_shared<SocialRequest<FriendAdderResponse>>(
            HTTPRequestType::POST, "/api/player/friendship/request/",
            [](const Foundation::JsonNode& n) { return FriendAdderResponse{n.GetString("detail"), n.GetString("code")}; },
            [&](Foundation::JsonObject& body) {
                // Empty fields are left out, so the body carries only what identifies the target.
                if (!playerId.empty()) body.Add("player_id", playerId);
                if (!target.tarveskId.empty()) body.Add("tarvesk_id", target.tarveskId);
                if (!target.mobileNumber.empty()) body.Add("mobile_number", target.mobileNumber);
            });
        r->SendRequest(
            [&](const FriendAdderResponse& reply) {
                out << "request: " << reply.code << " (" << reply.detail << ")\n";
                succeed();
            },
            fail);
    } else if (a.kind == "accept" || a.kind == "ignore") {
        // The request of that player, or that request id.
        int64_t requestId = Number(a.value);
        for (const auto& item : tab.DataList())
            if (item.Type == FriendTabItemType::requests && item.UserId == requestId) requestId = item.Id;
        if (a.kind == "accept")
            social->AcceptFriendRequest(
                [&](const SocialUsersDataStructure& f) {
                    out << "accepted: now friends with " << f.profile.ID << " " << f.profile.ProfileName << "\n";
                    succeed();
                },
                [&] { fail(""); }, std::to_string(requestId));
        else
            social->IgnoreFriendRequest([&] { out << "ignored\n", succeed(); }, [&] { fail(""); }, std::to_string(requestId));
    } else if (a.kind == "unfriend") {
        social->Unfriend([&] { out << "unfriended " << a.value << "\n", succeed(); }, fail, Number(a.value));
    } else if (a.kind == "pin") {
        // Waits for no callback and counts as successful at once, so it returns before the shared
        // wait below.
        tab.PinUnpin(Number(a.value));
        return true;
    } else if (a.kind == "profile") {
        auto accounts = Foundation::ServiceLocator::TryFind<Features::Core::Authentication::UserAccountManager>();
        accounts->FetchOtherProfile(
            [&](const OtherUserProfileDataStructure& p) {
                // Wins and losses are each the sum over the two sides: 3 and 2 wins are printed as
                // 5.
                out << "profile " << p.ID << " " << p.TarveskID << " " << p.ProfileName << ": cups " << p.CupCount << ", wins "
                    << p.LiberalWins + p.FascisWins << ", losses " << p.LiberalLoses + p.FascismLoses << "\n";
                succeed();
            },
            [&] { fail(""); }, a.value, false);
    } else if (a.kind == "history") {
        auto r = std::make_shared<MatchHistoryRequest>(10);
        r->SendRequest(
            [&](const MatchHistoryResponseData& data) {
                out << "history: " << data.matchHistories.size() << " matches\n";
                for (const auto& m : data.matchHistories) {
                    const auto t = FormatMatchHistoryRow(m);
                    out << "  " << t.date << " " << t.startTime << " " << t.endTime << " " << (m.won ? "won" : "lost") << " cups "
                        << t.cup << " coins " << t.coin << " role " << m.role << "\n";
                }
                succeed();
            },
            fail);
    } else {
        // An empty kind, when no action was given, ends here as a success, and the road goes on to
        // print the lists.
        return true;
    }
    // The callbacks refer to local variables of this function, so the wait has to happen here,
    // before it returns.
    RunUntil([&] { return done; }, 30);
    if (!ok) err << "pardavel: " << a.kind << " failed: " << (failure.empty() ? std::string("no answer") : failure) << "\n";
    return ok;
}

// Fills the lists and waits for the end. A reported failure and 30 seconds without an end both
// give false.
bool Build(CreateFriendsTab& tab) {
    bool ended = false, ok = false;
    tab.Execute([&](bool success) { ended = true, ok = success; });
    RunUntil([&] { return ended; }, 30);
    return ok;
}

// Writes the state as it is now, and serves both the first output and each later rebuild.
void Print(const CreateFriendsTab& tab, const CreateSocialLeaderboard& board, std::ostream& out) {
    auto section = [&](const char* title, FriendTabItemType type) {
        const auto rows = tab.RowsOf(type);
        out << title << ": " << rows.size() << "\n";
        for (auto* row : rows) {
            const auto& item = row->Item();
            out << "  " << item.UserId << " " << item.ProfileDataStructure.profileName;
            // Only friends carry a state and a pin mark. Requests show their own id as well,
            // because it differs from the player's id at the start of the row.
            if (type == FriendTabItemType::friend_) out << " [" << StateName(item.State) << "]" << (item.Pinned ? " pinned" : "");
            if (type == FriendTabItemType::requests) out << " (request " << item.Id << ")";
            out << "\n";
        }
    };
    section("requests", FriendTabItemType::requests);
    section("friends", FriendTabItemType::friend_);
    section("playmates", FriendTabItemType::playMate);
    out << "leaderboard:\n";
    for (auto* row : board.Rows())
        out << "  " << row->Data().Rank << ". " << row->Data().ID << " " << row->Data().ProfileName << " " << row->Data().CupAmount << "\n";
    // Flushed so that a program reading this through a pipe sees the lists at once, as the road
    // stays open afterwards.
    out << std::flush;
}

}  // namespace

int RunSocialRoad(const SocialAction& action, std::istream& in, std::ostream& out, std::ostream& err) {
    bool configured = false, configFailed = false;
    Features::Core::Startup::CommonConfigDataCollector::GetCommonServerConfig([&] { configured = true; }, [&] { configFailed = true; });
    RunUntil([&] { return configured || configFailed; }, 30);
    if (!configured) {
        err << "pardavel: the common configuration could not be read\n";
        return 1;
    }
    // Registered before the action runs, since RunAction takes this service from the locator.
    Foundation::ServiceLocator::Register(std::make_shared<SocialServerManager>());
    SocialMessagePopups::Install();
    auto toasts = std::make_shared<ToastController>();
    Foundation::ServiceLocator::Register(toasts);
    auto tabRoot = std::make_unique<CreateFriendsTab>("FriendsTab");
    auto board = std::make_unique<CreateSocialLeaderboard>("SocialLeaderboard");
    if (!Build(*tabRoot)) {
        err << "pardavel: the friends lists could not be read\n";
        return 1;
    }
    if (!RunAction(action, *tabRoot, out, err)) return 1;
    // A pin is left to the tab, and profile and history only read, so these three need no new
    // lists. After the other kinds the lists are built again, so that the output shows the effect
    // of the action.
    if (action.kind != "pin" && action.kind != "profile" && action.kind != "history" && !Build(*tabRoot)) {
        err << "pardavel: the friends lists could not be read\n";
        return 1;
    }
    bool ranked = false;
    board->Execute([&] { ranked = true; });
    // The result is not checked: if the leaderboard does not arrive in time, the lists are still
    // printed, with whatever rows the board has.
    RunUntil([&] { return ranked; }, 30);
    Print(*tabRoot, *board, out);

    // Then the live news, each toast and one rebuild, until standard input closes.
    auto socket = std::make_shared<SocketIOManager>();
    Foundation::ServiceLocator::Register(socket);
    // Added after the builds above, so those are not announced as rebuilds, and before Start, so
    // that none caused by the news is missed.
    tabRoot->CreateFriendTabEnded.push_back([&](bool ok) {
        out << "friends tab rebuilt" << (ok ? "" : " (failed)") << "\n";
        Print(*tabRoot, *board, out);
    });
    tabRoot->Start();  // the news rebuild the tab from now on
    socket->ConnectToSocket();
    // Atomic because one thread writes it and the other reads it.
    auto closed = std::make_shared<std::atomic<bool>>(false);
    // getline blocks, so it runs on a thread of its own. The lines themselves are dropped; only
    // the end of the input matters.
    std::thread reader([&in, closed] {
        std::string line;
        while (std::getline(in, line)) {
        }
        *closed = true;
    });
    std::string shown;
    Platform::Loop::Main().RunRealtime(
        [&] {
            // Each toast once, as it shows.
            const std::string now = toasts->TopToast().ActiveInHierarchy() ? toasts->TopToast().GetText()
                                    : toasts->BottomToast().ActiveInHierarchy() ? toasts->BottomToast().GetText()
                                                                                  : "";
            // `shown` also takes over the empty text when no toast is visible. One toast is thus
            // printed once over many ticks, but the same text is printed again if it returns after
            // a gap.
            if (now != shown && !now.empty()) out << "toast: " << now << std::endl;
            shown = now;
            return closed->load();
        },
        60);
    // The loop stops once the flag is set, which is the last thing the thread does, so this wait
    // is short. It is required, as destroying a thread that is still joinable ends the program.
    reader.join();
    socket->DisconnectSocket();
    return 0;
}

}  // namespace App
