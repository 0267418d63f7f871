// The mail box and mail popups: the summary, the Solar Hijri date in local time, the expiry
// countdown on the simulated clock, the button looks and functions.
#include <gtest/gtest.h>

#include "foundation/Utility.h"
#include "meta/engagement/inbox/MailPopups.h"
#include "platform/core/LocalTimeZone.h"
#include "platform/core/UtcClock.h"
#include "tests/server/UiKitFixture.h"

namespace {

using namespace Features::LayerTwo::Inbox;

// The three text helpers are checked without opening a popup. Only the date text depends on the
// local time zone, so the zone is switched around those two checks and then handed back to the
// system.
TEST(MailTexts, SummaryDateAndCountdown) {
    // Each of these letters takes two bytes in UTF-8, so a summary that cut after 20 bytes instead
    // of 20 letters would fail here.
    const std::string twenty = "آبپتثجچحخدذرزژسشصضطظ";  // 20 Persian letters
    struct Summary {
        std::string text;
        int amount;
        // The dots appear as soon as the text reaches the amount, not only beyond it: exactly 20
        // letters at amount 20 get "...", while the 5 letters of "short" do not. A line break
        // turns into a space.
        std::string shown;
    } summaries[] = {
        {"a\nb", 10, "a b"},
        {twenty + "عغفقک", 20, twenty + "..."},
        {twenty, 20, twenty + "..."},
        {"short", 20, "short"},
    };
    for (const auto& s : summaries) EXPECT_EQ(CreateDescriptionSummary(s.text, s.amount), s.shown) << s.text;

    // 2024-03-23 21:00 UTC is already 1403/1/5 in Tehran (+3:30), still 1403/1/4 in UTC.
    const auto instant = *Foundation::JsonSerializer::ParseDate("2024-03-23T21:00:00Z");
    // 210 minutes are 3:30, so 21:00 becomes 00:30 of the next day. Month and day carry no leading
    // zero.
    Platform::LocalTimeZone::Set(Platform::TimeZoneInfo::Fixed("Asia/Tehran", "+0330", std::chrono::minutes(210)));
    EXPECT_EQ(JalaliDateText(instant), "1403/1/5");
    Platform::LocalTimeZone::Set(Platform::TimeZoneInfo::Utc());
    EXPECT_EQ(JalaliDateText(instant), "1403/1/4");
    // The zone is shared by the whole process, so leaving UTC set would change the dates of tests
    // that run later.
    Platform::LocalTimeZone::UseSystem();

    using std::chrono::seconds;
    // From one day up only whole days are shown: 2 days and 5 hours read as 2 days, the 5 hours
    // are dropped.
    EXPECT_EQ(ExpiryCountdownText(seconds(2 * 86400 + 5 * 3600)), "2 روز");
    EXPECT_EQ(ExpiryCountdownText(seconds(3 * 3600 + 4 * 60 + 5)), "03:04:05");
    // One second short of a day still uses the clock form; a time already past, as in the next
    // check, is held at zero.
    EXPECT_EQ(ExpiryCountdownText(seconds(86399)), "23:59:59");
    EXPECT_EQ(ExpiryCountdownText(seconds(-7)), "00:00:00");
}

class MailPopup : public TestSupport::UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        Platform::UtcClock::UseSimulated(Platform::UtcClock::TimePoint(std::chrono::seconds(1767268800)));
    }
    // The system clock returns before the base tears down, so no later test inherits the simulated
    // time.
    void TearDown() override {
        Platform::UtcClock::UseSystem();
        UiKitTest::TearDown();
    }
    Popup_Mail* OpenMail(const InboxData& mail, std::function<void()> onClose = nullptr) {
        auto* popup = popups->OpenPopup<Popup_Mail>();
        popup->Setup(mail, std::move(onClose));
        return popup;
    }
    // The buttons follow the order of mail.button. The cast is to a reference, so a child of
    // another type throws std::bad_cast and fails the test.
    MailButtonDataContainer& ButtonAt(Popup_Mail& p, size_t i) { return dynamic_cast<MailButtonDataContainer&>(p.ButtonContent().Child(i)); }
};

TEST_F(MailPopup, TheCountdownStopsAtZeroAfterTheExpiry) {
    InboxData mail;
    // The expiry is counted from the simulated now, which makes the first text exactly two
    // seconds. Advance(5) then overshoots it by three.
    mail.expiration_date = Foundation::Utility::GetDateTimeUtc() + std::chrono::seconds(2);
    auto* popup = OpenMail(mail);
    EXPECT_EQ(popup->TimerText().GetText(), "00:00:02");
    Advance(5);
    EXPECT_EQ(popup->TimerText().GetText(), "00:00:00");
    Advance(3);
    EXPECT_EQ(popup->TimerText().GetText(), "00:00:00");

    // A mail left with its default expiry shows no countdown, so the zero left by the first mail
    // has to be cleared when the popup is reused.
    InboxData lasting;
    auto* again = OpenMail(lasting);
    EXPECT_EQ(again, popup) << "the open popup shows the next mail in place";
    EXPECT_EQ(again->TimerText().GetText(), "");
}

TEST_F(MailPopup, ButtonsTakeTheirLookAndFunction) {
    InboxData mail;
    // Look 2 is in the list and gives blue; 9 lies past its end and -1 before its start, and both
    // fall back to the first look, green.
    mail.button = {{2, "blue", ButtonFunction::UseGiftCode}, {9, "unknown look", ButtonFunction::ClosePopup}, {-1, "negative", ButtonFunction::OpenUrl}};
    int closed = 0;
    auto* popup = OpenMail(mail, [&] { ++closed; });
    ASSERT_EQ(popup->ButtonContent().ChildCount(), 3u);
    EXPECT_EQ(ButtonAt(*popup, 0).buttonImage->spriteId, "MailButtonBlue");
    EXPECT_EQ(ButtonAt(*popup, 1).buttonImage->spriteId, "MailButtonGreen") << "a look outside the list takes the first";
    EXPECT_EQ(ButtonAt(*popup, 2).buttonImage->spriteId, "MailButtonGreen");
    EXPECT_EQ(ButtonAt(*popup, 1).buttonText->GetText(), "unknown look");

    ButtonAt(*popup, 0).Click();  // the gift-code button does nothing
    Advance(1);
    EXPECT_EQ(popups->GetPopup<Popup_Mail>(), popup);
    EXPECT_EQ(closed, 0);
    ButtonAt(*popup, 1).Click();
    // The second click comes before time advances, while the popup is still there, and must not
    // run the close action again: closed stays at 1.
    ButtonAt(*popup, 1).Click();
    Advance(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(popups->GetPopup<Popup_Mail>(), nullptr);

    auto* none = OpenMail(InboxData{}, [&] { ++closed; });
    EXPECT_EQ(none->ButtonContent().ChildCount(), 0u);
    none->Back();  // the back key runs the close action too (the next mandatory mail)
    Advance(1);
    EXPECT_EQ(closed, 2);
}

TEST_F(MailPopup, TheMailBoxListsRowsWithTheirDates) {
    InboxData a, b;
    a.id = 4, a.title = "A", a.description = "one\ntwo", a.created_at = *Foundation::JsonSerializer::ParseDate("2024-03-24T12:00:00+03:30");
    b.id = 7, b.title = "B", b.mail_access_type = MailAccessType::Private;
    auto* box = popups->OpenPopup<Popup_MailBox>();
    box->Setup({a, b});
    ASSERT_EQ(box->MailDataContainers.size(), 2u);
    EXPECT_EQ(box->MailDataContainers[0]->description->GetText(), "one two");
    EXPECT_EQ(box->MailDataContainers[1]->mailAccessType, MailAccessType::Private);
    // A second Setup replaces the rows rather than adding to them: after two rows and then one, a
    // single row remains.
    box->Setup({b});
    EXPECT_EQ(box->Rows().ChildCount(), 1u);
}

}  // namespace
