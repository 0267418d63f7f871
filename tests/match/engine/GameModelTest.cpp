/*
 * Exercises GameModel and the parts it owns: vote tables, role dealing and conversion, night
 * results, rejoin snapshots, whole-state backup, packing, clock handling and law cards. Tests
 * about players seat them with ids equal to their index and deal a fixed role list, so an id
 * stands for a known role. Snapshot and backup tests fill a host model, export it, and load the
 * result into a second model with different contents before comparing. Refusal tests also check
 * that the earlier state is untouched, often with a LogCapture for the logged reason. Random, loop
 * and clock are process-wide, so tests that depend on them seed or reset them first.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/Utility.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/CommandTime.h"
#include "match/engine/GameLogicDataManager.h"
#include "match/engine/GameModel.h"
#include "match/engine/PackedGameData.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Random.h"
#include "platform/core/UtcClock.h"

using namespace BoardGame::Logic;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

// Each userId equals the seat index, which lets the tests use the same number as player id and as
// position in a vote row.
std::vector<PlayerData> Seats(int count)
{
    std::vector<PlayerData> seats;
    for (int i = 0; i < count; ++i) {
        PlayerData p;
        p.playerName = "player" + std::to_string(i);
        p.userId = i;
        p.uuid = "uuid-" + std::to_string(i);
        seats.push_back(p);
    }
    return seats;
}

// A seated model with roles dealt from the given list.
void Deal(GameModel& model, const std::vector<RoleList>& roles, int start = 0)
{
    // The seat count is taken from the role list because AssignRoles refuses a list of a different
    // length.
    model.SetPlayers(Seats(static_cast<int>(roles.size())));
    // Setting the list directly bypasses the random deal of Setup, so the role of each id is known
    // in advance.
    model.roleSelector->SetShuffledRoles(roles);
    // With n players, roles[i] goes to player (start + i) % n. A failing ASSERT leaves this helper
    // only, and the calling test carries on.
    ASSERT_TRUE(model.playerController->AssignRoles(start));
}

TEST(GameModelVotes, InitialVoteTableIsBoundsChecked)
{
    LogCapture log;
    GameModel model;
    model.SetPlayers(Seats(4));
    // The arguments are vote value, voter and row: value 1 from voter 2 lands in row 3 at index 2.
    // The row is created on first use with one zero per seated player.
    EXPECT_TRUE(model.SetInitialVote(1, 2, 3));
    EXPECT_EQ(model.initialVotes[3], (std::vector<int>{0, 0, 1, 0})) << "zero-filled, vote at the voter's index";
    // Valid voters are 0 to 3 here, so 4 is the first index past the row and -1 the first before
    // it.
    EXPECT_FALSE(model.SetInitialVote(1, 4, 3));
    EXPECT_FALSE(model.SetInitialVote(1, -1, 3));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "outside the table"));
    // The two refused votes must not raise the count, or the vote could look complete before
    // everyone has voted.
    EXPECT_EQ(model.initialVoteCount, 1);
    // The tuple overload takes its values in the same order: vote, voter, row.
    EXPECT_TRUE(model.SetInitialVote(std::make_tuple(1, 0, 3)));
    EXPECT_EQ(model.initialVotes[3][0], 1);
}

TEST(GameModelVotes, FinalVoteForAPlayerNotInDefenceIsIgnored)
{
    LogCapture log;
    GameModel model;
    model.SetPlayers(Seats(5));
    // Opens an empty list for players 1 and 3, the ones in defence. A vote for anyone else has no
    // list to go into and is refused.
    model.PrepareFinalVotes({1, 3});
    EXPECT_TRUE(model.AddFinalVote(0, 1));
    EXPECT_TRUE(model.AddFinalVote(2, -1)) << "an abstention counts but lists nobody";
    EXPECT_FALSE(model.AddFinalVote(4, 2));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not in defence"));
    // Two of the three calls count: the vote for player 1 and the abstention marked by -1.
    EXPECT_EQ(model.finalVoteCount, 2);
    EXPECT_EQ(model.finalVotes[1], (std::vector<int>{0}));
    EXPECT_TRUE(model.finalVotes[3].empty());
    // The check uses count() because operator[] on a map would itself insert the missing key.
    EXPECT_FALSE(model.finalVotes.count(2)) << "no list is made for the missing target";

    model.SetPlayerVote({2, true});
    model.SetPlayerVote({3, false});
    // A second vote by the same player replaces the first in place: three calls give two entries,
    // and entry 0 still belongs to player 2 but now reads no.
    model.SetPlayerVote({2, false});
    ASSERT_EQ(model.electionDataModel.allPlayerVoteData.size(), 2u);
    EXPECT_FALSE(model.electionDataModel.allPlayerVoteData[0].IsYes);
    model.ClearElectionVotes();
    EXPECT_TRUE(model.electionDataModel.allPlayerVoteData.empty());
}

// The two rule sets keep their day in different places. NightAndDay starts at 1 and moves with
// AdvanceDayCounter, while PolicyCard reports the election round, which starts at 0.
TEST(GameModelDay, DayCounterPerRuleSet)
{
    GameModel nightAndDay(MatchRuleSet::NightAndDay);
    EXPECT_EQ(nightAndDay.GetDayCounter(), 1);
    nightAndDay.AdvanceDayCounter();
    EXPECT_EQ(nightAndDay.GetDayCounter(), 2);
    GameModel policy(MatchRuleSet::PolicyCard);
    EXPECT_EQ(policy.GetDayCounter(), 0);
    policy.electionRoundCounterModel.IncrementRound();
    EXPECT_EQ(policy.GetDayCounter(), 1);
}

TEST(RoleDealing, SetupExpandsByCountAndAssignRolesRotates)
{
    Platform::Random::Shared().Seed(7);
    GameModel model;
    // The pairs expand to 1 + 3 + 1 = 5 roles. The test counts them instead of checking positions,
    // since the dealt order is random.
    const auto& dealt = model.roleSelector->Setup({{RoleList::Godfather, 1}, {RoleList::NormalCitizen, 3}, {RoleList::Doctor, 1}});
    ASSERT_EQ(dealt.size(), 5u);
    EXPECT_EQ(std::count(dealt.begin(), dealt.end(), RoleList::NormalCitizen), 3);
    EXPECT_EQ(model.roleSelector->GetAllRoles().size(), 3u) << "one entry per role";

    // Starting at player 1, the three roles go to players 1, 2 and then (1 + 2) % 3 = 0. The fixed
    // list replaces the one Setup produced above.
    Deal(model, {RoleList::Godfather, RoleList::Doctor, RoleList::NormalCitizen}, 1);
    EXPECT_EQ(model.playerController->GetRoleTypeOfPlayer(1), RoleList::Godfather);
    EXPECT_EQ(model.playerController->GetRoleTypeOfPlayer(2), RoleList::Doctor);
    EXPECT_EQ(model.playerController->GetRoleTypeOfPlayer(0), RoleList::NormalCitizen);
    EXPECT_EQ(model.playerController->GetRoleOfPlayer(2)->GetOwnPlayerId(), 2);
    EXPECT_EQ(model.playerController->GetPlayerIdsOfSide(BoardGame::Logic::TeamsideRole::Kovra), (std::vector<int>{1}));
    // An id without a seat yields None, so callers can ask about any number without checking it
    // first.
    EXPECT_EQ(model.playerController->GetRoleTypeOfPlayer(9), RoleList::None);
}

TEST(RoleDealing, WrongRoleCountFailsTheSetupClearly)
{
    LogCapture log;
    GameModel model;
    model.SetPlayers(Seats(4));
    model.roleSelector->SetShuffledRoles({RoleList::Godfather, RoleList::Doctor, RoleList::NormalCitizen});
    // The lengths are compared before anything is handed out, so a failed deal leaves no player
    // with a role.
    EXPECT_FALSE(model.playerController->AssignRoles(0));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "3 roles for 4 players"));
    EXPECT_EQ(model.playerController->GetMyRole(), nullptr) << "nobody got a role";
}

TEST(RoleDealing, ConvertToAnUnknownRoleKeepsTheOldOne)
{
    LogCapture log;
    GameModel model;
    Deal(model, {RoleList::Godfather, RoleList::Doctor, RoleList::NormalCitizen, RoleList::Detective});
    // Reserved11 has no role class. The new role must be created before the old one is dropped,
    // otherwise player 2 would be left with none.
    EXPECT_FALSE(model.playerController->ConvertPlayerRole(2, RoleList::Reserved11));
    EXPECT_EQ(model.playerController->GetRoleTypeOfPlayer(2), RoleList::NormalCitizen);
    // Conversion to TempKovra records the player in tempKovraId and can be undone:
    // RestoreTempKillerRole brings back the earlier role and sets the id to -1, meaning nobody.
    EXPECT_TRUE(model.playerController->ConvertPlayerRole(2, RoleList::TempKovra));
    EXPECT_EQ(model.playerController->tempKovraId, 2);
    EXPECT_FALSE(model.playerController->IsKovraSidePlayer(2)) << "a town player turned keeps the town side";
    model.playerController->RestoreTempKillerRole();
    EXPECT_EQ(model.playerController->GetRoleTypeOfPlayer(2), RoleList::NormalCitizen);
    EXPECT_EQ(model.playerController->tempKovraId, -1);
}

TEST(NightResult, CountsOfTheFourLimitedRolesAndTheShieldAreStored)
{
    GameModel model;
    Deal(model, {RoleList::Doctor, RoleList::Psychiatrist, RoleList::DrLecter, RoleList::DieHard, RoleList::Detective});
    auto& players = *model.playerController;
    // The role field is left unset on purpose. AddRoleAction looks it up from selectorId, so
    // selector 0 is noted as Doctor.
    BoardGame::Command::RoleActionsData heal;
    heal.selectorId = 0;
    heal.selectedId = 0;
    players.AddRoleAction(heal);
    // The map gives a use count per role. Psychiatrist has 2 where the other limited roles have 1,
    // so a count stored on the wrong role would show, and Detective's 5 must not reach the role at
    // all.
    players.ApplyNightResult(std::map<RoleList, int>{{RoleList::Doctor, 1}, {RoleList::Psychiatrist, 2},
                                                     {RoleList::DrLecter, 1}, {RoleList::DieHard, 1},
                                                     {RoleList::Detective, 5}},
                             true);
    EXPECT_EQ(players.GetRoleOfPlayer(0)->GetAbilityUseCount(), 1);
    EXPECT_EQ(players.GetRoleOfPlayer(1)->GetAbilityUseCount(), 2);
    EXPECT_EQ(players.GetRoleOfPlayer(2)->GetAbilityUseCount(), 1);
    EXPECT_EQ(players.GetRoleOfPlayer(3)->GetAbilityUseCount(), 1);
    EXPECT_EQ(players.GetRoleOfPlayer(4)->GetAbilityUseCount(), 0) << "only the four limited roles are counted";
    // The shield use comes from the second argument, true, and is kept on the DieHard role as 1.
    EXPECT_EQ(players.GetRoleOfPlayer(3)->SaveRoleData().shieldUsed, 1);
    EXPECT_EQ(players.roleActions[0].role, RoleList::Doctor) << "the acting role is noted";
    // The stored night data keeps all five entries, including the Detective count that was not
    // applied to the role.
    EXPECT_EQ(players.nightRolesData.size(), 5u);
}

TEST(RejoinSnapshot, TemporaryKillerKeepsHisSideAndCanBeTurnedBackAfterARestore)
{
    GameModel host;
    Deal(host, {RoleList::Godfather, RoleList::NormalCitizen, RoleList::Doctor, RoleList::Detective});
    ASSERT_TRUE(host.playerController->ConvertPlayerRole(1, RoleList::TempKovra));
    Json j = Json::object();
    host.BackupData().ToJson(j);
    GameData received;
    ASSERT_TRUE(received.FromJson(j));

    GameModel client;
    // The client starts with Mayors throughout, so a role that matches the host afterwards can
    // only have come from the snapshot.
    Deal(client, {RoleList::Mayor, RoleList::Mayor, RoleList::Mayor, RoleList::Mayor});
    ASSERT_TRUE(client.ApplyGameData(received));
    EXPECT_EQ(client.playerController->GetRoleTypeOfPlayer(1), RoleList::TempKovra);
    // The role type alone does not settle the side: this player is TempKovra and still town, so
    // the snapshot has to carry what he was before.
    EXPECT_FALSE(client.playerController->IsKovraSidePlayer(1)) << "a town player stays town after the restore";
    Json again = Json::object();
    client.BackupData().ToJson(again);
    EXPECT_EQ(again, j) << "the snapshot reads back to the same text";
    // The client never ran the conversion itself. It can return to NormalCitizen only if the
    // earlier role travelled in the snapshot.
    client.playerController->RestoreTempKillerRole();
    EXPECT_EQ(client.playerController->GetRoleTypeOfPlayer(1), RoleList::NormalCitizen);
}

TEST(RejoinSnapshot, GameDataRoundTripsAndAnUnknownRoleFailsCleanly)
{
    LogCapture log;
    GameModel host;
    Deal(host, {RoleList::Godfather, RoleList::Doctor, RoleList::NormalCitizen, RoleList::DieHard});
    // Each of these values differs from that of a fresh model, so a field lost on the way would
    // show. The day, for example, becomes 2 where a new model has 1.
    host.playerController->SetSpectatorState(3);
    host.playerController->silencedId = 1;
    host.AdvanceDayCounter();
    host.commandChecker.SetGameState(BoardGame::Command::GameStates::Discussion);
    GameData sent = host.BackupData();
    Json j = Json::object();
    sent.ToJson(j);

    GameData received;
    ASSERT_TRUE(received.FromJson(j));
    EXPECT_EQ(received, sent);

    GameModel client;
    Deal(client, {RoleList::Detective, RoleList::Detective, RoleList::Detective, RoleList::Detective});
    ASSERT_TRUE(client.ApplyGameData(received));
    EXPECT_EQ(client.playerController->GetRoleTypeOfPlayer(0), RoleList::Godfather);
    EXPECT_EQ(client.GetDayCounter(), 2);
    EXPECT_FALSE(client.playerController->IsPlayerInGame(3));
    EXPECT_EQ(client.commandChecker.GetGameState(), BoardGame::Command::GameStates::Discussion);

    // A role number with no class: refused at decode, and refused by the model when built by hand.
    Json bad = j;
    // The number is written straight into a copy of the JSON, so the decoder itself has to refuse
    // it and j stays intact.
    bad["playerData"]["players"][1]["roleModelData"]["roleType"] = 11;
    GameData undecodable;
    EXPECT_FALSE(undecodable.FromJson(bad));

    // A struct built in code never passes through the decoder, so ApplyGameData needs its own
    // check for roles without a class.
    GameData handBuilt = sent;
    handBuilt.playerData.players[1].roleModelData.roleType = RoleList::Reserved10;
    // Serves as a marker: if the model applied the day before checking the players, the counter
    // below would read 9 instead of 1.
    handBuilt.gameModelData.dayCounter = 9;
    GameModel other;
    Deal(other, {RoleList::Mayor, RoleList::Mayor, RoleList::Mayor, RoleList::Mayor});
    EXPECT_FALSE(other.ApplyGameData(handBuilt));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown role 10"));
    EXPECT_EQ(other.playerController->GetRoleTypeOfPlayer(0), RoleList::Mayor) << "old roles kept";
    EXPECT_EQ(other.GetDayCounter(), 1) << "nothing applied";

    GameData twice = sent;
    // Seat 2 now claims user 0, who already sits in seat 0. Accepting it would give one player two
    // roles and leave player 2 without any.
    twice.playerData.players[2].playerData.userId = 0;
    EXPECT_FALSE(other.ApplyGameData(twice));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "seated twice"));
    EXPECT_EQ(other.playerController->GetRoleTypeOfPlayer(2), RoleList::Mayor);
}

TEST(Backup, RestoreOverwritesTheLiveModelsInPlace)
{
    GameModel host(MatchRuleSet::PolicyCard);
    host.deckModel.storageCards = {FascistCardModel(0), LiberalCardModel(1), LiberalCardModel(2)};
    host.deckModel.discardedCards = {FascistCardModel(3)};
    host.boardsModel.boards[PartyType::Fascist] = GameBoard(6, PartyType::Fascist, {BoardAction{}, BoardAction({BoardActionType::InspectAPlayer})}, 3);
    host.boardsModel.boards[PartyType::Fascist].AddPolicy(FascistCardModel(7));
    host.boardsModel.pendingBoardActions = {BoardActionType::ExecuteAPlayer};
    host.electionRoundCounterModel.SetRoundCounter(4);
    host.governmentCabinetModel.presidentId = 2;
    host.vetoInfo.state = VetoState::Requested;
    // Taken after the host's changes, this text is both the input for the restore and the expected
    // output of the client's own backup.
    const std::string backup = host.gameStateDataManager.BackupAllData();

    GameModel client(MatchRuleSet::PolicyCard);
    int deckRedraws = 0, boardRefreshes = 0, increments = 0;
    DeckModel* deckBefore = &client.deckModel;
    // The three callbacks are attached before the restore and must survive it. Replacing a model
    // with a freshly built one would silently cut off its listeners.
    client.deckModel.UpdateUi = [&] { ++deckRedraws; };
    client.boardsModel.onRefresh = [&] { ++boardRefreshes; };
    client.electionRoundCounterModel.RegisterOnIncrement([&] { ++increments; });

    ASSERT_TRUE(client.gameStateDataManager.RestoreAllData(backup));
    EXPECT_EQ(client.gameStateDataManager.BackupAllData(), backup) << "backup -> restore -> backup";
    EXPECT_EQ(&client.deckModel, deckBefore);
    EXPECT_EQ(client.deckModel.storageCards.size(), 3u);
    // Under PolicyCard the day is the round counter, which the host set to 4.
    EXPECT_EQ(client.GetDayCounter(), 4);
    EXPECT_EQ(client.playerController->GetPresidentId(), 2) << "the player controller reads the restored cabinet";
    // Checked first because calling an empty std::function throws std::bad_function_call.
    ASSERT_TRUE(client.deckModel.UpdateUi);
    client.deckModel.UpdateUi();
    client.boardsModel.SetRefreshRequested(true);
    client.electionRoundCounterModel.IncrementRound();
    // Each counter is exactly 1, from the explicit triggers above, which also shows that the
    // restore itself fired none of the callbacks.
    EXPECT_EQ(deckRedraws, 1);
    EXPECT_EQ(boardRefreshes, 1);
    EXPECT_EQ(increments, 1);
    // The request is consumed by the refresh: setting it to true ran onRefresh, and the flag reads
    // false again afterwards.
    EXPECT_FALSE(client.boardsModel.RefreshRequested());
}

TEST(Backup, MalformedInputIsDroppedWithoutHalfApplying)
{
    LogCapture log;
    GameModel model(MatchRuleSet::PolicyCard);
    model.electionRoundCounterModel.SetRoundCounter(3);
    model.deckModel.storageCards = {LiberalCardModel(5)};
    const std::string before = model.gameStateDataManager.BackupAllData();

    // The counter would read, but the deck that follows it is wrongly typed.
    Json partial = Json::parse(before);
    // Restoring has to read the complete text before it changes any model. If the states were
    // applied one after another, the counter would already be 9 when the deck fails, and the
    // backup would differ from before.
    partial["ERndCM"]["_governmentCounter"] = 9;
    partial["DkMd"]["storageCards"] = "not a list";
    // The inputs fail at different depths: broken syntax, a wrong top-level type, a known state
    // with a wrong type, text over the size limit, an unknown board name and a veto state outside
    // its range.
    const std::string inputs[] = {
        "", "{", "[]", "42", "{\"DkMd\": 5}", partial.dump(),
        std::string(GameStateDataManager::MaxStateTextSize + 10, ' '),
        "{\"GBrdM\":{\"boards\":{\"Nobody\":{}},\"pendingBoardActions\":[],\"refreshRequested\":false,\"playerCount\":0}}",
        "{\"VI\":{\"state\":9,\"isAbilityActive\":false,\"ID\":\"\"}}",
    };
    for (const auto& text : inputs) {
        EXPECT_FALSE(model.gameStateDataManager.RestoreAllData(text)) << text.substr(0, 60);
        // Comparing full backups after each input covers every registered state at once. The
        // failure message is cut to 60 characters because one input is longer than
        // MaxStateTextSize.
        EXPECT_EQ(model.gameStateDataManager.BackupAllData(), before) << text.substr(0, 60);
    }
    // Importing a single state follows the same rule: a card with a wrongly typed Id or an unknown
    // state id changes nothing.
    EXPECT_FALSE(model.gameStateDataManager.ImportData("DkMd", "{\"storageCards\":[{\"Id\":\"x\"}]}"));
    EXPECT_FALSE(model.gameStateDataManager.ImportData("nope", "{}"));
    EXPECT_EQ(model.gameStateDataManager.BackupAllData(), before);
    // The model's own export goes back in through the same call, so the refusals above are due to
    // the data and not to the path.
    EXPECT_TRUE(model.gameStateDataManager.ImportData("DkMd", model.gameStateDataManager.ExportData("DkMd")));
    // Nine inputs and two single imports were refused above, eleven in all, and at least ten of
    // them must have logged an error.
    EXPECT_GE(log.Count(LogLevel::Error), 10u);
}

TEST(Backup, DuplicateStateIdKeepsTheFirst)
{
    LogCapture log;
    GameStateDataManager manager;
    VetoInfo first, second;
    first.state = VetoState::Confirmed;
    // Find returns this very address, so the manager works on the caller's object and not on a
    // copy. A registered state must therefore live as long as the manager uses it.
    manager.Register(&first);
    // Both objects report the id VI. Keeping the first means a late registration cannot take over
    // the slot of a live model.
    manager.Register(&second);
    EXPECT_EQ(manager.Count(), 1u);
    EXPECT_EQ(manager.Find("VI"), &first);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "already registered"));
}

TEST(PackedGameDataTest, RoundTripsAndDropsBadInput)
{
    LogCapture log;
    GameModel model;
    Deal(model, {RoleList::Godfather, RoleList::Doctor, RoleList::NormalCitizen});
    Json j = Json::object();
    model.BackupData().ToJson(j);
    const std::string text = j.dump();
    // Packed text is gzip data inside Base64. The refusals below fail at different stages: the
    // Base64 decoding, the gzip format, a stream cut in half and the size limit.
    const std::string packed = PackedGameData::Pack(text);
    auto unpacked = PackedGameData::Unpack(packed);
    ASSERT_TRUE(unpacked.has_value());
    EXPECT_EQ(*unpacked, text);

    EXPECT_FALSE(PackedGameData::Unpack("!!!not base64").has_value());
    EXPECT_FALSE(PackedGameData::Unpack("aGVsbG8=").has_value()) << "Base64 of something that is not gzip";
    EXPECT_FALSE(PackedGameData::Unpack(packed.substr(0, packed.size() / 2)).has_value());
    // A run of one repeated letter compresses to a small fraction of its length, so the size of
    // the packed text says little about the result. The limit has to apply to the unpacked bytes,
    // here 100000 against 1000.
    const std::string bomb = PackedGameData::Pack(std::string(100000, 'a'));
    EXPECT_FALSE(PackedGameData::Unpack(bomb, 1000).has_value()) << "unpacked size is capped";
    EXPECT_GE(log.Count(LogLevel::Error), 4u);
}

TEST(WaitCommandClock, ReceivedFourSecondsLateOpensWithFourSecondsSpent)
{
    Platform::Loop::Main().Reset();
    // A simulated clock makes the elapsed time exact: it moves with the loop, so advancing the
    // loop by 4 s is what makes the stamp 4 s old.
    Platform::UtcClock::UseSimulated(std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 55));
    // The offset has to be used on both sides so that it cancels out. Measuring the server stamp
    // against plain device time would give 4 + 2.5 = 6.5 s.
    CommandTime::SetServerOffsetSeconds(2.5);  // the device runs 2.5 s ahead of the server
    const auto hostInstant = CommandTime::ServerNow();
    // The stamp travels as text, as in a wait command's record.
    const std::string onTheWire = Foundation::JsonSerializer::FormatDate(hostInstant);
    Platform::Loop::Main().Advance(4.0, 0.05);
    auto received = Foundation::JsonSerializer::ParseDate(onTheWire);
    ASSERT_TRUE(received.has_value());
    EXPECT_NEAR(CommandTime::SpentSecondsSince(*received), 4.0f, 0.06f);
    // The difference would be -3 s here and is clamped to 0, so a small clock error cannot
    // lengthen a wait.
    EXPECT_EQ(CommandTime::SpentSecondsSince(CommandTime::ServerNow() + std::chrono::seconds(3)), 0.0f)
        << "a stamp from the future spends nothing";
    CommandTime::SetServerOffsetSeconds(0);

    // The stamp follows the server offset the foundation stored from the server's time.
    const auto device = Platform::UtcClock::Now();
    // The server is said to be 10 s behind the device, so ServerNow must trail the device time by
    // 10. The tolerance of 1.01 leaves room for rounding to whole seconds.
    Foundation::Utility::SetServerTime(Foundation::Utility::GetCurrentUnixTime() - 10);
    EXPECT_NEAR(std::chrono::duration<double>(device - CommandTime::ServerNow()).count(), 10.0, 1.01);
    // The server offset, the clock and the loop are shared by the whole process, so they are put
    // back for the tests that follow.
    Foundation::Utility::ResetServerTime();
    Platform::UtcClock::UseSystem();
    Platform::Loop::Main().Reset();
}

TEST(GameData, RoleConfigsAndLawCards)
{
    LogCapture log;
    GameLogicDataManager data;
    // The id five occurs twice. The first entry wins, so its role is Godfather and not Doctor, and
    // the second is reported as an error.
    data.SetRoleConfig({{"five", {{RoleList::Godfather, 1}}}, {"five", {{RoleList::Doctor, 1}}}, {"six", {}}});
    ASSERT_NE(data.GetRoleConfig("five"), nullptr);
    EXPECT_EQ(data.GetRoleConfig("five")->roles[0].role, RoleList::Godfather);
    EXPECT_EQ(data.GetRoleConfig("seven"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "duplicate role config id \"five\""));
    // This store is looked up by type. RoleConfig stays null although role configs were set above,
    // because SetRoleConfig does not fill it.
    data.RegisterGameData(std::make_shared<LawCardConfig>());
    EXPECT_NE(data.GetGameData<LawCardConfig>(), nullptr);
    EXPECT_EQ(data.GetGameData<RoleConfig>(), nullptr);

    Platform::Random::Shared().Seed(3);
    GameModel model(MatchRuleSet::PolicyCard);
    LawCardConfigData cfg;
    cfg.gameType = 0;
    CardData liberal, fascist;
    liberal.type = 1;
    liberal.cardCaount = 6;
    fascist.type = 0;
    fascist.cardCaount = 11;
    // Type 1 gives 6 liberal cards and type 0 gives 11 fascist ones, 17 in total. Liberal is
    // listed first on purpose: the fascist card on top at the end shows that storage does not
    // follow the order of this list.
    cfg.CardsData = {liberal, fascist};
    model.SetUpLawCards({cfg});
    auto& cards = model.deckModel.storageCards;
    ASSERT_EQ(cards.size(), 17u);
    EXPECT_EQ(std::count_if(cards.begin(), cards.end(), [](auto& c) { return c.LawType == PartyType::Fascist; }), 11);
    std::vector<int> ids;
    for (auto& c : cards) ids.push_back(c.Id);
    // Sorted, the ids must read 0 to 16 without gap or repeat across both types. Sorting the
    // copied ids leaves the storage order alone for the inspection below.
    std::sort(ids.begin(), ids.end());
    for (int i = 0; i < 17; ++i) EXPECT_EQ(ids[i], i);
    auto top = model.lawCardController.InspectTopCards(3);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(model.lawCardController.StorageCount(), 17u) << "inspection removes nothing";
    EXPECT_EQ(top[0].LawType, PartyType::Fascist) << "storage holds fascist cards first";
}

TEST(PolicySelectionTest, ConstructorOrderDiffersFromFieldOrder)
{
    // The constructor takes all, discarded, selected, while the fields and the JSON run all,
    // selected, discarded. The lists share one type, so swapped arguments would compile; the sizes
    // 1 and 2 tell them apart.
    PolicySelection s({FascistCardModel(1), LiberalCardModel(2), LiberalCardModel(3)}, {FascistCardModel(1)},
                      {LiberalCardModel(2), LiberalCardModel(3)});
    EXPECT_EQ(s.discardedCards.size(), 1u);
    EXPECT_EQ(s.selectedCards.size(), 2u);
    Json j = Json::object();
    s.ToJson(j);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // The keys appear in the order they were written, not alphabetically, so this Json type
    // preserves insertion order and a reordered ToJson would change the text.
    EXPECT_EQ(keys, (std::vector<std::string>{"allCards", "selectedCards", "discardedCards", "vetoInfo"}));
    EXPECT_EQ(j["vetoInfo"]["state"], 0);
    PolicySelection back;
    ASSERT_TRUE(back.FromJson(j));
    EXPECT_EQ(back.discardedCards[0].Id, 1);
    EXPECT_EQ(PolicySelection(VetoState::Requested).vetoInfo.state, VetoState::Requested);
    // The default choice discards the first card, Id 4, and keeps the other two.
    auto def = CommandFlow::MakeDefaultPolicySelection({FascistCardModel(4), LiberalCardModel(5), FascistCardModel(6)});
    EXPECT_EQ(def.discardedCards[0].Id, 4);
    EXPECT_EQ(def.selectedCards.size(), 2u);
}

}  // namespace
