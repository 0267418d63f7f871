#include <gtest/gtest.h>

#include "meta/engagement/ReportManager.h"
#include "platform/ui/Button.h"
#include "tests/ShippedAssets.h"
#include "tests/server/UiKitFixture.h"

namespace {

using ReportManagerTest = TestSupport::UiKitTest;

TEST_F(ReportManagerTest, AReportOpensWithTheDefaultReasonsAndIsRecordedOnce) {
    Engagement::ReportManager reports(
        BoardGame::Kovra::Screen::ReportReasonsFromJson(TestSupport::ShippedAssets().defaultReportReasons));
    ASSERT_EQ(reports.DefaultReasons().size(), 6u);
    BoardGame::Kovra::Screen::PublicRole role{{BoardGame::Logic::RoleList::Doctor}, 0, "city", "kovra"};
    reports.CreateNewReport(2, "srv-9", role);
    auto* popup = popups->GetPopup<BoardGame::Kovra::Screen::Popup_Report>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ReasonParent().ChildCount(), reports.DefaultReasons().size());
    dynamic_cast<Platform::Ui::Button&>(popup->ReasonParent().Child(2)).Click();  // insult
    popup->OnSendButton();
    popup->OnSendButton();  // a second press while it closes sends nothing more
    ASSERT_EQ(reports.sent.size(), 1u);
    EXPECT_EQ(reports.sent[0].serverId, "srv-9");
    EXPECT_EQ(reports.sent[0].report.approvedReasons, std::vector<int>{3});
    EXPECT_EQ(reports.saved.size(), 1u);
}

}  // namespace
