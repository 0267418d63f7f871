// The chat list against the local main server and social server on 127.0.0.1: live messages
// and confirmations stored once and in order, the synchronisation at each subscription (whole
// fetches in pages, repairs, conflicts replaced in place, dropped records, overlapping runs,
// a hanging page) and a device that was stopped catching up.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/DataManager.h"
#include "foundation/GameEvents.h"
#include "match/engine/MatchServices.h"
#include "meta/social/ChatScreens.h"
#include "meta/social/InitializeChatList.h"
#include "meta/social/SocialManager.h"
#include "meta/social/SocialServerManager.h"
#include "meta/social/SocketIOManager.h"
#include "platform/core/Debug.h"
#include "servers/mainserver/MainServer.h"
#include "tests/peers/NodeProcess.h"
#include "tests/server/MainServerFixture.h"

namespace {

using namespace Features::Social;
using Features::LayerThree::Social::InitializeChatList;
using Features::LayerThree::Social::SocialManager;
using nlohmann::json;
using Servers::MainServer::ControlPath;
namespace Fields = Foundation::DataFields;

// Given to the main server as internalKey and to social.mjs as --internal-key, so both servers
// hold the same value. A change has to reach both.
constexpr const char* Key = "chat-sync-test-key";

std::filesystem::path SocialDir() { return std::filesystem::path(PARDAVEL_SOURCE_DIR) / "servers" / "socialserver"; }

// One test account as the tokens control returns it. The controls take the numeric id, while chat
// records, socket fields and query strings take the text from Id().
struct Player {
    int64_t id = 0;
    std::string access, refresh;
    std::string Id() const { return std::to_string(id); }
};

class ChatSyncTest : public ::testing::Test {
protected:
    // The skip comes before root_ and main_ are set. GoogleTest still calls TearDown after a skip
    // or a failed ASSERT here, which is why TearDown checks both before using them.
    void SetUp() override {
        if (!std::filesystem::exists(SocialDir() / "node_modules" / "socket.io"))
            GTEST_SKIP() << "servers/socialserver/node_modules is missing (run scripts/setup)";
        Platform::Loop::Main().Reset();
        // Process id and test name together keep tests that run side by side out of one another's
        // folders. The remove_all below clears what an earlier process with the same id may have
        // left behind.
        root_ = std::filesystem::temp_directory_path() /
                ("pv-chat-sync-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        Servers::MainServer::MainServerOptions o;
        o.testControls = true;
        o.internalKey = Key;
        // The main server starts first because the HTTP client needs its port and the social
        // server takes its base URL as an argument. The social server is started with port 0 and
        // its real port is read back through social_.Port().
        main_ = std::make_unique<Servers::MainServer::MainServer>(o);
        ASSERT_TRUE(main_->Start()) << main_->Error();
        http_ = std::make_unique<httplib::Client>("127.0.0.1", main_->Port());
        ASSERT_TRUE(social_.Start((SocialDir() / "social.mjs").string(),
                                  {"--port", "0", "--main-server", main_->BaseUrl(), "--internal-key", Key, "--channel", "social"}));
    }
    // Takes things down in the reverse order of their start: device, social server, main server.
    // The folder goes last, once the stores that worked in it have been reset.
    void TearDown() override {
        StopDevice();
        Foundation::ServiceLocator::Clear();
        social_.Stop();
        if (main_) main_->Stop();
        Platform::ResetDefaultStores();
        Platform::Loop::Main().Reset();
        if (!root_.empty()) std::filesystem::remove_all(root_);
    }

    // Does not throw on a bad answer: no response gives a null value and a body that is not JSON
    // gives a discarded one. The failure then surfaces in the caller, for example as a type_error
    // from get<int64_t> in NewPlayer.
    json Control(const std::string& name, const json& body) {
        auto r = http_->Post(ControlPath(name), body.dump(), "application/json");
        return r ? json::parse(r->body, nullptr, false) : json();
    }
    Player NewPlayer() {
        auto made = Control("tokens", json::object());
        return {made["id"].get<int64_t>(), made["access"], made["refresh"]};
    }
    void Befriend(const Player& a, const Player& b) { Control("friendship", {{"a", a.id}, {"b", b.id}}); }
    // count messages alternating from a, unread.
    std::vector<std::string> Seed(const Player& a, const Player& b, int count) {
        std::vector<std::string> ids;
        // The ids are in sending order, so even indexes belong to a, and an odd count gives a one
        // more than b: 45 makes 23 from a and 22 from b. The tests' unread counts rest on this.
        const json made = Control("social/messages", {{"a", a.id}, {"b", b.id}, {"count", count}});
        for (const auto& id : made["ids"]) ids.push_back(id);
        return ids;
    }
    // Asks the server directly with the viewer's token, past the device and its cache, so is_read
    // and total_docs are the server's own values. At most 100 messages come back, more than any
    // history seeded here.
    json Page(const Player& viewer, const Player& contact) {
        httplib::Headers h{{"Authorization", "Bearer " + viewer.access}};
        auto r = http_->Get("/api/social/chat/list?contact=" + contact.Id() + "&offset=&limit=100&direction=next", h);
        return r ? json::parse(r->body, nullptr, false) : json();
    }

    // The player's device: its own data folder (kept across restarts), services and chat page.
    void StartDevice(const Player& p, bool waitForRun = true) {
        Foundation::ServiceLocator::Clear();
        // The folder is chosen before the stores are reset and the DataManager is built, so that
        // the data manager works on this player's files and not on those of the previous device.
        Platform::SetDataFolder(root_ / p.Id());
        Platform::ResetDefaultStores();
        connection_ = std::make_shared<UnityServerConnection>();
        connection_->SetBaseURL(main_->BaseUrl());
        Foundation::ServiceLocator::Register(connection_);
        events_ = std::make_shared<Foundation::BasicEventManager>();
        Foundation::ServiceLocator::Register(events_);
        data_ = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data_);
        Foundation::ServiceLocator::Register(std::make_shared<BoardGame::Logic::CosmeticManager>());
        Foundation::ServiceLocator::Register(std::make_shared<SocialServerManager>());
        // The address fields are filled before ConnectToSocket, because the social server's port
        // is not known until it runs.
        data_->SetValueForFieldOfType<Fields::SocialSocketSchema>(std::string("http"));
        data_->SetValueForFieldOfType<Fields::SocialSocketUrl>(std::string("127.0.0.1"));
        data_->SetValueForFieldOfType<Fields::SocialSocketPort>(social_.Port());
        data_->SetValueForFieldOfType<Fields::SocialSocketChannel>(std::string("social"));
        data_->SetValueForFieldOfType<Fields::SocialChatDisplayLimit>(100);
        UnityServerConnection::StoreAccessToken(p.access);
        // The own id is class-wide and outlives a device, so the value left by the previous player
        // or by a peer has to go before this one connects.
        ChatItemModel::myId.clear();
        socket_ = std::make_shared<SocketIOManager>();
        Foundation::ServiceLocator::Register(socket_);
        Features::LayerThree::Social::CreateAndRegisterSocialManager();
        page_ = &Platform::GameObject::Create("SocialPage");
        // Added before the socket connects: the synchronisation is started by the subscription,
        // and a component created afterwards could miss it.
        sync_ = &page_->AddComponent<InitializeChatList>();
        sync_->reloadChatList = [this] { ++reloads_; };
        socket_->ConnectToSocket();
        // The component is new, so its count starts at zero and one finished run means the first
        // synchronisation is over. Tests that want to act during that run pass false.
        if (waitForRun) ASSERT_TRUE(Pump([&] { return sync_->RunsFinished() >= 1; })) << "no synchronisation finished";
    }
    // Does nothing when no device is running, so TearDown may call it after a test already has.
    // The page goes first, while the services its component works with still exist. The files stay
    // on disk, which is what a restart reads.
    void StopDevice() {
        if (page_) Platform::GameObject::DestroyImmediate(page_);
        page_ = nullptr;
        sync_ = nullptr;
        if (socket_) socket_->Quit();
        socket_.reset();
        Foundation::ServiceLocator::Clear();
        data_.reset(), events_.reset(), connection_.reset();
    }
    // Needs a started device: the lookup result is dereferenced without a check, and StopDevice
    // clears the locator.
    Features::LayerThree::Social::ChatManager& Chats() { return *Foundation::ServiceLocator::TryFind<SocialManager>()->GetChatManager(); }
    std::vector<std::string> RecordIds() {
        std::vector<std::string> ids;
        for (const auto& c : Chats().chatList) ids.push_back(c.chatId);
        return ids;
    }
    // Null when there is no conversation with p. The pointer leads into the current device's list,
    // so it has to be fetched again after a synchronisation or a restart.
    const ChatItemModel* Record(const Player& p) { return Chats().Find(p.Id()); }
    // Parses the list held in the data manager rather than the chat manager's live one. Checking
    // both shows that a change also reached the cache.
    std::vector<ChatItemModel> Stored() { return ChatListFromJson(data_->GetFieldOfType<Fields::ChatListData>().value); }

    // Another player's client with nothing but a socket.
    std::unique_ptr<SocketIOManager> Peer(const Player& p, std::vector<ListenerHandle>& handles, bool& subscribed) {
        // The listener is added before connecting so that the subscription cannot be missed. It
        // holds the caller's flag by reference, so the flag must outlive the listener.
        auto peer = std::make_unique<SocketIOManager>();
        handles.push_back(peer->AddOnSubscribed("Peer", "OnSubscribed", [&subscribed] { subscribed = true; }));
        peer->ConnectToSocket(p.access);
        return peer;
    }
    // Emits straight on the socket, without a chat view or chat manager. When the device's own
    // socket is used, its record of the message can therefore only come from what the server sends
    // back.
    static void Say(SocketIOManager& from, const Player& to, const std::string& text, const std::string& clientId) {
        from.Emit("chat", std::map<std::string, std::string>{{"recipient", to.Id()}, {"message", text}, {"client_id", clientId}});
    }

    // Runs in real time because the answers come from real servers. It returns false when the time
    // is up, so callers wrap it in ASSERT_TRUE.
    bool Pump(const std::function<bool()>& done, double seconds = 30) { return PeerTesting::PumpRealUntil(done, seconds); }

    std::filesystem::path root_;
    std::unique_ptr<Servers::MainServer::MainServer> main_;
    std::unique_ptr<httplib::Client> http_;
    PeerTesting::NodeProcess social_;
    std::shared_ptr<UnityServerConnection> connection_;
    std::shared_ptr<Foundation::BasicEventManager> events_;
    std::shared_ptr<Foundation::DataManager> data_;
    std::shared_ptr<SocketIOManager> socket_;
    // Neither this pointer nor sync_ owns anything: destroying the page destroys its component
    // too, and StopDevice nulls both together.
    Platform::GameObject* page_ = nullptr;
    InitializeChatList* sync_ = nullptr;
    int reloads_ = 0;
};

TEST_F(ChatSyncTest, UnknownConversationsAreFetchedWholeAndStaleRecordsAreDropped) {
    Player a = NewPlayer(), c = NewPlayer(), d = NewPlayer();
    Befriend(a, c), Befriend(a, d);
    const auto fromC = Seed(c, a, 45);  // 23 from c
    Seed(d, a, 2);
    // What an earlier build left: a placeholder, the own id and two copies of d.
    {
        std::vector<ChatItemModel> stale{ChatItemModel(a.Id(), "me", std::nullopt, {}), ChatItemModel(d.Id(), "d1", std::nullopt, {}),
                                         ChatItemModel(d.Id(), "d2", std::nullopt, {})};
        for (auto& r : stale) r.lastMessage.message = "an old line";
        // Added after the loop, so it is the one record without a last message. That makes it the
        // placeholder, while the other three look like real conversations.
        stale.push_back(ChatItemModel("99", "ghost", std::nullopt, {}));
        Platform::SetDataFolder(root_ / a.Id());
        Platform::ResetDefaultStores();
        // Lives in its own block, so it is gone before StartDevice opens a second data manager on
        // the same folder.
        Foundation::DataManager data;
        data.SetValueForFieldOfType<Fields::ChatListData>(ChatListToJson(stale));
    }
    // The server counts requests over its whole life, so the test works with a difference.
    const int pagesBefore = main_->RequestCount("/api/social/chat/list");
    StartDevice(a);

    const auto recordIds = RecordIds();
    // The set ignores order but would also hide a second copy of d. The size check on the plain
    // list catches that.
    std::set<std::string> ids(recordIds.begin(), recordIds.end());
    EXPECT_EQ(ids, (std::set<std::string>{c.Id(), d.Id()}));
    EXPECT_EQ(RecordIds().size(), 2u);
    const ChatItemModel* withC = Record(c);
    ASSERT_NE(withC, nullptr);
    EXPECT_EQ(withC->messages.size(), 45u);
    EXPECT_EQ(withC->notSeenMessages.size(), 23u);
    EXPECT_EQ(withC->lastMessage.id, fromC.back());
    // Pages of 20: 45 messages are in after three requests (45 / 20 = 2 more after the first).
    const int pages = main_->RequestCount("/api/social/chat/list") - pagesBefore;
    EXPECT_EQ(pages, 3 + 1);  // and one for d
    EXPECT_EQ(Record(d)->messages.size(), 2u);
    EXPECT_EQ(Stored().size(), 2u);
    EXPECT_GE(reloads_, 2);
}

TEST_F(ChatSyncTest, AKnownConversationIsRepairedAndAConflictReplacesItsRecordInPlace) {
    Player a = NewPlayer(), c = NewPlayer();
    Befriend(a, c);
    const auto ids = Seed(c, a, 6);  // c sent ids[0], ids[2], ids[4]
    StartDevice(a);
    ASSERT_EQ(Record(c)->notSeenMessages.size(), 3u);

    // Read here but not on the server: the repair adds nothing and reads it again.
    Chats().ReadChat(c.Id(), {ids[2]});
    sync_->Execute();
    ASSERT_TRUE(Pump([&] { return sync_->RunsFinished() >= 2; }));
    EXPECT_EQ(Record(c)->messages.size(), 6u);
    // Fetches the page anew at each call. An id that is not on the page also gives false.
    auto readOnServer = [&](const std::string& id) {
        const json page = Page(a, c);
        for (const auto& m : page["result"])
            if (m["id"] == id) return m["is_read"] == true;
        return false;
    };
    EXPECT_TRUE(Pump([&] { return readOnServer(ids[2]); }, 10));
    // ids[0] was not read on this device, so the repair must leave it unread on the server.
    // Repeating the marks must not turn into reading the whole conversation.
    EXPECT_FALSE(readOnServer(ids[0]));
    // A summary counting more unread messages than the whole history holds: fetched again,
    // the new record takes the old one's place.
    Chats().chatList.insert(Chats().chatList.begin(), ChatItemModel("5555", "other", std::nullopt, {}));
    // Without a last message this record would be a placeholder like the ghost record in the first
    // test, and the synchronisation would drop it.
    Chats().chatList[0].lastMessage.message = "kept";
    Chats().UpdateChatListCache();
    const json contact = {{"id", c.id}, {"tarvesk_id", ""}, {"avatar", {{"current", "av9"}}}, {"frame", ""}, {"nameplate", ""},
                          {"profile_name", "Cyrus"}};
    // Replaces the next summary answer once. The count of 9 cannot fit a history of 6 messages,
    // which forces the conflict. The name Cyrus and avatar av9 occur only in this answer, so
    // finding them in the record shows that it was rebuilt.
    Control("reply", {{"path", "/api/social/chat/summary/"}, {"status", 200}, {"times", 1},
                      {"body", json::array({{{"count", 9}, {"sender", contact}}}).dump()}});
    sync_->Execute();
    ASSERT_TRUE(Pump([&] { return sync_->RunsFinished() >= 3; }));
    ASSERT_EQ(RecordIds(), (std::vector<std::string>{"5555", c.Id()}));
    EXPECT_EQ(Record(c)->messages.size(), 6u);
    EXPECT_EQ(Record(c)->opponnentProfileName, "Cyrus");
    EXPECT_EQ(Record(c)->cosmeticProfileDataModel.avatarId, "av9");
}

TEST_F(ChatSyncTest, TwoSubscriptionsInARowGiveOneMoreRunAndNoDuplicates) {
    Player a = NewPlayer(), c = NewPlayer(), d = NewPlayer();
    Befriend(a, c), Befriend(a, d);
    Seed(c, a, 30), Seed(d, a, 3);
    StartDevice(a, false);
    // Both Execute calls must fall into a run already under way. They then collapse into one
    // further run, giving 2 finished runs in total and not 3.
    ASSERT_TRUE(Pump([&] { return sync_->Running(); }));
    sync_->Execute();
    sync_->Execute();
    ASSERT_TRUE(Pump([&] { return sync_->RunsFinished() >= 2 && !sync_->Running(); }));
    // A wrongly queued third run would start after the second, so the count is checked only after
    // a short extra wait.
    PeerTesting::PumpRealFor(0.3);
    EXPECT_EQ(sync_->RunsFinished(), 2);
    EXPECT_EQ(RecordIds().size(), 2u);
    EXPECT_EQ(Record(c)->messages.size(), 30u);
    EXPECT_EQ(Stored().size(), 2u);

    // A friendly match detaches the socket; the return's subscription runs a synchronisation.
    socket_->DisconnectSocket();
    events_->Propagate(Manager::Events::MetaSceneWasLoaded{});
    ASSERT_TRUE(Pump([&] { return sync_->RunsFinished() >= 3; }));
}

TEST_F(ChatSyncTest, AHistoryPageThatHangsEndsItsConversationAfterFifteenSeconds) {
    Player a = NewPlayer(), c = NewPlayer(), d = NewPlayer();
    Befriend(a, c), Befriend(a, d);
    Seed(c, a, 3), Seed(d, a, 3);
    // The delay of 120 seconds is far beyond the limit of 15. It applies to one request only, so
    // the other conversation's page is answered normally.
    Control("reply", {{"path", "/api/social/chat/list"}, {"status", 200}, {"times", 1}, {"delayMs", 120000}, {"body", "{}"}});
    StartDevice(a, false);
    // Two conversations are known and one is done, so the run now waits on the hanging page alone.
    ASSERT_TRUE(Pump([&] { return sync_->itemCount == 2 && sync_->arrangeEnd == 1; }));
    EXPECT_TRUE(sync_->Running());
    // Moves the loop's clock without waiting. 13 seconds stays under the limit with room for the
    // time already spent pumping, and 3 more make 16, which is past it.
    Platform::Loop::Main().Advance(13.0);
    EXPECT_TRUE(sync_->Running());
    Platform::Loop::Main().Advance(3.0);
    EXPECT_FALSE(sync_->Running());
    // Still 1: the conversation that timed out ends the run but is not counted as arranged, and it
    // leaves no record.
    EXPECT_EQ(sync_->arrangeEnd, 1);
    EXPECT_EQ(RecordIds().size(), 1u);
    // The cache is class-wide, so an entry left by the abandoned conversation would still be there
    // for the next run.
    EXPECT_TRUE(InitializeChatList::fixingCache.empty());
}

TEST_F(ChatSyncTest, LiveMessagesAreStoredOnceInOrderAndAStoppedDeviceCatchesUp) {
    // Created before the device so that it covers the whole exchange. The checks at the end make
    // sure message texts do not reach the log.
    Platform::LogCapture log;
    Player a = NewPlayer(), b = NewPlayer();
    Befriend(a, b);
    StartDevice(a);
    std::vector<ListenerHandle> handles;
    bool peerUp = false;
    auto peer = Peer(b, handles, peerUp);
    ASSERT_TRUE(Pump([&] { return peerUp && socket_->Connected(); }));

    // Five quick messages each way.
    for (int i = 1; i <= 5; ++i) {
        Say(*socket_, b, "mine " + std::to_string(i), "a-" + std::to_string(i));
        Say(*peer, a, "theirs " + std::to_string(i), "b-" + std::to_string(i));
    }
    ASSERT_TRUE(Pump([&] { return Record(b) && Record(b)->messages.size() == 10; }));
    // Gives a duplicate time to arrive after the tenth message, since the wait above ends as soon
    // as ten are stored.
    PeerTesting::PumpRealFor(0.3);
    const ChatItemModel* r = Record(b);
    ASSERT_EQ(r->messages.size(), 10u);
    std::vector<std::string> mine, theirs;
    // Split by sender because the two sockets race: how the messages of a and b interleave is not
    // fixed, but the order within each sender is.
    for (const auto& m : r->messages) (m.isMyMessage.value_or(false) ? mine : theirs).push_back(m.message);
    EXPECT_EQ(mine, (std::vector<std::string>{"mine 1", "mine 2", "mine 3", "mine 4", "mine 5"}));
    EXPECT_EQ(theirs, (std::vector<std::string>{"theirs 1", "theirs 2", "theirs 3", "theirs 4", "theirs 5"}));
    EXPECT_EQ(r->notSeenMessages.size(), 5u);

    // Stopped: two more arrive meanwhile, and reach the device once each at its next start.
    StopDevice();
    Say(*peer, a, "while away 1", "b-6");
    Say(*peer, a, "while away 2", "b-7");
    // Waits until the server holds 10 + 2 messages before the device starts again, so both must
    // come in through the synchronisation and not as live messages.
    ASSERT_TRUE(Pump([&] { return Page(a, b)["total_docs"] == 12; }));
    StartDevice(a);
    // The earlier pointer led into the stopped device's list and must not be used any more.
    r = Record(b);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->messages.size(), 12u);
    std::set<std::string> unique;
    for (const auto& m : r->messages) unique.insert(m.id);
    EXPECT_EQ(unique.size(), 12u);
    EXPECT_EQ(r->lastMessage.message, "while away 2");
    // The 5 unread from before the stop plus the 2 sent while away.
    EXPECT_EQ(r->notSeenMessages.size(), 7u);
    EXPECT_EQ(Stored().size(), 1u);
    EXPECT_FALSE(log.Contains("while away"));
    EXPECT_FALSE(log.Contains("theirs 3"));
    handles.clear();
    peer->Quit();
}

TEST_F(ChatSyncTest, TheConversationViewSendsConfirmsAndReadsAgainstTheServers) {
    Platform::LogCapture log;
    Player a = NewPlayer(), b = NewPlayer();
    Befriend(a, b);
    const auto earlier = Seed(b, a, 4);  // two from b, unread
    StartDevice(a);
    ASSERT_NE(Record(b), nullptr);
    ASSERT_EQ(Record(b)->notSeenMessages.size(), 2u);
    std::vector<ListenerHandle> handles;
    bool peerUp = false;
    int peerGot = 0;
    auto peer = Peer(b, handles, peerUp);
    handles.push_back(peer->AddOnGetChat("PeerChat", "OnGetChat", [&](const SocketChatMessageModel&, const std::string&) { ++peerGot; }));
    // Has to finish before myId is set back below, or the peer could overwrite it again while
    // connecting.
    ASSERT_TRUE(Pump([&] { return peerUp && socket_->Connected(); }));
    // The peer's socket manager wrote its own id into the class-wide one of this process.
    ChatItemModel::myId = a.Id();
    // What the social page wires once the social manager exists.
    ChatItemModel::readChat = [this](const std::string& id, const std::vector<std::string>& ids) { Chats().ReadChat(id, ids); };
    // The hook is class-wide and captures the fixture. Clearing it in a destructor also covers an
    // early return from a failed ASSERT, so no later test calls into a destroyed fixture.
    struct Unwire {
        ~Unwire() { ChatItemModel::readChat = nullptr; }
    } unwire;

    auto& area = Platform::Ui::UiRoot::Create("ChatArea");
    // Declared after unwire and so destroyed before it: on an early return the view goes while the
    // read hook is still set.
    struct Remove {
        ~Remove() { Platform::Ui::UiRoot::Destroy("ChatArea"); }
    } removeArea;
    auto& view = area.Add<ChatView>("ChatView");
    view.Setup(*Record(b), nullptr);
    ASSERT_TRUE(Pump([&] { return ChatView::isFriend; })) << "the friend check did not answer";
    EXPECT_TRUE(view.SendButton().ActiveSelf());
    // Opening read b's two messages here and on the server.
    EXPECT_TRUE(Record(b)->notSeenMessages.empty());
    auto summaryOf = [&](const Player& p) {
        auto r = http_->Get("/api/social/chat/summary/", httplib::Headers{{"Authorization", "Bearer " + p.access}});
        return r ? json::parse(r->body, nullptr, false) : json();
    };
    // The is_array check matters because a failed request gives a null value, and empty() is true
    // for null as well.
    ASSERT_TRUE(Pump([&] { return summaryOf(a).is_array() && summaryOf(a).empty(); })) << summaryOf(a).dump();

    // Five quick messages: each confirmed in its own view, in order, stored once each.
    for (int i = 1; i <= 5; ++i) {
        view.Input().SetText("quick " + std::to_string(i));
        view.OnSend();
    }
    // An empty pending list means the view has its confirmations, and the counter shows that the
    // peer received the five messages too.
    ASSERT_TRUE(Pump([&] { return view.PendingMessages().empty() && peerGot == 5; }));
    std::vector<std::string> shown;
    for (auto* m : view.MessageViews())
        if (m->IsMine() && m->MessageText().GetText().starts_with("quick")) {
            // The views are listed newest first, so inserting at the front restores the sending
            // order.
            shown.insert(shown.begin(), m->MessageText().GetText());
            EXPECT_FALSE(m->ConflictMark().ActiveSelf());
            EXPECT_FALSE(m->MessageId().empty());
        }
    EXPECT_EQ(shown, (std::vector<std::string>{"quick 1", "quick 2", "quick 3", "quick 4", "quick 5"}));
    std::vector<std::string> stored;
    // Kept in a variable because Stored() returns by value and the loop below walks through
    // messages inside that copy.
    const auto storedList = Stored();
    ASSERT_EQ(storedList.size(), 1u);
    for (const auto& m : storedList[0].messages)
        if (m.message.starts_with("quick")) stored.push_back(m.message);
    EXPECT_EQ(stored, shown);

    // b answers while the view is open: shown once, and read in the stored list.
    Say(*peer, a, "answer", "b-1");
    // 4 seeded messages, 5 sent and 1 answer make 10 views. The pause that follows lets a second
    // copy of the answer show itself.
    ASSERT_TRUE(Pump([&] { return view.MessageViews().size() == 4 + 5 + 1; }));
    PeerTesting::PumpRealFor(0.3);
    EXPECT_EQ(view.MessageViews().front()->MessageText().GetText(), "answer");
    EXPECT_TRUE(Record(b)->notSeenMessages.empty());
    Platform::Ui::UiRoot::Destroy("ChatArea");
    EXPECT_EQ(ChatView::Current(), nullptr);
    EXPECT_FALSE(log.Contains("quick 3"));
    EXPECT_FALSE(log.Contains("answer"));

    // After a restart the marks hold: the server's summary has nothing unread for a.
    StopDevice();
    StartDevice(a);
    ASSERT_NE(Record(b), nullptr);
    EXPECT_TRUE(Record(b)->notSeenMessages.empty());
    EXPECT_EQ(Record(b)->messages.size(), 4u + 5u + 1u);
    EXPECT_EQ(summaryOf(a), json::array());
    // Only a's incoming were marked: b has a's seven messages still unread.
    ASSERT_TRUE(summaryOf(b).is_array() && summaryOf(b).size() == 1u) << summaryOf(b).dump();
    // Of the 4 seeded messages b sent the first and third, so 2 are from a, and the 5 quick ones
    // make 7.
    EXPECT_EQ(summaryOf(b)[0]["count"], 7);
    (void)earlier;
    handles.clear();
    peer->Quit();
}

}  // namespace
