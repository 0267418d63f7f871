/*
 * Unit tests that drive the match engine's message checks, command flow, policy boards and small
 * service helpers directly, inside one process. The flow tests build a model through one seating
 * helper, set a few fields to create a situation, call a method and check its return value, the
 * list it built or the text it logged. The voice-room tests swap in a double that holds its
 * callbacks, so the test decides when an answer arrives. The later tests cover helpers that need
 * no model, then start and finish a generated match.
 */
#include <gtest/gtest.h>

#include "match/commands/CommandRegistry.h"
#include "match/engine/BasicCommand.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/CommandInvoker.h"
#include "match/engine/GameModel.h"
#include "match/engine/MatchServices.h"
#include "match/engine/StrategyActionManager.h"
#include "match/engine/UserInputs.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"

using namespace BoardGame::Logic;
using BoardGame::Command::MessageCommandData;
using BoardGame::Command::OpCode;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

// Seats are numbered from 0, so userId equals the seat index, and there is one identical role per
// seat so no test depends on who got what. The shuffled roles have to be in place before
// AssignRoles runs. A failed assignment is recorded as a test failure, but the model is still
// returned.
std::unique_ptr<GameModel> Seated(int count, MatchRuleSet rules = MatchRuleSet::NightAndDay)
{
    auto model = std::make_unique<GameModel>(rules);
    std::vector<PlayerData> seats(count);
    for (int i = 0; i < count; ++i) seats[i].userId = i;
    model->SetPlayers(seats);
    model->roleSelector->SetShuffledRoles(std::vector<RoleList>(count, RoleList::NormalCitizen));
    EXPECT_TRUE(model->playerController->AssignRoles(0));
    return model;
}

// Command number 1 and day 0 are fixed; only the receive number varies, because AcceptAndHandle
// checks it against the number the command manager expects.
MessageCommandData Message(MessageOpcodes kind, const std::string& payload, int receive = 0)
{
    auto data = BoardGame::Command::CommandRegistry::MakeData<MessageCommandData>(OpCode::MessageCommand, 1, 0, receive);
    data.messageOpcode = kind;
    data.message = payload;
    return data;
}

TEST(StrategyActionManagerTest, SharedChecksBeforeTheFlowsSteps)
{
    LogCapture log;
    auto model = Seated(5, MatchRuleSet::PolicyCard);
    StrategyActionManager manager(*model);
    std::vector<int> reached;
    // The lambda copies kind, since the loop variable is gone when a message arrives, and shares
    // the list by reference. A kind is recorded only if its message passed the checks, so the list
    // also proves that refused messages started nothing.
    for (auto kind : {MessageOpcodes::ActivateVoice, MessageOpcodes::PresidentDiscardCard, MessageOpcodes::ChancellorCandidate})
        manager.SetStep(kind, [&, kind](const MessageCommandData&, int) { reached.push_back(static_cast<int>(kind)); });

    // Only the current speaker may activate the voice: with speaker 2, a payload naming player 3
    // is refused and one naming player 2 reaches its step.
    model->commandFlow->currentSpeakerId = 2;
    EXPECT_FALSE(manager.HandleMessage(Message(MessageOpcodes::ActivateVoice, "{\"playerId\":3}")));
    EXPECT_TRUE(log.Contains("activate voice message invalid"));
    EXPECT_TRUE(manager.HandleMessage(Message(MessageOpcodes::ActivateVoice, "{\"playerId\":2}")));

    // All three offered cards are marked as kept and none as discarded, one more than the
    // president may keep.
    PolicySelection three({FascistCardModel(1), LiberalCardModel(2), LiberalCardModel(3)}, {},
                          {FascistCardModel(1), LiberalCardModel(2), LiberalCardModel(3)});
    Json j = Json::object();
    three.ToJson(j);
    EXPECT_FALSE(manager.HandleMessage(Message(MessageOpcodes::PresidentDiscardCard, j.dump())));
    EXPECT_TRUE(log.Contains("President Chose More than Two Cards"));
    // Text that does not parse must end in a plain refusal; an exception here would abort the
    // test.
    EXPECT_FALSE(manager.HandleMessage(Message(MessageOpcodes::PresidentDiscardCard, "{oops")));
    EXPECT_TRUE(manager.HandleMessage(Message(MessageOpcodes::SendEmote, "{}"))) << "no step: nothing starts";

    model->commandChecker.SetGameState(BoardGame::Command::GameStates::Nomination);
    // The next expected receive number is 6, so the same candidate message is refused with 5 and
    // accepted with 6.
    model->commandManager.SetReceiveCommandNumber(6);
    EXPECT_FALSE(manager.AcceptAndHandle(Message(MessageOpcodes::ChancellorCandidate, "{\"Item1\":1}", 5), 0));
    EXPECT_TRUE(manager.AcceptAndHandle(Message(MessageOpcodes::ChancellorCandidate, "{\"Item1\":1}", 6), 0));
    EXPECT_EQ(model->lastMessage, "{\"Item1\":1}");
    // Exactly two entries: the accepted voice message, then the accepted candidate. The refused
    // messages and the emote without a step left no trace.
    EXPECT_EQ(reached, (std::vector<int>{20, 24}));
}

TEST(CommandFlowTest, ListBuildersAndGuards)
{
    LogCapture log;
    auto model = Seated(6);
    auto& flow = *model->commandFlow;
    auto& players = *model->playerController;
    players.silencedId = 4;
    players.SetSpectatorState(1);
    // The walk starts at seat 3 and wraps after 5: 3, 4 (silenced, skipped), 5, 0, 1 (spectator,
    // skipped), 2.
    EXPECT_EQ(flow.BuildSpeakingOrder(3), (std::vector<int>{3, 5, 0, 2}));
    flow.firstSpeakerId = 5;
    players.lastMoveModel.isInGreenPath = true;
    players.lastMoveModel.greenPathPlayerId = 0;
    // From seat 5 the walk drops 0, who is on the green path, and spectator 1. Seat 4 stays,
    // because silence stops a player speaking but not being voted on.
    EXPECT_EQ(flow.BuildToBeVotedList(), (std::vector<int>{5, 2, 3, 4}));
    players.SetExcludedPlayers({2, 5});
    // The excluded players are given as 2, 5 but come back in speaking order, which starts at
    // firstSpeakerId 5.
    EXPECT_EQ(flow.BuildDefendersOrder(), (std::vector<int>{5, 2}));
    flow.SetChallengeSpeakerId(3);
    EXPECT_EQ(players.speakers.front(), 3);
    EXPECT_EQ(CommandFlow::BreakTie({}), -1);
    // The winner is drawn at random, so either candidate is right; an empty tie gives -1 instead.
    int tie = CommandFlow::BreakTie({2, 5});
    EXPECT_TRUE(tie == 2 || tie == 5);

    EXPECT_TRUE(flow.CanOpenNight());
    // Seat 1 is already a spectator, so removing 0, 2 and 3 leaves only 4 and 5 of the six.
    for (int id : {0, 2, 3}) players.SetSpectatorState(id);
    EXPECT_FALSE(flow.CanOpenNight()) << "two left and no temporary killer";
    EXPECT_TRUE(log.Contains("temp kovra is -1"));
    model->electionRoundCounterModel.SetRoundCounter(2);
    EXPECT_FALSE(flow.CanSetupGame());
    EXPECT_TRUE(log.Contains("Cant setup game in round of 2"));
    EXPECT_TRUE(CommandFlow::IsChaosFull(3, 3));
    EXPECT_FALSE(CommandFlow::IsChaosFull(2, 3));
    flow.SetTalking(true);
    EXPECT_TRUE(log.Contains("Start Talk"));
    flow.SetupNightVoice();  // no voice service offline: only the log
    EXPECT_TRUE(log.Contains("Night Voice Setup"));
}

TEST(CommandFlowTest, RefusesCommandsOutsideTheirPhase)
{
    LogCapture log;
    auto model = Seated(3);
    model->commandChecker.SetGameState(BoardGame::Command::GameStates::Night);
    // Taking the numbers from the flow itself keeps them in sequence, so the phase is what gets
    // the command refused.
    auto n = model->commandFlow->NextNumbers();
    auto data = BoardGame::Command::CommandRegistry::MakeData<BoardGame::Command::EmptyCommandData>(
        OpCode::AnnounceStartVote, n.commandNumber, n.dayNumber, n.receiveCommandNumber);
    auto command = std::make_shared<BoardGame::Command::EmptyCommand>(model.get(), data);
    EXPECT_FALSE(model->commandFlow->SendCommandToAll(command));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "opcode 3) is not valid in phase 11"));
    // Both sends log the same text, so without this the second check would pass on the first
    // send's entry.
    log.Clear();
    EXPECT_FALSE(model->commandFlow->SendCommandToOnePlayer(command, 1)) << "one player gets the same check";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "opcode 3) is not valid in phase 11"));
}

// A voice service whose room answers come when the test says so.
class HeldVoice : public EssentialServices::Network::IVoiceChatService {
public:
    // Keeps the callbacks uncalled, in request order. They outlive the model that asked, which
    // lets a test answer after the match is gone.
    std::vector<std::function<void(const std::string&)>> pending;
    void CreateRoom(std::function<void(const std::string&)> done) override { pending.push_back(std::move(done)); }
    void JoinVoiceRoom(const std::string&, bool) override {}
    void Deafen() override {}
    void Undeafen() override {}
    void ActivateUserTalkAbility() override {}
    void DeactivateUserTalkAbility() override {}
    bool IsTalking() const override { return false; }
    void SetMutePlayerLocally(int, bool) override {}
    bool IsPlayerMutedLocally(int) const override { return false; }
};

TEST(CommandFlowTest, StartStepWaitsForTheVoiceRoomAnswer)
{
    struct Case {
        const char* name;
        bool withVoice;
        std::vector<std::string> answers;  // what the room answers, in order
        std::string expectedRoom;
    };
    const Case cases[] = {
        {"no voice service: at once", false, {}, ""},
        {"a room id", true, {"ab12cd"}, "ab12cd"},
        {"no room could be made", true, {""}, ""},
        {"a second answer is ignored", true, {"ab12cd", "zz99zz"}, "ab12cd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Declared before the model so that it is destroyed after it; the flow holds only a plain
        // pointer to it.
        HeldVoice voice;
        auto model = Seated(5);
        auto& flow = *model->commandFlow;
        if (c.withVoice) flow.voiceSystem = &voice;
        std::vector<std::string> roomsAtStart;
        // Records the room id as it stands when the set-up begins, which shows that the id is
        // stored before the step runs. The list's size counts the starts.
        flow.startStep = [&] { roomsAtStart.push_back(flow.voiceRoomId); };
        model->StartMatch(nullptr);
        if (c.withVoice) {
            EXPECT_TRUE(roomsAtStart.empty()) << "the set-up waits for the room";
            ASSERT_EQ(voice.pending.size(), 1u);
            // Every answer goes through the same callback, so a second one must neither start the
            // match again nor replace the first room id.
            for (const auto& answer : c.answers) voice.pending[0](answer);
        }
        ASSERT_EQ(roomsAtStart.size(), 1u);
        EXPECT_EQ(roomsAtStart[0], c.expectedRoom);
        EXPECT_EQ(model->voiceRoomId, c.expectedRoom);
    }
    {
        // A room joined later (a new host's, a client's) is what a rejoining player is handed.
        auto model = Seated(5);
        model->commandFlow->JoinVoiceRoom("later1");
        EXPECT_EQ(model->voiceRoomId, "later1");
    }

    // The match may be gone before the room answers.
    HeldVoice voice;
    // Lives outside the model's scope because the start step writes to it by reference, and it is
    // read after the model is destroyed.
    bool started = false;
    {
        auto model = Seated(5);
        model->commandFlow->voiceSystem = &voice;
        model->commandFlow->startStep = [&] { started = true; };
        model->StartMatch(nullptr);
    }
    ASSERT_EQ(voice.pending.size(), 1u);
    // The callback runs with its match already destroyed, so it must notice that and do nothing.
    voice.pending[0]("late01");
    EXPECT_FALSE(started);
}

TEST(GameBoardControllerTest, EnactStoresThePowersAndRefreshesOnce)
{
    BoardsModel boards;
    int refreshes = 0;
    boards.onRefresh = [&] { ++refreshes; };
    GameBoardController controller(boards);
    // The fascist board has two slots, one with a single power and one with two; the liberal board
    // has one slot. The last argument turns the veto off.
    controller.Setup({{PartyType::Fascist, 2, {BoardAction({BoardActionType::InspectAPlayer}),
                                               BoardAction({BoardActionType::ExecuteAPlayer, BoardActionType::VetoPolicy})}, 1},
                      {PartyType::Liberal, 1, {BoardAction{}}, 0}},
                     7, false);
    EXPECT_TRUE(controller.EnactPolicy(FascistCardModel(3)));
    EXPECT_EQ(boards.PendingBoardActions(), (std::vector<BoardActionType>{BoardActionType::InspectAPlayer}));
    // The second card replaces the pending powers of the first: only the execution is left, not
    // the inspection as well.
    EXPECT_TRUE(controller.EnactPolicy(FascistCardModel(4)));
    EXPECT_EQ(boards.PendingBoardActions(), (std::vector<BoardActionType>{BoardActionType::ExecuteAPlayer}))
        << "veto left out when the server turns it off";
    // One refresh per enacted card and none from Setup, since the counter was connected before
    // Setup ran.
    EXPECT_EQ(refreshes, 2);
    EXPECT_FALSE(boards.RefreshRequested());
    // Two cards fill the two fascist slots, while the single liberal slot is still empty.
    EXPECT_TRUE(controller.AllSelectedBoardOccupied(PartyType::Fascist));
    EXPECT_FALSE(controller.AllSelectedBoardOccupied(PartyType::Liberal));
    EXPECT_EQ(boards.playerCount, 7);
}

TEST(MatchServicesTest, CosmeticsMicrophoneAndHelpers)
{
    CosmeticManager cosmetics;
    // The transparent comparator lets find take a string_view without building a std::string
    // first.
    std::map<std::string, std::string, std::less<>> fields{
        {"ProfileName", "Sara"}, {"AvatarID", "av7"}, {"FrameID", "fr2"}, {"NamePlaqueID", "np1"},
        {"LastFriendlyMatchOwnerAvatar", "av9"}};
    cosmetics.readField = [&](std::string_view f) {
        auto it = fields.find(f);
        return it == fields.end() ? std::string() : it->second;
    };
    CosmeticItemModel avatar;
    avatar.id = 70;
    avatar.name = "Lion";
    avatar.priority = 3;
    avatar.imageId = "av7";
    cosmetics.SetAssetModel("avatar", avatar);
    auto mine = cosmetics.GetMyCosmeticProfileData();
    EXPECT_EQ(mine.profileName, "Sara");
    EXPECT_EQ(mine.avatar.id, 70);
    // No frame asset was registered, yet the image id from the profile field is kept; the avatar,
    // which was registered, also gets its full model with id 70.
    EXPECT_EQ(mine.frame.imageId, "fr2");
    EXPECT_EQ(cosmetics.CurrentCosmeticData(), mine);
    EXPECT_EQ(cosmetics.GetLastLobbyOwnerCosmeticProfileData().avatar.imageId, "av9");
    EXPECT_EQ(cosmetics.GetUserProfileCosmeticAssetModel<AvatarAsset>("av7")->name, "Lion");
    // Assets are kept apart by type, so an avatar's image id finds nothing among the frames.
    EXPECT_FALSE(cosmetics.GetUserProfileCosmeticAssetModel<FrameAsset>("av7").has_value());
    EXPECT_EQ(cosmetics.GetDefualtCosmeticProfileDataWith().avatar.imageId, "0");

    MicrophoneManager mic;
    // The flag asks for a toggle, not for a state: false only reads, true flips and returns the
    // new value. Hence read false, flip to true, read true, flip back to false.
    EXPECT_FALSE(mic.MutePlayerState(3, false));
    EXPECT_TRUE(mic.MutePlayerState(3, true));
    EXPECT_TRUE(mic.MutePlayerState(3, false));
    EXPECT_FALSE(mic.MutePlayerState(3, true));

    // An empty list has a fixed fallback per element type: -1, false or the default move.
    EXPECT_EQ(UserInputs::SelectRandomFromList(std::vector<int>{}), -1);
    EXPECT_FALSE(UserInputs::SelectRandomFromList(std::vector<bool>{}));
    EXPECT_EQ(UserInputs::SelectRandomFromList(std::vector<BoardGame::Command::LastMove>{}),
              BoardGame::Command::LastMove::Default);
    EXPECT_EQ(UserInputs::SelectRandomFromList(std::vector<int>{8}), 8);
    // The two arguments lie at or beyond the ends of the chance range, which makes a random vote
    // predictable.
    EXPECT_TRUE(UserInputs::GetRandomVote(1.0f));
    EXPECT_FALSE(UserInputs::GetRandomVote(-0.1f));
    for (int i = 0; i < 20; ++i) {
        auto v = UserInputs::SelectRandomInEnum(VetoState::None, VetoState::Declined);
        EXPECT_TRUE(static_cast<int>(v) >= 0 && static_cast<int>(v) <= 3);
    }
    Foundation::GameEvent* pressed = new ConfirmButtonPressEvent();
    EXPECT_TRUE(pressed->Is<GenericButtonPressEvent>());
    delete pressed;
}

TEST(MatchServicesTest, GenerateTestGameModelStartsABoundMatch)
{
    // The main loop is shared by the whole process, so it is reset before and after to keep queued
    // work from crossing between tests.
    Platform::Loop::Main().Reset();
    CommandInvoker invoker;
    bool started = false;
    auto model = UserInputs::GenerateTestGameModel(5, &invoker);
    EXPECT_EQ(model->playerCount, 5);
    EXPECT_EQ(invoker.GetManager(), &model->commandManager);
    EXPECT_NE(model->playerController->GetRoleOfPlayer(4), nullptr);
    // Set before StartMatch, because without a voice service the start step runs inside that call.
    model->commandFlow->startStep = [&] { started = true; };
    model->StartMatch(&invoker);
    EXPECT_TRUE(started);
    // Calling an empty std::function throws, so the test stops here if no handler was set.
    ASSERT_TRUE(model->onGameFinish);
    model->onGameFinish();
    EXPECT_TRUE(model->IsGameEnded());
    model.reset();
    Platform::Loop::Main().Reset();
}

}  // namespace
