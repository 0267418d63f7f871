// The policy-card commands on one agent's model: the rules each command applies when it runs.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/GameEvents.h"
#include "tests/EventCount.h"
#include "match/commands/policy/BoardActionCommandManager.h"
#include "match/commands/policy/ConversationCommands.h"
#include "match/commands/policy/ElectionCommands.h"
#include "match/commands/policy/ExecutiveCommands.h"
#include "match/commands/policy/LegislativeCommands.h"
#include "match/commands/policy/MatchSetupCommands.h"
#include "match/commands/policy/PolicyCardFlow.h"
#include "match/commands/policy/PolicyCardMatch.h"
#include "match/commands/policy/UpkeepCommands.h"
#include "match/engine/GameModel.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"

namespace {

using namespace BoardGame;
using namespace BoardGame::Command;
using Logic::BoardActionType;
using Logic::PartyType;
using Logic::PolicyCardModel;
using Logic::PolicySelection;
using Logic::RoleList;

// One agent of a policy-card table without ports or network: commands run against its model.
struct Table {
    // Seat i gets role i, and the tests rely on it: 0 to 2 are liberals, 3 the fascist, 4 the
    // secret leader and 5 the radical.
    explicit Table(std::vector<RoleList> roles = {RoleList::Liberal, RoleList::Liberal, RoleList::Liberal,
                                                  RoleList::Fascist, RoleList::Zulmek, RoleList::Radical})
        : model(Logic::MatchRuleSet::PolicyCard)
    {
        // Keeps the log off stderr while a table exists; the destructor switches it on again.
        Platform::Debug::SetStderrSink(false);
        std::vector<Logic::PlayerData> players;
        for (int i = 0; i < static_cast<int>(roles.size()); ++i) {
            Logic::PlayerData p;
            p.userId = i;
            p.uuid = "uuid-" + std::to_string(i);
            players.push_back(p);
        }
        model.SetPlayers(players);
        // The list is set before the deal, which takes its roles from it. That gives each run the
        // same roles.
        model.roleSelector->SetShuffledRoles(roles);
        model.playerController->AssignRoles(0);
        match = std::make_unique<Logic::PolicyCardMatch>(model, Logic::PolicyCardSettings{});
        auto& boards = model.boardsModel.boards;
        // Actions are looked up by place on the board, counted from 0. The third fascist card
        // brings the look at the top three cards, the fourth brings an execution and the veto. The
        // liberal places carry no action.
        std::vector<Logic::BoardAction> fascist(6), liberal(5);
        fascist[2] = Logic::BoardAction({BoardActionType::InspectTop3Cards});
        fascist[3] = Logic::BoardAction({BoardActionType::ExecuteAPlayer, BoardActionType::VetoPolicy});
        boards[PartyType::Fascist] = Logic::GameBoard(6, PartyType::Fascist, fascist, 3);
        boards[PartyType::Liberal] = Logic::GameBoard(5, PartyType::Liberal, liberal, 5);
    }
    ~Table()
    {
        // The match was built on the model, so it is let go explicitly before the members are
        // destroyed and before the log sink changes back.
        match.reset();
        Platform::Debug::SetStderrSink(true);
    }

    // Executes a command without going through the queue, then runs its board action if it has
    // one. The returned reference stays valid for the life of the table, even when the caller
    // passes a temporary pointer, because kept shares ownership.
    template <typename T>
    T& Run(const std::shared_ptr<T>& command)
    {
        command->Execute();
        // The cast gives null for a command without the hook interface, which then just executes.
        if (auto* hook = dynamic_cast<IBoardActionHook*>(command.get())) hook->ExecuteAction();
        kept.push_back(command);
        return *command;
    }

    Logic::GameModel model;
    std::unique_ptr<Logic::PolicyCardMatch> match;
    // Holds the commands that Run has executed, so references such as repeat or enact in the tests
    // do not dangle once the statement ends.
    std::vector<std::shared_ptr<ICommand>> kept;
};

// Builds a card from an id chosen by the test. The id is what lets a test follow one card between
// the drawn cards, the boards and the discard pile.
PolicyCardModel F(int id) { return Logic::FascistCardModel(id); }
PolicyCardModel L(int id) { return Logic::LiberalCardModel(id); }

TEST(PolicyEnactment, ARepeatWithinSixCommandsEnactsNothingAndKeepsTheDistance)
{
    Table t;
    t.model.vetoInfo.state = Logic::VetoState::Declined;
    // Five is one short of the distance at which an enactment is taken. The refused command leaves
    // the 5 as it is, so it does not restart the count.
    t.match->states.enactedCardsDistance.CommandsSentFromLastCommand = 5;
    t.model.deckModel.drewCards = {F(1), L(2)};
    // The three lists are the cards on offer, the discarded ones and the selected ones.
    auto& repeat = t.Run(EnactPolicyCommand::Create(t.model, PolicySelection({F(1), L(2)}, {F(1)}, {L(2)})));
    EXPECT_FALSE(repeat.Enacted());
    EXPECT_TRUE(repeat.IsFinished());
    EXPECT_EQ(t.match->Distance(), 5);
    EXPECT_TRUE(t.model.boardsModel.boards[PartyType::Liberal].enactedCards.empty());
    // The declined veto is cleared even though no card was enacted.
    EXPECT_EQ(t.model.vetoInfo.state, Logic::VetoState::None);
    ASSERT_EQ(t.model.deckModel.discardedCards.size(), 1u);  // the discards still go to the pile

    // Six is enough. This time the card lands on the liberal board and the distance starts again
    // from 0.
    t.match->states.enactedCardsDistance.CommandsSentFromLastCommand = 6;
    auto& enact = t.Run(EnactPolicyCommand::Create(t.model, PolicySelection({L(2)}, {}, {L(2)})));
    EXPECT_TRUE(enact.Enacted());
    EXPECT_EQ(t.model.boardsModel.boards[PartyType::Liberal].GetEnactedPolicyCount(), 1);
    EXPECT_EQ(t.match->Distance(), 0);
}

TEST(PolicyEnactment, OnlyTheFirstSelectedCardIsSentAndACardOnABoardIsNotEnactedTwice)
{
    Table t;
    auto command = EnactPolicyCommand::Create(t.model, PolicySelection({F(1), L(2)}, {}, {F(1), L(2)}));
    // Create trims the selection before anything is executed: F(1) stays in the record and L(2) is
    // left out.
    ASSERT_EQ(command->GetData().cards.selectedCards.size(), 1u);
    t.match->states.enactedCardsDistance.CommandsSentFromLastCommand = 6;
    EXPECT_TRUE(t.Run(command).Enacted());
    // The enactment above put the distance back to 0. It is raised again so that the refusal can
    // only come from F(1) being on the board already, not from the repeat rule.
    t.match->states.enactedCardsDistance.CommandsSentFromLastCommand = 6;
    EXPECT_FALSE(t.Run(EnactPolicyCommand::Create(t.model, PolicySelection({F(1)}, {}, {F(1)}))).Enacted());
    EXPECT_EQ(t.model.boardsModel.boards[PartyType::Fascist].GetEnactedPolicyCount(), 1);
}

TEST(PolicyEnactment, TheVetoPowerStaysOnceUnlocked)
{
    Table t;
    // Four fascist cards are needed, as the veto sits at index 3 of the board set up in Table. The
    // distance is raised before each one, or the second would be refused as a repeat.
    for (int i = 0; i < 4; ++i) {
        t.match->states.enactedCardsDistance.CommandsSentFromLastCommand = 6;
        t.Run(EnactPolicyCommand::Create(t.model, PolicySelection({F(i)}, {}, {F(i)})));
    }
    EXPECT_TRUE(t.model.vetoInfo.isAbilityActive);
    t.match->states.enactedCardsDistance.CommandsSentFromLastCommand = 6;
    // A liberal card brings no board action of its own, so this shows that a later enactment
    // without the veto does not take the power away.
    t.Run(EnactPolicyCommand::Create(t.model, PolicySelection({L(9)}, {}, {L(9)})));
    EXPECT_TRUE(t.model.vetoInfo.isAbilityActive);
}

TEST(PolicyDefaults, DefaultSelectionDiscardsTheFirstCard)
{
    // The choice goes by position and not by party. F(1) is dropped because it comes first, and
    // the remaining cards keep their order. With two cards the same rule leaves exactly one.
    auto three = Logic::PolicyCardFlow::MakeDefaultPolicySelection({F(1), L(2), F(3)});
    EXPECT_EQ(three.discardedCards, (std::vector<PolicyCardModel>{F(1)}));
    EXPECT_EQ(three.selectedCards, (std::vector<PolicyCardModel>{L(2), F(3)}));
    EXPECT_EQ(three.vetoInfo.state, Logic::VetoState::None);
    auto two = Logic::PolicyCardFlow::MakeDefaultPolicySelection({F(1), L(2)});
    EXPECT_EQ(two.selectedCards, (std::vector<PolicyCardModel>{L(2)}));
}

TEST(PolicyVeto, AConfirmedVetoDiscardsTheDrawnCardsOffTheBoardsAndRaisesChaos)
{
    Table t;
    t.model.boardsModel.boards[PartyType::Fascist].AddPolicy(F(7));
    // F(7) is both drawn and on the fascist board. The veto discards L(2) and F(3), which makes
    // two, and leaves F(7) among the drawn cards, so a card on a board does not also reach the
    // discard pile.
    t.model.deckModel.drewCards = {F(7), L(2), F(3)};
    Logic::VetoInfo confirmed;
    confirmed.state = Logic::VetoState::Confirmed;
    t.Run(AnnouncePresidentVetoConfirmStatusCommand::Create(t.model, confirmed));
    EXPECT_EQ(t.match->chaos->GetChaosInfo().currentChaos, 1);
    EXPECT_EQ(t.model.deckModel.drewCards, (std::vector<PolicyCardModel>{F(7)}));
    EXPECT_EQ(t.model.deckModel.discardedCards.size(), 2u);

    // A declined veto is stored as the state but does not add to the chaos, which stays at the 1
    // from the confirmed veto.
    Logic::VetoInfo declined;
    declined.state = Logic::VetoState::Declined;
    t.Run(AnnouncePresidentVetoConfirmStatusCommand::Create(t.model, declined));
    EXPECT_EQ(t.match->chaos->GetChaosInfo().currentChaos, 1);
    EXPECT_EQ(t.model.vetoInfo.state, Logic::VetoState::Declined);
}

TEST(PolicyChaos, ChaosClearsTheCabinetAndTheTopCardGrantsNoPower)
{
    Table t;
    auto& cabinet = t.model.governmentCabinetModel;
    // Cleared first, then given four real ids, so that each -1 checked below must come from the
    // command.
    cabinet = {};
    cabinet.presidentId = 1;
    cabinet.chancellorId = 2;
    cabinet.previousPresidentId = 3;
    cabinet.previousChancellorId = 4;
    t.model.deckModel.storageCards = {L(1), F(2), F(3), F(4)};
    // The command takes the deck as exported text, so the export has to follow the line that fills
    // the pile.
    const std::string deck = t.model.gameStateDataManager.ExportData("DkMd");
    t.Run(AnnounceChaosReachedToMaximumCommand::Create(t.model, deck));
    EXPECT_EQ(cabinet.presidentId, -1);
    EXPECT_EQ(cabinet.previousChancellorId, -1);
    ASSERT_TRUE(t.match->states.chaosCardModel.HaveCardForEnact());
    EXPECT_EQ(t.match->states.chaosCardModel.chaosCardThatShouldEnact->Id, 4);  // the top of the pile
    EXPECT_TRUE(t.model.boardActionsModel.doesLastPolicyEnactWithoutPresident);
    // An execution is put on the pending list on purpose. With the flag above set, the manager
    // returns no commands for it, as there is no president to use the power.
    t.model.boardsModel.pendingBoardActions = {BoardActionType::ExecuteAPlayer};
    EXPECT_TRUE(t.match->boardActions->GetRequiredBoardActionsCommand(t.model.boardsModel.pendingBoardActions).empty());
}

TEST(PolicyElection, HalfTheVotesOrNoneIsAFailure)
{
    using V = PlayerVoteData;
    // Success needs more yes votes than no votes. One against one fails, two against one passes,
    // and an empty list fails instead of passing by default.
    EXPECT_FALSE(AnnounceElectionResultCommand::IsSuccess({V(0, true), V(1, false)}));
    EXPECT_FALSE(AnnounceElectionResultCommand::IsSuccess({}));
    EXPECT_TRUE(AnnounceElectionResultCommand::IsSuccess({V(0, true), V(1, true), V(2, false)}));
}

TEST(PolicyElection, TheAnnouncedListStandsButForTheDeadDesertersStrangersAndRepeats)
{
    // Who is offline is the agent's own view: a client that thinks 3 is offline still counts
    // the vote the host announced for him, or it would disagree with the host about the result.
    Table t;
    // Seat 1 is dead, seat 2 a deserter and seat 3 merely offline, which gives each reason its own
    // player.
    t.model.playerController->SetSpectatorState(1);
    t.match->states.allDeserterPlayers.deserterPlayerIds = {2};
    t.model.playerController->offlinePlayers.Add(3, 0);
    using V = PlayerVoteData;
    // Of six votes two remain. 1 and 2 go for the reasons set above, 99 has no seat, and the
    // second vote of player 0 is dropped while his first, a no, stands. The order of the list is
    // kept.
    auto kept = AnnounceElectionResultCommand::CleanVotes(
        *t.match, {V(0, false), V(1, true), V(2, true), V(3, true), V(99, true), V(0, true)});
    EXPECT_EQ(kept, (std::vector<V>{V(0, false), V(3, true)}));
}

TEST(PolicyElection, ASuccessInASpecialElectionKeepsTheTermLimits)
{
    // Both runs start from the same cabinet and get the same votes, two yes against one no, so the
    // special election is the only difference.
    for (bool special : {false, true}) {
        Table t;
        auto& cabinet = t.model.governmentCabinetModel;
        cabinet.presidentId = 1;
        cabinet.previousPresidentId = 4;
        cabinet.previousChancellorId = 5;
        if (special) t.model.specialElectionModel.SetPresidentPlayerId(1);
        using V = PlayerVoteData;
        t.Run(AnnounceElectionResultCommand::Create(t.model, 2, {V(0, true), V(1, true), V(2, false)}));
        EXPECT_EQ(cabinet.chancellorId, 2) << special;
        // In a normal election the new pair, 1 and 2, replaces the former pair, 4 and 5. In a
        // special one the former pair stays, and with it the limits on who may be chosen next.
        EXPECT_EQ(cabinet.previousPresidentId, special ? 4 : 1) << special;
        EXPECT_EQ(cabinet.previousChancellorId, special ? 5 : 2) << special;
        EXPECT_EQ(t.model.commandChecker.GetGameState(), GameStates::Legislation);
    }
}

TEST(PolicyElection, TheFirstPresidentStartsTheGovernmentCounter)
{
    Table t;
    // Naming the first president is what moves the counter from its start to 1; the day is read
    // from the same count.
    auto& change = t.Run(ChangePresidentCommand::Create(t.model, 0));
    EXPECT_TRUE(change.IsFinished());
    EXPECT_EQ(t.model.electionRoundCounterModel.GetRoundCounter(), 1);
    EXPECT_EQ(t.model.GetDayCounter(), 1);
    EXPECT_EQ(t.model.governmentCabinetModel.presidentId, 0);
    // Built but not run: a new command takes its day from the model at the time of creation.
    EXPECT_EQ(ChangePresidentCommand::Create(t.model, 1)->GetDayNumber(), 1);
}

TEST(PolicyElection, ARotationBehindCatchesUpWithinOneTurn)
{
    Table t;
    auto& rotation = *t.match->nextPresident;
    // Advances the rotation once so that there is a current president to count from.
    rotation.CalculateNextPresidentId();
    const int first = rotation.GetCurrentPresidentId();
    // Wraps round the table: with six seats and a first president of 5, two ahead is seat 1.
    const int twoAhead = (first + 2) % t.model.playerCount;
    // The result is the number of steps taken. It is 2 here and 0 on the repeat below, because the
    // rotation already stands at the wanted seat.
    EXPECT_EQ(ChangePresidentCommand::CatchUpRotation(*t.match, twoAhead), 2);
    EXPECT_EQ(rotation.GetCurrentPresidentId(), twoAhead);
    EXPECT_EQ(ChangePresidentCommand::CatchUpRotation(*t.match, twoAhead), 0);
    // A seat the rotation never names: the loop stops after one turn and takes the host's id.
    EXPECT_LE(ChangePresidentCommand::CatchUpRotation(*t.match, 99), t.model.playerCount);
    EXPECT_EQ(rotation.GetCurrentPresidentId(), 99);
}

TEST(PolicyElection, ChangedChancellorMinusOneKeepsTheCandidate)
{
    Table t;
    t.model.governmentCabinetModel.chancellorId = 3;
    // -1 stands for no change. Taking it as an id would wipe out the candidate who is already set.
    t.Run(AnnounceChangedChancellorCommand::Create(t.model, -1, 0));
    EXPECT_EQ(t.model.governmentCabinetModel.chancellorId, 3);
    t.Run(AnnounceChangedChancellorCommand::Create(t.model, 4, 0));
    EXPECT_EQ(t.model.governmentCabinetModel.chancellorId, 4);
}

TEST(PolicyBoardPowers, PowersComeInTheManagersOrderAndADoubledTypeTwice)
{
    Table t;
    // The list starts with an execution, but the inspection comes out first. The manager's own
    // order decides, not the order of the input. Both executions survive, so equal types are not
    // merged.
    auto commands = t.match->boardActions->GetRequiredBoardActionsCommand(
        {BoardActionType::ExecuteAPlayer, BoardActionType::InspectAPlayer, BoardActionType::ExecuteAPlayer});
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0]->GetOpCode(), OpCode::WaitForSelectPlayerForInspect);
    EXPECT_EQ(commands[1]->GetOpCode(), OpCode::WaitForExecutePlayer);
    EXPECT_EQ(commands[2]->GetOpCode(), OpCode::WaitForExecutePlayer);
}

TEST(PolicyBoardPowers, APowerIsUsedOnceAndTheTopThreeShowTheTopFirst)
{
    Table t;
    // The pile is read from its back, so L(4) is the top card and the president sees L(4), F(3),
    // F(2).
    t.model.deckModel.storageCards = {L(1), F(2), F(3), L(4)};
    t.model.boardsModel.pendingBoardActions = {BoardActionType::InspectTop3Cards, BoardActionType::VetoPolicy};
    auto commands = t.match->boardActions->GetRequiredBoardActionsCommand(t.model.boardsModel.pendingBoardActions);
    // The veto is pending too but yields no command, which is why there is a single one.
    ASSERT_EQ(commands.size(), 1u);
    auto top = std::dynamic_pointer_cast<AnnounceTop3StorageCardsToPresidentCommand>(commands[0]);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->GetData().cardsToBeInspected, (std::vector<PolicyCardModel>{L(4), F(3), F(2)}));
    t.Run(top);
    // Running the command takes its own power off the pending list, so it cannot be offered a
    // second time. The veto entry is left alone.
    EXPECT_EQ(t.model.boardsModel.pendingBoardActions, (std::vector<BoardActionType>{BoardActionType::VetoPolicy}));
}

TEST(PolicyExecution, RadicalWinCauses)
{
    // executer and executed are roles, hidden tells whether the radical is still unrevealed, and
    // isPresident marks the case where the president himself is the one executed.
    struct Case {
        RoleList executer;
        bool hidden;
        RoleList executed;
        bool isPresident;
        Kovra::Port::FinishGameWinCause cause;
    };
    using C = Kovra::Port::FinishGameWinCause;
    const Case cases[] = {
        {RoleList::Radical, true, RoleList::Zulmek, false, C::RadicalExecutedZulmek},
        {RoleList::Radical, true, RoleList::Fascist, false, C::RadicalExecutedNormalFasciste},
        {RoleList::Radical, false, RoleList::Liberal, false, C::None},
        {RoleList::Liberal, false, RoleList::Radical, false, C::LiberalsExecutedRadical},
        {RoleList::Fascist, false, RoleList::Radical, false, C::NormalFascisteExecutedRadical},
        {RoleList::Zulmek, false, RoleList::Radical, false, C::ZulmekExecutedRadical},
        {RoleList::Radical, false, RoleList::Radical, true, C::None},  // the president himself
    };
    // The cause is compared as a number because the function returns an int and not the enum.
    for (const auto& c : cases)
        EXPECT_EQ(AnnounceExecuteCommand::RadicalWinCause(c.executer, c.hidden, c.executed, c.isPresident),
                  static_cast<int>(c.cause))
            << static_cast<int>(c.executer) << " executes " << static_cast<int>(c.executed);
}

TEST(PolicyExecution, AnExecutedDeserterLeavesTheDeserterList)
{
    Table t;
    // Create below is given just the executed player, so the executer has to come from the
    // cabinet. With the radical as president, the death of the secret leader is a win for the
    // radical.
    t.model.governmentCabinetModel.presidentId = 5;  // the radical
    t.match->states.allDeserterPlayers.deserterPlayerIds = {4};
    t.Run(AnnounceExecuteCommand::Create(t.model, 4));  // the secret leader
    // He was a deserter and is now dead. He moves from one list to the other, so he is not held as
    // both.
    EXPECT_TRUE(t.match->states.allDeserterPlayers.deserterPlayerIds.empty());
    EXPECT_TRUE(t.match->IsSpectator(4));
    EXPECT_EQ(t.model.executionModel.executedIds, (std::vector<int>{4}));
    EXPECT_TRUE(t.match->states.radicalInfo.isRadicalWon);
    EXPECT_EQ(t.match->states.radicalInfo.winReason, static_cast<int>(Kovra::Port::FinishGameWinCause::RadicalExecutedZulmek));
}

TEST(PolicyInspection, NoChoiceHasNoParty)
{
    Table t;
    // -1 means that nobody was chosen. It has to be caught before it is used as a seat, and it
    // gives NoN instead of some player's party.
    EXPECT_EQ(PartyOfPlayer(t.model, -1), PartyType::NoN);
    EXPECT_EQ(PartyOfPlayer(t.model, 3), PartyType::Fascist);
    EXPECT_EQ(PartyOfPlayer(t.model, 0), PartyType::Liberal);
    // The party is worked out when the command is created and travels in the record as a number.
    auto announce = AnnounceSelectedPlayerForInspectCommand::Create(t.model, -1, 0);
    EXPECT_EQ(announce->GetData().selectedPlayerPartyType, static_cast<int>(PartyType::NoN));
}

TEST(PolicySpecialElection, NoChoiceLeavesNoSpecialElection)
{
    Table t;
    t.Run(AnnounceSpecialElectionCommand::Create(t.model, -1, 0));
    EXPECT_FALSE(t.model.specialElectionModel.HaveSpecialElection());
    // Seat 0 is a real choice, so the test for a missing choice must not treat 0 as empty.
    t.Run(AnnounceSpecialElectionCommand::Create(t.model, 0, 1));
    EXPECT_TRUE(t.model.specialElectionModel.HaveSpecialElection());
}

TEST(PolicyDeserters, ADeserterIsRecordedOnceAndNotPickedAgain)
{
    Table t;
    auto& offline = t.model.playerController->offlinePlayers;
    offline.Add(1, 1000.0);
    offline.Add(2, 1000.0);
    offline.Add(3, 1150.0);  // away for 150 s only
    // At 1200.5 seats 1 and 2 have been gone for 200.5 seconds and are found. Seat 3 has been gone
    // for 50.5 seconds and is not.
    auto found = CalculateDeserterPlayersCommand::FindDeserters(t.model, 1200.5);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].uuid, "uuid-1");
    // The record is filled in a lambda that is called on the spot, because the found players have
    // to be added after MakeData has set the numbers.
    t.Run(std::make_shared<CalculateDeserterPlayersCommand>(&t.model, [&] {
        auto data = CommandRegistry::MakeData<CalculateDeserterPlayersCommandData>(OpCode::CalculateDeserterPlayers,
                                                                                    1, 0, 0);
        data.deserterPlayers = found;
        return data;
    }()));
    auto& all = t.match->states.allDeserterPlayers;
    EXPECT_EQ(all.deserterPlayerIds, (std::vector<int>{1, 2}));
    // Marked once: the next check does not pick them again.
    EXPECT_TRUE(CalculateDeserterPlayersCommand::FindDeserters(t.model, 5000).size() == 1u);  // seat 3 only
    // Named again: not listed twice.
    auto again = CommandRegistry::MakeData<CalculateDeserterPlayersCommandData>(OpCode::CalculateDeserterPlayers, 2, 0, 0);
    // A second command with its own number names the same two players. The lists are guarded by
    // player, not by command, so both keep a length of 2.
    again.deserterPlayers = found;
    t.Run(std::make_shared<CalculateDeserterPlayersCommand>(&t.model, again));
    EXPECT_EQ(all.deserterPlayers.size(), 2u);
    EXPECT_EQ(all.deserterPlayerIds.size(), 2u);
}

TEST(PolicyUpkeep, RejoinCompletedForAnUnknownPlayerChangesNothing)
{
    Table t;
    // Taken before the command so that the check does not depend on where the count starts.
    const int before = t.model.commandManager.recieveCommandNumber;
    t.Run(AnnounceRejoinCompletedCommand::Create(t.model, 4));
    EXPECT_EQ(t.model.commandManager.recieveCommandNumber, before);
}

TEST(PolicyUpkeep, AnEmoteSetsTheGettersLastEmote)
{
    Table t;
    SendEmoteMessageData emote;
    emote.SenderId = 2;
    emote.GetterId = 5;
    emote.EmoteName = "wave";
    t.Run(AnnounceSendEmoteCommand::Create(t.model, emote));
    EXPECT_EQ(t.model.playerController->lastEmotes[5], "wave");
    // Asked with count, since operator[] would create the sender's entry and spoil the check.
    EXPECT_EQ(t.model.playerController->lastEmotes.count(2), 0u);
}

TEST(PolicyUpkeep, SyncDataGivesEveryModelTheHostsValues)
{
    // Two separate tables play the two ends. Each has its own model and match, so a value can pass
    // from one to the other only through the command's data.
    Table host, client;
    host.model.governmentCabinetModel.presidentId = 3;
    host.match->states.enactedCardsDistance.CommandsSentFromLastCommand = 9;
    auto sync = SyncDataCommand::Create(host.model);
    auto data = sync->GetData();
    // A new command is made from the data and bound to the client's model. Running the host's own
    // object would act on the host's model instead.
    client.Run(std::make_shared<SyncDataCommand>(&client.model, data));
    EXPECT_EQ(client.model.governmentCabinetModel.presidentId, 3);
    // The backups are compared as whole texts, so a difference in any part they cover fails the
    // test.
    EXPECT_EQ(client.model.gameStateDataManager.BackupAllData(), host.model.gameStateDataManager.BackupAllData());
}

// The stand-alone end test finishes whether or not the match is over, so the queue moves on.
TEST(PolicyUpkeep, CheckEndGameFinishesInBothBranchesAndTheNextCommandRuns)
{
    // Both outcomes go through the same queue, so the test shows that the command after the check
    // runs whether or not the match is over.
    for (const bool leaderOut : {false, true}) {
        SCOPED_TRACE(leaderOut ? "match over" : "match goes on");
        Table t;
        if (leaderOut) t.model.playerController->SetSpectatorState(4);  // the secret leader
        auto& queue = t.model.commandManager;
        // The winner test only judges a match with some history.
        queue.AddCommand(ChangeGameStateCommand::Create(t.model, GameStates::InPlay));
        queue.AddCommand(ChangeGameStateCommand::Create(t.model, GameStates::Discussion));
        auto check = CheckEndGameCommand::Create(t.model);
        auto next = ChangeGameStateCommand::Create(t.model, GameStates::Voting);
        queue.AddCommand(check);
        queue.AddCommand(next);
        // Four commands are queued and each call runs one, so four calls are enough to empty the
        // queue.
        for (int frame = 0; frame < 4; ++frame) queue.HandleCommands();
        EXPECT_TRUE(check->IsFinished());
        EXPECT_EQ(t.model.IsGameEnded(), leaderOut);
        EXPECT_EQ(queue.LastExecuted(), next);
        EXPECT_TRUE(queue.IsIdle());
    }
}

TEST(PolicyUpkeep, FinishGameEndsTheMatchAndTellsTheApplication)
{
    Table t;
    // Created before the command runs, as the event is raised during Run.
    TestSupport::EventCount<Manager::Events::MatchFinished> finished;
    t.Run(FinishGameCommand::Create(t.model, 0, Json::object()));
    EXPECT_EQ(finished.count, 1);
    // 0 is a valid winning side here, so it must not be read as no winner yet.
    EXPECT_EQ(t.model.winnerSide, 0);
    EXPECT_TRUE(t.model.IsGameEnded());
}

TEST(PolicyConversation, ReservingTwiceRegistersOnceAndTheSpeakerLeavesTheQueue)
{
    Table t;
    // The queue has to know the players before the first reservation is made.
    t.match->voiceQueue->SetUpVoiceChatPriorityProvider(t.match->AllPlayerIds());
    t.Run(AnnounceReservePlayerVoiceChatCommand::Create(t.model, "2"));
    t.Run(AnnounceReservePlayerVoiceChatCommand::Create(t.model, "2"));
    t.Run(AnnounceReservePlayerVoiceChatCommand::Create(t.model, "4"));
    // The second request of player 2 neither adds an entry nor moves him. Turns follow the order
    // of the first request, and the queue keeps ids as text.
    EXPECT_EQ(t.match->voiceQueue->GetModel().PlayersPriority, (std::vector<std::string>{"2", "4"}));
    // Giving player 2 the floor uses up his reservation, so player 4 becomes next.
    t.Run(ActivateVoiceCommand::Create(t.model, 2));
    EXPECT_FALSE(t.match->voiceQueue->IsPlayerReserveTurn(2));
    EXPECT_EQ(ConversationView::NextSpeaker(*t.match), 4);
    EXPECT_TRUE(t.match->states.conversationReserveGameStateModel.GetConversationReserveState());
    // A cancel for a player without a turn finishes and changes nothing.
    auto& cancel = t.Run(AnnounceCancelReservePlayerVoiceChatCommand::Create(t.model, "3"));
    EXPECT_TRUE(cancel.IsFinished());
    EXPECT_EQ(ConversationView::NextSpeaker(*t.match), 4);
}

TEST(PolicyConversation, SpectatorsAndDesertersMayNotReserve)
{
    Table t;
    // The question names no player: it is answered for the agent's own seat, which is 0 here.
    EXPECT_TRUE(ConversationView::CanReserve(*t.match));
    t.match->states.allDeserterPlayers.deserterPlayerIds = {0};
    EXPECT_FALSE(ConversationView::CanReserve(*t.match));
    // Cleared so that the refusal that follows can only come from the spectator state.
    t.match->states.allDeserterPlayers.deserterPlayerIds.clear();
    t.model.playerController->SetSpectatorState(0);
    EXPECT_FALSE(ConversationView::CanReserve(*t.match));
}

}  // namespace
