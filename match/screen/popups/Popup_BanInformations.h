#pragma once
// The table of report reasons and their punishments.
//
//   Content/Table/Row_<i>, Content/Table/Line_<i>, Content/Table/Divider, Content/VerticalLine
#include <string>
#include <vector>

#include "match/screen/popups/MatchPopup.h"
#include "match/screen/popups/Popup_Report.h"

namespace BoardGame::Kovra::Screen {

struct ReasonConfigData {
    std::string title;
    std::vector<std::string> PunishmentLevelsList;
};

class Popup_BanInformations : public MatchPopup {
public:
    static constexpr float RowHeight = 55;

    explicit Popup_BanInformations(std::string name = "Popup_BanInformations");

    // Given reasons are sorted by code; none: the default reasons.
    void Setup(std::vector<ReportReasonDataModel> reasons);
    void ClosePopup();

    std::vector<ReasonConfigData> defaultReportReasonsConfig;
    const std::vector<ReportReasonDataModel>& reasonsList() const { return reasons_; }
    Platform::Ui::Widget& content() const { return *table_; }
    Platform::Ui::Widget& verticalLine() const { return *vertical_; }

private:
    Platform::Ui::Widget* table_;
    Platform::Ui::Widget* vertical_;
    std::vector<ReportReasonDataModel> reasons_;
};

}  // namespace BoardGame::Kovra::Screen
