/*
 * Runs the discussion by applying commands to the local voice queue and then showing the result
 * through the common port or a prompt. The Create functions stamp times and ids into the command
 * data, and Execute works from that data, so agents share the creator's values. Reservations
 * change the queue, ActivateVoice gives the floor to one speaker and takes him out of it, and the
 * host's timeouts go back to the flow through HandleConversation, which picks the next step. The
 * voice queue is optional throughout, so its uses are guarded.
 */
#include "match/commands/policy/ConversationCommands.h"

#include "foundation/Utility.h"
#include "match/commands/policy/PolicyCardFlow.h"
#include "match/commands/policy/PolicyPrompts.h"
#include "match/engine/AgentCommandRouter.h"
#include "match/ports/ICommonPort.h"

namespace BoardGame::Command {

using Foundation::Utility;
using Logic::PolicyCardMatch;
using Logic::QueueBaseVoiceChatPriorityProviderService;
using Platform::Debug;

namespace {

// Gives -1 for text that is not a player id; callers test for id >= 0 before they touch the queue.
int ParseId(const std::string& text)
{
    auto id = QueueBaseVoiceChatPriorityProviderService::ParsePlayerId(text);
    return id ? *id : -1;
}

}  // namespace

// ---- shared terms ----

Kovra::Port::VoiceEntryMap ConversationView::AllVoiceEntries(const PolicyCardMatch& match)
{
    // Players without an entry are left out, so the map can be smaller than the player list, and
    // it is empty without a queue.
    Kovra::Port::VoiceEntryMap entries;
    if (!match.voiceQueue) return entries;
    for (int id : match.AllPlayerIds())
        if (const auto* entry = match.voiceQueue->GetPlayerVoiceData(id)) entries[id] = *entry;
    return entries;
}

// Returns -1 when there is no queue, when nobody remains in it, or when it names no next player.
int ConversationView::NextSpeaker(const PolicyCardMatch& match)
{
    if (!match.voiceQueue || !match.voiceQueue->IsAnyPlayerRemain()) return -1;
    auto id = match.voiceQueue->GetNextPlayerTurnId();
    return id ? *id : -1;
}

bool ConversationView::CanReserve(const PolicyCardMatch& match) { return match.CanAct(match.LocalId()); }

bool ConversationView::CanBuyExtraTime(const PolicyCardMatch& match)
{
    // The limit is exclusive: with a limit of 2, a player who has bought 0 or 1 times may buy
    // again, and one who has bought twice may not.
    return match.states.extraTimeModel.GetRechargeCount(match.LocalId()) < match.settings.extraSpeechPurchaseLimit;
}

bool ConversationView::IsMySpeechTimeZero(const PolicyCardMatch& match)
{
    // A missing queue or a missing entry counts as no time left, so the port is told zero and
    // never given a budget that cannot be backed.
    const auto* mine = match.voiceQueue ? match.voiceQueue->GetPlayerVoiceData(match.LocalId()) : nullptr;
    return !mine || mine->spokenTimeAmount <= 0;
}

// ---- WaitForPlayerReserveVoiceChat (62) ----

std::shared_ptr<WaitForPlayerReserveVoiceChat> WaitForPlayerReserveVoiceChat::Create(Logic::GameModel& model)
{
    auto data = NewData(model, OpCode::WaitForPlayerReserveVoiceChat);
    // The time is taken once, when the command is created, and travels in the data; Execute does
    // not read the clock again.
    data.SentTime = Utility::GetDateTimeUtc();
    return std::make_shared<WaitForPlayerReserveVoiceChat>(&model, std::move(data));
}

void WaitForPlayerReserveVoiceChat::Execute()
{
    auto& match = Match();
    match.AddDistance();
    gameModel->commandFlow->SetTalking(false);
    match.SetPhase(GameStates::Discussion);
    Kovra::Port::WaitForPlayerReserveVoiceChatUiData ui;
    ui.SpentTime = data.SentTime;
    ui.allPlayerVoiceChatData = ConversationView::AllVoiceEntries(match);
    ui.nextPlayerId = ConversationView::NextSpeaker(match);
    ui.CanBuyExtraTime = ConversationView::CanBuyExtraTime(match);
    ui.IsMySpeechTimeZero = ConversationView::IsMySpeechTimeZero(match);
    ui.IsAbleToReserve = ConversationView::CanReserve(match);
    if (Common()) Common()->WaitForPlayerReserveVoiceChat(ui);
    match.states.conversationReserveGameStateModel.SetState(false);
    // The command finishes at once and does not hold the queue during the reservation window. The
    // end of the window comes through OnHostTimeout.
    Done();
}

void WaitForPlayerReserveVoiceChat::OnHostTimeout() { Match().flow->HandleConversation(); }

// ---- StartConversation (70) ----

std::shared_ptr<StartConversationCommand> StartConversationCommand::Create(Logic::GameModel& model,
                                                                          Logic::ConversationStateEnum state)
{
    auto data = NewData(model, OpCode::StartConversation);
    data.spentTime = Utility::GetDateTimeUtc();
    // The state travels as a plain integer, so Execute has to check it before casting back has any
    // meaning.
    data.ConversationState = static_cast<int>(state);
    return std::make_shared<StartConversationCommand>(&model, std::move(data));
}

void StartConversationCommand::Execute()
{
    auto& match = Match();
    match.AddDistance();
    match.SetPhase(GameStates::Discussion);
    // The reset comes before the entries are read below, so the port gets the figures of the new
    // discussion and not those left from the last one.
    if (match.voiceQueue) match.voiceQueue->Reset();
    if (match.IsChatActivationAllowed()) match.SetChatActive(true);
    const auto state = static_cast<Logic::ConversationStateEnum>(data.ConversationState);
    // The number comes from the message. An undefined one is logged and the current state stays,
    // while the rest of the opening still runs.
    if (Logic::IsDefinedValue(state))
        gameModel->conversationGameStateModel.SetState(state);
    else
        Debug::LogError("[StartConversationCommand] unknown conversation state " +
                        std::to_string(data.ConversationState) + "; kept the current one");
    // The opening and the reservation window set this to false; ActivateVoice and
    // FinishConversation set it to true.
    match.states.conversationReserveGameStateModel.SetState(false);
    Kovra::Port::StartConversationUiData ui;
    ui.SpentTime = data.spentTime;
    ui.PlayerId = LocalId();
    // Without a queue or a local entry, MyVoiceChatData keeps its default value.
    if (match.voiceQueue)
        if (const auto* mine = match.voiceQueue->GetPlayerVoiceData(LocalId())) ui.MyVoiceChatData = *mine;
    ui.PlayersVoiceChatData = ConversationView::AllVoiceEntries(match);
    ui.IsAbleToReserve = ConversationView::CanReserve(match);
    if (Common()) Common()->StartConversation(ui);
    Done();
}

void StartConversationCommand::OnHostTimeout() { Match().flow->HandleConversation(); }

// ---- FinishConversation (71) ----

std::shared_ptr<FinishConversationCommand> FinishConversationCommand::Create(Logic::GameModel& model)
{
    auto data = NewData(model, OpCode::FinishConversation);
    data.spentTime = Utility::GetDateTimeUtc();
    return std::make_shared<FinishConversationCommand>(&model, std::move(data));
}

// Unlike the opening, the closing stays unfinished until the port calls DoneAction, so what
// follows waits for the screen. With no port nobody would make that call, and the command finishes
// itself.
void FinishConversationCommand::Execute()
{
    auto& match = Match();
    match.AddDistance();
    match.SetPhase(GameStates::Voting);
    if (match.IsChatActivationAllowed()) match.SetChatActive(false);
    // The queue is emptied again here, so reservations left over from this discussion do not reach
    // the next one.
    if (match.voiceQueue) match.voiceQueue->Reset();
    match.states.conversationReserveGameStateModel.SetState(true);
    Kovra::Port::FinishConversationUiData ui;
    ui.SpentTime = data.spentTime;
    ui.DoneAction = [this] { Done(); };
    if (NoPort(Common())) return Done();
    Common()->FinishConversation(ui);
}

// ---- ActivateVoice (2) ----

std::shared_ptr<ActivateVoiceCommand> ActivateVoiceCommand::Create(Logic::GameModel& model, int currentSpeakerId)
{
    auto data = NewData(model, OpCode::ActivateVoice);
    data.currentSpeakerId = currentSpeakerId;
    data.utcNow = Utility::GetDateTimeUtc();
    // The creator's queue is copied into the message player by player, as JSON. Without a match or
    // a queue the list stays empty and receivers keep their own figures.
    if (const auto* match = PolicyCardMatch::Of(model); match && match->voiceQueue)
        for (int id : match->AllPlayerIds())
            if (const auto* entry = match->voiceQueue->GetPlayerVoiceData(id)) {
                Json j = Json::object();
                entry->ToJson(j);
                data.playersVoiceChatData.emplace_back(std::move(j));
            }
    return std::make_shared<ActivateVoiceCommand>(&model, std::move(data));
}

void ActivateVoiceCommand::Execute()
{
    auto& match = Match();
    auto& flow = *gameModel->commandFlow;
    match.AddDistance();
    // The lambda refers to the flow and not to this command, because it is also handed to the
    // prompt and can be called after the command has finished.
    auto talk = [&flow](bool on) { flow.SetTalking(on); };
    talk(false);
    // The sent entries are loaded before anything below reads the queue, so the speech times shown
    // are the creator's.
    if (match.voiceQueue)
        for (const auto& entry : data.playersVoiceChatData) match.voiceQueue->SetParsedPlayerVoiceData(entry.value);
    gameModel->isNight = false;
    flow.UndeafenVoice();
    // Marks of the previous turn are cleared for the new speaker: the sent challenge acceptance
    // here, and the challenge speaker, set back to -1, a few lines down.
    if (gameModel->agentCommandRouter) gameModel->agentCommandRouter->challengeAcceptSent = false;
    const int speaker = data.currentSpeakerId;
    flow.currentSpeakerId = speaker;
    flow.hasFirstSpoken = true;
    flow.SetChallengeSpeakerId(-1);
    match.SetPhase(GameStates::Discussion);
    match.states.conversationReserveGameStateModel.SetState(true);
    flow.waitForStartTime = data.utcNow;
    // The command is done before the prompt is even built, so the length of the speech does not
    // hold it open. The callbacks below therefore capture the queue, the speaker and the flow, but
    // not this.
    Done();

    Kovra::Port::ActivateVoiceUiData ui;
    // The speaker's entry is copied before he is unregistered, so the prompt has his data whatever
    // the queue does with the registration.
    if (match.voiceQueue)
        if (const auto* entry = match.voiceQueue->GetPlayerVoiceData(speaker)) ui.playerVoiceChatData = *entry;
    ui.IsMySpeechTimeZero = ConversationView::IsMySpeechTimeZero(match);
    ui.allPlayerVoiceChatData = ConversationView::AllVoiceEntries(match);
    // The order matters: the speaker leaves the queue first and the next speaker is asked for
    // afterwards. The other way round, the player who now has the floor could be named as next
    // too.
    if (match.voiceQueue) match.voiceQueue->UnRegisterPlayer(speaker);
    ui.nextSpeakerId = ConversationView::NextSpeaker(match);
    ui.canBuyExtraTime = ConversationView::CanBuyExtraTime(match);
    ui.canSpeak = LocalId() == speaker;
    ui.currentSpeakerId = speaker;
    ui.canEmotion = match.CanAct(LocalId());
    // Read after the speaker was unregistered, so this list holds the reservations still open
    // behind him. Spectators are left out.
    for (int id : match.AllPlayerIds())
        if (!match.IsSpectator(id) && match.voiceQueue && match.voiceQueue->IsPlayerReserveTurn(id))
            ui.playerWhoReserveTurn.push_back(id);
    ui.CanReserveOrCancel = ConversationView::CanReserve(match);
    ui.spentTime = data.utcNow;
    ui.activateTalkAbility = talk;
    // A plain pointer is captured by both callbacks, so the match's queue must live as long as the
    // prompt can call them. A null queue turns the turn bookkeeping into nothing.
    auto* queue = match.voiceQueue.get();
    ui.StartEpochTime = [queue, speaker] {
        if (queue) queue->StartTurn(speaker);
    };
    // The end of the turn closes it in the queue and then switches talking off; the talking part
    // runs even without a queue.
    ui.doneAction = [queue, speaker, talk] {
        if (queue) queue->FinishTurn(speaker);
        talk(false);
    };
    Logic::PolicyPrompts::ShowActivateVoice(*gameModel, ui);
}

void ActivateVoiceCommand::OnHostTimeout() { Match().flow->HandleConversation(); }

// Only the loss of the current speaker matters here. Each agent that handles it ends the turn in
// its own queue, but only the host moves the discussion on, which keeps several agents from
// choosing a next step.
void ActivateVoiceCommand::OnPlayerDisconnected(const DisconnectPlayerData& player)
{
    auto& match = Match();
    if (player.playerId != data.currentSpeakerId) return;
    if (match.voiceQueue) match.voiceQueue->FinishTurn(player.playerId);
    if (match.IsHost()) match.flow->HandleConversation();
}

// ---- AnnounceReservePlayerVoiceChat (63) ----

std::shared_ptr<AnnounceReservePlayerVoiceChatCommand> AnnounceReservePlayerVoiceChatCommand::Create(
    Logic::GameModel& model, const std::string& playerId)
{
    auto data = NewData(model, OpCode::AnnounceReserveVoiceChat);
    data.playerId = playerId;
    return std::make_shared<AnnounceReservePlayerVoiceChatCommand>(&model, std::move(data));
}

void AnnounceReservePlayerVoiceChatCommand::Execute()
{
    auto& match = Match();
    match.AddDistance();
    const int id = ParseId(data.playerId);
    // The tests run left to right, so an unreadable id or a missing queue never reaches
    // RegisterPlayer. The queue may also refuse; the port is told in each case, with canRegister
    // false.
    const bool registered = id >= 0 && match.voiceQueue && match.voiceQueue->RegisterPlayer(id);
    Kovra::Port::AnnounceReservePlayerVoiceChatUiData ui;
    ui.playerId = id;
    ui.canRegister = registered;
    ui.AmIRequestToReserve = id == LocalId();
    ui.nextSpeakerId = ConversationView::NextSpeaker(match);
    ui.CanReserve = ConversationView::CanReserve(match);
    if (Common()) Common()->AnnounceReservePlayerVoiceChat(ui);
    Done();
}

// ---- AnnounceCancelReservePlayerVoiceChat (64) ----

std::shared_ptr<AnnounceCancelReservePlayerVoiceChatCommand> AnnounceCancelReservePlayerVoiceChatCommand::Create(
    Logic::GameModel& model, const std::string& playerId)
{
    auto data = NewData(model, OpCode::AnnounceCancelReserve);
    data.playerId = playerId;
    return std::make_shared<AnnounceCancelReservePlayerVoiceChatCommand>(&model, std::move(data));
}

void AnnounceCancelReservePlayerVoiceChatCommand::Execute()
{
    auto& match = Match();
    const int id = ParseId(data.playerId);
    const bool removed = id >= 0 && match.voiceQueue && match.voiceQueue->UnRegisterPlayer(id);
    match.AddDistance();
    // A cancellation that removed nothing shows nothing, in contrast to a refused reservation,
    // which is reported. The command finishes either way, so the queue of commands goes on.
    if (removed && Common()) {
        Kovra::Port::AnnounceCancelReservePlayerVoiceChatUiData ui;
        ui.PlayerId = id;
        ui.nextSpeakerId = ConversationView::NextSpeaker(match);
        ui.CanReserve = ConversationView::CanReserve(match);
        Common()->AnnounceCancelReservePlayerVoiceChat(ui);
    }
    Done();
}

// ---- AnnounceRechargePlayerSpeechTimeForVoiceChat (81) ----

std::shared_ptr<AnnounceRechargePlayerSpeechTimeForVoiceChatCommand>
AnnounceRechargePlayerSpeechTimeForVoiceChatCommand::Create(Logic::GameModel& model, const std::string& playerId,
                                                            const RecordObject& currency)
{
    auto data = NewData(model, OpCode::AnnounceRechargeSpeechTimeForVoiceChat);
    data.playerId = playerId;
    data.currency = currency;
    return std::make_shared<AnnounceRechargePlayerSpeechTimeForVoiceChatCommand>(&model, std::move(data));
}

void AnnounceRechargePlayerSpeechTimeForVoiceChatCommand::Execute()
{
    auto& match = Match();
    match.AddDistance();
    const int id = ParseId(data.playerId);
    if (id >= 0) {
        // The purchase is counted apart from the time it adds. This count is what CanBuyExtraTime
        // compares with the limit, so it is raised even when there is no voice queue.
        match.states.extraTimeModel.AddRechargeForPlayer(id);
        if (match.voiceQueue) match.voiceQueue->RechargeSpeechTime(id);
    }
    const bool mine = id >= 0 && id == LocalId();
    // Bought time also asks for a turn. Only the buyer's own agent sends the request; otherwise
    // one purchase would produce a request from each agent.
    if (mine && gameModel->agentCommandRouter) gameModel->agentCommandRouter->SendVoiceReserveRequest();
    Kovra::Port::AnnounceRechargePlayerSpeechTimeForVoiceChatCommandUIData ui;
    ui.playerId = id;
    ui.AmIRequestToRechargeSpeechTime = mine;
    if (Common()) Common()->AnnounceRechargePlayerSpeechTime(ui);
    Done();
}

}  // namespace BoardGame::Command
