/*
 * Drives the command pipeline of the match engine from queue to delivery: frame-by-frame
 * execution, history and admission, the acceptance rules for incoming messages, and sending over
 * an offline bus. The invoker tests bind a CommandInvoker to a CommandManager, queue probe
 * commands whose steps are lambdas, and tick the shared main Loop by hand, so an expectation
 * describes the state after a known number of frames. That Loop is a process-wide object, hence
 * the fixture that resets it. The remaining tests never tick it and read return values, callbacks
 * and captured log text straight after the call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match/engine/CommandChecker.h"
#include "match/engine/CommandDealer.h"
#include "match/engine/CommandInvoker.h"
#include "match/engine/CommandManager.h"
#include "match/engine/OfflineMessageBus.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "tests/match/engine/EngineTestCommands.h"

using namespace BoardGame::Logic;
using namespace EngineTest;
using BoardGame::Command::GameStates;
using BoardGame::Command::OpCode;
using Platform::Loop;

namespace {

// Loop::Main() outlives a single test, so its state would otherwise carry over into the next one.
// gtest calls TearDown after the test body has returned, when the body's invoker and manager are
// already destroyed.
struct LoopFixture : ::testing::Test {
    void SetUp() override { Loop::Main().Reset(); }
    void TearDown() override { Loop::Main().Reset(); }
};

using InvokerTest = LoopFixture;

// Trace by tick: the first does nothing, the second runs a, the third starts b, the next two wait
// for b, the one after b finishes runs both halves of c, and the last runs d.
TEST_F(InvokerTest, StartsOneCommandPerFrameAndOnlyAfterTheLastFinished)
{
    CommandManager manager;
    CommandInvoker invoker;
    invoker.Bind(&manager);
    std::vector<std::string> order;
    // Points into b's command so the test can finish it from outside. It stays valid because the
    // shared_ptr b lives to the end of the test.
    ProbeCommand* held = nullptr;

    auto a = std::make_shared<ProbeCommand>(1, OpCode::EmptyCommand);
    a->step = [&](ProbeCommand& c) { order.push_back("a"); c.Finish(); };
    auto b = std::make_shared<ProbeCommand>(2, OpCode::EmptyCommand);
    b->step = [&](ProbeCommand& c) { order.push_back("b"); held = &c; };  // announcement: finishes later
    auto c = std::make_shared<ProbeBoardCommand>(3, OpCode::WaitForExecutePlayer);
    // c finishes inside Execute, before its ExecuteAction has run. The expected list still has
    // both entries after a single tick, so finishing early must neither skip the action nor let d
    // in between.
    c->step = [&](ProbeCommand& self) { order.push_back("c.Execute"); self.Finish(); };
    c->action = [&] { order.push_back("c.ExecuteAction"); };
    auto d = std::make_shared<ProbeCommand>(4, OpCode::EmptyCommand);
    d->step = [&](ProbeCommand& self) { order.push_back("d"); self.Finish(); };
    // The element type CommandPtr brings the plain and board probes under one pointer type. The
    // order of adding is the order of execution checked below.
    for (auto cmd : std::vector<CommandPtr>{a, b, c, d}) manager.AddCommand(cmd);

    Loop::Main().Tick(0.02);
    EXPECT_TRUE(order.empty()) << "nothing runs before SetReadyToExecute";
    invoker.SetReadyToExecute();
    Loop::Main().Tick(0.02);
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    Loop::Main().Tick(0.02);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    Loop::Main().Tick(0.02);
    Loop::Main().Tick(0.02);
    EXPECT_EQ(order.size(), 2u) << "b has not finished, so c waits";
    held->Finish();
    Loop::Main().Tick(0.02);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c.Execute", "c.ExecuteAction"}));
    Loop::Main().Tick(0.02);
    EXPECT_EQ(order.back(), "d");
    EXPECT_EQ(manager.GetHistory().size(), 4u);
}

// A command that throws must not block the queue: it is logged, marked finished and reported for
// resync, but its completion callback is withheld because the model may be half changed.
TEST_F(InvokerTest, ThrowingExecuteIsLoggedFinishedAndFlagsResync)
{
    Platform::LogCapture log;
    CommandManager manager;
    CommandInvoker invoker;
    invoker.Bind(&manager);
    invoker.SetReadyToExecute();
    bool completionRan = false;
    bool nextRan = false;
    auto bad = std::make_shared<ProbeCommand>(1, OpCode::DayAnnouncement);
    bad->step = [](ProbeCommand&) { throw std::runtime_error("broken model"); };
    bad->SetOnComplete([&] { completionRan = true; });
    auto next = std::make_shared<ProbeCommand>(2, OpCode::EmptyCommand);
    next->step = [&](ProbeCommand& c) { nextRan = true; c.Finish(); };
    manager.AddCommand(bad);
    manager.AddCommand(next);
    std::vector<OpCode> resyncs;
    // Setting the callback after the commands are queued is early enough, even with the invoker
    // ready, because a queued command waits for the next tick.
    invoker.onResyncNeeded = [&](OpCode code) { resyncs.push_back(code); };

    Loop::Main().Tick(0.02);
    EXPECT_TRUE(bad->IsFinished());
    EXPECT_FALSE(completionRan) << "a half-run command must not drive the flow on";
    EXPECT_TRUE(invoker.IsResyncRequested());
    // One entry means one report per failure. The second command has not started yet at this
    // point, since a frame starts a single command.
    EXPECT_EQ(resyncs, (std::vector<OpCode>{OpCode::DayAnnouncement}));
    // The log names the command by its numeric opcode, which is 24 for DayAnnouncement.
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "opcode 24"));
    Loop::Main().Tick(0.02);
    EXPECT_TRUE(nextRan);
}

TEST_F(InvokerTest, PendingActionsWaitForTheQueueAndDelayedActionsKeepTheirSpacing)
{
    CommandManager manager;
    CommandInvoker invoker;
    invoker.Bind(&manager);
    invoker.SetReadyToExecute();
    ProbeCommand* held = nullptr;
    auto slow = std::make_shared<ProbeCommand>(1, OpCode::EmptyCommand);
    slow->step = [&](ProbeCommand& c) { held = &c; };
    manager.AddCommand(slow);
    int served = 0;
    invoker.AddToPendingCommandList([&] { ++served; });
    Loop::Main().Tick(0.02);
    Loop::Main().Tick(0.02);
    // The first tick starts slow and the second finds it unfinished, so the pending action has had
    // two chances to run too early.
    EXPECT_EQ(served, 0);
    held->Finish();
    Loop::Main().Tick(0.02);
    EXPECT_EQ(served, 1);
    Loop::Main().Tick(0.02);
    EXPECT_EQ(served, 1) << "runs once";

    std::vector<double> at;
    auto stamp = [&] { at.push_back(Loop::Main().Time()); };
    double start = Loop::Main().Time();
    // With three actions and a spacing of 1.0 the due times are start, start + 1 and start + 2.
    // The first runs inside this call, without a tick.
    invoker.CallActionsByDelay({stamp, stamp, stamp}, 1.0);
    ASSERT_EQ(at.size(), 1u) << "the first runs at once";
    // Running to 3.5 s leaves 1.5 s after the last due time, so an extra call would show up as a
    // fourth stamp.
    Loop::Main().Advance(3.5, 0.05);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[1] - start, 1.0, 0.06);
    // The tolerance grows with the number of waits, 0.06 then 0.11, because each wait may
    // overshoot by one 0.05 s step.
    EXPECT_NEAR(at[2] - start, 2.0, 0.11);
}

// HandleCommands is called directly here, without invoker or loop, and moves at most one command
// per call. The probes have no step, so they finish at once and never hold up the next call.
TEST(CommandManagerTest, NumbersHistoryByDayAndAdmission)
{
    CommandManager manager;
    EXPECT_EQ(manager.GetNewCommandNumber(), 1);
    EXPECT_EQ(manager.GetNewCommandNumber(), 2);
    manager.SetReceiveCommandNumber(7);
    EXPECT_EQ(manager.recieveCommandNumber, 7);

    manager.AddCommand(std::make_shared<ProbeCommand>(1, OpCode::EmptyCommand, 1));
    manager.AddCommand(std::make_shared<ProbeCommand>(2, OpCode::SendGameData, 2));
    manager.AddCommand(std::make_shared<ProbeCommand>(3, OpCode::EmptyCommand, 2));
    // The queue holds 1, 2, 3 and the filter admits just number 2. History therefore grows as 2,
    // then nothing, then 1 and 3 once the filter is cleared: parked commands keep their relative
    // order.
    manager.SetAdmission([](const BoardGame::Command::ICommand& c) { return c.GetOpCode() == OpCode::SendGameData; });
    manager.HandleCommands();
    ASSERT_EQ(manager.GetHistory().size(), 1u);
    EXPECT_EQ(manager.GetHistory()[0]->Number(), 2) << "the admitted command goes ahead of the parked one";
    manager.HandleCommands();
    EXPECT_EQ(manager.GetHistory().size(), 1u) << "the rest stay parked";
    manager.ClearAdmission();
    manager.HandleCommands();
    manager.HandleCommands();
    EXPECT_EQ(manager.GetHistory()[1]->Number(), 1);
    // The day comes from the command's own third constructor argument, not from when it ran:
    // numbers 2 and 3 belong to day 2, number 1 to day 1.
    EXPECT_EQ(manager.GetTodaysCommandHistory(2).size(), 2u);
    EXPECT_EQ(manager.GetTodaysCommandHistory(1).size(), 1u);
    EXPECT_TRUE(manager.IsIdle());
}

// The opcode is a plain int so that rows can use bare numbers; the loop casts it to OpCode.
struct CheckerCase {
    int opCode;
    GameStates state;
    bool accepted;
};

TEST(CommandCheckerTest, PhaseTable)
{
    using S = GameStates;
    // Several opcodes appear with both an accepted and a refused phase, which pins the edge of
    // their range: 4 passes in Voting and fails in FinalVote, while 29 fails in NotStarted and
    // Night but passes in Discussion.
    const CheckerCase cases[] = {
        {0, S::NotStarted, true},    {0, S::InPlay, false},      {1, S::NotStarted, true},
        {2, S::Defense, true},       {2, S::Voting, false},      {3, S::Discussion, true},
        {4, S::Voting, true},        {4, S::FinalVote, false},   {5, S::FinalVote, true},
        {9, S::MayorAction, true},   {15, S::LastMove, true},    {15, S::Night, false},
        {23, S::MayorAction, true},  {24, S::NightEnded, true},  {24, S::Night, false},
        {25, S::Night, true},        {29, S::Discussion, true},  {29, S::Night, false},
        {29, S::NotStarted, false},  {38, S::Legislation, true}, {38, S::InPlay, false},
        {48, S::Nomination, true},   {50, S::Voting, true},      {55, S::Execution, true},
        {59, S::Inspection, true},   {62, S::FinalVote, true},   {62, S::Legislation, false},
        {33, S::Night, true},        {45, S::Finished, true},    {39, S::NotStarted, true},
        // widened for the policy-card flow
        {20, S::Voting, true},       {32, S::Discussion, true},  {32, S::NightEnded, false},
        {52, S::Voting, true},       {54, S::Voting, true},      {58, S::InPlay, true},
        // absent from the table: every phase
        {61, S::Inspection, true},   {70, S::NotStarted, true},  {82, S::Night, true},
        {76, S::Legislation, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandChecker::IsValidIn(static_cast<OpCode>(c.opCode), c.state), c.accepted)
            << "opcode " << c.opCode << " in phase " << static_cast<int>(c.state);
}

TEST(CommandCheckerTest, ReceiveNumberRuleAndDuplicates)
{
    Platform::LogCapture log;
    CommandChecker checker;
    checker.SetGameState(GameStates::Voting);
    // The message carries day 2 and receive number 9. The call passes the host's number and day,
    // so 9 against 10 is refused and 9 against 9 passes further down.
    PlayerMessageInfo vote{MessageOpcodes::ChancellorCandidate, "{\"id\":3}", 2, 9, 1};
    EXPECT_FALSE(checker.AcceptMessage(vote, 10, 2)) << "one behind the host";
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "User is not sync with Host"));
    PlayerMessageInfo emote{MessageOpcodes::SendEmote, "{\"e\":1}", 2, 9, 1};
    EXPECT_TRUE(checker.AcceptMessage(emote, 10, 2));
    EXPECT_TRUE(checker.AcceptMessage(emote, 10, 2)) << "emotes are never tested for duplicates";
    EXPECT_TRUE(log.Contains("This opcode is in excludedMessageOpCodes, so we dont check it"));
    // The same vote was refused above and is accepted now, so a refused message must not be
    // remembered as seen. Otherwise a resend after catching up would count as a duplicate.
    EXPECT_TRUE(checker.AcceptMessage(vote, 9, 2));
    EXPECT_FALSE(checker.AcceptMessage(vote, 9, 2)) << "same kind and payload today";
    // This 24 numbers the message kind, an enumeration separate from OpCode, where 24 is
    // DayAnnouncement.
    EXPECT_TRUE(log.Contains("REDUNDANT MESSAGE COMMAND: 24"));

    // concurrent answers: by phase and day, whatever the number
    PlayerMessageInfo initial{MessageOpcodes::InitialVote, "{\"Item1\":1,\"Item2\":4,\"Item3\":2}", 2, 3, 4};
    // Its number is 3 against the host's 12, yet it passes, because answers given at the same time
    // cannot all carry the latest number.
    EXPECT_TRUE(checker.AcceptMessage(initial, 12, 2));
    EXPECT_TRUE(checker.AcceptMessage(initial, 12, 2)) << "initial votes may repeat";
    EXPECT_TRUE(log.Contains("redundant 9 but ok"));
    initial.dayNumber = 1;
    EXPECT_FALSE(checker.AcceptMessage(initial, 12, 2)) << "yesterday's vote";
    PlayerMessageInfo heal{MessageOpcodes::DoctorAction, "{\"target\":2}", 2, 0, 3};
    EXPECT_FALSE(checker.AcceptMessage(heal, 12, 2)) << "a night action outside the night";
    checker.SetGameState(GameStates::Night);
    EXPECT_TRUE(checker.AcceptMessage(heal, 12, 2));
    EXPECT_FALSE(checker.AcceptMessage(heal, 12, 2));
    // The day is part of the duplicate test: kind and payload are unchanged, and only the new day
    // makes this heal acceptable again.
    heal.dayNumber = 3;
    EXPECT_TRUE(checker.AcceptMessage(heal, 12, 3)) << "the same heal on the next night";

    checker.SetGameState(GameStates::NightEnded);
    // Emotes skip the number and duplicate tests, yet even they are refused in this phase.
    EXPECT_FALSE(checker.AcceptMessage(emote, 12, 3)) << "no messages between night and day";
}

TEST(CommandDealerTest, OwnMessagesLoopBackOnceAndSendersTravel)
{
    // The models hold a pointer to the bus, so it is declared first and destroyed last.
    EssentialServices::Network::OfflineMessageBus bus;
    EssentialServices::Network::OfflineMatchStateNetworkModel host(&bus, 0), bot(&bus, 1), other(&bus, 2);
    CommandDealer hostDealer(&host, 0), botDealer(&bot, 1), otherDealer(&other, 2);
    std::vector<std::pair<int, int>> atHost, atBot, atOther;  // (opcode, sender)
    hostDealer.SetDecodeCallback([&](int op, const std::string&, int s) { atHost.push_back({op, s}); });
    botDealer.SetDecodeCallback([&](int op, const std::string&, int s) { atBot.push_back({op, s}); });
    otherDealer.SetDecodeCallback([&](int op, const std::string&, int s) { atOther.push_back({op, s}); });

    ProbeCommand start(1, OpCode::StartGame);
    hostDealer.SendCommandToAllUsers(start);
    // Comparing the whole list, not just its last entry, catches a sender that hears itself twice,
    // once locally and once through the bus.
    EXPECT_EQ(atHost, (std::vector<std::pair<int, int>>{{1, 0}})) << "exactly once at the sender";
    EXPECT_EQ(atBot, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_EQ(atOther, (std::vector<std::pair<int, int>>{{1, 0}}));

    ProbeCommand data(2, OpCode::SendGameData);
    hostDealer.SendCommandToUser(data, {2});
    EXPECT_EQ(atOther.back(), (std::pair<int, int>{39, 0}));
    EXPECT_EQ(atBot.size(), 1u) << "targeted sends reach only their target";

    ProbeCommand message(3, OpCode::MessageCommand);
    botDealer.SendCommandToUser(message, {0});
    EXPECT_EQ(atHost.back(), (std::pair<int, int>{32, 1}));
    hostDealer.SendCommandToUser(message, {0});
    EXPECT_EQ(atHost.back(), (std::pair<int, int>{32, 0})) << "the host's own player answers itself";
}

TEST(MessageTransfererTest, AcknowledgementGoesToTheAckCallbackOnly)
{
    Platform::LogCapture log;
    // No bus is needed, because the test hands messages directly to DispatchReceivedMessage.
    EssentialServices::Network::OfflineMatchStateNetworkModel model(nullptr, 0);
    int ack = -1, heard = 0;
    model.SetAckCallBack([&](int n) { ack = n; });
    model.AddMessageListener([&](int, const std::string&, int) { ++heard; });
    model.DispatchReceivedMessage(174, "3", 5);
    EXPECT_EQ(ack, 3);
    EXPECT_EQ(heard, 0);
    // A malformed acknowledgement is logged without an exception. It does not fall through to the
    // listeners either: heard is 1 at the end, from opcode 7 alone.
    model.DispatchReceivedMessage(174, "{oops", 5);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "acknowledgement"));
    model.DispatchReceivedMessage(7, "x", 5);
    EXPECT_EQ(heard, 1);
}

}  // namespace
