#pragma once
// `pardavel meta social`: after the sign-in, one action on the friends (a request, an answer,
// unfriending, a pin, a profile or the match history), then the three sections of the friends
// tab with states and pins and the friends leaderboard, then the live friend news as toasts
// until standard input closes.
#include <iosfwd>
#include <string>

namespace App {

struct SocialAction {
    std::string kind;  // "", add, accept, ignore, unfriend, pin, profile or history
    std::string value;
};

// 0 when input closed, 1 when the lists could not be read or the action failed.
int RunSocialRoad(const SocialAction& action, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace App
