// The after-match chat popup on the relay transport the test records: the countdown and the
// return to the meta scene, the history shown once, received messages one row at a time,
// sending, rows (time format, own messages, roles, plain text), the report with the finished
// match's seat id, and popups that leave no chat callback behind.
#include <gtest/gtest.h>

#include "match/screen/popups/Popup_MatchResult.h"
#include "meta/social/Popup_FriendlyChat.h"
#include "net/NakamaManager.h"
#include "tests/meta/DailyRewardFixture.h"
#include "ui/Popup_Message.h"

namespace AfterMatchChatTest {
namespace {

using namespace Features::LayerTwo::ChatPage;
namespace Fields = Foundation::DataFields;

// Each message carries the same time of day, 9 h 5 min 3 s, which the row test later expects as "9
// : 5 : 3". By default there is no role name.
ChatMessage Message(const std::string& text, const std::string& uuid, int logicalId, const std::string& role = "", int roleValue = 13) {
    ChatMessage m;
    m.message = text;
    m.timeSpan = std::chrono::hours(9) + std::chrono::minutes(5) + std::chrono::seconds(3);
    m.sender = ChatMessageSender("name-" + uuid, {}, uuid, logicalId, role, roleValue);
    return m;
}

class AfterMatchChat : public DailyRewardTest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The uuid decides which messages count as the player's own. The id is stored as text and
        // reaches a report as the number 77; the match id carries a node suffix that the report
        // leaves out.
        data->SetValueForFieldOfType<Fields::UUID>(std::string("me-uuid"));
        data->SetValueForFieldOfType<Fields::ID>(std::string("77"));
        data->SetValueForFieldOfType<Fields::ProfileName>(std::string("me"));
        data->SetValueForFieldOfType<Fields::LastMatchID>(std::string("abc.nakama-node-1"));
        // Both hooks are static and capture this test object, so TearDown has to clear them before
        // the object is gone.
        Popup_FriendlyChat::returnToMeta = [this] { ++returned; };
        // Answers at once with success; the unnamed third callback is never called, so the tests
        // here cover only the successful path of a report.
        MessagePresenter::sendReport = [this](const AfterMatchReport& r, std::function<void()> done, std::function<void()>) {
            reports.push_back(r);
            done();
        };
    }
    void TearDown() override {
        Popup_FriendlyChat::returnToMeta = nullptr;
        MessagePresenter::sendReport = nullptr;
        UiTest::TearDown();
    }
    // Each frame is 1/30 s, so Frames(3) moves the loop by a tenth of a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Platform::Loop::Main().Tick(1.0 / 30);
    }
    // Opens the popup as logical id 2 with role "role-me". The popup stays owned by the popup
    // manager, so the reference is only for use while it is open.
    Popup_FriendlyChat& Open(int spentTime = 0) {
        auto* popup = popups->OpenPopup<Popup_FriendlyChat>();
        // Only seat 4 has a server id. The lookup is set before Setup, so it is in place before a
        // row can need it.
        popup->seatServerId = [](int logicalId) -> std::optional<int64_t> {
            if (logicalId == 4) return 9004;
            return std::nullopt;
        };
        popup->Setup(ChatMode::AfterMatch, spentTime, 2, "role-me", 1, [this](int kind, const ChatMessage& m) { sent.push_back({kind, m}); },
                     [this] { ++historyRequests; });
        Frames(3);
        return *popup;
    }
    std::vector<std::string> Texts(const Popup_FriendlyChat& p) const {
        std::vector<std::string> out;
        // Rows may exist before they are visible; only active ones are listed, so the result is
        // what the player sees, in row order.
        for (auto* row : p.Rows())
            if (row->ActiveSelf()) out.push_back(row->MessageText().GetText());
        return out;
    }

    int returned = 0, historyRequests = 0;
    // The first value is the kind passed to the send callback, the second the message itself.
    std::vector<std::pair<int, ChatMessage>> sent;
    std::vector<AfterMatchReport> reports;
};

TEST_F(AfterMatchChat, TheCountdownRunsFromSixMinutesLessTheSpentTimeAndReturnsToTheMetaScene) {
    {
        // The chat lasts 360 s from the end of the match, so 400 s spent leaves less than nothing.
        // The return must still happen exactly once, although five frames pass.
        auto& late = Open(400);
        Frames(2);
        EXPECT_EQ(returned, 1) << "opened 400 s after the end, the time is already up";
        popups->CloseAllPopups(0);
        Frames(2);
        (void)late;
    }
    // Cleared only after the first popup has closed, so the count below belongs to the second
    // popup alone.
    returned = 0;
    auto& popup = Open(300);
    // 360 - 300 leaves 60 s; the tolerance covers the frames already run by Open.
    EXPECT_NEAR(popup.timer().RemainingTime(), 60, 1);
    // The wall clock and the loop move by the same amount, clock first, so the ticks already see
    // the new time. After 30 s half a minute is left; 31 more make 61 and pass the end.
    Platform::UtcClock::UseSimulated(Platform::UtcClock::Now() + std::chrono::seconds(30));
    Platform::Loop::Main().Advance(30);
    EXPECT_EQ(returned, 0);
    Platform::UtcClock::UseSimulated(Platform::UtcClock::Now() + std::chrono::seconds(31));
    Platform::Loop::Main().Advance(31);
    EXPECT_EQ(returned, 1);
}

TEST_F(AfterMatchChat, TheHistoryIsShownOnceAsAGroupAndAnEmptyOneClearsTheExpectation) {
    auto& popup = Open();
    // Opening the popup asks for the history by itself, with no call from the test.
    EXPECT_EQ(historyRequests, 1);
    ASSERT_TRUE(popup.Controller()->IsExpectingHistory());
    // An empty answer is still an answer: it ends the wait and adds no rows.
    popup.GetChatHistory({});
    Frames(2);
    EXPECT_FALSE(popup.Controller()->IsExpectingHistory());
    // Not asked for: ignored.
    popup.GetChatHistory({Message("late", "u1", 1)});
    Frames(2);
    EXPECT_TRUE(popup.Rows().empty());

    // A new request makes the popup accept a history again; without it the next one would be
    // ignored like the late one.
    popup.SendHistoryRequest();
    const std::vector<ChatMessage> history{Message("h1", "u1", 1), Message("h2", "u4", 4), Message("h3", "me-uuid", 2)};
    popup.GetChatHistory(history);
    // Delivered twice with no frame between. The first delivery must end the wait straight away,
    // or the texts would be listed twice.
    popup.GetChatHistory(history);
    Frames(3);
    EXPECT_EQ(Texts(popup), (std::vector<std::string>{"h1", "h2", "h3"}));
    float total = 0;
    for (auto* row : popup.Rows()) {
        total += row->Rect().sizeDelta.y;
        EXPECT_EQ(row->Rect().localScale.z, 0);
    }
    EXPECT_GT(total, 0);
    // The container is exactly as tall as its rows together, with no spacing added; a change to
    // the layout has to keep the two in step.
    EXPECT_EQ(popup.chatContainer().Rect().sizeDelta.y, total);
    EXPECT_EQ(popup.scroller().NormalizedPosition().y, 0);
}

TEST_F(AfterMatchChat, MessagesArrivingTogetherAreShownOneAfterAnother) {
    auto& popup = Open();
    // All three arrive before the loop runs again, so they have to wait in the queue, and one
    // frame later all are still counted there.
    for (const char* text : {"one", "two", "three"}) popup.GetMessageGroup(Message(text, "u1", 1));
    Frames(1);
    EXPECT_EQ(popup.QueuedMessages(), 3u);
    std::vector<size_t> shownOverTime;
    // Forty ticks of 0.05 s give two seconds. Only changes in the count are kept, so 0, 1, 2, 3
    // proves that no tick revealed two rows at once.
    for (int i = 0; i < 40; ++i) {
        Platform::Loop::Main().Tick(0.05);
        const size_t shown = Texts(popup).size();
        if (shownOverTime.empty() || shownOverTime.back() != shown) shownOverTime.push_back(shown);
    }
    EXPECT_EQ(shownOverTime, (std::vector<size_t>{0, 1, 2, 3}));
    EXPECT_EQ(Texts(popup), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(popup.QueuedMessages(), 0u);
    // Each row must have reached full size by the end, not be left part way through its
    // appearance.
    for (auto* row : popup.Rows()) EXPECT_FLOAT_EQ(row->Rect().localScale.x, 1);
}

TEST_F(AfterMatchChat, SendingTakesTheTypedTextAndABlankInputSendsNothing) {
    auto& popup = Open();
    // The input is still empty here, so the send callback must not run.
    popup.SendNewMessage();
    EXPECT_TRUE(sent.empty());
    popup.inputField().SetText("gg");
    popup.SendNewMessage();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].second.message, "gg");
    // The uuid and name come from the stored user data, while the logical id and role are those
    // given to Setup.
    EXPECT_EQ(sent[0].second.sender.uuid, "me-uuid");
    EXPECT_EQ(sent[0].second.sender.profileName, "me");
    EXPECT_EQ(sent[0].second.sender.logicalId, 2);
    EXPECT_EQ(sent[0].second.sender.roleName, "role-me");
    EXPECT_TRUE(popup.inputField().GetText().empty());
    // A message carries the UTC time of day, not a full date: the remainder after whole days. A
    // message sent at 09:05:03 would carry 32703 s.
    const auto utc = Platform::UtcClock::Now().time_since_epoch() % std::chrono::hours(24);
    EXPECT_NEAR(std::chrono::duration<double>(sent[0].second.timeSpan).count(), std::chrono::duration<double>(utc).count(), 1);
}

TEST_F(AfterMatchChat, RowsShowTimeRoleAndOwnershipAndReportTheSeatOfTheFinishedMatch) {
    // Hours, minutes and seconds are written without leading zeros.
    EXPECT_EQ(FormatChatTime(std::chrono::hours(9) + std::chrono::minutes(5) + std::chrono::seconds(3)), "9 : 5 : 3");
    EXPECT_EQ(ReportMatchId("abc.nakama-node-1"), "abc");
    // A repeated node suffix is removed completely, not just once.
    EXPECT_EQ(ReportMatchId("x.nakama-node-1.nakama-node-1"), "x");

    auto& popup = Open();
    // The rows cover three cases: the player's own uuid, another player whose seat 4 has a server
    // id, and one whose seat 9 has none. Only the second can be reported, since a report needs
    // that id.
    popup.GetChatHistory({Message("<b>mine</b>", "me-uuid", 2, "role-me"), Message("<color=red>hi</color>", "u4", 4, "fascist", 1),
                          Message("no seat", "u9", 9)});
    Frames(3);
    auto rows = popup.Rows();
    ASSERT_EQ(rows.size(), 3u);
    auto *mine = rows[0], *theirs = rows[1], *seatless = rows[2];
    EXPECT_FALSE(mine->ReportButton().ActiveSelf());
    EXPECT_EQ(mine->SelfBackground().color.a, 1);
    EXPECT_TRUE(theirs->ReportButton().ActiveSelf());
    EXPECT_EQ(theirs->SelfBackground().color.a, 0);
    EXPECT_FALSE(seatless->ReportButton().ActiveSelf());
    EXPECT_EQ(theirs->Time().GetText(), "9 : 5 : 3");
    // Markup stays text.
    EXPECT_EQ(theirs->MessageText().GetText(), "<color=red>hi</color>");
    // Message and name are both written by other players, so both carry the flag, not the message
    // alone.
    EXPECT_TRUE(theirs->MessageText().peerText);
    EXPECT_TRUE(theirs->PlayerName().peerText);
    EXPECT_EQ(theirs->PlayerRole().color, MessagePresenter::FascistRoleColor);
    EXPECT_NE(mine->PlayerRole().color, MessagePresenter::FascistRoleColor);
    // An empty role name hides the whole role block instead of leaving a blank label.
    EXPECT_FALSE(seatless->PlayerRolePresenter().ActiveSelf());
    EXPECT_EQ(theirs->id(), "u4");

    // The click only opens a question on top of the chat; the report list stays empty until that
    // is confirmed.
    theirs->ReportButton().Click();
    auto pages = popups->OpenPages();
    auto* ask = dynamic_cast<Popup_Message*>(pages.back());
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->ContentText().GetText(), ChatStaticTexts::AreYouSureYouWantToSubmit);
    EXPECT_TRUE(reports.empty());
    ask->ConfirmButton().Click();
    ASSERT_EQ(reports.size(), 1u);
    // Logical id 4 goes through the popup's seat lookup and comes out as 9004.
    EXPECT_EQ(reports[0].reported, 9004) << "the seat's main-server id, not its logical id";
    EXPECT_EQ(reports[0].reporter, 77);
    EXPECT_EQ(reports[0].matchId, "abc");
    EXPECT_EQ(reports[0].reasons, std::vector<int>{2});
    // The description is the reported message word for word, markup included.
    EXPECT_EQ(reports[0].description, "<color=red>hi</color>");
    // The hook has already called done, so the waiting overlay must be gone after half a second.
    Platform::Loop::Main().Advance(0.5);
    EXPECT_FALSE(overlay->IsShown());
}

TEST_F(AfterMatchChat, TenPopupsOpenedAndClosedLeaveNoChatCallbackBehind) {
    auto nakama = std::make_shared<EssentialServices::Network::NakamaManager>(true, false);
    // Registered before the first popup opens, so that each popup can find it and add its callback
    // there.
    Foundation::ServiceLocator::Register(nakama);
    const size_t before = nakama->ChatStateCallbackCount();
    for (int i = 0; i < 10; ++i) {
        auto* popup = popups->OpenPopup<Popup_FriendlyChat>();
        // Both callbacks are null here, so the popup must open and close without them.
        popup->Setup(ChatMode::AfterMatch, 0, 1, "", 13, nullptr, nullptr);
        Frames(3);
        // The count stays at one above the start on each pass. If a closed popup kept its
        // callback, the second pass would already give two.
        EXPECT_EQ(nakama->ChatStateCallbackCount(), before + 1);
        popups->CloseAllPopups(0);
        Frames(2);
        EXPECT_EQ(Popup_FriendlyChat::Current(), nullptr);
    }
    EXPECT_EQ(nakama->ChatStateCallbackCount(), before);
}

TEST_F(AfterMatchChat, TheResultPopupsChatButtonOpensTheChatWithTheSeatLookup) {
    // Sets the static hook behind the result popup's Chat button; the last line clears it again so
    // it does not carry over to other tests.
    InstallAfterMatchChat();
    auto* result = popups->OpenPopup<BoardGame::Kovra::Screen::Popup_MatchResult>();
    BoardGame::Kovra::Screen::MatchResultPopupDTO dto;
    // The match ended 20 s ago, so the chat opened from the button should have 360 - 20 = 340 s
    // left.
    dto.GameFinishTime = Platform::UtcClock::Now() - std::chrono::seconds(20);
    dto.MyLogicalId = 5;
    // Multiplying by 100 gives an easily recognised answer: 3 becoming 300 shows that the chat
    // received this very lookup.
    dto.SeatServerId = [](int id) -> std::optional<int64_t> { return id * 100; };
    result->Setup(dto);
    auto* chat = result->ContentRoot().Find<Platform::Ui::Button>("Chat");
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(chat->ActiveSelf());
    chat->Click();
    Frames(3);
    auto* popup = Popup_FriendlyChat::Current();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->seatServerId);
    EXPECT_EQ(popup->seatServerId(3), 300);
    EXPECT_NEAR(popup->timer().RemainingTime(), 340, 1);
    BoardGame::Kovra::Screen::Popup_MatchResult::openAfterMatchChat = nullptr;
}

TEST_F(AfterMatchChat, TheSocialChatsAfterMatchRowShowsSeatNameAndRole) {
    // The rows stand under a root of their own, without a popup. Destroying that root at the end
    // removes them, so the references are not used afterwards.
    auto& parent = Platform::Ui::UiRoot::Create("Rows");
    auto& mine = parent.Add<AfterMatchChatMessageView>("Mine");
    auto& theirs = parent.Add<AfterMatchChatMessageView>("Theirs");
    Features::Social::SocketChatMessageModel m;
    m.message = "hello";
    // Ownership is read from this flag in the model; no uuid is set on either message. The one
    // model is filled, shown, then changed for the second row.
    m.isMyMessage = true;
    m.sender.profileName = "me";
    mine.Setup(m);
    m.isMyMessage = false;
    m.sender.profileName = "<i>other</i>";
    m.sender.roleName = "fascist";
    m.sender.role = 1;
    theirs.Setup(m);
    EXPECT_FALSE(mine.ReportButton().ActiveSelf());
    EXPECT_FALSE(mine.PlayerRolePresenter().ActiveSelf());
    // This row offers the report button although no seat lookup is set here, unlike the rows of
    // the after-match popup.
    EXPECT_TRUE(theirs.ReportButton().ActiveSelf());
    EXPECT_EQ(theirs.PlayerName().GetText(), "<i>other</i>");
    EXPECT_TRUE(theirs.PlayerName().peerText);
    EXPECT_EQ(theirs.PlayerRole().color, MessagePresenter::FascistRoleColor);
    EXPECT_EQ(theirs.SelfBackground().color.a, 0);
    Platform::Ui::UiRoot::Destroy("Rows");
}

TEST_F(AfterMatchChat, TheSocialChatControllerSendsNothing) {
    int relayed = 0;
    // Counts what reaches the relay. Both controllers below share it, so the two can be compared
    // directly.
    ChatManager relay(EssentialServices::Network::MatchStateChat::ChatServiceType::Photon, [&](int, const ChatMessage&) { ++relayed; },
                      [] {});
    Features::LayerThree::Social::SocialChatController social(&relay, ChatMode::Default, 3, "r", 2);
    social.SendMessage("hello");
    EXPECT_EQ(relayed, 0);
    // The message is not kept locally either, so nothing appears as sent.
    EXPECT_TRUE(social.messages.empty());
    EXPECT_EQ(social.Sender().uuid, "me-uuid");
    EXPECT_EQ(social.Sender().logicalId, 3);
    // The control case: the base controller relays the same text through the same relay, which
    // shows that the zero above comes from the social controller and not from the relay.
    ChatController plain(&relay, ChatMode::Group, 3, "r", 2);
    plain.SendMessage("hello");
    EXPECT_EQ(relayed, 1);
}

}  // namespace
}  // namespace AfterMatchChatTest
