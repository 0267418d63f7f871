#include "meta/engagement/ReportManager.h"

#include "foundation/GlobalActionRunner.h"

namespace Engagement {

using namespace BoardGame::Kovra::Screen;

std::vector<ReportReasonDataModel> ReportManager::DefaultReasons() {
    return {
        {1, 1, "نام نامناسب", "نام یا تصویر بازیکن مناسب نیست", "", ReportCode::InappropriateName, true},
        {2, 1, "ترک بازی", "بازیکن بازی را نیمه‌کاره رها کرد", "", ReportCode::LeaveGame, true},
        {3, 2, "توهین", "بازیکن به دیگران توهین کرد", "", ReportCode::Insult, true},
        {4, 1, "سن نامناسب", "سن بازیکن برای این بازی مناسب نیست", "", ReportCode::WrongAge, true},
        {5, 2, "رفتار آزاردهنده", "بازیکن بازی را برای دیگران ناخوشایند کرد", "", ReportCode::Toxic, true},
        {6, 3, "لو دادن نقش", "بازیکن نقش خود یا دیگران را لو داد", "", ReportCode::RoleExpose, true},
    };
}

void ReportManager::CreateNewReport(int localId, const std::string& serverId, const PublicRole& role) {
    auto* stack = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    if (!stack) return;
    stack->OpenPopup<Popup_Report>()->Setup(
        role, DefaultReasons(),
        [this, localId, serverId](const ReportDataModel& report, std::function<void(bool)> done) {
            sent.push_back({localId, serverId, report});
            if (done) done(true);
        },
        [this, localId, serverId](const ReportDataModel& report) { saved.push_back({localId, serverId, report}); });
}

}  // namespace Engagement
