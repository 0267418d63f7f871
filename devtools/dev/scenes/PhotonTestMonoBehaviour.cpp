/*
 * Runs a sandbox client that joins a room, builds a match from the room's messages and plays it
 * over room events. Awake fills the service locator, then ConnectToPhotonServer and the start
 * button lead into the room. From there OnEvent sorts arrivals by code: below 100 is match state,
 * 100 to 199 is room control, and higher codes go no further. Room info and rejoin snapshots both
 * go to TestGame, which replaces match_ with a new controller, ports and routines. Outgoing
 * traffic leaves through RaiseEvent, while currentSender_ and seatUsers_ tie an incoming message
 * to a seat.
 */
#include "devtools/dev/scenes/PhotonTestMonoBehaviour.h"

#include <algorithm>
#include <cstdlib>

#include "devtools/dev/scenes/DeveloperScenes.h"
#include "foundation/BasicEventManager.h"
#include "foundation/ConfigurationManager.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "match/commands/MatchRules.h"
#include "match/commands/messages/OldTransportRecords.h"
#include "match/commands/nightday/NightDayMatch.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/CommandInvoker.h"
#include "match/engine/GameLogicDataManager.h"
#include "match/engine/GameplayControllers.h"
#include "match/engine/MatchServices.h"
#include "match/engine/OfflineMessageBus.h"
#include "match/engine/UserInputs.h"
#include "match/ports/ICommonPort.h"
#include "match/rules/RulesAssets.h"
#include "net/voice/VoiceChatServices.h"
#include "net/voice/VoiceStandIns.h"
#include "platform/core/Debug.h"
#include "ui/LoadingOverlay.h"

namespace Devtools::Dev {

namespace Net = EssentialServices::Network;
namespace Port = BoardGame::Kovra::Port;
using BoardGame::Logic::AgentStatus;
using BoardGame::Logic::CommandInvoker;
using BoardGame::Logic::MultipleAgentGameplayController;
using Foundation::Json;
using Foundation::JsonSerializer;
using Foundation::ServiceLocator;
using Platform::Debug;

namespace {

// Room control codes, all between 100 and 199. kAcknowledge is the one this client sends: its
// payload is the code being answered, as decimal text, so room info is answered by event 174 with
// "161".
constexpr int kRoomInfo = 161, kLoadGameScene = 163, kPlayerLeft = 164, kRejoinedPlayer = 165, kAcknowledge = 174,
              kRejoinedForOthers = 198;

// The match's transport over the room: every message is an event with the opcode as its code;
// the room takes a member's messages to the master and the master's to everybody else.
class RoomMatchStateNetworkModel : public Net::MatchStateNetworkModel {
public:
    explicit RoomMatchStateNetworkModel(std::function<void(uint8_t, const std::string&)> raise)
        : MatchStateNetworkModel(false), raise_(std::move(raise))
    {
    }
    Net::MatchType GetMatchType() const override { return Net::MatchType::Online; }
    // The list of target ids is ignored, since the room itself decides who gets an event.
    void SendToLogicalIds(int opCode, const std::string& message, const std::optional<std::vector<int>>&) override
    {
        // The bounds match the band OnEvent treats as match state. A code of 163 would reach the
        // others as a room control event and be dropped for not coming from the room, and one of
        // 300 would wrap to 44 in the cast to uint8_t.
        if (opCode < 0 || opCode >= 100) {
            Debug::LogWarning("[Photon MonoBehavior]: opcode " + std::to_string(opCode) +
                              " is no match-state event of the room; not sent");
            return;
        }
        raise_(static_cast<uint8_t>(opCode), message);
    }

private:
    std::function<void(uint8_t, const std::string&)> raise_;
};

// Parses a payload into a record, or logs the reason and returns nothing. An object payload is
// laid over the JSON of a default record before FromJson sees it: {"playerID":4} replaces that one
// key and the others keep their defaults. A payload that is no object skips this step and goes to
// FromJson unchanged.
template <typename R>
std::optional<R> Read(const std::string& payload, const char* what)
{
    R record;
    auto parsed = JsonSerializer::Parse(payload);
    // The room's payloads carry the keys they need: an absent one keeps the record's default.
    if (parsed && parsed.value->is_object()) {
        Json full = Json::object();
        R{}.ToJson(full);
        for (const auto& [key, value] : parsed.value->items()) full[key] = value;
        *parsed.value = std::move(full);
    }
    if (!parsed || !record.FromJson(*parsed.value)) {
        Debug::LogError(std::string("[Photon MonoBehavior]: ") + what + " payload dropped: " +
                        (parsed ? "not the expected record" : parsed.error));
        return std::nullopt;
    }
    return record;
}

}  // namespace

// One match of the sandbox: its controller, seat ports and per-agent routines. Replacing it
// stops its routines before anything of it goes.
struct PhotonTestMonoBehaviour::Match : Platform::RoutineHost {
    // Declared first and so destroyed last: the controller's game model is started with a raw
    // pointer to it.
    std::unique_ptr<CommandInvoker> invoker;
    std::unique_ptr<MultipleAgentGameplayController> controller;
    std::vector<std::unique_ptr<Port::ISeatPorts>> ports;
    // Not owned. It points at the network model handed to the controller, so it is valid only as
    // long as the controller lives.
    RoomMatchStateNetworkModel* network = nullptr;

    ~Match()
    {
        // The routines hold raw pointers to the controller's agents, so they stop before the
        // agents go. Ports are then detached while both sides still exist, and only after that are
        // the controller and the ports freed. The loop checks both sizes because a setup that
        // stopped early has fewer ports than agents.
        StopAllRoutines();
        if (controller)
            for (size_t i = 0; i < ports.size() && i < controller->agents.size(); ++i)
                if (ports[i]) Port::Detach(*controller->agents[i], *ports[i]);
        controller.reset();
        ports.clear();
    }
};

PhotonTestMonoBehaviour::PhotonTestMonoBehaviour(std::string roomServerUrl, RoomSandboxSettings settings,
                                                 Port::SeatPortsFactory ports)
    : serverUrl_(std::move(roomServerUrl)), settings_(std::move(settings)), portsFactory_(std::move(ports))
{
    Platform::Room::RoomCallbacks callbacks;
    callbacks.onConnectedToMaster = [this] {
        Debug::LogWarning("[Photon MonoBehavior]: Connected To Photon MAster Server");
        startButtonShown = true;
    };
    callbacks.onJoinedRoom = [this] {
        loadingTextShown = false;
        Debug::LogWarning("[Photon MonoBehavior]: Joined Room successfully ");
    };
    // Each failed join schedules another attempt, so the client keeps trying until the room takes
    // it.
    callbacks.onJoinFailed = [this](int, const std::string& message) {
        loadingTextShown = true;
        Debug::LogWarning("Failed to join/rejoin room: " + message);
        Debug::Log("Pleaseeee Wait ...");
        StartRoutine(RetryJoin());
    };
    callbacks.onPlayerEntered = [](int, const std::string& user) {
        Debug::LogWarning("[Photon MonoBehavior]: Player: " + user + " Joined Room successfully");
    };
    callbacks.onPlayerLeft = [](int) { Debug::LogWarning("[Photon MonoBehavior]: Player:  left the room"); };
    callbacks.onEvent = [this](const Platform::Room::RoomEvent& event) { OnEvent(event); };
    client_.SetCallbacks(std::move(callbacks));

    std::string error;
#ifdef PARDAVEL_ASSETS_DIR
    // The environment variable wins over the folder built into the program.
    const char* folder = std::getenv("PARDAVEL_ASSETS") ? std::getenv("PARDAVEL_ASSETS") : PARDAVEL_ASSETS_DIR;
#else
    const char* folder = std::getenv("PARDAVEL_ASSETS") ? std::getenv("PARDAVEL_ASSETS")
                                                        : BoardGame::Logic::RulesAssets::DefaultFolder;
#endif
    if (auto assets = BoardGame::Logic::RulesAssets::Load(folder, &error)) {
        // config_ and logicData_ stay null when loading fails. The object can still connect and
        // join, but TestGame then refuses to build a match, and Awake registers an empty data
        // manager in place of the loaded one.
        config_ = std::make_shared<BoardGame::Logic::GameConfig>(assets->nightAndDay);
        logicData_ = std::make_shared<BoardGame::Logic::GameLogicDataManager>();
        if (assets->logic) assets->logic->Configure(*logicData_);
    } else {
        Debug::LogError("[Photon MonoBehavior]: cannot load the game configuration: " + error);
    }
}

PhotonTestMonoBehaviour::~PhotonTestMonoBehaviour()
{
    // RetryJoin works on this object's members, so its routines stop first. The match goes next,
    // while the members its own routines read through their pointer to this object, such as
    // isGameFinished, still exist.
    StopAllRoutines();
    match_.reset();
}

void PhotonTestMonoBehaviour::Awake()
{
    // Starts from an empty locator, dropping whatever an earlier scene registered.
    ServiceLocator::Clear();
    ServiceLocator::Init();
    ServiceLocator::Register(std::make_shared<Foundation::ConfigurationManager>());
    ServiceLocator::Register(std::make_shared<Foundation::BasicEventManager>());
    ServiceLocator::Register(std::make_shared<BoardGame::Logic::GameManager>());
    // The match rules get this same instance in TestGame, so the locator and the match share one
    // set of logic data.
    ServiceLocator::Register(logicData_ ? logicData_ : std::make_shared<BoardGame::Logic::GameLogicDataManager>());
    ServiceLocator::Register(std::make_shared<BoardGame::Logic::GameUIDataManager>());
    ServiceLocator::Register(std::make_shared<BoardGame::Logic::CosmeticManager>());
    ServiceLocator::Register(std::make_shared<Net::OfflineMessageBus>());
    // The scenes' own data folder: the player's data is never touched.
    auto data = std::make_shared<Foundation::DataManager>();
    ServiceLocator::Register(data);
    ServiceLocator::Register(std::make_shared<LoadingOverlay>());
    data->SetValueForFieldOfType<Foundation::DataFields::ID>(std::string("0"));
    data->SetValueForFieldOfType<Foundation::DataFields::PhotonVoiceUrl>(settings_.voiceServerAddress);
    data->SetValueForFieldOfType<Foundation::DataFields::PhotonVoicePort>(settings_.voiceServerPort);
    ServiceLocator::Register(std::make_shared<Net::PhotonVoiceCoreService>(
        [] { return std::make_shared<Net::StandInPhotonVoiceClient>(); },
        std::make_shared<Net::StandInMicrophonePermission>()));
    ServiceLocator::Register(std::make_shared<BoardGame::Logic::MicrophoneManager>());
}

void PhotonTestMonoBehaviour::ConnectToPhotonServer()
{
    // The id used to authenticate is also the one TestGame looks for in the room info to find the
    // local seat, so the two must be the same text.
    userId = userUniqeId;
    Debug::Log("UserID " + userId);
    userFieldShown = false;
    client_.ConnectUsingSettings(serverUrl_, Platform::Room::RoomAuthValues{userId});
}

void PhotonTestMonoBehaviour::OnStartButtonPressed()
{
    startButtonShown = false;
    roomName = settings_.roomName;
    JoinRoom();
}

void PhotonTestMonoBehaviour::JoinRoom() { client_.JoinOrCreateRoom(settings_.roomName, settings_.lobbyName); }

Platform::Routine PhotonTestMonoBehaviour::RetryJoin()
{
    co_await Platform::WaitForSeconds(retryDelay);
    Debug::Log(" trying to join the room ...");
    JoinRoom();
}

void PhotonTestMonoBehaviour::RaiseEvent(uint8_t code, const std::string& payload)
{
    if (!client_.RaiseEvent(code, payload))
        Debug::LogWarning("[Photon MonoBehavior]: event " + std::to_string(code) + " not sent: not in a room");
}

void PhotonTestMonoBehaviour::RaiseEventSerialize(uint8_t code, const std::any& payload)
{
    // any_cast matches the exact type: a std::string goes out as it is and an int 7 becomes "7",
    // but a long or a string literal counts as having no JSON form and is logged.
    if (const auto* text = std::any_cast<std::string>(&payload)) return RaiseEvent(code, *text);
    if (const auto* number = std::any_cast<int>(&payload)) return RaiseEvent(code, std::to_string(*number));
    Debug::LogError("[Photon MonoBehavior]: event " + std::to_string(code) + " has a payload of no JSON form; not sent");
}

void PhotonTestMonoBehaviour::StartGame(int count)
{
    // Declared before the model that gets its raw pointer, so it outlives the model.
    auto invoker = std::make_unique<CommandInvoker>();
    auto model = BoardGame::Logic::UserInputs::GenerateTestGameModel(count, invoker.get());
    (void)model;  // the mock match is started and dropped: nothing reads it
}

void PhotonTestMonoBehaviour::LeaveLobby() { client_.LeaveRoom(); }

void PhotonTestMonoBehaviour::Rejoin() { client_.RejoinRoom(); }

bool PhotonTestMonoBehaviour::MoveItemOfIndexToFront()
{
    TestMonoBehaviour items;
    // Works on a temporary list; value keeps its old content when the index is refused.
    if (!items.MoveItemOfIndexToFront(fromIndex)) return false;
    value = items.value;
    return true;
}

void PhotonTestMonoBehaviour::SendFirstGameCommand(MultipleAgentGameplayController& controller, CommandInvoker& invoker)
{
    Debug::Log("FIRST GAME COMMAND");
    auto* agent = controller.GetAgent(0);
    if (!agent) return;
    // The invoker is attached to the model before it is marked ready, so the model already has it
    // when execution is allowed.
    agent->gameModel->SetCommandInvoker(&invoker);
    invoker.SetReadyToExecute();
}

MultipleAgentGameplayController* PhotonTestMonoBehaviour::Controller() const
{
    return match_ ? match_->controller.get() : nullptr;
}

// Goes from actor number to user id to seat, as seats are known by user and not by actor. If actor
// 5 is user "b" and seatUsers_ is {"a", "b"}, the answer is 1. An unknown actor or a user without
// a seat gives kUnknownSender.
int PhotonTestMonoBehaviour::SeatOfActor(int actor) const
{
    auto user = client_.ActorUsers().find(actor);
    if (user == client_.ActorUsers().end()) return Net::kUnknownSender;
    auto seat = std::find(seatUsers_.begin(), seatUsers_.end(), user->second);
    return seat == seatUsers_.end() ? Net::kUnknownSender : static_cast<int>(seat - seatUsers_.begin());
}

void PhotonTestMonoBehaviour::Acknowledge(int code) { RaiseEvent(kAcknowledge, std::to_string(code)); }

void PhotonTestMonoBehaviour::OnEvent(const Platform::Room::RoomEvent& event)
{
    const int code = event.code;
    Debug::Log("[Photon Event] Code => " + std::to_string(code));
    // The flag is cleared for every event and kept in a local, so it means that the previous event
    // asked for the scene; the cases below set it again where the wait goes on.
    const bool joining = isjoining;
    isjoining = false;
    const int master = client_.MasterActorNumber();
    // A client that is not the master takes match state from the master alone: with actor 1 as
    // master, code 12 from actor 3 is dropped. The master itself accepts it from any actor, since
    // members send their messages to it.
    if (code < 100 && event.sender != master && !client_.IsMasterClient()) {
        Debug::LogWarning("[Photon MonoBehavior]: match state " + std::to_string(code) + " from actor " +
                          std::to_string(event.sender) + ", not the master; dropped");
        return;
    }
    // Room control must come from sender 0, the room. Acknowledgements are exempt because the
    // players raise them.
    if (code >= 100 && code < 200 && code != kAcknowledge && event.sender != 0) {
        Debug::LogWarning("[Photon MonoBehavior]: room event " + std::to_string(code) + " from actor " +
                          std::to_string(event.sender) + ", not the room; dropped");
        return;
    }
    switch (code) {
        case kRoomInfo: TestGame(event.payload, false); break;
        case kLoadGameScene:
            isjoining = true;
            Acknowledge(kLoadGameScene);
            break;
        case kPlayerLeft:
            // Returns early on purpose: while the scene is awaited the departure is neither
            // applied nor acknowledged, and the callbacks below are not told.
            if (joining) {
                isjoining = true;  // still waiting for the scene
                Debug::Log("isjoining:" + std::string("True"));
                return;
            }
            PlayerLeft(event.payload);
            break;
        case kRejoinedPlayer: Rejoined(event.payload); break;
        case kRejoinedForOthers: RejoinedForOthers(event.payload); break;
        default: break;
    }
    if (code >= 200) return;
    // Set before the callbacks, which receive just code and text; the handler TestGame registers
    // reads it to find the sender's seat.
    currentSender_ = event.sender;
    if (code < 100) {
        if (!onMatchStateReceived) return;
        onMatchStateReceived(code, event.payload);
    } else if (onSpecificOpcodesReceived) {
        onSpecificOpcodesReceived(code, event.payload);
    }
}

void PhotonTestMonoBehaviour::TestGame(const std::string& payload, bool rejoining)
{
    Debug::LogWarning("RAW RoomInfo Command: " + payload);
    std::vector<std::string> users;
    int seat = -1;
    if (rejoining) {
        auto data = Read<BoardGame::Command::RejoinCommandData>(payload, "rejoin");
        if (!data) return;
        for (const auto& p : data->playersData) users.push_back(p.uuid);
        seat = data->playerId;
        // The seat is checked against the number of seats in the snapshot, not the number of
        // player records.
        if (seat < 0 || seat >= static_cast<int>(data->players.size())) {
            Debug::LogError("[Photon MonoBehavior]: the rejoin snapshot does not seat player " + std::to_string(seat));
            return;
        }
        // Makes the list as long as the table: missing player records become empty names and
        // surplus ones are cut off.
        users.resize(data->players.size());
    } else {
        auto info = Read<BoardGame::Command::RoomPlayersInfoCommandData>(payload, "room info");
        if (!info) return;
        // Seats are filled by lobby id, not by list order, and a seat nobody claims stays empty.
        // With three players the ids must lie in 0 to 2, so an id of 3 abandons the setup before
        // the running match is touched.
        users.assign(info->userModels.size(), std::string());
        for (const auto& presence : info->userModels) {
            if (presence.lobbyId < 0 || presence.lobbyId >= static_cast<int>(users.size())) {
                Debug::LogError("[Photon MonoBehavior]: room info with lobby id " + std::to_string(presence.lobbyId) +
                                " outside the table; nothing set up");
                return;
            }
            users[static_cast<size_t>(presence.lobbyId)] = presence.userId;
        }
        auto mine = std::find_if(info->userModels.begin(), info->userModels.end(),
                                 [this](const auto& p) { return p.userId == userId; });
        if (mine == info->userModels.end()) {
            Debug::LogError("[Photon MonoBehavior]: no player with user id \"" + userId + "\" in the room info; nothing set up");
            return;
        }
        seat = mine->lobbyId;
    }
    if (!config_) {
        Debug::LogError("[Photon MonoBehavior]: no game configuration; nothing set up");
        return;
    }
    // A second room info replaces the match: the first one's routines stop first.
    match_.reset();
    // The old pointer led into the match just destroyed.
    gameModel = nullptr;
    // Must be false before the new routines start, as they run only while it is.
    isGameFinished = false;
    playerId = seat;
    playerCount = static_cast<int>(users.size());
    // A rejoin keeps the seating already known when the table has the same size; a room info, or a
    // table of another size, replaces it. SeatOfActor depends on this list, so it is settled
    // before the host seat is worked out below.
    if (!rejoining || seatUsers_.size() != users.size()) seatUsers_ = users;

    auto match = std::make_unique<Match>();
    match->invoker = std::make_unique<CommandInvoker>();
    Match* raw = match.get();
    // This hook is static and shared by all controllers, so it is set just for the construction
    // below and cleared right after. Left in place, it would hand a later controller a lambda
    // holding a pointer to this match. It also records the model in raw->network, which is how
    // incoming messages find it.
    MultipleAgentGameplayController::onlineNetworkModelFactory = [this, raw](int id) {
        auto model = std::make_unique<RoomMatchStateNetworkModel>(
            [this](uint8_t code, const std::string& text) { RaiseEvent(code, text); });
        model->SetLocalLogicalId(id);
        raw->network = model.get();
        return std::unique_ptr<Net::MatchStateNetworkModel>(std::move(model));
    };
    match->controller = std::make_unique<MultipleAgentGameplayController>(
        playerCount, playerId, rejoining ? AgentStatus::Rejoined : AgentStatus::Joined);
    MultipleAgentGameplayController::onlineNetworkModelFactory = nullptr;
    auto* agent = match->controller->GetAgent(0);
    const int masterSeat = SeatOfActor(client_.MasterActorNumber());
    // When the master's seat cannot be told, seat 0 is taken as host.
    agent->network->SetHostLogicalId(masterSeat < 0 ? 0 : masterSeat);
    agent->gameModel->playerController->isBot = true;

    BoardGame::Logic::MatchRulesSettings rules;
    rules.ruleSet = BoardGame::Logic::MatchRuleSet::NightAndDay;
    rules.logicData = logicData_;
    rules.gameConfig = config_;
    for (int i = 0; i < playerCount; ++i) {
        BoardGame::Logic::PlayerData player;
        player.playerName = seatUsers_.size() > size_t(i) ? seatUsers_[size_t(i)] : "seat " + std::to_string(i + 1);
        player.userId = i;
        player.uuid = player.playerName;
        rules.players.push_back(player);
        BoardGame::Logic::UserSmallData user;
        user.uuid = player.uuid;
        user.username = player.playerName;
        rules.users.push_back(user);
    }
    agent->gameModel->AdoptRules(BoardGame::Logic::MakeMatchRules(*agent->gameModel, rules));
    gameModel = agent->gameModel.get();
    // Events the model raises take the same way out as the network model's messages, after being
    // turned into text.
    gameModel->onOutgoingEvent = [this](uint8_t code, const std::any& payload) { RaiseEventSerialize(code, payload); };
    gameModel->commandManager.onExecuted = [this](const BoardGame::Command::ICommand& command) {
        if (onCommand) onCommand(command);
    };

    // The seat's ports through the seam, then the router's host callbacks on the common port.
    for (auto& owned : match->controller->agents) {
        auto* each = owned.get();
        Port::SeatPortsRequest request;
        request.seat = each->PlayerId();
        request.localPlayer = true;
        auto ports = portsFactory_ ? portsFactory_(request) : nullptr;
        if (!ports) {
            Debug::LogError("[Photon MonoBehavior]: no ports for seat " + std::to_string(request.seat));
            return;
        }
        Port::Attach(*each, *ports);
        match->ports.push_back(std::move(ports));
    }
    // Looks at match_ when a message arrives instead of holding the match being built, so it
    // follows a later replacement. Until match_ is assigned at the end of the setup, messages are
    // not dispatched.
    RegisterMatchStateReceivedCallback([this](int code, const std::string& text) {
        if (match_ && match_->network) match_->network->DispatchReceivedMessage(code, text, SeatOfActor(currentSender_));
    });

    gameModel->StartMatch(match->invoker.get(), [this] { SetGameFinish(); });
    for (auto& each : match->controller->agents) {
        auto* one = each.get();
        // The lambda captures nothing and takes its pointers as parameters on purpose. Parameters
        // are copied into the coroutine's frame, whereas captures would live in the temporary
        // lambda, which is gone by the time the routine resumes on the next frame.
        match->StartRoutine([](PhotonTestMonoBehaviour* self, BoardGame::Logic::SingleAgentGameplayController* a)
                                -> Platform::Routine {
            while (!self->isGameFinished) {
                a->GetCommandManager().HandleCommands();
                co_await Platform::NextFrame{};
            }
        }(this, one));
    }
    // The match is published once it is complete; moving the unique_ptr leaves the Match at the
    // same address, so raw in the network callback stays valid.
    match_ = std::move(match);
    ++matchesBuilt;
    // A rejoin is not answered here, because Rejoined still has the snapshot to apply and sends
    // its own acknowledgement.
    if (!rejoining) Acknowledge(kRoomInfo);
}

// Builds the match through TestGame first, then lays the snapshot's players, roles, speakers and
// spectators over it. An unreadable snapshot, or one that did not lead to the right seat, ends
// without an acknowledgement.
void PhotonTestMonoBehaviour::Rejoined(const std::string& payload)
{
    Debug::LogWarning("[Photon MonoBehavior]: Received: RejoinedPlayer");
    auto data = Read<BoardGame::Command::RejoinCommandData>(payload, "rejoin");
    if (!data) return;
    TestGame(payload, true);
    if (!gameModel || playerId != data->playerId) return;
    auto& players = *gameModel->playerController;
    players.localPlayerId = playerId;
    auto* match = BoardGame::Logic::NightDayMatch::Of(*gameModel);
    gameModel->SetPlayers(data->playersData);
    if (match && config_) {
        std::vector<BoardGame::Logic::RoleCardEntry> cards;
        // The cards come from the configured role list for this number of players and not from the
        // snapshot, which supplies the roles already dealt.
        if (const auto* list = config_->GetSuitableRoles(gameModel->playerCount))
            for (const auto& entry : list->GetRoles()) cards.push_back({entry.GetRole(), entry.GetCount()});
        if (!cards.empty()) gameModel->roleSelector->Setup(cards);
        if (!data->playerRoles.empty() && !match->logic->ApplyRoles(data->playerRoles))
            Debug::LogError("[Photon MonoBehavior]: the rejoin snapshot's roles do not fit the table");
    }
    gameModel->commandFlow->JoinVoiceRoom(data->roomId);
    gameModel->isNight = false;
    // The first entry of the snapshot's list becomes the first speaker: {4, 1} gives player 4. An
    // empty list leaves the model's own value.
    if (!data->whoCanSpeak.empty()) gameModel->commandFlow->firstSpeakerId = data->whoCanSpeak.front();
    else Debug::LogError("[Photon MonoBehavior]: the rejoin snapshot names no speaker");
    players.speakers = data->whoCanSpeak;
    // Spectators are shown as players who have left.
    if (!data->spectatorsId.empty()) {
        Debug::Log("Setting spectatorsId");
        if (gameModel->commonPort)
            for (int id : data->spectatorsId) gameModel->commonPort->SetPlayerLeft(id, true);
    }
    Debug::Log("Player is joining");
    // Sent last, after the snapshot has been applied.
    Acknowledge(kRejoinedPlayer);
}

void PhotonTestMonoBehaviour::PlayerLeft(const std::string& payload)
{
    Debug::Log("[Photon MonoBehavior]: Received: PlayerLeftData");
    auto data = Read<BoardGame::Command::PlayerLeftData>(payload, "player left");
    if (!data) return;
    // An id of -1 names no player. Such a message, or one that comes before there is a match,
    // changes nothing but is still acknowledged; an unreadable payload is not.
    if (gameModel && data->playerID != -1) {
        Debug::Log("Player Left");
        if (gameModel->commonPort) gameModel->commonPort->SetPlayerLeft(data->playerID, true);
        if (match_ && match_->network) match_->network->NotifyLeaveForClient(data->playerID);
    } else {
        Debug::Log("game model is empty or player id is -1");
    }
    Debug::Log(std::string("is game model filled: ") + (gameModel ? "True" : "False"));
    Debug::Log("player Id: " + std::to_string(data->playerID));
    Acknowledge(kPlayerLeft);
}

void PhotonTestMonoBehaviour::RejoinedForOthers(const std::string& payload)
{
    Debug::LogWarning("[Photon MonoBehavior]: Received: RejoinedPlayer");
    auto data = Read<BoardGame::Command::RejoinPlayerInfoData>(payload, "rejoined player");
    if (!data) return;
    Debug::Log("actorNumber " + std::to_string(client_.LocalActorNumber()));
    Debug::Log("myCmdData.actorNumber  " + std::to_string(data->actorNumber));
    // The room's notice about a returning player also reaches that player, who just acknowledges
    // it. The others go on below to undo the left mark and tell their network model, and send no
    // acknowledgement.
    if (data->actorNumber == client_.LocalActorNumber()) {
        Debug::Log("a Player is joining");
        Acknowledge(kRejoinedForOthers);
        return;
    }
    if (!gameModel) return;
    if (gameModel->commonPort) gameModel->commonPort->SetPlayerLeft(data->playerId, false);
    if (!match_ || !match_->network) return;
    match_->network->NotifyRejoinForClient(data->playerId);
    // The host serves the seat its state, as it does on a rejoin request.
    if (client_.IsMasterClient())
        match_->network->HandleSessionControlOpcode(199, std::to_string(data->playerId), true);
}

}  // namespace Devtools::Dev
