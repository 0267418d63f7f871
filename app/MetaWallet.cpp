/*
 * Loads the wallet, the reward packages, the video tiles and the social links one after another,
 * prints each, and then carries out the claims the options ask for. Replies come through callbacks
 * that note the outcome in locals of RunWalletRoad, while Wait runs the main loop until one of
 * them has fired. The claims use what the loading steps left behind (the claimer, the tiles and
 * video state, the links), so the loading has to come first. A failed load is counted towards the
 * exit code and the later steps still run; a missing wallet service ends the run at once.
 */
#include "app/MetaWallet.h"

#include <chrono>
#include <functional>
#include <ostream>
#include <thread>

#include "foundation/ApplicationSeams.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/Rewards.h"
#include "meta/economy/WalletFeature.h"
#include "platform/core/ApplicationFocus.h"
#include "platform/core/Loop.h"
#include "platform/core/UtcClock.h"

namespace App {

namespace {

namespace Rewards = Features::Economy::Rewards;
using Features::PlayerAssets::Wallet::WalletFeatureInitializer;

// Makes a callback reply look like a blocking call: the main loop runs until done() holds or the
// seconds are up. The deadline is on the steady clock, so a change of the system time cannot move
// it. The last done() tells an answer from a timeout, and an answer that came in the final frame
// still counts.
bool Wait(const std::function<bool()>& done, double seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Platform::Loop::Main().RunRealtime([&] { return done() || std::chrono::steady_clock::now() > end; }, 200);
    return done();
}

// Reads the installed wallet at the moment of the call, so it belongs after the wait for a reply,
// not before it.
void PrintWallet(std::ostream& out) {
    auto wallet = WalletFeatureInitializer::Installed();
    out << "wallet:";
    for (const auto& c : wallet->Container().RetrieveAllCurrencies()) out << " " << c->GetName() << " " << c->GetAmount();
    out << "\n";
}

// The separator goes in front of an item only once s has text: 50 coins and 2 gems give "coin 50,
// gem 2", and an empty list gives "nothing".
std::string Items(const std::vector<Rewards::PackageItem>& items) {
    std::string s;
    for (const auto& i : items) s += std::string(s.empty() ? "" : ", ") + (i.itemType == Rewards::RewardType::Coin ? "coin " : "gem ") + std::to_string(i.amount);
    return s.empty() ? "nothing" : s;
}

}  // namespace

int RunWalletRoad(const WalletRoadOptions& o, std::ostream& out, std::ostream& err) {
    int failures = 0;
    // Shared by the steps that report through finish. done goes back to false before each new
    // request, since a leftover true would end the next wait at once.
    bool done = false, ok = false;
    auto finish = [&](bool result) {
        ok = result;
        done = true;
    };
    auto refresh = Foundation::ServiceLocator::TryFind<Foundation::WalletDataGetterRequestService>();
    if (!refresh) {
        err << "pardavel: no wallet service\n";
        return 1;
    }
    refresh->SendInventoryDataGetterRequest([&] { finish(true); }, [&] { finish(false); });
    // A wait that ran out counts the same as a refusal. The comma keeps the count and the message
    // together under the one if.
    if (!Wait([&] { return done; }) || !ok) ++failures, err << "pardavel: the wallet was not loaded\n";
    PrintWallet(out);
    out << "inventory:";
    for (const auto& a : WalletFeatureInitializer::Installed()->Inventory().Assets()) out << " " << a->GetID() << " " << a->GetName();
    out << "\n";

    Rewards::PackageClaimer claimer;
    done = false;
    claimer.GetRewardPackages([&] { finish(true); }, [&] { finish(false); });
    if (!Wait([&] { return done; }) || !ok) ++failures, err << "pardavel: the reward packages were not loaded\n";
    for (const auto& p : claimer.GetAllRewardPackages())
        out << "reward package " << p.packageId << (p.isClaimed ? " claimed: " : ": ") << Items(p.items) << "\n";

    Rewards::VideoRewards videos;
    std::vector<Rewards::VideoPackage> tiles;
    Rewards::VideoState state;
    done = false;
    // The list comes as a reference, so it is copied into tiles before finish; the claim further
    // down picks its tile from that copy.
    videos.Packages([&](const std::vector<Rewards::VideoPackage>& p) { tiles = p, finish(true); }, [&](const std::string&) { finish(false); });
    if (!Wait([&] { return done; }) || !ok) ++failures;
    for (const auto& t : tiles) out << "video package " << t.id << ": " << t.currency << " " << t.amount << "\n";
    // Asks afresh on each call and keeps the reply in state, which decides below whether a video
    // may be claimed. It runs again after a claim to print the state that follows it.
    auto canWatch = [&] {
        done = false;
        videos.CanWatch([&](const Rewards::VideoState& s) { state = s, finish(true); }, [&](const std::string&) { finish(false); });
        if (!Wait([&] { return done; }) || !ok) return ++failures, false;
        if (state.available) out << "video: available, " << state.adsCount << " left today\n";
        else out << "video: next at " << state.nextTime << "\n";
        return true;
    };
    canWatch();

    Rewards::MediaLinks links;
    done = false;
    links.Load([&] { finish(true); }, [&](const std::string&) { finish(false); });
    if (!Wait([&] { return done; }) || !ok) ++failures;
    for (const auto& l : links.Links()) out << "link " << l.id << " " << l.name << " " << l.url << (l.claimed ? " (claimed)" : "") << "\n";

    if (o.claimRewards) {
        for (const auto& p : claimer.GetAllUnclaimedPackages()) {
            done = false;
            // Declared inside the loop, so the reason one package failed is not carried over to
            // the next.
            std::string text;
            claimer.ClaimPackageOfId(
                p.packageId, [&](const Rewards::ClaimRewardResponseData&) { finish(true); },
                [&](const std::string& t) { text = t, finish(false); });
            Wait([&] { return done; });
            out << "claim " << p.packageId << ": " << (ok ? "granted " + Items(p.items) : "failed " + text) << "\n";
            PrintWallet(out);
        }
    }
    if (!o.watchVideo.empty()) {
        // Stays null when no tile has the asked currency; the test on tile in the loop keeps the
        // first match. It points into tiles, so that list must stay unaltered until the claim is
        // printed.
        const Rewards::VideoPackage* tile = nullptr;
        for (const auto& t : tiles)
            if (!tile && Foundation::CurrencyKey(t.currency) == o.watchVideo) tile = &t;
        if (!tile || !state.available) {
            out << "video: not available\n";
        } else {
            // The video plays to its end.
            std::this_thread::sleep_for(std::chrono::milliseconds(5500));
            done = false;
            std::string text;
            videos.Claim(tile->id, [&](const Foundation::JsonNode&) { finish(true); }, [&](const std::string& t) { text = t, finish(false); });
            Wait([&] { return done; });
            out << "video claim " << tile->id << ": " << (ok ? "granted " + tile->currency + " " + std::to_string(tile->amount) : "failed " + text) << "\n";
            PrintWallet(out);
            canWatch();
        }
    }
    if (o.openLink > 0) {
        bool claimed = false, failed = false;
        std::string text;
        // Set before the click, because the answer to a link claim comes through these two and not
        // through finish. Either one ends the wait below.
        links.onClaimed = [&](int, const Foundation::JsonNode&) { claimed = true; };
        links.onClaimFailed = [&](int, const std::string& t) { text = t, failed = true; };
        if (!links.OnRowClicked(o.openLink)) {
            out << "link " << o.openLink << ": not opened\n";
        } else {
            out << "link " << o.openLink << ": opened\n";
            // Away in the link's app, then back in this one.
            Platform::ApplicationFocus::RaiseFocus(false);
            Platform::ApplicationFocus::RaiseFocus(true);
            Wait([&] { return claimed || failed; });
            out << "link reward " << o.openLink << ": " << (claimed ? "granted" : "failed " + text) << "\n";
            // The link's reply is only noted as a flag here, so the wallet is requested again
            // before it is printed.
            done = false;
            refresh->SendInventoryDataGetterRequest([&] { finish(true); }, [&] { finish(false); });
            Wait([&] { return done; });
            PrintWallet(out);
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace App
