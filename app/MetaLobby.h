#pragma once
// The friendly lobby's commands of `pardavel meta`: create, the invitations and their answers,
// inviting every friend, readiness, the owner's start and leaving, each printed with the lobby
// panel (host, guests with their ready marks, "{0} / {1}", whether start is enabled).
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "meta/matchmaking/FriendlyLobbyRecords.h"
#include "meta/matchmaking/FriendlyLobbyScreens.h"

namespace App {

class LobbyCommands {
public:
    explicit LobbyCommands(std::ostream& out);
    ~LobbyCommands();
    LobbyCommands(const LobbyCommands&) = delete;
    LobbyCommands& operator=(const LobbyCommands&) = delete;

    // create [shared], invitations, accept N, decline N, invite-all, ready, not-ready, start, leave.
    static bool IsCommand(const std::vector<std::string>& words);
    static const char* Help();
    void Execute(const std::vector<std::string>& words);
    // Waiting for the servers' answer to the last command: the next one waits.
    bool Busy() const { return busy_; }
    // Each frame: the lobby panel, when it changed.
    void PrintChanges();

    // Ready guests the owner's start needs (the panel's rule: every guest place of 8).
    int requiredReadyGuests = Features::LayerTwo::FriendlyMatch::LobbyMaxPlayers - 1;

private:
    void Create(bool shared);
    void Invitations();
    void Accept(size_t row);
    void Decline(size_t row);
    void InviteAll();
    void Ready(bool ready);
    void Start();
    void Leave();
    void Done(const std::string& line);

    std::ostream& out_;
    bool busy_ = false;
    std::vector<Features::LayerTwo::FriendlyMatch::Invitation> rows_;
    std::string panel_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace App
