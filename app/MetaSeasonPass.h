#pragma once
// `pardavel meta season-pass`: after the sign-in, the season pass as the start-up fetch
// leaves it: the season, the ladder (step + 1, rewards, completed, claimed), the unclaimed
// count, then each asked claim's outcome; --progress N applies what a match end applies
// (locally only: the server hears nothing).
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace App {

struct SeasonPassRoadOptions {
    std::optional<int> claimStep;  // shown as step + 1; the option takes the step itself
    bool premium = false;
    std::optional<int> progress;
};

// Reads the road's own options (what the sign-in does not take); false with a message.
bool ParseSeasonPassOption(const std::vector<std::string>& args, size_t& i, SeasonPassRoadOptions& o, std::ostream& err);

// 0 done, 1 the fetch or a claim failed, 3 no season is running.
int RunSeasonPassRoad(const SeasonPassRoadOptions& o, std::ostream& out, std::ostream& err);

}  // namespace App
