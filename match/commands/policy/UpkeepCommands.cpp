/*
 * Carries out the upkeep of a running policy-card match: host change, state transfer, completed
 * rejoins, deck order, deserters and emotes. Each command has two halves. Create draws fresh
 * command numbers and puts all that the receivers need into the record; Execute applies that
 * record to the local model, adds distance to the match and finishes. The rejoin list of the
 * network model links two of them: HostRotation queues work for its entries, and
 * AnnounceRejoinCompleted takes entries out.
 */
#include "match/commands/policy/UpkeepCommands.h"

#include <algorithm>

#include "foundation/Utility.h"
#include "match/commands/OpCode.h"
#include "match/engine/AgentCommandRouter.h"
#include "match/engine/CommandInvoker.h"
#include "match/engine/MatchNetworkModelBase.h"
#include "match/ports/ICommonPort.h"

namespace BoardGame::Command {

using Platform::Debug;

// ---- HostRotation (74) ----

std::shared_ptr<HostRotationCommand> HostRotationCommand::Create(Logic::GameModel& model, OpCode refreshOpcode)
{
    auto data = NewData(model, OpCode::HostRotation);
    data.refreshOpcode = static_cast<int>(refreshOpcode);
    // Replaces the day that NewData filled in with the model's own day counter.
    data.dayNumber = model.GetDayCounter();
    data.payload = RecordObject();
    return std::make_shared<HostRotationCommand>(&model, std::move(data));
}

void HostRotationCommand::Execute()
{
    auto& match = Match();
    auto& model = *gameModel;
    match.AddDistance();
    auto* network = model.matchNetworkModel;
    // The history is chosen by this agent's day counter, not by the day in the record.
    const auto today = model.commandManager.GetTodaysCommandHistory(model.GetDayCounter());
    // Sent once whatever the history holds; the loop below deals only with the command being
    // refreshed.
    if (network) network->ResendLastNonGameFlowMessageToHost();
    const std::string name(OpCodeName(static_cast<OpCode>(data.refreshOpcode)));
    for (const auto& command : today) {
        if (command->GetCommandOpCode() != data.refreshOpcode) continue;
        Debug::Log("#4 [HostRotationCommand:Execute] " + name + " is no strange to us we have in our command history");
        // A finished command means that this agent may already have answered the former host, so
        // its last message is sent again. An unfinished one is left alone. The loop doesn't stop
        // at the first match: two finished commands with this opcode cause two resends.
        if (command->IsFinished()) {
            Debug::Log("#5 [HostRotationCommand:Execute] " + name +
                       " seems has finished so we send any message command left overs");
            if (network) network->ResendLastMessageToHost();
        }
    }
    Debug::Log("#9 [HostRotationCommand:Execute] We call it a day and finish it but wait for callback if exists");
    // Only the agent that is now host takes over the numbering and the open rejoins.
    if (network && network->GetHostLogicalId() == LocalId()) {
        model.commandManager.SetReceiveCommandNumber(data.receiveCommandNumber);
        // A copy, because the queued job runs later and the live list may have changed by then.
        const std::vector<int> rejoins = network->unHandledRejoins.logicalIds;
        auto* router = model.agentCommandRouter;
        auto* invoker = model.commandInvoker;
        if (router && invoker && !rejoins.empty()) {
            // The job captures plain pointers to the invoker, router and network, which must
            // outlive it. It doesn't capture the command, which finishes below without waiting for
            // it.
            invoker->AddToPendingCommandList([invoker, router, network, rejoins] {
                std::vector<std::function<void()>> jobs;
                for (int id : rejoins)
                    jobs.push_back([router, network, id] {
                        // Checked again when the job runs. With rejoins 2 and 5 queued, if 5 is
                        // announced as completed before its turn, only 2 is served.
                        if (network->unHandledRejoins.Has(id)) router->RunAfterPendingCommands(id);
                    });
                invoker->CallActionsByDelay(std::move(jobs), RejoinServiceSpacing);
            });
        }
    }
    Done();
}

// ---- SyncData (73) ----

std::shared_ptr<SyncDataCommand> SyncDataCommand::Create(Logic::GameModel& model)
{
    auto data = NewData(model, OpCode::SyncData);
    // The backup is taken when the command is created, so receivers get the state as of that
    // moment.
    data.backupData = model.gameStateDataManager.BackupAllData();
    return std::make_shared<SyncDataCommand>(&model, std::move(data));
}

void SyncDataCommand::Execute()
{
    Match().AddDistance();
    // A failed restore is only logged. The command still finishes, so it doesn't stay open.
    if (!gameModel->gameStateDataManager.RestoreAllData(data.backupData))
        Debug::LogError("[SyncDataCommand] the host's state could not be restored");
    Done();
}

// ---- AnnounceRejoinCompleted (76) ----

std::shared_ptr<AnnounceRejoinCompletedCommand> AnnounceRejoinCompletedCommand::Create(Logic::GameModel& model,
                                                                                      int rejoinedUser)
{
    auto data = NewData(model, OpCode::AnnounceRejoinCompleted);
    data.rejoinedUser = rejoinedUser;
    return std::make_shared<AnnounceRejoinCompletedCommand>(&model, std::move(data));
}

void AnnounceRejoinCompletedCommand::Execute()
{
    Match().AddDistance();
    auto* network = gameModel->matchNetworkModel;
    // An agent that doesn't list this user only finishes. Removing the entry makes a repeated
    // announcement harmless and lets jobs queued by HostRotation skip the user.
    if (network && network->unHandledRejoins.Has(data.rejoinedUser)) {
        gameModel->commandManager.SetReceiveCommandNumber(data.receiveCommandNumber);
        network->unHandledRejoins.Remove(data.rejoinedUser);
    }
    Done();
}

// ---- Shuffle (75) ----

std::shared_ptr<ShuffleCommand> ShuffleCommand::Create(Logic::GameModel& model)
{
    auto data = NewData(model, OpCode::ShuffleCards);
    auto* match = Logic::PolicyCardMatch::Of(model);
    if (match && match->deck) {
        // The shuffle happens once, on the creator's own deck, and the record carries the
        // resulting piles. Receivers copy that order; shuffling for themselves would give each a
        // different deck. If no shuffle is due, the current piles are sent unchanged, and without
        // a match or deck the piles stay at their defaults.
        if (match->deck->DoesDeckNeedToShuffle()) match->deck->ShuffleDeck();
        const Logic::DeckModel& deck = match->deck->GetDeckInfo();
        data.deckModel.storageCards = deck.storageCards;
        data.deckModel.discardedCards = deck.discardedCards;
        data.deckModel.drewCards = deck.drewCards;
    }
    return std::make_shared<ShuffleCommand>(&model, std::move(data));
}

void ShuffleCommand::Execute()
{
    auto& match = Match();
    match.AddDistance();
    if (match.deck) match.deck->SetDeckModel(data.deckModel);
    Done();
}

// ---- CalculateDeserterPlayers (80) ----

std::vector<DeserterPlayer> CalculateDeserterPlayersCommand::FindDeserters(const Logic::GameModel& model,
                                                                           double nowUnixSeconds)
{
    std::vector<DeserterPlayer> found;
    const auto& players = *model.playerController;
    const auto* match = Logic::PolicyCardMatch::Of(model);
    for (const auto& entry : players.offlinePlayers.players) {
        if (entry.timedOut) continue;
        // Both times are in Unix seconds and the limit itself doesn't count: a player offline
        // since 1000 is taken only once the clock is past 1000 + DeserterAbsenceSeconds.
        if (nowUnixSeconds - entry.offlineTime <= DeserterAbsenceSeconds) continue;
        if (match && match->IsDeserter(entry.playerId)) continue;  // already one
        const Logic::PlayerModel* player = players.GetPlayerById(entry.playerId);
        if (!player) continue;
        DeserterPlayer deserter;
        deserter.uuid = player->data.uuid;
        // Two offline entries with the same uuid yield one deserter.
        if (std::none_of(found.begin(), found.end(), [&](const DeserterPlayer& d) { return d.uuid == deserter.uuid; }))
            found.push_back(deserter);
    }
    return found;
}

std::shared_ptr<CalculateDeserterPlayersCommand> CalculateDeserterPlayersCommand::Create(Logic::GameModel& model)
{
    auto data = NewData(model, OpCode::CalculateDeserterPlayers);
    // The clock is read here and passed in, so the search itself depends only on its arguments.
    data.deserterPlayers =
        FindDeserters(model, static_cast<double>(Foundation::Utility::GetUtcTime(Foundation::Utility::GetDateTimeUtc())));
    return std::make_shared<CalculateDeserterPlayersCommand>(&model, std::move(data));
}

void CalculateDeserterPlayersCommand::Execute()
{
    auto& match = Match();
    auto& players = *gameModel->playerController;
    auto& all = match.states.allDeserterPlayers;
    match.AddDistance();
    if (data.deserterPlayers.empty()) return Done();
    // Collects only the ids that this command adds to the match's list, for the announcement at
    // the end.
    std::vector<int> removed;
    for (const auto& deserter : data.deserterPlayers) {
        // Recorded once: a deserter named again is neither listed twice nor picked again.
        if (std::none_of(all.deserterPlayers.begin(), all.deserterPlayers.end(),
                         [&](const Logic::DeserterPlayer& d) { return d.uuid == deserter.uuid; })) {
            Logic::DeserterPlayer record;
            record.uuid = deserter.uuid;
            all.deserterPlayers.push_back(record);
        }
        const Logic::PlayerModel* player = nullptr;
        for (const auto& p : players.players)
            if (p->data.uuid == deserter.uuid) player = p.get();
        if (!player) {
            // The uuid has been recorded by now, even though no player could be marked.
            Debug::LogWarning("[CalculateDeserterPlayersCommand] deserter uuid matches no player; skipped");
            continue;
        }
        const int id = player->GetUserId();
        players.UpdateOfflinePlayer(id, true);
        if (std::find(all.deserterPlayerIds.begin(), all.deserterPlayerIds.end(), id) != all.deserterPlayerIds.end())
            continue;
        all.deserterPlayerIds.push_back(id);
        // The player controller keeps its own list, which may already hold the id, so it is
        // checked separately.
        if (std::find(players.deserterIds.begin(), players.deserterIds.end(), id) == players.deserterIds.end())
            players.deserterIds.push_back(id);
        removed.push_back(id);
    }
    const auto& executed = gameModel->executionModel.executedIds;
    // Executed players stay in the deserter lists but aren't announced. If 3 and 6 are new, 4 was
    // listed before and 6 was executed, the port gets only 3.
    std::erase_if(removed, [&](int id) { return std::find(executed.begin(), executed.end(), id) != executed.end(); });
    if (NoPort(Common())) return Done();
    // The command finishes when the port calls back, so it must stay alive until then. The port is
    // called even if the list is empty.
    Common()->AnnounceDeserterPlayers(removed, [this] { Done(); });
}

// ---- AnnounceSendEmote (82) ----

std::shared_ptr<AnnounceSendEmoteCommand> AnnounceSendEmoteCommand::Create(Logic::GameModel& model,
                                                                          const SendEmoteMessageData& emote)
{
    auto data = NewData(model, OpCode::AnnounceSendEmote);
    data.SendEmoteMessageData = emote;
    return std::make_shared<AnnounceSendEmoteCommand>(&model, std::move(data));
}

void AnnounceSendEmoteCommand::Execute()
{
    Match().AddDistance();
    const auto& emote = data.SendEmoteMessageData;
    // The last emote is stored under the player who receives it, not the sender.
    gameModel->playerController->SetLastEmote(emote.GetterId, emote.EmoteName);
    Kovra::Port::AnnounceSendEmoteCommandUIData ui;
    ui.SenderId = emote.SenderId;
    ui.GetterId = emote.GetterId;
    ui.EmoteName = emote.EmoteName;
    // Unlike the deserter announcement, this doesn't wait for the port, and a missing port is
    // passed over without a warning.
    if (Common()) Common()->AnnounceSendEmote(ui);
    Done();
}

}  // namespace BoardGame::Command
