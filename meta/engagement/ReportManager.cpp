/*
 * Opens the report popup for a player and keeps what comes back in memory, in one list for sent
 * and one for saved reports.
 */
#include "meta/engagement/ReportManager.h"

#include "foundation/GlobalActionRunner.h"

namespace Engagement {

using namespace BoardGame::Kovra::Screen;

void ReportManager::CreateNewReport(int localId, const std::string& serverId, const PublicRole& role) {
    auto* stack = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    if (!stack) return;
    stack->OpenPopup<Popup_Report>()->Setup(
        role, defaultReasons_,
        [this, localId, serverId](const ReportDataModel& report, std::function<void(bool)> done) {
            sent.push_back({localId, serverId, report});
            // Success is answered at once, since recording the report is all the work there is.
            if (done) done(true);
        },
        [this, localId, serverId](const ReportDataModel& report) { saved.push_back({localId, serverId, report}); });
}

}  // namespace Engagement
