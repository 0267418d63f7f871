#pragma once
// `pardavel meta leaderboard` and `pardavel meta liveops`, after the sign-in of `meta signin`.
#include <iosfwd>
#include <string>

namespace App {

// The tabs in page order, then one board (the page's first, or typeName: Daily, Weekly,
// Monthly, Alltime) with its rows, rank, score and rewards, and the pinned own row; history
// shows the last closed period. 0 done, 1 the server refused or did not answer.
int RunLeaderboardRoad(const std::string& typeName, bool history, std::ostream& out, std::ostream& err);
// The main page's event buttons, then one event's page (eventId, else the first) by state:
// the countdown, the board or the winners, the tickets and the offers.
int RunLiveOpsRoad(int eventId, std::ostream& out, std::ostream& err);

}  // namespace App
