// Developer builds only: the developer scenes as console commands and as `pardavel devtools`
// scenes.
#include <iostream>

#include "devtools/dev/DevScenes.h"
#include "devtools/dev/console/DevOptions.h"
#include "devtools/dev/scenes/DeveloperScenes.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"

#include <nlohmann/json.hpp>

namespace Devtools::Dev {

class DeveloperSceneOptions : public DevelopmentOptionsDefinition {
public:
    // Signs in to the voice stand-in, makes a room, steps the volume and leaves.
    static void VoiceSample() {
        VivoxSampleUse sample(DeveloperSettings::Load().voice);
        sample.Start();
        sample.Authenticate();
        for (int i = 0; i < 5 && !sample.Shown("createRoom"); ++i) Platform::Loop::Main().Tick(1.0 / 30.0);
        sample.CreateRoom();
        for (int i = 0; i < 5 && !sample.Shown("leaveRoom"); ++i) Platform::Loop::Main().Tick(1.0 / 30.0);
        Platform::Debug::Log("[VivoxExample]: room " + sample.roomId->GetText());
        sample.AdjustVolume();
        Platform::Debug::Log("[VivoxExample]: output volume " + std::to_string(sample.outputVolume));
        sample.LeaveRoom();
    }
    static void OfflineEightAgentMatch() {
        TestMonoBehaviour driver;
        std::string error;
        if (driver.TestGame(&error)) Platform::Debug::Log("[TestMonoBehaviour]: the match finished");
        else Platform::Debug::LogError("[TestMonoBehaviour]: " + error);
    }
    static void MoveItemToFront(int fromIndex) { TestMonoBehaviour().MoveItemOfIndexToFront(fromIndex); }
};

namespace {

int RunOfflineTestGame(const std::vector<std::string>& args, DevSceneIo& io) {
    if (!args.empty()) {
        io.err << "usage: pardavel devtools offline-test-game\n";
        return 2;
    }
    TestMonoBehaviour driver;
    std::string error;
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
    int index = -1;
    try {
        if (args.size() == 1) index = std::stoi(args[0]);
    } catch (const std::exception&) {
        index = -1;
    }
    TestMonoBehaviour driver;
    if (args.size() != 1 || !driver.MoveItemOfIndexToFront(index)) {
        io.err << "usage: pardavel devtools move-item-to-front INDEX (0 to 4)\n";
        return 2;
    }
    io.out << nlohmann::json(driver.value).dump() << "\n";
    return 0;
}

int RunVoiceSample(const std::vector<std::string>& args, DevSceneIo& io) {
    if (!args.empty()) {
        io.err << "usage: pardavel devtools vivox-sample\n";
        return 2;
    }
    Platform::LogCapture capture;
    Platform::Debug::SetStderrSink(false);
    DeveloperSceneOptions::VoiceSample();
    Platform::Debug::SetStderrSink(true);
    for (const auto& line : capture.Lines())
        if (line.text.rfind("[VivoxExample]", 0) == 0) io.out << line.text << "\n";
    return 0;
}

}  // namespace

void RegisterGameScenes() {
    DevScenes::Register("offline-test-game", "eight bot agents play an offline match to its end", RunOfflineTestGame);
    DevScenes::Register("move-item-to-front", "moves an item of q w e r t to the front", RunMoveItem);
    DevScenes::Register("vivox-sample", "the voice sample over the voice stand-in", RunVoiceSample);
}

}  // namespace Devtools::Dev

PV_DEV_OPTIONS(DeveloperSceneOptions, Devtools::Dev::DeveloperSceneOptions,
               PV_DEV_OPTION("Developer scenes", "Voice sample", Devtools::Dev::DeveloperSceneOptions::VoiceSample),
               PV_DEV_OPTION("Developer scenes", "Offline eight-agent match",
                             Devtools::Dev::DeveloperSceneOptions::OfflineEightAgentMatch),
               PV_DEV_OPTION_ARGS("Developer scenes", "Move item to front",
                                  Devtools::Dev::DeveloperSceneOptions::MoveItemToFront, "fromIndex"))
