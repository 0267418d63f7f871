/*
 * Connects the inbox, report, lucky wheel and referral features to start-up and to the menus.
 * RegisterEngagementInstallers stores a factory for each installer and fills the named start-up
 * tasks and the main menu's hooks. Tasks and hooks look up their manager when they run, not when
 * they are set, so registration can come before the managers exist. The menu screen calls are
 * logged in the inherited list first and then forwarded to the feature that answers them.
 */
#include "meta/engagement/EngagementInstallers.h"

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/Rewards.h"
#include "meta/economy/SocialMediaLinks.h"
#include "meta/engagement/inbox/InboxManager.h"
#include "meta/engagement/luckywheel/LuckyWheel.h"
#include "meta/engagement/referral/Referral.h"
#include "meta/engagement/report/ReportManager.h"
#include "meta/social/ProfileNameAndHistory.h"
#include "meta/social/ProfileTabs.h"
#include "meta/startup/GameStartupFlowHandler.h"
#include "meta/startup/MainMenuPopups.h"

namespace Engagement {

namespace {

using Features::Core::Startup::GameStartupSequentialTaskExecutor;
using Features::LayerTwo::Inbox::InboxManager;

// Stores a factory and not an instance: T is built when the registry calls the lambda, so T needs
// a default constructor.
template <typename T>
void Register(const char* name) {
    Foundation::ServiceInstallerRegistry::Register(name, [] { return std::make_unique<T>(); });
}

// The inbox's installer also gives the menu its inbox and report-reason entries.
class InboxInstaller : public Features::LayerTwo::Inbox::InboxManager_ServiceInstaller {
public:
    // The base install runs first, then the menu screens are added if no others are registered.
    void Install() override {
        InboxManager_ServiceInstaller::Install();
        EngagementMenuScreens::InstallIfMissing();
    }
};

// A task reports through onComplete or onFail. When its manager is missing it fails at once, so
// the task is still answered; the images task is the exception and completes.
void FillStartupTasks() {
    GameStartupSequentialTaskExecutor::SetTask("GetInboxSummeryData", [](auto onComplete, auto onFail) {
        auto inbox = Foundation::ServiceLocator::TryFind<InboxManager>();
        if (!inbox) return onFail();
        inbox->GetSummaryFromServer(onComplete, onFail);
    });
    // Images are optional for start-up: onComplete is called right after the download call, with
    // or without an inbox, so this task does not fail. The failure callback is left unnamed for
    // that reason.
    GameStartupSequentialTaskExecutor::SetTask("GetInboxImagesFromServer", [](auto onComplete, auto) {
        if (auto inbox = Foundation::ServiceLocator::TryFind<InboxManager>()) inbox->DownloadAndSaveInboxImages();
        onComplete();
    });
    GameStartupSequentialTaskExecutor::SetTask("GetPopupReportReasonsRequest", [](auto onComplete, auto onFail) {
        auto reports = Foundation::ServiceLocator::TryFind<ReportManager>();
        if (!reports) return onFail();
        reports->GetReasonsFromServer(onComplete, onFail);
    });
    GameStartupSequentialTaskExecutor::SetTask("GetluckyWheelRewardsFromServer", [](auto onComplete, auto onFail) {
        auto wheel = Foundation::ServiceLocator::TryFind<Features::LayerTwo::LuckyWheel::LuckyWheelManager>();
        if (!wheel) return onFail();
        wheel->GetRewardsFromServer(onComplete, onFail, false);
    });
    auto& seams = Features::Core::Startup::MainMenuSeams::Current();
    // onDone has to be called on both paths. Without an inbox it is called here; otherwise it is
    // moved into the inbox manager, which takes over the duty to call it.
    seams.showMailPopupIfMandatory = [](std::function<void()> onDone) {
        auto inbox = Foundation::ServiceLocator::TryFind<InboxManager>();
        if (!inbox) {
            if (onDone) onDone();
            return;
        }
        inbox->ShowMailPopupIFIsThereMandetory(std::move(onDone));
    };
    seams.showBanPopupIfHasNotShowedYet = [] {
        if (auto reports = Foundation::ServiceLocator::TryFind<ReportManager>()) reports->ShowBanPopupIFHasNotShowedYet();
    };
}

}  // namespace

// The strings used here are repeated in EngagementInstallerNames. A new installer needs the same
// name in both places, because the names are all that ties the list to the factories.
void RegisterEngagementInstallers() {
    Register<InboxInstaller>("InboxManager_ServiceInstaller");
    Register<ReportManager_ServiceInstaller>("ReportManager_ServiceInstaller");
    Register<Features::LayerTwo::LuckyWheel::LuckyWheelManager_ServiceInstaller>("LuckyWheelManager_ServiceInstaller");
    Register<Features::LayerTwo::Referral::ReferralManager_ServiceInstaller>("ReferralManager_ServiceInstaller");
    FillStartupTasks();
}

std::vector<std::string> EngagementInstallerNames() {
    return {"InboxManager_ServiceInstaller", "ReportManager_ServiceInstaller", "LuckyWheelManager_ServiceInstaller",
            "ReferralManager_ServiceInstaller"};
}

// The call is logged before the lookup, so the record shows the request even when no inbox is
// registered. In that case neither callback runs.
void EngagementMenuScreens::GetSummaryFromServerAndShowInboxPopup(std::function<void()> onSuccess, std::function<void()> onFailure) {
    calls.push_back("inbox");
    if (auto inbox = Foundation::ServiceLocator::TryFind<InboxManager>()) inbox->GetSummaryFromServerAndShowInboxPopup(onSuccess, onFailure);
}

void EngagementMenuScreens::OpenReportReasonsInformation() {
    calls.push_back("report_reasons");
    if (auto reports = Foundation::ServiceLocator::TryFind<ReportManager>()) reports->OpenReportReasonsInformation();
}

void EngagementMenuScreens::OpenLink(const std::string& url) {
    calls.push_back("link:" + url);
    Features::Economy::Rewards::LinkOpener::Open(url);
}

void EngagementMenuScreens::OpenSocialMediaLinks() {
    calls.push_back("social_media_links");
    Features::Economy::SocialLinks::Popup_SocialMediaLinks::Open();
}

void EngagementMenuScreens::SendMatchHistoryRequest(int itemsCount, std::function<void(const std::string&)> onSuccess,
                                                    std::function<void(const std::string&)> onFailure) {
    // A request for 10 items is logged as "match_history_request:10", the same text the recording
    // base class writes.
    calls.push_back("match_history_request:" + std::to_string(itemsCount));
    Features::Social::SendMatchHistoryRequest(itemsCount, std::move(onSuccess), std::move(onFailure));
}

void EngagementMenuScreens::OpenMatchHistoryPopup(const std::string& reply) {
    calls.push_back("match_history_popup");
    Features::Social::OpenMatchHistoryPopup(reply);
}

void EngagementMenuScreens::OpenRules() {
    calls.push_back("rules");
    if (auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance) popups->OpenPopup<Features::Social::Popup_Rules>();
}

// The lookup is by interface, so screens registered earlier keep their place and a second call
// changes nothing. The explicit template argument files the object under the interface, which is
// the type the menu looks up.
void EngagementMenuScreens::InstallIfMissing() {
    if (!Foundation::ServiceLocator::TryFind<IHamburgerMenuScreens>())
        Foundation::ServiceLocator::Register<IHamburgerMenuScreens>(std::make_shared<EngagementMenuScreens>());
}

}  // namespace Engagement
