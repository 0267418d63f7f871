#pragma once
// `pardavel meta wallet`: after the sign-in, the wallet, the inventory, the reward packages,
// the video state and the social links; then each asked action's reply and the wallet after it.
#include <iosfwd>
#include <string>

namespace App {

struct WalletRoadOptions {
    bool claimRewards = false;
    std::string watchVideo;  // "", "coin" or "gem"
    int openLink = 0;        // 0: none
};

// 0 when every step was answered, 1 otherwise.
int RunWalletRoad(const WalletRoadOptions& options, std::ostream& out, std::ostream& err);

}  // namespace App
