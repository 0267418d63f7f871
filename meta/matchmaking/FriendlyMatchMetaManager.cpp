/*
 * Fetches the friend list and the pending lobby invitations from the server and keeps the last
 * successful answer of each. Both fetches work alike: the reply handlers hold a weak pointer to
 * the manager, store the data first and then run the caller's callback. The manager has to be
 * owned by a shared pointer, because otherwise the weak pointer is empty and each reply is
 * dropped.
 */
#include "meta/matchmaking/FriendlyMatchMetaManager.h"

#include "meta/matchmaking/FriendlyLobbyRequests.h"
#include "platform/core/Debug.h"

namespace Features::LayerTwo::FriendlyMatch {

namespace {
void LogFailure(const std::string& raw) {
    Platform::Debug::LogWarning("Failed to request friends list with the result of : " + raw);
}
}  // namespace

// Runs the subscribers in list order and skips empty ones. A change made to the list meanwhile
// counts from the next raise.
void FriendlyMatchMetaManager::Raise(const std::vector<Action>& actions) {
    const auto copy = actions;  // a subscriber may unsubscribe while raised
    for (const auto& action : copy)
        if (action) action();
}

void FriendlyMatchMetaManager::SendRequest(Action done, Action failed) {
    auto request = std::make_shared<GetFriendRequestListRequest>();
    std::weak_ptr<FriendlyMatchMetaManager> self = weak_from_this();
    request->SendRequest(
        [self, done](const GetFriendRequestListResponse& reply) {
            auto me = self.lock();
            if (!me) return;
            // Stored before done runs, so done can already read the new list. An empty reply still
            // sets the optional, which tells "no friends" apart from "not fetched yet".
            me->_responseData = reply.FriendsData;
            if (done) done();
        },
        [self, failed](const std::string& raw) {
            LogFailure(raw);
            if (self.lock() && failed) failed();
        });
}

void FriendlyMatchMetaManager::GetAllInvitationItemsRequest(Action done, Action failed) {
    auto request = std::make_shared<AllLobbyInvitationsRequest>();
    std::weak_ptr<FriendlyMatchMetaManager> self = weak_from_this();
    request->SendRequest(
        [self, done](const AllLobbyInvitationsResponse& reply) {
            auto me = self.lock();
            if (!me) return;
            me->invitations_ = reply.LobbyInvitationsDto.Invitations;
            // Recomputed from the stored list at each success: three invitations give 3, and an
            // empty reply brings it back to 0.
            me->invitationsCount = int(me->invitations_.size());
            if (done) done();
        },
        [self, failed](const std::string& raw) {
            LogFailure(raw);
            // The failure is logged even when the manager is gone, but the caller's callback is
            // then left out.
            if (self.lock() && failed) failed();
        });
}

}  // namespace Features::LayerTwo::FriendlyMatch
