#pragma once
// `pardavel meta inbox | report | lucky-wheel | referral`, after the sign-in of `meta signin`:
// each prints what its screens show.
#include <iosfwd>
#include <optional>
#include <string>

namespace App {

struct EngagementRoadOptions {
    std::optional<int> open;           // inbox: the mail to open
    std::string match;                 // report: the match id
    std::optional<int64_t> seat;       // report: the reported seat's server id
    std::optional<int> reason;         // report: the reason id
    bool spin = false;                 // lucky wheel
    std::string use;                   // referral: the inviter's code
};

// 0 done, 1 the server refused or did not answer.
int RunInboxRoad(const EngagementRoadOptions& o, std::ostream& out, std::ostream& err);
int RunReportRoad(const EngagementRoadOptions& o, std::ostream& out, std::ostream& err);
int RunLuckyWheelRoad(const EngagementRoadOptions& o, std::ostream& out, std::ostream& err);
int RunReferralRoad(const EngagementRoadOptions& o, std::ostream& out, std::ostream& err);

}  // namespace App
