/*
 * Carries names and cosmetics from a friends list over to the chat list kept by the social
 * manager's chat manager, pairing the two by id; without either manager nothing happens, and
 * conversations with no matching friend stay as they are.
 */
#include "meta/social/UpdateCacheNameAndAvatar.h"

#include <algorithm>

#include "foundation/FeatureLevelCacheScheduler.h"
#include "meta/social/SocialManager.h"

namespace Features::LayerThree::Social {

void UpdateCacheNameAndAvatar::Execute(const std::vector<Features::Social::SocialUsersDataStructure>& friends) {
    auto social = Foundation::ServiceLocator::TryFind<SocialManager>();
    if (!social || !social->GetChatManager()) return;
    auto& chats = *social->GetChatManager();
    for (auto& entry : chats.chatList) {
        // The numeric id is compared as decimal text: friend 42 matches chatId "42" but not "042".
        auto friendOf = std::find_if(friends.begin(), friends.end(),
                                     [&](const auto& f) { return std::to_string(f.profile.ID) == entry.chatId; });
        if (friendOf == friends.end()) continue;
        if (friendOf->profile.ProfileName != entry.opponnentProfileName) entry.opponnentProfileName = friendOf->profile.ProfileName;
        entry.cosmeticProfileDataModel = friendOf->profile.CosmeticProfileDataModel;
        // This call and the reload below run inside the loop over chatList, so neither may add or
        // remove its entries.
        chats.UpdateChatListCache();
        if (reloadChatList) reloadChatList();
        Foundation::FeatureLevelCacheScheduler().Remove("other_profile_cache" + std::to_string(friendOf->profile.ID));
    }
}

}  // namespace Features::LayerThree::Social
