#pragma once
// The friendly lobby of `pardavel online --lobby`: a guest polls its invitations, accepts the
// first and readies; an owner creates a lobby, invites every friend and starts once enough
// guests are ready. The match itself is then played as any online match.
#include <functional>
#include <iosfwd>
#include <string>

namespace App {

struct LobbyRoadOptions {
    std::string role;     // "guest" or "owner"; empty: no lobby
    bool shared = false;  // the owner's lobby splits the entry cost
    int startAt = 8;      // the owner starts with this many players, himself included
};

// Ticks the client until done, or seconds of real time, or the run's deadline; done().
using LobbyWait = std::function<bool(const std::function<bool()>& done, double seconds)>;

// Up to the start: 0 once the guest is ready in a lobby or the owner's start was sent; else
// the online road's exit code (2 set-up, 4 not allowed, 1 nothing in time).
int RunLobbyRoad(const LobbyRoadOptions& options, const std::string& name, const LobbyWait& waitFor,
                 const std::function<bool()>& timedOut, std::ostream& out, std::ostream& err);

}  // namespace App
