/*
 * Records that the ban popup was seen, then builds a row and a line for each reason and enlarges
 * the table to fit. The reasons come from the caller, or from the default list when the caller has
 * none.
 */
#include "match/screen/popups/Popup_BanInformations.h"

#include <algorithm>

#include "foundation/DataManager.h"
#include "ui/AudioManager.h"

namespace BoardGame::Kovra::Screen {

Popup_BanInformations::Popup_BanInformations(std::string name) : MatchPopup(std::move(name)) {
    table_ = &ContentRoot().Add("Table");
    vertical_ = &ContentRoot().Add("VerticalLine");
    vertical_->Rect().sizeDelta = {2, 0};
}

void Popup_BanInformations::Setup(std::vector<ReportReasonDataModel> reasons) {
    // Recorded on opening, not on closing, and skipped when there is no data manager.
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
        data->SetValueForFieldOfType<Foundation::DataFields::IsSeenBanPopup>(1);
    if (!reasons.empty()) {
        // The stable sort keeps reasons with equal codes in the order they were given.
        std::stable_sort(reasons.begin(), reasons.end(),
                         [](const auto& a, const auto& b) { return static_cast<int>(a.code) < static_cast<int>(b.code); });
    } else {
        // Defaults keep their config order and show only their first punishment level. The public
        // list has to be filled before Setup, or the table has no rows.
        for (const auto& d : defaultReportReasonsConfig) {
            ReportReasonDataModel r;
            r.title = d.title;
            r.relatedPunishment = d.PunishmentLevelsList.empty() ? "" : d.PunishmentLevelsList.front();
            reasons.push_back(r);
        }
    }
    reasons_ = std::move(reasons);
    for (size_t i = 0; i < reasons_.size(); ++i) {
        auto& row = table_->Add("Row_" + std::to_string(i));
        row.Add<Platform::Ui::Text>("Title", reasons_[i].title);
        row.Add<Platform::Ui::Text>("Punishment", reasons_[i].relatedPunishment);
        table_->Add("Line_" + std::to_string(i));
    }
    table_->Add("Divider");
    // One row height is added on top of the reasons: three of them give 3 * 55 + 55 = 220. The
    // sizes are increased, not set, so each further Setup would add to them.
    const float grow = static_cast<float>(reasons_.size()) * RowHeight + RowHeight;
    vertical_->Rect().sizeDelta.y += grow;
    table_->Rect().sizeDelta.y += grow;
    table_->Rect().sizeDelta.x += vertical_->Rect().sizeDelta.x;
    SetActive(true);
}

void Popup_BanInformations::ClosePopup() {
    if (auto audio = AudioManager::Find()) audio->PlaySound(SoundType::ClosePopup);
    Close(nullptr, ManagerCloseDelay);
}

}  // namespace BoardGame::Kovra::Screen
