#include "net/AIGamePlayManager.h"

#include "foundation/BasicEventManager.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "match/commands/nightday/NightDayMatch.h"
#include "match/commands/policy/PolicyCardMatch.h"
#include "match/engine/GameLogicDataManager.h"
#include "match/engine/MatchServices.h"
#include "match/ports/BotPorts.h"
#include "match/ports/TimersManagementService.h"
#include "match/rules/GameScenarioRetriever.h"
#include "match/rules/MatchStatsDataController.h"
#include "platform/core/Debug.h"

namespace EssentialServices::Network {

using BoardGame::Logic::MatchRuleSet;
using BoardGame::Logic::RoleRuleSet;

void BaseGamePlayManager::InitializeApplicationSettings()
{
    targetFrameRate = 60;
    runInBackground = true;
    multiTouchEnabled = false;
    neverSleep = true;
}

AIGamePlayManager::AIGamePlayManager(const BoardGame::Logic::RulesAssets& assets, MatchRuleSet ruleSet,
                                     int aiPlayerCount_)
    : aiPlayerCount(aiPlayerCount_), assets_(assets), ruleSet_(ruleSet)
{
}

AIGamePlayManager::~AIGamePlayManager()
{
    *alive_ = false;
    StopAllRoutines();
    for (auto& bot : bots_)
        if (bot) bot->Detach();
    policyMatches_.clear();
    nightDayMatches_.clear();
    bots_.clear();
    multipleAgent.reset();
    replayAgent_.reset();
}

std::vector<int> AIGamePlayManager::SupportedPlayerCounts(const BoardGame::Logic::RulesAssets& assets,
                                                          MatchRuleSet ruleSet)
{
    return assets.ForRuleSet(ruleSet == MatchRuleSet::PolicyCard ? RoleRuleSet::PolicyCard : RoleRuleSet::NightAndDay)
        .SupportedPlayerCounts();
}

namespace {

// The replaying agent's network model: what it would send goes nowhere.
class SilentNetworkModel : public MatchStateNetworkModel {
public:
    explicit SilentNetworkModel(int localId) : MatchStateNetworkModel(true) { SetLocalLogicalId(localId); }
    MatchType GetMatchType() const override { return MatchType::Offline; }
    void SendToLogicalIds(int, const std::string&, const std::optional<std::vector<int>>&) override { ++dropped; }
    int dropped = 0;
};

}  // namespace

void AIGamePlayManager::RegisterServices()
{
    playersCount = aiPlayerCount;
    // The match's own services; the meta game's layers did not run in this scene.
    Foundation::ServiceLocator::Register(std::make_shared<Foundation::BasicEventManager>());
    Foundation::ServiceLocator::Register(std::make_shared<BoardGame::Logic::GameManager>());
    Foundation::ServiceLocator::Register(std::make_shared<BoardGame::Logic::GameScenarioRetrieverImplementation>());
    logicData_ = std::make_shared<BoardGame::Logic::GameLogicDataManager>();
    _gameLogicDataConfigurer = assets_.logic.get();
    if (_gameLogicDataConfigurer) _gameLogicDataConfigurer->Configure(*logicData_);
    Foundation::ServiceLocator::Register(logicData_);
    Foundation::ServiceLocator::Register(std::make_shared<BoardGame::Logic::GameUIDataManager>());
    Foundation::ServiceLocator::Register(std::make_shared<BoardGame::Logic::CosmeticManager>());
    Foundation::ServiceLocator::Register(std::make_shared<BoardGame::Logic::MicrophoneManager>());
    Foundation::DataFields::ID id;
    id.SetValue("0");
    Foundation::ServiceLocator::Register(std::make_shared<BoardGame::Kovra::Featurs::Timer::TimersManagementService>());

    const auto& config = assets_.ForRuleSet(ruleSet_ == MatchRuleSet::PolicyCard ? RoleRuleSet::PolicyCard
                                                                                 : RoleRuleSet::NightAndDay);
    config_ = std::make_shared<BoardGame::Logic::GameConfig>(config);
    BuildTable();
}

void AIGamePlayManager::BuildTable()
{
    players_.clear();
    users_.clear();
    for (int seat = 0; seat < playersCount; ++seat) {
        BoardGame::Logic::PlayerData player;
        player.playerName = "bot " + std::to_string(seat + 1);
        player.userId = seat;
        player.uuid = "bot-" + std::to_string(seat + 1);
        players_.push_back(player);
        BoardGame::Logic::UserSmallData user;
        user.uuid = player.uuid;
        user.username = player.playerName;
        users_.push_back(user);
    }
    results_.assign(static_cast<size_t>(playersCount), {});
}

void AIGamePlayManager::Setup()
{
    RegisterServices();
    InitializeAgent();
}

void AIGamePlayManager::AttachRuleSet(BoardGame::Logic::GameModel& model, int seat)
{
    using namespace BoardGame::Logic;
    if (ruleSet_ == MatchRuleSet::PolicyCard) {
        PolicyCardSettings settings;
        settings.logicData = logicData_;
        settings.gameConfig = config_;
        settings.players = players_;
        settings.users = users_;
        policyMatches_.push_back(std::make_unique<PolicyCardMatch>(model, settings));
    } else {
        model.SetPlayers(players_);
        NightDaySettings settings;
        settings.gameConfig = config_;
        settings.resultsTransferer = &results_[static_cast<size_t>(seat)];
        nightDayMatches_.push_back(std::make_unique<NightDayMatch>(model, settings));
    }
}

void AIGamePlayManager::AttachBot(BoardGame::Logic::SingleAgentGameplayController& agent)
{
    const auto* repository = _gameLogicDataConfigurer ? _gameLogicDataConfigurer->aiBehaviorRepository.get() : nullptr;
    BoardGame::Logic::TimersConfig timers = config_->timersConfig ? *config_->timersConfig : BoardGame::Logic::TimersConfig{};
    auto ports = std::make_unique<BoardGame::Kovra::Port::BotPorts>(repository, timers);
    ports->Attach(agent);
    bots_.push_back(std::move(ports));
}

void AIGamePlayManager::InitializeAgent()
{
    using namespace BoardGame::Logic;
    multipleAgent = std::make_unique<MultipleAgentGameplayController>(playersCount, true, ruleSet_);
    Foundation::ServiceLocator::Register(std::shared_ptr<OfflineMessageBus>(multipleAgent->Bus(), [](auto*) {}));
    for (int seat = 0; seat < playersCount; ++seat) AttachRuleSet(*multipleAgent->GetAgent(seat)->gameModel, seat);

    auto* host = multipleAgent->GetAgent(0);
    auto& hostModel = *host->gameModel;
    hostModel.commandManager.onExecuted = [this](const BoardGame::Command::ICommand& command) {
        if (onHostCommand) onHostCommand(command);
    };
    std::weak_ptr<bool> alive = alive_;
    InitializeGameScene(*multipleAgent);
    hostModel.StartMatch(host->invoker.get(), [this, alive] {
        if (!alive.expired()) IsGameFinished = true;
    });
    for (auto& agent : multipleAgent->agents) Platform::StartRoutine(this, HandleCommands(*agent));
}

void AIGamePlayManager::InitializeGameScene(BoardGame::Logic::MultipleAgentGameplayController& agents)
{
    // No screen yet: every seat, the person's included, plays through the bot ports.
    for (auto& agent : agents.agents) AttachBot(*agent);
}

void AIGamePlayManager::SetupReplay(const std::vector<std::string>& history, int seat)
{
    using namespace BoardGame::Logic;
    RegisterServices();
    auto network = std::make_unique<SilentNetworkModel>(seat);
    network->SetHostLogicalId(seat == 0 ? 1 : 0);
    replayNetwork_ = network.get();
    replayAgent_ = std::make_unique<SingleAgentGameplayController>(seat, std::move(network), ruleSet_);
    replayAgent_->gameModel->playerController->isBot = true;
    AttachRuleSet(*replayAgent_->gameModel, seat);
    AttachBot(*replayAgent_);
    replayAgent_->gameModel->commandManager.onExecuted = [this](const BoardGame::Command::ICommand& command) {
        if (onHostCommand) onHostCommand(command);
    };
    replayAgent_->gameModel->SetCommandInvoker(replayAgent_->invoker.get());
    replayAgent_->router->DecodeHistoryCommand(history);
    replayAgent_->invoker->SetReadyToExecute();
}

bool AIGamePlayManager::IsFinished() const
{
    if (replayAgent_) return replayAgent_->gameModel->IsGameEnded();
    return IsGameFinished;
}

int AIGamePlayManager::DroppedReplayMessages() const
{
    return replayNetwork_ ? static_cast<SilentNetworkModel*>(replayNetwork_)->dropped : 0;
}

Platform::Routine AIGamePlayManager::HandleCommands(BoardGame::Logic::SingleAgentGameplayController& agent)
{
    // The agent's invoker feeds its command queue once a frame; this routine ends all agents'
    // work in the frame the match is finished.
    (void)agent;
    while (true) {
        co_await Platform::NextFrame{};
        if (IsGameFinished) {
            StopAllRoutines();
            co_return;
        }
    }
}

void AIGamePlayManager::StopAllRoutines()
{
    if (multipleAgent)
        for (auto& agent : multipleAgent->agents)
            if (agent) agent->invoker->Bind(nullptr);
    if (replayAgent_) replayAgent_->invoker->Bind(nullptr);
    Platform::StopAllRoutines(this);
}

int AIGamePlayManager::RunningRoutines() const
{
    return static_cast<int>(Platform::RoutineScheduler::Main().CountOwnedBy(this));
}

BoardGame::Logic::GameModel& AIGamePlayManager::HostModel() const
{
    return replayAgent_ ? *replayAgent_->gameModel : *multipleAgent->GetAgent(0)->gameModel;
}

std::string AIGamePlayManager::StatsRecord() const
{
    if (replayAgent_) return {};
    for (const auto& r : results_)
        for (const auto& sent : r.sent)
            if (sent.opCode == BoardGame::Logic::MatchStatsDataController::MatchStatsOpCode) return sent.text;
    // The policy-card host keeps the record on its model.
    const auto& stored = HostModel().matchStatsData;
    return stored.is_null() || stored.empty() ? std::string() : stored.dump();
}

}  // namespace EssentialServices::Network
