/*
 * Builds and runs the commands of the night-and-day game. A Build function fills a record with the
 * flow's command numbers and the given values; Execute applies that record to the game model and
 * then shows it through the common port or opens a role prompt. Commands that announce something
 * usually finish in the port's callback, or at once without a port. Those that wait for a player's
 * choice finish first and open the prompt afterwards, except the mayor's, which finishes with its
 * prompt. The phase, speaker queue, defence list and last-move marks set by one command are read
 * by later ones, so their order matters.
 */
#include "match/commands/nightday/NightDayCommands.h"

#include <algorithm>

#include "foundation/ApplicationSeams.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/GameEvents.h"
#include "foundation/ServiceLocator.h"
#include "foundation/Utility.h"
#include "match/commands/messages/RolePrompts.h"
#include "match/commands/nightday/NightDayFlow.h"
#include "match/engine/AgentCommandRouter.h"
#include "match/ports/ICommonPort.h"

namespace BoardGame::Command::NightDay {

using Logic::CommandTime;
using Logic::RoleList;
using Platform::Debug;

namespace {

// A linear search; an empty list gives false, so a player missing from an empty record counts as
// not taking part.
bool Holds(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

RolePrompts& Prompts(GameModel& model) { return RolePrompts::Of(model); }

// Creates a command around a finished record. The command keeps the model's address, so the model
// must outlive the commands built for it.
template <typename Cmd, typename Data>
std::shared_ptr<Cmd> Make(GameModel& model, Data data)
{
    // The record is taken by value and moved on, so the callers' std::move spares copying its
    // vectors and maps.
    return std::make_shared<Cmd>(&model, std::move(data));
}

}  // namespace

// The body stands in this source file, so the compiler can only instantiate it for record types
// whose commands are created here. A wait command created in another source file would need an
// explicit instantiation in this one.
template <typename TData>
void NightDayWaitCommand<TData>::OnHostTimeout()
{
    // The command hands itself to the match's flow, which decides how to go on. The lookup is
    // tested for null instead of using Match(), which throws: a timeout that arrives without a
    // night-and-day match is simply ignored.
    if (auto* match = Logic::NightDayMatch::Of(*this->gameModel)) match->flow->OnHostTimeout(*this);
}

// ---------------------------------------------------------------- set-up, start, end

SetupGameCommand::Ptr SetupGameCommand::Build(GameModel& model, std::vector<Logic::PlayerData> playersData,
                                              std::vector<Logic::UserSmallData> users, std::string roomId,
                                              int startingPlayerIndex)
{
    // NewData sets the opcode and the numbers first; the fields after it are this command's own
    // content. The other Build functions follow the same pattern.
    auto data = NewData(model, OpCode::SetupGame);
    data.playersData = std::move(playersData);
    data.users = std::move(users);
    data.roomId = std::move(roomId);
    data.startingPlayerIndex = startingPlayerIndex;
    return Make<SetupGameCommand>(model, std::move(data));
}

// Prepares the model for a new match on every agent, then lets the port show the set-up screen.
// The steps before the port call do not need a screen, so an agent without one ends up with the
// same players, deck and starting index.
void SetupGameCommand::Execute()
{
    Logic::NightDayMatch& match = Match();
    // The players come first, because the role set below is chosen by the model's player count.
    gameModel->SetPlayers(data.playersData);

    // The role set of this table size, shuffled on the host only: the start command carries
    // the host's shuffle to everybody.
    std::vector<Logic::RoleCardEntry> cards;
    // The cards stay empty both without a game config and when the config has no role set for this
    // table size; the check after the loop catches both cases. An entry is a role and how many
    // cards of it are dealt, not one card per player.
    if (match.settings.gameConfig)
        if (const auto* list = match.settings.gameConfig->GetSuitableRoles(gameModel->playerCount))
            for (const auto& entry : list->GetRoles()) cards.push_back({entry.GetRole(), entry.GetCount()});
    // The missing role set is logged and set-up goes on, so the command still finishes and the
    // queue is not held up here.
    if (cards.empty())
        Debug::LogError("[SetupGame] no role set for " + std::to_string(gameModel->playerCount) + " players");
    if (match.IsHost()) gameModel->roleSelector->Setup(cards);

    match.logic->SetStartingPlayerIndex(data.startingPlayerIndex);
    // Every card is in the deck at the start of a match.
    auto& available = Players().lastMoveModel.availableLastMoves;
    // Cleared first, so setting up a second match on the same model does not put the cards in the
    // deck twice.
    available.clear();
    // With configured cards, only values from 0 up to but not including LastMove::Default enter
    // the deck, because Default marks "no card" and is not dealt. A configured -1, for example, is
    // skipped. The fallback runs only when there is no config or its list is empty.
    if (const Logic::LastMoveConfig* config = match.LastMoves(); config && !config->lastMoveStruct.empty()) {
        for (const auto& card : config->lastMoveStruct)
            if (card.lastMove >= 0 && card.lastMove < static_cast<int>(LastMove::Default))
                available.push_back(static_cast<LastMove>(card.lastMove));
    } else {
        // Without configured cards, each enum value below Default becomes one card. This relies on
        // the enum counting up from 0 without gaps and on Default standing after the last real
        // card.
        for (int card = 0; card < static_cast<int>(LastMove::Default); ++card)
            available.push_back(static_cast<LastMove>(card));
    }

    // The voice room is joined before the port check, so an agent without a screen joins it too.
    Flow().JoinVoiceRoom(data.roomId);
    gameModel->isNight = false;
    Logic::PlayerController::ClearStoredMatchMarks();
    // The usual shape of these commands: the model is updated above this line, and without a port
    // the command finishes here, because no callback would ever come to finish it. Moving a model
    // change below this line would leave agents without a port in a different state.
    if (NoPort()) return Done();
    // The callback captures the command itself, so the command has to stay alive until the port
    // calls back. Done() checks the finished flag, so a repeated callback does no harm.
    Common()->SetupGameScreen(*gameModel, [this] {
        Debug::Log("<color=green>SetupGame</color> command executed successfully");
        Done();
    });
}

StartGameCommand::Ptr StartGameCommand::Build(GameModel& model, std::vector<RoleList> roles,
                                              std::vector<int> speakingOrder)
{
    auto data = NewData(model, OpCode::StartGame);
    data.playerRoles = std::move(roles);
    data.playersWhoCanSpeak = std::move(speakingOrder);
    return Make<StartGameCommand>(model, std::move(data));
}

// Applies the host's deal to all agents and starts the introduction night. The day counter,
// speaker queue and roles must be in place before the port shows the start screen, since its data
// is read from them.
void StartGameCommand::Execute()
{
    Foundation::WalletDataGetterRequestService::RefreshIfInstalled();
    Logic::NightDayMatch& match = Match();
    match.SetPhase(GameStates::InPlay);
    // The intro night leads into day 1.
    gameModel->StartDayCounter();
    // An empty order gives -1, which stands for no speaker here and in the commands below.
    Flow().firstSpeakerId = data.playersWhoCanSpeak.empty() ? -1 : data.playersWhoCanSpeak.front();
    // This is the queue of players still to speak; ActivateVoiceCommand takes a speaker out when
    // the turn begins.
    Players().speakers = data.playersWhoCanSpeak;
    // The roles are checked against the table before anything reads them. On a mismatch the match
    // is told that set-up failed, and no start screen is shown.
    if (!match.logic->ApplyRoles(data.playerRoles)) {
        match.SetupFailed(std::to_string(data.playerRoles.size()) + " dealt roles do not fit the table of " +
                          std::to_string(Players().PlayerCount()));
        // The failed command still finishes, so it does not stay pending.
        return Done();
    }
    // Asked only after the roles are applied. The ids returned for the local player go to the
    // start screen as the players to reveal.
    std::vector<int> known = Players().SetKnownPlayers(LocalId());
    Players().SetKnownPlayers();
    // Stays true through the introduction night and is cleared by ChangeGameStateCommand when
    // Discussion begins.
    gameModel->isNight = true;
    if (NoPort()) return Done();
    Common()->StartGame(data, LocalId(), known,
                        [this] {
                            // Voice changes wait until the start screen is over; then the local
                            // player stops talking and hears the table again before the next
                            // command can run.
                            Flow().TryStopTalking();
                            Flow().UndeafenVoice();
                            Done();
                        },
                        false);
}

ChangeGameStateCommand::Ptr ChangeGameStateCommand::Build(GameModel& model, GameStates next)
{
    auto data = NewData(model, OpCode::ChangeGameState);
    data.nextGameState = next;
    return Make<ChangeGameStateCommand>(model, std::move(data));
}

void ChangeGameStateCommand::Execute()
{
    Match().SetPhase(data.nextGameState);
    // The first day follows the introduction night without a day announcement.
    if (data.nextGameState == GameStates::Discussion) gameModel->isNight = false;
    // A plain null test instead of NoPort(): stopping the timer has no callback to wait for, so a
    // missing port needs neither a warning nor an early return.
    if (Common()) Common()->StopHostTimer();
    Done();
}

FinishGameCommand::Ptr FinishGameCommand::Build(GameModel& model, int winnerSide, const Json& matchStatsData)
{
    auto data = NewData(model, OpCode::FinishGame);
    // Despite the name this is a side number, not a yes or no: 0 for the town and 1 for the killer
    // team, as AmIWon reads it.
    data.isKovraWon = winnerSide;
    // The statistics travel as a JSON object wrapped for the record; Execute unwraps them through
    // .value.
    data.matchStatsData = RecordObject(matchStatsData);
    return Make<FinishGameCommand>(model, std::move(data));
}

// Decides the result for the local player only. A deserter loses whichever side won, and so does a
// client without a role. With winner side 1 a killer-side role wins and a town role loses; with 0
// it is the other way round. Another value, such as -1, means that nobody wins.
bool FinishGameCommand::AmIWon(const GameModel& model, int winnerSide)
{
    // Night-and-day roles win by side: the town on 0, the killer team on 1.
    const auto& players = *model.playerController;
    if (players.IsLocalPlayerDeserter()) return false;
    const Logic::PlayerRole* mine = players.GetMyRole();
    if (!mine) return false;
    if (winnerSide == 1) return mine->IsKovraSide();
    if (winnerSide == 0) return !mine->IsKovraSide();
    return false;
}

void FinishGameCommand::Execute()
{
    Logic::NightDayMatch& match = Match();
    match.SetPhase(GameStates::Finished);
    // Checked after the phase is set to Finished, so the permission is judged for a finished
    // match.
    if (match.IsChatActivationAllowed()) match.SetChatActive(true);
    // The winner and the statistics are stored before the event and the match results go out, so
    // listeners already find them in the model.
    gameModel->winnerSide = data.isKovraWon;
    gameModel->matchStatsData = data.matchStatsData.value;
    const bool amIWon = AmIWon(*gameModel, data.isKovraWon);
    Foundation::EventManager::PropagateIfRegistered(Manager::Events::MatchFinished{}, this);
    Debug::Log("[FinishGame] winner side " + std::to_string(data.isKovraWon) + ", local player " +
               (amIWon ? "won" : "lost"));
    match.SendMatchResults();
    // The end of the match runs after the command is finished. A bound onGameFinish handler
    // replaces SetGameEnded; it does not run in addition to it, so such a handler has to end the
    // game itself.
    auto finish = [this] {
        Done();
        if (gameModel->onGameFinish)
            gameModel->onGameFinish();
        else
            gameModel->SetGameEnded();
    };
    // Without a screen the ending runs at once, so the match also closes on an agent that has no
    // port.
    if (!Common()) return finish();
    Common()->FinishGame(this, data.isKovraWon, finish, amIWon, Kovra::Port::FinishGameUiData{}, nullptr, nullptr);
}

// ---------------------------------------------------------------- speech, challenge, handshake

ActivateVoiceCommand::Ptr ActivateVoiceCommand::Build(GameModel& model, int speakerId)
{
    auto data = NewData(model, OpCode::ActivateVoice);
    data.currentSpeakerId = speakerId;
    // The server's clock at the moment of building. Receivers measure from this stamp, so a
    // command that arrives late starts with part of its time already used up.
    data.utcNow = CommandTime::ServerNow();
    return Make<ActivateVoiceCommand>(model, std::move(data));
}

// Opens one player's speaking turn on every agent: updates the flow's speaker state, takes the
// speaker out of the queue and shows the turn. It also serves challenge turns, which differ only
// in their speaking time.
void ActivateVoiceCommand::Execute()
{
    // Finished at the start, not the end, of the speech: the challenge commands have to run while
    // the speaker is still talking.
    Done();
    auto& flow = Flow();
    auto& players = Players();
    const int speaker = data.currentSpeakerId;
    flow.currentSpeakerId = speaker;
    flow.hasFirstSpoken = true;
    // Each new turn may give a challenge again; SetChallengeSpeakerCommand takes the right away
    // once a challenger is chosen.
    flow.canCurrentSpeakerGiveChallenge = true;
    flow.waitForStartTime = data.utcNow;
    // The router is optional. Its mark for a sent challenge acceptance belongs to the previous
    // turn and is reset for this one.
    if (gameModel->agentCommandRouter) gameModel->agentCommandRouter->challengeAcceptSent = false;
    // The queue holds who is still to speak; a challenger was put at its head.
    auto& queue = players.speakers;
    // Only the first entry of the speaker is removed, and a speaker who is not in the queue leaves
    // it unchanged. With the queue 3, 5, 7 and speaker 3, it becomes 5, 7, and 5 is shown as the
    // next speaker below.
    if (auto it = std::find(queue.begin(), queue.end(), speaker); it != queue.end()) queue.erase(it);
    // The challenger's id is used up by this turn. If it stayed set, the same player's own later
    // turn would also get the challenge time instead of the normal one.
    const bool challengeTurn = flow.challengeSpeakerId == speaker;
    if (challengeTurn) flow.challengeSpeakerId = -1;
    flow.UndeafenVoice();

    Kovra::Port::ActivateVoiceUiData ui;
    // The microphone opens only on the speaker's own client, and only if that player can still
    // act. Emotions, below, are open to each local player who can act.
    ui.canSpeak = speaker == LocalId() && Match().CanAct(speaker);
    ui.currentSpeakerId = speaker;
    ui.spentTime = data.utcNow;
    // Read after the speaker was removed, or the speaker could appear as their own successor; -1
    // means nobody follows.
    ui.nextSpeakerId = queue.empty() ? -1 : queue.front();
    ui.canEmotion = Match().CanAct(LocalId());
    ui.playerVoiceChatData.playerId = speaker;
    ui.playerVoiceChatData.spokenTimeAmount =
        challengeTurn ? Match().Timers().ChallengeSpeak() : Match().Timers().NormalSpeak();
    Prompts(*gameModel).ShowActivateVoice(ui);
}

AnnounceChallengeCommand::Ptr AnnounceChallengeCommand::Build(GameModel& model, std::pair<int, int> getterGiver)
{
    auto data = NewData(model, OpCode::AnnounceChallenge);
    // The first id is the player who receives the challenge, the second the player who gives it.
    // Execute and SetChallengeSpeakerCommand rely on this order.
    data.getterGiverIds = getterGiver;
    return Make<AnnounceChallengeCommand>(model, std::move(data));
}

void AnnounceChallengeCommand::Execute()
{
    Done();
    if (!Common()) return;
    // The callback keeps the flow, not the command: the command is already finished and may be
    // gone when the port asks whether a challenge can still be given.
    Logic::CommandFlow* flow = &Flow();
    Common()->AnnounceChallenge(data.getterGiverIds.first, LocalId() == data.getterGiverIds.second,
                                [flow] { return flow->CanCurrentSpeakerGiveChallenge(); });
}

SetChallengeSpeakerCommand::Ptr SetChallengeSpeakerCommand::Build(GameModel& model, std::pair<int, int> getterGiver)
{
    auto data = NewData(model, OpCode::SetChallengeSpeaker);
    data.getterGiverIds = getterGiver;
    return Make<SetChallengeSpeakerCommand>(model, std::move(data));
}

void SetChallengeSpeakerCommand::Execute()
{
    Done();
    // ActivateVoiceCommand compares its speaker with this id to recognise the challenge turn.
    Flow().SetChallengeSpeakerId(data.getterGiverIds.first);
    // One challenge per turn: the flag stays off until the next ActivateVoiceCommand sets it
    // again.
    Flow().canCurrentSpeakerGiveChallenge = false;
    if (Common()) Common()->SetChallengeSpeaker(data.getterGiverIds.first);
}

ActivateSimVoiceCommand::Ptr ActivateSimVoiceCommand::Build(GameModel& model, std::vector<int> speakers,
                                                            bool equalHandshake)
{
    auto data = NewData(model, OpCode::ActivateSimVoice);
    data.remianSpeakers = std::move(speakers);
    data.utcNow = CommandTime::ServerNow();
    data.equalHandshake = equalHandshake;
    return Make<ActivateSimVoiceCommand>(model, std::move(data));
}

// Lets all handshake players speak at once. The player who left last becomes a spectator first,
// then the queue is replaced by the handshake's speakers, and everybody else is muted.
void ActivateSimVoiceCommand::Execute()
{
    Done();
    auto& players = Players();
    // An id below 0 means that nobody left, for example after a successful Beautiful Mind card,
    // which sets it back to -1.
    const int lastExited = players.lastExitedPlayerId;
    if (lastExited >= 0) players.SetSpectatorState(lastExited);
    players.speakers = data.remianSpeakers;
    Flow().hasFirstSpoken = true;
    Flow().UndeafenVoice();
    // Everybody can hear the talk, but a client outside the speaker list has its microphone
    // switched off, whatever an earlier step left on.
    if (!Holds(data.remianSpeakers, LocalId())) {
        Flow().SetTalking(false);
        Debug::Log("I can NOT speak in handshake , if my voice is active its BUG, my id : " + std::to_string(LocalId()));
    }
    if (lastExited >= 0 && Common()) Common()->ShowExitedPlayer(lastExited);
}

WaitForHandshakeCommand::Ptr WaitForHandshakeCommand::Build(GameModel& model, int voterId,
                                                            std::vector<int> remainPlayers, std::vector<int> inGames,
                                                            std::map<int, int> playerVotes, int startedHandshakes)
{
    auto data = NewData(model, OpCode::WaitForHandshake);
    data.voterId = voterId;
    data.remainPlayers = std::move(remainPlayers);
    data.inGames = std::move(inGames);
    data.playerVotes = std::move(playerVotes);
    data.startedHandshakes = startedHandshakes;
    data.utcNow = CommandTime::ServerNow();
    return Make<WaitForHandshakeCommand>(model, std::move(data));
}

// Copies the handshake's state from the record into the players and the flow on every agent, then
// opens the choice. The choices are the players in inGames, while remainPlayers becomes the queue.
void WaitForHandshakeCommand::Execute()
{
    Done();
    auto& flow = Flow();
    flow.handshakeChooserId = data.voterId;
    flow.handshakeChoices = data.inGames;
    Match().SetPhase(GameStates::Handshake);
    Players().speakers = data.remainPlayers;
    // The tally from the record replaces the local one. Its keys decide which players
    // AnnounceHandshakeSelectCommand will count.
    Players().handshakeTally = data.playerVotes;
    flow.startedHandshakesCount = data.startedHandshakes;
    flow.waitForStartTime = data.utcNow;
    // Only the chooser's own client may select, and only while that player can act; the others
    // just see the wait. If the command was built at second 10 and runs at second 12, the prompt
    // starts with 2 seconds already spent.
    Prompts(*gameModel).WaitForHandshakeChoice(Spent(data.utcNow), data.inGames, data.voterId,
                                               LocalId() == data.voterId && Match().CanAct(LocalId()));
}

AnnounceHandshakeSelectCommand::Ptr AnnounceHandshakeSelectCommand::Build(GameModel& model,
                                                                          std::pair<int, int> selectorSelected,
                                                                          int startedHandshakes)
{
    auto data = NewData(model, OpCode::AnnounceHandshakeSelect);
    data.selectorSelected = selectorSelected;
    data.startedHandshakes = startedHandshakes;
    return Make<AnnounceHandshakeSelectCommand>(model, std::move(data));
}

void AnnounceHandshakeSelectCommand::Execute()
{
    // A selection counts only for a player who already has an entry in the tally, so an unexpected
    // id does not add a new candidate. The selection is still announced and the command still
    // finishes.
    auto& tally = Players().handshakeTally;
    if (tally.find(data.selectorSelected.second) == tally.end())
        Debug::LogWarning("[AnnounceHandshakeSelect] player " + std::to_string(data.selectorSelected.second) +
                          " is not in the handshake; not counted");
    else
        Players().CountHandshakeSelection(data.selectorSelected.second);
    if (NoPort()) return Done();
    Common()->AnnounceHandshakeSelect(data.selectorSelected, [this] { Done(); });
}

AnnounceHandshakeResultCommand::Ptr AnnounceHandshakeResultCommand::Build(GameModel& model, int alonePlayer,
                                                                          bool isLoopResult)
{
    auto data = NewData(model, OpCode::AnnounceHandshakeResult);
    data.alonePlayer = alonePlayer;
    data.isLoopResult = isLoopResult;
    return Make<AnnounceHandshakeResultCommand>(model, std::move(data));
}

void AnnounceHandshakeResultCommand::Execute()
{
    // The player left alone goes out of the game here, on every agent, before the result is shown.
    Players().SetSpectatorState(data.alonePlayer);
    // The role is read on each agent from its own copy of the deal and handed to the port as a
    // number, so the record does not have to carry it.
    const RoleList role = Players().GetRoleTypeOfPlayer(data.alonePlayer);
    if (NoPort()) return Done();
    Common()->AnnounceHandshakeResult(data.alonePlayer, data.isLoopResult, static_cast<int>(role), [this] { Done(); });
}

// ---------------------------------------------------------------- voting

AnnounceStartVoteCommand::Ptr AnnounceStartVoteCommand::Build(GameModel& model, std::vector<int> whoCanBeVoted)
{
    auto data = NewData(model, OpCode::AnnounceStartVote);
    data.whoCanBeVoted = std::move(whoCanBeVoted);
    return Make<AnnounceStartVoteCommand>(model, std::move(data));
}

// Opens the day's vote: the candidates become the queue, and the defence list and vote table of
// the previous vote are emptied before the first hand can go up.
void AnnounceStartVoteCommand::Execute()
{
    Match().SetPhase(GameStates::Voting);
    Flow().firstSpeakerId = data.whoCanBeVoted.empty() ? -1 : data.whoCanBeVoted.front();
    Players().inDefensePlayers.clear();
    Players().speakers = data.whoCanBeVoted;
    // Each day's vote starts from an empty table; yesterday's hands do not count today.
    gameModel->initialVotes.clear();
    // The counter is reset together with the table; otherwise yesterday's votes would still be
    // counted against an empty table.
    gameModel->initialVoteCount = 0;
    // The first candidate cannot vote on themselves. With candidates 4, 2, 6, player 4 gets false
    // and player 2 gets true if able to act. An empty list excludes nobody.
    const bool canIVote = Match().CanAct(LocalId()) && (data.whoCanBeVoted.empty() || data.whoCanBeVoted.front() != LocalId());
    if (NoPort()) return Done();
    Common()->AnnounceStartVote(canIVote, [this] { Done(); });
}

WaitForInitialVoteCommand::Ptr WaitForInitialVoteCommand::Build(GameModel& model, int toBeVoted,
                                                                std::vector<int> remianToBeVoted)
{
    auto data = NewData(model, OpCode::WaitForInitialVote);
    data.toBeVoted = toBeVoted;
    data.remianToBeVoted = std::move(remianToBeVoted);
    data.utcNow = CommandTime::ServerNow();
    return Make<WaitForInitialVoteCommand>(model, std::move(data));
}

void WaitForInitialVoteCommand::Execute()
{
    Done();
    const bool inGame = Match().CanAct(LocalId());
    // Players do not hear each other while hands are being counted;
    // AnnounceInitialVoteResultsCommand brings the voices back.
    Flow().DeafenVoice();
    // The candidate on trial takes the current speaker's place for the length of this vote.
    Flow().currentSpeakerId = data.toBeVoted;
    Flow().waitForStartTime = data.utcNow;
    Players().speakers = data.remianToBeVoted;
    const int next = data.remianToBeVoted.empty() ? -1 : data.remianToBeVoted.front();
    // The prompt wants to know whether the local player is out, hence the negation. The true flag
    // tells it apart from the final vote, which uses the same prompt with false.
    Prompts(*gameModel).WaitForVote(data.toBeVoted, next, !inGame, Spent(data.utcNow), true,
                                    Players().inDefensePlayers);
}

UpdateInitialVotesCommand::Ptr UpdateInitialVotesCommand::Build(GameModel& model, std::tuple<int, int, int> vote,
                                                                std::vector<int> inDefencePlayers)
{
    auto data = NewData(model, OpCode::AnnounceInitialVote);
    // The tuple holds the vote value, the voter and the player on trial, in this order;
    // IsWithinTable and Execute read it by position.
    data.voteOfPlayerToPlayer = vote;
    data.inDefencePlayers = std::move(inDefencePlayers);
    return Make<UpdateInitialVotesCommand>(model, std::move(data));
}

// A vote is accepted when its value is 0 or 1, the voter is a valid index from 0 to playerCount -
// 1, and the player on trial exists. At a table of 8, voter 7 passes and voter 8 fails, because
// the voter is used as an index.
bool UpdateInitialVotesCommand::IsWithinTable(const GameModel& model, const std::tuple<int, int, int>& vote)
{
    const auto [value, voter, onTrial] = vote;
    if (value != 0 && value != 1) return false;
    if (voter < 0 || voter >= model.playerCount) return false;
    return model.playerController->GetPlayerById(onTrial) != nullptr;
}

void UpdateInitialVotesCommand::Execute()
{
    // Recorded before the command finishes: the host's flow reads the table when it does.
    // The voter indexes the table on every client: a vote outside it is dropped here.
    if (!IsWithinTable(*gameModel, data.voteOfPlayerToPlayer)) {
        Debug::LogError("[UpdateInitialVotes] vote (" + std::to_string(std::get<0>(data.voteOfPlayerToPlayer)) + ", " +
                        std::to_string(std::get<1>(data.voteOfPlayerToPlayer)) + ", " +
                        std::to_string(std::get<2>(data.voteOfPlayerToPlayer)) + ") lies outside the table; dropped");
        // A dropped vote changes nothing, but the command still finishes so that the flow can go
        // on.
        return Done();
    }
    gameModel->SetInitialVote(data.voteOfPlayerToPlayer);
    // Only a raised hand, value 1, is shown. The vote is already in the table, so the list of
    // voted players passed to the port includes it.
    if (std::get<0>(data.voteOfPlayerToPlayer) == 1 && Common())
        Common()->UpdateVotes(std::get<1>(data.voteOfPlayerToPlayer), Match().logic->SelectVotedPlayers(gameModel->initialVotes));
    Done();
}

AnnounceInitialVoteResultsCommand::Ptr AnnounceInitialVoteResultsCommand::Build(
    GameModel& model, std::map<int, std::vector<int>> playersAndVotes, std::vector<int> inDefence,
    std::vector<int> canDefense)
{
    auto data = NewData(model, OpCode::AnnounceInitialVoteResults);
    data.playersAndVotes = std::move(playersAndVotes);
    data.inDefencePlayerIds = std::move(inDefence);
    data.canDefense = std::move(canDefense);
    return Make<AnnounceInitialVoteResultsCommand>(model, std::move(data));
}

// Closes the initial vote and prepares the trial. The defence list stored here is what the final
// vote, its updates and the mayor's step check later, so it must be set on all agents.
void AnnounceInitialVoteResultsCommand::Execute()
{
    // If nobody may defend, the match goes straight to the final vote; otherwise the defence
    // speeches come first.
    Match().SetPhase(data.canDefense.empty() ? GameStates::FinalVote : GameStates::Defense);
    // The final vote table is prepared for exactly the players on trial, and its counter starts at
    // 0.
    gameModel->PrepareFinalVotes(data.inDefencePlayerIds);
    gameModel->finalVoteCount = 0;
    Players().inDefensePlayers = data.inDefencePlayerIds;
    Players().speakers = data.canDefense;
    Flow().firstSpeakerId = data.canDefense.empty() ? -1 : data.canDefense.front();
    // No defender has spoken yet; the first ActivateVoiceCommand sets this to true.
    Flow().hasFirstSpoken = false;
    Flow().UndeafenVoice();
    if (NoPort()) return Done();
    Common()->AnnounceInitialVoteResults(data.inDefencePlayerIds, [this] { Done(); });
}

WaitForFinalVoteCommand::Ptr WaitForFinalVoteCommand::Build(GameModel& model, std::vector<int> inDefensePlayers)
{
    auto data = NewData(model, OpCode::WaitForFinalVote);
    data.inDefensePlayers = std::move(inDefensePlayers);
    data.utcNow = CommandTime::ServerNow();
    return Make<WaitForFinalVoteCommand>(model, std::move(data));
}

void WaitForFinalVoteCommand::Execute()
{
    Done();
    Match().SetPhase(GameStates::FinalVote);
    Flow().DeafenVoice();
    // Players on trial cannot vote. The test uses the stored defence list, not the list in this
    // record, so AnnounceInitialVoteResultsCommand must have run before.
    const bool canAct = Match().CanAct(LocalId()) && !Holds(Players().inDefensePlayers, LocalId());
    Flow().waitForStartTime = data.utcNow;
    // With one player on trial the vote is a yes or no about that player, and -1 says that no
    // other follows. With several, for example 2 and 5, each voter picks one of them instead.
    if (data.inDefensePlayers.size() == 1)
        Prompts(*gameModel).WaitForVote(data.inDefensePlayers.front(), -1, !canAct, Spent(data.utcNow), false, {});
    else
        Prompts(*gameModel).WaitForPlayerPick(data.inDefensePlayers, canAct, Spent(data.utcNow));
}

UpdateFinalVotesCommand::Ptr UpdateFinalVotesCommand::Build(GameModel& model, std::pair<int, int> vote)
{
    auto data = NewData(model, OpCode::UpdateFinalVotes);
    data.voteData = vote;
    return Make<UpdateFinalVotesCommand>(model, std::move(data));
}

void UpdateFinalVotesCommand::Execute()
{
    // A vertigo player's vote counts for nobody. Dropping it here, on every client, keeps the
    // tables alike; the host's tally would otherwise strike it from its own table only.
    const auto& lastMove = Players().lastMoveModel;
    const bool vertigo = lastMove.isInVertigo && data.voteData.first == lastMove.vertigoPlayerId;
    // The vote is recorded before Done(), so whoever continues when the command finishes finds it
    // in the table. A target of -1 means a vote for nobody.
    gameModel->AddFinalVote(data.voteData.first, vertigo ? -1 : data.voteData.second);
    Done();
    // With a single player on trial the voter's hand is shown. This tests the target as sent, so a
    // vertigo player's hand still goes up although the vote counts for nobody.
    if (Players().inDefensePlayers.size() == 1 && data.voteData.second >= 0 && Common())
        Common()->UpdateVotes(data.voteData.first, {});
}

AnnounceFinalVoteResultsCommand::Ptr AnnounceFinalVoteResultsCommand::Build(GameModel& model,
                                                                            std::map<int, std::vector<int>> finalVotes,
                                                                            std::vector<int> exitPlayers,
                                                                            bool afterMayor)
{
    auto data = NewData(model, OpCode::AnnounceFinalVoteResults);
    data.finalVotes = std::move(finalVotes);
    data.exitPlayers = std::move(exitPlayers);
    // The flag is true when the mayor has already decided, and Execute passes its opposite to the
    // port. So true means that the vote result is not shown again.
    data.canIShowTheResults = afterMayor;
    return Make<AnnounceFinalVoteResultsCommand>(model, std::move(data));
}

void AnnounceFinalVoteResultsCommand::Execute()
{
    Players().exitingPlayers = data.exitPlayers;
    // Only a single leaving player becomes the last exited one. With none or several the old id
    // stays, and RandomPlayerExitCommand sets it once a tie has been drawn.
    if (data.exitPlayers.size() == 1) Players().lastExitedPlayerId = data.exitPlayers.front();
    Debug::Log(data.canIShowTheResults ? "its after mayor decision dont show result" : "no mayor decision, show result");
    if (NoPort()) return Done();
    Common()->AnnounceFinalVoteResults(data, !data.canIShowTheResults, [this] { Done(); });
}

RandomPlayerExitCommand::Ptr RandomPlayerExitCommand::Build(GameModel& model, int exitId, std::vector<int> equalVotes)
{
    auto data = NewData(model, OpCode::RandomPlayerExit);
    data.exitId = exitId;
    data.equalVotes = std::move(equalVotes);
    return Make<RandomPlayerExitCommand>(model, std::move(data));
}

void RandomPlayerExitCommand::Execute()
{
    // Set before the port check, because the last-move and night steps use this id to move the
    // player to the spectators.
    Players().lastExitedPlayerId = data.exitId;
    if (NoPort()) return Done();
    Common()->AnnounceRandomExit(data.exitId, data.equalVotes, [this] { Done(); });
}

// ---------------------------------------------------------------- night

HandleNightCommand::Ptr HandleNightCommand::Build(GameModel& model, std::vector<int> inGame, int maxNightActionCount,
                                                  bool resetSpecialData, int exitedPlayer)
{
    auto data = NewData(model, OpCode::HandleNight);
    data.inGamePlayerIds = std::move(inGame);
    data.maxNightActionCount = maxNightActionCount;
    data.resetSpecialData = resetSpecialData;
    data.exitedPlayer = exitedPlayer;
    return Make<HandleNightCommand>(model, std::move(data));
}

// Gives the time after which an offline player counts as timed out. The minutes are looked up when
// no positive value is stored yet: first the field's default, then the data manager's value if
// that service exists.
float HandleNightCommand::OfflineTimeoutSeconds()
{
    if (offlineTimeOut <= 0) {
        offlineTimeOut = Foundation::DataFields::KillTimeoutMidGame::DefaultMinutes;
        if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
            offlineTimeOut = data->GetFieldOfType<Foundation::DataFields::KillTimeoutMidGame>().Minutes();
    }
    // Values below 1 minute fall back to 180 seconds, so a zero or negative setting does not time
    // players out at once. A setting of 5 gives 300 seconds.
    return offlineTimeOut < 1 ? 180.0f : offlineTimeOut * 60.0f;
}

// Turns the day into night on every agent: times out long-absent players, moves the day's exited
// player to the spectators, and clears the previous night's actions and the defence list before
// the port shows the night.
void HandleNightCommand::Execute()
{
    auto& players = Players();
    if (!players.offlinePlayers.players.empty()) {
        const double now = static_cast<double>(Foundation::Utility::GetUtcTime(Foundation::Utility::GetDateTimeUtc()));
        const double limit = OfflineTimeoutSeconds();
        // The limit must be exceeded: with 300 seconds, a player away for exactly 300 is kept and
        // one away for 301 times out. Entries that have already timed out are not reported again.
        for (auto& entry : players.offlinePlayers.players)
            if (!entry.timedOut && now - entry.offlineTime > limit) players.UpdateOfflinePlayer(entry.playerId, true);
    }
    gameModel->isNight = true;
    Match().SetPhase(GameStates::Night);
    // Done before the port call below asks whether the local player is still in the game.
    players.SetSpectatorState(data.exitedPlayer);
    // The host decides whether the last-move marks end here. If they stay, a vertigo mark still
    // cancels that player's action in UpdateNightActionSelectionCommand.
    if (data.resetSpecialData) players.ResetLastMoveSpecialData();
    // Actions left over from an earlier night would otherwise be resolved together with tonight's.
    players.ClearRoleActions();
    Flow().maxNightActionCount = data.maxNightActionCount;
    players.inDefensePlayers.clear();
    if (NoPort()) return Done();
    // The voice callback holds the flow, while the finishing callback holds the command. The
    // night's voice set-up happens when the port asks for it, not at this point.
    Logic::CommandFlow* flow = &Flow();
    const Logic::PlayerRole* mine = players.GetMyRole();
    Common()->HandleNight(data, players.silencedId, mine ? mine->GetRoleType() : RoleList::None,
                          players.IsLocalPlayerInGame(), true, [flow] { flow->SetupNightVoice(); },
                          [this] { Done(); }, false);
}

WaitForNightActionsCommand::Ptr WaitForNightActionsCommand::Build(GameModel& model, std::vector<int> inGame)
{
    auto data = NewData(model, OpCode::WaitForNightActions);
    data.inGamePlayerIds = std::move(inGame);
    data.utcNow = CommandTime::ServerNow();
    return Make<WaitForNightActionsCommand>(model, std::move(data));
}

// Opens tonight's prompts. A temporary killer, chosen by SetFinalShotCommand, gets the temporary
// role before the prompt opens, because the prompt is chosen by the local player's current role.
void WaitForNightActionsCommand::Execute()
{
    Done();
    auto& players = Players();
    Flow().waitForStartTime = data.utcNow;
    const int temp = players.tempKovraId;
    // Recorded even when it is negative, so a night without a temporary killer overwrites the
    // previous night's value. EndOfTheNightCommand reads it back.
    Match().logic->SetNightTempKovra(temp);
    if (temp >= 0) players.ConvertPlayerRole(temp, RoleList::TempKovra);
    const bool amITempKovra = temp >= 0 && temp == LocalId();
    // The temporary killer may act without being in the list of players in the game, since that
    // player has already been voted out. A deserter may not act in either case.
    const bool canAction = !Match().IsDeserter(LocalId()) && (amITempKovra || Holds(data.inGamePlayerIds, LocalId()));
    // No done action is passed, because the command has finished already and a role without a
    // night action would not call it anyway.
    Prompts(*gameModel).ChooseNightAction(Spent(data.utcNow), canAction, nullptr);
    // The temporary role only shapes tonight's prompts. It is given back here on every client
    // alike, so that all of them hold the same roles; the night's resolution knows the
    // temporary killer from the record taken above.
    if (temp >= 0) players.RestoreTempKillerRole();
}

UpdateNightActionSelectionCommand::Ptr UpdateNightActionSelectionCommand::Build(GameModel& model,
                                                                                RoleActionsData action,
                                                                                DateTime startTime)
{
    auto data = NewData(model, OpCode::UpdateNightActionSelection);
    data.roleActionsData = action;
    data.startTime = startTime;
    return Make<UpdateNightActionSelectionCommand>(model, std::move(data));
}

void UpdateNightActionSelectionCommand::Execute()
{
    const auto& lastMove = Players().lastMoveModel;
    // The vertigo player's action is left out on every agent, so all of them resolve the night
    // from the same actions. The command finishes in both cases.
    if (!(lastMove.isInVertigo && data.roleActionsData.selectorId == lastMove.vertigoPlayerId))
        Players().AddRoleAction(data.roleActionsData);
    Done();
}

EndOfTheNightCommand::Ptr EndOfTheNightCommand::Build(GameModel& model, const Logic::Kovra::NightResultsData& results,
                                                      std::map<RoleList, int> rolesData, Logic::DayAnnouncementData day)
{
    auto data = NewData(model, OpCode::EndOfTheNight);
    // The results are turned into JSON because the record carries them as an object; Execute
    // rebuilds them with FromJson, so the two must agree on the format.
    Json json = Json::object();
    results.ToJson(json);
    data.nightResults = RecordObject(json);
    data.rolesData = std::move(rolesData);
    data.dayAnnouncementData = std::move(day);
    return Make<EndOfTheNightCommand>(model, std::move(data));
}

// Applies the host's night outcome on every agent. The results are unpacked first, then applied to
// the players, and only then are the night's actions cleared and the statistics recorded.
void EndOfTheNightCommand::Execute()
{
    Logic::NightDayMatch& match = Match();
    auto& players = Players();
    Flow().TryStopTalking();
    // Kept in the model so that the announcement's data is at hand after this command is gone.
    gameModel->dayAnnouncement = data.dayAnnouncementData;
    match.SetPhase(GameStates::NightEnded);

    Logic::Kovra::NightResultsData results;
    if (!results.FromJson(data.nightResults.value)) {
        Debug::LogError("[EndOfTheNight] night results unreadable; no outcome recorded");
        // A failed read may have filled some fields, so the results go back to empty and no
        // half-read outcome is applied. The role data comes separately and is still used.
        results = {};
    }
    players.ApplyNightResult(data.rolesData, results.diehardUsedShield);
    players.ClearRoleActions();
    match.logic->RecordNightStats(results);

    // Taken from the match logic, where WaitForNightActionsCommand stored it when the night began.
    // The one-night killer now leaves the game for good and gets the original role back.
    const int temp = match.logic->GetNightTempKovraId();
    if (temp >= 0) {
        players.SetSpectatorState(temp);
        players.tempKovraId = temp;
        players.RestoreTempKillerRole();
    }
    // Reset, so the next night does not send the same player out again.
    match.logic->SetNightTempKovra(-1);

    // Only the detective's own client shows the inquiry result, and only if the ability was used.
    // The presence test comes first, because a night without a detective result has nothing to
    // read.
    const bool showInquiry = results.detectiveSuccess && results.detectiveSuccess->isUsed &&
                             LocalId() == players.GetFirstPlayerIdWithRole(RoleList::Detective);
    if (NoPort()) return Done();
    Common()->AnnounceEndOfNight(results.detectiveSuccess, showInquiry, [this] { Done(); });
}

DayAnnouncementCommand::Ptr DayAnnouncementCommand::Build(GameModel& model, Logic::DayAnnouncementData day,
                                                          std::vector<int> deadOfflines, std::vector<int> speakers)
{
    auto data = NewData(model, OpCode::DayAnnouncement);
    data.dayAnnouncementData = std::move(day);
    data.deadOfflines = std::move(deadOfflines);
    data.remianSpeakers = std::move(speakers);
    return Make<DayAnnouncementCommand>(model, std::move(data));
}

// Opens a new day on every agent. The order matters: the dead and the silenced are marked first,
// since the speaker queue and the local player's status are worked out from those marks.
void DayAnnouncementCommand::Execute()
{
    auto& players = Players();
    gameModel->isNight = false;
    players.SetChallengeFlag(true);
    Match().SetPhase(GameStates::Discussion);
    Flow().hasFirstSpoken = false;
    // The announcement opens the next day. Its record carries the host's new day; an agent whose
    // count went another way follows the host, so that every agent numbers the day alike.
    gameModel->AdvanceDayCounter();
    // If the local count says 3 and the record says 4, the day becomes 4 and the difference is
    // logged.
    if (gameModel->dayCounter != data.dayNumber) {
        Debug::LogWarning("[DayAnnouncement] local day " + std::to_string(gameModel->dayCounter) +
                          " differs from the host's day " + std::to_string(data.dayNumber) + "; the host's is kept");
        gameModel->dayCounter = data.dayNumber;
    }

    // A working copy: the record's own list still goes to the port in full, while players killed
    // in the night are taken out of the copy. With 2 killed and 2 and 6 offline, 2 is handled only
    // as a night kill, and 6 is marked as announced.
    std::vector<int> deadOfflines = data.deadOfflines;
    for (int id : data.dayAnnouncementData.lastNightKilledIds) {
        players.SetSpectatorState(id);
        std::erase(deadOfflines, id);
    }
    for (int id : deadOfflines) {
        players.SetSpectatorState(id);
        players.offlinePlayers.MarkAnnounced(id);
    }
    if (data.dayAnnouncementData.hasDieHardInquired) players.StartDay(data.dayNumber);
    players.silencedId = data.dayAnnouncementData.silencedId;
    // The day's speaking order, so that a client taking over as host knows who is still to speak.
    players.speakers = data.remianSpeakers;
    // Filters the host's order by the state just applied. With the order 1, 2, 3, 4, player 2
    // killed and player 3 silenced, the queue becomes 1, 4. Run any earlier, it would keep them.
    std::erase_if(players.speakers, [&](int id) { return !players.IsPlayerInGame(id) || id == players.silencedId; });
    Flow().UndeafenVoice();
    const bool amIDead = !Match().CanAct(LocalId());
    if (NoPort()) return Done();
    Common()->AnnounceNewDay(data.dayAnnouncementData.lastNightKilledIds, data.dayAnnouncementData.silencedId,
                             data.dayAnnouncementData.hasDieHardInquired, data.deadOfflines, data.dayNumber, amIDead,
                             [this] { Done(); });
}

// ---------------------------------------------------------------- last move and mayor

WaitForMayorActionCommand::Ptr WaitForMayorActionCommand::Build(GameModel& model, int mayorId)
{
    auto data = NewData(model, OpCode::WaitForMayorAction);
    data.mayorId = mayorId;
    data.utcNow = CommandTime::ServerNow();
    return Make<WaitForMayorActionCommand>(model, std::move(data));
}

// Unlike the other prompts, this one does not finish first: Done() is handed to the prompt, so the
// commands that follow wait for the mayor's decision or the end of the time.
void WaitForMayorActionCommand::Execute()
{
    Match().SetPhase(GameStates::MayorAction);
    // A negative id means that there is no mayor. It is tested first, so CanAct is not asked about
    // an invalid player.
    const bool mayorInGame = data.mayorId >= 0 && Match().CanAct(data.mayorId);
    Debug::Log(mayorInGame ? "mayor is in game" : "Mayor NOT in Game");
    // A mayor who is on trial cannot decide the case. This speaks about the mayor and not the
    // local player; the prompt opens on each client and tells the mayor from the others itself.
    const bool canAct = mayorInGame && !Holds(Players().inDefensePlayers, data.mayorId);
    Prompts(*gameModel).WaitForAbilityUse(Spent(data.utcNow), canAct, [this] { Done(); });
}

AnnounceMayorActionCommand::Ptr AnnounceMayorActionCommand::Build(GameModel& model,
                                                                  std::map<int, std::vector<int>> finalVotes,
                                                                  std::vector<int> inDefence,
                                                                  Logic::MayorAbilityData decision)
{
    auto data = NewData(model, OpCode::AnnounceMayorAction);
    data.finalVotes = std::move(finalVotes);
    data.inDefensePlayerIds = std::move(inDefence);
    data.mayorAction = decision;
    return Make<AnnounceMayorActionCommand>(model, std::move(data));
}

// Shows the mayor's decision and, if the ability was used, applies it before the announcement.
void AnnounceMayorActionCommand::Execute()
{
    Logic::MayorRole* mayor = Players().GetMayorRole();
    if (mayor) mayor->SetAbilityData(data.mayorAction);
    // A mayor who did not use the ability changes nothing here: it stays available and the last
    // exited player is kept. If it was used, the player the mayor selected becomes the one whose
    // last move follows.
    if (data.mayorAction.abilityUsed) {
        Match().logic->ApplyMayorAbility(data.mayorAction, data.inDefensePlayerIds);
        if (mayor) mayor->MarkAbilityUsed();
        Players().lastExitedPlayerId = data.mayorAction.selectedId;
    }
    if (NoPort()) return Done();
    Common()->AnnounceMayorAction(data.finalVotes, data.mayorAction, [this] { Done(); });
}

WaitForLastMoveSelectCommand::Ptr WaitForLastMoveSelectCommand::Build(GameModel& model, int exitPlayerId)
{
    auto data = NewData(model, OpCode::WaitForLastMoveSelect);
    data.exitPlayerId = exitPlayerId;
    data.utc = CommandTime::ServerNow();
    return Make<WaitForLastMoveSelectCommand>(model, std::move(data));
}

// Starts the last-move step for the player who is leaving. Marks from an earlier card are cleared
// before the new choice, or they would work on into it.
void WaitForLastMoveSelectCommand::Execute()
{
    Done();
    auto& players = Players();
    Match().SetPhase(GameStates::LastMove);
    players.ResetLastMoveSpecialData();
    // With no cards left there is nothing to choose, so the player becomes a spectator here
    // instead of in the command that resolves a card.
    if (players.lastMoveModel.availableLastMoves.empty()) players.SetSpectatorState(players.lastExitedPlayerId);
    Prompts(*gameModel).WaitForLastMoveSelect(Spent(data.utc), LocalId() == data.exitPlayerId, data.exitPlayerId);
}

AnnounceLastMoveCommand::Ptr AnnounceLastMoveCommand::Build(GameModel& model, std::pair<int, LastMove> selectorLastMove)
{
    auto data = NewData(model, OpCode::AnnounceLastMove);
    data.selectorLastMove = selectorLastMove;
    return Make<AnnounceLastMoveCommand>(model, std::move(data));
}

// Records the card that was drawn, takes it out of the deck and announces it. Cards that need a
// target are completed by their own commands later.
void AnnounceLastMoveCommand::Execute()
{
    auto& players = Players();
    const LastMove card = data.selectorLastMove.second;
    // Insomnia and "no card" need no further choice, so the exit is completed here: the player
    // becomes a spectator, a silence is lifted and the discussion goes on. For the other cards the
    // player is not made a spectator yet.
    if (card == LastMove::Insomnia || card == LastMove::Default) {
        players.SetSpectatorState(data.selectorLastMove.first);
        players.silencedId = -1;
        players.SetChallengeFlag(true);
        Match().SetPhase(GameStates::Discussion);
        players.inDefensePlayers.clear();
    }
    players.lastMoveModel.selectedLastMove = card;
    // A used card cannot come up again in this match. Default was never put into the deck at
    // set-up.
    players.lastMoveModel.RemoveLastMove(card);
    if (NoPort()) return Done();
    Common()->AnnounceLastMove(data.selectorLastMove, gameModel->GetDayCounter(), [this] { Done(); });
}

// Writes both Build and Execute for a card that asks the leaving player for a target. Open is an
// expression that can use the locals mine and spent, so renaming them breaks the uses below. The
// command finishes before the prompt opens, because the answer comes back as a separate message.
#define PV_ND_TARGET_PROMPT(Name, Op, TimeField, Open)                                   \
    Name::Ptr Name::Build(GameModel& model, int exitPlayerId)                            \
    {                                                                                    \
        auto data = NewData(model, Op);                                                  \
        data.exitPlayerId = exitPlayerId;                                                \
        data.TimeField = CommandTime::ServerNow();                                       \
        return Make<Name>(model, std::move(data));                                       \
    }                                                                                    \
    void Name::Execute()                                                                 \
    {                                                                                    \
        Done();                                                                          \
        const bool mine = LocalId() == data.exitPlayerId;                                \
        const float spent = Spent(data.TimeField);                                       \
        Open;                                                                            \
    }

// The records name their time stamp differently: Red Carpet's field is called spentTime but holds
// the building time like utcNow, and the elapsed seconds are worked out from it. Beautiful Mind's
// prompt takes its arguments in the opposite order, mine before spent.
PV_ND_TARGET_PROMPT(WaitForVertigoSelectCommand, OpCode::WaitForVertigoSelect, utcNow,
                    Prompts(*gameModel).WaitForVertigoSelect(spent, mine))
PV_ND_TARGET_PROMPT(WaitForGreenPathSelectCommand, OpCode::WaitForGreenPathSelect, utcNow,
                    Prompts(*gameModel).WaitForGreenPathSelect(spent, mine))
PV_ND_TARGET_PROMPT(WaitForRedCarpetSelectCommand, OpCode::WaitForRedCarpetSelect, spentTime,
                    Prompts(*gameModel).WaitForRedCarpetSelect(spent, mine))
PV_ND_TARGET_PROMPT(WaitForBeautifulMindSelectCommand, OpCode::WaitForBeautifulMindSelect, utcNow,
                    Prompts(*gameModel).WaitForPlayerAndRoleSelect(mine, spent))
#undef PV_ND_TARGET_PROMPT

SetVertigoOnPlayerCommand::Ptr SetVertigoOnPlayerCommand::Build(GameModel& model, int vertigoPlayerId, int exitPlayerId)
{
    auto data = NewData(model, OpCode::SetVertigoOnPlayer);
    data.vertigoPlayerId = vertigoPlayerId;
    data.exitPlayerId = exitPlayerId;
    return Make<SetVertigoOnPlayerCommand>(model, std::move(data));
}

// Completes the vertigo card. The mark and the player id belong together: the final vote and the
// night actions check both before they drop that player's choice.
void SetVertigoOnPlayerCommand::Execute()
{
    auto& players = Players();
    players.lastMoveModel.SetVertigoPlayerId(data.vertigoPlayerId);
    players.lastMoveModel.isInVertigo = true;
    // Only now, with the target chosen, does the leaving player become a spectator. The Green Path
    // and Red Carpet commands do the same.
    players.SetSpectatorState(players.lastExitedPlayerId);
    if (NoPort()) return Done();
    Common()->AnnounceVertigo(data.vertigoPlayerId, [this] { Done(); });
}

AnnounceGreenPathCommand::Ptr AnnounceGreenPathCommand::Build(GameModel& model, int greenPathPlayerId, int exitPlayerId)
{
    auto data = NewData(model, OpCode::AnnounceGreenPath);
    data.greenPathPlayerId = greenPathPlayerId;
    data.exitPlayerId = exitPlayerId;
    return Make<AnnounceGreenPathCommand>(model, std::move(data));
}

// Completes the Green Path card: the chosen player and the mark are stored on every agent before
// the screen shows them, so an agent without a port has them as well.
void AnnounceGreenPathCommand::Execute()
{
    auto& players = Players();
    players.lastMoveModel.greenPathPlayerId = data.greenPathPlayerId;
    players.lastMoveModel.isInGreenPath = true;
    players.SetSpectatorState(players.lastExitedPlayerId);
    if (NoPort()) return Done();
    Common()->AnnounceGreenPath(data.exitPlayerId, data.greenPathPlayerId, [this] { Done(); });
}

AnnounceRedCarpetCommand::Ptr AnnounceRedCarpetCommand::Build(GameModel& model, int redCarpetPlayerId, int exitPlayerId)
{
    auto data = NewData(model, OpCode::AnnounceRedCarpet);
    data.redCarpetPlayerId = redCarpetPlayerId;
    data.exitPlayerId = exitPlayerId;
    return Make<AnnounceRedCarpetCommand>(model, std::move(data));
}

// Completes the Red Carpet card in the same way, with its own player id and mark;
// ResetLastMoveSpecialData is called when the next last-move choice opens.
void AnnounceRedCarpetCommand::Execute()
{
    auto& players = Players();
    players.lastMoveModel.redCarpetPlayerId = data.redCarpetPlayerId;
    players.lastMoveModel.isInRedCarpet = true;
    players.SetSpectatorState(players.lastExitedPlayerId);
    if (NoPort()) return Done();
    Common()->AnnounceRedCarpet(data.exitPlayerId, data.redCarpetPlayerId, [this] { Done(); });
}

AnnounceBeautifulMindCommand::Ptr AnnounceBeautifulMindCommand::Build(GameModel& model,
                                                                      std::pair<int, RoleList> guess, bool success,
                                                                      int exitPlayerId)
{
    auto data = NewData(model, OpCode::AnnounceBeautifulMind);
    data.beautifulMindData = guess;
    data.success = success;
    data.exitPlayerId = exitPlayerId;
    return Make<AnnounceBeautifulMindCommand>(model, std::move(data));
}

// Settles the Beautiful Mind guess. A correct guess keeps the leaving player in the game, while a
// wrong one completes the exit.
void AnnounceBeautifulMindCommand::Execute()
{
    auto& players = Players();
    if (data.success) {
        players.ClearSpectatorState(data.exitPlayerId);
        // Without this reset, later steps that move the last exited player to the spectators would
        // still remove the player who has just been saved.
        players.lastExitedPlayerId = -1;
        // The guessed player is added to the reported players and the list is saved at once; the
        // credit in the match statistics goes to the player who made the guess.
        players.AddReportedPlayer(data.beautifulMindData.first);
        players.SaveReportedPlayers();
        Match().logic->GetMatchStats().SetBeautfiulMindSuccessPlayer(data.exitPlayerId);
    } else {
        players.SetSpectatorState(players.lastExitedPlayerId);
    }
    if (NoPort()) return Done();
    Common()->AnnounceBeautifulMind(data.beautifulMindData, data.exitPlayerId, data.success, [this] { Done(); });
}

SetFinalShotCommand::Ptr SetFinalShotCommand::Build(GameModel& model, int exitPlayerId)
{
    auto data = NewData(model, OpCode::SetFinalShot);
    data.exitPlayerId = exitPlayerId;
    return Make<SetFinalShotCommand>(model, std::move(data));
}

// Gives the leaving player one more night as temporary killer. The player is not made a spectator
// here; EndOfTheNightCommand does that once the night is resolved.
void SetFinalShotCommand::Execute()
{
    Players().lastMoveModel.isInFinalShot = true;
    // WaitForNightActionsCommand reads this id to give the temporary role and to let the player
    // act, so it must be set before that night's prompts open.
    Players().tempKovraId = data.exitPlayerId;
    if (NoPort()) return Done();
    Common()->AnnounceFinalShot(data.exitPlayerId, [this] { Done(); });
}

}  // namespace BoardGame::Command::NightDay
