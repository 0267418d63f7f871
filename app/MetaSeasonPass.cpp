/*
 * Initialises the season pass feature, fetches the season, prints its ladder and then carries out
 * the progress and the claim asked for. Answers arrive through callbacks, so each request is
 * followed by a Wait that runs the main loop until an answer or a deadline. Rewards land in a
 * LocalWallet seeded from the signed-in amounts, which lets the end of a claim print it beside the
 * server's own figures. Progress is applied before the claim, so the claim works on the ladder
 * that the progress left.
 */
#include "app/MetaSeasonPass.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <ostream>

#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "foundation/Utility.h"
#include "meta/economy/WalletServices.h"
#include "meta/seasonpass/SeasonPassRequests.h"
#include "meta/seasonpass/SeasonPassServices.h"
#include "meta/startup/UserAccountManager.h"
#include "platform/core/Loop.h"

namespace App {

namespace {

using namespace Features::SeasonPass;

// Runs the main loop until done holds or the time is up, then asks done once more, so the result
// tells an answer from a timeout. The steady clock keeps changes of the system time out of the
// deadline.
bool Wait(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Platform::Loop::Main().RunRealtime([&] { return done() || std::chrono::steady_clock::now() > end; }, 200);
    return done();
}

// The local wallet the grants land in: the signed-in wallet's amounts, by lower-cased name.
class LocalWallet : public WalletDepositorInputPort, public InventoryAssetAdderInputPort {
public:
    // Without a wallet service the amounts start empty, and Deposit then counts a currency up from
    // zero.
    LocalWallet() {
        if (auto w = Foundation::ServiceLocator::TryFind<Features::Economy::WalletInitializerService>())
            for (const auto& c : w->Currencies()) amounts[Foundation::CurrencyKey(c.name)] = c.amount;
    }
    void Deposit(const std::string& name, int64_t amount) override { amounts[Foundation::CurrencyKey(name)] += amount; }
    void AddAssetToInventory(const AssetImplementation& asset) override { assets.push_back(asset); }
    std::map<std::string, int64_t> amounts;
    std::vector<AssetImplementation> assets;
};

// An amount of 500 named coin reads "500 coin"; an asset shows its name, or "asset 12" when it has
// none and its id is 12.
std::string Describe(const PlayerResource& r) {
    if (const auto* c = std::get_if<CurrencyImplementation>(&r)) return std::to_string(c->amount) + " " + c->name;
    const auto& a = std::get<AssetImplementation>(r);
    return a.name.empty() ? "asset " + std::to_string(a.id) : a.name;
}

std::string DescribeReward(const std::shared_ptr<SeasonPassReward>& reward) {
    auto data = ConvertSeasonPassReward(reward.get());
    std::string out;
    for (const auto& r : ResourcesOf(data.get())) out += (out.empty() ? "" : " + ") + Describe(r);
    return out.empty() ? "(nothing)" : out;
}

const char* OutcomeText(ClaimOutcome o) {
    switch (o) {
        case ClaimOutcome::Granted: return "granted";
        case ClaimOutcome::AlreadyClaimed: return "already claimed";
        case ClaimOutcome::Failed: return "refused";
        default: return "not started";
    }
}

// Walks the steps from 0 to the final one inclusive and prints them one higher. Progress is the
// target minus what remains: a target of 300 with 120 remaining shows 180/300.
void PrintLadder(const SeasonPassModel& model, const SeasonPassRewardClaimer& claimer, std::ostream& out) {
    out << "score: " << model.GetSeasonPassScoreAmount() << "\n";
    for (int step = 0; step <= model.GetFinalStep(); ++step)
        for (const auto& t : model.RetrieveTiersWithAllSubscriptionTypes(step)) {
            const auto kind = t->GetSubscriptionType();
            out << "step " << step + 1 << " " << (kind ? (*kind == SubscriptionKind::Premium ? "premium" : "free") : "none") << ": "
                << DescribeReward(t->GetSeasonPassReward()) << " | " << t->GetCompletedProgressAmount() - t->GetRemainingProgressionAmount()
                << "/" << t->GetCompletedProgressAmount() << (t->IsTierCompleted() ? " completed" : "")
                << (t->IsRewardClaimed() ? " claimed" : "")
                << (!t->IsRewardClaimed() && kind && claimer.IsTierRewardClaimable(*kind, step) ? " claimable" : "") << "\n";
        }
    out << "unclaimed: " << CountUnclaimed(model, claimer) << "\n";
}

}  // namespace

// Reads the option at args[i] and moves i onto its value when it takes one. An unknown option
// returns false with i unmoved and nothing written; a bad value also writes a message.
bool ParseSeasonPassOption(const std::vector<std::string>& args, size_t& i, SeasonPassRoadOptions& o, std::ostream& err) {
    const std::string& a = args[i];
    auto number = [&](std::optional<int>& target, int min) {
        if (i + 1 >= args.size()) return false;
        const std::string& v = args[++i];
        size_t used = 0;
        try {
            const long long n = std::stoll(v, &used);
            // Rejects trailing characters, such as "12x", and keeps the value small enough for an
            // int. Empty or non-numeric text and numbers beyond long long make stoll throw, which
            // ends as false below.
            if (used != v.size() || n < min || n > 1000000000) return false;
            target = int(n);
        } catch (const std::exception&) {
            return false;
        }
        return true;
    };
    if (a == "--claim") {
        if (number(o.claimStep, 0)) return true;
        err << "pardavel: --claim takes a step (0 is the first level)\n";
        return false;
    }
    if (a == "--progress") {
        if (number(o.progress, -1000000000)) return true;
        err << "pardavel: --progress takes a whole number\n";
        return false;
    }
    if (a == "--premium") return o.premium = true;
    return false;
}

int RunSeasonPassRoad(const SeasonPassRoadOptions& o, std::ostream& out, std::ostream& err) {
    // One object serves as both the currency and the asset port, and it is kept here so that the
    // claim's grants can be printed later.
    auto wallet = std::make_shared<LocalWallet>();
    SeasonPassFeatureParts parts;
    parts.walletDepositor = wallet;
    parts.inventoryAssetAdder = wallet;
    SeasonPassFeatureInitializer feature(parts);
    feature.OnInitialize();

    // The start-up fetch, as the slot "GetSeasonPassData" runs it.
    int fetched = 0, failed = 0;
    Foundation::ServiceLocator::Find<SeasonPassDataGetterRequestService>()->SendSeasonPassDataGetterRequest([&] { ++fetched; },
                                                                                                           [&] { ++failed; });
    // A timeout and a reported failure end the same way.
    if (!Wait([&] { return fetched + failed > 0; }, 30) || failed) {
        err << "pardavel: the season pass could not be read\n";
        return 1;
    }
    auto model = feature.Container()->RetrieveSeasonPass();
    if (!model) {
        out << "no season is running\n";
        return 3;
    }
    auto ui = feature.UIData();
    // Truncated to whole hours: 53 hours print as 2 days 5 hours.
    const auto left = std::chrono::duration_cast<std::chrono::hours>(model->GetFinishDateTime() - Foundation::Utility::GetDateTimeUtc());
    out << "season " << model->GetID() << ": " << model->GetName() << "\n"
        << "finishes: " << Foundation::JsonSerializer::FormatDate(model->GetFinishDateTime()) << " (" << left.count() / 24 << " days "
        << left.count() % 24 << " hours left)\n"
        << "premium: " << (model->DoesPlayerSubscribe(SubscriptionKind::Premium) ? "held" : "not held");
    const auto& prices = ui->GetSeasonPassSubscriptionPageDto().GetSubscriptionsPriceMap();
    if (auto it = prices.find(SubscriptionKind::Premium); it != prices.end())
        out << " (" << it->second.sku << ", " << it->second.price << " ت)";
    out << "\n";
    PrintLadder(*model, *feature.Claimer(), out);

    int code = 0;
    if (o.progress) {
        Foundation::ServiceLocator::Find<SeasonPassProgressorService>()->Progress(*o.progress);
        out << "progress " << *o.progress << " (not sent to the server)\n";
        PrintLadder(*model, *feature.Claimer(), out);
    }
    // The optional is tested for presence, so step 0 is a real claim.
    if (o.claimStep) {
        const auto kind = o.premium ? SubscriptionKind::Premium : SubscriptionKind::Free;
        std::optional<ClaimOutcome> outcome;
        Foundation::ServiceLocator::Find<SeasonPassRewardClaimerService>()->ClaimReward(kind, *o.claimStep,
                                                                                        [&](ClaimOutcome c) { outcome = c; });
        // No answer within 30 seconds counts as a failure, which prints as refused and sets the
        // exit code to 1; an already claimed reward leaves it at 0.
        if (!Wait([&] { return outcome.has_value(); }, 30)) outcome = ClaimOutcome::Failed;
        out << "claim step " << *o.claimStep + 1 << " " << (o.premium ? "premium" : "free") << ": " << OutcomeText(*outcome) << "\n";
        if (*outcome == ClaimOutcome::Failed || *outcome == ClaimOutcome::Ignored) code = 1;
        for (const auto& a : wallet->assets) out << "asset added: " << a.name << "\n";
        PrintLadder(*model, *feature.Claimer(), out);
        // The wallet here against the server's, read again.
        auto accounts = Foundation::ServiceLocator::TryFind<Features::Core::Authentication::UserAccountManager>();
        bool read = false, unread = false;
        if (accounts) accounts->FetchOwnProfile([&] { read = true; }, [&] { unread = true; });
        Wait([&] { return read || unread; }, 30);
        for (const auto& [name, amount] : wallet->amounts) out << "wallet " << name << ": " << amount << "\n";
        // Printed only when the profile was read. Both lists pass names through CurrencyKey, so a
        // currency has the same name in each.
        if (auto w = Foundation::ServiceLocator::TryFind<Features::Economy::WalletInitializerService>(); w && read)
            for (const auto& c : w->Currencies()) out << "server wallet " << Foundation::CurrencyKey(c.name) << ": " << c.amount << "\n";
    }
    return code;
}

}  // namespace App
