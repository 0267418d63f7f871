// The friends tab and the chat action menu against the local main server on 127.0.0.1: a
// request from another player becomes a request row, accepting it makes both friends and tells
// the sender; removing a friend from an open chat whose friendship is already gone still
// deletes the conversation and closes the chat.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "meta/social/FriendRequestButtons.h"
#include "meta/social/FriendsTab.h"
#include "meta/social/SocialPopups.h"
#include "servers/mainserver/MainServer.h"
#include "tests/server/MainServerFixture.h"
#include "ui/ToastController.h"

namespace {

using namespace Features::Social;
using nlohmann::json;
using Servers::MainServer::ControlPath;
namespace Fields = Foundation::DataFields;

// Given to the server as its internal key and sent back in the X-Internal-Key header of the
// internal chat route, so both uses must agree.
constexpr const char* Key = "friends-test-key";

// One player made by NewPlayer. The id goes into request bodies and the access token into the
// Authorization header, which lets a test act as several players at once.
struct Credentials {
    int64_t id = 0;
    std::string access;
};

// Starts a fresh server in this process for each test. The process's own player goes through the
// registered services, as the screens do, while the other players speak to the server over http_.
// The tests move the main loop by hand through TickUntil.
class FriendsServer : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Loop::Main().Reset();
        Platform::Ui::UiRoot::Clear();
        // The process id and the test name keep parallel runs apart, and the folder is emptied
        // first in case an earlier run with the same name ended before TearDown.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("pv-friends-test-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        // The folder is set before the stores are reset and the server starts, so that what they
        // write lands in the test's own folder.
        Platform::SetDataFolder(dataDir_);
        Platform::ResetDefaultStores();
        Servers::MainServer::MainServerOptions o;
        o.testControls = true;
        o.internalKey = Key;
        main_ = std::make_unique<Servers::MainServer::MainServer>(o);
        // If this fails, the test body is skipped but TearDown still runs, with the client,
        // connection and data still null. The port and base URL used below are read after the
        // start.
        ASSERT_TRUE(main_->Start()) << main_->Error();
        http_ = std::make_unique<httplib::Client>("127.0.0.1", main_->Port());
        Foundation::ServiceLocator::Clear();
        connection_ = std::make_shared<UnityServerConnection>();
        connection_->SetBaseURL(main_->BaseUrl());
        Foundation::ServiceLocator::Register(connection_);
        Foundation::ServiceLocator::Register(std::make_shared<Foundation::BasicEventManager>());
        data_ = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data_);
        Foundation::ServiceLocator::Register(std::make_shared<ToastController>());
        Foundation::ServiceLocator::Register(std::make_shared<SocialServerManager>());
    }
    void TearDown() override {
        // Taken down from the outside in: UI objects while their services are still registered,
        // then the services, then the client and the server it talks to. The stores are reset
        // before the folder they used is deleted.
        Platform::Ui::UiRoot::Clear();
        Foundation::ServiceLocator::Clear();
        data_.reset(), connection_.reset();
        http_.reset();
        if (main_) main_->Stop();
        Platform::ResetDefaultStores();
        Platform::Loop::Main().Reset();
        std::filesystem::remove_all(dataDir_);
    }
    // Blocks until the reply is there and ignores the HTTP status, so an error reply comes back as
    // its JSON body. No reply at all gives null, and a body that is not JSON gives a discarded
    // value instead of an exception. A GET drops the body argument.
    json Call(const std::string& method, const std::string& path, const json& body, const std::string& access = "") {
        httplib::Headers h;
        if (!access.empty()) h.emplace("Authorization", "Bearer " + access);
        auto r = method == "GET" ? http_->Get(path, h) : http_->Post(path, h, body.dump(), "application/json");
        return r ? json::parse(r->body, nullptr, false) : json();
    }
    Credentials NewPlayer() {
        auto made = Call("POST", ControlPath("tokens"), json::object());
        return {made["id"].get<int64_t>(), made["access"]};
    }
    // The process's own player.
    void SignIn(const Credentials& p) {
        UnityServerConnection::StoreAccessToken(p.access);
        data_->SetValueForFieldOfType<Fields::ID>(std::to_string(p.id));
    }
    // The limit is real time, while each pass gives the loop 1/60 s and sleeps about 1 ms, so loop
    // time can run well ahead of the clock. The last call of done catches a condition met by the
    // final tick.
    bool TickUntil(const std::function<bool()>& done, double seconds = 15) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            Platform::Loop::Main().Tick(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    bool Build(CreateFriendsTab& tab) {
        bool ended = false, ok = false;
        tab.Execute([&](bool success) { ended = true, ok = success; });
        return TickUntil([&] { return ended; }) && ok;
    }

    std::filesystem::path dataDir_;
    std::unique_ptr<Servers::MainServer::MainServer> main_;
    std::unique_ptr<httplib::Client> http_;
    std::shared_ptr<UnityServerConnection> connection_;
    std::shared_ptr<Foundation::DataManager> data_;
};

TEST_F(FriendsServer, ARequestFromAnotherPlayerIsAcceptedFromItsRow) {
    Credentials me = NewPlayer(), other = NewPlayer();
    SignIn(me);
    auto& tab = Platform::Ui::UiRoot::Create<CreateFriendsTab>("FriendsTab");
    ASSERT_TRUE(Build(tab));
    EXPECT_TRUE(tab.Rows().empty());

    Call("POST", "/api/player/friendship/request/", {{"player_id", me.id}}, other.access);
    ASSERT_TRUE(Build(tab));
    auto requests = tab.RowsOf(FriendTabItemType::requests);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]->UserId(), other.id);
    EXPECT_EQ(tab.CounterText().GetText(), "1");

    bool rebuilt = false;
    // Takes the flag itself, so a failed rebuild leaves the wait running. The test does not call
    // Build here; accepting has to bring the rebuild about.
    tab.CreateFriendTabEnded.push_back([&](bool ok) { rebuilt = ok; });
    requests[0]->AcceptButton().Click();
    EXPECT_FALSE(requests[0]->IgnoreButton().interactable);  // both answers locked at once
    ASSERT_TRUE(TickUntil([&] { return rebuilt; }));
    ASSERT_EQ(tab.RowsOf(FriendTabItemType::friend_).size(), 1u);
    EXPECT_EQ(tab.RowsOf(FriendTabItemType::friend_)[0]->UserId(), other.id);
    EXPECT_TRUE(tab.RowsOf(FriendTabItemType::requests).empty());
    EXPECT_EQ(data_->GetFieldOfType<Fields::Friends>().value, std::vector<int>{int(other.id)});
    // The other side sees the friendship too.
    auto theirs = Call("GET", "/api/social/friendship/", {}, other.access);
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_EQ(theirs[0]["id"], me.id);
}

TEST_F(FriendsServer, RemovingAFriendWhoseFriendshipIsGoneStillDeletesTheConversationAndClosesTheChat) {
    Credentials me = NewPlayer(), other = NewPlayer();
    SignIn(me);
    ASSERT_TRUE(Call("POST", ControlPath("friendship"), {{"a", me.id}, {"b", other.id}}).is_object());
    ASSERT_TRUE(http_->Post("/internal/social/chat", {{"X-Internal-Key", Key}},
                            json{{"sender", other.id}, {"recipient", std::to_string(me.id)}, {"message", "hi"}}.dump(), "application/json"));
    // The conversation must exist here, or the empty list at the end would prove nothing.
    ASSERT_EQ(Call("GET", "/api/social/chat/conversations/", {}, me.access).size(), 1u);
    // Cancelled on another device.
    Call("POST", "/api/player/unfriend/", {{"player_id", me.id}}, other.access);

    bool removed = false, closed = false;
    // The two callbacks report the removal and the closing; waiting for the second and then
    // checking the first shows that both ran.
    ChatMenuPopup_OkBtn ok(Identidier_MenuItem::RemoveFriend, {other.id, [&] { removed = true; }, [&] { closed = true; }}, nullptr);
    ok.Execute();
    ASSERT_TRUE(TickUntil([&] { return closed; }));
    EXPECT_TRUE(removed);
    EXPECT_TRUE(Call("GET", "/api/social/chat/conversations/", {}, me.access).empty());
}

TEST_F(FriendsServer, TheSearchBoxAndAPlaymatesButtonSendRequestsTheOtherPlayerReceives) {
    Credentials me = NewPlayer(), found = NewPlayer(), mate = NewPlayer();
    SignIn(me);
    Foundation::GeneralPurposePopupAndStateManager popups;
    Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = &popups;
    // Asks the server as the receiving player, so a count of 1 means that the request arrived and
    // not just that it was sent.
    auto pending = [&](const Credentials& p) { return Call("GET", "/api/social/friendship/request/", {}, p.access).size(); };

    const std::string id = Call("GET", "/api/player/" + std::to_string(found.id) + "/", {}, me.access).value("tarvesk_id", "");
    ASSERT_EQ(id.rfind("TRV", 0), 0u) << id;
    auto& search = Platform::Ui::UiRoot::Create<SearchFriendPresenter>("Search");
    search.SearchBox().SetText(id);
    search.SendFriendRequest();
    EXPECT_EQ(search.SearchBox().GetText(), "");  // emptied at once
    ASSERT_TRUE(TickUntil([&] { return pending(found) == 1; }));
    // A text that passes neither prefix test sends nothing.
    search.SearchBox().SetText("hello");
    search.SendFriendRequest();
    EXPECT_TRUE(search.Error().ActiveSelf());

    auto& row = Platform::Ui::UiRoot::Create<FriendRequestPresenter>("FriendRequest");
    row.SetPlayerId(std::to_string(mate.id));
    row.Click();
    // The newest page is at the back. No open page and a page of another type both end as null, so
    // the assertion below covers the two.
    auto* card = dynamic_cast<Popup_FriendShipMessageWithAvatar*>(popups.OpenPages().empty() ? nullptr : popups.OpenPages().back());
    ASSERT_NE(card, nullptr);
    card->SendFriendRequest();
    EXPECT_TRUE(TickUntil([&] { return pending(mate) == 1; }));
    // The UI goes first, then the global pointer, which must not outlive the local popup manager
    // it points to.
    Platform::Ui::UiRoot::Clear();
    Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
}

TEST_F(FriendsServer, RemovingAFriendWithTheMessageRebuildsTheFriendsLeaderboardAndCloses) {
    Credentials me = NewPlayer(), other = NewPlayer();
    SignIn(me);
    ASSERT_TRUE(Call("POST", ControlPath("friendship"), {{"a", me.id}, {"b", other.id}}).is_object());
    Foundation::GeneralPurposePopupAndStateManager popups;
    Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = &popups;
    auto& board = Platform::Ui::UiRoot::Create<CreateSocialLeaderboard>("SocialLeaderboard");
    bool shown = false;
    board.Execute([&] { shown = true; });
    ASSERT_TRUE(TickUntil([&] { return shown; }));
    // The player himself has a row beside the friend, so one row remains after the removal.
    ASSERT_EQ(board.Rows().size(), 2u);

    auto* popup = popups.OpenPopup<Popup_RemoveFriend>();
    ASSERT_NE(popup, nullptr);
    popup->Execute(other.id, "Ali", nullptr);
    popup->OkBtn();
    // Closing the popup and rebuilding the board may end on different ticks, so the wait asks for
    // both.
    ASSERT_TRUE(TickUntil([&] { return popups.OpenPages().empty() && board.Rows().size() == 1u; }));
    EXPECT_EQ(board.Rows()[0]->Data().ID, me.id);
    EXPECT_TRUE(Call("GET", "/api/social/friendship/", {}, me.access).empty());
    Platform::Ui::UiRoot::Clear();
    Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
}

}  // namespace
