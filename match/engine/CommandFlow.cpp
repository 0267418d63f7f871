/*
 * Drives a match from one command to the next. StartFlow runs the start step, a sent command
 * passes the phase check and goes out through the dealer, and its completion comes back through
 * OnCommandFinished to nextStepHandler, which picks what follows. The dealer, the hooks and the
 * voice service are plugged in from outside, so the dealer must be set before anything can be
 * sent. The list builders and guards read the model's players and change nothing.
 */
#include "match/engine/CommandFlow.h"

#include <algorithm>

#include "match/engine/CommandDealer.h"
#include "match/engine/GameModel.h"
#include "match/engine/MatchNetworkModelBase.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"

namespace BoardGame::Logic {

using Command::GameStates;
using Platform::Debug;

CommandFlow::CommandFlow(GameModel& model) : model_(model) {}

CommandNumbers CommandFlow::NextNumbers()
{
    // Braced initialisation runs left to right, so the new number is requested before the day and
    // receive numbers are read.
    return {model_.commandManager.GetNewCommandNumber(), model_.GetDayCounter(),
            model_.commandManager.recieveCommandNumber};
}

bool CommandFlow::IsSendableNow(const Command::ICommand& command) const
{
    // Judged by the phase the checker holds at this moment, so a phase change has to be applied
    // before the first command that needs it.
    if (model_.commandChecker.IsValidInCurrentState(command.GetOpCode())) return true;
    Debug::LogError("[CommandFlow] " + command.GetCommandName() + " (opcode " + std::to_string(command.GetCommandOpCode()) +
                    ") is not valid in phase " + std::to_string(static_cast<int>(model_.commandChecker.GetGameState())) +
                    "; not sent");
    return false;
}

bool CommandFlow::SendCommandToAll(const CommandPtr& command)
{
    if (!command || !IsSendableNow(*command)) return false;
    if (!dealer_) {
        Debug::LogError("[CommandFlow] no command dealer; " + command->GetCommandName() + " not sent");
        return false;
    }
    // The callback is stored in the command itself, so it holds a weak pointer; a strong one would
    // make the command keep itself alive. It is set before sending because the dealer delivers the
    // local copy during the call.
    std::weak_ptr<Command::ICommand> weak = command;
    command->SetOnComplete([this, weak] {
        if (auto c = weak.lock()) OnCommandFinished(*c);
    });
    dealer_->SendCommandToAllUsers(*command);
    return true;
}

bool CommandFlow::SendCommandToOnePlayer(const CommandPtr& command, int playerId)
{
    if (!command || !IsSendableNow(*command) || !dealer_) return false;
    // Any negative id means the host; without a network model that is taken to be id 0.
    if (playerId < 0) playerId = model_.matchNetworkModel ? model_.matchNetworkModel->GetHostLogicalId() : 0;
    std::weak_ptr<Command::ICommand> weak = command;
    command->SetOnComplete([this, weak] {
        if (auto c = weak.lock()) OnCommandFinished(*c);
    });
    dealer_->SendCommandToUser(*command, {playerId});
    return true;
}

void CommandFlow::StartFlow()
{
    if (!voiceSystem) {
        if (startStep) startStep();
        return;
    }
    // The set-up command carries the room id, so the start step waits for the room's answer
    // (the voice service answers once: an id, or "" when no room could be made).
    std::weak_ptr<bool> alive = alive_;
    // Held by shared pointer so that every copy of the callback sees the same flag. Without it a
    // second answer would run the start step twice.
    auto answered = std::make_shared<bool>(false);
    voiceSystem->CreateRoom([this, alive, answered](const std::string& roomId) {
        // This check has to come first: once the flow is destroyed its alive_ token is gone, and
        // the lines below would touch a dead object.
        if (alive.expired()) return;
        if (*answered) {
            Debug::LogWarning("[CommandFlow] a second voice room answer was ignored");
            return;
        }
        *answered = true;
        if (roomId.empty()) Debug::LogWarning("[CommandFlow] no voice room; the match starts without voice");
        voiceRoomId = roomId;
        model_.voiceRoomId = roomId;
        if (startStep) startStep();
    });
}

void CommandFlow::OnCommandFinished(Command::ICommand& command)
{
    // Without a handler the flow rests here: the command is finished and nothing follows it.
    if (nextStepHandler) nextStepHandler(command);
}

void CommandFlow::CreateRoom(std::function<void(const std::string&)> done)
{
    // Without a voice service done is never called, so a caller must not wait for it. StartFlow
    // handles that case itself.
    if (!voiceSystem) return;
    voiceSystem->CreateRoom(std::move(done));
}

void CommandFlow::JoinVoiceRoom(const std::string& roomId)
{
    voiceRoomId = roomId;
    // Kept on the model too: a new host hands it to rejoining players in their game data.
    model_.voiceRoomId = roomId;
    if (!voiceSystem) return;
    GameStates phase = model_.commandChecker.GetGameState();
    // The phase is read once, at joining; later changes need DeafenVoice or UndeafenVoice.
    bool deaf = phase != GameStates::Discussion && phase != GameStates::Defense;
    voiceSystem->JoinVoiceRoom(roomId, deaf);
}

void CommandFlow::DeafenVoice()
{
    if (voiceSystem) voiceSystem->Deafen();
}

void CommandFlow::UndeafenVoice()
{
    if (voiceSystem) voiceSystem->Undeafen();
}

void CommandFlow::TryStopTalking()
{
    // Unlike StopTalking, this leaves the service alone when the user is not talking.
    if (voiceSystem && voiceSystem->IsTalking()) voiceSystem->DeactivateUserTalkAbility();
}

void CommandFlow::StopTalking()
{
    if (voiceSystem) voiceSystem->DeactivateUserTalkAbility();
}

void CommandFlow::SetTalking(bool talking)
{
    Debug::Log(talking ? "Start Talk" : "Stop Talk");
    if (!voiceSystem) return;
    if (talking)
        voiceSystem->ActivateUserTalkAbility();
    else
        voiceSystem->DeactivateUserTalkAbility();
}

void CommandFlow::SetupNightVoice()
{
    Debug::Log("Night Voice Setup");
    auto& players = *model_.playerController;
    // A hidden-side player who is out of the game counts as everybody else here: muted and
    // deafened.
    bool hiddenSide = players.IsLocalPlayerInGame() && players.IsKovraSidePlayer(players.localPlayerId);
    if (hiddenSide) {
        UndeafenVoice();
        SetTalking(true);
    } else {
        SetTalking(false);
        DeafenVoice();
    }
}

void CommandFlow::SetChallengeSpeakerId(int id)
{
    challengeSpeakerId = id;
    // -1 clears the challenge speaker and leaves the queue alone. Any other id goes ahead of those
    // waiting: {4, 5} with id 2 becomes {2, 4, 5}.
    if (id == -1) return;
    auto& speakers = model_.playerController->speakers;
    speakers.insert(speakers.begin(), id);
}

std::vector<int> CommandFlow::BuildSpeakingOrder(int startSeat) const
{
    auto& players = *model_.playerController;
    int count = players.PlayerCount();
    std::vector<int> order;
    if (count == 0) return order;
    // Brings any seat into 0..count-1, negative ones included. With 5 players, -1 becomes 4 and 7
    // becomes 2. The empty table has returned above, as the modulo needs a count above zero.
    startSeat = ((startSeat % count) + count) % count;
    for (int i = 0; i < count; ++i) {
        int id = players.players[(startSeat + i) % count]->GetUserId();
        if (!players.IsPlayerInGame(id) || id == players.silencedId) continue;
        order.push_back(id);
    }
    return order;
}

std::vector<int> CommandFlow::BuildToBeVotedList() const
{
    auto& players = *model_.playerController;
    const auto& lastMove = players.lastMoveModel;
    int count = players.PlayerCount();
    std::vector<int> list;
    if (count == 0) return list;
    // Seat 0 stays the start when firstSpeakerId matches no player, as with its initial -1.
    int start = 0;
    for (int i = 0; i < count; ++i)
        if (players.players[i]->GetUserId() == firstSpeakerId) start = i;
    for (int i = 0; i < count; ++i) {
        int id = players.players[(start + i) % count]->GetUserId();
        if (!players.IsPlayerInGame(id)) continue;
        // The ids count only while their flag is set. With seats 10, 11, 12, 13, first speaker 12
        // and an active red carpet on 13, the list is {12, 10, 11}. A silenced player stays in,
        // unlike in the speaking order.
        if (lastMove.isInGreenPath && id == lastMove.greenPathPlayerId) continue;
        if (lastMove.isInRedCarpet && id == lastMove.redCarpetPlayerId) continue;
        list.push_back(id);
    }
    return list;
}

std::vector<int> CommandFlow::BuildDefendersOrder() const
{
    auto& players = *model_.playerController;
    int start = 0;
    for (int i = 0; i < players.PlayerCount(); ++i)
        if (players.players[i]->GetUserId() == firstSpeakerId) start = i;
    std::vector<int> order;
    // Filtering the speaking order gives seat order, whatever the order of inDefensePlayers, and
    // leaves out a silenced defender.
    for (int id : BuildSpeakingOrder(start))
        if (std::find(players.inDefensePlayers.begin(), players.inDefensePlayers.end(), id) != players.inDefensePlayers.end())
            order.push_back(id);
    return order;
}

int CommandFlow::BreakTie(const std::vector<int>& tied)
{
    // -1 stands for no player and is returned before an index is drawn, since an empty list has
    // none.
    if (tied.empty()) return -1;
    return tied[Platform::Random::Shared().Range(0, static_cast<int>(tied.size()))];
}

bool CommandFlow::CanOpenNight() const
{
    auto& players = *model_.playerController;
    int remaining = static_cast<int>(players.GetPlayerIds(true).size());
    // Both conditions are needed to refuse: with tempKovraId -1, 3 players are refused and 4 pass,
    // while an id of 0 or more passes with any number.
    if (players.tempKovraId < 0 && remaining < 4) {
        Debug::Log("temp kovra is " + std::to_string(players.tempKovraId) + " , player " + std::to_string(remaining) +
                   " role is " + std::to_string(static_cast<int>(players.GetRoleTypeOfPlayer(players.localPlayerId))));
        return false;
    }
    return true;
}

bool CommandFlow::CanSetupGame() const
{
    int round = model_.electionRoundCounterModel.GetRoundCounter();
    // Round 1 still passes; round 2 is the first to be refused.
    if (round > 1) {
        Debug::Log("Cant setup game in round of " + std::to_string(round));
        return false;
    }
    return true;
}

PolicySelection CommandFlow::MakeDefaultPolicySelection(const std::vector<PolicyCardModel>& cards)
{
    std::vector<PolicyCardModel> discarded, selected;
    // Order matters: {A, B, C} gives discarded {A} and selected {B, C}. An empty hand leaves both
    // lists empty.
    for (size_t i = 0; i < cards.size(); ++i) (i == 0 ? discarded : selected).push_back(cards[i]);
    PolicySelection selection(cards, discarded, selected);
    selection.vetoInfo.state = VetoState::None;
    return selection;
}

void CommandFlow::RequestKill()
{
    if (!killRequest) {
        Debug::LogWarning("[CommandFlow] no kill request transport; nothing sent");
        return;
    }
    // Either answer is only logged; no match state changes here and a failed request is not
    // repeated.
    killRequest([] { Debug::Log("[CommandFlow] kill request accepted"); },
                [](const std::string& error) { Debug::LogError("[CommandFlow] kill request failed: " + error); });
}

}  // namespace BoardGame::Logic
