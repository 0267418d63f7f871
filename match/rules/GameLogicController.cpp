/*
 * Applies the rules of a match: it filters the night's actions, turns them into outcomes and a
 * morning announcement, counts votes and decides the winner for both rule sets. Players and match
 * state are reached through pointers given to Setup, while the statistics and the failed-election
 * count are kept here. The night methods filter the raw actions again on their own, so they agree
 * only while the player state between them is unchanged. CheckGameFinished writes the winner side,
 * which BuildMatchStatsData needs before it produces a record. Policy-card side effects go through
 * callbacks that may be unbound.
 */
#include "match/rules/GameLogicController.h"

#include <algorithm>
#include <string>

#include "foundation/ServiceLocator.h"
#include "foundation/Utility.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"

namespace BoardGame::Logic::Kovra {

using Platform::Debug;

namespace {

bool Holds(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

std::string Num(int value) { return std::to_string(value); }

std::string RoleName(RoleList role) { return std::string(RoleListName(role)); }

// The result points into the caller's list, so it is valid only while that list is alive and
// unchanged.
const RoleActionsData* FirstOfRole(RoleList role, const std::vector<RoleActionsData>& actions)
{
    for (const auto& action : actions)
        if (action.role == role) return &action;
    return nullptr;
}

// Roles that take a night action, each sending its own type.
bool SendsNightAction(RoleList role)
{
    switch (role) {
        case RoleList::Doctor:
        case RoleList::Detective:
        case RoleList::DieHard:
        case RoleList::Professional:
        case RoleList::Psychiatrist:
        case RoleList::Godfather:
        case RoleList::NormalKovra:
        case RoleList::DrLecter:
        case RoleList::TempKovra:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The model's role selector and player controller are dereferenced here, so both must exist before
// this object is built.
GameLogicController::GameLogicController(GameModel& model)
{
    Setup(*model.roleSelector, *model.playerController, model);
}

// Keeps plain pointers, so the three objects must outlive this one. Statistics start afresh, which
// means a repeated Setup forgets the awards gathered so far.
GameLogicController& GameLogicController::Setup(RoleSelector& partyCardController, PlayerController& players,
                                                GameModel& model)
{
    rolesController = &partyCardController;
    playerController = &players;
    gameModel = &model;
    overalMatchStats = TotalMatchStats{};
    return *this;
}

bool GameLogicController::ApplyRoles(const std::vector<RoleList>& playerRoles)
{
    rolesController->SetShuffledRoles(playerRoles);
    return playerController->AssignRoles(startingPlayerIndex);
}

bool GameLogicController::IsDeserter(int id) const { return Holds(playerController->deserterIds, id); }

bool GameLogicController::IsHiddenSide(int id) const { return playerController->IsKovraSidePlayer(id); }

// ---------------------------------------------------------------- night actions

bool GameLogicController::IsAcceptedNightAction(const RoleActionsData& action) const
{
    // Logs the reason and returns false, so a check below can refuse an action in one statement.
    auto refuse = [&](const std::string& why) {
        Debug::LogWarning("[GameLogicController] night action dropped (selector " + Num(action.selectorId) +
                          ", role " + RoleName(action.role) + ", target " + Num(action.selectedId) + "): " + why);
        return false;
    };
    const int selector = action.selectorId;
    // Judged before the in-game test, which the temporary killer would fail because the vote has
    // already removed him.
    if (action.role == RoleList::TempKovra) return IsAcceptedTempKovraShot(action);
    if (!playerController->IsPlayerInGame(selector)) return refuse("selector is not in the game");
    if (IsDeserter(selector)) return refuse("selector deserted");
    const PlayerRole* role = playerController->GetRoleOfPlayer(selector);
    if (!role) return refuse("selector has no role");

    const RoleList real = role->GetRoleType();
    const bool ownType = action.role == real && SendsNightAction(real);
    // DrLecter can send two actions in one night: his heal under his own role and the team's shot
    // as NormalKovra. Without this exception the shot would be refused as a foreign role.
    const bool lecterShot = real == RoleList::DrLecter && action.role == RoleList::NormalKovra;
    if (!ownType && !lecterShot) return refuse("his role is " + RoleName(real));

    // Tested ahead of the pass below, so once the silences are used up even a choice of -1 is
    // refused.
    if (real == RoleList::Psychiatrist && !role->CanUseAbility()) return refuse("silences used up");
    // For this role selectedId is a yes/no answer and not a seat, so the method returns before the
    // target check. With a limit of 2 and 2 inquiries made, the action is dropped whatever the
    // answer; -1 is not a valid answer either.
    if (real == RoleList::DieHard) {
        const auto* dieHard = dynamic_cast<const DieHardRole*>(role);
        if (dieHard && dieHard->GetAbilityUseCount() >= dieHard->InquiryLimit()) return refuse("inquiries used up");
        if (action.selectedId != 0 && action.selectedId != 1) return refuse("a yes/no choice must be 0 or 1");
        return true;
    }

    // For the remaining roles -1 means nobody was chosen. It is accepted without a target check
    // and later resolves as an unused ability.
    if (action.selectedId == -1) return true;
    // The shot of the killer team goes at the town; every other action at what its prompt offers.
    const bool teamShot = action.role == RoleList::NormalKovra || action.role == RoleList::Godfather;
    const std::vector<int> targets = teamShot ? role->GetSideTargets() : role->GetSelectableTargets(false);
    if (!Holds(targets, action.selectedId)) return refuse("target not offered to this role");
    return true;
}

// An id recorded for the night takes precedence; a negative one falls back to the player
// controller's current value. The result can itself be negative, meaning nobody holds the shot.
int GameLogicController::GetNightTempKovraId() const
{
    return nightTempKovraId >= 0 ? nightTempKovraId : playerController->tempKovraId;
}

bool GameLogicController::IsAcceptedTempKovraShot(const RoleActionsData& action) const
{
    auto refuse = [&](const std::string& why) {
        Debug::LogWarning("[GameLogicController] night action dropped (selector " + Num(action.selectorId) +
                          ", role TempKovra, target " + Num(action.selectedId) + "): " + why);
        return false;
    };
    // He left the table by the vote and shoots from outside it; his client may already have
    // given him back his old role object, so the night's record decides, not the role object.
    const int tempKiller = GetNightTempKovraId();
    // The sign test has to come first: with no temporary killer the stored id can be -1, and an
    // action whose selector is also -1 would otherwise match it.
    if (tempKiller < 0 || action.selectorId != tempKiller) return refuse("he holds no final shot tonight");
    if (IsDeserter(action.selectorId)) return refuse("selector deserted");
    if (action.selectedId == -1) return true;
    std::vector<int> targets;
    const PlayerRole* role = playerController->GetRoleOfPlayer(action.selectorId);
    // While the role object is still the temporary one, its own target list applies. Otherwise the
    // list is rebuilt below from the players in the game.
    if (role && role->GetRoleType() == RoleList::TempKovra) {
        targets = role->GetSelectableTargets(false);
    } else {
        // A former hidden-side player may not shoot his own side; a townsman, or a player without
        // a role object, may choose any other player in the game. With seats 1 to 4 in the game
        // and 2 hidden, a hidden-side shooter from seat 5 is offered 1, 3 and 4.
        const bool fromKovra = role && role->IsKovraSide();
        for (int id : playerController->GetPlayerIds(true))
            if (id != action.selectorId && (!fromKovra || !IsHiddenSide(id))) targets.push_back(id);
    }
    if (!Holds(targets, action.selectedId)) return refuse("target not offered to this role");
    return true;
}

// Keeps one action per selector and role type, the last accepted one. A doctor who sends 3 and
// then 5 ends with one action on 5, while DrLecter's heal and shot differ in type and both stay. A
// refused later action does not disturb an earlier accepted one.
std::vector<RoleActionsData> GameLogicController::GetAcceptedNightActions(
    const std::vector<RoleActionsData>& actions) const
{
    std::vector<RoleActionsData> accepted;
    for (const auto& action : actions) {
        if (!IsAcceptedNightAction(action)) continue;
        auto same = std::find_if(accepted.begin(), accepted.end(), [&](const RoleActionsData& a) {
            return a.selectorId == action.selectorId && a.role == action.role;
        });
        // Replaced in place, so a changed choice keeps its first position. Position matters to the
        // searches that take the first action of a role.
        if (same != accepted.end())
            *same = action;
        else
            accepted.push_back(action);
    }
    return accepted;
}

// ---------------------------------------------------------------- night resolution

int GameLogicController::FindSelectedIdByRole(RoleList role, const std::vector<RoleActionsData>& actions)
{
    // A result of -1 covers both a role that sent nothing and one that chose nobody.
    const RoleActionsData* action = FirstOfRole(role, actions);
    return action ? action->selectedId : -1;
}

int GameLogicController::FindSelectorIdByRole(RoleList role, const std::vector<RoleActionsData>& actions)
{
    const RoleActionsData* action = FirstOfRole(role, actions);
    return action ? action->selectorId : -1;
}

// Several players can send a shot, but the team fires once, so the first source in a fixed order
// wins: the temporary killer, the godfather, DrLecter, then the first NormalKovra action with a
// target. If the godfather passes and DrLecter picks 6 while another picks 2, the result is 6.
int GameLogicController::FindKovraShotTarget(const std::vector<RoleActionsData>& actions) const
{
    if (const auto* temp = FirstOfRole(RoleList::TempKovra, actions); temp && temp->selectedId != -1)
        return temp->selectedId;
    if (const auto* godfather = FirstOfRole(RoleList::Godfather, actions); godfather && godfather->selectedId != -1)
        return godfather->selectedId;
    const int lecter = playerController->GetFirstPlayerIdWithRole(RoleList::DrLecter);
    // DrLecter's shot is returned even when it is -1, so his pass ends the search and the other
    // members' choices are not looked at.
    if (lecter != -1)
        for (const auto& action : actions)
            if (action.role == RoleList::NormalKovra && action.selectorId == lecter) return action.selectedId;
    for (const auto& action : actions)
        if (action.role == RoleList::NormalKovra && action.selectedId != -1) return action.selectedId;
    return -1;
}

// The godfather may name a role beside his target; the guess succeeds when the target really has
// that role. A guess of Doctor on seat 4 gives used and success if seat 4 is the doctor, and used
// without success if not. Without a named role the ability stays unused and his choice is an
// ordinary shot.
AbilityUse GameLogicController::ResolveSixthSense(const std::vector<RoleActionsData>& actions) const
{
    const RoleActionsData* godfather = FirstOfRole(RoleList::Godfather, actions);
    AbilityUse result;
    if (godfather && godfather->selectedRole != RoleList::None) {
        // The temporary killer's shot is the team's shot; a guess beside it would decide the
        // fate of the wrong player.
        if (FindSelectedIdByRole(RoleList::TempKovra, actions) != -1) {
            Debug::Log("[GameLogicController] sixth sense ignored: the temporary killer shoots tonight");
            return result;
        }
        result.isUsed = true;
        result.success = playerController->GetRoleTypeOfPlayer(godfather->selectedId) == godfather->selectedRole;
    }
    Debug::Log("[GameLogicController] sixth sense target " + Num(godfather ? godfather->selectedId : -1) + " guess " +
               RoleName(godfather ? godfather->selectedRole : RoleList::None) + " used " +
               (result.isUsed ? "true" : "false") + " success " + (result.success ? "true" : "false"));
    return result;
}

// Works out who did what to whom without changing any player; even a spent shield is only
// reported, through diehardUsedShield. The targets are collected before the loop because outcomes
// depend on each other, the doctor's on the shot and the professional's on both heals. The order
// in which actions arrived therefore does not change how heals and shots meet.
NightResultsData GameLogicController::ResolveNight(const std::vector<RoleActionsData>& received)
{
    const std::vector<RoleActionsData> actions = GetAcceptedNightActions(received);
    NightResultsData results;

    const AbilityUse sixthSense = ResolveSixthSense(actions);
    const int kovraTarget = FindKovraShotTarget(actions);
    const int doctorTarget = FindSelectedIdByRole(RoleList::Doctor, actions);
    const int lecterHealTarget = FindSelectedIdByRole(RoleList::DrLecter, actions);
    const int professionalTarget = FindSelectedIdByRole(RoleList::Professional, actions);
    const int dieHard = playerController->GetFirstPlayerIdWithRole(RoleList::DieHard);
    const int godfather = playerController->GetFirstPlayerIdWithRole(RoleList::Godfather);

    // The godfather is kept out of this list because the detective must not recognise him. Shots
    // and silences, which do count him as hidden, use hiddenWithGodfather instead.
    std::vector<int> hidden;
    for (int id : playerController->GetPlayerIdsOfSide(TeamsideRole::Kovra))
        if (id != godfather) hidden.push_back(id);
    // The -1 test is needed because the godfather's id is also -1 when the lookup finds none, and
    // a pass would then look like a hit on him.
    auto hiddenWithGodfather = [&](int id) { return id != -1 && (id == godfather || Holds(hidden, id)); };

    // Only roles with an accepted action get their result set; the others stay empty, which later
    // readers take as nothing having happened.
    for (const auto& action : actions) {
        switch (action.role) {
            case RoleList::DieHard:
                // Used only when the answer was yes. Success is not a notion for this ability and
                // stays false.
                results.dieHardAbilityUsed = AbilityUse(action.selectedId == 1, false);
                break;
            case RoleList::Doctor:
                // The heal counts as a success only if it met the team's shot, and not on a night
                // with a sixth-sense guess, which no heal can stop.
                results.doctorSuccess = doctorTarget == -1
                                            ? AbilityUse(false, false)
                                            : AbilityUse(true, doctorTarget == kovraTarget && !sixthSense.isUsed);
                break;
            case RoleList::DrLecter:
                // The test for -1 keeps a pass from counting as a heal when the professional or
                // the team passed too, since -1 would equal -1.
                results.drLecterSuccess =
                    AbilityUse(lecterHealTarget != -1, lecterHealTarget != -1 && (lecterHealTarget == professionalTarget ||
                                                                                  lecterHealTarget == kovraTarget));
                break;
            case RoleList::Detective:
                // The pass is handled first. With no godfather his id is -1 as well, and the next
                // branch would report a used inquiry.
                if (action.selectedId == -1)
                    results.detectiveSuccess = AbilityUse(false, false);
                else if (action.selectedId == godfather)
                    results.detectiveSuccess = AbilityUse(true, false);  // the godfather reads innocent
                else
                    results.detectiveSuccess = AbilityUse(true, Holds(hidden, action.selectedId));
                break;
            case RoleList::Professional:
                // The pair carries the outcome to BuildDayAnnouncement. A hidden-side target who
                // was healed gives unused, so nobody dies; an unhealed one gives success; a town
                // target gives used without success, which costs the professional his own life.
                if (professionalTarget == -1)
                    results.sniperSuccess = AbilityUse(false, false);
                else if (hiddenWithGodfather(professionalTarget))
                    results.sniperSuccess = (doctorTarget == professionalTarget || lecterHealTarget == professionalTarget)
                                                ? AbilityUse(false, false)
                                                : AbilityUse(true, true);
                else
                    results.sniperSuccess = AbilityUse(true, false);
                break;
            case RoleList::Psychiatrist:
                // Silencing a townsman is used without success. It still silences him, because the
                // announcement looks only at whether it was used.
                results.psychiatristSuccess = action.selectedId == -1
                                                  ? AbilityUse(false, false)
                                                  : AbilityUse(true, hiddenWithGodfather(action.selectedId));
                break;
            default:
                break;
        }
    }

    // The order of these branches is the order of precedence: no shot, the sixth sense, the
    // doctor, the shield, then a plain kill. Moving the sixth sense below the doctor would let a
    // heal stop it.
    if (kovraTarget == -1) {
        results.kovraKillSuccess = AbilityUse(false, false);
    } else if (sixthSense.isUsed) {
        results.kovraKillSuccess = AbilityUse(true, sixthSense.success);  // neither heal nor shield stops it
    } else if (doctorTarget == kovraTarget) {
        // Tested before the shield, so a DieHard whom the doctor already saved does not spend it.
        // With the shot and the heal both on seat 4 this gives used without success and leaves
        // diehardUsedShield unset.
        results.kovraKillSuccess = AbilityUse(true, false);
    } else if (kovraTarget == dieHard) {
        const PlayerRole* role = playerController->GetRoleOfPlayer(dieHard);
        if (role && role->HasLimitedAbilityLeft()) {
            results.kovraKillSuccess = AbilityUse(true, false);
            results.diehardUsedShield = true;
        } else {
            results.kovraKillSuccess = AbilityUse(true, true);
        }
    } else {
        results.kovraKillSuccess = AbilityUse(true, true);
    }
    return results;
}

// Must get the same received actions as ResolveNight and run before the night's victims are taken
// out of the game. The actions are filtered again here, and a professional already removed would
// have his shot refused, so his own death would be lost.
DayAnnouncementData GameLogicController::BuildDayAnnouncement(const NightResultsData& results,
                                                              const std::vector<RoleActionsData>& received)
{
    const std::vector<RoleActionsData> actions = GetAcceptedNightActions(received);
    DayAnnouncementData day;

    int kovraVictim = -1;
    // The results hold no ids, so the victim is looked up again from the same actions once the
    // kill is known to have succeeded.
    if (results.kovraKillSuccess && results.kovraKillSuccess->success) kovraVictim = FindKovraShotTarget(actions);

    int professionalVictim = -1;
    if (results.sniperSuccess) {
        // Unused covers two cases here, a professional who passed and a target who was healed;
        // neither leaves a victim. If seat 6 shoots townsman 2, the result is used without success
        // and seat 6 is the one who dies.
        if (!results.sniperSuccess->isUsed)
            professionalVictim = -1;
        else if (!results.sniperSuccess->success)
            professionalVictim = FindSelectorIdByRole(RoleList::Professional, actions);  // he shot the town
        else if (results.drLecterSuccess && results.drLecterSuccess->success)
            professionalVictim = -1;
        else
            professionalVictim = FindSelectedIdByRole(RoleList::Professional, actions);
    }

    // Depends on isUsed and not on success, which only says whether the silenced player was on the
    // hidden side.
    day.silencedId = results.psychiatristSuccess && results.psychiatristSuccess->isUsed
                         ? FindSelectedIdByRole(RoleList::Psychiatrist, actions)
                         : -1;

    // When both shots hit the same player he is listed once.
    for (int victim : {kovraVictim, professionalVictim})
        if (victim != -1 && !Holds(day.lastNightKilledIds, victim)) day.lastNightKilledIds.push_back(victim);
    // Before the shuffle the team's victim stands ahead of the professional's, so the list order
    // would tell the two deaths apart.
    Platform::Random::Shared().Shuffle(day.lastNightKilledIds);

    // The inquiry shows roles without ids. Tonight's victims are added apart from the spectators,
    // so they must not have been moved there yet or their roles would appear twice.
    if (results.dieHardAbilityUsed && results.dieHardAbilityUsed->isUsed) {
        day.hasDieHardInquired = true;
        for (int id : playerController->spectators) day.outOfGameRoles.push_back(playerController->GetRoleTypeOfPlayer(id));
        for (int id : day.lastNightKilledIds) day.outOfGameRoles.push_back(playerController->GetRoleTypeOfPlayer(id));
    }
    return day;
}

// Returns, despite its name, how often each limited role will have used its ability once tonight
// is counted, and not how many actions were sent. A role without an accepted action or a holder is
// left out of the map. The role objects themselves are not updated here. It also refreshes
// nightActionsData and updateRoles from the stored actions.
std::map<RoleList, int> GameLogicController::CountNightActionsByRole()
{
    nightActionsData = GetAcceptedNightActions(playerController->roleActions);
    updateRoles.clear();
    Foundation::Json logged = Foundation::Json::array();
    for (const auto& action : nightActionsData) {
        updateRoles.push_back(action.role);
        logged.push_back(static_cast<int>(action.role));
    }
    Debug::Log("[GameLogicController] night roles " + logged.dump());

    rolesData.clear();
    for (RoleList role : {RoleList::Doctor, RoleList::DrLecter, RoleList::Psychiatrist, RoleList::DieHard}) {
        const RoleActionsData* first = FirstOfRole(role, nightActionsData);
        if (!first) continue;
        const PlayerRole* holder = playerController->GetRoleByType(role);
        if (!holder) continue;
        // Only a limited use raises the count: a yes from DieHard, a silence with a target, or a
        // heal on oneself by Doctor or DrLecter. With 1 earlier use, a doctor healing himself
        // gives 2 and one healing somebody else stays at 1.
        bool limitedUse = false;
        switch (role) {
            case RoleList::DieHard: limitedUse = first->selectedId == 1; break;
            case RoleList::Psychiatrist: limitedUse = first->selectedId >= 0; break;
            default: limitedUse = first->selectorId == first->selectedId; break;  // a self-heal
        }
        rolesData[role] = holder->GetAbilityUseCount() + (limitedUse ? 1 : 0);
    }
    return rolesData;
}

void GameLogicController::RecordNightStats(const NightResultsData& results)
{
    // An empty result counts as no success, so roles that did not act add nothing to the
    // statistics.
    auto succeeded = [](const std::optional<AbilityUse>& use) { return use && use->success; };
    if (succeeded(results.doctorSuccess)) overalMatchStats.AddSuccessfulHealAsDoctor();
    if (succeeded(results.sniperSuccess)) overalMatchStats.AddShotSuccessAsProfessional();
    if (succeeded(results.detectiveSuccess)) overalMatchStats.AddInquirySuccessAsDetective();
    if (succeeded(results.drLecterSuccess)) overalMatchStats.AddSuccesfulHealAsDrLecter();
    if (succeeded(results.kovraKillSuccess)) overalMatchStats.AddSuccessfulKovraShotAsKovra();
    if (succeeded(results.psychiatristSuccess)) overalMatchStats.AddKovraSilenceAsPsychiatrist();
}

// Only the mayor's statistics change here; the vote itself is not touched. A selectedId of -1
// means he cancelled the vote, which scores when everyone in defence was town. Another id means a
// direct exit, which scores for a hidden-side player and leaves no mark for a townsman.
void GameLogicController::ApplyMayorAbility(const MayorAbilityData& data, const std::vector<int>& playersInDefence)
{
    if (!data.abilityUsed) return;
    if (data.selectedId == -1) {
        // Cancelling a vote with nobody in defence saved nobody.
        bool allTown = !playersInDefence.empty() &&
                       std::none_of(playersInDefence.begin(), playersInDefence.end(),
                                    [&](int id) { return IsHiddenSide(id); });
        if (allTown) overalMatchStats.AddSuccessfulVoteCancelAsMayor();
    } else if (IsHiddenSide(data.selectedId)) {
        overalMatchStats.AddDirectKovraExitAsMayor();
    }
}

// ---------------------------------------------------------------- votes

int GameLogicController::GetVertigoPlayerId() const
{
    const auto& lastMove = playerController->lastMoveModel;
    return lastMove.isInVertigo ? lastMove.vertigoPlayerId : -1;
}

bool GameLogicController::IsGreenPathPlayer(int id) const
{
    const auto& lastMove = playerController->lastMoveModel;
    return id != -1 && lastMove.isInGreenPath && lastMove.greenPathPlayerId == id;
}

bool GameLogicController::IsRedCarpetPlayer(int id) const
{
    const auto& lastMove = playerController->lastMoveModel;
    return id != -1 && lastMove.isInRedCarpet && lastMove.redCarpetPlayerId == id;
}

// With one defender he must be named by more than half of the other players; with several, those
// sharing the highest count are returned. The vote of the player in vertigo is erased from the
// stored table itself, so later readers of finalVotes do not see it either.
std::vector<int> GameLogicController::GetMostVotedPlayers(bool singleDefender)
{
    auto& table = gameModel->finalVotes;
    const int vertigo = GetVertigoPlayerId();
    if (vertigo != -1)
        for (auto& [defender, voters] : table) voters.erase(std::remove(voters.begin(), voters.end(), vertigo), voters.end());

    if (table.empty()) return {};
    if (singleDefender) {
        const auto& [defender, voters] = *table.rbegin();
        const int inGame = static_cast<int>(playerController->GetPlayerIds(true).size());
        // Integer division sets the bar: with 9 in the game it is 8 / 2 = 4, so 5 votes are
        // needed; with 8 it is 7 / 2 = 3, so 4 are enough.
        if (static_cast<int>(voters.size()) > (inGame - 1) / 2) return {defender};
        return {};
    }
    size_t most = 0;
    for (const auto& [defender, voters] : table) most = std::max(most, voters.size());
    // A tie returns every player at the top count, in table order. If nobody got a vote the top
    // count is 0 and the whole table is returned.
    std::vector<int> result;
    for (const auto& [defender, voters] : table)
        if (voters.size() == most) result.push_back(defender);
    return result;
}

// The list is indexed by player id and 1 is a yes. For votes 1, 0, 1, 1 with player 2 in vertigo,
// 3 yes votes become 2. An id beyond the list, or a vote other than 1, takes nothing off.
int GameLogicController::CountPositiveVotes(const std::vector<int>& votes, int vertigoPlayerId)
{
    int count = static_cast<int>(std::count(votes.begin(), votes.end(), 1));
    if (vertigoPlayerId != -1) {
        if (vertigoPlayerId >= 0 && vertigoPlayerId < static_cast<int>(votes.size()) &&
            votes[static_cast<size_t>(vertigoPlayerId)] == 1)
            --count;
        Debug::Log("Positive Vote => " + Num(count));
    }
    return count;
}

// Decides who goes to defence. A green-path player is skipped whatever his votes, and this is
// tested first, so it wins if he is also on the red carpet. A red-carpet player is selected
// without counting. Others need more than (n - 1) / 2 yes votes: with 10 in the game that is more
// than 4, so 5. A player without a vote entry is not selected.
std::vector<int> GameLogicController::SelectVotedPlayers(const std::map<int, std::vector<int>>& initialVotes) const
{
    const std::vector<int> inGame = playerController->GetPlayerIds(true);
    const int n = static_cast<int>(inGame.size());
    const int vertigo = GetVertigoPlayerId();
    std::vector<int> selected;
    for (int id : inGame) {
        if (IsGreenPathPlayer(id)) continue;
        if (IsRedCarpetPlayer(id)) {
            selected.push_back(id);
            continue;
        }
        auto entry = initialVotes.find(id);
        if (entry != initialVotes.end() && CountPositiveVotes(entry->second, vertigo) > (n - 1) / 2)
            selected.push_back(id);
    }
    return selected;
}

bool GameLogicController::IsBeautifulMindGuessCorrect(std::pair<int, RoleList> guess, int guesserId) const
{
    const auto [playerId, role] = guess;
    if (playerId == -1 || role == RoleList::None) return false;
    // A hidden-side guesser gets no credit for naming someone on his own side, even with the right
    // role.
    if (IsHiddenSide(guesserId) && IsHiddenSide(playerId)) return false;
    return playerController->GetRoleTypeOfPlayer(playerId) == role;
}

// ---------------------------------------------------------------- sides and the end

bool GameLogicController::IsCitizenSideWin() const
{
    return playerController->GetPlayerIdsOfSide(TeamsideRole::Kovra).empty();
}

bool GameLogicController::IsKovraSideWin() const
{
    const size_t kovra = playerController->GetPlayerIdsOfSide(TeamsideRole::Kovra).size();
    const size_t town = playerController->GetPlayerIdsOfSide(TeamsideRole::Citizen).size();
    // Equal numbers are enough: 2 against 2 wins and 2 against 3 plays on. The test for more than
    // 0 keeps an empty hidden side from counting as a win when the town is empty too.
    return kovra > 0 && kovra >= town;
}

// Writes winner side 0 for the town and 1 for the hidden side. While the match is undecided the
// stored value is left as it was.
bool GameLogicController::CheckNightAndDayGameFinished()
{
    if (IsCitizenSideWin())
        gameModel->winnerSide = 0;
    else if (IsKovraSideWin())
        gameModel->winnerSide = 1;
    else
        return false;
    Debug::Log("[GameLogicController] night-and-day match decided, winner side " + Num(gameModel->winnerSide));
    return true;
}

void GameLogicController::SplitSides()
{
    const std::vector<int> hidden = playerController->GetPlayerIdsOfSide(TeamsideRole::Kovra);
    const std::vector<int> town = playerController->GetPlayerIdsOfSide(TeamsideRole::Citizen);
    // With two players left the match ended in a handshake, and the early return keeps a clean
    // sheet from being awarded on top. One against one is a hidden-side win here, since equal
    // numbers suffice.
    if (hidden.size() + town.size() == 2) {
        if (IsKovraSideWin())
            overalMatchStats.SetWinInHandShakeActAsKovra(hidden);
        else if (IsCitizenSideWin())
            overalMatchStats.SetWinInHandShakeActAsCitizen(town);
        return;
    }
    // A clean sheet means the winning side lost nobody to the spectators. The hidden side needs no
    // hidden player among them, the town needs them all to be hidden, and an empty list satisfies
    // both tests.
    const auto& out = playerController->spectators;
    if (IsKovraSideWin()) {
        if (std::none_of(out.begin(), out.end(), [&](int id) { return IsHiddenSide(id); }))
            overalMatchStats.SetWinCleanSheetAsKovra(hidden);
    } else if (IsCitizenSideWin()) {
        if (std::all_of(out.begin(), out.end(), [&](int id) { return IsHiddenSide(id); }))
            overalMatchStats.SetWinCleanSheetAsCitizen(town);
    }
}

RoleList GameLogicController::GetReportedRole(int playerId) const
{
    const PlayerRole* role = playerController->GetRoleOfPlayer(playerId);
    if (!role) return RoleList::None;
    // A temporary killer is reported under the role he held before, so records and awards show the
    // role he was dealt.
    if (const auto* temp = dynamic_cast<const TempKovraRole*>(role)) return temp->GetPreviousRoleType();
    return role->GetRoleType();
}

std::optional<MatchStatsData> GameLogicController::BuildMatchStatsData(
    const std::vector<Command::DeserterPlayer>& deserterPlayers)
{
    // A negative winner side means CheckGameFinished has not decided the match yet.
    if (gameModel->winnerSide < 0) {
        Debug::LogError("[GameLogicController] match statistics asked for before the match is decided");
        return std::nullopt;
    }
    // The side awards are entered before SetupPlayerMatchStats, since the per-player results are
    // read right after it. They rest on night-and-day win rules, so the policy-card game skips
    // them.
    if (gameModel->ruleSet == MatchRuleSet::NightAndDay) SplitSides();

    std::vector<MatchStatsPlayer> awarded;
    for (const auto& player : playerController->players) {
        const int id = player->GetUserId();
        awarded.push_back({id, GetReportedRole(id), IsHiddenSide(id)});
    }
    overalMatchStats.SetupPlayerMatchStats(awarded);

    MatchStatsData record;
    record.match_status = 1;
    record.winner_side = gameModel->winnerSide;
    record.end_time = Foundation::Utility::GetCurrentUnixTime();
    Debug::Log("winnerSide is " + Num(record.winner_side));
    for (const auto& player : playerController->players) {
        PlayerMatchData entry;
        entry.uuid = player->data.uuid;
        entry.role = GetReportedRole(player->GetUserId());
        entry.player_acts = overalMatchStats.GetPlayerMatchStats(player->GetUserId()).GetPlayerActs();
        Foundation::Json acts = entry.player_acts;
        Debug::Log("[GameLogicController] player " + entry.uuid + " role " + Num(static_cast<int>(entry.role)) +
                   " acts " + acts.dump());
        record.AddPlayer(std::move(entry));
    }
    for (const auto& deserter : deserterPlayers) record.AddDeserter(deserter);
    return record;
}

std::optional<MatchStatsData> GameLogicController::BuildMatchStatsData()
{
    std::vector<Command::DeserterPlayer> deserters;
    // Ids that no longer lead to a player are left out, because the record needs the player's
    // uuid.
    for (int id : playerController->deserterIds)
        if (const PlayerModel* player = playerController->GetPlayerById(id)) deserters.push_back({{}, player->data.uuid});
    return BuildMatchStatsData(deserters);
}

// ---------------------------------------------------------------- policy-card game

bool GameLogicController::IsFascistBoardFull() const
{
    // The size test keeps a board that was never given a size from counting as full, since 0
    // policies would already reach 0.
    auto it = gameModel->boardsModel.boards.find(PartyType::Fascist);
    return it != gameModel->boardsModel.boards.end() && it->second.boardSize > 0 &&
           it->second.GetEnactedPolicyCount() >= it->second.boardSize;
}

bool GameLogicController::IsLiberalBoardFull() const
{
    auto it = gameModel->boardsModel.boards.find(PartyType::Liberal);
    return it != gameModel->boardsModel.boards.end() && it->second.boardSize > 0 &&
           it->second.GetEnactedPolicyCount() >= it->second.boardSize;
}

bool GameLogicController::IsZulmekOut() const
{
    // A table dealt without a secret leader has no leader to remove.
    if (playerController->GetFirstPlayerIdWithRole(RoleList::Zulmek) == -1) return false;
    // Only players still in the game are looked at, so a secret leader who is no longer among them
    // counts as out.
    for (int id : playerController->GetPlayerIds(true))
        if (playerController->GetRoleTypeOfPlayer(id) == RoleList::Zulmek) return false;
    return true;
}

bool GameLogicController::IsZulmekChancellor() const
{
    const int chancellor = playerController->GetChancellorId();
    // Both lookups can give -1, and without the first test a table with neither a chancellor nor a
    // secret leader would compare as equal.
    return chancellor != -1 && chancellor == playerController->GetFirstPlayerIdWithRole(RoleList::Zulmek);
}

bool GameLogicController::CheckZulmekZoneWin() const
{
    // ApplyElectionResult sets this flag at the moment of the election, so the win does not depend
    // on who is chancellor when it is checked.
    return gameModel->zulmekZoneModel.isZulmekElectedInZone;
}

bool GameLogicController::IsZulmekZoneReached() const
{
    auto it = gameModel->boardsModel.boards.find(PartyType::Fascist);
    if (it == gameModel->boardsModel.boards.end()) return false;
    // With startZulmekZone at 3, the third enacted policy reaches the zone.
    return it->second.GetEnactedPolicyCount() >= it->second.startZulmekZone;
}

// A tie is not enough: 3 yes of 6 is 0.5 and fails, while 4 of 6 passes.
bool GameLogicController::IsMajorityPositive() const { return GetYesRatio(GetValidElectionVotes()) > 0.5; }

void GameLogicController::Propagate(const Foundation::GameEvent& gameEvent)
{
    Foundation::EventManager* manager = eventManager;
    // Holds the located manager alive until the event has been delivered, since the plain pointer
    // does not own it.
    std::shared_ptr<Foundation::EventManager> found;
    if (!manager) {
        found = Foundation::ServiceLocator::TryFind<Foundation::EventManager>();
        manager = found.get();
    }
    if (manager)
        manager->Propagate(gameEvent, this);
    else
        Debug::LogWarning("[GameLogicController] no event manager for " + std::string(gameEvent.TypeName()));
}

// Stores the winner, then sends the event for this client's own result. A call that finds a
// finished policy-card match sends the events again, so callers should stop asking once it returns
// true.
bool GameLogicController::CheckGameFinished()
{
    if (gameModel->ruleSet == MatchRuleSet::NightAndDay) return CheckNightAndDayGameFinished();
    // With fewer than three commands in the history the policy-card match is not considered
    // finished, whatever the boards hold.
    if (gameModel->commandManager.GetHistory().size() < 3) return false;

    using namespace Features::Global::MicroEvents;
    // The order settles matches where several conditions hold at once: the radical's win comes
    // first, then the fascist side, then the liberal side.
    if (isRadicalWon && isRadicalWon()) {
        gameModel->winnerSide = 2;
    } else if (IsFascistBoardFull() || CheckZulmekZoneWin()) {
        gameModel->winnerSide = 1;
        Propagate(MatchWinKovra{});
    } else if (IsLiberalBoardFull() || IsZulmekOut()) {
        Propagate(MatchLoseKovra{});
        gameModel->winnerSide = 0;
    } else {
        return false;
    }

    const PlayerRole* mine = playerController->GetMyRole();
    const int side = gameModel->winnerSide;
    bool won = false;
    // The radical wins only with side 2. He is excluded from side 0 explicitly, as not being on
    // the hidden side would otherwise make him a town winner. A client without a role gets the
    // losing event.
    if (mine) {
        const bool radical = mine->GetRoleType() == RoleList::Radical;
        won = (side == 0 && !mine->IsKovraSide() && !radical) || (side == 2 && radical) ||
              (side == 1 && mine->IsKovraSide());
    }
    if (won)
        Propagate(MatchWin{});
    else
        Propagate(MatchLose{});
    return true;
}

std::vector<PlayerVoteData> GameLogicController::GetValidElectionVotes() const
{
    // Offline players are left out by the host when it announces the votes, not here: who is
    // offline is each agent's own view, and every agent must count the host's list alike.
    std::vector<PlayerVoteData> votes;
    for (const auto& vote : gameModel->electionDataModel.allPlayerVoteData) {
        if (!playerController->GetPlayerById(vote.PlayerId)) continue;  // not seated in this match
        // A dropped vote leaves the total as well. At 3 yes and 3 no the ratio is 0.5 and fails,
        // but if one of the no votes came from a deserter it is 3 of 5 and passes.
        if (playerController->spectators.count(vote.PlayerId) || IsDeserter(vote.PlayerId)) continue;
        votes.push_back(vote);
    }
    return votes;
}

double GameLogicController::GetYesRatio(const std::vector<PlayerVoteData>& votes)
{
    // Without valid votes the ratio is 0, so the election fails instead of dividing by zero.
    if (votes.empty()) return 0;
    auto yes = std::count_if(votes.begin(), votes.end(), [](const PlayerVoteData& v) { return v.IsYes; });
    return static_cast<double>(yes) / static_cast<double>(votes.size());
}

// The finish callback runs once on each path: it is either handed to the announcer, which then has
// to call it, or called at the end when no announcer is bound. The returns after the announcements
// keep the moved-from callback from being used again.
void GameLogicController::ApplyElectionResult(int candidateId, std::function<void()> finish)
{
    const bool isSpecialElection = gameModel->specialElectionModel.HaveSpecialElection();
    if (GetYesRatio(GetValidElectionVotes()) > 0.5) {
        failedElectionCount = 0;
        // Must come before IsZulmekChancellor, which reads the chancellor set here.
        playerController->SetChancellorId(candidateId);
        if (gameModel->zulmekZoneModel.isZulmekZoneActive && IsZulmekChancellor())
            gameModel->zulmekZoneModel.isZulmekElectedInZone = true;
        if (announceElectionSucceeded) {
            announceElectionSucceeded(std::move(finish), isSpecialElection);
            return;
        }
    } else {
        // Raised before the count is read below, so that a count taken from the chaos tracker
        // already includes this failure.
        if (incrementChaos)
            incrementChaos();
        else
            Debug::LogWarning("[GameLogicController] no chaos controller bound; chaos not raised");
        // The tracker on screen is the chaos tracker: one count of failed governments.
        if (failedGovernments)
            failedElectionCount = failedGovernments();
        else
            IncrementFailedElections();
        if (announceElectionFailed) {
            announceElectionFailed(failedElectionCount, std::move(finish), isSpecialElection);
            return;
        }
    }
    Debug::LogWarning("[GameLogicController] no port bound for the election result; continuing");
    // Called directly so that the match goes on even without an announcer.
    if (finish) finish();
}

// Returns true for the third failure in a row: the count goes 0, 1, 2 with false, and the call
// that finds 2 raises it to 3 and marks the tracker full. A further call returns false again, but
// electionTrackerFull stays set.
bool GameLogicController::IncrementFailedElections()
{
    const bool full = failedElectionCount == 2;
    ++failedElectionCount;
    if (full) electionTrackerFull = true;
    return full;
}

void GameLogicController::DrawCard()
{
    // Without a deck the method leaves drawnPolicyCard as it was, so the card of an earlier draw
    // may still be there.
    if (!drawCardFromDeck) {
        Debug::LogError("[GameLogicController] DrawCard: no deck controller bound");
        return;
    }
    drawnPolicyCard = drawCardFromDeck();
}

}  // namespace BoardGame::Logic::Kovra
