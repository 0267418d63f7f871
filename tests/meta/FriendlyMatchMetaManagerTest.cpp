/*
 * Runs FriendlyMatchMetaManager against the local main server, with scripted replies where a test
 * needs a certain list or failure. Fetch turns the manager's two callbacks into a pair of counts,
 * done and failed, and the tests compare that pair before they look at the list the manager holds.
 */
#include <gtest/gtest.h>

#include <memory>

#include "meta/matchmaking/FriendlyMatchMetaManager.h"
#include "platform/core/Debug.h"
#include "server/UnityServerConnection.h"
#include "tests/server/MainServerFixture.h"

namespace {

using namespace Features::LayerTwo::FriendlyMatch;
using Servers::MainServer::MainServer;

class FriendlyMetaTest : public TestSupport::MainServerTest {
protected:
    void SetUp() override {
        MainServerTest::SetUp();
        // The manager's requests are made as a signed-in player, so the token is stored before the
        // manager exists.
        UnityServerConnection::StoreAccessToken(server.IssueTokens().access);
        manager = std::make_shared<FriendlyMatchMetaManager>();
    }
    // Waits for one outcome of a fetch.
    std::pair<int, int> Fetch(void (FriendlyMatchMetaManager::*fetch)(FriendlyMatchMetaManager::Action,
                                                                         FriendlyMatchMetaManager::Action)) {
        int done = 0, failed = 0;
        ((*manager).*fetch)([&] { ++done; }, [&] { ++failed; });
        // The counts are returned after Settle and not at the first callback, so (1, 0) also says
        // that no second outcome followed while things settled.
        EXPECT_TRUE(TickUntil([&] { return done + failed > 0; }));
        Settle();
        return {done, failed};
    }
    std::shared_ptr<FriendlyMatchMetaManager> manager;
};

TEST_F(FriendlyMetaTest, AFailedFetchKeepsTheListAndEndsTheCallersWait) {
    // Before the first fetch there is no list at all, which the caller can tell from a list with
    // no friends.
    EXPECT_FALSE(manager->GetAllFriends());
    server.SetReply("/api/social/friendship/",
                    {200, R"([{"id": 7, "profile_name": "Sara", "tarvesk_id": "TRV-a1B2c3", "avatar": {"current": "3"}}])", 0, 1});
    EXPECT_EQ(Fetch(&FriendlyMatchMetaManager::SendRequest), std::make_pair(1, 0));
    ASSERT_TRUE(manager->GetAllFriends());
    ASSERT_EQ(manager->GetAllFriends()->size(), 1u);
    EXPECT_EQ(manager->GetAllFriends()->front().ProfileName, "Sara");
    EXPECT_EQ(manager->GetAllFriends()->front().Avatar.Current, "3");

    Platform::LogCapture capture;
    server.SetReply("/api/social/friendship/", {500, R"({"code": "server_error"})", 0, 1});
    EXPECT_EQ(Fetch(&FriendlyMatchMetaManager::SendRequest), std::make_pair(0, 1));
    EXPECT_TRUE(capture.Contains("Failed to request friends list with the result of : "));
    EXPECT_EQ(manager->GetAllFriends()->size(), 1u);
    // An unreadable list is a failure too, not an empty list.
    server.SetReply("/api/social/friendship/", {200, R"({"not": "a list"})", 0, 1});
    EXPECT_EQ(Fetch(&FriendlyMatchMetaManager::SendRequest), std::make_pair(0, 1));
    EXPECT_EQ(manager->GetAllFriends()->size(), 1u);
}

TEST_F(FriendlyMetaTest, InvitationCountFollowsTheList) {
    server.SetReply("/api/lobby/invitation/", {200, R"([{"id": 1, "lobby": {"id": 5, "owner": 2}}, {"id": 2, "lobby": {"id": 6, "owner": 3}}])", 0, 1});
    EXPECT_EQ(Fetch(&FriendlyMatchMetaManager::GetAllInvitationItemsRequest), std::make_pair(1, 0));
    EXPECT_EQ(manager->InvitationsCount(), 2);
    EXPECT_EQ(Fetch(&FriendlyMatchMetaManager::GetAllInvitationItemsRequest), std::make_pair(1, 0));  // the server's own: none
    // A good but empty reply replaces the list, so the count drops to 0 instead of staying at the
    // old 2.
    EXPECT_EQ(manager->InvitationsCount(), 0);
    int raised = 0;
    // Added after the fetches, so anything they raised themselves stays out of the count.
    manager->OnUpdateInviteBadge.push_back([&] { ++raised; });
    FriendlyMatchMetaManager::Raise(manager->OnUpdateInviteBadge);
    EXPECT_EQ(raised, 1);
}

}  // namespace
