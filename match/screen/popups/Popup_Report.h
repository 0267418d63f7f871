#pragma once
// Reporting a player: the reasons, a free text, the role-exposure check through the guess-role
// popup in report mode, and the thanks once the report has gone.
//
//   Content/Reasons/Reason_<i> (button with Mark), Content/Input, Content/Send, Content/Thanks
#include <functional>
#include <string>
#include <vector>

#include "foundation/JsonSerializer.h"
#include "match/screen/PublicRole.h"
#include "match/screen/popups/MatchPopup.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

namespace BoardGame::Kovra::Screen {

enum class ReportCode : int { Default = 0, InappropriateName = 1, LeaveGame = 2, Insult = 3, WrongAge = 4, Toxic = 5, RoleExpose = 6 };

struct ReportReasonDataModel {
    int id = 0;
    int punishmentlevel = 0;
    std::string title;
    std::string description;
    std::string relatedPunishment;
    ReportCode code = ReportCode::Default;
    bool canSelect = true;
};

// Reasons as the content lists them; an entry that does not read is logged and skipped.
std::vector<ReportReasonDataModel> ReportReasonsFromJson(const Foundation::Json& list);

struct ReportDataModel {
    std::string message;
    std::vector<int> approvedReasons;
    std::vector<int> unprovenReasons;
};

class Popup_Report : public MatchPopup {
public:
    static inline const std::string NotStartedText = "دوست عزیز، هنوز که بازی شروع نشده!!";
    static inline const std::string ChooseReasonText = "لطفا یکی از گزینهها را انتخاب کنید";
    static inline const std::string ThanksText = "با تشکر، گزارش شما پیگیری خواهد شد";
    static constexpr double CloseSeconds = 1;

    using Send = std::function<void(const ReportDataModel&, std::function<void(bool)>)>;

    explicit Popup_Report(std::string name = "Popup_Report");

    void Setup(const PublicRole& roleData, const std::vector<ReportReasonDataModel>& reasons, Send send,
               std::function<void(const ReportDataModel&)> save);
    void OnSelectCheckBox(int index);
    void OnSendButton();
    // Shows or hides the scene's developer console; nothing without one.
    static void ActiveLog();

    bool canSend = false;
    bool thanksPopup = false;
    const std::vector<int>& aprrovedReasons() const { return approved_; }
    const std::vector<int>& unprovenReasons() const { return unproven_; }
    Platform::Ui::InputField& inputText() const { return *input_; }
    Platform::Ui::Widget& ReasonParent() const { return *reasons_; }

private:
    void Decide();
    void Message(const std::string& text);

    Platform::Ui::Widget* reasons_;
    Platform::Ui::InputField* input_;
    std::vector<Platform::Ui::Widget*> optionMarks_;
    PublicRole roleData_;
    std::vector<int> approved_, unproven_;
    Send send_;
    std::function<void(const ReportDataModel&)> save_;
    bool deciding_ = false;
    int roleExposeId_ = -1;  // the id of the role-exposure reason, if offered
};

}  // namespace BoardGame::Kovra::Screen
