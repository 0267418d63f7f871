#include "app/OnlineMatch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <random>
#include <thread>

#include "app/AppBootstrap.h"
#include "app/GameClock.h"
#include "app/OfflineMatch.h"
#include "devtools/MatchTranscript.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "foundation/Utility.h"
#include "match/engine/GameModel.h"
#include "match/rules/MatchStatsData.h"
#include "match/rules/MatchStatsDataController.h"
#include "match/rules/RulesAssets.h"
#include "net/GamePlayManager.h"
#include "net/KovraGameplayEventHandler.h"
#include "net/KovraMetaGameplayPort.h"
#include "net/NakamaManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "foundation/ApplicationManagerSceneController.h"
#include "foundation/BasicEventManager.h"
#include "foundation/GameEvents.h"
#include "platform/core/UtcClock.h"
#include "platform/io/HttpClient.h"
#include "platform/io/PreferenceStore.h"
#include "ui/LoadingOverlay.h"

namespace App {

// The final model as a rejoin snapshot and state backup carry it (the offline match's form).
std::string FinalState(const BoardGame::Logic::GameModel& model);

namespace {

using BoardGame::Logic::MatchRuleSet;
using EssentialServices::Network::GamePlayManager;
using EssentialServices::Network::KovraMetaGameplayPort;
using EssentialServices::Network::RoomPlayerData;
using Json = nlohmann::json;
namespace Fields = Foundation::DataFields;

// A main-server path from its segments, each behind a slash, with a closing slash unless told.
std::string Route(std::initializer_list<std::string> segments, bool closingSlash = true)
{
    std::string path;
    for (const auto& segment : segments) path += "/" + segment;
    return closingSlash ? path + "/" : path;
}

constexpr double kFrameSeconds = 0.02;
constexpr double kMaxGameFrame = 0.25;

bool IsStoredCommand(int opCode) { return opCode != 32 && opCode != 39 && opCode != 43; }

// The whole rejoin road (failed joins and rejoins whose game data did not apply) is this long.
constexpr int kRejoinAttempts = 3;
// How long the host waits for the server to confirm the stored result, before its one resend
// and again after it.
constexpr double kResultAckSeconds = 5.0;
// How long a player that is not the host waits for the host to leave after the end.
constexpr double kEndWaitSeconds = 2 * kResultAckSeconds + 10.0;

using SteadyClock = std::chrono::steady_clock;

// The game-server connection's back-off, after this many rejoin attempts.
double RejoinDelay(int attempts)
{
    const EssentialServices::Network::NakamaRetryPolicy policy;
    return std::min(policy.maxDelaySeconds, policy.firstDelaySeconds * std::pow(2.0, std::max(0, attempts - 1)));
}

double SecondsSince(SteadyClock::time_point since)
{
    return std::chrono::duration<double>(SteadyClock::now() - since).count();
}

// How a client's match ended; kept outside the client so that its default member
// initialisers are usable wherever the client is defined.
struct Ending {
    SteadyClock::time_point since = SteadyClock::now();
    bool host = false;
    std::string hostUserId;
    std::string record;
    bool resent = false;
    // The match as it ended: a host change while players leave afterwards runs the new
    // host's take-over steps on that client alone, which are no part of the match.
    std::string finalState;
};

class Client {
public:
    Client(const OnlineMatchOptions& options, std::ostream& out, std::ostream& err)
        : options_(options), out_(out), err_(err), clock_(options.speed)
    {
    }

    int Run();

private:
    // One HTTP exchange with the main server, the loop ticking meanwhile.
    std::optional<Json> Call(const std::string& method, const std::string& path, const std::string& body = "");
    bool SignIn();
    bool ReadMatchType();
    void StartSession();
    void FindMatch();
    void Rejoin();
    void OnJoined(bool rejoining);
    bool FetchRoom(const std::string& cleanedId, bool join, std::vector<RoomPlayerData>& players);
    void StartGameplay();
    // The "Gameplay" scene's builder: the match from the registered port's manager and data.
    void BuildGameplay();
    void OnBackToMeta(bool wipe);
    void OnMetaAfterGameplay(bool wipe);
    void Tick();
    void TickLoop();
    // The end of the match: the host until the server confirmed its result, the others until
    // the host left; sets exit_ when done.
    void BeginEnd();
    void StepEnd();
    bool EndHostLeft() const;
    void FailToGameServer(const std::string& error);

    const OnlineMatchOptions& options_;
    std::ostream& out_;
    std::ostream& err_;
    GameClock clock_;
    Platform::HttpClient http_;
    std::string token_;
    int matchTypeId_ = 1;
    EssentialServices::Network::MatchTypeSeats seats_;
    std::optional<BoardGame::Logic::RulesAssets> assets_;
    std::shared_ptr<Foundation::DataManager> data_;
    std::shared_ptr<KovraMetaGameplayPort> port_;
    std::unique_ptr<GamePlayManager> gameplay_;
    std::unique_ptr<EssentialServices::Network::KovraGameplayEventHandler> buttonSounds_;
    Devtools::MatchTranscript transcript_;
    int commands_ = 0;
    // Set by the flow: the end of this run and its exit code.
    std::optional<int> exit_;
    std::optional<bool> backToMeta_;
    // On the way back to the meta scene (the wipe asked for), until the controller has loaded it.
    std::optional<bool> returningToMeta_;
    struct MetaLoaded : Foundation::EventListener {
        bool seen = false;
        void OnEvent(const Foundation::GameEvent& e, const void*) override {
            if (e.Is<Manager::Events::MetaSceneWasLoaded>()) seen = true;
        }
    } metaLoaded_;
    double roomPollAt_ = -1;
    bool roomRejoining_ = false;
    int rejoinAttempts_ = 0;
    std::string rejoinError_;
    double rejoinAt_ = -1;
    bool hosting_ = false;
    std::optional<Ending> ending_;
    bool resultStored_ = false;
};

std::optional<Json> Client::Call(const std::string& method, const std::string& path, const std::string& body)
{
    Platform::HttpRequest request;
    request.url = options_.mainServerUrl + path;
    request.method = method == "POST" ? Platform::HttpMethod::Post : Platform::HttpMethod::Get;
    if (method == "POST") {
        request.body = body.empty() ? "{}" : body;
        request.contentType = "application/json";
    }
    if (!token_.empty()) request.headers.push_back({"Authorization", "Bearer " + token_});
    std::optional<Platform::HttpResponse> reply;
    http_.Send(request, [&](const Platform::HttpResponse& r) { reply = r; });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!reply && std::chrono::steady_clock::now() < end) {
        Platform::Loop::Main().Tick(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!reply || !reply->IsSuccess()) {
        Platform::Debug::LogError("[OnlineMatch]: " + method + " " + path + " failed" +
                                  (reply ? ": " + std::to_string(reply->status) + " " + reply->errorText : ""));
        return std::nullopt;
    }
    Json parsed = Json::parse(reply->body, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

bool Client::SignIn()
{
    // The local main server hands out a token pair to a loopback caller.
    auto tokens = Call("POST", Route({"test", "tokens"}, false));
    if (!tokens || !tokens->is_object() || !tokens->contains("access") || !(*tokens)["access"].is_string()) {
        err_ << "pardavel: cannot sign in at " << options_.mainServerUrl << "\n";
        return false;
    }
    token_ = (*tokens)["access"].get<std::string>();
    return true;
}

bool Client::ReadMatchType()
{
    auto types = Call("GET", Route({"api", "match", "type"}));
    bool found = false;
    if (types && types->is_array())
        for (const auto& t : *types)
            if (t.is_object() && t.value("id", -1) == matchTypeId_) {
                seats_.minPlayer = t.value("min_player", 0);
                seats_.maxPlayer = t.value("max_player", 0);
                found = seats_.minPlayer > 0 && seats_.maxPlayer >= seats_.minPlayer;
            }
    if (!found) {
        err_ << "pardavel: the main server names no match type " << matchTypeId_ << "\n";
        return false;
    }
    // Matchmake only table sizes the rules can seat: a table the rule set has no board for
    // would never reach an end.
    const auto counts = SupportedSeatCounts(*assets_, options_.policyCard);
    const auto offered = seats_;
    if (!counts.empty()) {
        seats_.minPlayer = std::max(seats_.minPlayer, counts.front());
        seats_.maxPlayer = std::min(seats_.maxPlayer, counts.back());
    }
    if (counts.empty() || seats_.minPlayer > seats_.maxPlayer) {
        err_ << "pardavel: match type " << matchTypeId_ << " seats " << offered.minPlayer << " to " << offered.maxPlayer
             << " players; " << SeatCountError(*assets_, options_.policyCard, offered.minPlayer) << "\n";
        return false;
    }
    auto join = Call("GET", Route({"api", "match", "type", std::to_string(matchTypeId_), "can_join"}));
    if (!join || !join->contains("servers") || !(*join)["servers"].is_array()) {
        err_ << "pardavel: the main server does not let this player join\n";
        return false;
    }
    for (const auto& s : (*join)["servers"]) {
        if (!s.is_object() || !s.contains("type") || !s["type"].is_object() || s["type"].value("name", "") != "nakama2")
            continue;
        data_->SetValueForFieldOfType<Fields::NakamaIP>(s.value("ip", ""));
        data_->SetValueForFieldOfType<Fields::NakamaPort>(s.value("port", 0));
        if (s.contains("config") && s["config"].is_array())
            for (const auto& c : s["config"])
                if (c.is_object() && c.value("name", "") == "nakama2_client_key" && c.contains("config") &&
                    c["config"].is_object()) {
                    data_->SetValueForFieldOfType<Fields::NakamaServerKey>(c["config"].value("key", ""));
                    data_->SetValueForFieldOfType<Fields::NakamaScheme>(c["config"].value("scheme", ""));
                }
    }
    if (data_->GetFieldOfType<Fields::NakamaIP>().value.empty()) {
        err_ << "pardavel: the join reply names no game server\n";
        return false;
    }
    return true;
}

void Client::StartSession()
{
    port_->SetupANewGameplaySession(false);
    port_->Manager()->RegisterMatchResultStoredCallback([this] { resultStored_ = true; });
}

void Client::FailToGameServer(const std::string& error)
{
    err_ << "pardavel: cannot use the game server: " << error << "\n";
    exit_ = 2;
}

void Client::FindMatch()
{
    // Signed in first: a refused name or key, or no server, is an error now, not a long wait.
    port_->Manager()->HandleNakamaActivityPrequesites(
        [this] {
            if (!options_.quiet) out_ << options_.name << ": looking for a match" << std::endl;
            port_->RequestToFindMatch([this](const std::string&) { OnJoined(false); }, {});
        },
        [this](const std::string& error) { FailToGameServer(error); });
}

void Client::Rejoin()
{
    if (rejoinAttempts_ >= kRejoinAttempts) {
        // The failure popup's road: back to the meta scene (the run's end), the match id kept.
        err_ << "pardavel: could not rejoin the match in " << kRejoinAttempts << " attempts: " << rejoinError_ << "\n";
        exit_ = 3;
        return;
    }
    const std::string matchId = data_->GetFieldOfType<Fields::LastMatchID>().value;
    if (!options_.quiet) out_ << options_.name << ": rejoining " << matchId << "\n";
    ++rejoinAttempts_;
    rejoinError_ = "the game data did not apply";
    port_->RejoinPreviousMatch(matchId, [this](bool ok) {
        if (ok) return OnJoined(true);
        if (!port_->DoesUserHaveOngoingMatchIdCached()) {
            out_ << options_.name << ": the match is gone\n";
            exit_ = 3;
            return;
        }
        // Not joined (the server may be coming back): the next attempt after the back-off.
        rejoinError_ = "the game server did not let this player back in";
        backToMeta_ = false;
    });
}

bool Client::FetchRoom(const std::string& cleanedId, bool join, std::vector<RoomPlayerData>& players)
{
    std::optional<Json> reply;
    if (join) {
        Json body{{"uuid", port_->Manager()->GetThisUserUsername()}, {"profile_name", options_.name}};
        reply = Call("POST", Route({"api", "match", cleanedId, "join"}), body.dump());
    } else {
        reply = Call("GET", Route({"api", "match", cleanedId}));
    }
    if (!reply || !reply->is_object() || !reply->contains("players") || !(*reply)["players"].is_array()) return false;
    players.clear();
    for (const auto& p : (*reply)["players"]) {
        if (!p.is_object()) continue;
        RoomPlayerData r;
        r.profileName = p.value("profile_name", "");
        if (p.contains("avatar") && p["avatar"].is_object()) r.avatarId = p["avatar"].value("current", "");
        r.frameId = p.value("frame", "1");
        r.plaqueId = p.value("nameplate", "1");
        r.id = p.value("id", int64_t(0));
        r.uuid = p.value("uuid", "");
        players.push_back(std::move(r));
    }
    return true;
}

void Client::OnJoined(bool rejoining)
{
    roomRejoining_ = rejoining;
    roomPollAt_ = 0;  // polled in Tick until every seat of the table is in the room
}

void Client::StartGameplay()
{
    const int seated = port_->Manager()->GetPresenceManager().GetPlayersInLobbyCount();
    if (auto seatError = SeatCountError(*assets_, options_.policyCard, seated); !seatError.empty()) {
        err_ << "pardavel: the match cannot be played: " << seatError << "\n";
        port_->TerminateGameplaySession(true);
        exit_ = 2;
        return;
    }
    // The match id the meta game keeps for a rejoin.
    data_->SetValueForFieldOfType<Fields::LastMatchID>(port_->GetMatchId());
    // Loaded now, not at the frame's end: the match's first messages are already on their way.
    // This runs between frames, from no scene's object.
    if (!Platform::SceneManager::Load(Foundation::SceneNames{}.gameplay) || !gameplay_) {
        err_ << "pardavel: the gameplay scene did not build the match\n";
        exit_ = 2;
    }
}

void Client::BuildGameplay()
{
    gameplay_ = std::make_unique<GamePlayManager>(*assets_, options_.policyCard ? MatchRuleSet::PolicyCard
                                                                                : MatchRuleSet::NightAndDay,
                                                  port_->Manager(), port_->DataHolder());
    gameplay_->changeToMetaScene = [this](bool wipe) { backToMeta_ = wipe; };
    gameplay_->onCommand = [this](const BoardGame::Command::ICommand& command) {
        if (!IsStoredCommand(command.GetCommandOpCode())) return;
        ++commands_;
        // Playing again: a later fault starts a new rejoin road.
        if (gameplay_ && gameplay_->Model() && !gameplay_->Model()->IsInPendingMode()) rejoinAttempts_ = 0;
        if (options_.quiet) return;
        const std::string text = command.ToString();
        if (!SeatMaySee(text, gameplay_->Agent()->PlayerId())) return;
        const size_t before = transcript_.Lines().size();
        transcript_.Add(text);
        for (size_t i = before; i < transcript_.Lines().size(); ++i) out_ << transcript_.Lines()[i] << std::endl;
    };
    gameplay_->InitializeApplicationSettings();
    gameplay_->Setup();
    buttonSounds_ = std::make_unique<EssentialServices::Network::KovraGameplayEventHandler>();
    buttonSounds_->Start();
    if (!options_.quiet)
        out_ << options_.name << ": seat " << gameplay_->Agent()->PlayerId() << " of " << gameplay_->playersCount
             << (gameplay_->IsRejoining() ? " (rejoined)" : "") << "\n";
}

void Client::OnBackToMeta(bool wipe)
{
    // The scene controller's road back: the profile refresh (bounded), the session ended with
    // the match id kept unless wiped, then the meta scene; the rest waits for that scene.
    buttonSounds_.reset();
    gameplay_.reset();
    hosting_ = false;
    auto scenes = Foundation::ServiceLocator::TryFind<Foundation::ApplicationManagerSceneController>();
    auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>();
    if (!scenes || !events) {
        Platform::SceneManager::Load(Foundation::SceneNames{}.meta);
        port_->TerminateGameplaySession(wipe);
        return OnMetaAfterGameplay(wipe);
    }
    returningToMeta_ = wipe;
    metaLoaded_.seen = false;
    events->Register(&metaLoaded_);
    scenes->ChangeSceneToMetaAfterGameplaySession(wipe, false);
}

void Client::OnMetaAfterGameplay(bool wipe)
{
    // With an id kept the meta game offers the rejoin, which this bot takes.
    if (wipe || !port_->DoesUserHaveOngoingMatchIdCached()) {
        exit_ = 3;
        return;
    }
    StartSession();
    rejoinAt_ = Platform::Loop::Main().UnscaledTime() + RejoinDelay(rejoinAttempts_);
}

void Client::Tick()
{
    if (roomPollAt_ >= 0 && Platform::Loop::Main().UnscaledTime() >= roomPollAt_) {
        std::vector<RoomPlayerData> players;
        const std::string cleaned = port_->Manager()->GetMatchmaker().GetCleanedMatchID();
        const int seats = port_->Manager()->GetPresenceManager().GetPlayersInLobbyCount();
        if (FetchRoom(cleaned, true, players) && seats > 0 && int(players.size()) >= seats &&
            port_->MakeThePlayersPresentationDataReadyForGameplay(players, roomRejoining_)) {
            roomPollAt_ = -1;
            StartGameplay();
        } else {
            roomPollAt_ = Platform::Loop::Main().UnscaledTime() + 0.2 * options_.speed;
        }
    }
    if (rejoinAt_ >= 0 && Platform::Loop::Main().UnscaledTime() >= rejoinAt_) {
        rejoinAt_ = -1;
        Rejoin();
    }
    // After the end the host may move as players leave; that is no longer news.
    if (gameplay_ && !ending_ && gameplay_->IsHost() != hosting_) {
        hosting_ = gameplay_->IsHost();
        out_ << options_.name << (hosting_ ? ": host" : ": not host") << std::endl;
    }
    if (backToMeta_) {
        bool wipe = *backToMeta_;
        backToMeta_.reset();
        OnBackToMeta(wipe);
    }
    if (returningToMeta_ && metaLoaded_.seen) {
        const bool wipe = *returningToMeta_;
        returningToMeta_.reset();
        if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->UnRegister(&metaLoaded_);
        OnMetaAfterGameplay(wipe);
    }
}

void Client::TickLoop()
{
    // A frame of at most a quarter game second (a bot thinks a second or more), at least 20 ms;
    // the loop then moves by exactly the game time the clock moved.
    const double frame = std::min(kFrameSeconds * options_.speed, kMaxGameFrame);
    std::this_thread::sleep_for(std::chrono::duration<double>(frame / options_.speed));
    for (double left = clock_.TakeElapsed(); left > 0; left -= kMaxGameFrame)
        Platform::Loop::Main().Tick(std::min(left, kMaxGameFrame));
}

void Client::BeginEnd()
{
    ending_.emplace();
    ending_->host = gameplay_->IsHost();
    if (gameplay_->Model()) ending_->finalState = FinalState(*gameplay_->Model());
    auto& presences = port_->Manager()->GetPresenceManager();
    ending_->hostUserId = presences.UserIdOfHost();
    if (!ending_->host) return;
    // The record as the host sent it, for the one resend.
    BoardGame::Logic::MatchStatsData record;
    if (gameplay_->Model() && record.FromJson(gameplay_->Model()->matchStatsData)) {
        Foundation::Json json = Foundation::Json::object();
        record.ToJson(json);
        ending_->record = json.dump();
    }
}

bool Client::EndHostLeft() const
{
    using EssentialServices::Network::AgentStatus;
    for (const auto& row : port_->Manager()->GetPresenceManager().GetUserPresencesTable())
        if (row && row->GetUid() == ending_->hostUserId) return row->GetCurrentStatus() == AgentStatus::Offline;
    return true;
}

void Client::StepEnd()
{
    auto* manager = port_->Manager().get();
    if (!ending_->host) {
        // The server's end for this player: the host, done with the server, has left.
        const bool closed = manager->GetConnectionStatus() != EssentialServices::Network::NakamaConnectionStatus::Connected;
        if (EndHostLeft() || closed) {
            exit_ = 0;
        } else if (SecondsSince(ending_->since) > kEndWaitSeconds) {
            Platform::Debug::LogWarning("[OnlineMatch]: the host did not leave after the end");
            exit_ = 0;
        }
        return;
    }
    if (resultStored_ || ending_->record.empty()) {
        if (ending_->record.empty()) Platform::Debug::LogError("[OnlineMatch]: no match result to confirm");
        exit_ = 0;
        return;
    }
    if (SecondsSince(ending_->since) < kResultAckSeconds) return;
    if (!ending_->resent) {
        Platform::Debug::LogWarning("[OnlineMatch]: the match result was not confirmed; sending it again");
        manager->SendMessage_AsMatchState(BoardGame::Logic::MatchStatsDataController::MatchStatsOpCode, ending_->record);
        ending_->resent = true;
        ending_->since = SteadyClock::now();
        return;
    }
    err_ << "pardavel: the game server did not confirm the match result\n";
    exit_ = 1;
}

int Client::Run()
{
    std::string error;
    assets_ = BoardGame::Logic::RulesAssets::Load(AssetsFolder(options_.assetsFolder), &error);
    if (!assets_) {
        err_ << "pardavel: cannot load the game configuration: " << error << "\n";
        return 2;
    }
    // One clock for the whole client: the UTC clock reads it, the loop ticks by it.
    Platform::UtcClock::Set([clock = clock_] { return clock.Now(); });
    matchTypeId_ = options_.policyCard ? 1 : 2;
    // The application's bootstrap: the layers, the data manager and the port by class name; the
    // match is built in the "Gameplay" scene.
    BootstrapOptions bootstrap;
    bootstrap.mainServerUrl = options_.mainServerUrl;
    bootstrap.buildGameplay = [this] { BuildGameplay(); };
    RegisterApplication(bootstrap);
    auto settings = DefaultSettings();
    settings.switchDebugLogOff = std::getenv("PARDAVEL_LOG") == nullptr;
    auto* manager = StartApplicationManager(settings);
    data_ = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    port_ = Foundation::ServiceLocator::TryFind<KovraMetaGameplayPort>();
    if (!manager || !data_ || !port_) {
        err_ << "pardavel: the application did not start\n";
        return 2;
    }
    if (!LoadingOverlay::Find()) Foundation::ServiceLocator::Register(std::make_shared<LoadingOverlay>());
    data_->SetValueForFieldOfType<Fields::UUID>(options_.name);
    data_->SetValueForFieldOfType<Fields::MatchTypeID>(matchTypeId_);
    if (!SignIn() || !ReadMatchType()) return 2;

    port_->matchTypeSeats = [this](int) { return seats_; };
    port_->serverTimeReading = [this](int64_t server) { return clock_.ServerReading(server); };
    StartSession();
    if (port_->DoesUserHaveOngoingMatchIdCached())
        Rejoin();
    else
        FindMatch();

    const auto deadline = SteadyClock::now() + std::chrono::duration<double>(options_.timeoutSeconds);
    while (!exit_) {
        if (SteadyClock::now() > deadline) {
            err_ << "pardavel: no end of the match in time\n";
            exit_ = 1;
            break;
        }
        TickLoop();
        Tick();
        if (gameplay_ && gameplay_->IsMatchOver() && !ending_) BeginEnd();
        if (ending_ && !exit_) StepEnd();
    }
    const bool hostAtEnd = ending_ && ending_->host;
    if (gameplay_ && gameplay_->Model()) {
        const auto& model = *gameplay_->Model();
        if (*exit_ == 0) {
            const std::string side = Devtools::MatchTranscript::SideName(model.winnerSide, options_.policyCard);
            out_ << options_.name << (hostAtEnd ? " (host)" : "") << ": result: "
                 << (side.empty() ? std::string("no winner") : "the " + side + " win") << "\n";
        }
        if (!options_.finalStateFile.empty()) {
            std::ofstream file(options_.finalStateFile, std::ios::trunc);
            file << (ending_ && !ending_->finalState.empty() ? ending_->finalState : FinalState(model)) << "\n";
        }
    }
    gameplay_.reset();
    // The match is over (or given up): nothing left to rejoin.
    if (port_) port_->TerminateGameplaySession(*exit_ == 0);
    return *exit_;
}

}  // namespace

bool SeatMaySee(const std::string& commandText, int seat)
{
    const Json j = Json::parse(commandText, nullptr, false);
    if (!j.is_object()) return false;
    auto intOf = [](const Json& record, const char* key) {
        auto it = record.find(key);
        return it != record.end() && it->is_number_integer() ? it->get<int>() : -1;
    };
    switch (intOf(j, "opCode")) {
    case 28: {  // a night action
        auto action = j.find("roleActionsData");
        return action != j.end() && action->is_object() && intOf(*action, "selectorId") == seat;
    }
    case 53:  // the president's discard
        return intOf(j, "presidentId") == seat;
    default:
        return true;
    }
}

int PlayOnlineMatch(const OnlineMatchOptions& given, std::ostream& out, std::ostream& err)
{
    OnlineMatchOptions options = given;
    if (options.mainServerUrl.empty()) {
        err << "pardavel: online needs --main-server URL\n";
        return 2;
    }
    if (options.name.empty()) options.name = "bot-" + std::to_string(std::random_device{}() % 1000000);
    if (!(options.speed > 0 && options.speed <= 100)) {
        err << "pardavel: --speed takes a number above 0, at most 100\n";
        return 2;
    }
    if (!options.dataFolder.empty()) Platform::SetDataFolder(options.dataFolder);
    std::string lockError;
    const auto folderLock = Platform::DataFolderLock::Acquire(Platform::DataFolder(), &lockError);
    if (!folderLock) {
        err << "pardavel: " << lockError << "\n";
        return 2;
    }
    Platform::ResetDefaultStores();
    Platform::Debug::SetStderrSink(std::getenv("PARDAVEL_LOG") != nullptr);
    Platform::Loop::Main().Reset();
    Platform::Random::Shared().Seed(options.seed ? options.seed : std::random_device{}());
    int code;
    {
        Client client(options, out, err);
        code = client.Run();
    }
    Platform::SceneManager::DestroyAll();
    Foundation::ServiceLocator::Clear();
    Platform::Loop::Main().Reset();
    Platform::UtcClock::UseSystem();
    Platform::Debug::SetEnabled(true);
    return code;
}

}  // namespace App
