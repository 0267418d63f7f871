/*
 * Turns typed lobby commands into service calls and server requests, and prints each outcome as
 * one line. Execute picks the command; the ones that wait for a server raise busy_ and end in a
 * callback, and Done prints the result and lowers the flag. The invitation list kept by one
 * command gives accept and decline their row numbers. PrintChanges works beside the commands: it
 * rebuilds the lobby panel from the current players and prints it only when the text differs from
 * the last one. Callbacks can arrive after the object is gone, so they test a weak pointer to
 * alive_ before they touch it.
 */
#include "app/MetaLobby.h"

#include <ostream>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "meta/matchmaking/FriendlyLobbyRequests.h"
#include "meta/matchmaking/FriendlyLobbyScreens.h"
#include "meta/matchmaking/FriendlyMatchJoinFlowHandlerService.h"
#include "net/KovraMetaGameplayPort.h"
#include "net/NakamaManager.h"

namespace App {

namespace {

namespace Fields = Foundation::DataFields;
using namespace Features::LayerTwo::FriendlyMatch;
using Features::LayerTwo::FriendlyMatchJoinflow::FriendlyMatchJoinFlowHandlerService;

// Looked up again at each use, callbacks included, instead of being stored; null when the service
// is not registered.
std::shared_ptr<FriendlyMatchJoinFlowHandlerService> Flow() {
    return Foundation::ServiceLocator::TryFind<FriendlyMatchJoinFlowHandlerService>();
}

// Gives an empty string both for an unknown key and when no DataManager is registered, so callers
// can only tell "no value", not why.
std::string Field(const std::string& which) {
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    if (!data) return "";
    if (which == "lobby") return data->GetFieldOfType<Fields::LastFriendlyLobbyID>().value;
    if (which == "uuid") return data->GetFieldOfType<Fields::UUID>().value;
    return "";
}

// Reads a 1-based row number. At most three digits pass, which keeps std::stoul from throwing:
// "12" gives 12 and "007" gives 7, while "0", "-1", "1a" and "1000" give nothing. The upper bound
// against the list is left to the caller.
std::optional<size_t> Row(const std::string& text) {
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const size_t n = std::stoul(text);
    if (n == 0) return std::nullopt;
    return n;
}

// A missing port or a port without a data holder gives an empty list, the same as a lobby with no
// known players.
std::vector<EssentialServices::Network::RoomPlayerInfo> LobbyPlayers() {
    auto port = Foundation::ServiceLocator::TryFind<EssentialServices::Network::KovraMetaGameplayPort>();
    auto holder = port ? port->DataHolder() : nullptr;
    return holder ? holder->GetInLobbyPlayersData() : std::vector<EssentialServices::Network::RoomPlayerInfo>{};
}

}  // namespace

LobbyCommands::LobbyCommands(std::ostream& out) : out_(out) {}
// The callbacks hold only weak pointers to alive_, so once the members are destroyed a late answer
// finds the pointer expired and returns before using this.
LobbyCommands::~LobbyCommands() { *alive_ = false; }

// Checks the word count as well as the name, because Execute reads w[1] for accept and decline
// without testing the size. "accept 2" passes; "accept" and "ready now" do not.
bool LobbyCommands::IsCommand(const std::vector<std::string>& w) {
    if (w.empty()) return false;
    const std::string& c = w[0];
    if (c == "create") return w.size() == 1 || (w.size() == 2 && w[1] == "shared");
    if (c == "accept" || c == "decline") return w.size() == 2;
    return w.size() == 1 && (c == "invitations" || c == "invite-all" || c == "ready" || c == "not-ready" || c == "start" || c == "leave");
}

const char* LobbyCommands::Help() {
    return "friendly lobby: create [shared], invitations, accept N, decline N, invite-all, ready, not-ready, start, leave\n";
}

// Also ends commands that are refused before any request was sent; lowering a flag that was never
// raised does no harm. A path that raises busy_ has to reach this or lower the flag itself, or the
// next command waits for ever.
void LobbyCommands::Done(const std::string& line) {
    busy_ = false;
    out_ << line << std::endl;
}

// Expects words that IsCommand accepted. It does not test busy_, so the caller has to ask Busy()
// first.
void LobbyCommands::Execute(const std::vector<std::string>& w) {
    if (!Flow()) return Done(w[0] + ": no friendly lobby flow in this build");
    const std::string& c = w[0];
    if (c == "create") return Create(w.size() == 2);
    if (c == "invitations") return Invitations();
    if (c == "accept" || c == "decline") {
        auto row = Row(w[1]);
        // With three rows kept, "accept 3" becomes index 2 and "accept 4" is refused here. Before
        // the first "invitations" the list is empty, so every number is refused.
        if (!row || *row > rows_.size()) return Done(c + ": no invitation row " + w[1] + " (list them with 'invitations')");
        return c == "accept" ? Accept(*row - 1) : Decline(*row - 1);
    }
    if (c == "invite-all") return InviteAll();
    if (c == "ready" || c == "not-ready") return Ready(c == "ready");
    if (c == "start") return Start();
    if (c == "leave") return Leave();
}

void LobbyCommands::Create(bool shared) {
    auto flow = Flow();
    // Raised before the call, so that a callback that runs at once can still lower it.
    busy_ = true;
    // The sharing choice is handed to the flow separately, so it has to be set before the creation
    // starts.
    flow->SetIsFriendlyMatchShared(shared);
    std::weak_ptr<bool> alive = alive_;
    flow->TryToCreateAFriendlyLobby(
        [this, alive, shared] {
            if (alive.expired()) return;
            // Forgetting the last panel makes PrintChanges print the new lobby's panel even if its
            // text happens to be the same.
            panel_.clear();
            auto f = Flow();
            Done("create: lobby " + Field("lobby") + (shared ? " (each pays a share)" : " (the owner pays)") + ", link " +
                 (f ? f->DeepLink() : std::string()));
        },
        [this, alive] {
            if (!alive.expired()) Done("create: not allowed");
        });
}

void LobbyCommands::Invitations() {
    busy_ = true;
    auto request = std::make_shared<AllLobbyInvitationsRequest>();
    std::weak_ptr<bool> alive = alive_;
    request->SendRequest(
        [this, alive](const AllLobbyInvitationsResponse& reply) {
            if (alive.expired()) return;
            // The row numbers of accept and decline refer to this reduced list, not to the
            // server's full one. A failed request leaves the earlier list in place.
            rows_ = FindLastInvitationsPerOwner(reply.LobbyInvitationsDto.Invitations);
            out_ << "invitations: " << rows_.size() << "\n";
            for (size_t i = 0; i < rows_.size(); ++i) {
                const auto texts = InvitationRowTextsFor(ToAddFriendDto(rows_[i]), LobbyMaxPlayers);
                out_ << "  " << (i + 1) << ": " << texts.inviterDescription << " | " << texts.numberOfPeopleInGame << " | ["
                     << texts.costAmountForAccept << "] (lobby " << rows_[i].lobby.LobbyID << ")\n";
            }
            busy_ = false;
            out_ << std::flush;
        },
        [this, alive](const std::string&) {
            if (!alive.expired()) Done("invitations: the list could not be read");
        });
}

void LobbyCommands::Accept(size_t row) {
    busy_ = true;
    // Copied, so the nested callbacks do not depend on rows_ or on its indexes when the answers
    // arrive.
    const Invitation invitation = rows_[row];
    auto request = std::make_shared<LobbyInvitationAcceptanceRequest>(invitation.id);
    std::weak_ptr<bool> alive = alive_;
    // Two steps under one busy_ period: the server accepts the invitation, then the flow joins its
    // lobby. The flag falls only when the join succeeds or fails, or when the first step does.
    request->SendRequest(
        [this, alive, invitation](const NoContent&) {
            if (alive.expired()) return;
            auto flow = Flow();
            if (!flow) return Done("accept: no friendly lobby flow");
            // The lobby's fields are written by the join itself, from the server's record.
            flow->TryJoinALobby(
                invitation.lobby.LobbyID,
                [this, alive, invitation] {
                    if (alive.expired()) return;
                    panel_.clear();
                    Done("accept: in lobby " + std::to_string(invitation.lobby.LobbyID) + " of " + invitation.inviter.ProfileName);
                },
                [this, alive] {
                    if (!alive.expired()) Done("accept: the lobby could not be joined");
                });
        },
        [this, alive](const std::string&) {
            if (!alive.expired()) Done("accept: refused");
        });
}

void LobbyCommands::Decline(size_t row) {
    busy_ = true;
    const int id = rows_[row].id;
    auto request = std::make_shared<LobbyInvitationRejectionRequest>(id);
    std::weak_ptr<bool> alive = alive_;
    request->SendRequest(
        [this, alive, id](const NoContent&) {
            if (alive.expired()) return;
            // Erased by id, not by position. The rows behind it move up: after declining row 1 of
            // 3, the old row 2 answers to number 1.
            std::erase_if(rows_, [id](const Invitation& i) { return i.id == id; });
            Done("decline: declined");
        },
        [this, alive](const std::string&) {
            if (!alive.expired()) Done("decline: refused");
        });
}

void LobbyCommands::InviteAll() {
    const std::string lobby = Field("lobby");
    auto flow = Flow();
    // The empty test has to come before std::stoi below, which throws on an empty string.
    if (lobby.empty() || !flow || !flow->AmIOwnerOfALobby()) return Done("invite-all: you own no lobby");
    busy_ = true;
    auto request = std::make_shared<GetFriendRequestListRequest>();
    std::weak_ptr<bool> alive = alive_;
    const int lobbyId = std::stoi(lobby);
    request->SendRequest(
        [this, alive, lobbyId](const GetFriendRequestListResponse& reply) {
            if (alive.expired()) return;
            const size_t total = reply.FriendsData.size();
            // With no friends no invite would ever be sent, so no answer could reach the total and
            // lower busy_.
            if (total == 0) return Done("invite-all: no friends to invite");
            // Held by shared pointers because the invites' answers arrive after this callback has
            // returned. The last answer, good or bad, prints the sum: three friends with one
            // refusal give "invited 2 of 3 friends".
            auto answered = std::make_shared<size_t>(0), invited = std::make_shared<size_t>(0);
            for (const auto& friendData : reply.FriendsData) {
                auto invite = std::make_shared<InviteFriendToLobbyRequest>(lobbyId, friendData.Id);
                auto finish = [this, alive, answered, invited, total](bool ok) {
                    if (alive.expired()) return;
                    if (ok) ++*invited;
                    if (++*answered == total)
                        Done("invite-all: invited " + std::to_string(*invited) + " of " + std::to_string(total) + " friends");
                };
                invite->SendRequest([finish](const InviteFriendToLobbyResponse&) { finish(true); },
                                    [finish](const std::string&) { finish(false); });
            }
        },
        [this, alive](const std::string&) {
            if (!alive.expired()) Done("invite-all: the friend list could not be read");
        });
}

// Only sends the status and does not wait for an answer, so busy_ stays down and "sent" says
// nothing about the server's view.
void LobbyCommands::Ready(bool ready) {
    auto flow = Flow();
    auto* lobby = flow ? flow->CurrentLobby() : nullptr;
    const std::string c = ready ? "ready" : "not-ready";
    if (!lobby) return Done(c + ": not in a lobby");
    if (lobby->IsHost()) return Done(c + ": the owner counts as ready");
    lobby->SendReadyStatusToNakamaServer(ready);
    Done(c + ": sent");
}

void LobbyCommands::Start() {
    auto flow = Flow();
    auto* lobby = flow ? flow->CurrentLobby() : nullptr;
    if (!lobby || !flow->AmIOwnerOfALobby()) return Done("start: only the lobby's owner starts it");
    const auto players = LobbyPlayers();
    const auto panel = ComputeLobbyPanel(players, false, Field("uuid"));
    // With the default of 7, six ready guests are refused with "6 of 7". A requirement below 1
    // also refuses, so lowering it to 0 does not let the owner start alone.
    if (panel.readyGuests < requiredReadyGuests || requiredReadyGuests < 1)
        return Done("start: not enabled (" + std::to_string(panel.readyGuests) + " of " + std::to_string(requiredReadyGuests) +
                    " guests ready)");
    std::vector<std::string> uuids;
    // Takes every player in the list, not just the ready ones: with the requirement lowered to 2,
    // an unready third guest is sent too.
    for (const auto& p : players) uuids.push_back(p.uuid);
    busy_ = true;
    auto request = std::make_shared<CreateFriendlyMatchRequest>(std::stoi(Field("lobby")), uuids);
    std::weak_ptr<bool> alive = alive_;
    request->SendRequest(
        [this, alive](const StartMatchResponseData& reply) {
            if (alive.expired()) return;
            if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
                data->SetValueForFieldOfType<Fields::LastFriendlyMatchID>(reply.GetMatchID());
            auto f = Flow();
            auto port = Foundation::ServiceLocator::TryFind<EssentialServices::Network::KovraMetaGameplayPort>();
            // Sent only after the server's positive answer, and after the match id is stored.
            if (port && port->Manager()) port->Manager()->SendMessage_AsMatchState(250, "");
            Done("start: match " + reply.GetMatchID() + " paid and started");
        },
        [this, alive](const std::string&) {
            if (!alive.expired()) Done("start: refused");
        });
}

// Relies on Execute having found a flow, as it is used here without a test.
void LobbyCommands::Leave() {
    auto flow = Flow();
    if (!flow->CurrentLobby()) return Done("leave: not in a lobby");
    flow->LeaveLobby();
    panel_.clear();
    Done("leave: left the lobby");
}

// Meant to be called repeatedly, so it stays silent without a lobby, without players or without a
// change. The start mark comes from ComputeLobbyPanel, which is not given requiredReadyGuests;
// changing that field alters Start but not this text.
void LobbyCommands::PrintChanges() {
    auto flow = Flow();
    if (!flow || !flow->CurrentLobby()) return;
    const auto players = LobbyPlayers();
    if (players.empty()) return;
    const auto panel = ComputeLobbyPanel(players, false, Field("uuid"));
    std::string text = "Popup_Lobby: host";
    for (const auto& p : players)
        if (p.isHost) text += " " + p.playerName;
    text += " | guests:";
    for (const auto& g : panel.guests) text += " " + g.playerName + (g.isPlayerReady ? " (ready)" : "");
    text += " | " + panel.friendsAmountText + " | start " + (panel.startInteractable ? "enabled" : "disabled");
    if (panel.ownerLeft) text += " | the owner has left";
    if (text == panel_) return;
    panel_ = text;
    out_ << text << std::endl;
}

}  // namespace App
