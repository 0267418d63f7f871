#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/ConfigurationManager.h"
#include "match/engine/CommandFlow.h"
#include "tests/ShippedAssets.h"
#include "match/engine/GameLogicDataManager.h"
#include "match/engine/GameStateDataManager.h"
#include "match/rules/ChatActivationEvaluator.h"
#include "match/rules/CustomChatConfigurations.h"
#include "match/rules/FinishConversationsManager.h"
#include "match/rules/GameStateDataChecker.h"
#include "match/rules/PolicyGameStateModels.h"
#include "platform/core/Debug.h"
#include "tests/match/rules/PolicyRulesFixture.h"

using namespace BoardGame::Logic;
using BoardGame::Command::GameStates;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

// The strings are the type names by which the factory picks a validator. A name it does not know
// is logged and skipped.
ChatActivationValidatorConfigRepository AllValidators()
{
    ChatActivationValidatorConfigRepository repository;
    for (const char* type : {"AIAgentChatActivationValidatorConfig", "DeserterPlayersChatActivationValidationConfig",
                             "SpectatorPlayersChatActivationValidatorConfig"})
        repository.validators.push_back({type});
    return repository;
}

// Notes the steps in call order instead of carrying them out. It also implements
// IConversationFinishFlow, which a plain CommandFlow lacks; the policy-card conversation needs
// that interface.
class RecordingFlow : public CommandFlow, public IConversationFinishFlow {
public:
    using CommandFlow::CommandFlow;
    void SendWaitForChangeChancellorCandidate() override { steps.push_back("change chancellor"); }
    void RunBoardActionsOfLastEnactment() override { steps.push_back("board actions"); }
    std::vector<std::string> steps;
};

// One SetMatchId override serves both interfaces, so a single object can be passed to either
// configuration and shows in matchId what arrived last.
struct ChatService : IChatActivationManagementService, IChatCommunicationManagementService {
    void SetMatchId(const std::string& id) override { matchId = id; }
    std::string matchId = "unset";
};

}  // namespace

TEST(ChatActivation, BotsDesertersAndLivingSpectatorsStayMuted)
{
    PolicyRulesTest::SeatedModel seated(5);
    GameModel& model = seated.model;
    PolicyGameStateModels states;
    states.RegisterWith(model);
    // The deserter and spectator lists below are judged against this id, so listing player 3 does
    // not mute anyone here.
    model.playerController->localPlayerId = 2;
    auto factory = std::make_shared<ChatActivationValidatorFactory>(AllValidators(), model);
    ChatActivationEvaluator evaluator(factory);
    ASSERT_EQ(evaluator.ValidatorCount(), 3u);
    EXPECT_TRUE(evaluator.IsActivationAllowed());

    model.playerController->isBot = true;
    EXPECT_FALSE(evaluator.IsActivationAllowed());
    model.playerController->isBot = false;

    // The states object was registered with the model, so a change made here reaches the evaluator
    // without rebuilding it.
    states.allDeserterPlayers.deserterPlayerIds = {2};
    EXPECT_FALSE(evaluator.IsActivationAllowed());
    states.allDeserterPlayers.deserterPlayerIds = {3};
    EXPECT_TRUE(evaluator.IsActivationAllowed());

    // A dead spectator gets the chat once the match has finished, not before.
    model.playerController->spectators.insert(2);
    model.commandChecker.SetGameState(GameStates::Legislation);
    EXPECT_FALSE(evaluator.IsActivationAllowed());
    model.commandChecker.SetGameState(GameStates::Finished);
    EXPECT_TRUE(evaluator.IsActivationAllowed());

    ChatActivationValidatorConfigRepository none;
    ChatActivationEvaluator empty(std::make_shared<ChatActivationValidatorFactory>(none, model));
    // The bot flag would mute the chat if any validator were present, so the result shows that an
    // empty set allows everything.
    model.playerController->isBot = true;
    EXPECT_TRUE(empty.IsActivationAllowed()) << "no validators: always allowed";

    LogCapture log;
    ChatActivationValidatorConfigRepository unknown;
    unknown.validators.push_back({"SomethingElseConfig"});
    EXPECT_TRUE(ChatActivationValidatorFactory(unknown, model).CreateAllValidators().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown validator"));
}

TEST(ConversationFinish, EachConversationContinuesTheFlowItsOwnWay)
{
    PolicyRulesTest::SeatedModel seated(5);
    auto flow = std::make_unique<RecordingFlow>(seated.model);
    // Taken before the move, as the model owns the flow afterwards. The pointer is valid only
    // until commandFlow is replaced further down, so the recorded steps are compared before that.
    RecordingFlow* recorded = flow.get();
    seated.model.commandFlow = std::move(flow);
    FinishConversationsManager manager;
    ASSERT_EQ(manager.Finishers().size(), 2u);
    EXPECT_EQ(manager.Finishers()[0]->GetConversationState(), ConversationStateEnum::ElectionChancellor);
    manager.SetupGameModel(seated.model);

    manager.HandleGameFlowAfterFinishConversation(ConversationStateEnum::ElectionChancellor);
    manager.HandleGameFlowAfterFinishConversation(ConversationStateEnum::EnactPolicyCard);
    EXPECT_FALSE(manager.Handle(ConversationStateEnum::Null)) << "a Null conversation does not move the flow";
    EXPECT_EQ(recorded->steps, (std::vector<std::string>{"change chancellor", "board actions"}));

    // A flow without the policy-card steps: logged, nothing sent.
    seated.model.commandFlow = std::make_unique<CommandFlow>(seated.model);
    LogCapture log;
    manager.HandleGameFlowAfterFinishConversation(ConversationStateEnum::EnactPolicyCard);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no policy-card steps"));

    // Without SetupGameModel there is no flow to continue, and Handle answers false instead of
    // failing.
    FinishConversationsManager unbound;
    EXPECT_FALSE(unbound.Handle(ConversationStateEnum::ElectionChancellor));
}

TEST(GameStateDataCheckerTest, ComparesFreshBackupsWithTheStoredOne)
{
    PolicyRulesTest::SeatedModel seated(4);
    GameStateDataChecker checker(&seated.model.gameStateDataManager);
    // With no stored backup there is nothing to compare with, and that counts as changed.
    EXPECT_TRUE(checker.IsStateChanged()) << "nothing stored yet";
    // Asking does not store anything. The caller has to pass a fresh backup to UpdateState before
    // the state counts as unchanged again.
    checker.UpdateState(checker.BackupGameData());
    EXPECT_FALSE(checker.IsStateChanged());
    seated.model.zulmekZoneModel.SetZulmekZoneState(true);
    EXPECT_TRUE(checker.IsStateChanged());
    checker.UpdateState(checker.BackupGameData());
    EXPECT_FALSE(checker.IsStateChanged());
}

TEST(CustomChatConfigurationsTest, MatchUuidIsTheIdBeforeTheServerSuffix)
{
    EXPECT_EQ(MatchUuidOf("5f2c-11.nakama-node1"), "5f2c-11");
    EXPECT_EQ(MatchUuidOf("plain-id"), "plain-id");
    // The cut is made at the first ".nakama", so everything after it goes, including a second
    // suffix. An id without the suffix is returned whole.
    EXPECT_EQ(MatchUuidOf("a.nakama.b.nakama"), "a");

    // Shared by the three blocks below, whose order matters: the last one expects the "xyz" left
    // by the second.
    ChatService service;
    {
        LogCapture log;
        CustomChatActivationManagementConfiguration activation([] { return std::string("abc.nakama1"); });
        activation.Configure(service);
        EXPECT_EQ(service.matchId, "abc");
        // The log keeps the full id while the service gets the shortened one.
        EXPECT_TRUE(log.Contains("Match uuid has been set to abc.nakama1 in activation management configuration."));
    }
    {
        LogCapture log;
        CustomChatCommunicationManagementConfiguration communication([] { return std::string("xyz"); });
        communication.Configure(service);
        EXPECT_EQ(service.matchId, "xyz");
        EXPECT_TRUE(log.Contains(" in communication management configuration."));
    }
    {
        // Through the configuration manager, and a failing matchmaker leaves the service alone.
        Foundation::ConfigurationManager manager;
        auto config = std::make_shared<CustomChatActivationManagementConfiguration>(
            []() -> std::string { throw std::runtime_error("not in a match"); });
        config->RegisterSelf(manager);
        LogCapture log;
        // Configure still returns true although the id source throws. The exception ends up in the
        // log and the service keeps its previous id.
        EXPECT_TRUE(manager.Configure<IChatActivationManagementService>(service));
        EXPECT_EQ(service.matchId, "xyz");
        EXPECT_TRUE(log.Contains(LogLevel::Error, "not in a match"));
    }
}

TEST(ChatActivation, ShippedValidatorsReachTheFactoryThroughTheLogicData)
{
    PolicyRulesTest::SeatedModel seated(5);
    std::ifstream file(TestSupport::ShippedAssetsFolder() / "ChatActivationValidatorConfigRepository.json");
    // Stops the test before the parser is given an unreadable stream.
    ASSERT_TRUE(file.good());
    auto shipped = std::make_shared<ChatActivationValidatorConfigRepository>();
    AssetReader reader("ChatActivationValidatorConfigRepository.json");
    ASSERT_TRUE(shipped->Read(Foundation::Json::parse(file), reader)) << reader.Error();
    GameLogicDataManager logicData;
    // The factory finds the repository through the logic data, so it must be registered before
    // FromLogicData is called.
    logicData.RegisterGameData(shipped);
    ChatActivationEvaluator evaluator(ChatActivationValidatorFactory::FromLogicData(logicData, seated.model));
    EXPECT_EQ(evaluator.ValidatorCount(), 3u);
    // A count of three only shows that validators were created; muting a bot shows that they are
    // bound to this model.
    seated.model.playerController->isBot = true;
    EXPECT_FALSE(evaluator.IsActivationAllowed());

    LogCapture log;
    GameLogicDataManager none;
    // Missing configuration still yields a usable factory, just one without validators, and an
    // evaluator without validators allows chat. The logged error is what tells the two situations
    // apart.
    EXPECT_TRUE(ChatActivationValidatorFactory::FromLogicData(none, seated.model)->CreateAllValidators().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no chat validator configuration"));
}
