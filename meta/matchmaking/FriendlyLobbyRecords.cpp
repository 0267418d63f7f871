/*
 * Looks up entries in the friendly-lobby records and derives values from them, without keeping
 * state. The finders scan in order, take the first exact match and, apart from the coin lookup,
 * return pointers into the caller's container, so a result holds only while that container is
 * unchanged. The invitation helpers reduce a list to one entry per owner and flatten an entry into
 * row data.
 */
#include "meta/matchmaking/FriendlyLobbyRecords.h"

#include <cmath>
#include <limits>
#include <map>

#include "platform/core/Debug.h"

namespace Features::LayerTwo::FriendlyMatch {

std::optional<int> FindCoinAmountInRewardPackage(const RewardPackage& package) {
    // Later coin items are not added up: amounts 50 and 20 give 50. No coin item gives nullopt,
    // which differs from an amount of 0.
    for (const auto& item : package.Items)
        if (item.Currency.Name == "coin") return item.Amount;
    return std::nullopt;
}

const FriendlyMatchTypeResponseDto* FindFriendlyMatchTypeData(const std::vector<FriendlyMatchTypeResponseDto>& types,
                                                              std::string_view name) {
    for (const auto& type : types)
        if (type.Name == name) return &type;
    return nullptr;
}

const FriendlyMatchServer* FindFriendlyMatchServer(const std::vector<FriendlyMatchServer>& servers,
                                                   std::string_view serverName) {
    // Compares the name of the server's type, not the server's own Name.
    for (const auto& server : servers)
        if (server.ServerType.Name == serverName) return &server;
    return nullptr;
}

const ServerConfig* FindServerConfiguration(const FriendlyMatchServer& server, std::string_view configName) {
    for (const auto& config : server.Configs)
        if (config.Name == configName) return &config;
    return nullptr;
}

int FriendlyMatchShare(int entryCost, double sharedRatio) {
    // A ratio of 0 gives 0 silently; a negative, NaN or infinite one is also logged.
    if (!std::isfinite(sharedRatio) || sharedRatio <= 0) {
        if (sharedRatio != 0) Platform::Debug::LogWarning("[FriendlyMatch]: The shared ratio is not a positive number; the share is 0.");
        return 0;
    }
    // Rounds down: 100 / 3 gives 33, and 100 / 0.5 gives 200.
    const double share = std::floor(static_cast<double>(entryCost) / sharedRatio);
    // Must precede the cast, because converting an out-of-range double to int is undefined.
    if (!std::isfinite(share) || share > std::numeric_limits<int>::max() || share < std::numeric_limits<int>::min()) {
        Platform::Debug::LogWarning("[FriendlyMatch]: One share of the entry cost does not fit a number; the share is 0.");
        return 0;
    }
    return static_cast<int>(share);
}

std::vector<Invitation> FindLastInvitationsPerOwner(const std::vector<Invitation>& invitations) {
    std::vector<Invitation> kept;
    std::map<int, size_t> slotOfOwner;
    for (const auto& invitation : invitations) {
        // Owners 7, 9, 7 take slots 0 and 1, then the third entry overwrites slot 0. Latest means
        // last in the input; no time is compared.
        auto [it, first] = slotOfOwner.try_emplace(invitation.lobby.OwnerID, kept.size());
        if (first)
            kept.push_back(invitation);
        else
            kept[it->second] = invitation;
    }
    return kept;
}

AddFriendDto ToAddFriendDto(const Invitation& invitation) {
    AddFriendDto dto;
    dto.FriendName = invitation.inviter.ProfileName;
    dto.LobbyID = invitation.lobby.LobbyID;
    dto.CosmeticProfileData = {invitation.inviter.Avatar.Current, invitation.inviter.Frame, invitation.inviter.NamePlaque};
    dto.IsShared = invitation.lobby.IsCostSplit;
    // The row's id is the lobby owner's, while its name and cosmetics come from the inviter.
    dto.Id = std::to_string(invitation.lobby.OwnerID);
    dto.InvitationId = invitation.id;
    return dto;
}

}  // namespace Features::LayerTwo::FriendlyMatch
