/*
 * Runs the daily reward and the gift code from the command line by operating their popups and
 * waiting on the main loop for the outcome. The daily road fetches the reward data, prints both
 * tracks, lets the controller decide whether the popup is due and, if asked, presses its claim
 * button. The gift code road fills in and submits its popup directly. Both judge the outcome
 * partly by whether a Popup_Message is open, but with opposite meanings: failure for a claim,
 * success for a code. Both print the wallet after a success.
 */
#include "app/MetaDaily.h"
#include "app/RoadSupport.h"

#include <chrono>
#include <functional>
#include <ostream>

#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/Utility.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/economy/WalletServices.h"
#include "meta/engagement/giftcode/Popup_GiftCode.h"
#include "meta/engagement/hud/Popup_RewardResult.h"
#include "meta/seasonpass/dailyreward/DailyRewardFeatureInitializer.h"
#include "meta/seasonpass/dailyreward/DailyRewardPopup.h"
#include "platform/core/Loop.h"
#include "ui/Popup_Message.h"

namespace App {

namespace {

using namespace Features::DailyRewardFeature::Scripts;
using namespace Features::DailyRewardFeature::Scripts::Entities::Runtime::Main;
using Foundation::ServiceLocator;

// The concrete type picks the wording: a currency of amount 50 named Gold gives "50 Gold", a
// coupon gives its name and picture number, and other kinds become "item".
std::string ItemText(const RewardItem& item) {
    if (auto c = dynamic_cast<const RewardCurrencyItemImplementation*>(&item)) return std::to_string(c->GetAmount()) + " " + c->GetName();
    if (auto k = dynamic_cast<const RewardCouponItemImplementation*>(&item))
        return k->GetName() + " (picture " + std::to_string(k->GetRewardItemImage()) + ")";
    return "item";
}

// Claimable only shows on a day the claim is due (the levels after today's claim are tomorrow's).
void PrintTrack(const char* name, const TrackReadAccess& track, bool due, std::ostream& out) {
    if (!track) {
        out << name << ": none\n";
        return;
    }
    out << name << ": day " << track->GetCurrentLevel() << " of " << track->GetFinalLevel() << "\n";
    for (const auto& p : track->GetRewardPackages()) {
        out << "  day " << p->ClaimableDayNumber() << ":";
        bool first = true;
        // The comma operator clears first after each item, so two items print as " a, b" and an
        // empty package prints nothing after the colon.
        for (const auto& item : p->GetRewardItems()) out << (first ? " " : ", ") << ItemText(*item), first = false;
        if (due && track->CanClaimReward(p->ClaimableDayNumber())) out << " [claimable]";
        if (p->IsClaimed()) out << " [claimed]";
        out << "\n";
    }
}

void PrintWallet(std::ostream& out) {
    bool done = false;
    // Both callbacks set done, so a failed refresh still goes on to print the currencies the
    // wallet service holds.
    if (auto refresh = ServiceLocator::TryFind<Foundation::WalletDataGetterRequestService>())
        refresh->SendInventoryDataGetterRequest([&] { done = true; }, [&] { done = true; });
    RunUntil([&] { return done; }, 30);
    if (auto wallet = ServiceLocator::TryFind<Features::Economy::WalletInitializerService>())
        for (const auto& c : wallet->Currencies()) out << c.name << ": " << c.amount << "\n";
}

}  // namespace

int RunDailyRoad(bool claim, std::ostream& out, std::ostream& err) {
    Engagement::ServerWalletRefresher::InstallIfMissing();
    DailyRewardFeatureInitializer::Initialize();
    // These lookups come after Initialize, and a missing service is taken to mean that the feature
    // did not start.
    auto getter = ServiceLocator::TryFind<Frameworks::Runtime::Main::Service::DailyRewardDataGetterRequestService>();
    auto retriever = ServiceLocator::TryFind<Controller::Runtime::Application::Service::DailyRewardRetrieverService>();
    if (!getter || !retriever) {
        err << "pardavel: the daily reward did not start\n";
        return 1;
    }
    bool fetched = false, failed = false;
    getter->SendDailyRewardDataGetterRequest([&] { fetched = true; }, [&] { failed = true; });
    // A false result is a timeout; failed is tested separately because it also ends the wait.
    if (!RunUntil([&] { return fetched || failed; }, 30) || failed) {
        err << "pardavel: the daily reward could not be read\n";
        return 1;
    }
    auto data = ServiceLocator::TryFind<Foundation::DataManager>();
    // This result only controls the [claimable] marks. Whether the popup is due comes from the
    // controller's Start further down.
    const bool dueDay = Presentation::DailyRewardFeatureControllerImplementation::IsDue(
        data ? data->GetFieldOfType<Foundation::DataFields::DailyRewardLastClaimTime>().value : std::string(),
        Foundation::Utility::GetUtcTime(Foundation::Utility::GetDateTimeUtc()));
    PrintTrack("streak", retriever->RetrieveDailyRewardContainerWithReadAccess(TrackKind::Streak), dueDay, out);
    PrintTrack("milestone", retriever->RetrieveDailyRewardContainerWithReadAccess(TrackKind::Milestone), dueDay, out);
    // The popup manager has to exist before Start runs, because the popup is looked up in it
    // afterwards.
    RoadPopups road;
    auto& popups = road();
    Presentation::DailyRewardFeatureControllerImplementation check;
    const bool due = check.Start();
    out << "popup: " << (due ? "due" : "not due") << "\n";
    if (!claim) return 0;
    // The open popup, not the due flag, decides whether there is something to claim; finding none
    // counts as success.
    auto* popup = popups.GetPopup<Presentation::Popup_DailyReward>();
    if (!popup) {
        out << "nothing to claim today\n";
        return 0;
    }
    popup->ClaimButton().Click();
    const auto& claimer = popup->Claimer();
    RunUntil([&] { return !claimer.IsClaiming(); }, 30);
    const bool failedClaim = popups.GetPopup<Popup_Message>() != nullptr;
    // A claim still running after 30 seconds is treated like one that raised a message.
    if (failedClaim || claimer.IsClaiming()) {
        err << "pardavel: the claim failed\n";
        return 1;
    }
    // The rewards are read from the popup's claimer, so they are printed before the wait below
    // lets the popup close. Finishing with no message and no rewards is reported as already
    // claimed, and the run still returns 0.
    if (claimer.ClaimedRewards().empty()) out << "claimed already today\n";
    for (const auto& item : claimer.ClaimedRewards()) out << "claimed: " << ItemText(*item) << "\n";
    // The result is ignored: if the popup is still open after 5 seconds, the wallet is printed
    // anyway.
    RunUntil([&] { return popups.GetPopup<Presentation::Popup_DailyReward>() == nullptr; }, 5);
    PrintWallet(out);
    return 0;
}

int RunGiftCodeRoad(const std::string& code, std::ostream& out, std::ostream& err) {
    Engagement::ServerWalletRefresher::InstallIfMissing();
    RoadPopups road;
    auto* popup = road().OpenPopup<Engagement::GiftCode::Popup_GiftCode>();
    if (!popup) return 1;
    popup->Setup();
    popup->InputGiftCode().SetText(code);
    popup->OnSubmitButtonPressed();
    RunUntil([&] { return !popup->IsPending(); }, 30);
    // A submission that times out without a message popup also lands in the refusal branch.
    const bool redeemed = road().GetPopup<Popup_Message>() != nullptr;
    if (!redeemed) {
        const std::string text = popup->ErrorText().GetText();
        // The colon and reason appear only when the popup shows an error text.
        err << "pardavel: the code was refused" << (text.empty() ? std::string() : ": " + text) << "\n";
        return 1;
    }
    out << "redeemed\n";
    PrintWallet(out);
    return 0;
}

}  // namespace App
