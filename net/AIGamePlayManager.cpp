/*
 * Runs a whole match in one process and takes it down again. RegisterServices comes first on both
 * ways in, because the rules and ports built afterwards read the configuration, player table and
 * services it prepares. Setup then builds one agent per seat in multipleAgent, while SetupReplay
 * builds a lone replayAgent_ that is fed a stored history; many methods branch on which of the two
 * exists. In a live match the host's end callback or the leave button raises IsGameFinished, and
 * HandleCommands reacts to that flag on a later frame. The destructor dismantles everything in
 * dependency order.
 */
#include "net/AIGamePlayManager.h"

#include <map>

#include "foundation/ApplicationSeams.h"
#include "foundation/BasicEventManager.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "match/commands/MatchRules.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/GameLogicDataManager.h"
#include "match/engine/MatchServices.h"
#include "match/ports/TimersManagementService.h"
#include "match/rules/GameScenarioRetriever.h"
#include "match/rules/MatchStatsDataController.h"
#include "match/screen/InGameItemConsumer.h"
#include "match/screen/ports/ScreenSeatPorts.h"
#include "net/KovraGameplayEventHandler.h"
#include "platform/core/Debug.h"
#include "ui/Moderator.h"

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

// Keeps a reference to the assets, not a copy, so they must outlive this object.
AIGamePlayManager::AIGamePlayManager(const BoardGame::Logic::RulesAssets& assets, MatchRuleSet ruleSet,
                                     int aiPlayerCount_)
    : aiPlayerCount(aiPlayerCount_), assets_(assets), ruleSet_(ruleSet)
{
}

// The order matters: command feeding stops first, then ports are detached while both they and
// their agents still exist, then rules, ports and agents go, each before what it points to.
AIGamePlayManager::~AIGamePlayManager()
{
    *alive_ = false;
    StopAllRoutines();
    // The router's callback holds a bare pointer to the screen, which is freed with ports_ below,
    // so it is cleared while the screen still exists.
    if (localScreen_ && multipleAgent)
        if (auto* router = multipleAgent->GetAgent(0)->router.get()) router->stopLoadingOverlay = nullptr;
    for (auto& seat : ports_) BoardGame::Kovra::Port::Detach(*seat.agent, *seat.ports);
    buttonSounds_.reset();
    // The rule sets go before the ports and agents they were built on.
    for (auto* model : Models()) model->DestroyRules();
    // The entries hold bare agent pointers, so they are dropped before the agents are freed.
    ports_.clear();
    multipleAgent.reset();
    replayAgent_.reset();
    // Last, and newest first: the match's objects above may still look services up as they go.
    for (auto it = unregister_.rbegin(); it != unregister_.rend(); ++it) (*it)();
    unregister_.clear();
}

// Pairs each registration with its undo step. The step removes that exact instance, so a service
// of the same type registered by someone else stays, and it captures a bare pointer, so the list
// does not keep the service alive. A null service is skipped without an entry.
template <typename T>
void AIGamePlayManager::RegisterOwn(std::shared_ptr<T> service)
{
    if (!service) return;
    Foundation::ServiceLocator::Register(service);
    unregister_.push_back([object = service.get()] { Foundation::ServiceLocator::UnRegisterInstance(object); });
}

// Any rule set other than PolicyCard reads the NightAndDay configuration, the same choice
// RegisterServices makes for config_, so the counts offered here fit the match that is later
// built.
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
    // Counts by opcode and discards the text. The map starts a new opcode at zero, so three
    // messages with opcode 142 leave dropped[142] at 3.
    void SendToLogicalIds(int opCode, const std::string&, const std::optional<std::vector<int>>&) override
    {
        ++dropped[opCode];
    }
    std::map<int, int> dropped;  // opcode -> messages
};

}  // namespace

void AIGamePlayManager::RegisterServices()
{
    using namespace BoardGame::Logic;
    // Despite its name, aiPlayerCount is the size of the whole table, seat 0 included. A replay
    // uses it too, so its seat must be below this number: AttachRuleSet indexes results_ with it.
    playersCount = aiPlayerCount;
    // The match's own services; the meta game's layers did not run in this scene.
    RegisterOwn(std::make_shared<Foundation::BasicEventManager>());
    RegisterOwn(std::make_shared<GameManager>());
    RegisterOwn(std::make_shared<GameScenarioRetrieverImplementation>());
    logicData_ = std::make_shared<GameLogicDataManager>();
    _gameLogicDataConfigurer = assets_.logic.get();
    // Filled before it is registered, so whoever finds it through the locator sees configured
    // data. With no logic asset it is registered unconfigured.
    if (_gameLogicDataConfigurer) _gameLogicDataConfigurer->Configure(*logicData_);
    RegisterOwn(logicData_);
    RegisterOwn(std::make_shared<GameUIDataManager>());
    RegisterOwn(std::make_shared<CosmeticManager>());
    // What the data manager's installer registers, kept here so that the match can remove it.
    data_ = std::make_shared<Foundation::DataManager>();
    RegisterOwn(data_);
    RegisterOwn(std::make_shared<MicrophoneManager>());
    // The match plays as main-server id 0. A live value only: SetValue would write it over
    // the stored id of whoever is signed in on this machine.
    data_->GetFieldOfType<Foundation::DataFields::ID>().value = "0";
    Moderator_ServiceInstaller().Install();
    // The installer does its own registering, so RegisterOwn cannot note the undo step. The last
    // Moderator found is taken as the one just added and queued for removal.
    if (auto moderators = Foundation::ServiceLocator::FindAll<Moderator>(); !moderators.empty())
        unregister_.push_back([object = moderators.back().get()] {
            Foundation::ServiceLocator::UnRegisterInstance(object);
        });
    RegisterOwn(std::make_shared<BoardGame::Kovra::Featurs::Timer::TimersManagementService>());
    // The match refreshes the wallet when it starts and when a player rejoins.
    RegisterOwn(std::make_shared<Foundation::MockedWalletDataGetterRequestService>());
    // The economy's stand-ins answer from local data: the in-match items (whose purchase limit
    // every agent's rules take) and the wallet.
    RegisterOwn(BoardGame::Kovra::Screen::InGameItemConsumer::Mocked(assets_.mockedMatchItems));
    // Both the factory and the removal function it returns may be empty; only a real removal
    // function joins the undo list.
    if (const auto& installWallet = Foundation::WalletServiceFactories::Current().installMockedWallet)
        if (auto remove = installWallet(assets_.mockedWallet)) unregister_.push_back(std::move(remove));

    const auto& config = assets_.ForRuleSet(ruleSet_ == MatchRuleSet::PolicyCard ? RoleRuleSet::PolicyCard
                                                                                 : RoleRuleSet::NightAndDay);
    // One configuration object is shared by the rules of every seat, and by the screen if there is
    // one.
    config_ = std::make_shared<GameConfig>(config);
    BuildTable();
}

// Names count from 1 but ids from 0: seat 0 becomes "bot 1" with uuid "bot-1" and userId 0. The
// uuid and name are the same in both lists, so a player can be matched to its user entry.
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
    // One recorder per seat. The rules keep pointers to these elements, so the vector must not be
    // resized once AttachRuleSet has run.
    results_.assign(static_cast<size_t>(playersCount), {});
}

void AIGamePlayManager::Setup()
{
    RegisterServices();
    InitializeAgent();
}

// Needs config_, logicData_ and the player table, and the registered item service for the purchase
// limit, so it can only follow RegisterServices.
void AIGamePlayManager::AttachRuleSet(BoardGame::Logic::GameModel& model, int seat)
{
    BoardGame::Logic::MatchRulesSettings settings;
    settings.ruleSet = ruleSet_;
    settings.logicData = logicData_;
    settings.gameConfig = config_;
    settings.players = players_;
    settings.users = users_;
    // What this seat's rules send outside the match channel lands here, where StatsRecord looks
    // for it.
    settings.resultsTransferer = &results_[static_cast<size_t>(seat)];
    settings.extraSpeechPurchaseLimit = BoardGame::Logic::RegisteredExtraSpeechPurchaseLimit();
    model.AdoptRules(BoardGame::Logic::MakeMatchRules(model, settings));
}

void AIGamePlayManager::AttachPorts(BoardGame::Logic::SingleAgentGameplayController& agent)
{
    BoardGame::Kovra::Port::SeatPortsRequest request;
    request.seat = agent.PlayerId();
    // A replay has no local player, not even when it replays seat 0.
    request.localPlayer = request.seat == 0 && !replayAgent_;
    request.behaviours = _gameLogicDataConfigurer ? _gameLogicDataConfigurer->aiBehaviorRepository.get() : nullptr;
    request.timers = config_->timersConfig ? *config_->timersConfig : BoardGame::Logic::TimersConfig{};
    auto ports = portsFactory(request);
    BoardGame::Kovra::Port::Attach(agent, *ports);
    // The ports are kept with their agent so that the destructor can detach each pair. Moving the
    // pointer leaves the attached object where it is.
    ports_.push_back({&agent, std::move(ports)});
}

// Every seat has its rules and observers before any ports are attached, and the host starts the
// match only when the whole table is ready to receive its commands.
void AIGamePlayManager::InitializeAgent()
{
    using namespace BoardGame::Logic;
    multipleAgent = std::make_unique<MultipleAgentGameplayController>(playersCount, true, ruleSet_);
    // The agents own the bus; the locator only points at it.
    RegisterOwn(std::shared_ptr<OfflineMessageBus>(multipleAgent->Bus(), [](auto*) {}));
    for (int seat = 0; seat < playersCount; ++seat) {
        auto& model = *multipleAgent->GetAgent(seat)->gameModel;
        AttachRuleSet(model, seat);
        ObserveCommands(seat, model);
    }

    auto* host = multipleAgent->GetAgent(0);
    auto& hostModel = *host->gameModel;
    std::weak_ptr<bool> alive = alive_;
    InitializeGameScene(*multipleAgent);
    // The callback only raises the flag. Stopping the invokers is left to HandleCommands, outside
    // the host's own command.
    hostModel.StartMatch(host->invoker.get(), [this, alive] {
        if (!alive.expired()) IsGameFinished = true;
    });
    // One watcher for all agents: the first to see the end stopped the others anyway.
    Platform::StartRoutine(this, HandleCommands(*host));
}

// Only records the choice. InitializeGameScene reads it during Setup, so a later call changes
// nothing.
void AIGamePlayManager::UseScreenForLocalSeat(uint64_t visualSeed)
{
    screenForLocalSeat_ = true;
    visualSeed_ = visualSeed;
}

void AIGamePlayManager::InitializeGameScene(BoardGame::Logic::MultipleAgentGameplayController& agents)
{
    using BoardGame::Kovra::Port::ScreenSeatPorts;
    if (screenForLocalSeat_) {
        ScreenSeatPorts::Setup setup;
        setup.gameConfig = config_;
        setup.uiConfigs = assets_.ui.get();
        setup.seats = playersCount;
        setup.visualSeed = visualSeed_;
        setup.audioClips = assets_.audioClips;
        // Replaces any factory the caller had set. The factory is also given the address of
        // localScreen_, which is why that pointer is tested only after the ports have been made.
        portsFactory = BoardGame::Kovra::Port::ScreenPortsFactory(setup, &localScreen_);
    }
    // The one place where seats get their ports: bots unless the factory says otherwise.
    for (auto& agent : agents.agents) AttachPorts(*agent);
    if (!localScreen_) return;
    if (auto* router = agents.GetAgent(0)->router.get()) {
        auto* screen = localScreen_;
        router->stopLoadingOverlay = [screen] { screen->HideLoadingOverlay(); };
    }
    buttonSounds_ = std::make_shared<KovraGameplayEventHandler>();
    buttonSounds_->Start();
    // The leave button: nobody is left to host, so the match ends here.
    if (auto& flow = agents.GetAgent(0)->gameModel->commandFlow) {
        std::weak_ptr<bool> alive = alive_;
        // Both flags are set before onSuccess runs, so code reached from it already sees a
        // finished match. The failure callback is unnamed because leaving offline has no failing
        // path.
        flow->killRequest = [this, alive](std::function<void()> onSuccess, std::function<void(const std::string&)>) {
            if (alive.expired()) return;
            Platform::Debug::Log("[AIGamePlayManager] the person left the match");
            personLeft_ = true;
            IsGameFinished = true;
            if (onSuccess) onSuccess();
        };
    }
}

// Starts no HandleCommands routine and leaves multipleAgent null; the end is read from the model
// instead.
void AIGamePlayManager::SetupReplay(const std::vector<std::string>& history, int seat)
{
    using namespace BoardGame::Logic;
    RegisterServices();
    auto network = std::make_unique<SilentNetworkModel>(seat);
    // The host id must differ from the agent's own so that it acts as a client: seat 0 gets host
    // 1, and seat 3 gets host 0.
    network->SetHostLogicalId(seat == 0 ? 1 : 0);
    // Taken before ownership moves to the agent, since DroppedReplayMessages needs the model
    // later.
    replayNetwork_ = network.get();
    // Assigned before the ports and observer are attached, because AttachPorts and ObserveCommands
    // both test replayAgent_ to recognise a replay.
    replayAgent_ = std::make_unique<SingleAgentGameplayController>(seat, std::move(network), ruleSet_);
    replayAgent_->gameModel->playerController->isBot = true;
    AttachRuleSet(*replayAgent_->gameModel, seat);
    AttachPorts(*replayAgent_);
    ObserveCommands(seat, *replayAgent_->gameModel);
    replayAgent_->gameModel->SetCommandInvoker(replayAgent_->invoker.get());
    replayAgent_->router->DecodeHistoryCommand(history);
    // Comes last, so the complete history has passed through the router before execution is
    // released.
    replayAgent_->invoker->SetReadyToExecute();
}

void AIGamePlayManager::ObserveCommands(int seat, BoardGame::Logic::GameModel& model)
{
    // The replaying agent stands in for the host: it reports as onHostCommand too.
    const bool reportsAsHost = seat == 0 || replayAgent_ != nullptr;
    // The callback lives inside the model it refers to, so the reference cannot outlast it. The
    // two public callbacks are looked up at each command, with onHostCommand called first.
    model.commandManager.onExecuted = [this, seat, reportsAsHost, &model](const BoardGame::Command::ICommand& command) {
        if (reportsAsHost && onHostCommand) onHostCommand(command);
        if (onAgentCommand) onAgentCommand(seat, model, command);
    };
}

bool AIGamePlayManager::IsFinished() const
{
    // A replay never raises IsGameFinished, so its model is asked whether the finish has been
    // executed.
    if (replayAgent_) return replayAgent_->gameModel->IsGameEnded();
    return IsGameFinished;
}

std::map<int, int> AIGamePlayManager::DroppedReplayMessages() const
{
    // The cast holds because SetupReplay is the only place that sets this pointer, and it creates
    // a SilentNetworkModel. A live match gives an empty map.
    return replayNetwork_ ? static_cast<SilentNetworkModel*>(replayNetwork_)->dropped : std::map<int, int>{};
}

Platform::Routine AIGamePlayManager::HandleCommands(BoardGame::Logic::SingleAgentGameplayController& agent)
{
    // Each agent's invoker feeds its command queue once a frame; this routine ends all agents'
    // work in the frame the match is finished.
    (void)agent;
    while (true) {
        co_await Platform::NextFrame{};
        if (IsGameFinished) {
            // This routine belongs to the manager and is among those being stopped, so it returns
            // straight away.
            StopAllRoutines();
            co_return;
        }
    }
}

// Runs when the match finishes and again from the destructor, so it has to cope with agents that
// are missing or already unbound.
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

int AIGamePlayManager::StatsSent() const
{
    int sent = 0;
    for (const auto* model : Models())
        if (model->Rules() && model->Rules()->HasSentMatchResults()) ++sent;
    return sent;
}

// Lets teardown and counting treat a live match and a replay alike; live models come in seat
// order.
std::vector<BoardGame::Logic::GameModel*> AIGamePlayManager::Models() const
{
    std::vector<BoardGame::Logic::GameModel*> models;
    if (multipleAgent)
        for (const auto& agent : multipleAgent->agents)
            if (agent) models.push_back(agent->gameModel.get());
    if (replayAgent_) models.push_back(replayAgent_->gameModel.get());
    return models;
}

// Valid only after Setup or SetupReplay, since one of the two kinds of agent must exist.
BoardGame::Logic::GameModel& AIGamePlayManager::HostModel() const
{
    return replayAgent_ ? *replayAgent_->gameModel : *multipleAgent->GetAgent(0)->gameModel;
}

std::string AIGamePlayManager::StatsRecord() const
{
    if (replayAgent_) return {};
    // Returns the first record in seat order and passes over messages with other opcodes.
    for (const auto& r : results_)
        for (const auto& sent : r.sent)
            if (sent.opCode == BoardGame::Logic::MatchStatsDataController::MatchStatsOpCode) return sent.text;
    // The policy-card host keeps the record on its model.
    const auto& stored = HostModel().matchStatsData;
    return stored.is_null() || stored.empty() ? std::string() : stored.dump();
}

}  // namespace EssentialServices::Network
