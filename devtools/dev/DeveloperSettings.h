#pragma once
// Developer builds only: the developer configuration file (devtools/dev/assets/
// DeveloperSettings.json, or $PARDAVEL_DEV_CONFIG): the console's switch and exclusions, the
// scenes' servers and credentials (never in code, never logged), and the data folder the
// scenes run on, apart from the player's.
#include <string>
#include <vector>

namespace Devtools::Dev {

struct GameServerSettings {
    std::string scheme = "http";
    std::string host = "127.0.0.1";
    int port = 7350;
    std::string serverKey;
};

struct VoiceSettings {
    std::string server, domain, issuer, secretKey, userId;
};

// The second transport's sandbox: its fixed room and lobby and its voice server.
struct RoomSandboxSettings {
    std::string roomName = "TEST_ROOM";
    std::string lobbyName = "random_2";
    std::string voiceServerAddress = "127.0.0.1";
    int voiceServerPort = 5055;
};

struct DeveloperSettings {
    bool consoleEnabled = false;
    std::vector<std::string> excludedOptionTypes;
    VoiceSettings voice;
    GameServerSettings testGameServer, logicGameServer;
    RoomSandboxSettings roomSandbox;
    std::string dataFolder = "devscenes";  // under the data folder's parent

    static std::string DefaultFile();
    // A missing or unreadable file logs an error and gives the defaults (console off).
    static DeveloperSettings Load(const std::string& file = DefaultFile());
};

}  // namespace Devtools::Dev
