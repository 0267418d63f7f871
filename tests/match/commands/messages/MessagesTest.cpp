/*
 * Runs several agents of one match in a single process and follows player messages from a role
 * prompt or an anytime ability to the host, which checks sender, phase, day, age and content.
 * MatchFixture builds the agents and their bot seats; HostSenderChecks adds a host that has
 * already issued its questions and counts the messages it lets through; the later tests swap in
 * scripted ports to control the answers. Loop, clock and random numbers belong to the whole
 * process, so SetUp resets them before a match is made, and TearDown takes the match apart in a
 * fixed order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "match/commands/CommandDataList.h"
#include "match/commands/CommandRegistry.h"
#include "match/commands/messages/HostMessageGuard.h"
#include "match/commands/messages/MessageCommand.h"
#include "match/commands/messages/PlayerMessageRecords.h"
#include "match/commands/messages/RolePrompts.h"
#include "match/engine/CommandFactory.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/GameplayControllers.h"
#include "match/ports/AIAbilityUsePort.h"
#include "match/ports/AICommonPort.h"
#include "match/ports/AIPlayerSelectionPort.h"
#include "match/ports/AsyncAbilities.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Random.h"
#include "platform/core/UtcClock.h"

using namespace BoardGame::Command;
using namespace BoardGame::Logic;
using BoardGame::Kovra::Port::AIAbilityUsePort;
using BoardGame::Kovra::Port::AICommonPort;
using BoardGame::Kovra::Port::AIPlayerSelectionPort;
using BoardGame::Kovra::Port::MainGamePresenterManager;

namespace {

// userId equals the seat index, so the tests can use one number as seat, player id and message
// sender.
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

// The ports are built from a reference to the presenter, so the presenter must stay the first
// member. The models keep the addresses of these ports, which is why seats are held by unique_ptr
// and do not move when the list grows.
struct BotSeat {
    MainGamePresenterManager presenter;
    AICommonPort common{presenter, nullptr};
    AIPlayerSelectionPort selection{presenter, nullptr};
    AIAbilityUsePort ability{presenter, nullptr};
};

class MatchFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::Loop::Main().Reset();
        // 56 years of 365 days are 20440 days after the epoch, which falls in December 2025.
        // Simulated time keeps results independent of the real clock.
        Platform::UtcClock::UseSimulated(std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 56));
        // A fixed seed, so choices drawn from the shared random numbers repeat from run to run.
        Platform::Random::Shared().Seed(11);
    }
    void TearDown() override
    {
        // The bindings are removed through the host's model, so this must happen while the match
        // still exists. The match can be null when a test stopped before making one.
        if (match) MessageCommand::UnbindDispatch(Host());
        if (match) HostMessageGuard::UnbindHooks(Host());
        // Goes before the bots, because the agents' models point to the ports that the bots own.
        match.reset();
        bots.clear();
        Platform::Loop::Main().Reset();
        Platform::UtcClock::UseSystem();
    }
    // The number of roles decides the number of agents. Each agent has its own model, and all of
    // them receive the same seats and role order, so seat i holds roles[i] in every copy. Tests
    // rely on this when they name a player by index.
    void MakeMatch(MatchRuleSet ruleSet, const std::vector<RoleList>& roles)
    {
        int count = static_cast<int>(roles.size());
        match = std::make_unique<MultipleAgentGameplayController>(count, true, ruleSet);
        for (int i = 0; i < count; ++i) {
            auto& model = *match->GetAgent(i)->gameModel;
            model.SetPlayers(Seats(count));
            model.roleSelector->SetShuffledRoles(roles);
            ASSERT_TRUE(model.playerController->AssignRoles(0));
            bots.push_back(std::make_unique<BotSeat>());
            model.SetPorts(&bots.back()->common, &bots.back()->selection, &bots.back()->ability);
            bots.back()->common.SetupGameScreen(model, nullptr);
        }
    }
    // Agent 0 is the host in this whole suite, so a message from seat 0 is the host's own player
    // speaking.
    GameModel& Host() { return *match->GetAgent(0)->gameModel; }
    // Advances the loop by hand at 30 frames a second: 60 frames are two simulated seconds, with
    // no real waiting.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) Platform::Loop::Main().Tick(1.0 / 30);
    }
    // Runs a wait command's record on the host, as if its flow had sent it.
    template <typename TData>
    void HostRan(OpCode code, std::function<void(TData&)> fill)
    {
        auto& manager = Host().commandManager;
        auto data = CommandRegistry::MakeData<TData>(code, manager.GetNewCommandNumber(), Host().GetDayCounter(),
                                                     manager.recieveCommandNumber);
        fill(data);
        // The record is copied to the heap because the command takes ownership of it; data itself
        // ends with this function.
        manager.AddCommand(std::make_shared<RecordCommand>(std::make_unique<TData>(data), "step", true));
        // Runs the command at once, so it has been executed and numbered before the next question
        // is issued.
        manager.HandleCommands();
    }

    std::unique_ptr<MultipleAgentGameplayController> match;
    std::vector<std::unique_ptr<BotSeat>> bots;
};

// ---- forged messages ----------------------------------------------------------------------------

class HostSenderChecks : public MatchFixture {
protected:
    // Prepares a host in the middle of a match. Seat 0 is president, seat 1 the chancellor, seat 2
    // the current speaker and on trial, and seat 3 is leaving. The wait commands run one after
    // another and name who is asked and what may be chosen; the cases in the tests are built on
    // exactly these seats and lists.
    void SetUp() override
    {
        MatchFixture::SetUp();
        MakeMatch(MatchRuleSet::PolicyCard,
                  {RoleList::Liberal, RoleList::Liberal, RoleList::Fascist, RoleList::Zulmek, RoleList::Liberal});
        auto& host = Host();
        host.governmentCabinetModel.presidentId = 0;
        host.commandFlow->currentSpeakerId = 2;
        // Seat 3 is marked as not available, which is why a nomination of 3 is refused later while
        // 1 is accepted.
        HostRan<WaitForChancellorCandidateCommandData>(OpCode::WaitForChancellorCandidate,
                                                       [](auto& d) { d.unavaiablePlayer = {3}; });
        HostRan<WaitForExecutePlayerCommandData>(OpCode::WaitForExecutePlayer, [](auto& d) {
            d.presidentId = 0;
            d.avaiableplayer = {1, 2};
        });
        HostRan<WaitForPresidentDiscardCommandData>(OpCode::WaitForPresidentDiscardCard,
                                                    [](auto& d) { d.presidentId = 0; });
        // The chancellor, seat 1, is offered a fascist card 10 and a liberal card 11. Any other
        // card id in an enactment is one that was not offered.
        HostRan<WaitForChancellorEnactPolicyCommandData>(OpCode::WaitForChancellorEnactPolicy, [](auto& d) {
            d.id = 1;
            d.cards = {FascistCardModel(10), LiberalCardModel(11)};
        });
        HostRan<WaitForPresidentConfirmVetoCommandData>(OpCode::WaitForPresidentConfirmVeto,
                                                        [](auto& d) { d.presidentId = 0; });
        HostRan<WaitForSpecialElectionCommandData>(OpCode::WaitForSpecialElection, [](auto& d) {
            d.presidentId = 0;
            d.availablePlayerForSpecialElection = {2, 3};
        });
        HostRan<WaitForInitialVoteCommandData>(OpCode::WaitForInitialVote, [](auto& d) { d.toBeVoted = 2; });
        HostRan<WaitForFinalVoteCommandData>(OpCode::WaitForFinalVote, [](auto& d) { d.inDefensePlayers = {2}; });
        HostRan<WaitForHandshakeCommandData>(OpCode::WaitForHandshake, [](auto& d) {
            d.voterId = 1;
            d.inGames = {0, 2, 3};
        });
        HostRan<WaitForLastMoveSelectCommandData>(OpCode::WaitForLastMoveSelect, [](auto& d) { d.exitPlayerId = 3; });
        HostRan<WaitForElectChancellorCommandData>(OpCode::WaitForElectChancellor, [](auto& d) {
            d.chancellorCandidateId = 1;
            d.currenPresidentId = 0;
        });
        // The host has received its own commands up to the election.
        electionOpened = host.commandManager.GetHistory().back()->Number();
        // Deliver copies this number into its messages. They thus answer the latest command, and
        // age plays no part unless a test changes it.
        host.commandManager.SetReceiveCommandNumber(electionOpened);
        HostMessageGuardHooks hooks;
        // Stands in for the three cards the president has drawn. Discards are compared with the
        // ids 20, 21 and 22.
        hooks.presidentCards = [] {
            return std::vector<PolicyCardModel>{FascistCardModel(20), LiberalCardModel(21), LiberalCardModel(22)};
        };
        // Seat 1 has already bought one extra time and the limit is one, so a further purchase by
        // seat 1 has to be refused.
        hooks.purchasedExtraTimes = [](int id) { return id == 1 ? 1 : 0; };
        hooks.extraTimePurchaseLimit = [] { return 1; };
        HostMessageGuard::BindHooks(host, hooks);
        // Replaces the real handling by a counter. A message that passes the checks changes
        // nothing else through this dispatch, and the counter shows that it got through.
        MessageCommand::BindDispatch(host, [this](const MessageCommandData&, int) { ++dispatched; });
    }
    // A fingerprint of the host: its backup as JSON plus the last message text. Comparing it
    // before and after a delivery shows whether a refused message left a trace in either.
    std::string Exported()
    {
        Json j;
        Host().BackupData().ToJson(j);
        return j.dump() + "|" + Host().lastMessage;
    }
    // Delivers one message from `sender`; true when the host dispatched it.
    bool Deliver(MessageOpcodes kind, const std::string& payload, int sender, GameStates state, int dayShift = 0)
    {
        Host().commandChecker.SetGameState(state);
        return Deliver(kind, payload, sender, dayShift);
    }
    // This form leaves the game state alone, so that a caller can set the state, take its
    // fingerprint and then deliver without the state change itself showing up as a difference.
    bool Deliver(MessageOpcodes kind, const std::string& payload, int sender, int dayShift)
    {
        auto& manager = Host().commandManager;
        auto data = CommandRegistry::MakeData<MessageCommandData>(OpCode::MessageCommand, 500 + sender,
                                                                  Host().GetDayCounter() + dayShift,
                                                                  manager.recieveCommandNumber);
        data.message = payload;
        data.messageOpcode = kind;
        int before = dispatched;
        // The sender is passed beside the record and not inside it. The payload can therefore name
        // a different player, which is the situation many of the cases create.
        MessageCommand(&Host(), data, sender).Execute();
        return dispatched > before;
    }
    int dispatched = 0;
    // Number of the command that opened the election. Votes are judged by whether their sender had
    // received this command; -1 stands until SetUp has run.
    int electionOpened = -1;
};

static std::string Selection(std::vector<PolicyCardModel> selected, std::vector<PolicyCardModel> discarded,
                             VetoState veto = VetoState::None)
{
    // PolicySelection takes the discarded cards before the selected ones, while this helper takes
    // them the other way round, hence the crossed arguments.
    PolicySelection s({}, std::move(discarded), std::move(selected));
    s.vetoInfo.state = veto;
    return ToPayloadText(s);
}

TEST_F(HostSenderChecks, ForgedMessagesAreDroppedAndLeaveTheHostUnchanged)
{
    using S = GameStates;
    using M = MessageOpcodes;
    auto pair = [](int a, int b) { return ToPayloadText(std::pair<int, int>(a, b)); };
    auto vote = [](int id) { return ToPayloadText(PlayerVoteData(id, true)); };
    ReserveVoiceChatMessageData reserveFor1;
    reserveFor1.playerId = "1";
    SendEmoteMessageData emoteBy1;
    emoteBy1.SenderId = 1;
    RechargeSpeechTimeForVoiceChatMessageData rechargeBy1;
    rechargeBy1.playerId = "1";
    WaitForSpecialElectionMessageData special;
    special.selectedPlayerForSpecialElection = 4;
    // One message to deliver: what is sent, by whom, in which phase and with what shift from the
    // host's current day. A shift of -1 makes it a message of the day before.
    struct Case {
        const char* name;
        M kind;
        std::string payload;
        int sender;
        S state;
        int dayShift;
    };
    // Several rows repeat a payload that is accepted in the next table and change a single
    // circumstance. The vote of seat 2 fails when seat 1 sends it, when the phase is InPlay or
    // when the day is one behind; execution of seat 2 fails when seat 2 and not the president asks
    // for it.
    const Case forged[] = {
        {"vote naming another voter", M::ElectionVote, vote(2), 1, S::Voting, 0},
        {"vote outside the voting phase", M::ElectionVote, vote(2), 2, S::InPlay, 0},
        {"vote of another day", M::ElectionVote, vote(2), 2, S::Voting, -1},
        {"nomination by a non-president", M::ChancellorCandidate, "1", 1, S::Nomination, 0},
        {"nominee not offered", M::ChancellorCandidate, "3", 0, S::Nomination, 0},
        {"president nominating himself", M::ChancellorCandidate, "0", 0, S::Nomination, 0},
        {"execution by a non-president", M::ExecutePlayer, "2", 2, S::Execution, 0},
        {"execution target off the list", M::ExecutePlayer, "3", 0, S::Execution, 0},
        {"enactment by a non-chancellor", M::ChancellorDiscardPolicy,
         Selection({LiberalCardModel(11)}, {FascistCardModel(10)}), 0, S::Legislation, 0},
        {"enacting a card not offered", M::ChancellorDiscardPolicy,
         Selection({LiberalCardModel(99)}, {FascistCardModel(10)}), 1, S::Legislation, 0},
        {"enacting both cards", M::ChancellorDiscardPolicy,
         Selection({LiberalCardModel(11), FascistCardModel(10)}, {}), 1, S::Legislation, 0},
        {"veto while the veto is off", M::ChancellorDiscardPolicy, Selection({}, {}, VetoState::Requested), 1,
         S::Legislation, 0},
        {"discarding a card not drawn", M::PresidentDiscardCard,
         Selection({LiberalCardModel(21), LiberalCardModel(22)}, {FascistCardModel(55)}), 0, S::Legislation, 0},
        {"discarding two", M::PresidentDiscardCard,
         Selection({LiberalCardModel(21)}, {FascistCardModel(20), LiberalCardModel(22)}), 0, S::Legislation, 0},
        {"discard by a non-president", M::PresidentDiscardCard,
         Selection({LiberalCardModel(21), LiberalCardModel(22)}, {FascistCardModel(20)}), 1, S::Legislation, 0},
        {"veto decision while the veto is off", M::VetoConfirm, Selection({}, {}, VetoState::Confirmed), 0,
         S::Legislation, 0},
        {"special election off the list", M::SpecialElection, ToPayloadText(special), 0, S::InPlay, 0},
        {"initial vote for someone not on trial", M::InitialVote,
         ToPayloadText(std::tuple<int, int, int>(1, 1, 3)), 1, S::Voting, 0},
        {"initial vote in another voter's name", M::InitialVote,
         ToPayloadText(std::tuple<int, int, int>(1, 4, 2)), 1, S::Voting, 0},
        {"final vote for a non-defender", M::FinalVote, pair(1, 3), 1, S::FinalVote, 0},
        {"handshake by a non-chooser", M::HandshakeSelect, pair(0, 2), 0, S::Handshake, 0},
        {"handshake target off the list", M::HandshakeSelect, pair(1, 4), 1, S::Handshake, 0},
        {"challenge accepted by a non-speaker", M::AcceptChallenge, pair(1, 3), 3, S::Discussion, 0},
        {"last move of a player who is not leaving", M::LastMoveSelect, pair(2, 1), 2, S::LastMove, 0},
        {"emote thrown in another's name", M::SendEmote, ToPayloadText(emoteBy1), 2, S::Discussion, 0},
        {"reservation in another's name", M::ReserveVoiceChat, ToPayloadText(reserveFor1), 2, S::Discussion, 0},
        {"router's reservation in another's name", M::ReserveVoiceChat, "{\"Item1\":2}", 1, S::Discussion, 0},
        {"extra time past the purchase limit", M::RechargeSpeechTime, ToPayloadText(rechargeBy1), 1, S::Discussion, 0},
        {"unreadable payload", M::ExecutePlayer, "{\"x\":", 0, S::Execution, 0},
    };
    for (const auto& c : forged) {
        SCOPED_TRACE(c.name);
        // Set before the fingerprint is taken, because the phase may be part of the exported state
        // and must not count as a change caused by the message.
        Host().commandChecker.SetGameState(c.state);
        std::string before = Exported();
        EXPECT_FALSE(Deliver(c.kind, c.payload, c.sender, c.dayShift));
        EXPECT_EQ(Exported(), before);
    }

    // The honest versions pass, even right after a forged copy of the same payload.
    const Case honest[] = {
        {"vote", M::ElectionVote, vote(2), 2, S::Voting, 0},
        {"nomination", M::ChancellorCandidate, "1", 0, S::Nomination, 0},
        {"execution", M::ExecutePlayer, "2", 0, S::Execution, 0},
        {"self-execution after a time-out", M::ExecutePlayer, "0", 0, S::Execution, 0},
        {"enactment", M::ChancellorDiscardPolicy, Selection({LiberalCardModel(11)}, {FascistCardModel(10)}), 1,
         S::Legislation, 0},
        {"discard", M::PresidentDiscardCard,
         Selection({LiberalCardModel(21), LiberalCardModel(22)}, {FascistCardModel(20)}), 0, S::Legislation, 0},
        {"initial vote", M::InitialVote, ToPayloadText(std::tuple<int, int, int>(1, 1, 2)), 1, S::Voting, 0},
        {"final vote", M::FinalVote, pair(1, 2), 1, S::FinalVote, 0},
        {"handshake", M::HandshakeSelect, pair(1, 2), 1, S::Handshake, 0},
        {"challenge accepted", M::AcceptChallenge, pair(1, 2), 2, S::Discussion, 0},
        {"last move", M::LastMoveSelect, pair(3, 1), 3, S::LastMove, 0},
        {"emote", M::SendEmote, ToPayloadText(emoteBy1), 1, S::Discussion, 0},
        {"reservation", M::ReserveVoiceChat, ToPayloadText(reserveFor1), 1, S::Discussion, 0},
        {"router's reservation", M::ReserveVoiceChat, "{\"Item1\":1}", 1, S::Discussion, 0},
    };
    for (const auto& c : honest) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Deliver(c.kind, c.payload, c.sender, c.state, c.dayShift));
    }
    // Switched on after the tables, since two of the refused cases depend on the veto being off.
    // The same kind of decision by the president is now accepted.
    Host().vetoInfo.isAbilityActive = true;
    EXPECT_TRUE(Deliver(M::VetoConfirm, Selection({}, {}, VetoState::Declined), 0, S::Legislation));
}

TEST_F(HostSenderChecks, MessageAnsweringAnOlderCommandIsRefusedExceptTheAnytimeKinds)
{
    auto& manager = Host().commandManager;
    // The host stands at command 40 and the messages below claim to have received 39, so they
    // answer a question that has since been replaced.
    manager.SetReceiveCommandNumber(40);
    auto behind = [&](MessageOpcodes kind, std::string payload, int sender) {
        auto data = CommandRegistry::MakeData<MessageCommandData>(OpCode::MessageCommand, 600, Host().GetDayCounter(), 39);
        data.message = std::move(payload);
        data.messageOpcode = kind;
        int before = dispatched;
        MessageCommand(&Host(), data, sender).Execute();
        return dispatched > before;
    };
    Host().commandChecker.SetGameState(GameStates::Execution);
    // Sender, phase, day and target are the ones accepted in the test above, which leaves the age
    // as the reason for refusal.
    EXPECT_FALSE(behind(MessageOpcodes::ExecutePlayer, "2", 0));
    SendEmoteMessageData emote;
    emote.SenderId = 3;
    // An emote answers no question, so a sender who is one command behind may still send it.
    EXPECT_TRUE(behind(MessageOpcodes::SendEmote, ToPayloadText(emote), 3));
}

TEST_F(HostSenderChecks, AnElectionVoteCountsOnlyInTheElectionItAnswersAndMayChange)
{
    Host().commandChecker.SetGameState(GameStates::Voting);
    // receivedUpTo is the last host command the voter had seen when voting. It is the value that
    // ties a vote to one election, as the phase would be the same in the next one.
    auto vote = [&](bool yes, int receivedUpTo, int dayShift = 0) {
        auto data = CommandRegistry::MakeData<MessageCommandData>(OpCode::MessageCommand, 700 + dispatched,
                                                                  Host().GetDayCounter() + dayShift, receivedUpTo);
        data.message = ToPayloadText(PlayerVoteData(2, yes));
        data.messageOpcode = MessageOpcodes::ElectionVote;
        int before = dispatched;
        MessageCommand(&Host(), data, 2).Execute();
        return dispatched > before;
    };
    // Opened before the votes, because the first refusal is also recognised by its log text; a
    // refusal for another reason would not contain it.
    Platform::LogCapture log;
    // Cast before this election opened (an earlier government's, held back), or on another day.
    EXPECT_FALSE(vote(true, electionOpened - 1));
    EXPECT_TRUE(log.Contains("before the election"));
    EXPECT_FALSE(vote(true, electionOpened, -1));
    // In this election a voter may change his mind and change it back: every change reaches the
    // flow, which keeps the latest and drops a repeat of the current one.
    EXPECT_TRUE(vote(true, electionOpened));
    // The higher numbers imitate a voter who has meanwhile received further commands of the same
    // election. They lie at or after its opening, so the votes still belong to it.
    EXPECT_TRUE(vote(false, electionOpened + 1));
    EXPECT_TRUE(vote(true, electionOpened + 2));
}

// ---- reactions ----------------------------------------------------------------------------------

class RecordingPort : public AICommonPort {
public:
    using AICommonPort::AICommonPort;
    // Keeps the text and the giver instead of showing them, so the test sees what reached the
    // screen and in whose name.
    void ShowReact(const std::string& react, int giverId) override { shown.emplace_back(react, giverId); }
    std::vector<std::pair<std::string, int>> shown;
};

TEST_F(MatchFixture, ReactionsShowForTheSpeakerOrAsStickersAndNeverInAnotherName)
{
    MakeMatch(MatchRuleSet::PolicyCard, {RoleList::Liberal, RoleList::Liberal, RoleList::Fascist});
    MainGamePresenterManager presenter;
    RecordingPort port(presenter, nullptr);
    // Replaces just the common port of the host; the other two stay those of bot seat 0.
    Host().SetPorts(&port, &bots[0]->selection, &bots[0]->ability);
    Host().commandFlow->currentSpeakerId = 1;
    // The record names two seats, the one aimed at and the supposed sender, while the real sender
    // goes to the command separately. Passing both lets the last call make them disagree.
    auto react = [&](std::string text, int aimedAt, int named, int sender) {
        auto data = CommandRegistry::MakeData<SendReactCommandData>(OpCode::SendReact, 1, 1, 0);
        data.react = std::move(text);
        data.ids = {aimedAt, named};
        SendReactCommand(&Host(), data, sender).Execute();
    };
    react("0", 1, 2, 2);        // emoji at the speaker
    react("1", 0, 2, 2);        // emoji at a listener: not shown
    react("heart", 0, 2, 2);    // sticker: shown wherever it is aimed
    react("0", 1, 0, 2);        // names seat 0 but came from 2
    // Of the four reactions the first and the third remain. The emoji for a listener and the one
    // with the wrong name leave no entry.
    ASSERT_EQ(port.shown.size(), 2u);
    EXPECT_EQ(port.shown[0], (std::pair<std::string, int>("0", 2)));
    EXPECT_EQ(port.shown[1], (std::pair<std::string, int>("heart", 2)));
}

// ---- night prompts ------------------------------------------------------------------------------

TEST_F(MatchFixture, EveryRolesNightPromptSendsItsOwnKind)
{
    // The position in this list is the seat, so the expected senders below are indexes into it.
    const std::vector<RoleList> roles = {RoleList::Detective,    RoleList::Doctor,   RoleList::Professional,
                                         RoleList::Psychiatrist, RoleList::DieHard,  RoleList::NormalKovra,
                                         RoleList::Godfather,    RoleList::DrLecter, RoleList::Mayor,
                                         RoleList::NormalCitizen};
    MakeMatch(MatchRuleSet::NightAndDay, roles);
    struct Sent {
        int sender;
        MessageOpcodes kind;
        RoleActionsData action;
    };
    std::vector<Sent> sent;
    // Called on the host for executed commands of all kinds, so those that are not player messages
    // are skipped. The payload is decoded here to compare the role and the target, not just the
    // opcode.
    Host().commandManager.onExecuted = [&](const ICommand& c) {
        auto* m = dynamic_cast<const MessageCommand*>(&c);
        if (!m) return;
        auto action = FromPayloadText<RoleActionsData>(m->GetMessageCommandData().message);
        ASSERT_TRUE(action);
        sent.push_back({m->SenderLogicalId(), m->GetMessageCommandData().messageOpcode, *action});
    };
    int done = 0;
    // Each agent is prompted through its own model, as it would be on its own device; the messages
    // then have to travel to the host.
    for (int i = 0; i < static_cast<int>(roles.size()); ++i)
        RolePrompts::Of(*match->GetAgent(i)->gameModel).ChooseNightAction(0, true, [&] { ++done; });
    // Two simulated seconds, during which the bots answer and their messages are delivered.
    Frames(60);

    struct Expected {
        int sender;
        MessageOpcodes kind;
        RoleList role;
    };
    // Nine messages from eight seats: seat 7 sends the group's shot under the role NormalKovra and
    // then has a second message for its own heal. Seats 8 and 9 do not appear.
    const Expected expected[] = {
        {0, MessageOpcodes::DetectiveAction, RoleList::Detective},
        {1, MessageOpcodes::DoctorAction, RoleList::Doctor},
        {2, MessageOpcodes::ProfessionalAction, RoleList::Professional},
        {3, MessageOpcodes::PsychiatristAction, RoleList::Psychiatrist},
        {4, MessageOpcodes::DieHardAction, RoleList::DieHard},
        {5, MessageOpcodes::KovraAction, RoleList::NormalKovra},
        {6, MessageOpcodes::KovraAction, RoleList::Godfather},
        {7, MessageOpcodes::KovraAction, RoleList::NormalKovra},  // Dr Lecter's shot
        {7, MessageOpcodes::DrLecterHealAction, RoleList::DrLecter},
    };
    ASSERT_EQ(sent.size(), std::size(expected)) << "the mayor and the plain citizen send nothing";
    for (const auto& e : expected) {
        SCOPED_TRACE(static_cast<int>(e.kind));
        // Looked up by content and not by position, so the order in which messages arrive does not
        // matter.
        auto it = std::find_if(sent.begin(), sent.end(), [&](const Sent& s) {
            return s.sender == e.sender && s.kind == e.kind && s.action.role == e.role;
        });
        ASSERT_NE(it, sent.end());
        EXPECT_EQ(it->action.selectorId, e.sender);
    }
    auto dieHard = std::find_if(sent.begin(), sent.end(), [](const Sent& s) { return s.sender == 4; });
    EXPECT_EQ(dieHard->action.selectedId, 1) << "a bot always uses its ability";
    // Eight and not nine: seat 7 sends two messages but reports its end once.
    EXPECT_EQ(done, 8) << "every acting role reports it is done";
}

TEST_F(MatchFixture, RoleThatMayNotActSendsNothing)
{
    MakeMatch(MatchRuleSet::NightAndDay, {RoleList::Mayor, RoleList::NormalKovra, RoleList::Godfather, RoleList::Doctor});
    int messages = 0;
    Host().commandManager.onExecuted = [&](const ICommand& c) {
        if (dynamic_cast<const MessageCommand*>(&c)) ++messages;
    };
    // The second argument is false, so the role may not act. The finish callback is null as well,
    // which the prompts have to tolerate. The loop starts at seat 1, so the mayor is not asked.
    for (int i = 1; i < 4; ++i) RolePrompts::Of(*match->GetAgent(i)->gameModel).ChooseNightAction(0, false, nullptr);
    Frames(30);
    // Checked after a simulated second, since a message that was sent would need some frames to
    // arrive.
    EXPECT_EQ(messages, 0);
}

// ---- day and policy prompts ---------------------------------------------------------------------

class ScriptedCommon : public AICommonPort {
public:
    using AICommonPort::AICommonPort;
    int vote = 0;
    int lastMovePopups = 0;
    // Answers within the call, with no popup and no delay, so a test can look at the sent message
    // in the next line.
    void WaitForVote(int, int, bool, float, BoardGame::Kovra::Port::IntAction finish,
                     const BoardGame::Kovra::Port::DefenceInfo&, float, int) override
    {
        finish(vote);
    }
    // Counts the popup and does not call back. A test that expected an answer through it would see
    // no message.
    void ShowLastMoveCards(float, int, const BoardGame::Kovra::Port::LastMoveOffer&, bool,
                           BoardGame::Kovra::Port::LastMoveAction) override
    {
        ++lastMovePopups;
    }
};

// Gives the same prepared answer to three kinds of selection, at once and within the call. The
// value -1 stands for nobody chosen, as after a time-out.
class ScriptedSelection : public AIPlayerSelectionPort {
public:
    using AIPlayerSelectionPort::AIPlayerSelectionPort;
    int answer = -1;
    void WaitForExecuteSelect(const BoardGame::Kovra::Port::ExecutePlayerData&,
                              BoardGame::Kovra::Port::IntAction done) override
    {
        done(answer);
    }
    void WaitForSpecialElectionSelect(const BoardGame::Kovra::Port::WaitForSpecialElectionUiData&,
                                      BoardGame::Kovra::Port::IntAction done) override
    {
        done(answer);
    }
    void WaitForChangeChancellorCandidate(const BoardGame::Kovra::Port::WaitForChangeChancellorCandidateUiData&,
                                          BoardGame::Kovra::Port::IntAction done) override
    {
        done(answer);
    }
};

class DayPrompts : public MatchFixture {
protected:
    void SetUp() override
    {
        MatchFixture::SetUp();
        MakeMatch(MatchRuleSet::NightAndDay, {RoleList::Mayor, RoleList::NormalCitizen, RoleList::Doctor});
        // Seat 1 is an ordinary citizen, not the mayor and not the host. Its seat number therefore
        // appears as the sender in the payloads below.
        model = match->GetAgent(1)->gameModel.get();
        model->SetPorts(&common, &selection, &bots[1]->ability);
    }
    // The last message the local role sent: its kind and payload text.
    std::optional<std::pair<MessageOpcodes, std::string>> Last(GameModel& m)
    {
        // Reads the message from the role that sent it, so no frames have to pass for it to reach
        // the host. Empty when the role has sent nothing or its memory was cleared.
        const auto& last = m.playerController->GetMyRole()->LastSentCommand();
        if (!last) return std::nullopt;
        return std::make_pair(last->GetMessageCommandData().messageOpcode, last->GetMessageCommandData().message);
    }
    // Clears the remembered message. Without this, a prompt that sends nothing would still show
    // the one sent before it.
    void Forget() { model->playerController->GetMyRole()->SetLastSentCommand(nullptr); }

    MainGamePresenterManager presenter;
    ScriptedCommon common{presenter, nullptr};
    ScriptedSelection selection{presenter, nullptr};
    GameModel* model = nullptr;
};

TEST_F(DayPrompts, AnswersTravelAsTheKindAndPayloadTheHostExpects)
{
    auto& prompts = RolePrompts::Of(*model);
    using P = std::pair<MessageOpcodes, std::string>;
    common.vote = 1;
    prompts.WaitForVote(2, 0, false, 0, true, {});
    // The payload is voter, answer, candidate: seat 1 says yes (1) about seat 2. The flag before
    // the list of defenders selects between this form and the final vote.
    EXPECT_EQ(Last(*model), (P{MessageOpcodes::InitialVote, ToPayloadText(std::tuple<int, int, int>(1, 1, 2))}));
    common.vote = 0;
    prompts.WaitForVote(2, 0, false, 0, false, {2});
    EXPECT_EQ(Last(*model), (P{MessageOpcodes::FinalVote, ToPayloadText(std::pair<int, int>(1, -1))}))
        << "a final-vote no names nobody";

    // With no last-move cards left there is nothing to choose, so the prompt answers with
    // LastMove::Default by itself and does not open the popup.
    model->playerController->lastMoveModel.availableLastMoves.clear();
    prompts.WaitForLastMoveSelect(0, true, 1);
    EXPECT_EQ(Last(*model), (P{MessageOpcodes::LastMoveSelect, ToPayloadText(std::pair<int, LastMove>(1, LastMove::Default))}));
    EXPECT_EQ(common.lastMovePopups, 0) << "no cards left: no popup";

    // Makes the local seat the president, because it is his own number that has to be sent when he
    // picks nobody: the answer -1 becomes "1".
    model->governmentCabinetModel.presidentId = 1;
    BoardGame::Kovra::Port::ExecutePlayerData execute;
    execute.canSelect = true;
    selection.answer = -1;
    prompts.WaitForExecuteSelect(execute);
    EXPECT_EQ(Last(*model), (P{MessageOpcodes::ExecutePlayer, "1"})) << "a timed-out president executes himself";

    Forget();
    BoardGame::Kovra::Port::WaitForSpecialElectionUiData special;
    special.canSelectPlayer = false;
    prompts.WaitForSpecialElectionSelect(special);
    EXPECT_FALSE(Last(*model)) << "a player who may not select sends nothing";
    BoardGame::Kovra::Port::WaitForChangeChancellorCandidateUiData change;
    prompts.WaitForChangeChancellorCandidate(change);
    // The scripted answer is still -1 here, and the text sent equals that of a message with its
    // default values.
    WaitForChangeChancellorMessageData kept;
    EXPECT_EQ(Last(*model), (P{MessageOpcodes::ChangeChancellor, ToPayloadText(kept)}))
        << "the change of candidate sends what the port answers";
}

// The order matters: the finish callback runs first, and the decision is sent after it. The
// callback looks at the last sent command, so the sequence can be read from the text it adds.
TEST_F(DayPrompts, MayorFinishesBeforeSendingAndOthersOnlyFinish)
{
    auto& mayorModel = *match->GetAgent(0)->gameModel;
    std::vector<std::string> order;
    struct Ordering : AIAbilityUsePort {
        using AIAbilityUsePort::AIAbilityUsePort;
        std::vector<std::string>* order = nullptr;
        void WaitForMayorAbility(float, const std::vector<int>&, bool, bool amIMayor,
                                 BoardGame::Kovra::Port::IntAction done) override
        {
            order->push_back(amIMayor ? "mayor prompt" : "waiting prompt");
            // Answers with seat 2, the one player placed in defence below, so the mayor's choice
            // is a real candidate.
            done(2);
        }
    };
    Ordering ability(presenter, nullptr);
    ability.order = &order;
    mayorModel.SetPorts(&bots[0]->common, &bots[0]->selection, &ability);
    mayorModel.playerController->inDefensePlayers = {2};
    RolePrompts::Of(mayorModel).WaitForAbilityUse(0, true, [&] {
        order.push_back(mayorModel.playerController->GetMyRole()->LastSentCommand() ? "finish after send" : "finish");
    });
    auto last = Last(mayorModel);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->first, MessageOpcodes::MayorAction);
    // The text "finish" without the addition shows that nothing had been sent when the callback
    // ran, although the message checked above exists by the end.
    EXPECT_EQ(order, (std::vector<std::string>{"mayor prompt", "finish"}));

    // The citizen gets the same ability port. He sees the waiting form of the prompt, and the
    // port's answer ends his wait without becoming a message.
    model->SetPorts(&common, &selection, &ability);
    order.clear();
    int finished = 0;
    RolePrompts::Of(*model).WaitForAbilityUse(0, true, [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Last(*model)) << "only the mayor sends a decision";
    EXPECT_EQ(order, (std::vector<std::string>{"waiting prompt"}));
}

// ---- anytime abilities ---------------------------------------------------------------------------

TEST_F(MatchFixture, AnytimeAbilitiesReachTheHostInTheirWireForm)
{
    MakeMatch(MatchRuleSet::PolicyCard, {RoleList::Liberal, RoleList::Liberal, RoleList::Fascist});
    std::vector<std::pair<MessageOpcodes, std::string>> got;
    std::vector<std::pair<std::string, std::pair<int, int>>> reacts;
    // Player messages and reactions are different commands, so they are collected separately; the
    // order is kept within each list.
    Host().commandManager.onExecuted = [&](const ICommand& c) {
        if (auto* m = dynamic_cast<const MessageCommand*>(&c))
            got.emplace_back(m->GetMessageCommandData().messageOpcode, m->GetMessageCommandData().message);
        if (auto* r = dynamic_cast<const SendReactCommand*>(&c)) reacts.emplace_back(r->GetData().react, r->GetData().ids);
    };
    // Set on the sender's own model, not on the host's, because the abilities below are created
    // from that model.
    match->GetAgent(1)->gameModel->commandFlow->currentSpeakerId = 2;
    BoardGame::Kovra::Port::AsyncAbilities abilities(*match->GetAgent(1)->gameModel);
    abilities.RequestChallenge(1, 2);
    abilities.SendReserveRequestForVoiceChatSystem();
    abilities.SendCancelRequestForVoiceChatSystem();
    abilities.SendEmote(1, 2, "rose");
    MatchItemCurrency coin;
    coin.id = 4;
    coin.name = "coin";
    // Only the id and the name of the currency are filled, so the expected text also fixes how the
    // remaining fields look at their defaults: type 0, priority 0 and an empty image.
    abilities.SendRechargeRequestToHost(abilities.CreateRechargeSpeechTimeData(coin));
    abilities.SendReact("1", 2, 1);
    // Twenty frames are two thirds of a simulated second, enough for the commands to reach the
    // host and be executed there.
    Frames(20);
    using P = std::pair<MessageOpcodes, std::string>;
    // Keys in field order, the getter of a challenge first.
    const std::vector<P> expected = {
        {MessageOpcodes::RequestChallenge, R"({"Item1":1,"Item2":2})"},
        {MessageOpcodes::ReserveVoiceChat, R"({"playerId":"1","isPlayerReserve":true})"},
        {MessageOpcodes::CancelVoiceChatReserve, R"({"playerId":"1"})"},
        {MessageOpcodes::SendEmote, R"({"SenderId":1,"GetterId":2,"EmoteName":"rose"})"},
        {MessageOpcodes::RechargeSpeechTime,
         R"({"playerId":"1","currency":{"id":4,"type":0,"name":"coin","priority":0,"image":""}})"},
    };
    // Compares the whole list, so the messages must arrive in the order in which the abilities
    // were called, with nothing in between. The text is compared as it is, so a changed key order
    // fails too.
    EXPECT_EQ(got, expected);
    ASSERT_EQ(reacts.size(), 1u);
    EXPECT_EQ(reacts[0].second, (std::pair<int, int>(2, 1))) << "aimed at, then the sender";
}

}  // namespace
