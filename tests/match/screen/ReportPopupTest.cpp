/*
 * Checks the report popup, from picking reasons to sending, and the table of ban reasons. A report
 * that claims a role was exposed goes through a second popup, where the reporter has to guess that
 * role; the guess decides whether the reason counts as approved or unproven. The fixture stands in
 * for the sender and the store, keeping what each of them receives.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/ApplicationSeams.h"
#include "foundation/DataManager.h"
#include "match/screen/popups/Popup_BanInformations.h"
#include "match/screen/popups/Popup_GuessRole.h"
#include "match/screen/popups/Popup_Report.h"
#include "tests/server/UiKitFixture.h"
#include "ui/Popup_Message.h"

using namespace BoardGame::Kovra::Screen;
using BoardGame::Logic::RoleList;

namespace {

class ReportPopup : public TestSupport::UiKitTest {
protected:
    // roleIndex picks the reported player's role from the two listed: 0 is the doctor, 1 the
    // godfather, and -1 means no role has been dealt.
    Popup_Report* Open(int roleIndex) {
        PublicRole role{{RoleList::Doctor, RoleList::Godfather}, roleIndex, "city", "kovra"};
        std::vector<ReportReasonDataModel> reasons = {{3, 1, "insult", "", "", ReportCode::Insult, true},
                                                      {6, 2, "role", "", "", ReportCode::RoleExpose, true}};
        auto* popup = popups->OpenPopup<Popup_Report>();
        // Answers with success before returning, so a test can check sent straight after the
        // press, without waiting.
        popup->Setup(role, reasons, [this](const ReportDataModel& r, std::function<void(bool)> done) {
            sent.push_back(r);
            done(true);
        }, [this](const ReportDataModel& r) { saved.push_back(r); });
        return popup;
    }
    // Takes the row's position, not the reason id. The cast to a reference throws std::bad_cast if
    // the row is not a button.
    void Tap(Popup_Report& popup, size_t row) {
        dynamic_cast<Platform::Ui::Button&>(popup.ReasonParent().Child(row)).Click();
    }
    std::vector<ReportDataModel> sent, saved;
};

struct Console : Foundation::IDevelopmentConsole {
    void TogglePanel() override { shown = !shown; }
    bool shown = false;
};

TEST_F(ReportPopup, ActiveLogTogglesTheConsoleWhenThereIsOne) {
    // Has to come before the registration below, as it covers the case of an absent console.
    Popup_Report::ActiveLog();  // no console: nothing happens
    auto console = std::make_shared<Console>();
    Foundation::ServiceLocator::Register(console);
    Popup_Report::ActiveLog();
    EXPECT_TRUE(console->shown);
    Popup_Report::ActiveLog();
    EXPECT_FALSE(console->shown);
}

TEST_F(ReportPopup, BeforeRolesAreDealtNothingIsSent) {
    auto* popup = Open(-1);
    // A reason is chosen, so the missing role is the only thing that can stop the report.
    Tap(*popup, 0);
    popup->OnSendButton();
    auto* message = popups->GetPopup<Popup_Message>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->ContentText().GetText(), Popup_Report::NotStartedText);
    Advance(2);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(saved.empty());
}

TEST_F(ReportPopup, NoReasonAndNoTextDoesNothingAndATextAloneAsksForAReason) {
    auto* popup = Open(1);
    popup->OnSendButton();
    // With nothing entered the press is ignored without a message; once there is text, the popup
    // asks for a reason instead.
    EXPECT_EQ(popups->GetPopup<Popup_Message>(), nullptr);
    popup->inputText().SetText("بد اخلاق");
    popup->OnSendButton();
    ASSERT_NE(popups->GetPopup<Popup_Message>(), nullptr);
    EXPECT_EQ(popups->GetPopup<Popup_Message>()->ContentText().GetText(), Popup_Report::ChooseReasonText);
}

TEST_F(ReportPopup, ARoleExposureReportWithAWrongGuessSendsItAsUnproven) {
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "right guess" : "wrong guess");
        sent.clear();
        auto* popup = Open(1);  // the reported player is the godfather
        Tap(*popup, 0);
        // Row 1 is the role exposure reason with id 6, which makes the send button open the guess
        // popup first.
        Tap(*popup, 1);
        popup->OnSendButton();
        auto* guess = popups->GetPopup<Popup_GuessRole>();
        ASSERT_NE(guess, nullptr);
        // Here the guess can be closed, unlike the night guess with no time left.
        EXPECT_TRUE(guess->closeButton().ActiveSelf());
        guess->SelectRoleCallback(right ? RoleList::Godfather : RoleList::Doctor);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].approvedReasons, right ? (std::vector<int>{3, 6}) : std::vector<int>{3});
        // Reason 6 moves between the lists with the guess, while reason 3 is approved either way:
        // a wrong guess still sends the report.
        EXPECT_EQ(sent[0].unprovenReasons, right ? std::vector<int>{} : std::vector<int>{6});
        Advance(2);
        ASSERT_NE(popups->GetPopup<Popup_Message>(), nullptr);
        EXPECT_EQ(popups->GetPopup<Popup_Message>()->ContentText().GetText(), Popup_Report::ThanksText);
        popups->CloseAllPopups(0);
        Frames(2);
    }
}

TEST_F(ReportPopup, BanTableIsSortedByCodeAndGrowsARowEach) {
    auto data = std::make_shared<Foundation::DataManager>();
    Foundation::ServiceLocator::Register(data);
    auto* popup = popups->OpenPopup<Popup_BanInformations>();
    // Given as toxic, name, leave, and expected with the name first and toxic last: the order
    // comes from the codes, not from the ids 1 to 3.
    popup->Setup({{1, 0, "toxic", "", "", ReportCode::Toxic, true},
                  {2, 0, "name", "", "", ReportCode::InappropriateName, true},
                  {3, 0, "leave", "", "", ReportCode::LeaveGame, true}});
    ASSERT_EQ(popup->reasonsList().size(), 3u);
    EXPECT_EQ(popup->reasonsList()[0].title, "name");
    EXPECT_EQ(popup->reasonsList()[2].title, "toxic");
    // 55 for each of the three rows and 55 more, 220 in total.
    EXPECT_FLOAT_EQ(popup->verticalLine().Rect().sizeDelta.y, 3 * 55 + 55);
    EXPECT_EQ(popup->content().Child(popup->content().ChildCount() - 1).Name(), "Divider");
    EXPECT_EQ(data->GetFieldOfType<Foundation::DataFields::IsSeenBanPopup>().value, 1);

    popups->CloseAllPopups(0);
    Frames(2);
    auto* defaults = popups->OpenPopup<Popup_BanInformations>();
    // Set before Setup, because an empty reason list makes the popup fall back to these defaults.
    defaults->defaultReportReasonsConfig = {{"a", {"ban 1 day"}}};
    defaults->Setup({});
    ASSERT_EQ(defaults->reasonsList().size(), 1u);
    EXPECT_EQ(defaults->reasonsList()[0].relatedPunishment, "ban 1 day");
}

}  // namespace
