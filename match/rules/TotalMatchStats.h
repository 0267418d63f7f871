#pragma once
// The match-wide tally of successful role actions and end-of-match marks, turned into each
// player's act codes once the match is decided. Not part of the backed-up game state.
#include <map>
#include <utility>
#include <vector>

#include "match/rules/PlayerMatchStats.h"
#include "match/rules/RoleList.h"

namespace BoardGame::Logic {

// One player as the awards see him: the role he is reported with and his side.
struct MatchStatsPlayer {
    int playerId = -1;
    RoleList role = RoleList::None;
    bool isKovraSide = false;
};

class TotalMatchStats {
public:
    // ---- counters and marks (the rule checks) ----
    void AddSuccessfulHealAsDoctor() { ++doctorHealCount; }
    void AddInquirySuccessAsDetective() { ++detectiveInquiryCount; }
    void AddShotSuccessAsProfessional() { ++shotSuccessAsProfessional; }
    void AddKovraSilenceAsPsychiatrist() { ++kovraSilenceAsPsychiatrist; }
    void AddSuccessfulKovraShotAsKovra() { ++successfulShotAsKovra; }
    void AddSuccesfulHealAsDrLecter() { ++succesfulHealAsDrLecter; }
    void AddDirectKovraExitAsMayor() { directKovraExitAsMayor = true; }
    void AddSuccessfulVoteCancelAsMayor() { successfulVoteCancelAsMayor = true; }
    void SetInquirySuccessAllAsDetective() { detectiveInquirySuccessAll = true; }
    void SetShotSuccessAllAsProfessional() { professionalShotSuccessAll = true; }
    void SetBeautfiulMindSuccessPlayer(int playerId) { beautfiulMindSuccessPlayerId = playerId; }
    void SetWinInHandShakeActAsCitizen(const std::vector<int>& inGameCitizenPlayers);
    // Only the first id of the list is kept: one hidden-side player earns the handshake win.
    void SetWinInHandShakeActAsKovra(const std::vector<int>& inGameKovraPlayers);
    void SetWinCleanSheetAsCitizen(const std::vector<int>& inGameCitizenPlayers);
    void SetWinCleanSheetAsKovra(const std::vector<int>& inGameKovraPlayers);

    // Converts the tally into act codes for each player, in list order. Each call starts the
    // players' lists afresh, so converting twice never awards twice.
    void SetupPlayerMatchStats(const std::vector<MatchStatsPlayer>& players);
    // The acts of a player after SetupPlayerMatchStats; an empty list for anyone else.
    const PlayerMatchStats& GetPlayerMatchStats(int playerId) const;

    // ---- fields ----
    int inQuirableKovraCount = 2;
    int maxProfessionalShotCount = 2;
    std::pair<std::vector<int>, bool> winInHandShakeAsCitizen{{}, false};
    std::pair<int, bool> winInHandShakeAsKovra{-1, false};
    std::pair<std::vector<int>, bool> winInCleanSheetAsCitizen{{}, false};
    std::pair<std::vector<int>, bool> winInCleanSheetAsKovra{{}, false};
    bool directKovraExitAsMayor = false;
    bool successfulVoteCancelAsMayor = false;
    int beautfiulMindSuccessPlayerId = -1;
    bool detectiveInquirySuccessAll = false;
    bool professionalShotSuccessAll = false;
    int successfulKovraExitInVoting = 0;
    int succesfulHealAsDrLecter = 0;
    int successfulShotAsKovra = 0;
    int shotSuccessAsProfessional = 0;
    int kovraSilenceAsPsychiatrist = 0;
    int doctorHealCount = 0;
    int detectiveInquiryCount = 0;

private:
    std::map<int, PlayerMatchStats> playerStats_;
};

}  // namespace BoardGame::Logic
