#pragma once
// The engagement features' registrations: their installers, the start-up tasks they fill, the
// main menu's mandatory mails and ban popup, and the menu's inbox and report-reason entries.
#include <string>
#include <vector>

#include "meta/engagement/hud/MetaHUD.h"

namespace Engagement {

// Registers the installers and fills the start-up slots (call before the layers are built).
void RegisterEngagementInstallers();
// The installers the second layer runs, in order.
std::vector<std::string> EngagementInstallerNames();

// The menu's entries that features of this folder answer; the rest records like its stand-in.
class EngagementMenuScreens : public RecordingHamburgerMenuScreens {
public:
    void GetSummaryFromServerAndShowInboxPopup(std::function<void()> onSuccess, std::function<void()> onFailure) override;
    void OpenReportReasonsInformation() override;
    void OpenLink(const std::string& url) override;
    void OpenSocialMediaLinks() override;
    void SendMatchHistoryRequest(int itemsCount, std::function<void(const std::string&)> onSuccess,
                                 std::function<void(const std::string&)> onFailure) override;
    void OpenMatchHistoryPopup(const std::string& reply) override;
    void OpenRules() override;
    // Registers one as the menu's screens unless another is there.
    static void InstallIfMissing();
};

}  // namespace Engagement
