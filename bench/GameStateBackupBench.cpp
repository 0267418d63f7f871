// Backup and restore of a full 10-seat game state: the state models' backup text, the
// rejoining player's packed game data (build and apply), each beside a bare parse and dump of
// the same text by the JSON library. The counter "vs_bare_json" is the operation's time over
// the bare round's, measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "match/engine/GameModel.h"
#include "match/engine/SendGameDataCommand.h"
#include "platform/core/Debug.h"

namespace {

using namespace BoardGame::Logic;
using BoardGame::Command::SendGameDataCommand;

// Fill lists exactly ten roles and ends each uuid with the seat number as a single digit, so a
// larger count needs both changed.
constexpr int kSeats = 10;

// A policy-card match in its middle: boards with cards, a deck, votes, a cabinet, a dead seat.
void Fill(GameModel& model)
{
    std::vector<PlayerData> seats;
    for (int i = 0; i < kSeats; ++i) {
        PlayerData p;
        p.playerName = "player number " + std::to_string(i);
        // Ids run from 0 to 9, and the votes, the cabinet and the executed id below stay in that
        // range.
        p.userId = i;
        p.serverId = "server-" + std::to_string(1000 + i);
        p.uuid = "9f0c2a4e-0000-4000-8000-00000000000" + std::to_string(i);
        p.CosmeticProfileData.profileName = p.playerName;
        seats.push_back(p);
    }
    model.SetPlayers(seats);
    // One role per seat, written out in a fixed order, set after the players and before
    // AssignRoles.
    model.roleSelector->SetShuffledRoles({RoleList::Liberal, RoleList::Liberal, RoleList::Fascist, RoleList::Liberal,
                                          RoleList::Zulmek, RoleList::Liberal, RoleList::Fascist, RoleList::Liberal,
                                          RoleList::Liberal, RoleList::Radical});
    model.playerController->AssignRoles(0);
    model.playerController->SetSpectatorState(4);
    // Ids 0 to 10 become 11 fascist cards and 11 to 16 become 6 liberal ones. The discards use 30
    // and 31 and the boards 40 to 42, so no id stands for two cards.
    for (int id = 0; id < 17; ++id)
        model.deckModel.storageCards.push_back(id < 11 ? FascistCardModel(id) : LiberalCardModel(id));
    model.deckModel.discardedCards = {FascistCardModel(30), LiberalCardModel(31)};
    // The fifth fascist entry carries two actions while the liberal board gets an empty list, so
    // the backup meets both shapes.
    model.boardsModel.boards[PartyType::Fascist] =
        GameBoard(6, PartyType::Fascist,
                  {BoardAction({BoardActionType::NoAction}), BoardAction({BoardActionType::InspectAPlayer}),
                   BoardAction({BoardActionType::SpecialElection}), BoardAction({BoardActionType::ExecuteAPlayer}),
                   BoardAction({BoardActionType::ExecuteAPlayer, BoardActionType::VetoPolicy}),
                   BoardAction({BoardActionType::NoAction})},
                  3);
    model.boardsModel.boards[PartyType::Liberal] = GameBoard(5, PartyType::Liberal, {}, 0);
    // Policies go on after the boards are assigned, because assigning a board replaces the old one
    // with everything on it.
    model.boardsModel.boards[PartyType::Fascist].AddPolicy(FascistCardModel(40));
    model.boardsModel.boards[PartyType::Fascist].AddPolicy(FascistCardModel(41));
    model.boardsModel.boards[PartyType::Liberal].AddPolicy(LiberalCardModel(42));
    model.electionRoundCounterModel.SetRoundCounter(6);
    model.governmentCabinetModel.presidentId = 3;
    model.governmentCabinetModel.chancellorId = 7;
    // Id 4, the executed spectator, casts no vote. Of the other nine, 0, 3, 6 and 9 vote false and
    // 1, 2, 5, 7 and 8 vote true.
    for (int id = 0; id < kSeats; ++id)
        if (id != 4) model.electionDataModel.allPlayerVoteData.push_back({id, id % 3 != 0});
    model.executionModel.executedIds = {4};
}

template <typename Fn>
double SecondsFor(int rounds, Fn&& fn)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Returns the total for all rounds, not a mean, so compare it only with a time taken over the same
// number of rounds.
double BareJsonSeconds(const std::string& text, int rounds)
{
    return SecondsFor(rounds, [&] {
        auto json = BoardGame::Command::Json::parse(text);
        auto out = json.dump();
        benchmark::DoNotOptimize(out);
    });
}

void BM_BackupAndRestore(benchmark::State& state)
{
    GameModel model(MatchRuleSet::PolicyCard);
    Fill(model);
    auto& backup = model.gameStateDataManager;
    const std::string text = backup.BackupAllData();
    for (auto _ : state) {
        auto out = backup.BackupAllData();
        // The text goes back into the model it came from, so the next backup reads the restored
        // state.
        bool ok = backup.RestoreAllData(out);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    constexpr int rounds = 500;
    // Runs after the benchmark loop has ended, so it adds nothing to the reported time. Both sides
    // do 500 rounds and the count cancels: 0.6 s over 0.2 s gives 3.
    const double ours = SecondsFor(rounds, [&] {
        auto out = backup.BackupAllData();
        bool ok = backup.RestoreAllData(out);
        benchmark::DoNotOptimize(ok);
    });
    const double bare = BareJsonSeconds(text, rounds);
    state.counters["vs_bare_json"] = bare > 0 ? ours / bare : 0;
}
BENCHMARK(BM_BackupAndRestore);

void BM_RejoinGameDataBuildAndApply(benchmark::State& state)
{
    GameModel host(MatchRuleSet::PolicyCard);
    Fill(host);
    GameModel rejoiner(MatchRuleSet::PolicyCard);
    rejoiner.playerController->localPlayerId = 4;
    // Built once, outside the timed loop, only to learn the size of the packed text.
    auto once = SendGameDataCommand::Build(host, 1, 6, 0, 4);
    const size_t packed = once->ToString().size();
    for (auto _ : state) {
        // The rejoiner is not reset between rounds: the first Apply meets a fresh model, later
        // ones the result of the round before.
        auto command = SendGameDataCommand::Build(host, 1, 6, 0, 4);
        SendGameDataCommand received(&rejoiner, command->GetData());
        bool ok = received.Apply();
        benchmark::DoNotOptimize(ok);
    }
    state.counters["packed_bytes"] = static_cast<double>(packed);
    constexpr int rounds = 200;
    const double ours = SecondsFor(rounds, [&] {
        auto command = SendGameDataCommand::Build(host, 1, 6, 0, 4);
        SendGameDataCommand received(&rejoiner, command->GetData());
        bool ok = received.Apply();
        benchmark::DoNotOptimize(ok);
    });
    BoardGame::Command::Json game = BoardGame::Command::Json::object();
    // The baseline adds up two texts, the game data and the state backup. Each is made as an
    // argument before SecondsFor starts its clock, so building it is not timed.
    host.BackupData().ToJson(game);
    const double bare = BareJsonSeconds(game.dump(), rounds) + BareJsonSeconds(host.gameStateDataManager.BackupAllData(), rounds);
    state.counters["vs_bare_json"] = bare > 0 ? ours / bare : 0;
}
BENCHMARK(BM_RejoinGameDataBuildAndApply);

// The bool exists so that its initializer runs at program start and turns stderr output off before
// the benchmarks run.
const bool quiet = [] {
    Platform::Debug::SetStderrSink(false);
    return true;
}();

}  // namespace
