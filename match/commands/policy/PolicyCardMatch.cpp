/*
 * Assembles one agent's policy-card game on a GameModel and takes it apart again. The constructor
 * registers the match as the model's rules, builds the controllers from the game data or from
 * defaults, and links them by raw pointers and callbacks that share the model's state. The model
 * therefore has to outlive the match, and the destructor cuts those links in a fixed order. The
 * remaining methods answer questions about players, presidents and timers from that shared state,
 * or pass requests on to the chat and the statistics sender.
 */
#include "match/commands/policy/PolicyCardMatch.h"

#include "match/engine/MatchServices.h"

#include <algorithm>

#include "match/commands/policy/BoardActionCommandManager.h"
#include "match/commands/policy/PolicyCardFlow.h"
#include "match/engine/AgentCommandRouter.h"
#include "match/engine/GameLogicDataManager.h"
#include "match/engine/MatchNetworkModelBase.h"
#include "match/ports/ICommonPort.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Platform::Debug;

namespace {

const TimersConfig& DefaultTimers()
{
    // Static, so the reference handed out stays valid after the call.
    static const TimersConfig timers;
    return timers;
}

}  // namespace

PolicyCardMatch::PolicyCardMatch(GameModel& gameModel, PolicyCardSettings values)
    : model(gameModel), settings(std::move(values))
{
    model.BindRules(this);
    auto* stateManager = &model.gameStateDataManager;
    states.RegisterWith(model);

    // Each config keeps its defaults unless the game data has its entry: data holding just a
    // DeckConfig still leaves the rotation and voice settings at their defaults.
    DeckConfig deckConfig;
    NextPresidentConfig presidentConfig;
    VoiceChatTimeConfig voiceConfig;
    if (settings.logicData) {
        if (auto c = settings.logicData->GetGameData<DeckConfig>()) deckConfig = *c;
        if (auto c = settings.logicData->GetGameData<NextPresidentConfig>()) presidentConfig = *c;
        if (auto c = settings.logicData->GetGameData<VoiceChatTimeConfig>()) voiceConfig = *c;
        chaos = std::make_unique<GameChaosController>(*settings.logicData, stateManager);
    } else {
        Debug::LogWarning("[PolicyCardMatch] no game data; default deck, chaos and rotation settings");
        chaos = std::make_unique<GameChaosController>(GameChaosConfig{}, stateManager);
    }
    deck = GetDeckController(deckConfig, model.deckModel, stateManager);
    nextPresident = GetNextPresidentManager(presidentConfig, stateManager);
    nextPresident->SetGameModel(model);
    // The local id is read once here, so the player controller must already know it when the match
    // is constructed.
    voiceQueue = std::make_shared<QueueBaseVoiceChatPriorityProviderService>(LocalId(), stateManager);
    voiceQueue->SetConfig(voiceConfig);

    logic = std::make_unique<Kovra::GameLogicController>(model);
    logic->Setup(*model.roleSelector, *model.playerController, model);
    // These callbacks capture the match and look up chaos and deck at call time, so they must not
    // run once the match is destroyed.
    logic->isRadicalWon = [this] { return states.radicalInfo.isRadicalWon; };
    logic->incrementChaos = [this] { chaos->IncrementChaos(); };
    logic->failedGovernments = [this] { return chaos->GetChaosInfo().currentChaos; };
    logic->drawCardFromDeck = [this] { return deck->DrawCard(); };
    // Without a common port nothing would call finish later, so it runs at once and the game logic
    // can go on.
    logic->announceElectionSucceeded = [this](std::function<void()> finish, bool special) {
        if (model.commonPort)
            model.commonPort->AnnounceElectionSucceeded(std::move(finish), special);
        else if (finish)
            finish();
    };
    logic->announceElectionFailed = [this](int failed, std::function<void()> finish, bool special) {
        if (model.commonPort)
            model.commonPort->AnnounceElectionFailed(failed, std::move(finish), special);
        else if (finish)
            finish();
    };

    boardActions = std::make_unique<BoardActionCommandManager>(model);
    strategy = std::make_unique<StrategyActionManager>(model);
    // The flow keeps a reference to this match, and the finish manager below takes a raw pointer
    // to the flow, so the flow has to exist first.
    flow = std::make_unique<PolicyCardFlow>(*this);
    flow->Bind();
    if (settings.logicData) {
        chatActivation = std::make_unique<ChatActivationEvaluator>(
            ChatActivationValidatorFactory::FromLogicData(*settings.logicData, model));
    } else {
        chatActivation = std::make_unique<ChatActivationEvaluator>(
            std::make_shared<ChatActivationValidatorFactory>(ChatActivationValidatorConfigRepository{}, model));
    }
    finishConversations = std::make_unique<FinishConversationsManager>();
    finishConversations->SetupGameModel(model);
    finishConversations->SetFinishFlow(flow.get());
    stateChecker = std::make_unique<GameStateDataChecker>(&model.gameStateDataManager);
    // Host status is asked through a callback rather than stored, so a client that takes over as
    // host is recognised.
    statsSender = std::make_unique<MatchStatsDataController>(model.matchNetworkModel, [this] { return IsHost(); });
}

bool PolicyCardMatch::SendMatchResults()
{
    if (!IsHost() || !statsSender) return false;
    Debug::Log("Sending Results To Server...");
    return statsSender->SendMatchResults(model.matchStatsData);
}

PolicyCardMatch::~PolicyCardMatch()
{
    // The manager outlives the flow reset on the next line, so its raw pointer is cleared first.
    if (finishConversations) finishConversations->SetFinishFlow(nullptr);
    // The flow goes before the controllers it works with.
    flow.reset();
    // Clears the provider if it is still this match's queue; one installed by someone else stays.
    // The comparison needs the queue alive, so it precedes the reset.
    if (model.GetVoicePriorityProvider() == voiceQueue.get()) model.SetUpVoicePriority(nullptr);
    // The controllers unregister their models from the game model's backup on destruction.
    voiceQueue.reset();
    nextPresident.reset();
    deck.reset();
    chaos.reset();
    model.UnbindRules(this);
}

PolicyCardMatch* PolicyCardMatch::Of(const GameModel& gameModel)
{
    IMatchRules* rules = gameModel.Rules();
    // The rule-set tag is what makes the static_cast valid; no rules, or those of another game,
    // give null.
    return rules && rules->RuleSet() == MatchRuleSet::PolicyCard ? static_cast<PolicyCardMatch*>(rules) : nullptr;
}

const Command::PlayerMessageHandlerTable& PolicyCardMatch::MessageHandlers() const { return PolicyCardFlow::MessageHandlers(); }

const TimersConfig& PolicyCardMatch::Timers() const
{
    if (settings.gameConfig && settings.gameConfig->timersConfig) return *settings.gameConfig->timersConfig;
    return DefaultTimers();
}

int PolicyCardMatch::LocalId() const { return model.playerController->localPlayerId; }

bool PolicyCardMatch::IsHost() const
{
    // Without a router the agent counts as a client, so host-only work is skipped.
    return model.agentCommandRouter ? model.agentCommandRouter->IsLocalPlayerHost() : false;
}

bool PolicyCardMatch::IsBot() const { return model.playerController->isBot; }

bool PolicyCardMatch::IsSpectator(int id) const { return model.playerController->spectators.count(id) > 0; }

bool PolicyCardMatch::IsDeserter(int id) const
{
    const auto& ids = states.allDeserterPlayers.deserterPlayerIds;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool PolicyCardMatch::IsOffline(int id) const { return model.playerController->offlinePlayers.Contains(id); }

std::vector<int> PolicyCardMatch::AllPlayerIds() const
{
    std::vector<int> ids;
    for (const auto& player : model.playerController->players) ids.push_back(player->GetUserId());
    return ids;
}

std::vector<int> PolicyCardMatch::OfflineIds() const { return model.playerController->offlinePlayers.Ids(); }

int PolicyCardMatch::ActingPresidentId() const
{
    // A pending special election wins: with 3 as the regular president and 5 specially elected,
    // this returns 5. With no rotation manager the answer is -1.
    if (model.specialElectionModel.HaveSpecialElection()) return model.specialElectionModel.GetPresidentPlayerId();
    return nextPresident ? nextPresident->GetCurrentPresidentId() : -1;
}

int PolicyCardMatch::ActingPresidentIdForCabinet() const
{
    if (model.specialElectionModel.HaveSpecialElection()) return model.specialElectionModel.GetPresidentPlayerId();
    // Falls back to the president recorded in the cabinet, not to the rotation's current one as
    // ActingPresidentId does.
    return model.governmentCabinetModel.presidentId;
}

void PolicyCardMatch::SetChatActive(bool active)
{
    // The request is recorded even when no chat switch exists, so IsChatActive reports the last
    // value asked for.
    chatActive_ = active;
    if (auto* chat = FindMatchChatSwitch()) chat->SetMatchChatActive(active);
}

bool PolicyCardMatch::IsChatActivationAllowed() const { return !chatActivation || chatActivation->IsActivationAllowed(); }

void PolicyCardMatch::SetupFailed(const std::string& reason)
{
    if (IsHost()) {
        Debug::LogError("[PolicyCardMatch] set-up failed: " + reason + "; the match does not start");
        // Set on the host alone: HasSetupFailed stays false on a client, which asks for the host's
        // state instead of ending its game.
        setupFailed_ = true;
        model.SetGameEnded();
        return;
    }
    Debug::LogError("[PolicyCardMatch] set-up failed: " + reason + "; asking the host for its state");
    if (requestHostState)
        requestHostState();
    else
        Debug::LogError("[PolicyCardMatch] no way to ask the host for its state is bound");
}

}  // namespace BoardGame::Logic
