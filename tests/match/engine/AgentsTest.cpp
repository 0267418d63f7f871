/*
 * Runs a host agent and a client agent in one process and follows commands from the host's flow
 * through the router and the network into each agent's queue. The fixture seats two players on
 * both models, and the tests move time on by ticking the main loop, which runs one command per
 * agent and frame. Around that path the tests cover rejoining, damaged or foreign records,
 * statistics, a change of host and commands that throw. The loop, the service registry, the clock
 * and the controller's factories are shared by the whole process, so whatever a test or the
 * fixture changes there is put back before the next test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/ApplicationSeams.h"
#include "match/commands/CommandRegistry.h"
#include "match/commands/MatchSetupCommandData.h"
#include "match/commands/PlayerMessageCommandData.h"
#include "match/engine/CommandFactory.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/GameplayControllers.h"
#include "match/engine/SendGameDataCommand.h"
#include "match/ports/AICommonPort.h"
#include "match/screen/MainGamePresenterManager.h"
#include "match/rules/MatchStatsData.h"
#include "tests/match/engine/EngineTestCommands.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/UtcClock.h"

using namespace BoardGame::Logic;
using BoardGame::Command::OpCode;
using Platform::Loop;

namespace {

// User ids equal the position, so seat 0 is the host's player and seat 1 the client's in the tests
// below.
std::vector<PlayerData> Seats(int count)
{
    std::vector<PlayerData> seats;
    for (int i = 0; i < count; ++i) {
        PlayerData p;
        p.playerName = "p" + std::to_string(i);
        p.userId = i;
        seats.push_back(p);
    }
    return seats;
}

// A seat's common port that notes the screen restores it is asked for.
struct RestoreRecorder : BoardGame::Kovra::Port::AICommonPort {
    using AICommonPort::AICommonPort;
    // Notes what it is given and then passes the call on unchanged, so the ordinary restore still
    // takes place.
    void RestoreGameScreen(BoardGame::Logic::GameModel& model, int myId, const GameData& data, BoardGame::Command::GameStates state,
                           BoardGame::Kovra::Port::Action done, BoardGame::Kovra::Port::ReactAction react,
                           BoardGame::Kovra::Port::ChallengeAction request, BoardGame::Kovra::Port::ChallengeAction accept,
                           BoardGame::Kovra::Port::EmoteAction emote, BoardGame::Kovra::Port::SpectatorsRoleQuery roles,
                           BoardGame::Kovra::Port::LastInquiryDateQuery inquiry, BoardGame::Kovra::Port::Action kill,
                           const std::vector<PlayerData>& players, int president, int chancellor,
                           BoardGame::Kovra::Port::Action reserve, BoardGame::Kovra::Port::RechargeAction recharge,
                           BoardGame::Kovra::Port::Action cancel, const BoardGame::Kovra::Port::VoiceEntryMap& voices,
                           bool zulmekKnows) override
    {
        ++restores;
        restoredId = myId;
        restoredState = state;
        restoredSeats = players.size();
        restoredPresident = president;
        // An empty query is recorded as no roles instead of being called.
        outOfGameRoles = roles ? roles() : std::vector<RoleList>{};
        hasKillRequest = static_cast<bool>(kill);
        AICommonPort::RestoreGameScreen(model, myId, data, state, done, react, request, accept, emote, roles, inquiry,
                                        kill, players, president, chancellor, reserve, recharge, cancel, voices,
                                        zulmekKnows);
    }
    // The president starts at -2 because -1 is already in use for an empty post; a restore that
    // passes -1 can still be told from no restore.
    int restores = 0, restoredId = -1, restoredPresident = -2;
    size_t restoredSeats = 0;
    BoardGame::Command::GameStates restoredState = BoardGame::Command::GameStates::NotStarted;
    std::vector<RoleList> outOfGameRoles;
    bool hasKillRequest = false;
};

struct TwoAgents : ::testing::Test {
    void SetUp() override
    {
        // The loop is shared by the process, so work left by an earlier test would otherwise run
        // in this one.
        Loop::Main().Reset();
        match = std::make_unique<MultipleAgentGameplayController>(2, true, MatchRuleSet::PolicyCard);
        host = match->GetAgent(0);
        client = match->GetAgent(1);
        // Both models get the same seats and the same role order. The tests that compare them need
        // that common start.
        for (auto* agent : {host, client}) {
            agent->gameModel->SetPlayers(Seats(2));
            agent->gameModel->roleSelector->SetShuffledRoles({RoleList::Liberal, RoleList::Zulmek});
            ASSERT_TRUE(agent->gameModel->playerController->AssignRoles(0));
        }
    }
    void TearDown() override
    {
        // The agents go first and the loop is cleared after them, so nothing they queued can run
        // once they are gone.
        match.reset();
        Loop::Main().Reset();
    }
    void Frames(int n)
    {
        // A tick stands for a thirtieth of a second, so 30 frames make one second of match time.
        for (int i = 0; i < n; ++i) Loop::Main().Tick(1.0 / 30);
    }
    bool SendEmpty()
    {
        // The numbers come from the host's flow and must be fetched anew for each command, as they
        // place it in the common sequence.
        auto n = host->gameModel->commandFlow->NextNumbers();
        return host->gameModel->commandFlow->SendCommandToAll(
            std::make_shared<BoardGame::Command::EmptyCommand>(n.commandNumber, n.dayNumber, n.receiveCommandNumber,
                                                               host->gameModel.get()));
    }

    std::unique_ptr<MultipleAgentGameplayController> match;
    // Both pointers are borrowed from match, which owns the agents, and are of no use after
    // TearDown.
    SingleAgentGameplayController* host = nullptr;
    SingleAgentGameplayController* client = nullptr;
};

TEST_F(TwoAgents, EveryAgentHasItsOwnMachineryAndCommandsRunOnBoth)
{
    EXPECT_TRUE(host->IsHost());
    EXPECT_FALSE(client->IsHost());
    EXPECT_NE(&host->GetCommandManager(), &client->GetCommandManager());
    EXPECT_NE(&host->gameModel->gameStateDataManager, &client->gameModel->gameStateDataManager);
    EXPECT_TRUE(client->gameModel->playerController->isBot);
    EXPECT_EQ(match->GetClientAgents(), (std::vector<SingleAgentGameplayController*>{client}));

    int steps = 0;
    // Counts the steps the host's flow takes after a finished command. The two commands below give
    // two calls.
    host->gameModel->commandFlow->nextStepHandler = [&](BoardGame::Command::ICommand&) { ++steps; };
    ASSERT_TRUE(SendEmpty());
    ASSERT_TRUE(SendEmpty());
    EXPECT_EQ(host->GetCommandManager().QueuedCount(), 2u) << "the host's own copies reach its queue once";
    EXPECT_EQ(client->GetCommandManager().QueuedCount(), 2u);
    EXPECT_EQ(client->GetCommandManager().recieveCommandNumber, 2);
    // Each agent works through its own queue in the same tick, so after two frames both have run
    // both commands.
    Frames(1);
    EXPECT_EQ(host->GetCommandManager().GetHistory().size(), 1u) << "one command per frame";
    Frames(1);
    EXPECT_EQ(client->GetCommandManager().GetHistory().size(), 2u);
    EXPECT_EQ(steps, 2) << "the host's flow continues from each finished command";
}

TEST_F(TwoAgents, RejoinedPlayerGetsTheStateAndTheBackupsAgree)
{
    auto& hm = *host->gameModel;
    // The host's state is written straight into its model and not sent as commands. The client can
    // therefore learn of it only through the game data.
    hm.deckModel.storageCards = {FascistCardModel(0), LiberalCardModel(1), FascistCardModel(2)};
    hm.boardsModel.boards[PartyType::Liberal] = GameBoard(5, PartyType::Liberal, {}, 0);
    hm.boardsModel.boards[PartyType::Liberal].AddPolicy(LiberalCardModel(9));
    hm.electionRoundCounterModel.SetRoundCounter(3);
    hm.governmentCabinetModel.presidentId = 1;
    hm.commandChecker.SetGameState(BoardGame::Command::GameStates::Nomination);
    hm.playerController->SetSpectatorState(0);

    auto& cm = *client->gameModel;
    BoardGame::Kovra::Screen::MainGamePresenterManager presenter(nullptr, TimersConfig{});
    RestoreRecorder port(presenter, nullptr);
    // The port is a local object while the model belongs to the fixture, so the ports are taken
    // off again at the end of the test.
    cm.SetPorts(&port, nullptr, nullptr);
    int deckRedraws = 0, boardRefreshes = 0;
    // These callbacks are set before the restore. The restore has to fill the existing objects,
    // because replacing them would lose the redraw hooks of the screen.
    DeckModel* liveDeck = &cm.deckModel;
    cm.deckModel.UpdateUi = [&] { ++deckRedraws; };
    cm.boardsModel.onRefresh = [&] { ++boardRefreshes; };
    cm.StartPendingMode();

    // Sent while the client is pending, so it is parked there. The game data made later already
    // includes its effect, and running it as well would apply it twice.
    ASSERT_TRUE(SendEmpty());  // reaches the rejoiner before its data, which already holds it
    // Announces that seat 1 is back. That alone does not start the transfer; the player's own
    // request does.
    host->network->NotifyRejoinForHost(1);
    Frames(4);
    EXPECT_TRUE(cm.IsInPendingMode()) << "back in the table, not yet asking: not served";
    // The network names no sender here, so the player's id comes from the text, \"1\". The host
    // keeps that id until the data has been sent.
    host->router->OnMessage(199, "1", EssentialServices::Network::kUnknownSender);  // his rejoin request
    EXPECT_TRUE(host->router->HasLogicalId(1));
    Frames(4);

    EXPECT_FALSE(host->router->HasLogicalId(1)) << "served";
    EXPECT_FALSE(cm.IsInPendingMode());
    // The seat's screen is restored once, from the applied data.
    EXPECT_EQ(port.restores, 1);
    EXPECT_EQ(port.restoredId, 1);
    EXPECT_EQ(port.restoredState, BoardGame::Command::GameStates::Nomination);
    EXPECT_EQ(port.restoredSeats, 2u);
    EXPECT_EQ(port.restoredPresident, 1);
    EXPECT_TRUE(port.hasKillRequest);
    ASSERT_EQ(cm.commandManager.GetHistory().size(), 1u) << "the parked older command is not run twice";
    EXPECT_EQ(cm.commandManager.GetHistory()[0]->GetOpCode(), OpCode::SendGameData);
    EXPECT_EQ(cm.commandManager.QueuedCount(), 0u);
    // A command sent after the data is not covered by it, so it has to run as usual.
    ASSERT_TRUE(SendEmpty());
    Frames(2);
    ASSERT_EQ(cm.commandManager.GetHistory().size(), 2u);
    EXPECT_EQ(cm.commandManager.GetHistory()[1]->GetOpCode(), OpCode::EmptyCommand) << "live commands run on";

    // Equal backups show that the client rebuilt the host's state. The checks after it name single
    // values, such as day 3 from the round counter, to make a mismatch easier to place.
    EXPECT_EQ(cm.gameStateDataManager.BackupAllData(), hm.gameStateDataManager.BackupAllData());
    EXPECT_EQ(cm.GetDayCounter(), 3);
    EXPECT_EQ(cm.commandChecker.GetGameState(), BoardGame::Command::GameStates::Nomination);
    EXPECT_FALSE(cm.playerController->IsPlayerInGame(0));
    EXPECT_EQ(cm.playerController->GetRoleTypeOfPlayer(1), RoleList::Zulmek);
    EXPECT_EQ(&cm.deckModel, liveDeck);
    ASSERT_TRUE(cm.deckModel.UpdateUi);
    // Called by hand to prove that the hooks still lead to the counters of this test.
    cm.deckModel.UpdateUi();
    cm.boardsModel.SetRefreshRequested(true);
    EXPECT_EQ(deckRedraws, 1);
    EXPECT_EQ(boardRefreshes, 1);

    // Restoring a model from its own backup must change nothing, so the second text has to equal
    // the first.
    const std::string once = cm.gameStateDataManager.BackupAllData();
    ASSERT_TRUE(cm.gameStateDataManager.RestoreAllData(once));
    EXPECT_EQ(cm.gameStateDataManager.BackupAllData(), once);
    cm.SetPorts(nullptr, nullptr, nullptr);
}

TEST_F(TwoAgents, PendingModeEndsOnlyWithTheRejoinersOwnSoundGameData)
{
    Platform::LogCapture log;
    auto& cm = *client->gameModel;
    cm.StartPendingMode();
    // Counts wallet requests. It is registered before any copy is sent and removed before the test
    // ends, because the service registry outlives the test.
    auto wallet = std::make_shared<Foundation::MockedWalletDataGetterRequestService>();
    Foundation::ServiceLocator::Register(wallet);
    std::vector<OpCode> failures;  // the session's hook that turns a refused copy into a failed rejoin
    client->invoker->onResyncNeeded = [&](OpCode op) { failures.push_back(op); };
    auto& flow = *host->gameModel->commandFlow;
    // Delivery and address are kept apart: the copy always goes to player 1, while addressedTo is
    // what the record says. That makes it possible to hand him a copy meant for player 0.
    auto send = [&](int addressedTo, bool corrupt) {
        auto n = flow.NextNumbers();
        auto command = BoardGame::Command::SendGameDataCommand::Build(*host->gameModel, n.commandNumber, n.dayNumber,
                                                                      n.receiveCommandNumber, addressedTo);
        // Keeps the first four characters and up to ten more, so what is left is a stump that
        // cannot be restored.
        if (corrupt) command->data.gameData = "H4sI" + command->data.gameData.substr(4, 10);
        flow.SendCommandToOnePlayer(command, 1);
    };
    ASSERT_TRUE(SendEmpty());
    send(0, false);  // another player's copy, delivered here all the same
    send(1, true);   // this player's, damaged on the way
    Frames(5);
    // Neither copy ends the waiting: the first is for someone else and the second cannot be read.
    // The live command stays parked, since without the data there is no state to run it on.
    EXPECT_TRUE(cm.IsInPendingMode());
    EXPECT_EQ(cm.commandManager.QueuedCount(), 1u) << "the live command stays parked";
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "still waiting for a sound copy"));
    EXPECT_EQ(failures, std::vector<OpCode>{OpCode::SendGameData}) << "only this player's damaged copy is reported";

    // The sound copy ends the waiting. It was made after the parked command, so that one is
    // dropped instead of being run.
    send(1, false);
    Frames(3);
    EXPECT_EQ(failures.size(), 1u);
    // Three copies arrived and two were addressed to this player, the damaged one and the sound
    // one.
    EXPECT_EQ(wallet->requests, 2) << "each copy addressed here refreshes the wallet, another player's does not";
    Foundation::ServiceLocator::UnRegisterInstance(wallet.get());
    EXPECT_FALSE(cm.IsInPendingMode());
    EXPECT_TRUE(cm.commandManager.IsIdle());
    EXPECT_EQ(cm.commandManager.GetHistory().back()->GetOpCode(), OpCode::SendGameData);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Log, "1 parked commands already in the data dropped"));
    EXPECT_EQ(cm.commandManager.recieveCommandNumber, host->GetCommandManager().recieveCommandNumber)
        << "game data for one player leaves the shared numbering alone";
}

TEST_F(TwoAgents, HistoryDecoderQueuesSoundRecordsAndDropsTheRest)
{
    Platform::LogCapture log;
    BoardGame::Command::EmptyCommand good(4, 1, 3, host->gameModel.get());
    const std::string text = good.ToString();
    // Nine entries, of which the first and the last are sound. The seven between them are empty,
    // cut short, an array, without an opcode, with opcode 300 or 40, or with text where a number
    // belongs.
    const std::vector<std::string> history = {
        text,
        "",
        "{\"opCode\":44",
        "[44]",
        "{\"commandTimer\":0,\"commandNumber\":5,\"dayNumber\":1,\"receiveCommandNumber\":0}",  // no opcode
        "{\"commandTimer\":0,\"commandNumber\":5,\"opCode\":300,\"dayNumber\":1,\"receiveCommandNumber\":0}",
        "{\"commandTimer\":0,\"commandNumber\":5,\"opCode\":40,\"dayNumber\":1,\"receiveCommandNumber\":0}",
        "{\"commandTimer\":\"x\",\"commandNumber\":5,\"opCode\":44,\"dayNumber\":1,\"receiveCommandNumber\":0}",
        text,
    };
    // A bad entry is skipped and does not stop the decoding, as the last entry shows. The result
    // counts the queued commands, and a repeated record is queued again.
    EXPECT_EQ(client->router->DecodeHistoryCommand(history), 2);
    EXPECT_EQ(client->GetCommandManager().QueuedCount(), 2u);
    EXPECT_EQ(client->GetCommandManager().recieveCommandNumber, 4);
    EXPECT_GE(log.Count(Platform::LogLevel::Error), 7u);
}

TEST_F(TwoAgents, OnlyTheHostSendsTheMatchStatistics)
{
    Platform::LogCapture log;
    Json stats = Json::object();
    BoardGame::Logic::MatchStatsData record;
    record.winner_side = 1;
    record.ToJson(stats);
    // Both agents hold the same record, so the different answers come from their part in the match
    // and not from missing data.
    client->gameModel->matchStatsData = stats;
    host->gameModel->matchStatsData = stats;
    EXPECT_FALSE(client->gameModel->SendMatchResults());
    EXPECT_TRUE(host->gameModel->SendMatchResults());
    // The second call is refused because the first one has already been made for this match.
    EXPECT_FALSE(host->gameModel->SendMatchResults()) << "once a match";
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Log, "Sending Results To Server..."));
}

TEST(OnlineAgent, InstallersRunInOrderAndARejoiningSeatStartsPending)
{
    using Controller = MultipleAgentGameplayController;
    std::vector<std::string> order;
    // Puts the offline network model in place of an online one, so the controller can be built
    // without a connection.
    Controller::onlineNetworkModelFactory = [](int id) -> std::unique_ptr<EssentialServices::Network::MatchStateNetworkModel> {
        return std::make_unique<EssentialServices::Network::OfflineMatchStateNetworkModel>(nullptr, id);
    };
    // Each installer notes its turn, which makes the order visible. The first also notes the
    // player id and so shows that the id is set before the installers run.
    Controller::onlineAgentInstallers = {
        [&](SingleAgentGameplayController& a) { order.push_back("voice time " + std::to_string(a.PlayerId())); },
        [&](SingleAgentGameplayController&) { order.push_back("timers"); },
        [&](SingleAgentGameplayController&) { order.push_back("socket"); },
        [&](SingleAgentGameplayController&) { order.push_back("chat"); },
    };
    {
        // Created in an inner block so that it is destroyed before the shared hooks are cleared
        // and while the list of turns still exists.
        Controller rejoining(6, 3, AgentStatus::Rejoined);
        EXPECT_EQ(order, (std::vector<std::string>{"voice time 3", "timers", "socket", "chat"}));
        // An online controller holds one agent, for its own seat. Its position in the list is 0
        // although its player id is 3.
        ASSERT_EQ(rejoining.agents.size(), 1u);
        EXPECT_EQ(rejoining.onlineMessageTransferer, rejoining.GetAgent(0)->network.get());
        EXPECT_TRUE(rejoining.GetAgent(0)->gameModel->IsInPendingMode());
        EXPECT_EQ(rejoining.GetAgent(0)->gameModel->playerController->localPlayerId, 3);
    }
    // Both hooks are static and would otherwise reach into later tests with references to locals
    // that are gone.
    Controller::onlineAgentInstallers = {};
    Controller::onlineNetworkModelFactory = nullptr;
}

TEST_F(TwoAgents, SendersTravelAndForgedHostCommandsAreDropped)
{
    Platform::LogCapture log;
    std::vector<int> senders;
    // Takes over the making of this opcode for the life of the test. It notes the sender's id and
    // returns a command that merely records, so no message screen is needed.
    EngineTest::ScopedMaker messages(OpCode::MessageCommand, [&](GameModel& model, std::unique_ptr<BoardGame::Command::CommandData> record, int sender) -> CommandPtr {
        senders.push_back(sender);
        auto* message = dynamic_cast<BoardGame::Command::MessageCommandData*>(record.get());
        EXPECT_NE(message, nullptr);
        auto data = std::make_unique<BoardGame::Command::MessageCommandData>(*message);
        (void)model;
        return std::make_shared<RecordCommand>(std::move(data), "MessageCommand", false);
    });
    client->router->SendVoiceReserveRequest();
    host->router->SendVoiceReserveRequest();
    // One entry per request means that just one agent decoded each of them. A client decoding its
    // own request as well would lengthen the list.
    EXPECT_EQ(senders, (std::vector<int>{1, 0})) << "only the host decodes 32, with the sender's id";
    EXPECT_EQ(client->GetCommandManager().QueuedCount(), 0u);

    // A client that sends a game command of the host's is not obeyed.
    const size_t queued = host->GetCommandManager().QueuedCount();
    BoardGame::Command::EmptyCommand forged(7, 1, 0, client->gameModel.get());
    // Goes through the client's dealer straight to player 0 and so passes by the host's flow. The
    // host has to judge it by the sender.
    client->router->Dealer().SendCommandToUser(forged, {0});
    EXPECT_EQ(host->GetCommandManager().QueuedCount(), queued);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "from player 1; dropped"));

    // Malformed and unknown texts are dropped with their opcode.
    host->router->OnMessage(44, "{\"commandTimer\":", 0);
    // An opcode without a known command ends like a broken text: the queue keeps its length.
    host->router->OnMessage(40, "{}", 0);
    EXPECT_EQ(host->GetCommandManager().QueuedCount(), queued);
}

TEST_F(TwoAgents, NewHostSeesTheLastCommandBeforeTheFlagIsLowered)
{
    ASSERT_TRUE(SendEmpty());
    Frames(2);
    // The flag is still up although the command has already run here, which lets a new host find
    // out where the old one stopped.
    ASSERT_TRUE(client->network->HasNewCommand());
    std::vector<int> recovered;
    // Returning false says that no recovery was found, and that is what makes the router call the
    // other hook.
    client->router->hostRotationRecovery = [&](const CommandPtr& last) {
        recovered.push_back(last->GetCommandOpCode());
        return false;
    };
    int noRecovery = 0;
    client->router->onNoRecoveryStep = [&](const CommandPtr&) { ++noRecovery; };
    // Both sides have to agree on the new host before the notice, since the question of who is
    // host is answered from this id.
    client->network->SetHostLogicalId(1);
    host->network->SetHostLogicalId(1);
    client->network->NotifyBecameHost();
    // 44 is the opcode of the empty command sent above, so the hook was given the last command and
    // was called once.
    EXPECT_EQ(recovered, (std::vector<int>{44}));
    EXPECT_EQ(noRecovery, 1) << "the hook for flows without a recovery step runs";
    EXPECT_FALSE(client->network->HasNewCommand());
    EXPECT_TRUE(client->IsHost());
    EXPECT_GT(client->GetCommandManager().GetNewCommandNumber(), 1) << "numbering continues past the old host's";
}

TEST_F(TwoAgents, APlayerWhoLeavesIsListedOfflineFromTheMomentOfLeaving)
{
    using namespace std::chrono;
    const auto start = system_clock::time_point(seconds(1'800'000'000));
    Platform::UtcClock::UseSimulated(start);
    Frames(30);  // a second of match time before the seat goes
    // Comes after the second of play, so a time taken from the start of the match could be told
    // from the moment of leaving.
    host->network->NotifyLeaveForHost(1);
    host->network->NotifyLeaveForHost(1);  // a repeated notice keeps the first time
    const auto& offline = host->gameModel->playerController->offlinePlayers.players;
    ASSERT_EQ(offline.size(), 1u);
    // 30 frames of a thirtieth add one second to 1,800,000,000. The tolerance of 1 allows for
    // rounding and for the clock's step.
    EXPECT_NEAR(offline[0].offlineTime, 1'800'000'001.0, 1.0)
        << "the absence rules count from the leaving, not from the epoch";
    // The clock is shared by the process; left simulated, it would give later tests this date.
    Platform::UtcClock::UseSystem();
}

TEST_F(TwoAgents, ThrowingCommandDoesNotStallAnAgent)
{
    Platform::LogCapture log;
    // From here on an incoming record of this opcode becomes a command that throws, which stands
    // in for any command that fails while it runs.
    EngineTest::ScopedMaker broken(OpCode::ChangeGameState, [](GameModel&, std::unique_ptr<BoardGame::Command::CommandData> record, int) -> CommandPtr {
        struct Broken : RecordCommand {
            using RecordCommand::RecordCommand;
            void Execute() override { throw std::logic_error("bad state"); }
        };
        return std::make_shared<Broken>(std::move(record), "ChangeGameStateCommand", true);
    });
    auto n = host->gameModel->commandFlow->NextNumbers();
    auto data = BoardGame::Command::CommandRegistry::MakeData<BoardGame::Command::ChangeGameStateCommandData>(
        OpCode::ChangeGameState, n.commandNumber, n.dayNumber, n.receiveCommandNumber);
    // The host sends a plain recording command. The client gets the record and builds the throwing
    // one from it through the maker above.
    host->gameModel->commandFlow->SendCommandToAll(std::make_shared<RecordCommand>(
        std::make_unique<BoardGame::Command::ChangeGameStateCommandData>(data), "ChangeGameStateCommand", true));
    // Follows the failing command in the queue and shows that the agent carries on after the
    // exception.
    ASSERT_TRUE(SendEmpty());
    Frames(3);
    // The failed command is kept in the history as well, which makes two with the empty one. Its
    // effect is missing from the model, so the agent asks for the state again.
    EXPECT_EQ(client->GetCommandManager().GetHistory().size(), 2u);
    EXPECT_TRUE(client->invoker->IsResyncRequested());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "(opcode 45) failed: bad state"));
}

}  // namespace
