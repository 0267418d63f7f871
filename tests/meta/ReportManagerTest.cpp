// Player reports against the local main server: the reasons (ids unlike their codes, levels in
// order), the per-match memory by seat, a failed post, the match id sent, the server's checks
// and the ban-information popup shown once.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "match/engine/PlayerController.h"
#include "match/screen/popups/Popup_BanInformations.h"
#include "meta/engagement/report/ReportManager.h"
#include "platform/ui/Button.h"
#include "tests/meta/EngagementFixture.h"

namespace {

using Engagement::ReportCode;
using Engagement::ReportManager;
namespace Screen = BoardGame::Kovra::Screen;
namespace Fields = Foundation::DataFields;
using EngagementTest::TestPlayer;

// Sends player reports through the popup to the local main server and checks the result in the
// popup's buttons, the request count, the log, the analytics recorder and the server's database.
// Setup registers a match between the signed-in player and one other; the third player stays
// outside it and serves for refused reports. The reasons must be loaded before a popup opens,
// since its buttons are matched to them by position. Which reasons are used up is remembered per
// seat until the match marks are cleared.
class Reports : public EngagementTest::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        other = NewPlayer();
        third = NewPlayer();
        RegisterMatch("m-report", {me, other});
        // The match is registered as "m-report", so the stored id must lose what follows the dot
        // before it is sent; the server refuses an id it does not know.
        data->SetValueForFieldOfType<Fields::LastMatchID>(std::string("m-report.nakama-node-1"));
        reports = std::make_shared<ReportManager>();
        Foundation::ServiceLocator::Register(reports);
        bool done = false;
        // Success and failure both end the wait; a failure then shows up as a wrong number of
        // reasons.
        reports->GetReasonsFromServer([&] { done = true; }, [&] { done = true; });
        ASSERT_TRUE(TickUntil([&] { return done; }));
        ASSERT_EQ(reports->GetReasonsList().size(), 6u);
    }
    // Opens the report of a seat; the reason rows' enabled states, by reason id.
    std::map<int, bool> OpenReport(int seat, const TestPlayer& player) {
        reports->CreateNewReport(seat, std::to_string(player.id), role);
        auto* popup = popups->GetPopup<Screen::Popup_Report>();
        std::map<int, bool> enabled;
        // Without a popup the map is empty, and looking up an id in it with [] gives false.
        if (!popup) return enabled;
        for (size_t i = 0; i < reports->GetReasonsList().size(); ++i)
            enabled[reports->GetReasonsList()[i].id] = dynamic_cast<Platform::Ui::Button&>(popup->ReasonParent().Child(i)).interactable;
        return enabled;
    }
    // Closing takes effect after some ticks, so this waits until the popup is gone; otherwise the
    // next lookup could find the old one.
    void CloseReport() {
        if (auto* popup = popups->GetPopup<Screen::Popup_Report>()) popup->Close();
        EXPECT_TRUE(TickUntil([&] { return popups->GetPopup<Screen::Popup_Report>() == nullptr; }));
    }
    // Reports the seat for the reason with this id, through the popup, and waits for it to close.
    void Report(int seat, const TestPlayer& player, int reasonId) {
        OpenReport(seat, player);
        auto* popup = popups->GetPopup<Screen::Popup_Report>();
        const auto& list = reports->GetReasonsList();
        // Child i of the parent is the button of reason i, so the id is first turned into a
        // position in the list.
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].id == reasonId) dynamic_cast<Platform::Ui::Button&>(popup->ReasonParent().Child(i)).Click();
        // Counted before sending, so the wait below ends on this post and not on an earlier one.
        const int posts = server->RequestCount("/api/report/");
        popup->OnSendButton();
        EXPECT_TRUE(TickUntil([&] { return server->RequestCount("/api/report/") > posts; }));
        // The popup closes after a refused post too, which lets the failure test use this helper.
        EXPECT_TRUE(TickUntil([&] { return popups->GetPopup<Screen::Popup_Report>() == nullptr; }));
        Settle();
    }
    // Counts the rows straight from the server's database file, opened read-only. A failed open or
    // query leaves -1, which differs from an empty table.
    int64_t StoredReports() {
        sqlite3* db = nullptr;
        int64_t n = -1;
        if (sqlite3_open_v2(DbFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM reports;", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
                n = sqlite3_column_int64(s, 0);
            // The statement is finalized before the close, because SQLite will not close a
            // connection that still has one open.
            sqlite3_finalize(s);
        }
        // Also reached when the open failed, as SQLite may hand out a handle that needs closing
        // even then.
        sqlite3_close(db);
        return n;
    }

    TestPlayer other, third;
    std::shared_ptr<ReportManager> reports;
    Screen::PublicRole role{{BoardGame::Logic::RoleList::Doctor}, 0, "city", "kovra"};
};

TEST_F(Reports, ReasonsKeepTheServerIdsAndSortTheirLevels) {
    const auto& list = reports->GetReasonsList();
    EXPECT_EQ(list[0].id, 101);
    EXPECT_EQ(list[0].code, ReportCode::InappropriateName);
    EXPECT_EQ(list[5].code, ReportCode::RoleExpose);
    ASSERT_EQ(list[0].punishmentlevel.size(), 3u);
    // The levels must run upwards from 1 to 3, whatever order the reply had.
    EXPECT_EQ(list[0].punishmentlevel[0].level, 1);
    EXPECT_EQ(list[0].punishmentlevel[2].level, 3);
    EXPECT_EQ(list[0].punishmentlevel[0].block_duration, "1 day");
    // A reason may come without punishment levels; its list is then empty.
    EXPECT_TRUE(list[3].punishmentlevel.empty());

    const Engagement::GetReasonsResponseData bare(Foundation::JsonNode::ParseJsonString(R"({"results":[{"name":"x"}]})"));
    // A reason with neither code nor id is kept, with the default code and the id -1.
    EXPECT_EQ(bare.reasons[0].code, ReportCode::Default);
    EXPECT_EQ(bare.reasons[0].id, -1);
}

TEST_F(Reports, AReasonUsedAgainstASeatIsDisabledForItUntilTheNextMatch) {
    ASSERT_EQ(OpenReport(3, other)[103], true);
    CloseReport();
    // Insult (id 103, code 2); the stored match id is sent without its node suffix.
    Report(3, other, 103);
    // The analytics event carries the name of the reason, not its id.
    EXPECT_EQ(recorder.Count("ReportReason:Insult"), 1);
    EXPECT_EQ(StoredReports(), 1);

    auto again = OpenReport(3, other);
    EXPECT_FALSE(again[103]);
    // Another reason stays open for the same seat. As a missing id reads as false, this true also
    // shows that the popup did open.
    EXPECT_TRUE(again[101]);
    CloseReport();
    EXPECT_TRUE(OpenReport(4, third)[103]) << "another seat";
    CloseReport();

    // The report is still in the server's database, so it is clearing these marks that frees the
    // reason again.
    BoardGame::Logic::PlayerController::ClearStoredMatchMarks();
    EXPECT_TRUE(OpenReport(3, other)[103]) << "a new match";
}

TEST_F(Reports, AFailedPostLeavesEveryReasonSelectable) {
    // The third player is not of the match: the server refuses.
    Report(4, third, 103);
    EXPECT_EQ(StoredReports(), 0);
    EXPECT_EQ(recorder.Count("ReportReason:Insult"), 0);
    // The reason is marked as used on success alone, so the player can try again after a refusal.
    EXPECT_TRUE(OpenReport(4, third)[103]);
    EXPECT_EQ(overlay->HolderCount(), 0u);
    EXPECT_TRUE(Logged("[ReportManager]: the report was not sent"));
}

TEST_F(Reports, TheServerTakesOnlyReportsWithinARegisteredMatch) {
    // These bodies go to the server directly, without the popup. The "unknown reason" row sends 2,
    // the client's code for Insult, where the server expects the id 103.
    struct Case {
        const char* what;
        nlohmann::json body;
        int status;
    } cases[] = {
        {"self", {{"match_uuid", "m-report"}, {"reported", me.id}, {"reason", {103}}}, 400},
        {"outsider", {{"match_uuid", "m-report"}, {"reported", third.id}, {"reason", {103}}}, 400},
        {"unregistered match", {{"match_uuid", "m-none"}, {"reported", other.id}, {"reason", {103}}}, 400},
        {"unknown reason", {{"match_uuid", "m-report"}, {"reported", other.id}, {"reason", {2}}}, 400},
        {"good", {{"match_uuid", "m-report"}, {"reported", other.id}, {"reason", {103, 105}}, {"description", "x"}}, 201},
        {"repeat", {{"match_uuid", "m-report"}, {"reported", other.id}, {"reason", {103}}}, 201},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto [status, body] = Call("POST", "/api/report/", me, c.body);
        EXPECT_EQ(status, c.status);
        if (c.status == 400) {
            EXPECT_EQ(body["code"], "invalid_report");
        }
    }
    // The refused cases add nothing. The last two name reason 103 twice and 105 once, and two rows
    // remain.
    EXPECT_EQ(StoredReports(), 2) << "the repeat is stored once";
}

TEST_F(Reports, TheBanPopupShowsOnceAfterAWin) {
    reports->ShowBanPopupIFHasNotShowedYet();
    // No win has been stored yet, so the call opens nothing.
    EXPECT_EQ(popups->GetPopup<Screen::Popup_BanInformations>(), nullptr);
    data->SetValueForFieldOfType<Fields::PlayerWinsAsFascist>(1);
    reports->ShowBanPopupIFHasNotShowedYet();
    auto* ban = popups->GetPopup<Screen::Popup_BanInformations>();
    ASSERT_NE(ban, nullptr);
    EXPECT_EQ(ban->reasonsList().size(), 6u);
    ban->Close();
    // Lets the close finish, so that a popup found below could only be a new one.
    Settle();
    // The win count is still 1, so it is the memory of the first showing that keeps the popup
    // away.
    reports->ShowBanPopupIFHasNotShowedYet();
    EXPECT_EQ(popups->GetPopup<Screen::Popup_BanInformations>(), nullptr);
}

}  // namespace
