#pragma once
// The paid profile-name change (its price first, then the editor with its local checks) and
// the match history: its request, the reader of its reply and the popup of rows.
//
//   Popup_EditProfileName/Content/{InputName, ErrorText, CostText, ConfirmButton, CloseButton}
//   MatchHistoryPopup/Content/Rows/Row/{StartTime, EndTime, Cup, Coin, Date, WinState, Background, Role, Name}
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/JsonSerializer.h"
#include "meta/startup/AccountRequests.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "server/GeneralPurposeMainServerRequest.h"
#include "ui/BasePopup.h"

namespace Features::Social {

struct ProfileStaticTexts {
    static constexpr const char* Length = "طول نام کاربری باید بین 2 تا 12 حرف باشد.";
    static constexpr const char* Characters = "کاراکتر های مجاز شامل حروف فارسی و انگلیسی، اعداد، فاصله و آندرلاین می باشند";
};

// Empty when the name may be sent, else the message to show.
std::string CheckProfileName(const std::string& name);

// The message of a refused name change: no coins, the server's reason for a refused name, or
// the connection message otherwise.
std::string NameChangeFailureText(const std::string& failureText);

class Popup_EditProfileName : public BasePopup {
public:
    static constexpr const char* FailureTitle = "خطا در ویرایش نام ";
    static constexpr const char* NotEnoughCoins = "سکه کافی برای ویرایش نام ندارید";
    static constexpr const char* ConnectionError = "اشکال در برقراری ارتباط با سرور. مجددا تلاش کنید";

    explicit Popup_EditProfileName(std::string name = "Popup_EditProfileName");
    void Setup(int cost);
    void OnInputNewNameConfirmButtonClick();
    void ClosePopup();

    Platform::Ui::InputField& InputName() const { return *inputName_; }
    Platform::Ui::Text& ErrorText() const { return *errorText_; }
    Platform::Ui::Text& CostText() const { return *costText_; }
    int Cost() const { return cost_; }

private:
    Platform::Ui::InputField* inputName_;
    Platform::Ui::Text *errorText_, *costText_;
    int cost_ = 0;
};

// Both edit-name buttons: the price, then the editor (or the connection message).
void OpenProfileEditNamePopup();

// One match of the history, as the player saw it.
struct MatchHistoryResponse {
    int64_t startTime = 0, endTime = 0;  // unix seconds
    int cup = 0, coin = 0;
    bool won = false;
    int role = 13;
    Core::Authentication::CosmeticProfileDataModel CosmeticProfileDataModel;
    std::string profile_name;
};

struct MatchHistoryResponseData {
    std::vector<MatchHistoryResponse> matchHistories;
    std::string myUuid;
};

// The reply's matches in order; an element without the own entry or the match's records is
// skipped (logged). Throws std::runtime_error when the reply is not a list.
MatchHistoryResponseData ReadMatchHistory(const Foundation::Json& reply, const std::string& myUuid);

class MatchHistoryRequest : public GeneralPurposeMainServerRequest<MatchHistoryResponseData> {
public:
    explicit MatchHistoryRequest(int itemsCount);
    std::string GetLink() override;
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;

private:
    int itemsCount_;
};

// The history reply as JSON text, for the main menu's match-history row.
class MatchHistoryTextRequest : public GeneralPurposeMainServerRequest<std::string> {
public:
    explicit MatchHistoryTextRequest(int itemsCount) : GeneralPurposeMainServerRequest(true), itemsCount_(itemsCount) {}
    std::string GetLink() override { return "/api/match/result/history/?limit=" + std::to_string(itemsCount_); }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;

private:
    int itemsCount_;
};

// The main menu's match history: the last matches as JSON text, and the popup over such a text
// (false, logged, when the text is not a list of matches).
void SendMatchHistoryRequest(int itemsCount, std::function<void(const std::string&)> onSuccess,
                             std::function<void(const std::string&)> onFailure);
bool OpenMatchHistoryPopup(const std::string& replyText);

// "شروع:  {minute} : {hour}" style texts and the Persian date, in the device's time zone.
struct MatchHistoryRowTexts {
    std::string startTime, endTime, cup, coin, date;
};
MatchHistoryRowTexts FormatMatchHistoryRow(const MatchHistoryResponse& match);

class MatchHistoryPopup : public BasePopup {
public:
    explicit MatchHistoryPopup(std::string name = "MatchHistoryPopup");
    void Setup(const MatchHistoryResponseData& data);
    Platform::Ui::Widget& Rows() const { return *rows_; }

private:
    Platform::Ui::Widget* rows_;
};

}  // namespace Features::Social
