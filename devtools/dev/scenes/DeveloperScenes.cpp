/*
 * Drives three independent developer scenes: a voice screen, a log overlay and an offline match.
 * On the voice screen the buttons follow the service's callbacks, so what is shown tells which
 * step has completed: sign in first, then create or join a room, then leave. The overlay collects
 * log lines through a subscription and keeps only the tail. The match driver ticks the main loop
 * on a simulated clock until the match ends or a time limit passes. It changes the process-wide
 * loop, clock and random generator, so it must not overlap other work that uses them.
 */
#include "devtools/dev/scenes/DeveloperScenes.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "devtools/dev/console/KeyCodes.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "match/engine/CommandInvoker.h"
#include "match/engine/GameModel.h"
#include "match/engine/UserInputs.h"
#include "match/rules/RulesAssets.h"
#include "net/AIGamePlayManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Random.h"
#include "platform/core/UtcClock.h"

namespace Devtools::Dev {

namespace Net = EssentialServices::Network;

// ---- voice sample ----

namespace {

// Shown together on entering a room and hidden together on leaving. The names must match the
// widgets made in the constructor, because Show skips a name it cannot find.
constexpr const char* RoomControls[] = {"activateUserTalkAbility", "deactivateUserTalkAbility", "leaveRoom",
                                        "selectAudioDevice", "adjustVolume"};

}  // namespace

Net::VivoxClientSettings VivoxSampleUse::ClientSettings(const VoiceSettings& s) {
    using namespace std::chrono;
    // 9 days, 9 hours, 9 minutes and 9 seconds: 225 hours + 9 min + 9 s = 810549 seconds.
    const auto expiry = hours(9 * 24 + 9) + minutes(9) + seconds(9);
    return Net::VivoxClientSettings(s.userId, s.secretKey, s.server, s.domain, s.issuer,
                                    Net::VoiceChatUtilities::GenerateRandomUsernameForVoiceChat(), expiry);
}

VivoxSampleUse::VivoxSampleUse(const VoiceSettings& settings) {
    root_ = std::make_unique<Platform::Ui::Widget>("VivoxSampleUse");
    for (const char* name : {"activateUserTalkAbility", "deactivateUserTalkAbility", "leaveRoom", "joinRoom", "rejoinRoom",
                             "createRoom", "authenticate", "adjustVolume", "selectAudioDevice"})
        root_->Add<Platform::Ui::Button>(name);
    roomId = &root_->Add<Platform::Ui::Text>("roomId");
    // The widget is called "inputField", unlike the member, and Show has to be given the widget's
    // name.
    inputRoomId = &root_->Add<Platform::Ui::InputField>("inputField");
    root_->Add<Platform::Ui::Widget>("devicesDropdown");
    client = std::make_shared<Net::StandInVivoxClient>();
    permission = std::make_shared<Net::StandInMicrophonePermission>();
    service = std::make_shared<Net::VivoxCoreService>(client, permission);
    service->SetClientSettings(ClientSettings(settings));
    // Everything is hidden first, so the next line alone decides what is visible before sign-in.
    for (size_t i = 0; i < root_->ChildCount(); ++i) root_->Child(i).SetActive(false);
    Show({"authenticate", "roomId"}, true);
    roomId->SetText("");
    outputVolume = 50;
}

// Reads the control's own active flag; an unknown name counts as not shown.
bool VivoxSampleUse::Shown(const std::string& control) const {
    auto* w = root_->Find(control);
    return w && w->ActiveSelf();
}

void VivoxSampleUse::Show(const std::vector<const char*>& controls, bool on) {
    for (const char* c : controls)
        if (auto* w = root_->Find(c)) w->SetActive(on);
}

void VivoxSampleUse::Start() {
    if (!permission->ConfirmMicrophoneByUser()) Platform::Debug::LogError("[VivoxExample]: Microphone access not granted");
}

void VivoxSampleUse::Authenticate() {
    roomId->SetText("user is logging in...");
    // The buttons change only when the service calls back, so callers must keep ticking the loop
    // and look at Shown before going on. The callback holds a plain this, so the screen has to be
    // alive when the answer arrives.
    service->Authenticate([this] {
        Show({"joinRoom", "inputField", "createRoom"}, true);
        Show({"authenticate"}, false);
        roomId->SetText("");
    });
}

// Common last step of joining, rejoining and creating a room: swaps the lobby controls for the
// room controls and empties the device list, keeping the dropdown itself.
void VivoxSampleUse::InRoom() {
    Show({std::begin(RoomControls), std::end(RoomControls)}, true);
    Show({"joinRoom", "rejoinRoom", "createRoom", "inputField"}, false);
    root_->Find("devicesDropdown")->DestroyChildren();
}

void VivoxSampleUse::JoinRoom() { service->JoinRoom(inputRoomId->GetText(), false, [this] { InRoom(); }); }
void VivoxSampleUse::RejoinRoom() { service->RejoinRoom([this] { InRoom(); }); }

void VivoxSampleUse::CreateRoom() {
    service->CreateRoom([this](const std::string& id) {
        // The id is set before the controls change, so a caller that sees "leaveRoom" can already
        // read it.
        roomId->SetText(id);
        InRoom();
    });
}

// Unlike the other room steps this waits for no callback: the controls switch back as soon as the
// service call returns. It is also the first point at which "rejoinRoom" becomes visible, since
// signing in leaves it hidden.
void VivoxSampleUse::LeaveRoom() {
    service->LeaveRoom();
    Show({std::begin(RoomControls), std::end(RoomControls)}, false);
    Show({"joinRoom", "rejoinRoom", "inputField", "createRoom"}, true);
    Show({"authenticate"}, false);
}

void VivoxSampleUse::ActivateUserTalkAbility() { service->ActivateUserTalkAbility(); }
void VivoxSampleUse::DeactivateUserTalkAbility() { service->DeactivateUserTalkAbility(); }

void VivoxSampleUse::AdjustVolume() {
    // The wrap is tested on the old value: -40 still steps to -50, and only -50 is below -49 and
    // returns to 50.
    outputVolume = outputVolume < -49 ? 50 : outputVolume - 10;
    service->AdjustOutputVolume(outputVolume);
}

// ---- log overlay ----

Nakama_Logger::Nakama_Logger() {
    // Only the message text is kept; the second string and the log type are ignored.
    subscription_.Reset([this](const std::string& text, const std::string&, LogType) { Append(text); });
}

void Nakama_Logger::Append(const std::string& message) {
    myLog_ += "\n" + message;
    if (myLog_.size() <= kChars) return;
    // Sizes are in bytes. With 690 bytes held, a 30 byte message and its line break make 721, so
    // 21 are cut from the front. If byte 21 continues a UTF-8 character the cut moves on to the
    // next one, leaving slightly less than kChars.
    size_t cut = myLog_.size() - kChars;
    // Never in the middle of a character.
    while (cut < myLog_.size() && (static_cast<unsigned char>(myLog_[cut]) & 0xC0) == 0x80) ++cut;
    myLog_.erase(0, cut);
}

void Nakama_Logger::Update() {
    if (Keyboard::Current().GetKeyDown(KeyCode::Space)) doShow = !doShow;
}

// ---- offline match driver ----

TestMonoBehaviour::TestMonoBehaviour() = default;
// Defined here, where CommandInvoker and GameModel are complete types; the header only declares
// them, and unique_ptr needs the full type to delete.
TestMonoBehaviour::~TestMonoBehaviour() = default;

bool TestMonoBehaviour::StartGame(int playerCount) {
    if (playerCount < 1 || playerCount > 30) {
        Platform::Debug::LogError("[TestMonoBehaviour]: no mock match of " + std::to_string(playerCount) + " players");
        return false;
    }
    commandInvoke = std::make_unique<BoardGame::Logic::CommandInvoker>();
    // The model gets a plain pointer while the driver keeps ownership of the invoker. model_ is
    // declared after commandInvoke, so on destruction the model goes first.
    model_ = BoardGame::Logic::UserInputs::GenerateTestGameModel(playerCount, commandInvoke.get());
    return model_ != nullptr;
}

bool TestMonoBehaviour::TestGame(std::string* error, uint64_t seed) {
    std::string loadError;
#ifdef PARDAVEL_ASSETS_DIR
    // The environment variable wins over the folder set at build time, so another rules folder can
    // be used without rebuilding.
    const std::string folder = std::getenv("PARDAVEL_ASSETS") ? std::getenv("PARDAVEL_ASSETS") : PARDAVEL_ASSETS_DIR;
#else
    const std::string folder = std::getenv("PARDAVEL_ASSETS") ? std::getenv("PARDAVEL_ASSETS") : BoardGame::Logic::RulesAssets::DefaultFolder;
#endif
    auto assets = BoardGame::Logic::RulesAssets::Load(folder, &loadError);
    if (!assets) {
        if (error) *error = "cannot load the game configuration: " + loadError;
        return false;
    }
    isGameFinished = false;
    // The loop, clock and random generator are set before the manager exists, so its set-up
    // already runs on the fixed start time and the given seed.
    Platform::Loop::Main().Reset();
    Platform::UtcClock::UseSimulated(std::chrono::system_clock::time_point(std::chrono::seconds(1767139200)));
    Platform::Random::Shared().Seed(seed);
    {
        // The inner scope destroys the manager before the loop is reset and the system clock
        // returns.
        Net::AIGamePlayManager manager(*assets, BoardGame::Logic::MatchRuleSet::NightAndDay, playersCount);
        manager.InitializeApplicationSettings();
        manager.Setup();
        // The driver's own mark on the stored data, on the scene's data folder.
        if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
            data->SetValueForFieldOfType<Foundation::DataFields::ID>(std::string("0"));
        // The limit is 14400 simulated seconds, about 432000 ticks. Nothing sleeps between ticks,
        // so the match runs as fast as the machine allows.
        constexpr double Frame = 1.0 / 30.0, MaxSeconds = 4 * 3600.0;
        for (double elapsed = 0; !manager.IsFinished() && elapsed < MaxSeconds; elapsed += Frame)
            Platform::Loop::Main().Tick(Frame);
        isGameFinished = manager.IsFinished();
    }
    Platform::Loop::Main().Reset();
    Platform::UtcClock::UseSystem();
    if (!isGameFinished && error) *error = "the match did not finish";
    return isGameFinished;
}

bool TestMonoBehaviour::MoveItemOfIndexToFront(int index) {
    std::vector<std::string> items = {"q", "w", "e", "r", "t"};
    // The negative test comes first because a negative index cast to size_t would become a huge
    // number. A refused index leaves fromIndex and value as they were.
    if (index < 0 || size_t(index) >= items.size()) {
        Platform::Debug::LogError("[TestMonoBehaviour]: no item at index " + std::to_string(index));
        return false;
    }
    fromIndex = index;
    // Copied out before the erase, which would destroy the item. Index 3 turns q w e r t into r q
    // w e t.
    std::string moved = items[size_t(index)];
    items.erase(items.begin() + index);
    items.insert(items.begin(), moved);
    value = items;
    Platform::Debug::Log(nlohmann::json(value).dump());
    return true;
}

}  // namespace Devtools::Dev
