/*
 * Checks App::SeatMaySee row by row: a step made by one seat is shown to that seat, a day
 * announcement to a seat it doesn't name, and incomplete or unreadable text is refused.
 */
#include <gtest/gtest.h>

#include "app/OnlineMatch.h"

namespace {

TEST(SeatTranscript, SecretStepsReachOnlyTheirOwnSeat)
{
    struct Case {
        const char* text;
        int seat;
        bool shown;
    };
    // The first two rows share one text: its selector, seat 2, sees it, but the selected seat 1
    // does not.
    const Case cases[] = {
        {R"({"opCode":28,"roleActionsData":{"role":4,"selectorId":2,"selectedId":1}})", 2, true},
        {R"({"opCode":28,"roleActionsData":{"role":4,"selectorId":2,"selectedId":1}})", 1, false},
        {R"({"opCode":28})", 0, false},
        {R"({"opCode":53,"presidentId":3,"policySelection":{"discardedCards":[{"Id":1,"LawType":0}]}})", 3, true},
        {R"({"opCode":53,"presidentId":3})", 0, false},
        {R"({"opCode":24,"dayNumber":2,"dayAnnouncementData":{"lastNightKilledIds":[1]}})", 4, true},
        {"not a command", 0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(App::SeatMaySee(c.text, c.seat), c.shown) << c.text << " for seat " << c.seat;
}

}  // namespace
