/*
 * Drives a BoardPresenterController over a BoardsModel owned by the fixture, and checks the
 * sounds, slot widgets and logging that result. Tests change the model, request a refresh or a
 * state update, and move simulated time forward; nothing is played in real time. What was heard is
 * read back from the records of the audio sources, so clip names and start times stand in for
 * listening. Table must run before Enact in the tests that use it, since it fills the boards and
 * builds the controller on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "match/screen/BoardPresenter.h"
#include "platform/core/Debug.h"
#include "tests/server/UiKitFixture.h"

using namespace BoardGame::Kovra::Screen;
using BoardGame::Logic::BoardAction;
using BoardGame::Logic::BoardActionType;
using BoardGame::Logic::GameBoard;

namespace {

class Boards : public TestSupport::UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        // Each clip takes the name of its sound type, so a recorded clip name tells the tests
        // which sound was started.
        for (auto type : {SoundType::LiberalPolicyEnactedTutorial, SoundType::FascistPolicyEnactedTutorial,
                          SoundType::ThirdFascistPolicyEnactedTutorial,
                          SoundType::ConferringAfterEnactmentWithoutPowerStartTutorial,
                          SoundType::InspectPowerActiveTutorial, SoundType::ConferringBeforeSpecialElectionStartTutorial,
                          SoundType::ConferringBeforeExecutionStartTutorial, SoundType::VetoPowerActiveTutorial})
            audio->SetClips(type, {Platform::Ui::AudioClip::Create(std::string(SoundTypeName(type)), 1)});
    }
    void Table(int players, int fascistSlots = 6, int liberalSlots = 5) {
        model.playerCount = players;
        // Indexes 2 and 3 are written below without a check, so fascistSlots must be at least 4.
        // The remaining entries stay default actions.
        std::vector<BoardAction> actions(static_cast<size_t>(fascistSlots));
        actions[2] = BoardAction({BoardActionType::SpecialElection});
        actions[3] = BoardAction({BoardActionType::ExecuteAPlayer});
        model.boards[PartyType::Fascist] = GameBoard(fascistSlots, PartyType::Fascist, actions, 3);
        model.boards[PartyType::Liberal] = GameBoard(liberalSlots, PartyType::Liberal, {}, liberalSlots);
        controller = std::make_unique<BoardPresenterController>();
        controller->Setup(&model, nullptr);
    }
    // Adds to the model and requests a refresh after each policy, without moving time, so any
    // sound with a delay needs an Advance by the caller. Ids restart at 0 on each call, so two
    // calls on one board repeat them.
    void Enact(PartyType type, int times) {
        for (int k = 0; k < times; ++k) {
            model.boards[type].AddPolicy({k, type});
            model.SetRefreshRequested(true);
        }
    }
    // Sounds started since `from` (unscaled seconds), with their start times.
    std::vector<std::pair<std::string, double>> SoundsSince(double from) const {
        // Entries come out source by source and then record by record, not sorted by time. "open"
        // and "close" clips are left out so that only the board's own sounds are compared.
        std::vector<std::pair<std::string, double>> out;
        for (const auto& s : audio->EffectSources())
            for (const auto& r : s->Records())
                if (r.action == Platform::Ui::AudioAction::Play && r.time >= from && r.clip != "open" && r.clip != "close")
                    out.emplace_back(r.clip, r.time - from);
        return out;
    }
    static double Now() { return Platform::Loop::Main().UnscaledTime(); }

    // Declared before the controller so that it is destroyed after it: Setup hands the controller
    // this object's address.
    BoardGame::Logic::BoardsModel model;
    std::unique_ptr<BoardPresenterController> controller;
};

TEST_F(Boards, EnactmentSoundsByBoardSlotAndPlayers) {
    struct Case {
        const char* name;
        int players;
        PartyType board;
        int before;  // policies enacted before the one heard
        // Clip name and seconds after the enactment, in the order SoundsSince returns them.
        std::vector<std::pair<std::string, double>> sounds;
    };
    // The follow-up depends on slot and player count. The third fascist policy fills index 2,
    // which holds SpecialElection, yet only the 7-player row expects the conferring sound, 6 s
    // later; other follow-ups come after 2.5 s. A policy that fills its board, sixth of six or
    // fifth of five, has no follow-up.
    const Case cases[] = {
        {"third fascist, 7 players", 7, PartyType::Fascist, 2,
         {{"ThirdFascistPolicyEnactedTutorial", 0}, {"ConferringBeforeSpecialElectionStartTutorial", 6}}},
        {"third fascist, 6 players", 6, PartyType::Fascist, 2, {{"ThirdFascistPolicyEnactedTutorial", 0}}},
        {"sixth fascist of six", 7, PartyType::Fascist, 5, {{"FascistPolicyEnactedTutorial", 0}}},
        {"first fascist, 9 players", 9, PartyType::Fascist, 0,
         {{"FascistPolicyEnactedTutorial", 0}, {"InspectPowerActiveTutorial", 2.5}}},
        {"second fascist, 6 players", 6, PartyType::Fascist, 1,
         {{"FascistPolicyEnactedTutorial", 0}, {"ConferringAfterEnactmentWithoutPowerStartTutorial", 2.5}}},
        {"fourth fascist", 5, PartyType::Fascist, 3,
         {{"FascistPolicyEnactedTutorial", 0}, {"ConferringBeforeExecutionStartTutorial", 2.5}}},
        {"fifth fascist", 5, PartyType::Fascist, 4, {{"FascistPolicyEnactedTutorial", 0}, {"VetoPowerActiveTutorial", 2.5}}},
        {"first liberal", 5, PartyType::Liberal, 0,
         {{"LiberalPolicyEnactedTutorial", 0}, {"ConferringAfterEnactmentWithoutPowerStartTutorial", 2.5}}},
        {"fifth liberal of five", 5, PartyType::Liberal, 4, {{"LiberalPolicyEnactedTutorial", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table(c.players);
        Enact(c.board, c.before);
        // Outlasts the longest follow-up in the table, 6 s, so sounds of the earlier policies
        // can't fall after `from`.
        Advance(10);
        const double from = Now();
        Enact(c.board, 1);
        // One second more than the latest expected start, so the 6 s follow-up is included.
        Advance(7);
        auto heard = SoundsSince(from);
        // Must stop the test on a mismatch: the loop indexes c.sounds by the positions in heard
        // and would run past its end if too many sounds were heard.
        ASSERT_EQ(heard.size(), c.sounds.size());
        for (size_t i = 0; i < heard.size(); ++i) {
            EXPECT_EQ(heard[i].first, c.sounds[i].first);
            EXPECT_NEAR(heard[i].second, c.sounds[i].second, 0.05);
        }
        // The controller goes before the next Table call overwrites the boards it was set up on.
        controller.reset();
        Advance(1);
    }
}

TEST_F(Boards, SlotsLeaderZoneIconsAndLastEnactedSlot) {
    Table(7);
    auto* fascist = controller->GetFascistBoard();
    ASSERT_NE(fascist, nullptr);
    const auto& slots = fascist->Slots();
    ASSERT_EQ(slots.size(), 6u);
    EXPECT_EQ(slots[0]->kind, SlotTemplate::Start);
    EXPECT_EQ(slots[3]->kind, SlotTemplate::Middle);
    EXPECT_EQ(slots[5]->kind, SlotTemplate::End);
    EXPECT_FALSE(slots[0]->boardActionImage().ActiveSelf());
    EXPECT_EQ(slots[2]->boardActionImage().spriteId, "SpecialElection");
    // Table passes 3 as the last argument of the fascist board; the zone is off at index 2 and on
    // at index 3.
    EXPECT_FALSE(slots[2]->zulmekZone().ActiveSelf());
    EXPECT_TRUE(slots[3]->zulmekZone().ActiveSelf());

    EXPECT_EQ(fascist->GetLastEnactedSlot(), nullptr);  // nothing enacted
    Enact(PartyType::Fascist, 2);
    EXPECT_EQ(fascist->GetLastEnactedSlotIndex(), 1);
    EXPECT_EQ(fascist->GetLastEnactedSlot(), slots[1]);
    Enact(PartyType::Fascist, 4);
    // Two and four policies fill all six slots. The last slot is then null, just as on an empty
    // board, so IsAllCardEnacted is what tells the two apart.
    EXPECT_TRUE(fascist->IsAllCardEnacted());
    EXPECT_EQ(fascist->GetLastEnactedSlotIndex(), -1);
    EXPECT_EQ(fascist->GetLastEnactedSlot(), nullptr);
}

TEST_F(Boards, ARestoreShowsTheEnactedSlotsSilently) {
    Table(7);
    // Policies go straight into the boards with no refresh request, unlike in Enact, so
    // UpdateState below meets them all at once.
    for (int k = 0; k < 2; ++k) model.boards[PartyType::Liberal].AddPolicy({k, PartyType::Liberal});
    for (int k = 0; k < 3; ++k) model.boards[PartyType::Fascist].AddPolicy({10 + k, PartyType::Fascist});
    const double from = Now();
    controller->UpdateState();
    // Longer than the 6 s follow-up, so a delayed sound would be caught as well as an immediate
    // one.
    Advance(8);
    EXPECT_TRUE(SoundsSince(from).empty());
    EXPECT_EQ(controller->GetLiberalBoard()->GetLastEnactedSlotIndex(), 1);
    EXPECT_EQ(controller->GetFascistBoard()->GetLastEnactedSlotIndex(), 2);
    EXPECT_FALSE(model.boards[PartyType::Fascist].hasBoardUpdated);
    EXPECT_EQ(controller->ChildCount(), 2u);  // the old boards are gone
}

TEST_F(Boards, AnActionWithoutAnIconIsLoggedAndHidden) {
    Platform::LogCapture log;
    model.boards[PartyType::Fascist] =
        GameBoard(3, PartyType::Fascist, {BoardAction({BoardActionType::VetoPolicy}), BoardAction(), BoardAction()}, 3);
    controller = std::make_unique<BoardPresenterController>();
    // The icons are removed before Setup builds the slots; the VetoPolicy action then finds none.
    controller->boardActionSpriteRepository.configs.clear();
    controller->Setup(&model, nullptr);
    EXPECT_FALSE(controller->GetFascistBoard()->Slots()[0]->boardActionImage().ActiveSelf());
    EXPECT_TRUE(log.Contains("no icon for board action 4"));
}

}  // namespace
