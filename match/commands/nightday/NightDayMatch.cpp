#include "match/commands/nightday/NightDayMatch.h"

#include <map>
#include <mutex>

#include "match/commands/messages/MessageCommand.h"
#include "match/commands/messages/RolePrompts.h"
#include "match/commands/nightday/NightDayCommands.h"
#include "match/commands/nightday/NightDayFlow.h"
#include "match/engine/AgentCommandRouter.h"
#include "match/engine/CommandFactory.h"
#include "match/engine/IMessageTransferer.h"
#include "match/engine/MatchNetworkModelBase.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Platform::Debug;

namespace {

std::map<const GameModel*, NightDayMatch*>& Matches()
{
    static std::map<const GameModel*, NightDayMatch*> matches;
    return matches;
}

std::mutex& MatchesMutex()
{
    static std::mutex m;
    return m;
}

const TimersConfig& DefaultTimers()
{
    static const TimersConfig timers;
    return timers;
}

}  // namespace

NightDayMatch::NightDayMatch(GameModel& gameModel, NightDaySettings matchSettings)
    : model(gameModel), settings(std::move(matchSettings))
{
    {
        std::lock_guard lock(MatchesMutex());
        Matches()[&model] = this;
    }
    RegisterNightDayCommands();
    logic = std::make_unique<Kovra::GameLogicController>(model);
    strategy = std::make_unique<StrategyActionManager>(model);
    EssentialServices::Network::IMessageTransferer* transferer = settings.resultsTransferer;
    if (!transferer && model.matchNetworkModel) transferer = model.matchNetworkModel;
    statsSender = std::make_unique<MatchStatsDataController>(transferer, [this] { return IsHost(); });
    Command::RolePrompts::Of(model).SetLastMoveConfig(LastMoves());
    flow = std::make_unique<NightDayFlow>(*this);
    flow->Bind();
}

NightDayMatch::~NightDayMatch()
{
    flow.reset();
    std::lock_guard lock(MatchesMutex());
    auto it = Matches().find(&model);
    if (it != Matches().end() && it->second == this) Matches().erase(it);
}

NightDayMatch* NightDayMatch::Of(const GameModel& model)
{
    std::lock_guard lock(MatchesMutex());
    auto it = Matches().find(&model);
    return it == Matches().end() ? nullptr : it->second;
}

const TimersConfig& NightDayMatch::Timers() const
{
    if (settings.gameConfig && settings.gameConfig->timersConfig) return *settings.gameConfig->timersConfig;
    return DefaultTimers();
}

const LastMoveConfig* NightDayMatch::LastMoves() const
{
    return settings.gameConfig ? settings.gameConfig->lastMoveConfig.get() : nullptr;
}

int NightDayMatch::LocalId() const { return model.playerController->localPlayerId; }

bool NightDayMatch::IsHost() const { return model.agentCommandRouter && model.agentCommandRouter->IsLocalPlayerHost(); }

bool NightDayMatch::IsDeserter(int id) const
{
    const auto& deserters = model.playerController->deserterIds;
    return std::find(deserters.begin(), deserters.end(), id) != deserters.end();
}

bool NightDayMatch::CanAct(int id) const { return model.playerController->IsPlayerInGame(id) && !IsDeserter(id); }

bool NightDayMatch::SendMatchResults()
{
    if (!IsHost()) return false;
    Debug::Log("Sending Results To Server...");
    return statsSender->SendMatchResults(model.matchStatsData);
}

// ---------------------------------------------------------------- registration

namespace {

using Command::OpCode;
using Maker = CommandFactory::Maker;

// Makes the night-and-day class for a night-and-day model and leaves any other model to the
// maker that held the opcode before.
struct NightDayMaker {
    Maker own;
    Maker previous;
    CommandPtr operator()(GameModel& model, std::unique_ptr<Command::CommandData> record, int sender) const
    {
        if (NightDayMatch::Of(model)) return own(model, std::move(record), sender);
        if (previous) return previous(model, std::move(record), sender);
        Debug::LogWarning("[NightDayMatch] opcode " + std::to_string(record ? static_cast<int>(record->opCode) : -1) +
                          " has no command class for this rule set");
        return nullptr;
    }
};

template <typename Cmd>
void Install(OpCode opCode)
{
    using Data = decltype(std::declval<Cmd&>().data);
    Maker own = [](GameModel& model, std::unique_ptr<Command::CommandData> record, int) -> CommandPtr {
        auto* typed = dynamic_cast<Data*>(record.get());
        if (!typed) return nullptr;
        return std::make_shared<Cmd>(&model, std::move(*typed));
    };
    Maker top = CommandFactory::Register(opCode, nullptr);
    if (top && top.template target<NightDayMaker>()) {
        CommandFactory::Register(opCode, std::move(top));  // ours already
        return;
    }
    CommandFactory::Register(opCode, NightDayMaker{std::move(own), std::move(top)});
}

}  // namespace

void RegisterNightDayCommands()
{
    using namespace Command::NightDay;
    Command::RegisterMessageCommands();
    Install<SetupGameCommand>(OpCode::SetupGame);
    Install<StartGameCommand>(OpCode::StartGame);
    Install<ActivateVoiceCommand>(OpCode::ActivateVoice);
    Install<AnnounceStartVoteCommand>(OpCode::AnnounceStartVote);
    Install<WaitForInitialVoteCommand>(OpCode::WaitForInitialVote);
    Install<UpdateInitialVotesCommand>(OpCode::AnnounceInitialVote);
    Install<AnnounceInitialVoteResultsCommand>(OpCode::AnnounceInitialVoteResults);
    Install<UpdateFinalVotesCommand>(OpCode::UpdateFinalVotes);
    Install<WaitForMayorActionCommand>(OpCode::WaitForMayorAction);
    Install<AnnounceFinalVoteResultsCommand>(OpCode::AnnounceFinalVoteResults);
    Install<WaitForFinalVoteCommand>(OpCode::WaitForFinalVote);
    Install<RandomPlayerExitCommand>(OpCode::RandomPlayerExit);
    Install<WaitForLastMoveSelectCommand>(OpCode::WaitForLastMoveSelect);
    Install<AnnounceLastMoveCommand>(OpCode::AnnounceLastMove);
    Install<WaitForVertigoSelectCommand>(OpCode::WaitForVertigoSelect);
    Install<WaitForGreenPathSelectCommand>(OpCode::WaitForGreenPathSelect);
    Install<WaitForRedCarpetSelectCommand>(OpCode::WaitForRedCarpetSelect);
    Install<WaitForBeautifulMindSelectCommand>(OpCode::WaitForBeautifulMindSelect);
    Install<AnnounceBeautifulMindCommand>(OpCode::AnnounceBeautifulMind);
    Install<AnnounceGreenPathCommand>(OpCode::AnnounceGreenPath);
    Install<AnnounceMayorActionCommand>(OpCode::AnnounceMayorAction);
    Install<DayAnnouncementCommand>(OpCode::DayAnnouncement);
    Install<EndOfTheNightCommand>(OpCode::EndOfTheNight);
    Install<SetFinalShotCommand>(OpCode::SetFinalShot);
    Install<SetVertigoOnPlayerCommand>(OpCode::SetVertigoOnPlayer);
    Install<UpdateNightActionSelectionCommand>(OpCode::UpdateNightActionSelection);
    Install<HandleNightCommand>(OpCode::HandleNight);
    Install<AnnounceRedCarpetCommand>(OpCode::AnnounceRedCarpet);
    Install<WaitForNightActionsCommand>(OpCode::WaitForNightActions);
    Install<AnnounceChallengeCommand>(OpCode::AnnounceChallenge);
    Install<SetChallengeSpeakerCommand>(OpCode::SetChallengeSpeaker);
    Install<WaitForHandshakeCommand>(OpCode::WaitForHandshake);
    Install<AnnounceHandshakeSelectCommand>(OpCode::AnnounceHandshakeSelect);
    Install<AnnounceHandshakeResultCommand>(OpCode::AnnounceHandshakeResult);
    Install<FinishGameCommand>(OpCode::FinishGame);
    Install<ActivateSimVoiceCommand>(OpCode::ActivateSimVoice);
    Install<ChangeGameStateCommand>(OpCode::ChangeGameState);
}

}  // namespace BoardGame::Logic
