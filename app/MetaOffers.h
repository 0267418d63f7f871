#pragma once
// `pardavel meta offers`: after the sign-in, each advanced offer's card (state, price, quantity,
// countdown) and each limited offer; then, with --buy, one advanced offer bought (by schedule id)
// as its card's tap would, the result and the wallet.
#include <ostream>
#include <string>

namespace App {

// 0 when every step was answered and the purchase (if any) succeeded, 1 otherwise.
int RunOffersRoad(const std::string& mainServer, int buyScheduleId, std::ostream& out, std::ostream& err);

}  // namespace App
