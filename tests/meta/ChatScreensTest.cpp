// The chat screens against services the test answers by hand: the list and its rows (pins,
// badges, the loader's pauses), the conversation view (friend check, history order, reading,
// sending and confirmations, incoming messages, closing), message views, the report road,
// the private-chat button, menu entries and the identifier dispatch.
#include <gtest/gtest.h>

#include <map>

#include "meta/social/ChatManager.h"
#include "meta/social/ChatScreens.h"
#include "meta/social/InitializeChatList.h"
#include "meta/social/SocialData.h"
#include "tests/meta/DailyRewardFixture.h"
#include "ui/MetaNavigationEvents.h"
#include "ui/Popup_Message.h"
#include "ui/ToastController.h"

namespace ChatScreensTest {
namespace {

using namespace Features::Social;
using Features::LayerThree::Social::ChatManager;
using Features::LayerThree::Social::InitializeChatList;
namespace Fields = Foundation::DataFields;

// Leaves isMyMessage at its default, so the sender id is all that says whose message it is.
SocketChatMessageModel Msg(const std::string& id, const std::string& from, const std::string& text, int64_t at) {
    SocketChatMessageModel m;
    m.id = id;
    m.sender.uuid = from;
    m.message = text;
    m.dateTime = at;
    return m;
}

// Sets the same number in both id fields, so it does not matter which of them the friend check
// compares.
SocialUsersDataStructure Friend(int id) {
    SocialUsersDataStructure f;
    f.id = id;
    f.profile.ID = id;
    f.profile.ProfileName = "friend" + std::to_string(id);
    return f;
}

// Plays the social page. A test sets current to choose whether the page is in front, and
// GoToSocialPage only keeps the callback, so the page change is finished when the test runs
// pending().
class Page : public ISocialChatPage {
public:
    explicit Page(Platform::Ui::Widget& parent) : parent_(parent) {}
    Platform::Ui::Widget& ChatViewParent() override { return parent_; }
    bool IsCurrentPage() const override { return current; }
    void GoToSocialPage(std::function<void()> then) override { pending = std::move(then); }
    bool current = true;
    std::function<void()> pending;

private:
    Platform::Ui::Widget& parent_;
};

// Replaces the services behind the chat screens with functions that record each request. None of
// them answers by itself: a test calls done or failed from friendReplies or reports, and so
// decides when and how a reply comes.
class ChatScreens : public DailyRewardTest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        toasts = std::make_shared<ToastController>();
        Foundation::ServiceLocator::Register(toasts);
        // The player's id is in place before the manager is built.
        data->SetValueForFieldOfType<Fields::ID>(std::string("1"));
        ChatItemModel::myId = "1";
        chats = std::make_unique<ChatManager>();
        // The services are shared by all screens, so they are copied before being replaced and put
        // back in TearDown. Left in place, the functions would point to a destroyed fixture.
        saved = ChatScreenServices::Current();
        auto& s = ChatScreenServices::Current();
        // Reads the member at the time of the call, so a test can cut the connection midway.
        s.socketConnected = [this] { return connected; };
        s.emit = [this](const std::string& event, const std::map<std::string, std::string>& payload) { sent.push_back({event, payload}); };
        s.getFriends = [this](std::function<void(const std::vector<SocialUsersDataStructure>&)> done, std::function<void()> failed) {
            friendReplies.push_back({std::move(done), std::move(failed)});
        };
        // The callback is dropped, so the server never confirms a read. What the tests see change
        // in the record is done without waiting for it.
        s.readChats = [this](const std::vector<std::string>& ids, std::function<void()>) { readOnServer.push_back(ids); };
        s.reportChat = [this](const std::string& id, std::function<void()> done, std::function<void()> failed) {
            reports.push_back({id, {std::move(done), std::move(failed)}});
        };
        // Lends a raw pointer; the fixture remains the owner.
        s.chatManager = [this] { return chats.get(); };
        root = &Platform::Ui::UiRoot::Create("SocialPage");
        list = &root->Add<ChatListView>("ChatListView");
        page = std::make_unique<Page>(list->ChatArea());
        ISocialChatPage::SetCurrent(page.get());
    }
    void TearDown() override {
        // The page is withdrawn first and the widgets are destroyed next, while chats still
        // exists, because open views reach it through the chatManager service.
        ISocialChatPage::SetCurrent(nullptr);
        Platform::Ui::UiRoot::Destroy("SocialPage");
        ChatScreenServices::Current() = saved;
        // These statics are not part of the fixture. A leftover open conversation, repair entry or
        // friend flag would change the next test's outcome.
        ChatRoomItemView::currentChatView.clear();
        InitializeChatList::fixingCache.clear();
        ChatView::isFriend = false;
        chats.reset();
        toasts.reset();
        UiTest::TearDown();
    }
    // Runs n loop ticks of a thirtieth of a second; the list and the view spread their work over
    // ticks.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Platform::Loop::Main().Tick(1.0 / 30);
    }
    // Looks at the top toast first and gives an empty text when neither is shown.
    std::string ShownToast() const {
        if (toasts->TopToast().ActiveSelf()) return toasts->TopToast().GetText();
        if (toasts->BottomToast().ActiveSelf()) return toasts->BottomToast().GetText();
        return "";
    }
    // Fills a record with messages "id-0", "id-1" and so on at rising times, so the highest number
    // is the newest. The unseen list is then cut to at most the given number, keeping its first
    // ids; the min stops resize from adding empty ones. No caller keeps the returned reference:
    // records are looked up again with Find.
    ChatItemModel& Conversation(const std::string& id, int messages, int unseen = 0) {
        ChatItemModel& r = chats->GetChat(id, "player" + id);
        for (int i = 0; i < messages; ++i) r.AddMessage(Msg(id + "-" + std::to_string(i), id, "hello " + std::to_string(i), 1000 + i));
        r.notSeenMessages.resize(std::min<size_t>(r.notSeenMessages.size(), size_t(unseen)));
        chats->UpdateChatListCache();
        return r;
    }
    // Opens a conversation without going through a row. The record must exist already, because the
    // result of Find is dereferenced. The null is the badge, which this view then does not have.
    ChatView& Open(const std::string& id) {
        auto& view = list->ChatArea().Add<ChatView>("ChatView");
        view.Setup(*chats->Find(id), nullptr);
        return view;
    }
    // Walks from the topmost page down and skips a popup that is already closing, since such a
    // popup can still be listed among the open pages.
    Popup_Message* TopMessage() const {
        auto pages = popups->OpenPages();
        for (auto it = pages.rbegin(); it != pages.rend(); ++it)
            if (auto* m = dynamic_cast<Popup_Message*>(*it); m && !m->IsClosing()) return m;
        return nullptr;
    }

    // Both outcomes are kept, so a test can answer late, or give the same request two answers in
    // turn.
    struct FriendReply {
        std::function<void(const std::vector<SocialUsersDataStructure>&)> done;
        std::function<void()> failed;
    };
    std::shared_ptr<ToastController> toasts;
    std::unique_ptr<ChatManager> chats;
    ChatScreenServices saved;
    bool connected = true;
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> sent;
    std::vector<FriendReply> friendReplies;
    std::vector<std::vector<std::string>> readOnServer;
    struct Pending {
        std::function<void()> done, failed;
    };
    std::vector<std::pair<std::string, Pending>> reports;
    Platform::Ui::Widget* root = nullptr;
    ChatListView* list = nullptr;
    std::unique_ptr<Page> page;
};

TEST_F(ChatScreens, RowsArePinnedFirstAndTheOpenConversationShowsNoBadge) {
    // All four have two unseen messages, so a missing badge on row "12" can come only from its
    // being the open conversation.
    for (const char* id : {"10", "11", "12", "13"}) Conversation(id, 2, 2);
    data->SetValueForFieldOfType<Fields::PinnedChatRoom>(std::vector<int>{11, 13});
    ChatRoomItemView::currentChatView = "12";
    list->ReloadChatList(chats->chatList, false);
    // The rows arrive over several frames, so the order is compared only once loading has ended.
    EXPECT_TRUE(list->Loading());
    Frames(3);
    ASSERT_FALSE(list->Loading());
    std::vector<std::string> order;
    for (auto* row : list->Rows()) order.push_back(row->chatmodel().chatId);
    // Pinned rows at the top in the reverse of their list order.
    EXPECT_EQ(order, (std::vector<std::string>{"13", "11", "10", "12"}));
    EXPECT_TRUE(list->RowOf("13")->PinIcon().ActiveSelf());
    EXPECT_FALSE(list->RowOf("10")->PinIcon().ActiveSelf());
    EXPECT_TRUE(list->RowOf("10")->Badge().ActiveSelf());
    EXPECT_EQ(list->RowOf("10")->BadgeCount().GetText(), "2");
    EXPECT_FALSE(list->RowOf("12")->Badge().ActiveSelf());
    EXPECT_EQ(list->RowOf("10")->LastMessage().GetText(), "hello 1");
    EXPECT_TRUE(list->RowOf("10")->LastMessage().peerText);
}

TEST_F(ChatScreens, TheListLoaderPausesAfterPositionsZeroTenAndTwenty) {
    std::vector<ChatItemModel> records;
    for (int i = 0; i < 25; ++i) records.emplace_back(std::to_string(100 + i), "p", std::nullopt, std::vector<SocketChatMessageModel>{});
    list->ReloadChatList(records, false);
    std::vector<size_t> counts;
    for (int i = 0; i < 4; ++i) {
        // Counted before each tick: one row at once, ten more for positions 1 to 10, ten for 11 to
        // 20 and the last four, which gives 1, 11, 21 and 25.
        counts.push_back(list->Rows().size());
        Frames(1);
    }
    EXPECT_EQ(counts, (std::vector<size_t>{1, 11, 21, 25}));
    // A reload while loading starts over with the new list only.
    list->ReloadChatList(records, false);
    // The first reload has placed one row and still has 24 to go. If it were not stopped, its rows
    // would join the single one of the new list.
    list->ReloadChatList({records[0]}, false);
    Frames(3);
    EXPECT_EQ(list->Rows().size(), 1u);
    EXPECT_FALSE(list->Loading());
}

TEST_F(ChatScreens, AConversationUnderRepairOpensOnlyAfterThirtySeconds) {
    Conversation("10", 1);
    list->ReloadChatList(chats->chatList, false);
    Frames(1);
    // Pairs a conversation with the time its repair began; the click compares that time with the
    // clock.
    InitializeChatList::fixingCache.emplace_back("10", Platform::UtcClock::Now());
    list->RowOf("10")->RowButton().Click();
    EXPECT_EQ(ChatView::Current(), nullptr);
    EXPECT_EQ(ShownToast(), ChatStaticTexts::TryLater);
    // 31 seconds are just past the limit of 30, so the next click opens the conversation and
    // removes its entry.
    Platform::UtcClock::UseSimulated(Platform::UtcClock::Now() + std::chrono::seconds(31));
    list->RowOf("10")->RowButton().Click();
    ASSERT_NE(ChatView::Current(), nullptr);
    EXPECT_TRUE(InitializeChatList::fixingCache.empty());
    EXPECT_EQ(ChatRoomItemView::lastIdClicked, "10");
}

TEST_F(ChatScreens, AFriendsViewShowsTheSendBoxAtOnceAndANonFriendsOnlyAfterTheCheck) {
    Conversation("10", 1);
    Conversation("20", 1);
    // The stored friends list is what lets the send box appear before the server has answered: 10
    // is in it and 20 is not.
    data->SetValueForFieldOfType<Fields::Friends>(std::vector<int>{10});
    {
        auto& view = Open("10");
        EXPECT_TRUE(view.SendButton().ActiveSelf());
        ASSERT_EQ(friendReplies.size(), 1u);
        friendReplies[0].done({Friend(10)});
        EXPECT_TRUE(view.ChatBox().ActiveSelf());
        EXPECT_TRUE(ChatView::isFriend);
        // The first view is removed, so that the checks below concern the second one alone.
        list->ChatArea().DestroyChildren();
    }
    auto& view = Open("20");
    EXPECT_FALSE(view.SendButton().ActiveSelf());
    // The reply for the second view: the list lacks 20, so the box stays hidden and the static
    // flag, left true by the first view, is set back to false.
    friendReplies[1].done({Friend(10)});
    EXPECT_FALSE(view.SendButton().ActiveSelf());
    EXPECT_FALSE(ChatView::isFriend);
    // A failed check closes the view with a toast.
    friendReplies[1].failed();
    EXPECT_EQ(ShownToast(), ChatStaticTexts::ServerError);
    // The view is gone only after a frame has run.
    Frames(1);
    EXPECT_EQ(ChatView::Current(), nullptr);
}

TEST_F(ChatScreens, OpeningShowsTheNewestFirstAndReadsTheUnseenMessages) {
    Conversation("10", 12, 3);
    // A copy, because opening the conversation empties the record's own list.
    auto unseen = chats->Find("10")->notSeenMessages;
    ASSERT_EQ(unseen.size(), 3u);
    auto& view = Open("10");
    // All unseen ids go to the server in one request.
    ASSERT_EQ(readOnServer.size(), 1u);
    EXPECT_EQ(readOnServer[0], unseen);
    // Emptied at once, although the server's answer never arrives in this fixture.
    EXPECT_TRUE(chats->Find("10")->notSeenMessages.empty());
    EXPECT_EQ(ChatItemModel::openChatView, &view);
    Frames(3);
    auto views = view.MessageViews();
    ASSERT_EQ(views.size(), 12u);
    EXPECT_EQ(views.front()->MessageText().GetText(), "hello 11");
    // The views run against the order of time: message 11 is at the front and message 0 at the
    // back, which is why the oldest message is the last view.
    EXPECT_EQ(views.back()->MessageText().GetText(), "hello 0");
    EXPECT_EQ(view.OldestMessage(), views.back());
    EXPECT_EQ(ChatRoomItemView::currentChatView, "10");
    // The scroll goes back to the start two frames later, and again two frames after.
    view.Scroll().SetVerticalNormalizedPosition(1);
    Frames(3);
    EXPECT_EQ(view.Scroll().NormalizedPosition().y, 0);
}

TEST_F(ChatScreens, QuickMessagesAreConfirmedInTheirOwnPendingViews) {
    Conversation("10", 1);
    data->SetValueForFieldOfType<Fields::Friends>(std::vector<int>{10});
    auto& view = Open("10");
    // Three messages are sent before any is confirmed, so all of them are pending at the same
    // time.
    for (const char* text : {"one", "two", "three"}) {
        view.Input().SetText(text);
        view.OnSend();
    }
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].first, "chat");
    EXPECT_EQ(sent[0].second.at("recipient"), "10");
    EXPECT_EQ(sent[1].second.at("message"), "two");
    // The client id tells one pending message from another, so no two may share it.
    EXPECT_NE(sent[0].second.at("client_id"), sent[1].second.at("client_id"));
    EXPECT_TRUE(view.Input().GetText().empty());
    ASSERT_EQ(view.PendingMessages().size(), 3u);
    // The conflict mark stays on a message until its confirmation arrives.
    EXPECT_TRUE(view.PendingMessages()[0]->ConflictMark().ActiveSelf());
    EXPECT_EQ(view.MessageViews().front()->MessageText().GetText(), "three");

    // Delivers a confirmation as the server would: the player is the sender, the id is new, and
    // the client id is echoed or left empty.
    auto confirm = [&](const std::string& id, const std::string& text, const std::string& clientId) {
        SocketChatMessageModel m = Msg(id, "1", text, 2000);
        m.clientId = clientId;
        view.OnChat("10", m);
    };
    // Confirmations out of order: each reaches the view of its own client id.
    confirm("s2", "two", sent[1].second.at("client_id"));
    confirm("s3", "three", sent[2].second.at("client_id"));
    ASSERT_EQ(view.PendingMessages().size(), 1u);
    EXPECT_EQ(view.PendingMessages()[0]->MessageText().GetText(), "one");
    // Without an echo the pending view with the same text; another conversation's is ignored.
    view.OnChat("99", Msg("x", "1", "one", 2000));
    // The message for conversation "99" has the same text as the one still pending here, so the
    // conversation id has to be compared first.
    EXPECT_EQ(view.PendingMessages().size(), 1u);
    // No client id this time, so the pending view is found by its text, "one".
    confirm("s1", "one", "");
    EXPECT_TRUE(view.PendingMessages().empty());
    std::map<std::string, std::string> idByText;
    for (auto* v : view.MessageViews()) {
        idByText[v->MessageText().GetText()] = v->MessageId();
        if (v->IsMine()) {
            EXPECT_FALSE(v->ConflictMark().ActiveSelf());
            EXPECT_FALSE(v->ReportButton().ActiveSelf());
        }
    }
    EXPECT_EQ(idByText["one"], "s1");
    EXPECT_EQ(idByText["two"], "s2");
    EXPECT_EQ(idByText["three"], "s3");
    // A confirmation with nothing pending changes no view.
    confirm("s4", "four", "zz");
    // The message from the other player and the three that were sent; "s4" added none.
    EXPECT_EQ(view.MessageViews().size(), 4u);
    // A blank input sends nothing.
    view.OnSend();
    // Sending cleared the input earlier, so this last call had no text to send.
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(ChatScreens, AServerThatEchoesNoIdConfirmsInOrder) {
    Conversation("10", 0);
    auto& view = Open("10");
    for (const char* text : {"a", "b"}) {
        view.Input().SetText(text);
        view.OnSend();
    }
    // Neither a client id nor the text can match here, so the confirmation goes to the oldest
    // pending view, "a", and "b" keeps waiting. This is the last resort after the two matches of
    // the previous test.
    view.OnChat("10", Msg("s1", "1", "changed by the server", 2000));
    ASSERT_EQ(view.PendingMessages().size(), 1u);
    EXPECT_EQ(view.PendingMessages()[0]->MessageText().GetText(), "b");
}

TEST_F(ChatScreens, IncomingMessagesOfTheConversationAreShownNewestFirstAndOthersIgnored) {
    Platform::LogCapture log;
    Conversation("10", 1);
    auto& view = Open("10");
    Frames(2);
    view.OnGetChat(Msg("m9", "10", "secret words", 5000), "player10");
    view.OnGetChat(Msg("m8", "30", "not here", 5000), "player30");
    // Only the message from player 10 was added; the one from player 30 belongs to another
    // conversation.
    auto views = view.MessageViews();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views.front()->MessageText().GetText(), "secret words");
    EXPECT_EQ(view.LastMessage(), views.front());
    EXPECT_TRUE(views.front()->ReportButton().ActiveSelf());
    // The background for the player's own messages is made fully transparent on a message from the
    // other side.
    EXPECT_EQ(views.front()->SelfBackground().color.a, 0);
    EXPECT_FALSE(log.Contains("secret words"));
    // The arrival is logged, which gives the absence of its text in the line before some meaning.
    EXPECT_TRUE(log.Contains("message Recieve : "));
}

TEST_F(ChatScreens, ClosingAConversationWithoutMessagesRemovesItsRecord) {
    Conversation("10", 0);
    Conversation("11", 1);
    // The view hides this root while it is open and shows it again on closing. It has to exist
    // before Setup runs.
    auto* hud = &Platform::Ui::UiRoot::Create("HUD and Navigator");
    auto& badge = root->Add("Badge");
    auto& view = list->ChatArea().Add<ChatView>("ChatView");
    view.Setup(*chats->Find("10"), &badge);
    EXPECT_FALSE(hud->ActiveSelf());
    view.OnBack();
    Frames(1);
    EXPECT_EQ(ChatView::Current(), nullptr);
    EXPECT_TRUE(hud->ActiveSelf());
    EXPECT_FALSE(badge.ActiveSelf());
    // The record had no messages, so closing drops it. "11" has one and stays, and the stored list
    // shrinks to that one record as well.
    EXPECT_EQ(chats->Find("10"), nullptr);
    EXPECT_NE(chats->Find("11"), nullptr);
    EXPECT_EQ(ChatListFromJson(data->GetFieldOfType<Fields::ChatListData>().value).size(), 1u);
    EXPECT_TRUE(ChatRoomItemView::currentChatView.empty());
    // The static pointer must not outlast the view, since arriving messages are passed on through
    // it.
    EXPECT_EQ(ChatItemModel::openChatView, nullptr);
    // A conversation with messages stays; a return home closes it too.
    Open("11");
    // Closes the view the same way as OnBack, this time through an event.
    Foundation::EventManager::PropagateIfRegistered(GoToHomeEvent{});
    Frames(1);
    EXPECT_EQ(ChatView::Current(), nullptr);
    EXPECT_NE(chats->Find("11"), nullptr);
    // TearDown destroys only "SocialPage", so this root has to be removed here.
    Platform::Ui::UiRoot::Destroy("HUD and Navigator");
}

TEST_F(ChatScreens, MessageViewsTakeTheirSideAndGrowOverAQuarterSecond) {
    auto& parent = root->Add("Messages");
    auto& mine = parent.Add<SocialChatMessageView>("Mine");
    auto& theirs = parent.Add<SocialChatMessageView>("Theirs");
    SocketChatMessageModel m = Msg("1", "1", "text", 1000);
    m.isMyMessage = true;
    // Starts below zero, so a positive height later shows that the callback has run.
    float height = -1;
    mine.Setup(m, [&](float h, Platform::Ui::Widget&) { height = h; });
    theirs.Setup(Msg("2", "10", "text", 1000));
    EXPECT_EQ(mine.Middle().padding.right, 9);
    EXPECT_EQ(mine.Middle().padding.left, 0);
    EXPECT_EQ(mine.Middle().childAlignment, Platform::Ui::TextAnchor::MiddleRight);
    EXPECT_EQ(theirs.Middle().padding.left, 9);
    EXPECT_EQ(theirs.Middle().childAlignment, Platform::Ui::TextAnchor::MiddleLeft);
    EXPECT_EQ(mine.Background().spriteId, mine.myMessageImage);
    EXPECT_EQ(theirs.Background().spriteId, theirs.opponentMessageImage);
    // The view starts at scale 0, and its height is known only after a frame has run.
    EXPECT_EQ(mine.Rect().localScale.x, 0);
    Frames(1);
    EXPECT_GT(height, 0);
    EXPECT_EQ(mine.Rect().sizeDelta.y, height);
    // The box behind the text is 20 taller than the text itself.
    EXPECT_EQ(mine.TextBack().Rect().sizeDelta.y, mine.MessageText().Rect().sizeDelta.y + 20);
    Frames(1);
    Platform::Loop::Main().Tick(0.125);
    // Growth takes 0.25 seconds, so 0.125 is about halfway; the tolerance covers the short frames
    // before it.
    EXPECT_NEAR(mine.Rect().localScale.x, 0.5, 0.15);
    // 0.125 + 0.2 is past the quarter second, so the scale must stop at exactly 1 and not
    // overshoot.
    Platform::Loop::Main().Tick(0.2);
    EXPECT_EQ(mine.Rect().localScale.x, 1);
}

TEST_F(ChatScreens, OlderMessagesMayLoadOnlyAtTheFarEndAndOnceInThirtySeconds) {
    Conversation("10", 1);
    auto& view = Open("10");
    // The view itself scrolls back to the start twice in its first frames; these have to be over
    // before the test sets a position.
    Frames(5);
    EXPECT_FALSE(view.CanLoadOldeerMessages());
    view.Scroll().SetVerticalNormalizedPosition(1);
    // Asking is not free of effects: a true answer starts the thirty-second wait, so the same
    // question right after it gets false.
    EXPECT_TRUE(view.CanLoadOldeerMessages());
    EXPECT_FALSE(view.CanLoadOldeerMessages());
    // One second past the wait.
    Platform::Loop::Main().Advance(31);
    view.Scroll().SetVerticalNormalizedPosition(1);
    EXPECT_TRUE(view.CanLoadOldeerMessages());
}

TEST_F(ChatScreens, AReportIsSentOnTheFirstConfirmationAndTheSecondPopupFollowsSuccess) {
    Conversation("10", 1);
    auto& view = Open("10");
    Frames(2);
    auto& report = view.MessageViews().front()->ReportButton();
    report.Click();
    auto* ask = TopMessage();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->ContentText().GetText(), ChatStaticTexts::AreYouSureYouWantToSubmit);
    // Cancel sends nothing.
    ask->CancelButton().Click();
    // Gives the popup time to close before the next one is looked for.
    Platform::Loop::Main().Advance(0.5);
    EXPECT_TRUE(reports.empty());

    report.Click();
    TopMessage()->ConfirmButton().Click();
    ASSERT_EQ(reports.size(), 1u);
    // The report names the message, not the conversation: "10-0" is the first message of "10".
    EXPECT_EQ(reports[0].first, "10-0");
    Platform::Loop::Main().Advance(0.5);
    // Nothing is shown until the server answers; the second popup opens only from done().
    EXPECT_EQ(TopMessage(), nullptr);
    reports[0].second.done();
    auto* registered = TopMessage();
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->ContentText().GetText(), ChatStaticTexts::YourReportHasSentSuccessfully);
    EXPECT_EQ(registered->ConfirmText().GetText(), ChatStaticTexts::Wagata);
    registered->ConfirmButton().Click();
    Platform::Loop::Main().Advance(0.5);
    // Confirming the second popup just closes it and sends no second report.
    EXPECT_EQ(reports.size(), 1u);

    // A failure says so, and no popup claims it was registered.
    report.Click();
    TopMessage()->ConfirmButton().Click();
    Platform::Loop::Main().Advance(0.5);
    reports[1].second.failed();
    EXPECT_EQ(TopMessage(), nullptr);
    EXPECT_EQ(ShownToast(), ChatStaticTexts::ConnectionError);
}

TEST_F(ChatScreens, ThePrivateChatButton) {
    // Counts how often the presenter asks its caller to close.
    int closed = 0;
    // Carries the other player's id, the caller's close function, and the name and cosmetics for a
    // new record. This close function ignores the callback it is given.
    BtnPrivateChatDto dto{"40", [&](std::function<void()>, double) { ++closed; }, "newcomer", {"", "av40", "", ""}};
    {
        // Socket down: a toast and nothing else.
        connected = false;
        PrivateChatPresenter p(dto);
        p.Execute();
        EXPECT_EQ(ShownToast(), ChatStaticTexts::ConnectionError);
        EXPECT_TRUE(friendReplies.empty());
        connected = true;
    }
    PrivateChatPresenter p(dto);
    // Not a friend: a toast, the caller closes.
    p.Execute();
    // The overlay covers the screen while the friends list is awaited.
    EXPECT_TRUE(overlay->IsShown());
    // The list holds 41 but not 40, so no conversation may open.
    friendReplies.back().done({Friend(41)});
    Platform::Loop::Main().Advance(0.5);
    EXPECT_FALSE(overlay->IsShown());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ChatView::Current(), nullptr);
    Platform::Loop::Main().Advance(5);
    EXPECT_EQ(ShownToast(), ChatStaticTexts::NotFriend);
    Platform::Loop::Main().Advance(5);
    // A failed list: a toast.
    p.Execute();
    friendReplies.back().failed();
    EXPECT_EQ(ShownToast(), ChatStaticTexts::ServerError);
    Platform::Loop::Main().Advance(6);
    // From another page: the chat opens after the page change, with a new record.
    page->current = false;
    p.Execute();
    friendReplies.back().done({Friend(40)});
    EXPECT_EQ(ChatView::Current(), nullptr);
    // An ASSERT, because calling an empty std::function would throw.
    ASSERT_TRUE(page->pending);
    page->pending();
    ASSERT_NE(ChatView::Current(), nullptr);
    EXPECT_EQ(ChatView::Current()->OpenChatId(), "40");
    EXPECT_EQ(ChatView::Current()->RoomName().GetText(), "newcomer");
    EXPECT_EQ(ChatView::Current()->AvatarCosmetics().avatarId, "av40");
    // No record for 40 existed; it was made from the name and avatar in the dto.
    ASSERT_NE(chats->Find("40"), nullptr);
    EXPECT_EQ(closed, 2);
    Platform::Loop::Main().Advance(0.5);
    EXPECT_FALSE(overlay->IsShown());
}

// Two counters that show which member function a dispatch table has called.
struct Dispatched {
    int a = 0, b = 0;
    void A() { ++a; }
    void B() { ++b; }
};

TEST_F(ChatScreens, MenuEntriesActByTheirIdentifierAndRemovingAFriendNeedsAFriend) {
    enum class Id { Null, A, B, C };
    IdentifierDispatch<Dispatched, Id> table{{Id::A, &Dispatched::A}, {Id::B, &Dispatched::B}};
    Dispatched d;
    EXPECT_TRUE(table.Run(d, Id::B));
    // C is missing from the table, so Run answers false and calls nothing.
    EXPECT_FALSE(table.Run(d, Id::C));
    // One number checks both counters: B once gives 0 + 1 * 10 = 10, and any call of A would
    // change the last digit.
    EXPECT_EQ(d.a + d.b * 10, 10);

    int removeFriend = 0, removeHistory = 0;
    // The map is static and its functions capture local counters, so it has to be cleared before
    // the test ends.
    MenuItemBtn::popupType = {{Identidier_MenuItem::RemoveFriend, [&] { ++removeFriend; }},
                              {Identidier_MenuItem::RemoveHistory, [&] { ++removeHistory; }}};
    // Set before the buttons are created, because an entry works out its state when it wakes.
    ChatView::isFriend = false;
    auto& remove = root->Add<MenuItemBtn>("RemoveFriend", Identidier_MenuItem::RemoveFriend);
    auto& history = root->Add<MenuItemBtn>("RemoveHistory", Identidier_MenuItem::RemoveHistory);
    EXPECT_FALSE(remove.canAction());
    EXPECT_TRUE(remove.SelectedBackground().ActiveSelf());
    remove.Click();
    history.Click();
    EXPECT_EQ(removeFriend, 0);
    EXPECT_EQ(removeHistory, 1);
    ChatView::isFriend = true;
    // Called by hand to take up the changed flag; the button had settled its look when it was
    // created.
    remove.Awake();
    remove.Click();
    EXPECT_EQ(removeFriend, 1);
    EXPECT_EQ(remove.Label().color, remove.activeColor);
    MenuItemBtn::popupType.clear();
}

TEST_F(ChatScreens, TheMoreMenuOpensAndClosesAndTheRowMenuOffersThePinFirst) {
    Conversation("10", 1);
    auto& view = Open("10");
    view.MoreButton().Click();
    EXPECT_TRUE(view.MoreMenu().ActiveSelf());
    EXPECT_TRUE(view.MoreMenuBack().ActiveSelf());
    // The area behind the open menu closes it when clicked.
    view.MoreMenuBack().Click();
    EXPECT_FALSE(view.MoreMenu().ActiveSelf());

    list->ReloadChatList(chats->chatList, false);
    Frames(1);
    auto* row = list->RowOf("10");
    EXPECT_EQ(row->PinUnpin().Name, SetupMenu::Pin);
    // The pin is stored after the row was built, so MenuItems() has to read the stored list again
    // to offer Unpin.
    data->SetValueForFieldOfType<Fields::PinnedChatRoom>(std::vector<int>{10});
    auto items = row->MenuItems();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].Name, SetupMenu::Unpin);
    EXPECT_EQ(items[0].Icon, row->icons[1]);
}

TEST_F(ChatScreens, TheSocialPagesChatTabShowsTheRowsAndClosesAnOpenConversation) {
    // Withdraws the fixture's page, so that the tab can be seen to register itself.
    ISocialChatPage::SetCurrent(nullptr);
    auto& social = Platform::Ui::UiRoot::Create<SocialPageController>("SocialPage2");
    {
        // Building the tab sets both the page's list and the current chat page. Its destruction at
        // the end of this block has to clear both, as the checks after the block show.
        SocialChatTab tab(social);
        EXPECT_EQ(social.chatListView, &tab.List());
        EXPECT_EQ(ISocialChatPage::Current(), &tab);
        Conversation("10", 1);
        social.chatListView->ShowChats(chats->LoadChats(), &social.BlackDivider());
        Frames(1);
        ASSERT_NE(tab.List().RowOf("10"), nullptr);
        // Opens the conversation directly from the row, without a click.
        tab.List().RowOf("10")->excute();
        ASSERT_NE(ChatView::Current(), nullptr);
        EXPECT_TRUE(social.chatListView->ConversationOpen());
        social.chatListView->CloseConversation();
        Frames(1);
        EXPECT_FALSE(social.chatListView->ConversationOpen());
        // Not the current page: the chat waits for the page change.
        PagesHolderAndNavigator::currentPageIndex = int(GamePages::HOME);
        EXPECT_FALSE(tab.IsCurrentPage());
        bool ran = false;
        tab.GoToSocialPage([&] { ran = true; });
        // The tab leaves its callback in the navigator's static hook, which is run here by hand as
        // the page change would run it.
        ASSERT_TRUE(PagesHolderAndNavigator::OnNavigatePage);
        PagesHolderAndNavigator::OnNavigatePage();
        EXPECT_TRUE(ran);
        // Puts the navigator's page index and hook back, since they are static; the hook leads to
        // a function that refers to the local ran.
        PagesHolderAndNavigator::ResetStatics();
    }
    EXPECT_EQ(social.chatListView, nullptr);
    EXPECT_EQ(ISocialChatPage::Current(), nullptr);
    Platform::Ui::UiRoot::Destroy("SocialPage2");
}

}  // namespace
}  // namespace ChatScreensTest
