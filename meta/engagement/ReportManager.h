#pragma once
// A stand-in for the engagement feature's report manager: the report popup with the default
// reasons, and a record of what was sent and saved (nothing reaches a server yet).
#include <string>
#include <vector>

#include "match/screen/MainGamePresenterManager.h"
#include "match/screen/popups/Popup_Report.h"

namespace Engagement {

class ReportManager : public BoardGame::Kovra::Screen::IReportManager {
public:
    struct SentReport {
        int localId = -1;
        std::string serverId;
        BoardGame::Kovra::Screen::ReportDataModel report;
    };

    // The reasons every report offers until the server gives its own (the shipped content's).
    explicit ReportManager(std::vector<BoardGame::Kovra::Screen::ReportReasonDataModel> defaultReasons = {})
        : defaultReasons_(std::move(defaultReasons)) {}
    const std::vector<BoardGame::Kovra::Screen::ReportReasonDataModel>& DefaultReasons() const { return defaultReasons_; }

    void CreateNewReport(int localId, const std::string& serverId,
                         const BoardGame::Kovra::Screen::PublicRole& role) override;

    // The report reasons' information popup (the report feature's); counted until it exists.
    void OpenReportReasonsInformation() { ++reasonsInformationOpened; }
    int reasonsInformationOpened = 0;

    std::vector<SentReport> sent;
    std::vector<SentReport> saved;

private:
    std::vector<BoardGame::Kovra::Screen::ReportReasonDataModel> defaultReasons_;
};

}  // namespace Engagement
