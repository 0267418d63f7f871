#pragma once
// `pardavel meta daily` and `pardavel meta gift-code`, after the sign-in of `meta signin`.
#include <iosfwd>
#include <string>

namespace App {

// Prints both daily tracks (day, items, claimable, claimed) and whether the popup is due; with
// claim, claims today's reward through the popup and prints what was won and the wallet.
// 0 done, 1 the server refused or did not answer.
int RunDailyRoad(bool claim, std::ostream& out, std::ostream& err);
// Redeems a gift code through its popup and prints the wallet; 0 redeemed, 1 refused.
int RunGiftCodeRoad(const std::string& code, std::ostream& out, std::ostream& err);

}  // namespace App
