#pragma once
// The rules that turn the players' choices into outcomes, for both rule sets: the night's
// actions into results and a day announcement, the vote tallies, the beautiful-mind guess, the
// side tests and the end-of-match tests, the cabinet election. Main thread; nothing waits.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/GameEvents.h"
#include "match/commands/CommandRecords.h"
#include "match/engine/GameModel.h"
#include "match/rules/MatchStatsData.h"
#include "match/rules/NightResultsData.h"
#include "match/rules/TotalMatchStats.h"

namespace Features::Global::MicroEvents {

// End of a policy-card match: the fascist side won / lost, and the local player's result.
PV_FIELDLESS_EVENT(MatchWinKovra, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(MatchLoseKovra, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(MatchWin, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(MatchLose, "Features.Global.MicroEvents")

}  // namespace Features::Global::MicroEvents

namespace BoardGame::Logic::Kovra {

using Command::PlayerVoteData;
using Command::RoleActionsData;

class GameLogicController {
public:
    explicit GameLogicController(GameModel& model);
    GameLogicController(const GameLogicController&) = delete;
    GameLogicController& operator=(const GameLogicController&) = delete;

    // Stores the three and starts a fresh match tally.
    GameLogicController& Setup(RoleSelector& partyCardController, PlayerController& players, GameModel& model);

    // ---- set-up and data ----
    void SetStartingPlayerIndex(int index) { startingPlayerIndex = index; }
    void SetStartingIndex(int index) { startingPlayerIndex = index; }
    // Stores the dealt list, then deals from the starting index. False when the deal is refused.
    bool ApplyRoles(const std::vector<RoleList>& playerRoles);
    TotalMatchStats& GetMatchStats() { return overalMatchStats; }
    GameLogicData GetLogicData() const { return {}; }
    void RestoreLogicData(const GameLogicData&) {}

    // ---- night-and-day: the night ----
    // The actions the night honours: the selector is seated, in the game and not a deserter;
    // the action's role is one his real role sends (his own type, and NormalKovra for Dr
    // Lecter's shot); his limited ability is not used up; the target is one his role may
    // choose (or -1; the die-hard sends 0 or 1). A player who sends again for the same role
    // replaces his earlier choice in place. Everything else is dropped with a log.
    std::vector<RoleActionsData> GetAcceptedNightActions(const std::vector<RoleActionsData>& actions) const;
    bool IsAcceptedNightAction(const RoleActionsData& action) const;
    // Tonight's temporary killer, recorded on every client when the night prompt opens: he is
    // out of the game by then, and a client may restore his old role before the night ends.
    void SetNightTempKovra(int playerId) { nightTempKovraId = playerId; }
    // The recorded one, else the player controller's.
    int GetNightTempKovraId() const;

    // Host, at the end of the night. The actions are filtered as above first.
    NightResultsData ResolveNight(const std::vector<RoleActionsData>& actions);
    DayAnnouncementData BuildDayAnnouncement(const NightResultsData& results,
                                             const std::vector<RoleActionsData>& actions);
    // The new limited-ability counts from the player controller's night actions.
    std::map<RoleList, int> CountNightActionsByRole();
    // Every client: one count on the match tally for each outcome that succeeded.
    void RecordNightStats(const NightResultsData& results);
    void ApplyMayorAbility(const MayorAbilityData& mayorAbilityData, const std::vector<int>& playersInDefence);

    // Look-ups on a list of actions, as given.
    static int FindSelectedIdByRole(RoleList role, const std::vector<RoleActionsData>& actions);
    static int FindSelectorIdByRole(RoleList role, const std::vector<RoleActionsData>& actions);
    int FindKovraShotTarget(const std::vector<RoleActionsData>& actions) const;
    // The godfather's guess; not in play when the temporary killer's shot is the team's shot.
    AbilityUse ResolveSixthSense(const std::vector<RoleActionsData>& actions) const;

    // ---- night-and-day: votes ----
    std::vector<int> GetMostVotedPlayers(bool singleDefender);
    std::vector<int> SelectVotedPlayers(const std::map<int, std::vector<int>>& initialVotes) const;
    static int CountPositiveVotes(const std::vector<int>& votes, int vertigoPlayerId);
    int GetVertigoPlayerId() const;
    bool IsGreenPathPlayer(int id) const;
    bool IsRedCarpetPlayer(int id) const;

    bool IsBeautifulMindGuessCorrect(std::pair<int, RoleList> guess, int guesserId) const;

    // ---- night-and-day: sides and the end ----
    // No hidden-side player is still in the game.
    bool IsCitizenSideWin() const;
    // The hidden-side players still in the game are at least as many as the town's, and
    // there is at least one of them.
    bool IsKovraSideWin() const;
    // The end test of the night-and-day game: sets the model's winner side (0 town, 1 killer
    // team) and answers true once one side has won.
    bool CheckNightAndDayGameFinished();
    // Host, when the match is finished: the handshake and clean-sheet marks of the winners.
    void SplitSides();

    // Host, when the match is decided: the end-of-match marks (night-and-day), each player's
    // acts and the 6969 record, each seated player once with his reported role. Deserters are
    // listed once each. Nothing (logged) while the winner side is undecided.
    std::optional<MatchStatsData> BuildMatchStatsData(const std::vector<Command::DeserterPlayer>& deserterPlayers);
    // The same with the player controller's deserters.
    std::optional<MatchStatsData> BuildMatchStatsData();
    // The role a player is reported with: a temporary killer with the role he replaced.
    RoleList GetReportedRole(int playerId) const;

    // ---- policy-card game ----
    // The end test of the model's rule set: on a night-and-day model it is
    // CheckNightAndDayGameFinished, never the policy-card rules.
    bool CheckGameFinished();
    bool IsFascistBoardFull() const;
    bool IsLiberalBoardFull() const;
    // A secret leader was dealt and none is still in the game.
    bool IsZulmekOut() const;
    bool IsZulmekChancellor() const;
    bool CheckZulmekZoneWin() const;
    bool IsMajorityPositive() const;
    bool IsZulmekZoneReached() const;

    void ApplyElectionResult(int candidateId, std::function<void()> finish);
    std::vector<PlayerVoteData> GetValidElectionVotes() const;
    static double GetYesRatio(const std::vector<PlayerVoteData>& votes);
    static bool HasVotes(const std::vector<PlayerVoteData>& votes) { return !votes.empty(); }
    bool IncrementFailedElections();
    void ResetFailedElections() { failedElectionCount = 0; }
    void DrawCard();

    // ---- seams to parts other areas build (all optional) ----
    // RadicalInfo.isRadicalWon of the policy-card models.
    std::function<bool()> isRadicalWon;
    // IGameChaosController.IncrementChaos, and its count of failed governments since the
    // last enactment (what the failed-election count reports once bound).
    std::function<void()> incrementChaos;
    std::function<int()> failedGovernments;
    // ICommonPort.AnnounceElectionSucceeded / AnnounceElectionFailed. Without them the
    // election's finish step runs at once, so the flow never stalls.
    std::function<void(std::function<void()> finish, bool isSpecialElection)> announceElectionSucceeded;
    std::function<void(int failedElectionCount, std::function<void()> finish, bool isSpecialElection)>
        announceElectionFailed;
    // IDeckController.DrawCard; nothing when the deck has no card.
    std::function<std::optional<PolicyCardModel>()> drawCardFromDeck;
    // The event manager of the end-of-match events; the service locator's when not set.
    Foundation::EventManager* eventManager = nullptr;

    // ---- fields ----
    TotalMatchStats overalMatchStats;
    int startingPlayerIndex = 0;
    RoleSelector* rolesController = nullptr;
    PlayerController* playerController = nullptr;
    GameModel* gameModel = nullptr;
    std::map<RoleList, int> rolesData;
    std::vector<RoleActionsData> nightActionsData;
    std::vector<RoleList> updateRoles;
    std::optional<PolicyCardModel> drawnPolicyCard;
    int failedElectionCount = 0;
    bool electionTrackerFull = false;
    int nightTempKovraId = -1;

private:
    bool IsAcceptedTempKovraShot(const RoleActionsData& action) const;
    bool IsDeserter(int id) const;
    bool IsHiddenSide(int id) const;
    void Propagate(const Foundation::GameEvent& gameEvent);
};

}  // namespace BoardGame::Logic::Kovra
