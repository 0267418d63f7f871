/*
 * Runs the local player's seat in an online match. Setup hooks the socket-close callback and
 * builds a single agent, then takes one of two paths. A new player reports ready and waits for the
 * network's start callback, which builds the scene and, on the host, starts the match. A rejoining
 * player fetches the command history first, builds the scene after a short wait and then announces
 * itself. A lost socket, a failed rejoin and an application pause all leave through
 * ChangeToMetaSceneAndVipeMatchId, which acts once.
 */
#include "net/GamePlayManager.h"

#include "foundation/BasicEventManager.h"
#include "foundation/DataManager.h"
#include "foundation/GameEvents.h"
#include "foundation/ServiceLocator.h"
#include "match/commands/OpCode.h"
#include "match/commands/MatchRules.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/GameLogicDataManager.h"
#include "match/engine/MatchServices.h"
#include "match/ports/SeatPorts.h"
#include "match/ports/TimersManagementService.h"
#include "match/rules/GameScenarioRetriever.h"
#include "net/KovraGameplayEventHandler.h"
#include "net/KovraMetaGameplayPort.h"
#include "net/KovraNakamaModel.h"
#include "net/NakamaManager.h"
#include "net/voice/VoiceChatServices.h"
#include "platform/core/Debug.h"
#include "ui/LoadingOverlay.h"

namespace EssentialServices::Network {

using BoardGame::Logic::MatchRuleSet;
using BoardGame::Logic::RoleRuleSet;
using Platform::Debug;

namespace {
// Opcodes of the two messages sent from here: 142 goes out with an empty body, 198 carries the
// player's logical id as text.
constexpr int kReady = 142;
constexpr int kRejoin = 198;
}  // namespace

// The assets are held by reference and must outlive this object. Setup uses the manager and the
// data holder without a null test, so both must be given.
GamePlayManager::GamePlayManager(const BoardGame::Logic::RulesAssets& assets, MatchRuleSet ruleSet,
                                 std::shared_ptr<NakamaManager> manager,
                                 std::shared_ptr<KovraMetaGameplayDataHolder> dataHolder)
    : assets_(assets), ruleSet_(ruleSet), manager_(std::move(manager)), dataHolder_(std::move(dataHolder))
{
}

// Work that could call back in is stopped first; then the ports are detached while their agent
// still exists, and rules, ports and agent are freed in that order.
GamePlayManager::~GamePlayManager()
{
    *alive_ = false;
    Platform::StopAllRoutines(this);
    // The manager is shared and may live on, so it must not keep a callback into this object.
    if (manager_) manager_->RegisterOnSocketCloseInGameCallback(nullptr);
    if (auto* agent = Agent()) agent->invoker->Bind(nullptr);
    // Ports are only created by InitializeGameScene, which needs an agent, so Agent() is not null
    // here.
    if (ports_) BoardGame::Kovra::Port::Detach(*Agent(), *ports_);
    if (auto* model = Model()) model->DestroyRules();
    buttonSounds_.reset();
    // The screen belongs to ports_, and the router's overlay callback reads this pointer, so it is
    // cleared before the screen is freed.
    localScreen_ = nullptr;
    ports_.reset();
    multipleAgent.reset();
}

// Index 0 is a position in multipleAgent, not a logical id: a player with logical id 3 is still
// found at index 0. Null before InitializeAgent has built the agent.
BoardGame::Logic::SingleAgentGameplayController* GamePlayManager::Agent() const
{
    return multipleAgent ? multipleAgent->GetAgent(0) : nullptr;
}

BoardGame::Logic::GameModel* GamePlayManager::Model() const
{
    auto* agent = Agent();
    return agent ? agent->gameModel.get() : nullptr;
}

// Compared afresh at each call, so the answer follows a change of host id. False while there is no
// agent.
bool GamePlayManager::IsHost() const
{
    auto* agent = Agent();
    return agent && agent->network->GetHostLogicalId() == agent->network->GetLocalLogicalId();
}

// Asks the model whether the match has ended; the IsGameFinished flag that HandleCommands watches
// is separate.
bool GamePlayManager::IsMatchOver() const
{
    auto* model = Model();
    return model && model->IsGameEnded();
}

void GamePlayManager::ChangeToMetaSceneAndVipeMatchId(bool state)
{
    // Several events can ask to leave at nearly the same time. The first one wins and its state is
    // passed on. The flag is set before the callback runs, so a nested request returns here.
    if (leaving_) return;
    leaving_ = true;
    Debug::Log(std::string("[GamePlayManager]: back to the meta scene, wipe match id: ") + (state ? "true" : "false"));
    if (changeToMetaScene) changeToMetaScene(state);
}

void GamePlayManager::Setup()
{
    std::weak_ptr<bool> alive = alive_;
    // Registered before the agent is built, so a socket that closes during the rest of the set-up
    // is handled too.
    manager_->RegisterOnSocketCloseInGameCallback([this, alive](bool state) {
        if (!alive.expired()) ChangeToMetaSceneAndVipeMatchId(state);
    });
    InitializeAgent();
}

// Needs logicData_ and config_, so InitializeAgent fills both beforehand. Players and users come
// from the data holder, not from a table built here.
void GamePlayManager::AttachRuleSet(BoardGame::Logic::GameModel& model)
{
    BoardGame::Logic::MatchRulesSettings settings;
    settings.ruleSet = ruleSet_;
    settings.logicData = logicData_;
    settings.gameConfig = config_;
    settings.players = dataHolder_->GetPlayersData();
    settings.users = dataHolder_->GetUsersSmallData();
    settings.extraSpeechPurchaseLimit = BoardGame::Logic::RegisteredExtraSpeechPurchaseLimit();
    // Read once, at this point, so vetoEnabled has to be set before Setup.
    settings.vetoEnabled = vetoEnabled;
    model.AdoptRules(BoardGame::Logic::MakeMatchRules(model, settings));
}

void GamePlayManager::InitializeAgent()
{
    using namespace BoardGame::Logic;
    // The match's own services beside those the session set up.
    if (!Foundation::ServiceLocator::TryFind<Foundation::BasicEventManager>())
        Foundation::ServiceLocator::Register(std::make_shared<Foundation::BasicEventManager>());
    // Services already in the locator are reused, not registered a second time.
    if (!Foundation::ServiceLocator::TryFind<GameScenarioRetrieverImplementation>())
        Foundation::ServiceLocator::Register(std::make_shared<GameScenarioRetrieverImplementation>());
    if (!Foundation::ServiceLocator::TryFind<BoardGame::Kovra::Featurs::Timer::TimersManagementService>())
        Foundation::ServiceLocator::Register(std::make_shared<BoardGame::Kovra::Featurs::Timer::TimersManagementService>());
    logicData_ = Foundation::ServiceLocator::TryFind<GameLogicDataManager>();
    if (!logicData_) {
        logicData_ = std::make_shared<GameLogicDataManager>();
        Foundation::ServiceLocator::Register(logicData_);
    }
    // Runs on a reused data manager as well, so that it holds this match's assets.
    if (assets_.logic) assets_.logic->Configure(*logicData_);
    config_ = std::make_shared<GameConfig>(
        assets_.ForRuleSet(ruleSet_ == MatchRuleSet::PolicyCard ? RoleRuleSet::PolicyCard : RoleRuleSet::NightAndDay));

    auto& presences = manager_->GetPresenceManager();
    playersCount = presences.GetPlayersInLobbyCount();
    Debug::Log("PlayersCount" + std::to_string(playersCount));
    const int localId = presences.GetThisUserID();
    // Read once and kept, so the agent's status and the path chosen below cannot disagree.
    rejoining_ = dataHolder_->IsUserRejoining();
    const auto agentType = rejoining_ ? BoardGame::Logic::AgentStatus::Rejoined : BoardGame::Logic::AgentStatus::Joined;
    auto* manager = manager_.get();
    // The factory is static and captures a bare manager pointer. It is set only around the
    // constructor call and cleared right after, so no later controller can pick it up.
    MultipleAgentGameplayController::onlineNetworkModelFactory = [manager](int id) {
        auto model = std::make_unique<KovraNakamaModel>(manager, false);
        model->SetLocalLogicalId(id);
        return std::unique_ptr<MatchStateNetworkModel>(std::move(model));
    };
    multipleAgent = std::make_unique<MultipleAgentGameplayController>(playersCount, localId, agentType, ruleSet_);
    MultipleAgentGameplayController::onlineNetworkModelFactory = nullptr;
    Debug::Log("My logical id is: " + std::to_string(localId) + " and my type is: " +
               AgentStatusName(presences.GetThisUserAgentStatus()));
    auto* agent = Agent();
    // The session's voice service, when a provider is enabled: the flow creates and joins the
    // match's room through it.
    voice_ = Foundation::ServiceLocator::TryFind<IVoiceChatService>();
    // The flow gets a bare pointer, while voice_ keeps the service alive for as long as this
    // object holds it. Null when no voice service is registered.
    agent->gameModel->commandFlow->voiceSystem = voice_.get();
    agent->network->SetHostLogicalId(presences.GetHostId());
    // A person at the screen chats; the bot ports do not.
    agent->gameModel->playerController->isBot = !screenForLocalSeat_;
    AttachRuleSet(*agent->gameModel);
    std::weak_ptr<bool> alive = alive_;
    agent->gameModel->commandManager.onExecuted = [this, alive](const BoardGame::Command::ICommand& command) {
        if (!alive.expired() && onCommand) onCommand(command);
    };
    // A rejoin whose game data does not apply would wait in pending mode for ever.
    agent->invoker->onResyncNeeded = [this, alive](BoardGame::Command::OpCode op) {
        if (alive.expired()) return;
        auto* model = Model();
        // Only game data that fails while the model is still pending ends the rejoin. Other resync
        // requests are ignored here.
        if (op == BoardGame::Command::OpCode::SendGameData && model && model->IsInPendingMode()) {
            Debug::LogError("[GamePlayManager]: the game data of the rejoin did not apply; the rejoin failed");
            ChangeToMetaSceneAndVipeMatchId(false);
        }
    };

    if (rejoining_) {
        RejoinSetup();
    } else {
        NewPlayerSetup();
    }
    Platform::StartRoutine(this, HandleCommands(*agent));
}

void GamePlayManager::NewPlayerSetup()
{
    std::weak_ptr<bool> alive = alive_;
    auto* network = Agent()->network.get();
    if (dynamic_cast<KovraNakamaModel*>(network)) {
        // Both callbacks are in place before the ready message below goes out, so a quick answer
        // cannot be missed.
        network->RegisterOnStartCallback([this, alive] {
            if (!alive.expired()) FirstCommandStep();
        });
        network->RegisterOnReadyToExecuteCallback([this, alive] {
            if (!alive.expired()) Agent()->invoker->SetReadyToExecute();
        });
    }
    manager_->SendMessage_AsMatchState(kReady, "");
    sentReady_ = true;
    Debug::Log("Sent Ready Match State");
}

// The ports must be attached before any command can run, so the scene comes first, then the
// invoker, then the host's start, and only then is execution released.
void GamePlayManager::FirstCommandStep()
{
    auto* agent = Agent();
    if (!sceneBuilt_) InitializeGameScene(*multipleAgent);
    auto& model = *agent->gameModel;
    model.SetCommandInvoker(agent->invoker.get());
    // Only the host starts the match; the other players run the commands that reach them over the
    // network.
    if (IsHost()) {
        model.StartMatch(agent->invoker.get());
        Debug::Log("I am the host");
    }
    agent->invoker->SetReadyToExecute();
    // The match's entry fee, for the analytics.
    using namespace Features::Global::MicroEvents;
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) {
        auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
        // Without a data manager the event is still sent, with a cost of 0.
        const auto cost = data ? data->GetFieldOfType<Foundation::DataFields::NormalMatchEntryCost>().value : 0;
        events->Propagate(ResourceChangedEvent(GAResourceFlowType::Sink, ResourceCurrencyType::Coin, float(cost),
                                               "Game Start", "Game Start"),
                          this);
    }
}

void GamePlayManager::RejoinSetup()
{
    std::weak_ptr<bool> alive = alive_;
    auto* agent = Agent();
    // Execution stays closed until the network reports ready; fetching and decoding the history
    // does not open it.
    agent->network->RegisterOnReadyToExecuteCallback([this, alive] {
        if (!alive.expired()) Agent()->invoker->SetReadyToExecute();
    });
    Debug::Log("Is In Rejoin");
    manager_->GetMatchmaker().SetMatchMakingStatus(NakamaMatchmakingStatus::Done);
    // Bound before the history is requested, so the decoded commands have an invoker to go to.
    agent->gameModel->SetCommandInvoker(agent->invoker.get());
    manager_->GetCommandHistoryFromServer([this, alive](Platform::Result<std::vector<std::string>> history) {
        if (alive.expired()) return;
        // A failed fetch is only logged. The rejoin goes on without history, and the announcement
        // in WaitABit is still sent.
        if (history.IsOk()) {
            Agent()->router->DecodeHistoryCommand(history.Value());
        } else {
            Debug::LogWarning("Command History Received From Server Is Null");
        }
        Debug::Log("Command History Received");
        Platform::StartRoutine(this, WaitABit());
    });
}

// Owned by this object, so the destructor cancels a wait that is still pending.
Platform::Routine GamePlayManager::WaitABit()
{
    co_await Platform::WaitForSeconds(0.25);
    if (!sceneBuilt_) InitializeGameScene(*multipleAgent);
    const int localId = Agent()->PlayerId();
    Debug::Log("[ WaitABit ] : " + std::to_string(localId));
    // Sent only once the scene exists, so whatever comes in reply finds the ports attached.
    // Logical id 3 is sent as "3".
    manager_->SendMessage_AsMatchState(kRejoin, std::to_string(localId));
    ++sent198_;
}

// Must come before Setup: InitializeAgent reads the flag to decide whether the player counts as a
// bot, and InitializeGameScene reads both values.
void GamePlayManager::UseScreenForLocalSeat(uint64_t visualSeed)
{
    screenForLocalSeat_ = true;
    visualSeed_ = visualSeed;
}

void GamePlayManager::InitializeGameScene(BoardGame::Logic::MultipleAgentGameplayController& agents)
{
    // The seat's ports (the bot's unless a factory was given) also take the router's host
    // callbacks.
    auto* agent = agents.GetAgent(0);
    if (screenForLocalSeat_) {
        BoardGame::Kovra::Port::ScreenSeatPorts::Setup setup;
        setup.gameConfig = config_;
        setup.uiConfigs = assets_.ui.get();
        setup.seats = playersCount;
        setup.visualSeed = visualSeed_;
        setup.audioClips = assets_.audioClips;
        // Takes the place of any factory set by the caller, and fills localScreen_ when the ports
        // are made below.
        portsFactory = BoardGame::Kovra::Port::ScreenPortsFactory(setup, &localScreen_);
    }
    // Shown until the first command arrives and is decoded.
    if (auto overlay = LoadingOverlay::Find()) {
        overlay->StopShowingLoadingOverlay();
        overlay->StartShowingLoadingOverlay(LoadingOverlayMessages::GettingGameDataFromServerInProgress);
    }
    // Set before the screen exists. That works because localScreen_ is read when the callback
    // runs, not when it is created.
    agent->router->stopLoadingOverlay = [this] {
        if (auto overlay = LoadingOverlay::Find()) overlay->StopShowingLoadingOverlay();
        if (localScreen_) localScreen_->HideLoadingOverlay();
    };
    BoardGame::Kovra::Port::SeatPortsRequest request;
    // The seat is the player's logical id, not the agent's index 0.
    request.seat = agent->PlayerId();
    request.localPlayer = true;
    request.behaviours = assets_.logic ? assets_.logic->aiBehaviorRepository.get() : nullptr;
    request.timers = config_->timersConfig ? *config_->timersConfig : BoardGame::Logic::TimersConfig{};
    ports_ = portsFactory(request);
    BoardGame::Kovra::Port::Attach(*agent, *ports_);
    // Set after the ports are attached; the callers test it so that the scene is built only once,
    // whichever path gets here.
    sceneBuilt_ = true;
    if (localScreen_) {
        buttonSounds_ = std::make_shared<KovraGameplayEventHandler>();
        buttonSounds_->Start();
    }
    // Called last, so a listener finds the ports, screen and button sounds ready.
    if (onSceneBuilt) onSceneBuilt();
}

Platform::Routine GamePlayManager::HandleCommands(BoardGame::Logic::SingleAgentGameplayController& agent)
{
    // The invoker feeds the command queue once a frame; this routine ends the work once the
    // match is declared finished.
    (void)agent;
    while (true) {
        co_await Platform::NextFrame{};
        if (IsGameFinished) {
            // The invoker is unbound first, so no more commands are fed to the model; then this
            // object's routines, this one included, are stopped.
            if (auto* a = Agent()) a->invoker->Bind(nullptr);
            Platform::StopAllRoutines(this);
            co_return;
        }
    }
}

// Timers stop before the session goes down. If closing the socket already triggers the close
// callback, that call decides the state, and the last line here does nothing.
void GamePlayManager::OnApplicationPause()
{
    Debug::Log("On Application paused");
    PauseTimers();
    manager_->KillTheSession();
    // The cast gives null both when no service is registered and when it is of another kind, and
    // the step is then skipped.
    if (auto voice = std::dynamic_pointer_cast<VoiceChatServiceBase>(Foundation::ServiceLocator::TryFind<IVoiceChatService>())) voice->KillSession();
    ChangeToMetaSceneAndVipeMatchId(false);
}

void GamePlayManager::PauseTimers()
{
    // The countdowns stop with the application and are not resumed: the match is left for the
    // meta scene, and a running one must not fire a time-out on the way.
    using BoardGame::Kovra::Featurs::Timer::TimersManagementService;
    // Covers every registered timer service, since more than one can be in the locator.
    for (const auto& timers : Foundation::ServiceLocator::FindAll<TimersManagementService>()) timers->OnApplicationPause(true);
    // There are no ports before the scene is built, and a pause can arrive that early.
    if (ports_) ports_->OnApplicationPause();
}

}  // namespace EssentialServices::Network
