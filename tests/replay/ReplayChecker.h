#pragma once
// An independent referee: reads a written match history and statistics record with the
// shipped configuration files, replays the match by the rules and reports every place where
// the recorded match broke them. It shares no code with the engine on purpose.
#include <string>
#include <vector>

namespace ReplayCheck {

struct Verdict {
    // Broken rules, first found first; empty for a sound match.
    std::vector<std::string> faults;
    // How the match was won by the rules ("board full", "leader elected in the zone",
    // "leader executed", "radical executed", "night kill", "day vote", "handshake",
    // "final shot"); empty when the referee saw no win.
    std::string winPath;
    // The side the rules make the winner: 0 liberals or town, 1 fascists or killers, 2 radical.
    int winnerSide = -1;
    // Paths of the policy-card game the match went through: "refused", "chaos", "candidate
    // change", "veto".
    std::vector<std::string> reached;
};

// historyText: the JSON list of {"data": command text}; statsText: the statistics record;
// assetsFolder: the configuration files the match was played with.
Verdict CheckPolicyMatch(const std::string& historyText, const std::string& statsText, const std::string& assetsFolder);
Verdict CheckNightDayMatch(const std::string& historyText, const std::string& statsText,
                           const std::string& assetsFolder);

}  // namespace ReplayCheck
