// The match screen's own widget tree drawn: its seat table as the display list sees it, and a
// frame of it rasterised.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ServiceLocator.h"
#include "match/screen/MainGamePresenterManager.h"
#include "platform/render/DisplayList.h"
#include "tests/match/ports/PortTestClock.h"

namespace {

using namespace Platform::Render;
using BoardGame::Kovra::Screen::MainGamePresenterManager;

// Edges of an upright rectangle on the canvas, y growing downwards, so top is the smaller number.
struct Box {
    float left, top, right, bottom;
};

class ScreenDraw : public PortTest::SimulatedClock {
protected:
    void SetUp() override
    {
        // The simulated clock is set up before the screen is built, so the screen starts under it
        // and Advance can move its time.
        SimulatedClock::SetUp();
        screen = std::make_unique<MainGamePresenterManager>();
        ASSERT_TRUE(screen->SetupPresenters(nullptr, 10));
        std::vector<BoardGame::Logic::PlayerData> players;
        for (int i = 0; i < 10; ++i)
            players.emplace_back("player" + std::to_string(i), i, "uuid" + std::to_string(i),
                                 BoardGame::Logic::CosmeticProfileDataModel{}, 0);
        ASSERT_TRUE(screen->playerInfoPresenterController.SetupSeats(players, 0, [] {}));
        Advance(4);
    }
    void TearDown() override
    {
        // Goes in the reverse order of SetUp: the screen is destroyed while the services and the
        // clock are still there.
        screen.reset();
        Foundation::ServiceLocator::Clear();
        SimulatedClock::TearDown();
    }
    std::unique_ptr<MainGamePresenterManager> screen;
};

// Starts from one corner and widens to take in the others, so it does not matter in which order
// the corners come or whether the item is turned.
Box Bounds(const DrawItem& item)
{
    auto c = item.Corners();
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (auto p : c) {
        b.left = std::min(b.left, p.x), b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x), b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

// Uses a full table of ten. It finds widgets by their path in the display list, compares the drawn
// boxes, then dims one seat and looks at the list again.
TEST_F(ScreenDraw, SeatNumbersSitInTheirSeatsAndADimmedSeatShades)
{
    const std::string table = "MainGamePresenterManager/playerInfoPresenterController/mainParent/";
    const char* digits[] = {"۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹", "۱۰"};
    DisplayList list = CollectDisplayList({&screen->Root()});
    std::vector<float> lefts;
    for (int i = 0; i < 10; ++i) {
        const std::string seat = table + "Seat_" + std::to_string(i);
        const DrawItem* select = list.First(seat + "/selectButton");
        ASSERT_TRUE(select) << i;
        // The number sits on the left or the right of a seat, by its side of the table.
        const DrawItem* id = list.First(seat + "/playerNameIdOption/right/idBack/id");
        if (!id) id = list.First(seat + "/playerNameIdOption/left/idBack/id");
        ASSERT_TRUE(id) << i;
        // Seat indices start at 0 and the drawn numbers at 1, in Persian digits: seat 0 shows ۱
        // and seat 9 shows ۱۰.
        EXPECT_EQ(id->text, digits[i]);
        const Box inner = Bounds(*id), outer = Bounds(*select);
        // The number must lie wholly within the seat's select button; the 0.01 allows for rounding
        // in the float arithmetic.
        EXPECT_TRUE(inner.left >= outer.left - 0.01f && inner.right <= outer.right + 0.01f &&
                    inner.top >= outer.top - 0.01f && inner.bottom <= outer.bottom + 0.01f)
            << i;
        lefts.push_back(outer.left);
    }
    // Ten places, not one heap.
    std::sort(lefts.begin(), lefts.end());
    // After sorting, the ends are the leftmost and rightmost seats. Seats piled on one spot would
    // give a spread near 0.
    EXPECT_GT(lefts.back() - lefts.front(), 300);

    const std::string mask = table + "Seat_4/profilePresenter/mask";
    ASSERT_TRUE(list.First(mask));
    // The mask is in the list even while fully transparent, so its alpha can be read before and
    // after dimming.
    EXPECT_FLOAT_EQ(list.First(mask)->color.a, 0);
    screen->playerInfoPresenterController.GetSeatById(4)->SetDimmed(true);
    Advance(0.5);
    // A display list is a snapshot, so it has to be collected again after time has advanced for
    // the new alpha to be seen.
    list = CollectDisplayList({&screen->Root()});
    EXPECT_NEAR(list.First(mask)->color.a, 0.4f, 1e-4);
}

}  // namespace
