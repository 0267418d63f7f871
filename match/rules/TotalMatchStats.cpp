/*
 * Turns match-wide counters and marks into a separate list of acts for each player. The setters
 * record who was in the game when a side won, SetupPlayerMatchStats then matches those ids by side
 * and the counters by role, and GetPlayerMatchStats reads the result. Marks and counts must be in
 * place before the setup call, since later ones show up only after another setup. Counters belong
 * to the match and not to a player, so players who share a role are each credited with the full
 * count.
 */
#include "match/rules/TotalMatchStats.h"

#include <algorithm>

namespace BoardGame::Logic {

namespace {
bool Holds(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
}  // namespace

void TotalMatchStats::SetWinInHandShakeActAsCitizen(const std::vector<int>& inGameCitizenPlayers)
{
    // A later call replaces the earlier list. The flag records that the win happened, and only ids
    // in this list can earn it.
    winInHandShakeAsCitizen = {inGameCitizenPlayers, true};
}

void TotalMatchStats::SetWinInHandShakeActAsKovra(const std::vector<int>& inGameKovraPlayers)
{
    // front() on an empty vector is undefined, so an empty list leaves the mark as it was.
    if (inGameKovraPlayers.empty()) return;
    winInHandShakeAsKovra = {inGameKovraPlayers.front(), true};
}

void TotalMatchStats::SetWinCleanSheetAsCitizen(const std::vector<int>& inGameCitizenPlayers)
{
    winInCleanSheetAsCitizen = {inGameCitizenPlayers, true};
}

void TotalMatchStats::SetWinCleanSheetAsKovra(const std::vector<int>& inGameKovraPlayers)
{
    winInCleanSheetAsKovra = {inGameKovraPlayers, true};
}

// The "all" flags are raised here but not lowered, so one set beforehand through its setter
// survives. With the default limit of 2, exactly two inquiries raise the detective's flag.
void TotalMatchStats::SetupPlayerMatchStats(const std::vector<MatchStatsPlayer>& players)
{
    // "All" means exactly the count: three successful inquiries are not "all".
    if (detectiveInquiryCount == inQuirableKovraCount) detectiveInquirySuccessAll = true;
    if (shotSuccessAsProfessional == maxProfessionalShotCount) professionalShotSuccessAll = true;

    // Drops players of an earlier call who are missing from this list; they then read as having no
    // acts.
    playerStats_.clear();
    for (const MatchStatsPlayer& player : players) {
        // If an id occurs twice in the list, the later entry starts from nothing and replaces the
        // earlier one.
        PlayerMatchStats& stats = playerStats_[player.playerId] = PlayerMatchStats{};
        // The side given in the record picks which marks are looked up, so an id in the other
        // side's list earns nothing from it.
        if (player.isKovraSide) {
            if (winInHandShakeAsKovra.second && winInHandShakeAsKovra.first == player.playerId)
                stats.AddWinInHandShakeActAsKovra();
            if (winInCleanSheetAsKovra.second && Holds(winInCleanSheetAsKovra.first, player.playerId))
                stats.AddWinCleanSheetASKovra();
        } else {
            if (winInHandShakeAsCitizen.second && Holds(winInHandShakeAsCitizen.first, player.playerId))
                stats.AddWinInHandShakeActAsCitizen();
            if (winInCleanSheetAsCitizen.second && Holds(winInCleanSheetAsCitizen.first, player.playerId))
                stats.AddWinCleanSheetAsCitizen();
        }
        if (player.playerId == beautfiulMindSuccessPlayerId) stats.AddBeautfiulMindSuccess();

        switch (player.role) {
            case RoleList::Mayor:
                if (directKovraExitAsMayor) stats.AddDirectKovraExitAsMayor();
                if (successfulVoteCancelAsMayor) stats.AddSuccessfulVoteCancelAsMayor();
                break;
            case RoleList::Doctor:
                stats.AddSuccessfulHealAsDoctor(doctorHealCount);
                break;
            // This role draws on two counters, its own heals and the side's shots.
            case RoleList::DrLecter:
                stats.AddSuccesfulHealAsDrLecter(succesfulHealAsDrLecter);
                stats.AddSuccessfulKovraShotAsKovra(successfulShotAsKovra);
                break;
            // The shot counter is shared by the side: after 3 successful shots, each player with
            // one of these roles is credited with 3.
            case RoleList::NormalKovra:
            case RoleList::Godfather:
                stats.AddSuccessfulKovraShotAsKovra(successfulShotAsKovra);
                break;
            case RoleList::Detective:
                stats.AddInquirySuccessAsDetective(detectiveInquiryCount);
                if (detectiveInquirySuccessAll) stats.AddAllInquirySuccessAsDetective();
                break;
            case RoleList::Professional:
                stats.AddShotSuccessAsProfessional(shotSuccessAsProfessional);
                if (professionalShotSuccessAll) stats.AddAllSuccessAsProfessional();
                break;
            case RoleList::Psychiatrist:
                stats.AddKovraSilenceAsPsychiatrist(kovraSilenceAsPsychiatrist);
                break;
            default:
                break;
        }
    }
}

const PlayerMatchStats& TotalMatchStats::GetPlayerMatchStats(int playerId) const
{
    // Static, so the returned reference stays valid for unknown ids; a reference to a real entry
    // lasts only until the next setup clears the map.
    static const PlayerMatchStats empty;
    auto it = playerStats_.find(playerId);
    return it == playerStats_.end() ? empty : it->second;
}

}  // namespace BoardGame::Logic
