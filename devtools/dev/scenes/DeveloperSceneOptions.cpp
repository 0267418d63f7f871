// Developer builds only: the developer scenes as console commands and as `pardavel devtools`
// scenes.
#include <chrono>
#include <iostream>
#include <thread>

#include "devtools/dev/DevScenes.h"
#include "devtools/dev/console/DevOptions.h"
#include "devtools/dev/scenes/DeveloperScenes.h"
#include "devtools/dev/scenes/DummyMetaUIManager.h"
#include "devtools/dev/scenes/GameServerScenes.h"
#include "net/NakamaManager.h"
#include "platform/core/Debug.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/Loop.h"
#include "platform/core/SecureRandom.h"

#include <nlohmann/json.hpp>

namespace Devtools::Dev {

// Stateless handlers for the developer console: each builds its own scene object on the stack,
// drives it from the calling thread and reports through the debug log. RunVoiceSample below calls
// VoiceSample too and picks its output out of that log, so the "[VivoxExample]" prefix has to stay
// the same in both places.
class DeveloperSceneOptions : public DevelopmentOptionsDefinition {
public:
    // Signs in to the voice stand-in, makes a room, steps the volume and leaves.
    static void VoiceSample() {
        VivoxSampleUse sample(DeveloperSettings::Load().voice);
        sample.Start();
        sample.Authenticate();
        // Signing in finishes in a callback, and "createRoom" is shown only once that callback has
        // run. The main loop is ticked at most 5 times to let it arrive, so a sign-in that never
        // answers cannot hang the command.
        for (int i = 0; i < 5 && !sample.Shown("createRoom"); ++i) Platform::Loop::Main().Tick(1.0 / 30.0);
        sample.CreateRoom();
        // "leaveRoom" appears after the new room's id has been put in the text, so once it is
        // shown the next line can log the id.
        for (int i = 0; i < 5 && !sample.Shown("leaveRoom"); ++i) Platform::Loop::Main().Tick(1.0 / 30.0);
        Platform::Debug::Log("[VivoxExample]: room " + sample.roomId->GetText());
        // One step from the starting volume of 50, so the line logged next reads 40.
        sample.AdjustVolume();
        Platform::Debug::Log("[VivoxExample]: output volume " + std::to_string(sample.outputVolume));
        sample.LeaveRoom();
    }
    static void OfflineEightAgentMatch() {
        TestMonoBehaviour driver;
        std::string error;
        // TestGame fills error on both of its failing paths, so the else branch has a reason to
        // log.
        if (driver.TestGame(&error)) Platform::Debug::Log("[TestMonoBehaviour]: the match finished");
        else Platform::Debug::LogError("[TestMonoBehaviour]: " + error);
    }
    // The driver is a temporary, so the reordered list survives only in the log line that the call
    // writes.
    static void MoveItemToFront(int fromIndex) { TestMonoBehaviour().MoveItemOfIndexToFront(fromIndex); }
    // Connects the fake game manager's client to the test game server and reports.
    static void GameServerConnect() {
        Nakama_FakeGameManager manager(DeveloperSettings::Load().testGameServer);
        // Empty means no answer yet, which keeps a refused connection (false) apart from one still
        // pending and lets the loop below stop at either answer.
        std::optional<bool> ok;
        manager.nakama->Connect([&](bool connected) { ok = connected; });
        // The steady clock keeps the 20 second limit independent of changes to the system time.
        // Each pass moves the loop on by 0.02 s but sleeps for only about 5 ms, so loop time can
        // run ahead of real time.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!ok && std::chrono::steady_clock::now() < end) {
            Platform::Loop::Main().Tick(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        Platform::Debug::Log(std::string("[Nakama_FakeGameManager]: ") + (ok.value_or(false) ? "connected" : "not connected"));
    }
};

namespace {

// Exit codes: 2 for any argument at all, 1 when the rules do not load or the match does not
// finish, 0 when it does.
int RunOfflineTestGame(const std::vector<std::string>& args, DevSceneIo& io) {
    if (!args.empty()) {
        io.err << "usage: pardavel devtools offline-test-game\n";
        return 2;
    }
    TestMonoBehaviour driver;
    std::string error;
    // The stderr sink is off only while the match runs and goes back on before the result is
    // examined, so both outcomes leave it on.
    Platform::Debug::SetStderrSink(false);
    const bool finished = driver.TestGame(&error);
    Platform::Debug::SetStderrSink(true);
    if (!finished) {
        io.err << "pardavel: devtools: " << error << "\n";
        return 1;
    }
    io.out << "the eight-agent match finished\n";
    return 0;
}

int RunMoveItem(const std::vector<std::string>& args, DevSceneIo& io) {
    // -1 stands for "no usable index". It stays when the argument count is wrong and is set again
    // when std::stoi throws, as it does for "abc" or a number too large for int.
    int index = -1;
    try {
        if (args.size() == 1) index = std::stoi(args[0]);
    } catch (const std::exception&) {
        index = -1;
    }
    TestMonoBehaviour driver;
    // The count is tested first, so the driver is not called without exactly one argument. An
    // index of -1 is then refused by the driver itself, which brings bad text and out-of-range
    // numbers to the same usage message.
    if (args.size() != 1 || !driver.MoveItemOfIndexToFront(index)) {
        io.err << "usage: pardavel devtools move-item-to-front INDEX (0 to 4)\n";
        return 2;
    }
    // For index 2 this prints ["e","q","w","r","t"].
    io.out << nlohmann::json(driver.value).dump() << "\n";
    return 0;
}

int RunVoiceSample(const std::vector<std::string>& args, DevSceneIo& io) {
    if (!args.empty()) {
        io.err << "usage: pardavel devtools vivox-sample\n";
        return 2;
    }
    // The capture has to exist before the sample runs, because the output below is read back from
    // it.
    Platform::LogCapture capture;
    Platform::Debug::SetStderrSink(false);
    DeveloperSceneOptions::VoiceSample();
    Platform::Debug::SetStderrSink(true);
    // rfind with position 0 is a prefix test: only lines that begin with the sample's tag are
    // printed, and those of the services underneath are dropped.
    for (const auto& line : capture.Lines())
        if (line.text.rfind("[VivoxExample]", 0) == 0) io.out << line.text << "\n";
    return 0;
}

// The dummy meta screen against the configured game server (or --game-server HOST:PORT).
int RunDummyMeta(const std::vector<std::string>& args, DevSceneIo& io) {
    // A copy, so --game-server replaces only host and port while the scheme and server key stay as
    // configured.
    auto server = DeveloperSettings::Load().testGameServer;
    if (args.size() == 2 && args[0] == "--game-server") {
        // The last colon splits the argument: "localhost:8000" gives host "localhost" and port
        // 8000. Without a colon the port stays 0 and is refused below.
        const size_t colon = args[1].rfind(':');
        int port = 0;
        try {
            port = colon == std::string::npos ? 0 : std::stoi(args[1].substr(colon + 1));
        } catch (const std::exception&) {
            port = 0;
        }
        if (port <= 0 || port > 65535) {
            io.err << "pardavel: devtools: --game-server takes HOST:PORT\n";
            return 2;
        }
        // A port above 0 proves that a colon was found, so the substring ends at a real position.
        server.host = args[1].substr(0, colon);
        server.port = port;
    } else if (!args.empty()) {
        io.err << "usage: pardavel devtools dummy-meta [--game-server HOST:PORT]\n";
        return 2;
    }
    // The scene's own data (its folder is the scenes'): a device id for the game-server sign-in.
    auto data = std::make_shared<Foundation::DataManager>();
    Foundation::ServiceLocator::Register(data);
    // An id already in the data is kept; a new one is made only when the field is empty.
    if (data->GetFieldOfType<Foundation::DataFields::DeviceID>().value.empty())
        data->SetValueForFieldOfType<Foundation::DataFields::DeviceID>(Platform::SecureRandom::Uuid());
    DummyMetaUIManager screen(server);
    screen.Start();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Both answers are awaited, in whichever order they come. The screen sets checked on failures
    // too, but timeSynced only on success, so a failed sign-in or time reply uses up the whole 30
    // seconds.
    while (!(screen.checked && screen.timeSynced) && std::chrono::steady_clock::now() < end) {
        Platform::Loop::Main().Tick(0.02);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The loop above does not call Update, so this call is what copies the connection status into
    // the text that is printed and compared below.
    screen.Update();
    io.out << "game server: " << screen.nakamaStatusText->GetText() << "\n"
           << "find match: " << (screen.findMatchButton->interactable ? "enabled" : "disabled") << "\n"
           << "rejoin: " << (screen.rejoinMatchButton->interactable ? "enabled" : "disabled") << "\n"
           << "server time: " << (screen.timeSynced ? "synced" : "not synced") << "\n";
    const bool connected = screen.nakamaStatusText->GetText() == "Connected";
    Foundation::ServiceLocator::Clear();
    // Success needs the connection and the answered match check. The time sync is reported but
    // does not change the exit code.
    return connected && screen.checked ? 0 : 1;
}

}  // namespace

// Makes the runners above, which are private to this file, reachable by name. It has to be called
// before a scene is looked up; the game server connection has no entry here and is offered only as
// a console option below.
void RegisterGameScenes() {
    DevScenes::Register("dummy-meta", "the dummy meta screen against the game server", RunDummyMeta);
    DevScenes::Register("offline-test-game", "eight bot agents play an offline match to its end", RunOfflineTestGame);
    DevScenes::Register("move-item-to-front", "moves an item of q w e r t to the front", RunMoveItem);
    DevScenes::Register("vivox-sample", "the voice sample over the voice stand-in", RunVoiceSample);
}

}  // namespace Devtools::Dev

// Placed outside the namespace, hence the fully qualified names. MoveItemToFront uses the _ARGS
// form because it takes a parameter, whose name is passed along.
PV_DEV_OPTIONS(DeveloperSceneOptions, Devtools::Dev::DeveloperSceneOptions,
               PV_DEV_OPTION("Developer scenes", "Voice sample", Devtools::Dev::DeveloperSceneOptions::VoiceSample),
               PV_DEV_OPTION("Developer scenes", "Offline eight-agent match",
                             Devtools::Dev::DeveloperSceneOptions::OfflineEightAgentMatch),
               PV_DEV_OPTION_ARGS("Developer scenes", "Move item to front",
                                  Devtools::Dev::DeveloperSceneOptions::MoveItemToFront, "fromIndex"),
               PV_DEV_OPTION("Developer scenes", "Game server connect",
                             Devtools::Dev::DeveloperSceneOptions::GameServerConnect))
