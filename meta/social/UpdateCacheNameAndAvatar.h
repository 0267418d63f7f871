#pragma once
// Refreshes the chat list's cached names and cosmetics from a freshly fetched friends list
// (the friends tab hands it over after each rebuild). Every conversation with a matching friend
// counts as changed, since the fetched cosmetics are new records each time: the list is
// stored, the page's chat list reloads and that friend's profile cache is dropped.
#include <functional>
#include <vector>

#include "meta/social/SocialServerManager.h"
#include "platform/core/GameObject.h"

namespace Features::LayerThree::Social {

class UpdateCacheNameAndAvatar : public Platform::Component {
public:
    void Execute(const std::vector<Features::Social::SocialUsersDataStructure>& friends);
    // Reloads the social page's chat list; the page sets it.
    std::function<void()> reloadChatList;
};

}  // namespace Features::LayerThree::Social
