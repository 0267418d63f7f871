#pragma once
// A transcript a person can follow: one line per step of the match, read from the host's
// command texts (the same texts a history stores, so a replay prints the same lines).
// Seats are shown as players see them, counting from 1.
#include <string>
#include <vector>

#include "match/rules/RoleList.h"

namespace Devtools {

class MatchTranscript {
public:
    // The line a command text adds, or empty for steps nobody needs to read (waits, syncs).
    // A text that is not a command record gives empty too.
    static std::string Describe(const std::string& commandText);

    // Appends the command's line, if any, prefixed with its day.
    void Add(const std::string& commandText);
    const std::vector<std::string>& Lines() const { return lines_; }
    // How the match was won, once it is finished: "board full", "leader elected in the
    // zone", "leader executed", "radical executed", "night kill", "day vote", "handshake" or
    // "final shot"; empty before the end.
    const std::string& WinPath() const { return winPath_; }

    static std::string Seat(int playerId);
    static std::string RoleName(BoardGame::Logic::RoleList role);
    // "town", "killers" (or "fascists" in the policy-card game) or "radical"; empty for -1.
    static std::string SideName(int winnerSide, bool policyCard);

private:
    // Follows what the lines alone cannot say: an election's outcome and the last way a
    // player left.
    void Track(int opCode, const std::string& commandText);
    void Exit(int role, const std::string& how);

    std::vector<std::string> lines_;
    std::vector<int> roles_;
    bool lastElectionPassed_ = false;
    int lastOpCode_ = -1;
    int lastExecutedRole_ = -1;
    int finalShotTarget_ = -1;
    std::string lastKillerExit_, lastTownExit_, winPath_;
};

}  // namespace Devtools
