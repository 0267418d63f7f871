/*
 * Checks the friendly lobby screens at two levels. The panel state, row texts, share text and time
 * steps come from plain functions, called with hand-made players and records and compared by
 * value. LobbyManager is driven by events instead: a test propagates one, lets time or frames pass
 * through the fixture, and then looks at the scene change counter or the popup on show.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "meta/matchmaking/FriendlyLobbyScreens.h"
#include "meta/matchmaking/FriendlyMatchEvents.h"
#include "meta/matchmaking/LobbyManager.h"
#include "tests/server/UiKitFixture.h"
#include "ui/Popup_Message.h"

namespace {

using namespace Features::LayerTwo::FriendlyMatch;
namespace Events = Features::LayerTwo::FriendlyMatchJoinflow;
using Features::LayerOne::LobbyManager::LobbyManager;

// Guests get the ids g0, g1 and so on, and readiness is handed out from the front: Lobby(7, 6)
// leaves g6 unready. The host is never marked ready, and withHost = false gives the list of a
// lobby whose host has gone.
std::vector<RoomPlayerInfo> Lobby(int guests, int ready, bool withHost = true) {
    std::vector<RoomPlayerInfo> players;
    if (withHost) players.emplace_back(1, "host", "Host", "1", "1", "1", true, false);
    for (int i = 0; i < guests; ++i)
        players.emplace_back(10 + i, "g" + std::to_string(i), "G", "1", "1", "1", false, i < ready);
    return players;
}

TEST(FriendlyLobbyPanel, StartOnlyWithSevenReadyGuestsInALobbyOfEight) {
    struct Case {
        int guests, ready;
        bool start;
        const char* amount;
    };
    // The text is the capacity and then the players present, host included, so 6 guests read "8 /
    // 7". That row has nobody unready and still cannot start, since seven ready guests are needed.
    for (const Case& c : std::vector<Case>{{7, 6, false, "8 / 8"}, {7, 7, true, "8 / 8"}, {6, 6, false, "8 / 7"},
                                           {0, 0, false, "8 / 1"}}) {
        const auto state = ComputeLobbyPanel(Lobby(c.guests, c.ready), false, "g0");
        EXPECT_EQ(state.startInteractable, c.start) << c.ready;
        EXPECT_EQ(state.friendsAmountText, c.amount);
        EXPECT_EQ(state.guests.size(), size_t(c.guests));
        EXPECT_EQ(state.readyGuests, c.ready);
        EXPECT_FALSE(state.ownerLeft);
    }
    const auto mine = ComputeLobbyPanel(Lobby(3, 0), true, "g1");
    EXPECT_EQ(mine.myReady, false);
    EXPECT_FALSE(ComputeLobbyPanel(Lobby(3, 0), true, "host").myReady);
    // The host's record gone: the lobby closes, but not while it is first being made.
    EXPECT_TRUE(ComputeLobbyPanel(Lobby(3, 3, false), false, "g1").ownerLeft);
    EXPECT_FALSE(ComputeLobbyPanel(Lobby(0, 0, false), true, "g1").ownerLeft);
}

TEST(FriendlyLobbyRows, InvitationTextsShowTheTypesSizeAndNoScenario) {
    AddFriendDto dto;
    dto.FriendName = "Sara";
    dto.IsShared = true;
    auto texts = InvitationRowTextsFor(dto, 8);
    EXPECT_EQ(texts.inviterDescription, "بازیکن  Sara شما را به بازی دعوت کرده است");
    EXPECT_EQ(texts.costAmountForAccept, "بزن بریم");
    EXPECT_EQ(texts.numberOfPeopleInGame, "تعداد : 8");
    EXPECT_FALSE(texts.scenarioShown);
    EXPECT_TRUE(texts.splitCostImage);
    dto.IsShared = false;
    texts = InvitationRowTextsFor(dto, 8);
    EXPECT_EQ(texts.costAmountForAccept, "بزن بریم (رایگان)");
    EXPECT_FALSE(texts.splitCostImage);
    EXPECT_EQ(OnlineFriendsText(3), "دعوت دوستان (3)");
}

TEST(FriendlyLobbyRows, ShareTextStartsWithTheTitleAndEndsWithTheLobbyLink) {
    const std::string text = FriendlyShareText("Sara", "https://track.example/x", "http://h/api/dl/?pardavel%3A%2F%2Fgame");
    EXPECT_EQ(text.rfind("Pardavel \n بازیکن \"Sara\"", 0), 0u);
    EXPECT_TRUE(text.ends_with("\nhttp://h/api/dl/?pardavel%3A%2F%2Fgame"));
    EXPECT_NE(text.find("\nhttps://track.example/x\n"), std::string::npos);
}

TEST(FriendlyMatchSettingTimes, FiveSecondStepsWithinTheBounds) {
    struct Case {
        int from;
        bool up;
        int to;
    };
    // The bounds are 20 and 90. At a bound the value stays as it is, and 85 up or 25 down lands
    // exactly on it.
    for (const Case& c : std::vector<Case>{{90, true, 90}, {85, true, 90}, {20, false, 20}, {45, false, 40}, {25, false, 20}})
        EXPECT_EQ(c.up ? FriendlyMatchTimes::Up(c.from) : FriendlyMatchTimes::Down(c.from), c.to) << c.from;
}

class LobbyManagerTest : public TestSupport::UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        // The data manager is registered before the installer runs, so LobbyManager can find it
        // from the start. The callback loads no scene and just counts.
        lobby = Features::LayerOne::LobbyManager::LobbyManager_ServiceInstaller([this] { ++sceneChanges; });
    }
    void TearDown() override {
        // The manager goes first, while the base fixture is still up.
        lobby.reset();
        UiKitTest::TearDown();
    }
    std::shared_ptr<Foundation::DataManager> data;
    std::shared_ptr<LobbyManager> lobby;
    int sceneChanges = 0;
};

TEST_F(LobbyManagerTest, AStartedMatchChangesTheSceneOnceASecondLater) {
    data->SetValueForFieldOfType<Foundation::DataFields::LastFriendlyRoomName>("r1.nakama-node-1");
    events->Propagate(Events::OnStartMatch{});
    events->Propagate(Events::OnStartMatch{});  // a repeated start
    // The check stops 0.1 s short of the delay, and the next step ends 0.1 s past it. The further
    // 3 s would bring out a second change if the repeated start had queued one.
    Advance(LobbyManager::SceneChangeDelay - 0.1);
    EXPECT_EQ(sceneChanges, 0);
    Advance(0.2);
    EXPECT_EQ(sceneChanges, 1);
    Advance(3);
    EXPECT_EQ(sceneChanges, 1);
    EXPECT_EQ(lobby->RoomName(), "r1.nakama-node-1");
}

TEST_F(LobbyManagerTest, AFullOrMissingRoomClosesThePopupsAndSaysSo) {
    for (auto [full, text] : std::vector<std::pair<bool, std::string>>{{true, "اتاق پر شده است"}, {false, "اتاق مورد نظر وجود ندارد"}}) {
        auto* before = popups->OpenPopup<Popup_Message>();
        ASSERT_NE(before, nullptr);
        // A popup with other text is already open, so the checks below fail if it is left standing
        // instead of giving way to the error message.
        before->Setup("t", "earlier");
        if (full)
            events->Propagate(Events::OnLobbyIsFull{});
        else
            events->Propagate(Events::onLobbyNotFound{});
        Frames(30);
        auto* shown = popups->GetPopup<Popup_Message>();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->ContentText().GetText(), text);
        EXPECT_EQ(shown->TitleText().GetText(), "خطا");
        popups->CloseAllClosablePopup();
        Frames(30);
    }
}

}  // namespace
