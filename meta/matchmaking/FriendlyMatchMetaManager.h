#pragma once
// The player's friend list and pending lobby invitations, for the friendly-lobby screens.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/ServiceLocator.h"
#include "meta/matchmaking/FriendlyLobbyRecords.h"

namespace Features::LayerTwo::FriendlyMatch {

class FriendlyMatchMetaManager : public Foundation::IService, public std::enable_shared_from_this<FriendlyMatchMetaManager> {
public:
    using Action = std::function<void()>;

    // `done` after a successful fetch. A failure is logged, keeps the last list and calls
    // `failed` (when given) so that a caller's wait, and its overlay, can end.
    void SendRequest(Action done, Action failed = {});
    void GetAllInvitationItemsRequest(Action done, Action failed = {});

    // None before the first successful fetch.
    const std::optional<std::vector<FriendData>>& GetAllFriends() const { return _responseData; }
    int InvitationsCount() const { return invitationsCount; }
    const std::vector<Invitation>& LastInvitations() const { return invitations_; }

    // Held for the screens that subscribe and raise them.
    std::vector<Action> OnUpdateFriend, OnRemoveFriend, OnUpdateInviteBadge;
    static void Raise(const std::vector<Action>& actions);

private:
    std::optional<std::vector<FriendData>> _responseData;
    int invitationsCount = 0;
    std::vector<Invitation> invitations_;
};

class FriendlyMatchMetaManager_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override { RegisterService(std::make_shared<FriendlyMatchMetaManager>(), "FriendlyMatchMetaManager"); }
};

}  // namespace Features::LayerTwo::FriendlyMatch
