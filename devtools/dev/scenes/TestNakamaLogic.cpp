/*
 * Fills the process-wide service locator with what a match needs, adds a game-server client and a
 * voice service, and then keeps trying to connect. The constructor does all the registering, and
 * ConnectToServer starts a routine that starts its own successor until the client reports a
 * connection. Because the locator is shared, building a second instance takes away the services of
 * the first. The destructor stops the routines and empties the locator.
 */
#include "devtools/dev/scenes/TestNakamaLogic.h"

#include "devtools/dev/scenes/DeveloperScenes.h"
#include "foundation/BasicEventManager.h"
#include "foundation/ConfigurationManager.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "platform/core/SecureRandom.h"
#include "foundation/ServiceLocator.h"
#include "match/engine/CommandInvoker.h"
#include "match/engine/GameLogicDataManager.h"
#include "match/engine/MatchServices.h"
#include "match/engine/OfflineMessageBus.h"
#include "net/NakamaManager.h"
#include "net/voice/VoiceStandIns.h"
#include "platform/core/Debug.h"
#include "ui/LoadingOverlay.h"

namespace Devtools::Dev {

namespace Net = EssentialServices::Network;
using Foundation::ServiceLocator;

TestNakamaLogic::TestNakamaLogic(const DeveloperSettings& settings) {
    // Look-ups by type find the first registration, so a service left from earlier would win over
    // the ones added below.
    ServiceLocator::Clear();
    ServiceLocator::Init();
    // The game-server sign-in needs a device id: the scene's own data (its folder is the scenes').
    auto data = std::make_shared<Foundation::DataManager>();
    ServiceLocator::Register(data);
    // An id is made only when the data holds none; an existing one is kept, so the server sees the
    // same device again.
    if (data->GetFieldOfType<Foundation::DataFields::DeviceID>().value.empty())
        data->SetValueForFieldOfType<Foundation::DataFields::DeviceID>(Platform::SecureRandom::Uuid());
    ServiceLocator::Register(std::make_shared<Foundation::ConfigurationManager>());
    ServiceLocator::Register(std::make_shared<Foundation::BasicEventManager>());
    ServiceLocator::Register(std::make_shared<BoardGame::Logic::GameManager>());
    ServiceLocator::Register(std::make_shared<BoardGame::Logic::GameLogicDataManager>());
    ServiceLocator::Register(std::make_shared<BoardGame::Logic::GameUIDataManager>());
    ServiceLocator::Register(std::make_shared<BoardGame::Logic::CosmeticManager>());
    ServiceLocator::Register(std::make_shared<EssentialServices::Network::OfflineMessageBus>());
    ServiceLocator::Register(std::make_shared<BoardGame::Logic::MicrophoneManager>());
    ServiceLocator::Register(std::make_shared<LoadingOverlay>());
    commandInvoker = std::make_unique<BoardGame::Logic::CommandInvoker>();
    const auto& server = settings.logicGameServer;
    nakama = std::make_shared<Net::NakamaManager>(false, false);
    // The server address is set before the client is registered, so whoever finds it in the
    // locator gets it already configured.
    nakama->SetClientSettings({server.scheme, server.host, server.port, server.serverKey});
    Platform::Debug::Log("its Android");
    ServiceLocator::Register(nakama);
    // The scene registers a second microphone manager; look-ups by type find the first.
    ServiceLocator::Register(std::make_shared<BoardGame::Logic::MicrophoneManager>());
    voiceClient = std::make_shared<Net::StandInVivoxClient>();
    voice = std::make_shared<Net::VivoxCoreService>(voiceClient, std::make_shared<Net::StandInMicrophonePermission>());
    ServiceLocator::Register(voice);
    Platform::Debug::Log("vivox registered");
    voice->SetClientSettings(VivoxSampleUse::ClientSettings(settings.voice));
    Platform::Debug::Log("vivox setup");
    // This only notes the permission in a list; no system prompt is raised here.
    permissionsRequested.push_back("android.permission.RECORD_AUDIO");
}

TestNakamaLogic::~TestNakamaLogic() {
    // A waiting Connect uses this object when it resumes, so the routines must stop before the
    // members go.
    StopAllRoutines();
    ServiceLocator::Clear();
}

bool TestNakamaLogic::IsConnected() const {
    return nakama->GetConnectionStatus() == Net::NakamaConnectionStatus::Connected;
}

void TestNakamaLogic::ConnectToServer() { Platform::StartRoutine(static_cast<const Platform::RoutineHost*>(this), Connect()); }

// Makes one attempt per run. If the connection comes up 0.6 s after the start, attempts are made
// at about 0, 0.25 and 0.5 s, and the run at about 0.75 s returns at the first line with
// connectAttempts at 3.
Platform::Routine TestNakamaLogic::Connect() {
    if (IsConnected()) co_return;
    ++connectAttempts;
    // Both callbacks are empty on purpose of the flow: success or failure is read from the
    // connection status in the next run.
    nakama->HandleNakamaActivityPrequesites([] {}, [](const std::string&) {});
    co_await Platform::WaitForSecondsRealtime(0.25);
    ConnectToServer();
}

}  // namespace Devtools::Dev
