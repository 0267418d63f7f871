#pragma once
// Player reports: the server's reasons (fetched at start-up), the per-match memory of which
// reasons were used against which seat (kept in ReportedPlayersReasons, emptied at each match
// set-up), the report popup of the match screen, the analytics and the post to the main server,
// and the ban-information popup.
//
// The popup's lists carry reason ids (what the server takes); the memory and the analytics
// look each id's code up in the reason list. The memory and the analytics are committed only
// once the post has succeeded, so a failed post leaves every reason selectable.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/JsonNode.h"
#include "foundation/ServiceLocator.h"
#include "match/screen/MainGamePresenterManager.h"
#include "match/screen/popups/Popup_Report.h"
#include "server/GeneralPurposeMainServerRequest.h"

namespace Engagement {

enum class ReportCode : int { Default = -1, InappropriateName = 0, LeaveGame = 1, Insult = 2, WrongAge = 3, Toxic = 4, RoleExpose = 6 };

struct Punishmentlevels {
    int level = 0;
    std::string block_duration;
    bool operator==(const Punishmentlevels&) const = default;
};

struct ReportReasonDataModel {
    ReportReasonDataModel() = default;
    ReportReasonDataModel(std::string title, std::vector<Punishmentlevels> levels, std::string relatedPunishment,
                          std::string description, ReportCode code, int id)
        : id(id), punishmentlevel(std::move(levels)), title(std::move(title)), description(std::move(description)),
          relatedPunishment(std::move(relatedPunishment)), code(code) {}
    int id = -1;
    std::vector<Punishmentlevels> punishmentlevel;
    std::string title, description, relatedPunishment;
    ReportCode code = ReportCode::Default;
    bool canSelect = true;
};

struct ReportStaticStrings {
    static constexpr const char* GameHasntStartedYet = "دوست عزیز، هنوز که بازی شروع نشده!!";
    static constexpr const char* YouMustChooseAnOption = "لطفا یکی از گزینهها را انتخاب کنید";
    static constexpr const char* ReportSubmitted = "با تشکر، گزارش شما پیگیری خواهد شد";
};

// Which reasons (by code) were used against which seats (local ids) in this match.
struct ReportReasonSavedData {
    std::map<ReportCode, std::vector<int>> reasons;
    bool CanSelect(ReportCode code, int localId) const;
    void Add(const std::vector<ReportCode>& newReasons, int localId);
    std::vector<int> Get(ReportCode reason) const;
    std::string ToJsonText() const;
    // An empty memory for text that does not read.
    static ReportReasonSavedData FromJsonText(const std::string& text);
};

struct GetReasonsResponseData {
    std::vector<ReportReasonDataModel> reasons;
    explicit GetReasonsResponseData(const Foundation::JsonNode& reply);
};

class GetReasonsRequest : public GeneralPurposeMainServerRequest<GetReasonsResponseData> {
public:
    GetReasonsRequest() : GeneralPurposeMainServerRequest(true, "NaN") {}
    std::string GetLink() override { return "/api/reason/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override { Succeed(GetReasonsResponseData(response)); }
};

struct ReportResponseData {};

class ReportRequest : public GeneralPurposeMainServerRequest<ReportResponseData> {
public:
    ReportRequest(std::string description, int64_t reported, std::string matchUuid, std::vector<int> reasons, int64_t reporter)
        : GeneralPurposeMainServerRequest(true, "NaN"), description_(std::move(description)), reported_(reported),
          matchUuid_(std::move(matchUuid)), reasons_(std::move(reasons)), reporter(reporter) {
        SetHandleError(false);
    }
    std::string GetLink() override { return "/api/report/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    void AddParametersToJsonObject(Foundation::JsonObject& body) override;
    void ManageSucceedResponse(const Foundation::JsonNode&) override { Succeed({}); }

private:
    std::string description_;
    int64_t reported_;
    std::string matchUuid_;
    std::vector<int> reasons_;

public:
    const int64_t reporter;  // kept, not sent: the server knows the caller by the token
};

class ReportManager : public BoardGame::Kovra::Screen::IReportManager, public Foundation::IService {
public:
    using ScreenReport = BoardGame::Kovra::Screen::ReportDataModel;

    void CreateNewReport(int localId, const std::string& serverId, const BoardGame::Kovra::Screen::PublicRole& role) override;
    void SetReasonList(std::vector<ReportReasonDataModel> list) { reasonsList = std::move(list); }
    const std::vector<ReportReasonDataModel>& GetReasonsList() const { return reasonsList; }
    // The start-up fetch: stores the server's list, or fails.
    void GetReasonsFromServer(std::function<void()> onComplete, std::function<void()> onFail);
    void OpenReportReasonsInformation();
    void ShowBanPopupIFHasNotShowedYet();

    // The popup calls SaveReasonList, then SendData; the memory is written when the post succeeds.
    void SaveReasonList(const ScreenReport& report);
    void SendData(const ScreenReport& report, std::function<void(bool)> doneAction);

    ReportReasonSavedData savedData;
    std::pair<int, std::string> reportedPlayer{-1, ""};

private:
    ReportCode CodeOf(int reasonId) const;
    std::vector<ReportCode> CodesOf(const std::vector<int>& reasonIds) const;
    void Commit(const ScreenReport& report, int localId);

    std::string data;
    BoardGame::Kovra::Screen::PublicRole roleData;
    std::vector<ReportReasonDataModel> reasonsList;
    std::optional<ScreenReport> pending_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class ReportManager_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override;
};

}  // namespace Engagement
