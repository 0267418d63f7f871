#pragma once
// What the friendly-lobby screens show, computed from their data: the lobby panel, one
// invitation row, the share text, the setting popup's time steps.
#include <optional>
#include <string>
#include <vector>

#include "meta/matchmaking/FriendlyLobbyRecords.h"
#include "net/lobby/CustomMatch.h"

namespace Features::LayerTwo::FriendlyMatch {

using EssentialServices::Network::RoomPlayerInfo;

inline constexpr int LobbyMaxPlayers = 8;
inline constexpr int FirstGuestRowSize = 4, SecondGuestRowSize = 3;

struct LobbyPanelState {
    std::vector<RoomPlayerInfo> guests;  // the players without isHost, in list order
    int readyGuests = 0;
    // Only with every guest place filled by a ready guest (7 in a lobby of 8).
    bool startInteractable = false;
    std::string friendsAmountText;  // "{0} / {1}": the lobby's size, then the players in it
    // Not the first showing and no player is the host: the owner has gone.
    bool ownerLeft = false;
    // The local player's own ready state, when he is one of the guests.
    std::optional<bool> myReady;
};
LobbyPanelState ComputeLobbyPanel(const std::vector<RoomPlayerInfo>& playerData, bool firstTimeMakingLobby,
                                  const std::string& myUuid, int maxPlayers = LobbyMaxPlayers);

struct InvitationRowTexts {
    std::string inviterDescription;
    std::string costAmountForAccept;
    std::string numberOfPeopleInGame;
    bool scenarioShown = false;  // the invitation names no scenario
    bool splitCostImage = false;
};
// maxPlayer: the friendly type's MaxPlayer.
InvitationRowTexts InvitationRowTextsFor(const AddFriendDto& dto, int maxPlayer);

std::string OnlineFriendsText(int friendCount);
// The invitation the owner shares: title, who invites, the install link, then the lobby link.
std::string FriendlyShareText(const std::string& profileName, const std::string& trackingLink, const std::string& deepLink);

// The setting popup's timers: 5 s steps within 20..90.
struct FriendlyMatchTimes {
    static constexpr int Step = 5, Min = 20, Max = 90;
    static constexpr int DefaultTurn = 45, DefaultChallenge = 20, DefaultDefence = 30;
    static int Up(int seconds) { return seconds + Step > Max ? seconds : seconds + Step; }
    static int Down(int seconds) { return seconds - Step < Min ? seconds : seconds - Step; }
};

}  // namespace Features::LayerTwo::FriendlyMatch
