/*
 * Seats players at a table on a simulated clock and checks what each seat shows as the match goes
 * on, from the staggered entrance to the role reveal at the end. Tests call the table controller,
 * which passes the change to the seats it picks by user id, or they call one seat directly. Most
 * effects take time, so a test advances the clock between the call and the check. Setup has an
 * order: SetupTable fixes the number of seats, then SetupSeats or RestoreSeatsAfterRejoin fills
 * them with players. The fixture owns the table and the art it points to.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ServiceLocator.h"
#include "match/screen/InventoryStickerContainer.h"
#include "match/screen/MainGamePresenterManager.h"
#include "match/screen/PresenterUtility.h"
#include "tests/match/ports/PortTestClock.h"

using namespace BoardGame::Kovra::Screen;
using BoardGame::Logic::PlayerData;
using BoardGame::Logic::RoleList;

namespace {

// User ids run from 0 to n-1 and equal the index in the list, which lets the tests use one number
// for both.
std::vector<PlayerData> Players(int n)
{
    std::vector<PlayerData> players;
    for (int i = 0; i < n; ++i) players.emplace_back("player" + std::to_string(i), i, "uuid" + std::to_string(i),
                                                     BoardGame::Logic::CosmeticProfileDataModel{}, 0);
    return players;
}

// A seated table of `n` players on the simulated clock, the local player `myId`.
class SeatTable : public PortTest::SimulatedClock {
protected:
    void Seat(int n, int myId)
    {
        table = std::make_unique<PlayerInfoPresenterController>();
        // The table receives the address of `art`, a fixture member that outlives it.
        ASSERT_TRUE(table->SetupTable(nullptr, &art, n));
        ASSERT_TRUE(table->SetupSeats(Players(n), myId, [this] { ++done; }));
    }
    void TearDown() override
    {
        // The table goes first, while the services and the clock still exist. Clearing the locator
        // then keeps a sticker container registered by one test out of the next.
        table.reset();
        Foundation::ServiceLocator::Clear();
        SimulatedClock::TearDown();
    }
    // Dereferences without a check, so the id must belong to a seated player; GetSeatById gives
    // null for an unknown one.
    PlayerInfoPresenter& SeatOf(int id) { return *table->GetSeatById(id); }

    BoardGame::Logic::InGameStaticConfigs art;
    std::unique_ptr<PlayerInfoPresenterController> table;
    int done = 0;
};

TEST_F(SeatTable, LocalPlayerTakesTheFirstPositionAndSeatsAppearInPlayerOrder)
{
    Seat(7, 3);
    // The player at position p is (myId + p) % n: with myId 3 and seven seats, position 4 holds (3
    // + 4) % 7 = 0.
    const int expected[] = {3, 4, 5, 6, 0, 1, 2};  // player at each position 0-6
    for (int pos = 0; pos < 7; ++pos)
        EXPECT_EQ(SeatOf(expected[pos]).Position().transform, table->playerTransforms[pos].transform) << pos;
    EXPECT_TRUE(SeatOf(3).IsThisMe());
    // The negative id -5 resolves to the local player's seat, while 9, an id nobody has, gives
    // null.
    EXPECT_EQ(table->GetSeatById(-5), &SeatOf(3));
    EXPECT_EQ(table->GetSeatById(9), nullptr);

    // One seat every 0.25 s, the seat of player 0 first; the done action once at the end.
    std::vector<int> order;
    // Eight steps for seven seats: the seventh shows at 1.75 s, and the extra step proves that the
    // count stays at 7. `order` notes each seat when first seen active, so it follows user ids
    // although player 3 holds the first position.
    for (int step = 0; step < 8; ++step) {
        Advance(0.25);
        for (auto* s : table->GetAllSeats())
            if (s->ActiveSelf() && std::find(order.begin(), order.end(), s->playerData.userId) == order.end())
                order.push_back(s->playerData.userId);
        EXPECT_EQ(order.size(), std::min<size_t>(step + 1, 7)) << "after " << (step + 1) * 0.25 << " s";
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(done, 1);
}

TEST_F(SeatTable, CountsOutsideTheTableAreRefusedAndLargeTablesStartInvisible)
{
    // The error text doubles as the result: an empty string means the count is accepted.
    EXPECT_EQ(PlayerInfoPresenterController::SeatCountError(11), "the match screen seats 5 to 10 players, not 11");
    EXPECT_EQ(PlayerInfoPresenterController::SeatCountError(10), "");
    PlayerInfoPresenterController t;
    EXPECT_FALSE(t.SetupTable(nullptr, &art, 4));
    EXPECT_FALSE(t.SetupTable(nullptr, &art, 11));
    EXPECT_TRUE(t.GetAllSeats().empty());
    // A refused count leaves no seats behind, and the same controller can still be set up with a
    // valid one.
    ASSERT_TRUE(t.SetupTable(nullptr, &art, 5));
    EXPECT_FALSE(t.SetupSeats(Players(6), 0, nullptr)) << "more players than seats";

    for (int n : {7, 9, 10}) {
        PlayerInfoPresenterController big;
        ASSERT_TRUE(big.SetupTable(nullptr, &art, n));
        Advance(0.1);
        // With nine or ten seats the scale is still 0 after SetupTable, whereas seven seats stand
        // at full size.
        float expected = n >= 9 ? 0.0f : 1.0f;
        for (auto* s : big.GetAllSeats()) EXPECT_EQ(s->Rect().localScale.x, expected) << n;
    }
}

TEST_F(SeatTable, SilenceVoteOptionsAndShrinkingTouchTheRightSeats)
{
    Seat(6, 0);
    Advance(2);
    // Here -1 silences nobody, while -2 below silences the living seats. Player 5 is marked out
    // between the two calls to show that the dead are passed over.
    table->SetSilenced(-1, true);
    for (auto* s : table->GetAllSeats()) EXPECT_FALSE(s->IsSilenced());
    table->MarkPlayersOut({5}, true, true);
    table->SetSilenced(-2, true);
    for (auto* s : table->GetAllSeats()) EXPECT_EQ(s->IsSilenced(), s->playerData.userId != 5);

    auto voteShown = [&](int id) { return SeatOf(id).GetOption<PlayerVoteOption>()->ActiveSelf(); };
    table->ShowVoteOption(5);
    table->ShowVoteOption(2);
    // Passing -1 clears the option from living seat 2, but not from seat 5, which was marked out
    // earlier.
    table->ShowVoteOption(-1);
    EXPECT_FALSE(voteShown(2));
    EXPECT_TRUE(voteShown(5)) << "a dead seat keeps its vote option";

    // Player 0 is not listed and still keeps its size, because the local seat is spared as well;
    // 1, 3 and 4 go to zero.
    std::vector<int> except{2};
    table->ShrinkSeatsExcept(true, &except);
    Advance(1.1);
    for (int id : {1, 3, 4}) EXPECT_FLOAT_EQ(SeatOf(id).Rect().localScale.x, 0) << id;
    for (int id : {0, 2}) EXPECT_GT(SeatOf(id).Rect().localScale.x, 0.5f) << id;
    // Without an exception list the living seats go to 0.8 instead of 0, including those that had
    // just vanished.
    table->ShrinkSeatsExcept(true, nullptr);
    Advance(1.1);
    for (auto* s : table->GetAliveSeats()) EXPECT_FLOAT_EQ(s->Rect().localScale.x, 0.8f);
}

TEST(SeatReveal, WhoSeesWhomAsHiddenSide)
{
    // `role` belongs to the player looked at and `mine` to the one looking.
    struct Case {
        RoleList role, mine;
        bool leaderKnows, reveal;
    };
    // leaderKnows decides the second and third rows, where Zulmek looks at a Fascist. In the other
    // direction the Fascist sees Zulmek even with the flag off, and the flag does not expose a
    // Liberal.
    const Case cases[] = {
        {RoleList::Zulmek, RoleList::Zulmek, false, true},   // the leader sees itself only
        {RoleList::Fascist, RoleList::Zulmek, false, false},
        {RoleList::Fascist, RoleList::Zulmek, true, true},
        {RoleList::Zulmek, RoleList::Fascist, false, true},
        {RoleList::Liberal, RoleList::Fascist, true, false},
        {RoleList::DrLecter, RoleList::Godfather, false, true},  // night-and-day killers see each other
        {RoleList::NormalKovra, RoleList::Godfather, false, true},
        {RoleList::Doctor, RoleList::Godfather, false, false},
        {RoleList::Godfather, RoleList::NormalCitizen, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerInfoPresenterController::ShouldRevealToFascists(c.role, c.mine, c.leaderKnows), c.reveal)
            << int(c.role) << " seen by " << int(c.mine);
}

TEST_F(SeatTable, SeatTimerShowsItsRingUntilUnderOneSecond)
{
    Seat(5, 0);
    Advance(2);
    // The timer lasts 30 s and is aimed at user id 2, so the ring is expected on that seat.
    auto dto = std::make_shared<BoardGame::Kovra::Featurs::Timer::TimerDto>(
        Platform::UtcClock::Now(), std::any(-1), BoardGame::Kovra::Featurs::Timer::TimerType::OnPlayer, false, nullptr,
        nullptr, nullptr, 30.0f, 2, false);
    dto->SetRemainingTime(30);
    table->StartSeatTimer(dto);
    Advance(0.1);
    EXPECT_TRUE(SeatOf(2).timer.ActiveSelf());
    // The test sets the remaining time by hand, and the seat picks it up from the shared object on
    // the next clock step. The ring is filled by remaining over total, 1.2 / 30 = 0.04.
    dto->SetRemainingTime(1.2f);
    Advance(0.1);
    EXPECT_TRUE(SeatOf(2).timer.ActiveSelf());
    EXPECT_NEAR(SeatOf(2).timer.FillAmount(), 1.2f / 30, 1e-3);
    // Time is still left at 0.9 s, yet the ring goes away, since the limit is one second and not
    // zero.
    dto->SetRemainingTime(0.9f);
    Advance(0.1);
    EXPECT_FALSE(SeatOf(2).timer.ActiveSelf());
}

TEST_F(SeatTable, RejoinRestoresEachDeadPlayerByHowTheyLeft)
{
    // Seat() is not used here, because RestoreSeatsAfterRejoin places the players itself and needs
    // only the table.
    table = std::make_unique<PlayerInfoPresenterController>();
    ASSERT_TRUE(table->SetupTable(nullptr, &art, 6));
    RejoinSeatState state;
    state.roles = std::vector<RoleList>(6, RoleList::NormalCitizen);
    state.deadIds = {1, 2, 3};  // 1 executed, 2 deserted, 3 killed at night
    state.offlineIds = {4};
    // The two lists name the deserters and the executed. Player 3 is dead but in neither, which is
    // what makes it a night kill: marked dead without the execution icon.
    table->RestoreSeatsAfterRejoin(Players(6), 0, state, {2}, {1}, false);
    EXPECT_EQ(table->GetExecutedIds(), std::vector<int>{1});
    std::vector<int> alive;
    for (auto* s : table->GetAliveSeats()) alive.push_back(s->playerData.userId);
    // Being offline is not being dead: player 4 stays among the living and gets the leave image
    // instead.
    EXPECT_EQ(alive, (std::vector<int>{0, 4, 5}));
    EXPECT_TRUE(SeatOf(1).deadPresenter.executeIcon.ActiveSelf());
    EXPECT_TRUE(SeatOf(3).deadPresenter.IsActive());
    EXPECT_FALSE(SeatOf(3).deadPresenter.executeIcon.ActiveSelf());
    EXPECT_TRUE(SeatOf(2).deadPresenter.IsActive());
    EXPECT_TRUE(SeatOf(4).leaveImage.ActiveSelf());
    EXPECT_FALSE(SeatOf(4).deadPresenter.IsActive());
}

TEST_F(SeatTable, SeatNumbersTapsAndMarks)
{
    Seat(6, 0);
    Advance(2);
    PlayerInfoPresenter& seat = SeatOf(4);
    // Seats show the user id plus one in Persian digits, so id 4 reads as five. SetHandshakeNumber
    // also takes the zero-based number and adds one.
    EXPECT_EQ(seat.playerNameIdOption.content->id.GetText(), "۵");
    seat.SetHandshakeNumber(true, 4);
    EXPECT_EQ(seat.GetOption<PlayerHandshakeSelectedOption>()->content->text.GetText(), "۵");

    std::vector<int> reported;
    table->BindSelectionCallbacks(nullptr, nullptr, nullptr, nullptr,
                                  [&](const std::any& d, bool) { reported.push_back(std::any_cast<int>(d)); }, nullptr);
    table->EnableSelectors({4}, false);
    EXPECT_TRUE(seat.selectButton.Click());
    // The button still accepts the second click, so the repeat is stopped behind it, in the
    // selection handling, and the callback gets the id once.
    EXPECT_TRUE(seat.selectButton.Click());
    EXPECT_EQ(reported, std::vector<int>{4}) << "a second tap does nothing";
    EXPECT_EQ(table->GetSelectedPlayerId(), 4);

    seat.SetLastMoveMark(40, true);
    auto* lastMove = seat.GetOption<PlayerLastmoveOption>()->content;
    EXPECT_TRUE(lastMove->ActiveSelf());
    EXPECT_EQ(lastMove->image.spriteId, "");

    auto& hammer = seat.GetOption<PlayerDefenceOption>()->content->spine;
    seat.SetHammer(true);
    // Switching on a hammer that is already on must not restart its animation, so a single entry
    // is played.
    seat.SetHammer(true);
    EXPECT_EQ(hammer.Played(), std::vector<std::string>{"Hammer"});

    PlayerInfoPresenter& dead = SeatOf(1);
    dead.SetDeadState(true, true, false);
    {
        // The scale is compared with its value before the call, since speaking would otherwise
        // change the seat's size as well as show the speaker mark.
        auto before = dead.Rect().localScale;
        dead.SetSpeaking(true, true, false);
        Advance(0.5);
        EXPECT_EQ(dead.Rect().localScale, before) << "a dead seat does not speak";
        EXPECT_FALSE(dead.GetOption<PlayerSpeakerOption>()->content->ActiveSelf());
    }

    PlayerInfoPresenter& queued = SeatOf(2);
    // The dead state is due 0.1 s after a showing. Each round clears it, shows the seat and waits
    // 0.2 s, so finding it active in the second round means it ran again and was not left over.
    queued.QueueDeadState(0.1, true);
    int runs = 0;
    for (int i = 0; i < 2; ++i) {
        queued.SetDeadState(false, true, false);
        queued.Show();
        Advance(0.2);
        runs += queued.deadPresenter.IsActive() ? 1 : 0;
    }
    EXPECT_EQ(runs, 2) << "the queued dead state runs at every showing";
}

TEST_F(SeatTable, ReactsChallengesAndStickers)
{
    Seat(5, 0);
    Advance(2);
    PlayerInfoPresenter& seat = SeatOf(3);

    bool emojiDone = false;
    seat.GetOption<PlayerEmojiOption>()->content->SendEmoji(2, [&] { emojiDone = true; });
    Advance(3);
    EXPECT_FALSE(emojiDone);

    std::vector<std::pair<int, int>> accepted;
    table->BindInteractionCallbacks(nullptr, nullptr, [&](int a, int b) { accepted.emplace_back(a, b); }, nullptr);
    auto& challenge = seat.GetOption<PlayerChallengeOption>()->content->backButton;
    // The button is dead until ShowChallengeOffer turns the offer on; only then does a click reach
    // the accept callback.
    EXPECT_FALSE(challenge.Click()) << "no offer shown";
    seat.ShowChallengeOffer(true);
    EXPECT_TRUE(challenge.Click());
    EXPECT_EQ(accepted, (std::vector<std::pair<int, int>>{{3, 0}})) << "seat numbered 4 reports user id 3";

    auto stickers = std::make_shared<InventoryStickerContainer>();
    ASSERT_TRUE(stickers->Load(R"([{"uniqueID":"12","sprite":"s12"},{"uniqueID":"13","skeletonData":"sk","animationName":"a"}])"));
    // Seats look stickers up through the service locator, so the container must be registered
    // before ShowReact is called.
    Foundation::ServiceLocator::Register(stickers);
    seat.ShowReact("12");
    EXPECT_FALSE(seat.IsDimmed());
    Advance(1.5);
    seat.ShowReact("12");  // restarts the 2 s wait
    // This is 2.5 s after the first react, past its own 2 s wait, but only 1 s after the second.
    // The wait now ends at 3.5 s, and the next check at 3.6 s finds the seat dimmed.
    Advance(1.0);
    EXPECT_FALSE(seat.IsDimmed());
    EXPECT_TRUE(seat.stickerOptionBackground.ActiveSelf());
    Advance(1.1);
    EXPECT_TRUE(seat.IsDimmed());
    EXPECT_FALSE(seat.stickerOptionBackground.ActiveSelf());

    seat.ShowReact("99");  // no such sticker: straight back to dimmed
    EXPECT_TRUE(seat.IsDimmed());
}

TEST_F(SeatTable, GlowsSelectorsAndTheEndReveal)
{
    Seat(5, 0);
    Advance(2);
    PlayerInfoPresenter& seat = SeatOf(2);
    seat.SetGlowParticle("green", true);
    seat.SetGlowParticle("green", true);
    EXPECT_EQ(seat.playerGlowParent.ChildCount(), 1u) << "an existing glow stays";
    // HasGlow turns false at once, but the glow object stays under its parent for ten more
    // seconds: present at 9.9 s, gone at 10.1 s.
    seat.SetGlowParticle("green", false);
    EXPECT_FALSE(seat.HasGlow());
    Advance(9.9);
    EXPECT_EQ(seat.playerGlowParent.ChildCount(), 1u);
    Advance(0.2);
    EXPECT_EQ(seat.playerGlowParent.ChildCount(), 0u) << "destroyed 10 s after it went off";

    seat.SetSelectorAnimation("Heal");
    // Whether the selector loops depends on the animation name: "Heal" repeats and "Target" does
    // not.
    EXPECT_TRUE(seat.selectorAnimation.IsLooping());
    seat.SetSelectorAnimation("Target");
    EXPECT_FALSE(seat.selectorAnimation.IsLooping());

    std::vector<RoleList> roles(5, RoleList::Liberal);
    roles[3] = RoleList::Fascist;
    // Roles are matched by user id, so index 3 makes player 3 the Fascist. Before the reveal the
    // local player's card is shown and player 3's is not.
    table->SetPlayerRoles(roles, false);
    EXPECT_TRUE(SeatOf(0).rolePresenter.ActiveSelf()) << "the local role card";
    EXPECT_FALSE(SeatOf(3).rolePresenter.ActiveSelf());
    int continued = 0;
    table->RevealAllRolesAtEnd([&] { ++continued; });
    // The reveal runs in stages: at 0.55 s seat 0 has its role option while seat 1 still has no
    // card. By 2.55 s player 3 is revealed and the continue action has run once.
    Advance(0.55);
    EXPECT_TRUE(SeatOf(0).GetOption<PlayerRoleOption>()->content->ActiveSelf());
    EXPECT_FALSE(SeatOf(1).rolePresenter.ActiveSelf());
    Advance(2.0);
    EXPECT_TRUE(SeatOf(3).rolePresenter.ActiveSelf());
    EXPECT_TRUE(SeatOf(3).overrideSorting) << "a revealed seat draws above the table";
    EXPECT_EQ(SeatOf(3).GetOption<PlayerRoleOption>()->content->roleName.GetText(), "فاشیست");
    EXPECT_EQ(continued, 1);

    table->SetPlayerRoles({RoleList::Liberal}, false);  // shorter than the table: applied where it exists
    EXPECT_EQ(SeatOf(0).GetRole(), RoleList::Liberal);
    // A one-entry list changes player 0 and leaves the rest alone, so player 3 keeps the role from
    // the earlier call.
    EXPECT_EQ(SeatOf(3).GetRole(), RoleList::Fascist);
}

TEST_F(SeatTable, VoiceTimeCountsDownWholeSeconds)
{
    Seat(5, 0);
    Advance(2);
    auto& option = SeatOf(1).voiceChatOption;
    BoardGame::Logic::QueueBaseVoiceChatPlayerData data;
    data.playerId = "1";
    // The fraction is cut off, not rounded: 12.7 is shown as 12, not 13.
    data.spokenTimeAmount = 12.7f;
    option.SetupPlayerVoiceChatData(data);
    EXPECT_EQ(option.remainingTimeTextMeshPro.GetText(), "12");
    option.StartTimerForPlayer();
    std::vector<std::string> seen{option.remainingTimeTextMeshPro.GetText()};
    // Fourteen one-second steps outlast the 12.7 s, so the run also covers the time after zero.
    // Only changes of text are recorded, which gives 13 entries from 12 to 0 if no second is
    // skipped and nothing negative appears.
    for (int i = 0; i < 14; ++i) {
        Advance(1);
        if (seen.back() != option.remainingTimeTextMeshPro.GetText()) seen.push_back(option.remainingTimeTextMeshPro.GetText());
    }
    std::vector<std::string> expected;
    for (int s = 12; s >= 0; --s) expected.push_back(std::to_string(s));
    EXPECT_EQ(seen, expected);
}

}  // namespace
