#pragma once
// The stored id of the last unfinished match ("LastUnifinishedMatchId"), kept across
// restarts so that the player can rejoin.
#include <string>

namespace EssentialServices::Network {

class NakamaServicesUtility_PrefsKeyManager {
public:
    static void Set_LastOngoingMatchId(const std::string& matchId);
    // "" when nothing is stored.
    static std::string Get_LastOngoingMatchId();
    static void Remove_LastOngoingMatchId();
};

}  // namespace EssentialServices::Network
