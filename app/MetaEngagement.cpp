/*
 * Drives the inbox, report, lucky wheel and referral screens from the console and prints what they
 * hold. Each road finds its manager in the service locator, starts a request whose callbacks set a
 * local variable, and lets RunUntil turn the loop until that variable changes or the limit passes.
 * The popups are then found through RoadPopups and their widgets read back as text. The inbox and
 * report roads let the manager open the popup; the wheel and referral roads open it themselves and
 * must call its Setup before reading it.
 */
#include "app/MetaEngagement.h"

#include <ostream>

#include "app/RoadSupport.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "match/screen/popups/Popup_Report.h"
#include "meta/economy/WalletFeature.h"
#include "meta/engagement/hud/Popup_RewardResult.h"
#include "meta/engagement/inbox/InboxManager.h"
#include "meta/engagement/inbox/MailPopups.h"
#include "meta/engagement/luckywheel/LuckyWheel.h"
#include "meta/engagement/referral/Referral.h"
#include "meta/engagement/report/ReportManager.h"
#include "meta/startup/AdvertisementHandler.h"
#include "platform/ui/Button.h"
#include "platform/vendor/AndroidBridge.h"
#include "ui/Popup_Message.h"

namespace App {

namespace {

using Foundation::ServiceLocator;
namespace Inbox = Features::LayerTwo::Inbox;
namespace Wheel = Features::LayerTwo::LuckyWheel;
namespace Referral = Features::LayerTwo::Referral;
namespace Fields = Foundation::DataFields;

template <class T>
std::shared_ptr<T> Service(std::ostream& err, const char* name) {
    auto s = ServiceLocator::TryFind<T>();
    if (!s) err << "pardavel: no " << name << " service\n";
    return s;
}

// Prints nothing at all when no wallet feature is installed.
void PrintWallet(std::ostream& out) {
    auto wallet = Features::PlayerAssets::Wallet::WalletFeatureInitializer::Installed();
    if (!wallet) return;
    out << "wallet:";
    for (const auto& c : wallet->Container().RetrieveAllCurrencies()) out << " " << c->GetName() << " " << c->GetAmount();
    out << "\n";
}

// Apart from the id, the text comes from the popup's widgets and not from the mail data, so the
// output is what the screen shows. Parts with no text or sprite are skipped.
void PrintMail(const Inbox::Popup_Mail& mail, std::ostream& out) {
    out << "mail " << mail.Data().id << ": " << mail.MassageTitle().GetText() << "\n"
        << "  " << mail.Description().GetText() << "\n";
    if (!mail.AdditionalDescription().GetText().empty()) out << "  " << mail.AdditionalDescription().GetText() << "\n";
    if (!mail.TimerText().GetText().empty()) out << "  " << mail.TimerLeftText().GetText() << " " << mail.TimerText().GetText() << "\n";
    if (!mail.Logo().spriteId.empty()) out << "  logo " << mail.Logo().spriteId << "\n";
    for (size_t i = 0; i < mail.ButtonContent().ChildCount(); ++i) {
        auto* b = dynamic_cast<Inbox::MailButtonDataContainer*>(&mail.ButtonContent().Child(i));
        if (b) out << "  [" << b->buttonText->GetText() << "] " << b->buttonImage->spriteId << "\n";
    }
}

}  // namespace

int RunInboxRoad(const EngagementRoadOptions& o, std::ostream& out, std::ostream& err) {
    auto inbox = Service<Inbox::InboxManager>(err, "inbox");
    if (!inbox) return 1;
    RoadPopups road;
    // -1 means no answer yet, 0 loaded and 1 failed. The test below covers both a wait that ran
    // out, with result still -1, and an answer that was a failure.
    int result = -1;
    inbox->GetSummaryFromServerAndShowInboxPopup([&] { result = 0; }, [&] { result = 1; });
    if (!RunUntil([&] { return result >= 0; }, 30) || result != 0) {
        err << "pardavel: the inbox was not loaded\n";
        return 1;
    }
    auto* box = road().GetPopup<Inbox::Popup_MailBox>();
    out << "mail box: " << (box ? box->MailDataContainers.size() : 0) << " mails\n";
    if (box)
        for (const auto* row : box->MailDataContainers)
            out << (row->mailAccessType == Inbox::MailAccessType::Private ? "private " : "public ") << row->id << "  "
                << row->createdTime->GetText() << "  " << row->title->GetText() << "  " << row->description->GetText()
                << (row->icon->spriteId.empty() ? "" : "  (" + row->icon->spriteId + ")") << "\n";
    if (!o.open) return 0;
    // The caller gives only an id, so the access type is looked up. Public wins when both lists
    // hold the id, and an id found in neither stays Public and is still requested.
    Inbox::MailAccessType type = Inbox::MailAccessType::Public;
    if (!inbox->FindInboxDataByID(type, *o.open) && inbox->FindInboxDataByID(Inbox::MailAccessType::Private, *o.open))
        type = Inbox::MailAccessType::Private;
    inbox->GetMessageDetail(type, *o.open);
    // A message popup ends the wait too, so a refusal is noticed without sitting out the limit.
    // The mail popup is then looked up again to tell the two apart.
    RunUntil([&] { return road().GetPopup<Inbox::Popup_Mail>() || road().GetPopup<Popup_Message>(); }, 30);
    auto* mail = road().GetPopup<Inbox::Popup_Mail>();
    if (!mail) {
        err << "pardavel: mail " << *o.open << " could not be opened\n";
        return 1;
    }
    PrintMail(*mail, out);
    return 0;
}

int RunReportRoad(const EngagementRoadOptions& o, std::ostream& out, std::ostream& err) {
    auto reports = Service<Engagement::ReportManager>(err, "report");
    auto data = ServiceLocator::TryFind<Foundation::DataManager>();
    if (!reports || !data) return 1;
    int fetched = -1;
    reports->GetReasonsFromServer([&] { fetched = 0; }, [&] { fetched = 1; });
    if (!RunUntil([&] { return fetched >= 0; }, 30) || fetched != 0) {
        err << "pardavel: the report reasons were not loaded\n";
        return 1;
    }
    for (const auto& r : reports->GetReasonsList()) {
        out << "reason " << r.id << " (code " << int(r.code) << "): " << r.title << " - " << r.relatedPunishment;
        for (const auto& l : r.punishmentlevel) out << "  [" << l.level << ": " << l.block_duration << "]";
        out << "\n";
    }
    // Without a match id the road ends after the list of reasons. Seat and reason are optionals,
    // so a seat of 0 counts as given; only an absent one gives code 2.
    if (o.match.empty()) return 0;
    if (!o.seat || !o.reason) {
        err << "pardavel: a report takes --match ID --seat N --reason ID\n";
        return 2;
    }
    RoadPopups road;
    // CreateNewReport takes no match id, so the field is written first. Nothing here puts the
    // earlier value back.
    data->SetValueForFieldOfType<Fields::LastMatchID>(o.match);
    BoardGame::Kovra::Screen::PublicRole role{{BoardGame::Logic::RoleList::Doctor}, 0, "city", "kovra"};
    reports->CreateNewReport(int(*o.seat), std::to_string(*o.seat), role);
    auto* popup = road().GetPopup<BoardGame::Kovra::Screen::Popup_Report>();
    if (!popup) return 1;
    const auto& list = reports->GetReasonsList();
    bool found = false;
    // Rows are matched to reasons by position: child i must be the button of list[i]. The cast is
    // to a reference, so a child that is no Button throws instead of being skipped.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == *o.reason) {
            found = true;
            auto& row = dynamic_cast<Platform::Ui::Button&>(popup->ReasonParent().Child(i));
            if (!row.interactable) {
                out << "reason " << *o.reason << " was used against this seat in this match\n";
                return 1;
            }
            row.Click();
        }
    if (!found) {
        err << "pardavel: no reason has the id " << *o.reason << "\n";
        return 2;
    }
    std::optional<bool> answer;
    popup->OnSendButton();
    const std::string before = data->GetFieldOfType<Fields::ReportedPlayersReasons>().value;
    RunUntil([&] { return road().GetPopup<BoardGame::Kovra::Screen::Popup_Report>() == nullptr; }, 30);
    // Success is read from the stored field: a changed text means the report was recorded. An
    // unchanged one prints as refused, which also covers a wait that ran out.
    answer = data->GetFieldOfType<Fields::ReportedPlayersReasons>().value != before;
    out << (*answer ? "report sent\n" : "report refused\n");
    return *answer ? 0 : 1;
}

int RunLuckyWheelRoad(const EngagementRoadOptions& o, std::ostream& out, std::ostream& err) {
    auto wheel = Service<Wheel::LuckyWheelManager>(err, "lucky wheel");
    if (!wheel) return 1;
    int fetched = -1;
    wheel->GetRewardsFromServer([&] { fetched = 0; }, [&] { fetched = 1; }, false);
    bool timed = false;
    // The spin time is asked for only after the rewards have arrived. If that first request failed
    // or ran out, fetched is not 0 and the test below stops without a second wait.
    if (RunUntil([&] { return fetched >= 0; }, 30) && fetched == 0) wheel->GetNextAvailableSpinTimeFromServer([&] { timed = true; });
    if (fetched != 0 || !RunUntil([&] { return timed; }, 30)) {
        err << "pardavel: the lucky wheel was not loaded\n";
        return 1;
    }
    RoadPopups road;
    auto* popup = road().OpenPopup<Wheel::Popup_LuckyWheelPresenter>();
    popup->Setup();
    out << "lucky wheel " << wheel->GetLuckyWheelId() << "\n";
    const auto& ids = wheel->GetRewardsListId();
    // Both sizes bound the loop, so surplus packages or slices are left out. The id and name lists
    // are read with the same index and must run in parallel.
    for (size_t i = 0; i < ids.size() && i < popup->Slices_().size(); ++i)
        out << "slice " << i << ": package " << ids[i] << " " << popup->Slices_()[i]->rewardAmount->GetText() << " "
            << wheel->GetRewardsNameList()[i] << "\n";
    out << "next spin: " << popup->NextSpinText().GetText() << "\n";
    if (!o.spin) return 0;
    if (!popup->CanSpinTheWheel()) {
        out << "no spin yet\n";
        return 1;
    }
    // The ad stand-in loads the video first; it then reports it watched to its end.
    using namespace Features::LayerOne::Advertisement;
    // A missing handler skips this step and the outcome of the wait is ignored, so the click below
    // is tried in either case.
    if (auto ads = ServiceLocator::TryFind<AdvertisementHandler>()) {
        ads->PrepareAd(AdType::LuckyWheel);
        RunUntil([&] { return ads->IsAdAvailable(AdType::LuckyWheel); }, 10);
    }
    popup->OnSpinMarkerClick();
    // The order of the test matters: once the popup has left the stack its pointer must not be
    // used, and the short circuit then keeps IsBusy() from being called.
    RunUntil([&] { return road().GetPopup<Wheel::Popup_LuckyWheelPresenter>() == nullptr || !popup->IsBusy(); }, 30);
    if (road().GetPopup<Wheel::Popup_LuckyWheelPresenter>()) {
        err << "pardavel: the spin did not happen\n";
        return 1;
    }
    if (auto* result = road().GetPopup<Engagement::Popup_RewardResult>()) {
        (void)result;
        const auto id = wheel->GetClaimedRewardId();
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id) out << "won package " << id << ": " << wheel->GetRewardsNameList()[i] << " " << wheel->GetRewardsAmountList()[i] << "\n";
    }
    out << "next spin in " << Wheel::Popup_LuckyWheelPresenter::CountdownText(wheel->GetNextSpinTimeSpan()) << "\n";
    // The condition is never true, so the loop runs for the whole limit. Without it the wallet
    // could be printed with the amounts from before the win.
    RunUntil([] { return false; }, 1);  // the wallet refresh of the reward popup
    PrintWallet(out);
    return 0;
}

int RunReferralRoad(const EngagementRoadOptions& o, std::ostream& out, std::ostream& err) {
    auto referral = Service<Referral::ReferralManager>(err, "referral");
    if (!referral) return 1;
    RoadPopups road;
    // The invitation is settled before the popup opens, so the rows below are asked for after it.
    // A refused or unanswered one ends the road with 1.
    if (!o.use.empty()) {
        int answer = -1;
        referral->InvitedPlayerUsingReferralDeepLink(
            [&](const std::string& name, int amount) {
                out << "invitation accepted: " << name << " " << amount << "\n";
                answer = 0;
            },
            [&](const std::string& text, bool refused) {
                out << "invitation " << (refused ? "refused: " : "not sent: ") << text << "\n";
                answer = 1;
            },
            o.use, false);
        if (!RunUntil([&] { return answer >= 0; }, 30) || answer != 0) return 1;
    }
    auto* popup = road().OpenPopup<Referral::Popup_Referral>();
    popup->Setup();
    if (!RunUntil([&] { return !popup->Rows().empty() || road().GetPopup<Popup_Message>(); }, 30) || popup->Rows().empty()) {
        err << "pardavel: the referral rows were not loaded\n";
        return 1;
    }
    for (size_t i = 0; i < popup->Rows().size(); ++i) {
        const auto* row = popup->Rows()[i];
        // Slots are numbered from 1, so row 0 prints as slot 1. An active check mark means taken,
        // and the avatar's name then replaces the description.
        out << "slot " << i + 1 << ": " << (row->doneCheck->ActiveSelf() ? "taken by " + row->avatarName->GetText() : row->description->GetText());
        for (const auto* r : row->referralRewards)
            out << "  " << (r->rewardCoinIcon->ActiveSelf() ? "coin " + r->rewardAmount->GetText()
                            : r->rewardGemIcon->ActiveSelf() ? "gem " + r->rewardAmount->GetText()
                                                              : r->rewardAvatar->spriteId);
        out << "\n";
    }
    // The click puts the invite text on the clipboard, so it has to come before the clipboard is
    // read.
    popup->OnInviteButtonClick();
    out << "invite message:\n" << Platform::Vendor::AndroidBridge::Shared().ClipboardText() << "\n";
    return 0;
}

}  // namespace App
