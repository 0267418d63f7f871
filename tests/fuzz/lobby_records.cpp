// Friendly-lobby replies of the main server: lobbies, invitations, friends, match types.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "meta/matchmaking/FriendlyLobbyRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Features::LayerTwo::FriendlyMatch;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Every record type is tried on the same text, whether or not an earlier one accepted it, and
    // each starts from a fresh object.
    std::vector<Invitation> invitations;
    if (ReadReply(text, invitations)) {
        const auto rows = FindLastInvitationsPerOwner(invitations);
        // Picking rows may drop invitations but never add any: three invitations give at most
        // three rows.
        if (rows.size() > invitations.size()) __builtin_trap();
        for (const auto& row : rows) (void)ToAddFriendDto(row);
    }
    FriendlyLobbyDto lobby;
    (void)ReadReply(text, lobby);
    LastLobbyDto last;
    (void)ReadReply(text, last);
    FriendlyLobbyCreationAllowanceDto allowance;
    // The lookups run only on an accepted reply, and the configuration is sought only once the
    // server pointer is known to be non-null.
    if (ReadReply(text, allowance))
        if (const auto* server = FindFriendlyMatchServer(allowance.Servers, "nakama2"))
            (void)FindServerConfiguration(*server, "nakama2_client_key");
    std::vector<FriendlyMatchTypeResponseDto> types;
    // An amount reaches the int cast only when it lies strictly between 0 and 1e9, which fits an
    // int; anything else is shared out as 0, so 2500000000 cannot overflow the cast.
    if (ReadReply(text, types))
        if (const auto* type = FindFriendlyMatchTypeData(types, "Friendly")) {
            (void)FindCoinAmountInRewardPackage(type->WinnerPackage);
            (void)FriendlyMatchShare(static_cast<int>(type->EntryCost.Amount > 0 && type->EntryCost.Amount < 1e9 ? type->EntryCost.Amount : 0),
                                     type->SharedRatio);
        }
    std::vector<FriendData> friends;
    (void)ReadReply(text, friends);
    return 0;
}
