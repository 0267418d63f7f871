#pragma once
// One player of a match's room as the main server or the game server lists them.
#include <cstdint>
#include <string>

namespace Foundation {

struct RoomPlayerData {
    std::string profileName, avatarId, frameId, plaqueId;
    int64_t id = 0;
    std::string uuid;
    bool isHost = false;
    bool isReady = false;
};

}  // namespace Foundation
