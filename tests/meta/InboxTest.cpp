// The inbox: the message reader, the manager against the local main server (seeded and scripted
// replies), the stored cache and read markers, the mandatory sequence and the server's routes.
#include <gtest/gtest.h>

#include "foundation/Utility.h"
#include "meta/engagement/inbox/InboxManager.h"
#include "meta/engagement/inbox/MailPopups.h"
#include "platform/core/UtcClock.h"
#include "tests/meta/EngagementFixture.h"
#include "ui/Popup_Message.h"

namespace {

using namespace Features::LayerTwo::Inbox;
using Features::CategoryType;
namespace Fields = Foundation::DataFields;

// The text must be a date the parser accepts, since the result is dereferenced directly.
Foundation::DateTime At(const char* iso) { return *Foundation::JsonSerializer::ParseDate(iso); }

TEST(InboxReader, MessagesReadTheirDefaultsConfigAndDates) {
    struct Case {
        const char* json;
        size_t buttons;
        CategoryType category;
        std::string author;
    } cases[] = {
        // No config: one closing "اوکی" button, the default category, no author.
        {R"({"id":1,"name":"Team","title":"t"})", 1, CategoryType::Default, ""},
        // A config without buttons or category: none, and the first category.
        {R"({"id":2,"name":"Team","config":{}})", 0, CategoryType::Out_Of_Service, ""},
        // The config's author replaces the name.
        {R"({"id":3,"name":"Team","config":{"author":"Support","category":3,"button":[{"button_function":1,"button_color":2,"button_text":"go"}]}})",
         1, CategoryType::Gift, "Support"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const InboxData d = ReadInboxMessage(Foundation::JsonNode::ParseJsonString(c.json), MailAccessType::Private, false);
        EXPECT_EQ(d.button.size(), c.buttons);
        EXPECT_EQ(d.category_type, c.category);
        EXPECT_EQ(d.author, c.author);
        // The name stays as sent even when the config supplies another author, so the two fields
        // can differ.
        EXPECT_EQ(d.name, "Team");
        EXPECT_EQ(d.mail_access_type, MailAccessType::Private);
    }
    // The default button depends on the config being absent, not on the button list being empty:
    // the second case has a config and gets no button.
    const InboxData plain = ReadInboxMessage(Foundation::JsonNode::ParseJsonString(cases[0].json), MailAccessType::Public, false);
    EXPECT_EQ(plain.button[0], MailButtonModel(0, "اوکی", ButtonFunction::ClosePopup));

    // The offset is applied: the instant is kept, not the clock time as written.
    const InboxData dated = ReadInboxMessage(
        Foundation::JsonNode::ParseJsonString(
            R"({"id":4,"expiration_date":"2024-05-01T10:00:00+03:30","created_at":"nonsense","config":{"timer_left_text":"left"}})"),
        MailAccessType::Public, true);
    ASSERT_TRUE(dated.expiration_date.has_value());
    // 10:00 at an offset of +03:30 is 06:30 UTC.
    EXPECT_EQ(*dated.expiration_date, At("2024-05-01T06:30:00Z"));
    // An unreadable creation date falls back to the lowest date, so the field still has a value to
    // sort by. The expiration date is optional and stays empty when its text is.
    EXPECT_EQ(dated.created_at, Foundation::MinDateTime);
    EXPECT_EQ(dated.timer_left_text, "left");
    EXPECT_FALSE(ReadInboxMessage(Foundation::JsonNode::ParseJsonString(R"({"expiration_date":""})"), MailAccessType::Public, false)
                     .expiration_date.has_value());

    const InboxSummaryResponseData summary(Foundation::JsonNode::ParseJsonString(
        R"({"private":[{"id":9,"is_mandatory":true}],"public":[{"id":1},{"id":2}]})"));
    ASSERT_EQ(summary.InboxNumber(), 3u);
    // Public entries come first even though the JSON names the private list first. The access type
    // comes from the list an entry stood in.
    EXPECT_EQ(summary.SummaryDatas[0].mail_access_type, MailAccessType::Public);
    EXPECT_EQ(summary.SummaryDatas[1].id, 2);
    EXPECT_EQ(summary.SummaryDatas[2].mail_access_type, MailAccessType::Private);
    EXPECT_TRUE(summary.SummaryDatas[2].is_mandatory);
}

// Drives a real InboxManager against the local server of the base fixture. Restart builds a
// manager from the stored state; Summary and GetAll start a request, tick until a callback has run
// and then settle, so follow-up requests and unwanted second callbacks show up before the test
// looks.
class Inbox : public EngagementTest::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        Restart();
    }
    // A new manager over the stored state, as after an application restart.
    void Restart() {
        // The old manager leaves the locator before its successor enters. On the first call there
        // is none to remove.
        if (manager) Foundation::ServiceLocator::UnRegister<InboxManager>();
        manager = std::make_shared<InboxManager>();
        // Init comes before the registration, so whoever asks the locator gets a manager that has
        // been set up.
        manager->Init();
        Foundation::ServiceLocator::Register(manager);
    }
    bool Summary() {
        bool ok = false, failed = false;
        manager->GetSummaryFromServer([&] { ok = true; }, [&] { failed = true; });
        EXPECT_TRUE(TickUntil([&] { return ok || failed; }));
        // The wait above ends at the first callback. These extra ticks give the list downloads
        // time to finish and a wrong second callback time to arrive.
        Settle();
        EXPECT_FALSE(ok && failed);
        return ok;
    }
    // Outcomes of one GetAllMessage: successes and failures.
    std::pair<int, int> GetAll() {
        // Counters instead of flags, so a callback that runs twice shows as 2 in the returned
        // pair.
        int ok = 0, failed = 0;
        manager->GetAllMessage([&](const std::vector<InboxData>&) { ++ok; }, [&] { ++failed; });
        EXPECT_TRUE(TickUntil([&] { return ok + failed > 0; }));
        Settle();
        return {ok, failed};
    }
    // With times left at -1 the reply stays in force for the rest of the test; a positive number
    // limits it to that many requests.
    void Script(const std::string& path, int status, const std::string& body, int times = -1) {
        server->SetReply(path, {status, body, 0, times});
    }
    // One full download asks for both lists and adds 2. The counts grow through the test, so later
    // checks compare with an earlier value.
    int Lists() const { return server->RequestCount("/api/inbox/public/") + server->RequestCount("/api/inbox/private/"); }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& m : manager->AllMessages()) ids.push_back(m.id);
        return ids;
    }
    void CloseMail() {
        auto* mail = Open<Popup_Mail>();
        ASSERT_NE(mail, nullptr);
        mail->ClosePopup();
        // Gives the closing popup time to go and the next mandatory mail time to open before the
        // test looks for it.
        Settle(30);
    }

    std::shared_ptr<InboxManager> manager;
};

TEST_F(Inbox, ListsAreFetchedOnlyWhenTheSummaryIdsDiffer) {
    // The seed's unexpired public mails, newest first; the expired one (13) is not listed.
    ASSERT_TRUE(Summary());
    EXPECT_EQ(Lists(), 2);
    EXPECT_EQ(Ids(), (std::vector<int>{12, 11, 14, 15, 16, 17, 18}));
    ASSERT_TRUE(Summary());
    EXPECT_EQ(Lists(), 2) << "equal ids send no list request";

    const std::string seeded = R"({"id":11},{"id":12},{"id":14},{"id":15},{"id":16},{"id":17},{"id":18})";
    // The three summaries have an id too many, an id too few, and an extra private id. The cut at
    // 10 drops exactly the text {"id":11}, with its comma.
    for (const std::string summary : {R"({"public":[)" + seeded + R"(,{"id":99}],"private":[]})",   // one more on the server
                                      R"({"public":[)" + seeded.substr(10) + R"(],"private":[]})",  // one fewer (11 left out)
                                      R"({"public":[)" + seeded + R"(],"private":[{"id":5}]})"}) {
        SCOPED_TRACE(summary);
        // The reply is scripted once and the lists still come from the seed, so the manager holds
        // the seeded ids again before the next case.
        Script("/api/inbox/summary/", 200, summary, 1);
        const int before = Lists();
        ASSERT_TRUE(Summary());
        EXPECT_EQ(Lists(), before + 2);
    }
}

TEST_F(Inbox, EachDownloadMakesThreeAttemptsOfItsOwn) {
    // Three failures use up all attempts of this download, which then reports a single failure.
    Script("/api/inbox/private/", 500, R"({"code":"server_error","detail":"x"})", 3);
    EXPECT_EQ(GetAll(), std::make_pair(0, 1));
    EXPECT_EQ(server->RequestCount("/api/inbox/private/"), 3);
    // The private list is fetched first, and the public one is not asked for once that has failed.
    EXPECT_EQ(server->RequestCount("/api/inbox/public/"), 0);

    // Two failures leave the third attempt, which succeeds, so the caller sees no failure.
    Script("/api/inbox/private/", 500, R"({"code":"server_error","detail":"x"})", 2);
    EXPECT_EQ(GetAll(), std::make_pair(1, 0));
    // A later single failure is retried: the count starts again with each download.
    Script("/api/inbox/public/", 500, R"({"code":"server_error","detail":"x"})", 1);
    EXPECT_EQ(GetAll(), std::make_pair(1, 0));
    EXPECT_TRUE(Logged("Getting Public Messages failed with response of "));
}

TEST_F(Inbox, AMailExpiredAtStartUpIsDroppedWithItsEntry) {
    InboxData gone, kept;
    gone.id = 5, gone.expiration_date = Foundation::Utility::GetDateTimeUtc() - std::chrono::minutes(1);
    kept.id = 6, kept.expiration_date = Foundation::Utility::GetDateTimeUtc() + std::chrono::hours(1);
    data->SetValueForFieldOfType<Fields::Inbox>(SerializeInbox({gone, kept}));
    // A separate entry kept for mail 5 in the preferences. Dropping the mail from the list has to
    // remove this as well, or it would stay behind.
    Platform::Preferences().SetString(InboxManager::PreferenceKey(MailAccessType::Public, 5), "{}");
    Restart();
    EXPECT_EQ(Ids(), std::vector<int>{6});
    EXPECT_FALSE(Platform::Preferences().HasKey("Public Message 5"));
}

TEST_F(Inbox, UnreadableStoredStateStartsEmpty) {
    data->SetValueForFieldOfType<Fields::Inbox>(std::string("{\"not\": a list"));
    // Both stored texts are cut-off JSON, and each is loaded separately, so neither may stop the
    // start.
    data->SetValueForFieldOfType<Fields::InboxReadMessages>(std::string("[{\"id\":"));
    Restart();
    EXPECT_EQ(manager->GetMessagesNumber(), 0);
    EXPECT_TRUE(manager->ReadMessages().empty());
}

TEST_F(Inbox, AMalformedReplyFailsItsRequestOnce) {
    // Valid JSON with status 200 but the wrong shape, so the failure has to come from reading the
    // body, not from the status.
    Script("/api/inbox/summary/", 200, "[1, 2]", 1);
    int failed = 0;
    manager->GetSummaryFromServer([] {}, [&] { ++failed; });
    ASSERT_TRUE(TickUntil([&] { return failed > 0; }));
    Settle();
    EXPECT_EQ(failed, 1);
    // Without a readable summary there is nothing to compare the stored ids with, so no list is
    // requested.
    EXPECT_EQ(Lists(), 0);
}

TEST_F(Inbox, MandatoryMailsShowOneAfterAnotherAndSkipTheRead) {
    Script("/api/inbox/summary/", 200, R"({"public":[{"id":1,"is_mandatory":true},{"id":2,"is_mandatory":true}],"private":[]})");
    Script("/api/inbox/public/", 200,
           R"({"results":[{"id":1,"title":"A","created_at":"2026-01-01T10:00:00+03:30"},{"id":2,"title":"B","created_at":"2026-01-02T10:00:00+03:30"}]})");
    Script("/api/inbox/private/", 200, R"({"results":[]})");
    for (bool bRead : {false, true}) {
        SCOPED_TRACE(bRead ? "B read" : "both unread");
        if (bRead) {
            // Replaces the markers of the first round with one for B, so A counts as unread again
            // and is the one mail to show.
            data->SetValueForFieldOfType<Fields::InboxReadMessages>(SerializeReadMarkers({{2, MailAccessType::Public}}));
            data->SetValueForFieldOfType<Fields::Inbox>(std::string());
            Restart();
        }
        ASSERT_TRUE(Summary());
        int done = 0;
        manager->ShowMailPopupIFIsThereMandetory([&] { ++done; });
        ASSERT_NE(Open<Popup_Mail>(), nullptr);
        EXPECT_EQ(Open<Popup_Mail>()->MassageTitle().GetText(), "A");
        CloseMail();
        if (!bRead) {
            ASSERT_NE(Open<Popup_Mail>(), nullptr);
            EXPECT_EQ(Open<Popup_Mail>()->MassageTitle().GetText(), "B");
            // The callback waits for the end of the whole sequence: closing A opens B, and done
            // runs after B is closed.
            EXPECT_EQ(done, 0);
            CloseMail();
        }
        EXPECT_EQ(done, 1);
        EXPECT_EQ(Open<Popup_Mail>(), nullptr);
    }
}

TEST_F(Inbox, AnUnreadMandatoryMailShowsAfterARestartThatChangedNothing) {
    ASSERT_TRUE(Summary());
    Restart();
    const int lists = Lists();
    ASSERT_TRUE(Summary());
    // Proves that the mail below comes from the stored list. Its mandatory state must therefore
    // survive a restart without a new download.
    ASSERT_EQ(Lists(), lists) << "the lists did not change";
    int done = 0;
    manager->ShowMailPopupIFIsThereMandetory([&] { ++done; });
    ASSERT_NE(Open<Popup_Mail>(), nullptr);
    EXPECT_EQ(Open<Popup_Mail>()->Data().id, 11);
    CloseMail();
    EXPECT_EQ(done, 1);
}

TEST_F(Inbox, OpeningAMailTwiceStoresTwoMarkers) {
    ASSERT_TRUE(Summary());
    // CloseMail does not wait for a popup, so the mail has to be open as soon as this call
    // returns.
    manager->GetMessageDetail(MailAccessType::Public, 12);
    CloseMail();
    manager->GetMessageDetail(MailAccessType::Public, 12);
    CloseMail();
    // Makes the check read the markers back from storage. Opening a mail appends a marker without
    // looking for an earlier one, and a mail with two still counts as read.
    Restart();
    ASSERT_EQ(manager->ReadMessages().size(), 2u);
    EXPECT_TRUE(manager->IsMailRead(12, MailAccessType::Public));
}

TEST_F(Inbox, EqualCreationTimesPutTheNewerIdFirst) {
    // The reply lists 3 before 8 with the same time, so keeping the server's order would give 5,
    // 3, 8.
    Script("/api/inbox/public/", 200,
           R"({"results":[{"id":3,"created_at":"2026-01-01T10:00:00+03:30"},{"id":8,"created_at":"2026-01-01T10:00:00+03:30"},
                          {"id":5,"created_at":"2026-01-03T10:00:00+03:30"}]})");
    EXPECT_EQ(GetAll(), std::make_pair(1, 0));
    EXPECT_EQ(Ids(), (std::vector<int>{5, 8, 3}));
}

TEST_F(Inbox, TheServerShowsPrivateMailsToTheirOwnerOnly) {
    const auto owner = NewPlayer("09120000001");
    auto [status, body] = Call("GET", "/api/inbox/summary/", owner);
    ASSERT_EQ(status, 200);
    ASSERT_EQ(body["private"].size(), 1u);
    EXPECT_EQ(body["private"][0]["id"], 21);
    auto detail = Call("GET", "/api/inbox/private/21", owner);
    ASSERT_EQ(detail.first, 200);
    EXPECT_TRUE(detail.second["created_at"].get<std::string>().ends_with("+03:30"));
    EXPECT_TRUE(detail.second["config"].contains("timer_left_text"));
    // Asked for by a different player, 21 is someone else's private mail and 13 the expired public
    // one. They get the same 404 and code as 999, an id with no mail to show.
    for (const char* path : {"/api/inbox/private/21", "/api/inbox/private/22", "/api/inbox/public/999", "/api/inbox/public/13"}) {
        SCOPED_TRACE(path);
        auto [s, b] = Call("GET", path, me);
        EXPECT_EQ(s, 404);
        EXPECT_EQ(b["code"], "not_found");
    }
    // A failed detail shows the error popup, which closes by neither background nor back.
    manager->GetMessageDetail(MailAccessType::Private, 22);
    ASSERT_TRUE(TickUntil([&] { return Open<Popup_Message>() != nullptr; }));
    EXPECT_FALSE(Open<Popup_Message>()->isBackgroundClickable);
    EXPECT_FALSE(Open<Popup_Message>()->backButtonWorks);
    EXPECT_TRUE(Logged("getting response for GetPrivateMassageDetail with error :"));
    // The failed request must let go of the overlay as well, or it would stay over the error
    // popup.
    EXPECT_EQ(overlay->HolderCount(), 0u);
}

}  // namespace
