#pragma once
// Developer builds only: the match-logic bootstrap with the game server. It replaces the
// service locator's contents with the match's services, the game-server client of the logic
// settings and the voice service of the voice settings, and connects (ConnectToServer)
// until the client is connected.
#include <memory>
#include <string>
#include <vector>

#include "devtools/dev/DeveloperSettings.h"
#include "platform/core/Routine.h"

namespace EssentialServices::Network {
class NakamaManager;
class VivoxCoreService;
class StandInVivoxClient;
}  // namespace EssentialServices::Network
namespace BoardGame::Logic {
class CommandInvoker;
}

namespace Devtools::Dev {

class TestNakamaLogic : public Platform::RoutineHost {
public:
    explicit TestNakamaLogic(const DeveloperSettings& settings);
    ~TestNakamaLogic();
    // A frame-stepped routine: while not connected, run the prerequisites, wait 0.25 s of
    // real time and start again.
    void ConnectToServer();
    bool IsConnected() const;

    std::shared_ptr<EssentialServices::Network::NakamaManager> nakama;
    std::shared_ptr<EssentialServices::Network::StandInVivoxClient> voiceClient;
    std::shared_ptr<EssentialServices::Network::VivoxCoreService> voice;
    std::unique_ptr<BoardGame::Logic::CommandInvoker> commandInvoker;
    std::vector<std::string> permissionsRequested;
    int connectAttempts = 0;

private:
    Platform::Routine Connect();
};

}  // namespace Devtools::Dev
