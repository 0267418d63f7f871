/*
 * Computes what the friendly-lobby screens show from room and invitation data, as plain values and
 * texts without touching any widget. Nothing is stored between calls, so a screen recomputes after
 * each change.
 */
#include "meta/matchmaking/FriendlyLobbyScreens.h"

namespace Features::LayerTwo::FriendlyMatch {

LobbyPanelState ComputeLobbyPanel(const std::vector<RoomPlayerInfo>& playerData, bool firstTimeMakingLobby,
                                  const std::string& myUuid, int maxPlayers) {
    LobbyPanelState state;
    bool anyHost = false;
    for (const auto& player : playerData) {
        // The host is neither listed as a guest nor counted as ready.
        if (player.isHost) {
            anyHost = true;
            continue;
        }
        state.guests.push_back(player);
        if (player.isPlayerReady) ++state.readyGuests;
        // An empty own uuid matches nobody, so myReady keeps its default.
        if (!myUuid.empty() && player.uuid == myUuid) state.myReady = player.isPlayerReady;
    }
    // While the lobby is first being made, a missing host does not count as having left.
    state.ownerLeft = !firstTimeMakingLobby && !anyHost;
    // The 1 stands for the host: with maxPlayers 4, exactly 3 ready guests are needed.
    state.startInteractable = maxPlayers == state.readyGuests + 1;
    // The maximum comes first and the host counts: "4 / 2".
    state.friendsAmountText = std::to_string(maxPlayers) + " / " + std::to_string(playerData.size());
    return state;
}

InvitationRowTexts InvitationRowTextsFor(const AddFriendDto& dto, int maxPlayer) {
    InvitationRowTexts texts;
    texts.inviterDescription = "بازیکن  " + dto.FriendName + " شما را به بازی دعوت کرده است";
    texts.costAmountForAccept = dto.IsShared ? "بزن بریم" : "بزن بریم (رایگان)";
    texts.numberOfPeopleInGame = "تعداد : " + std::to_string(maxPlayer);
    texts.splitCostImage = dto.IsShared;
    return texts;
}

std::string OnlineFriendsText(int friendCount) { return "دعوت دوستان (" + std::to_string(friendCount) + ")"; }

std::string FriendlyShareText(const std::string& profileName, const std::string& trackingLink, const std::string& deepLink) {
    return "Pardavel \n بازیکن \"" + profileName +
           "\" شما رو به بازی دوستانه دعوت کرده، با استفاده از لینک زیر بازی را نصب کنید \n" + trackingLink + "\n" +
           " سپس با لینک زیر به بازی بیا و وارد بازی دوستانه شو. \n" + deepLink;
}

}  // namespace Features::LayerTwo::FriendlyMatch
