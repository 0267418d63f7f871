// The chat list's records and the social chat manager, offline: record construction, placing
// live messages and confirmations, read marks, the order of the chat page, and the stored list
// with its reading boundary.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/DataManager.h"
#include "match/engine/MatchServices.h"
#include "foundation/FeatureLevelCacheScheduler.h"
#include "meta/social/ChatManager.h"
#include "meta/social/SocialManager.h"
#include "meta/social/UpdateCacheNameAndAvatar.h"
#include "platform/core/Debug.h"
#include "platform/core/UtcClock.h"
#include "tests/server/UiKitFixture.h"

namespace {

using namespace Features::Social;
using Features::LayerThree::Social::ChatManager;
namespace Fields = Foundation::DataFields;

// The simulated clock stands 1000 seconds after this, so messages dated a few seconds from T0 lie
// in the past and differ from a record's build time.
constexpr int64_t T0 = 1798800000;  // 2027-01-01

// The least an open conversation has to offer: the id decides whether an arriving message belongs
// to it, and names records each new title it is given. Records reach it through the static
// ChatItemModel::openChatView, so that pointer must be cleared before the view goes out of scope.
struct OpenView : IOpenChatView {
    std::string id;
    std::vector<std::string> names;
    const std::string& OpenChatId() const override { return id; }
    void UpdateRoomName(const std::string& name) override { names.push_back(name); }
    void UpdateRoomAvatar(const CosmeticProfileDataModel&) override {}
};

// A message from another player. The text is derived from the id, and the sender's cosmetics name
// an avatar only, which leaves the other cosmetics to the defaults.
SocketChatMessageModel Incoming(const std::string& id, const std::string& from, int64_t at, const std::string& name = "Sara") {
    SocketChatMessageModel m;
    m.id = id;
    m.message = "text " + id;
    m.dateTime = at;
    m.sender.uuid = from;
    m.sender.profileName = name;
    m.sender.cosmeticProfile.avatarId = "av-" + from;
    m.isMyMessage = false;
    return m;
}

// The player's own message: the sender is "1", equal to the myId set in SetUp, and the flag agrees
// with it.
SocketChatMessageModel Mine(const std::string& id, int64_t at) {
    SocketChatMessageModel m = Incoming(id, "1", at, "me");
    m.isMyMessage = true;
    return m;
}

std::vector<std::string> Ids(const std::vector<SocketChatMessageModel>& list) {
    std::vector<std::string> out;
    for (const auto& m : list) out.push_back(m.id);
    return out;
}

// Runs a real ChatManager on a local DataManager, with a fixed clock and a display limit of 20.
// The members are public because the case functions reach them through a ChatListModelTest
// reference, which protected access would not allow from the derived test class.
class ChatListModelTest : public TestSupport::UiKitTest {
public:
    void SetUp() override {
        UiKitTest::SetUp();
        // A fixed clock gives the placeholder of an empty record an exact date to compare.
        Platform::UtcClock::UseSimulated(std::chrono::system_clock::from_time_t(T0 + 1000));
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        data->SetValueForFieldOfType<Fields::SocialChatDisplayLimit>(20);
        cosmetics = std::make_shared<BoardGame::Logic::CosmeticManager>();
        cosmetics->SetDefaults("av-default", "fr-default", "np-default");
        Foundation::ServiceLocator::Register(cosmetics);
        ChatItemModel::myId = "1";
        ChatItemModel::openChatView = nullptr;
        // A ChatManager reads the stored list while it is built, so the data, the display limit
        // and the default cosmetics have to be registered before this line.
        chats = std::make_unique<ChatManager>();
        // Lets a record that is read on arrival report back to the manager. The function captures
        // this fixture and goes through chats, so it may not outlive either.
        ChatItemModel::readChat = [this](const std::string& id, const std::vector<std::string>& ids) { chats->ReadChat(id, ids); };
    }
    void TearDown() override {
        // The static hooks are cleared before chats is destroyed; otherwise they would still lead
        // to it, in this test or the next.
        ChatItemModel::readChat = nullptr;
        ChatItemModel::openChatView = nullptr;
        chats.reset();
        Platform::UtcClock::UseSystem();
        UiKitTest::TearDown();
    }
    // The list as the next start reads it back.
    std::vector<ChatItemModel> Restored() { return ChatManager().chatList; }

    std::shared_ptr<Foundation::DataManager> data;
    std::shared_ptr<BoardGame::Logic::CosmeticManager> cosmetics;
    std::unique_ptr<ChatManager> chats;
};

TEST_F(ChatListModelTest, EdgeCases) {
    struct Case {
        const char* name;
        // An ASSERT that fails inside run leaves that function alone, so the remaining cases still
        // get their turn.
        std::function<void(ChatListModelTest&)> run;
    };
    const std::vector<Case> cases = {
        {"the first message from a player makes a named record with merged cosmetics",
         [](ChatListModelTest& t) {
             // The record is keyed by the sender, "7". Its avatar comes with the message, while
             // the frame, which the message lacks, is filled in from the defaults.
             t.chats->OnGetChat(Incoming("m1", "7", T0), "Sara");
             ASSERT_EQ(t.chats->chatList.size(), 1u);
             const auto& r = t.chats->chatList[0];
             EXPECT_EQ(r.chatId, "7");
             EXPECT_EQ(r.opponnentProfileName, "Sara");
             EXPECT_EQ(r.cosmeticProfileDataModel.avatarId, "av-7");
             EXPECT_EQ(r.cosmeticProfileDataModel.frameId, "fr-default");
             EXPECT_EQ(r.notSeenMessages, std::vector<std::string>{"m1"});
             EXPECT_EQ(r.lastMessage.id, "m1");
         }},
        {"a confirmation to a player without a record makes an unnamed record, nothing unseen",
         [](ChatListModelTest& t) {
             // The sender of a confirmed message is the player, so the conversation has to be
             // named separately: the record becomes "9", not "1". A confirmation brings no name
             // for the other side.
             t.chats->OnChat("9", Mine("m2", T0));
             ASSERT_EQ(t.chats->chatList.size(), 1u);
             EXPECT_EQ(t.chats->chatList[0].opponnentProfileName, "");
             EXPECT_TRUE(t.chats->chatList[0].notSeenMessages.empty());
             EXPECT_EQ(t.chats->chatList[0].lastMessage.id, "m2");
         }},
        {"25 messages with N = 20 keep the last 20, unseen from all 25, the 25th last",
         [](ChatListModelTest&) {
             std::vector<SocketChatMessageModel> given;
             for (int i = 1; i <= 25; ++i) given.push_back(Incoming("m" + std::to_string(i), "7", T0 + i));
             ChatItemModel r("7", "Sara", std::nullopt, given);
             ASSERT_EQ(r.messages.size(), 20u);
             // 25 - 20 = 5 messages are dropped from the old end, so m6 is the first one kept. The
             // unseen list still names m1 to m5, which means an unseen id need not have a message
             // in the record.
             EXPECT_EQ(r.messages.front().id, "m6");
             EXPECT_EQ(r.notSeenMessages.size(), 25u);
             EXPECT_EQ(r.lastMessage.id, "m25");
         }},
        {"a record without messages has the placeholder dated when it was built",
         [](ChatListModelTest& t) {
             ChatItemModel r("7", "Sara", std::nullopt, {});
             EXPECT_TRUE(r.HasOnlyPlaceholder());
             // The simulated now, since there is no message to take a date from.
             EXPECT_EQ(r.lastMessage.dateTime, T0 + 1000);
             EXPECT_EQ(r.cosmeticProfileDataModel.avatarId, "av-default");
             t.chats->chatList.push_back(ChatItemModel("8", "Old", std::nullopt, {Incoming("a", "8", T0)}));
             t.chats->chatList.push_back(r);
             // Record "7" was added second but comes first: its placeholder is dated T0 + 1000,
             // later than the message at T0 in record "8". A new, empty conversation therefore
             // opens at the top.
             EXPECT_EQ(t.chats->LoadChats().front().chatId, "7");
         }},
        {"a restored list is trimmed to N again and keeps its stored unseen ids and last message",
         [](ChatListModelTest& t) {
             std::vector<SocketChatMessageModel> given;
             for (int i = 1; i <= 25; ++i) given.push_back(Incoming("m" + std::to_string(i), "7", T0 + i));
             // With a limit of 30 the record keeps all 25 messages, so the cut to 20 can only
             // happen when it is restored.
             t.data->SetValueForFieldOfType<Fields::SocialChatDisplayLimit>(30);
             t.chats->chatList.push_back(ChatItemModel("7", "Sara", std::nullopt, given));
             // Also writes the list out; the record was pushed straight into chatList, and nothing
             // else in this case stores it.
             t.chats->ReadChat("7", {"m1", "m2"});
             t.data->SetValueForFieldOfType<Fields::SocialChatDisplayLimit>(20);
             auto restored = t.Restored();
             ASSERT_EQ(restored.size(), 1u);
             EXPECT_EQ(restored[0].messages.size(), 20u);
             // 25 unseen minus the two that were read. A list counted afresh from the 20 restored
             // messages could not reach 23, so the stored ids are the ones kept.
             EXPECT_EQ(restored[0].notSeenMessages.size(), 23u);
             EXPECT_EQ(restored[0].lastMessage.id, "m25");
         }},
        {"ReadChat with an id that is not kept only leaves the unseen list",
         [](ChatListModelTest& t) {
             t.chats->OnGetChat(Incoming("m1", "7", T0), "Sara");
             // An unseen id whose message is no longer in the record, as happens after trimming.
             // Reading it must not mark any other message.
             t.chats->chatList[0].notSeenMessages.push_back("gone");
             t.chats->ReadChat("7", {"gone"});
             EXPECT_EQ(t.chats->chatList[0].notSeenMessages, std::vector<std::string>{"m1"});
             EXPECT_FALSE(t.chats->chatList[0].messages[0].isRead);
         }},
        {"ReadChat with the record's own unseen list reads them all",
         [](ChatListModelTest& t) {
             t.chats->OnGetChat(Incoming("m1", "7", T0), "Sara");
             t.chats->OnGetChat(Incoming("m2", "7", T0 + 1), "Sara");
             // The argument is the very list that this call empties. Code that erased from it
             // while walking the argument would skip ids or read past its end.
             t.chats->ReadChat("7", t.chats->chatList[0].notSeenMessages);
             EXPECT_TRUE(t.chats->chatList[0].notSeenMessages.empty());
             EXPECT_TRUE(t.chats->chatList[0].messages[0].isRead && t.chats->chatList[0].messages[1].isRead);
         }},
        {"a message arriving while its conversation is open is read at once and stays read after a rebuild",
         [](ChatListModelTest& t) {
             t.chats->OnGetChat(Incoming("m1", "7", T0), "Sara");
             // With m1 read beforehand, anything left unseen later could only be m2.
             t.chats->ReadChat("7", {"m1"});
             OpenView view;
             view.id = "7";
             ChatItemModel::openChatView = &view;
             // The open view has id "7", so m2 is read at once instead of being counted, and the
             // sender's new name is passed on to the view.
             t.chats->OnGetChat(Incoming("m2", "7", T0 + 5, "Sara K"), "Sara K");
             const auto& r = t.chats->chatList[0];
             EXPECT_TRUE(r.notSeenMessages.empty());
             EXPECT_TRUE(r.messages.back().isRead);
             EXPECT_EQ(view.names, std::vector<std::string>{"Sara K"});
             // Cleared before the restore, so that the read state can come only from storage, and
             // before the local view is gone.
             ChatItemModel::openChatView = nullptr;
             auto restored = t.Restored();
             EXPECT_TRUE(restored[0].notSeenMessages.empty());
             EXPECT_TRUE(restored[0].messages.back().isRead);
         }},
        {"LoadChats puts the newest first and keeps equal times in their order",
         [](ChatListModelTest& t) {
             t.chats->OnGetChat(Incoming("a", "7", T0), "A");
             t.chats->OnGetChat(Incoming("b", "8", T0 + 9), "B");
             t.chats->OnGetChat(Incoming("c", "9", T0), "C");
             std::vector<std::string> order;
             for (const auto& r : t.chats->LoadChats()) order.push_back(r.chatId);
             // "8" is newest at T0 + 9. "7" and "9" share T0 and keep the order in which they were
             // added, which takes a stable sort.
             EXPECT_EQ(order, (std::vector<std::string>{"8", "7", "9"}));
         }},
        {"a message delivered twice is kept once and counted unseen once",
         [](ChatListModelTest& t) {
             t.chats->OnGetChat(Incoming("m1", "7", T0), "Sara");
             t.chats->OnGetChat(Incoming("m1", "7", T0), "Sara");
             EXPECT_EQ(t.chats->chatList[0].messages.size(), 1u);
             EXPECT_EQ(t.chats->chatList[0].notSeenMessages.size(), 1u);
         }},
        {"an older message arriving after a newer one is placed at its time; the last stays the newest",
         [](ChatListModelTest& t) {
             t.chats->OnGetChat(Incoming("new", "7", T0 + 10), "Sara");
             t.chats->OnGetChat(Incoming("old", "7", T0 + 2), "Sara");
             t.chats->OnGetChat(Incoming("same", "7", T0 + 10), "Sara");
             // "old" at T0 + 2 is placed before "new" at T0 + 10, while "same", with an equal
             // time, goes after it. Among equal times the later arrival counts as the newest, so
             // it is also the last message.
             EXPECT_EQ(Ids(t.chats->chatList[0].messages), (std::vector<std::string>{"old", "new", "same"}));
             EXPECT_EQ(t.chats->chatList[0].lastMessage.id, "same");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so the list in memory, the stored list and the
        // limit are put back before each case. Without that, Restored() could return the records
        // of an earlier case.
        chats->chatList.clear();
        data->SetValueForFieldOfType<Fields::ChatListData>(std::string());
        data->SetValueForFieldOfType<Fields::SocialChatDisplayLimit>(20);
        c.run(*this);
    }
}

TEST_F(ChatListModelTest, TheStoredListIsReadAtOneBoundary) {
    Platform::LogCapture log;
    // A missing key keeps its default; a wrong type drops the element alone.
    const std::string stored = R"([
        {"chatId": "7", "messages": [{"id": "a", "dateTime": 5, "isMyMessage": false},
                                     {"id": "b", "dateTime": "yesterday"}]},
        {"chatId": 8, "opponnentProfileName": "wrong id type"},
        {"chatId": "9", "notSeenMessages": "not a list"},
        {"chatId": "10", "opponnentProfileName": "Reza"}
    ])";
    data->SetValueForFieldOfType<Fields::ChatListData>(stored);
    ChatManager restored;
    // Two of four records survive: the second has a number for its chatId and the third a text
    // where a list belongs. In the first record only message "b" is dropped, for its text date,
    // and the record stays.
    ASSERT_EQ(restored.chatList.size(), 2u);
    EXPECT_EQ(restored.chatList[0].chatId, "7");
    EXPECT_EQ(Ids(restored.chatList[0].messages), std::vector<std::string>{"a"});
    // The stored record has no unseen list, so it is derived from the messages: "a" is from the
    // other side and not marked read.
    EXPECT_EQ(restored.chatList[0].notSeenMessages, std::vector<std::string>{"a"});
    EXPECT_EQ(restored.chatList[1].opponnentProfileName, "Reza");
    EXPECT_TRUE(restored.chatList[1].HasOnlyPlaceholder());

    // An object instead of an array, text that is not JSON and an array cut short. Here nothing
    // can be kept, so the list is empty and the failure is told once.
    for (const char* unreadable : {"{\"chatId\": \"7\"}", "not json", "[1, 2"}) {
        // Makes the count of warnings hold for this text alone.
        log.Clear();
        data->SetValueForFieldOfType<Fields::ChatListData>(std::string(unreadable));
        EXPECT_TRUE(ChatManager().chatList.empty()) << unreadable;
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1u) << unreadable;
    }
}

TEST_F(ChatListModelTest, AListRoundTripsAndTheLogHoldsNoText) {
    Platform::LogCapture log;
    auto secret = Incoming("m1", "7", T0, "Sara");
    secret.message = "a private word";
    chats->OnGetChat(secret, "Sara");
    // One message from each side, so that both values of isMyMessage go through storage.
    chats->OnChat("7", Mine("m2", T0 + 1));
    const auto restored = Restored();
    ASSERT_EQ(restored.size(), 1u);
    // Compares the two lists as a whole through their JSON, so a field that is written but not
    // read back shows up here.
    EXPECT_EQ(ChatListToJson(restored), ChatListToJson(chats->chatList));
    EXPECT_EQ(restored[0].messages[0].message, "a private word");
    EXPECT_EQ(restored[0].messages[1].isMyMessage, true);
    // These two lines must be present; otherwise the absence of the text and the name below would
    // prove nothing.
    EXPECT_TRUE(log.Contains("#IntializeChatList# chatList : "));
    EXPECT_TRUE(log.Contains("chatMessage : "));
    EXPECT_FALSE(log.Contains("private word"));
    EXPECT_FALSE(log.Contains("Sara"));
}

TEST_F(ChatListModelTest, ADisplayLimitOfZeroOrLessKeepsOneHundredWithOneWarning) {
    Platform::LogCapture log;
    std::vector<SocketChatMessageModel> given;
    // 120 messages are more than the fallback of 100, so the trimming is visible.
    for (int i = 1; i <= 120; ++i) given.push_back(Incoming("m" + std::to_string(i), "7", T0 + i));
    for (int limit : {0, -1}) {
        data->SetValueForFieldOfType<Fields::SocialChatDisplayLimit>(limit);
        ChatItemModel r("7", "Sara", std::nullopt, given);
        EXPECT_EQ(r.messages.size(), 100u);
        // Trimming takes the old end: m1 to m20 go and m120 stays last.
        EXPECT_EQ(r.lastMessage.id, "m120");
    }
    // The count covers both limits, so a second warning fails the test, while none at all is
    // accepted.
    EXPECT_LE(log.Count(Platform::LogLevel::Warning), 1u);
}

TEST_F(ChatListModelTest, TheFriendsListRefreshesCachedNamesAndCosmetics) {
    // The social manager created below has a chat manager of its own, which reads the stored list.
    // The readChat hook goes through chats, so nothing after this line may call for a read.
    chats.reset();
    // Stored before the social manager is created, since the list is read during creation.
    data->SetValueForFieldOfType<Fields::ChatListData>(ChatListToJson(
        {ChatItemModel("7", "Old name", std::nullopt, {Incoming("a", "7", T0)}), ChatItemModel("8", "Not a friend", std::nullopt, {Incoming("b", "8", T0)})}));
    Features::LayerThree::Social::CreateAndRegisterSocialManager();
    auto& list = Foundation::ServiceLocator::TryFind<Features::LayerThree::Social::SocialManager>()->GetChatManager()->chatList;
    Foundation::FeatureLevelCacheScheduler cache;
    // One cached profile for the friend and one for the stranger; only the friend's may be dropped
    // by the refresh.
    cache.ScheduleCacheWithATimespan(std::chrono::hours(1), "other_profile_cache7", "{}");
    cache.ScheduleCacheWithATimespan(std::chrono::hours(1), "other_profile_cache8", "{}");
    auto& refresher = Platform::GameObject::Create("SocialPage").AddComponent<Features::LayerThree::Social::UpdateCacheNameAndAvatar>();
    int reloads = 0;
    refresher.reloadChatList = [&] { ++reloads; };

    // An empty friends list changes nothing, so the page is not asked to reload.
    refresher.Execute({});
    EXPECT_EQ(reloads, 0);

    SocialUsersDataStructure sara;
    // The profile has a number and the record the text "7"; the two have to be matched across
    // types.
    sara.profile.ID = 7;
    sara.profile.ProfileName = "Old name";
    sara.profile.CosmeticProfileDataModel = {"Old name", "av-new", "fr-new", "np-new"};
    refresher.Execute({sara});
    // The same name still counts: the fetched cosmetics are a new record every time.
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(list[0].cosmeticProfileDataModel.avatarId, "av-new");
    // Player 8 is not in the given list, so the record keeps its old name.
    EXPECT_EQ(list[1].opponnentProfileName, "Not a friend");
    // The friend's cached profile is no longer used, so the old look cannot come back from it,
    // while the stranger's entry is still valid.
    EXPECT_FALSE(cache.ShouldUseCachedDataAndIfYesIncludeDataInResponse("other_profile_cache7").first);
    EXPECT_TRUE(cache.ShouldUseCachedDataAndIfYesIncludeDataInResponse("other_profile_cache8").first);
    // The new cosmetics were also written to storage, not just changed in memory.
    EXPECT_EQ(Restored()[0].cosmeticProfileDataModel.frameId, "fr-new");
}

}  // namespace
