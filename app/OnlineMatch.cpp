#include "app/OnlineMatch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <thread>

#include "app/AppBootstrap.h"
#include "app/MetaSignin.h"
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
#include "meta/matchmaking/FriendlyMatchJoinFlowHandlerService.h"
#include "net/KovraMetaGameplayPort.h"
#include "net/NakamaManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "foundation/ApplicationManagerSceneController.h"
#include "foundation/BasicEventManager.h"
#include "foundation/GameEvents.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/matchmaking/MatchJoinFlowHandlerService.h"
#include "meta/matchmaking/GameplayRequestsAndResponses.h"
#include "meta/matchmaking/MatchJoinFlowPage.h"
#include "meta/matchmaking/MatchJoinRequests.h"
#include "match/engine/CommandFlow.h"
#include "match/rules/GameScenarioRetriever.h"
#include "server/MatchResultRequest.h"
#include "meta/matchmaking/MatchTypeRetrieverService.h"
#include "ui/Popup_Announcement.h"
#include "ui/Popup_Message.h"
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
using Features::LayerThree::MatchJoinFlow::MatchJoinFlowHandlerService;
using Features::LayerThree::MatchJoinFlow::MatchJoinFlowPage;
using Json = nlohmann::json;
namespace Fields = Foundation::DataFields;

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
    Client(const OnlineMatchOptions& options, std::string name, std::ostream& out, std::ostream& err)
        : options_(options), name_(std::move(name)), out_(out), err_(err), clock_(options.speed)
    {
    }
    ~Client();

    int Run();

private:
    // Ticks the loop until `done`, the run's deadline or `seconds` of real time.
    bool WaitFor(const std::function<bool()>& done, double seconds);
    bool TimedOut() const { return SteadyClock::now() > deadline_; }
    bool SignIn();
    int ChooseMatchType();
    int PlayOne();
    void JoinRoad();
    void LobbyRoad();
    void RejoinRoad();
    void FailToGameServer(const std::string& error);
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
    void FinishMatch();
    Popup_Message* TopMessage() const;
    void PrintPopup(Popup_Message* popup);

    const OnlineMatchOptions& options_;
    const std::string name_;
    std::ostream& out_;
    std::ostream& err_;
    GameClock clock_;
    SteadyClock::time_point deadline_;
    bool policyCard_ = true;
    std::optional<BoardGame::Logic::RulesAssets> assets_;
    std::shared_ptr<Foundation::DataManager> data_;
    std::shared_ptr<KovraMetaGameplayPort> port_;
    std::shared_ptr<MatchJoinFlowHandlerService> flow_;
    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> popups_;
    std::unique_ptr<MatchJoinFlowPage> page_;
    bool searching_ = false;        // the page waits for the game server's match
    bool startGameplay_ = false;    // the flow asked for the gameplay scene
    std::unique_ptr<GamePlayManager> gameplay_;
    std::unique_ptr<EssentialServices::Network::KovraGameplayEventHandler> buttonSounds_;
    Devtools::MatchTranscript transcript_;
    int commands_ = 0;
    // Set by the flow: the end of this match and its exit code.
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
    int rejoinAttempts_ = 0;
    std::string rejoinError_;
    double rejoinAt_ = -1;
    bool hosting_ = false;
    std::optional<Ending> ending_;
    bool resultStored_ = false;
};

Client::~Client()
{
    page_.reset();
    Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
}

bool Client::WaitFor(const std::function<bool()>& done, double seconds)
{
    const auto end = SteadyClock::now() + std::chrono::duration<double>(seconds);
    while (!done() && SteadyClock::now() < end && !TimedOut()) TickLoop();
    return done();
}

Popup_Message* Client::TopMessage() const { return popups_ ? dynamic_cast<Popup_Message*>(popups_->Top()) : nullptr; }

void Client::PrintPopup(Popup_Message* popup)
{
    if (!popup) return;
    if (!popup->TitleText().GetText().empty()) out_ << popup->TitleText().GetText() << "\n";
    out_ << popup->ContentText().GetText() << std::endl;
}

bool Client::SignIn()
{
    // The application's bootstrap, signed in as `pardavel meta signin` does: the layers, the
    // data manager and the port by class name; the match is built in the "Gameplay" scene.
    BootstrapOptions bootstrap;
    bootstrap.buildGameplay = [this] { BuildGameplay(); };
    std::istringstream noInput;
    std::ostringstream quiet;
    if (SignInPlayer(options_.mainServerUrl, options_.phone, bootstrap, false, noInput, quiet, err_) != 0) return false;
    data_ = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    port_ = Foundation::ServiceLocator::TryFind<KovraMetaGameplayPort>();
    flow_ = Foundation::ServiceLocator::TryFind<MatchJoinFlowHandlerService>();
    if (!data_ || !port_ || !flow_) {
        err_ << "pardavel: the application did not start\n";
        return false;
    }
    popups_ = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
    Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = popups_.get();
    if (!LoadingOverlay::Find()) Foundation::ServiceLocator::Register(std::make_shared<LoadingOverlay>());
    // The uuid stands for this player on both servers; it is no secret.
    out_ << name_ << ": signed in as " << data_->GetFieldOfType<Fields::UUID>().value << std::endl;
    return true;
}

int Client::ChooseMatchType()
{
    data_->SetValueForFieldOfType<Fields::DesiredMatchTypeName>(options_.matchType);
    auto fetch = [this] {
        bool done = false, failed = false;
        flow_->GetMatchTypes([&](int, const Features::LayerThree::MatchJoinFlow::GetMatchTypesResponseData&) { done = true; },
                             [&] { failed = true; });
        return WaitFor([&] { return done || failed; }, 60) && done;
    };
    if (!fetch()) {
        err_ << "pardavel: the match types could not be read\n";
        return 2;
    }
    std::string desired = options_.matchType;
    if (desired.empty()) {
        // The main page's choice.
        auto retriever = Foundation::ServiceLocator::TryFind<Features::LayerThree::MatchJoinFlow::MatchTypeRetrieverService>();
        try {
            if (retriever) desired = retriever->GetDefaultMatchType().Name;
        } catch (const std::exception&) {
        }
        data_->SetValueForFieldOfType<Fields::DesiredMatchTypeName>(desired);
        // Again, so that the chosen type's id and costs are the ones written.
        if (!fetch()) {
            err_ << "pardavel: the match types could not be read\n";
            return 2;
        }
    }
    auto type = flow_->LastMatchTypes() ? flow_->LastMatchTypes()->GetMatchTypeByName(desired) : std::nullopt;
    if (!type) {
        err_ << "pardavel: the main server names no match type '" << desired << "'\n";
        return 2;
    }
    data_->SetValueForFieldOfType<Fields::MatchTypeID>(type->Id);
    policyCard_ = type->RuleSet() != "nightday";
    // Matchmake only table sizes the rules can seat: a table the rule set has no board for
    // would never reach an end.
    const auto seats = flow_->MatchTypeSeatsFor(type->Id);
    if (seats.minPlayer <= 0 || seats.minPlayer > seats.maxPlayer) {
        err_ << "pardavel: match type " << type->Id << " seats " << type->MinPlayer << " to " << type->MaxPlayer << " players; "
             << SeatCountError(*assets_, policyCard_, type->MinPlayer) << "\n";
        return 2;
    }
    return 0;
}

void Client::FailToGameServer(const std::string& error)
{
    err_ << "pardavel: cannot use the game server: " << error << "\n";
    exit_ = 2;
}

void Client::JoinRoad()
{
    popups_->CloseAllPopups(0);
    bool allowed = false, refused = false;
    flow_->CheckIfCanUserCanJoinAMatch([&] { allowed = true; }, [&] { refused = true; });
    WaitFor([&] { return allowed || refused || popups_->GetPopup<Popup_Announcement>(); }, 60);
    if (auto* announcement = popups_->GetPopup<Popup_Announcement>()) {
        if (!options_.quiet) PrintPopup(announcement);
        announcement->ConfirmButton().Click();
        WaitFor([&] { return allowed || refused; }, 30);
    }
    if (refused) {
        out_ << name_ << ": not allowed to join a match\n";
        PrintPopup(TopMessage());
        exit_ = 4;
        return;
    }
    if (!allowed) {
        err_ << "pardavel: the can-join check had no answer in time\n";
        exit_ = 1;
        return;
    }
    // Signed in to the game server first: a refused key, or no server, is an error now, not a
    // long wait on the page.
    port_->SetupANewGameplaySession(false);
    bool connected = false;
    port_->Manager()->HandleNakamaActivityPrequesites([&] { connected = true; }, [this](const std::string& error) { FailToGameServer(error); });
    WaitFor([&] { return connected || exit_.has_value(); }, 60);
    if (exit_) return;
    if (!connected) return FailToGameServer("no answer");
    if (!options_.quiet) out_ << name_ << ": looking for a match" << std::endl;
    // The waiting page, headless: it asks the flow to matchmake and changes to the gameplay
    // scene once the room is known.
    page_ = std::make_unique<MatchJoinFlowPage>();
    searching_ = true;
    page_->PrepareState(nullptr);
}

void Client::LobbyRoad()
{
    popups_->CloseAllPopups(0);
    const int code = RunLobbyRoad(
        options_.lobby, name_, [this](const std::function<bool()>& done, double seconds) { return WaitFor(done, seconds); },
        [this] { return TimedOut(); }, out_, err_);
    if (code != 0) {
        PrintPopup(TopMessage());
        exit_ = code;
    }
}

void Client::RejoinRoad()
{
    if (rejoinAttempts_ >= kRejoinAttempts) {
        // The failure popup's road: back to the meta scene (the run's end), the match id kept.
        err_ << "pardavel: could not rejoin the match in " << kRejoinAttempts << " attempts: " << rejoinError_ << "\n";
        exit_ = 3;
        return;
    }
    const std::string matchId = data_->GetFieldOfType<Fields::LastMatchID>().value;
    if (!options_.quiet) out_ << name_ << ": rejoining " << matchId << "\n";
    ++rejoinAttempts_;
    bool allowed = false, refused = false;
    flow_->CheckIfCanUserCanRejoinAMatch([&] { allowed = true; }, [&] { refused = true; });
    WaitFor([&] { return allowed || refused; }, 60);
    if (!allowed) {
        if (!port_->DoesUserHaveOngoingMatchIdCached()) {
            // The main server's refusal: the match is over or this player is out of it.
            out_ << name_ << ": the match is gone\n";
            exit_ = 3;
            return;
        }
        rejoinError_ = "the main server did not answer";
        rejoinAt_ = Platform::Loop::Main().UnscaledTime() + RejoinDelay(rejoinAttempts_);
        return;
    }
    rejoinError_ = "the game data did not apply";
    flow_->PrepareTheGameplayToRejoin();
    flow_->RejoinPreviousMatch([this] { flow_->ChangeToGameplayScene(); },
                               [this] {
                                   // Not joined (the server may be coming back): the next attempt
                                   // after the back-off.
                                   // The session ends on the scene controller's road back, not
                                   // inside its own callback.
                                   rejoinError_ = "the game server did not let this player back in";
                                   backToMeta_ = false;
                               });
}

void Client::StartGameplay()
{
    startGameplay_ = false;
    searching_ = false;
    const int seated = port_->Manager()->GetPresenceManager().GetPlayersInLobbyCount();
    if (auto seatError = SeatCountError(*assets_, policyCard_, seated); !seatError.empty()) {
        err_ << "pardavel: the match cannot be played: " << seatError << "\n";
        port_->TerminateGameplaySession(true);
        exit_ = 2;
        return;
    }
    port_->Manager()->RegisterMatchResultStoredCallback([this] { resultStored_ = true; });
    // Loaded now, not at the frame's end: the match's first messages are already on their way.
    // This runs between frames, from no scene's object.
    if (!Platform::SceneManager::Load(Foundation::SceneNames{}.gameplay) || !gameplay_) {
        err_ << "pardavel: the gameplay scene did not build the match\n";
        exit_ = 2;
    }
}

void Client::BuildGameplay()
{
    gameplay_ = std::make_unique<GamePlayManager>(*assets_, policyCard_ ? MatchRuleSet::PolicyCard : MatchRuleSet::NightAndDay,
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
    // The match type's settings the flow wrote: its veto, and its role set (taken by this
    // match's set-up, kept on the model as the server's).
    gameplay_->vetoEnabled = data_->GetFieldOfType<Fields::GameMatchVetoState>().value;
    std::optional<BoardGame::Logic::RolesConfig> roleSet;
    if (auto scenarios = Foundation::ServiceLocator::TryFind<BoardGame::Logic::GameScenarioRetriever>()) roleSet = scenarios->GetGameScenario();
    gameplay_->InitializeApplicationSettings();
    gameplay_->Setup();
    if (auto* model = gameplay_->Model()) {
        if (roleSet) model->gameInformationController.serverRolesConfig = std::make_shared<BoardGame::Logic::RolesConfig>(*roleSet);
        // The leave button of a player out of the game: the main server takes him out.
        if (model->commandFlow) {
            const std::string matchId = Features::LayerThree::MatchJoinFlow::CleanMatchId(port_->GetMatchId());
            const std::string uuid = data_->GetFieldOfType<Fields::UUID>().value;
            model->commandFlow->killRequest = [matchId, uuid](std::function<void()> onSuccess,
                                                              std::function<void(const std::string&)> onFailure) {
                Features::LayerThree::GameplayTools::GameplayRequestsAndResponses::SendKillRequest(
                    matchId, uuid, std::move(onSuccess), [onFailure] {
                        if (onFailure) onFailure("the main server refused the kill request");
                    });
            };
        }
    }
    buttonSounds_ = std::make_unique<EssentialServices::Network::KovraGameplayEventHandler>();
    buttonSounds_->Start();
    if (!options_.quiet)
        out_ << name_ << ": seat " << gameplay_->Agent()->PlayerId() << " of " << gameplay_->playersCount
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
        out_ << name_ << ": the match is gone\n";
        exit_ = 3;
        return;
    }
    rejoinAt_ = Platform::Loop::Main().UnscaledTime() + RejoinDelay(rejoinAttempts_);
}

void Client::Tick()
{
    if (startGameplay_) StartGameplay();
    // The page is done once the gameplay scene is asked for; it goes between frames.
    if (page_ && !searching_) page_.reset();
    if (searching_ && !startGameplay_) {
        // The page's failure popup ("nakama": the start failed; "mw": the room was not read).
        if (auto* popup = TopMessage()) {
            out_ << name_ << ": the match could not start\n";
            PrintPopup(popup);
            popups_->CloseAllPopups(0);
            flow_->TerminateMatchJoinFlow();
            searching_ = false;
            exit_ = 3;
        }
    }
    if (rejoinAt_ >= 0 && Platform::Loop::Main().UnscaledTime() >= rejoinAt_) {
        rejoinAt_ = -1;
        RejoinRoad();
    }
    // After the end the host may move as players leave; that is no longer news.
    if (gameplay_ && !ending_ && gameplay_->IsHost() != hosting_) {
        hosting_ = gameplay_->IsHost();
        out_ << name_ << (hosting_ ? ": host" : ": not host") << std::endl;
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

void Client::FinishMatch()
{
    const bool hostAtEnd = ending_ && ending_->host;
    if (gameplay_ && gameplay_->Model()) {
        const auto& model = *gameplay_->Model();
        if (*exit_ == 0) {
            const std::string side = Devtools::MatchTranscript::SideName(model.winnerSide, policyCard_);
            out_ << name_ << (hostAtEnd ? " (host)" : "") << ": result: "
                 << (side.empty() ? std::string("no winner") : "the " + side + " win") << std::endl;
            // The profile as the match left it (the main server answers once it has the result).
            MatchResultManager results;
            bool answered = false, failed = false;
            results.SendMatchResultRequest([&] { answered = true; }, [&] { failed = true; });
            WaitFor([&] { return answered || failed; }, 30);
            if (answered)
                out_ << name_ << ": profile after the match: " << data_->GetFieldOfType<Fields::CupCount>().value << " cups"
                     << std::endl;
            else
                Platform::Debug::LogWarning("[OnlineMatch]: the profile after the match was not read");
        }
        if (!options_.finalStateFile.empty()) {
            std::ofstream file(options_.finalStateFile, std::ios::trunc);
            file << (ending_ && !ending_->finalState.empty() ? ending_->finalState : FinalState(model)) << "\n";
        }
    }
    buttonSounds_.reset();
    gameplay_.reset();
    hosting_ = false;
    page_.reset();
    searching_ = false;
    // The match is over (or given up): nothing left to rejoin.
    if (port_) port_->TerminateGameplaySession(*exit_ == 0);
    if (*exit_ == 0) Platform::SceneManager::Load(Foundation::SceneNames{}.meta);
}

int Client::PlayOne()
{
    exit_.reset();
    ending_.reset();
    backToMeta_.reset();
    resultStored_ = false;
    rejoinAttempts_ = 0;
    rejoinAt_ = -1;
    transcript_ = Devtools::MatchTranscript();
    if (int code = ChooseMatchType(); code != 0) return code;
    if (port_->DoesUserHaveOngoingMatchIdCached())
        RejoinRoad();
    else if (!options_.lobby.role.empty())
        LobbyRoad();
    else
        JoinRoad();
    while (!exit_) {
        if (TimedOut()) {
            err_ << "pardavel: no end of the match in time\n";
            exit_ = 1;
            break;
        }
        TickLoop();
        Tick();
        if (gameplay_ && gameplay_->IsMatchOver() && !ending_) BeginEnd();
        if (ending_ && !exit_) StepEnd();
    }
    FinishMatch();
    return *exit_;
}

// The process's open files and sockets (Linux; -1 where it cannot tell).
int OpenDescriptors()
{
    std::error_code error;
    int count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end; it.increment(error)) ++count;
    return error ? -1 : count - 1;  // less the iterator's own
}

int Client::Run()
{
    std::string error;
    assets_ = BoardGame::Logic::RulesAssets::Load(AssetsFolder(options_.assetsFolder), &error);
    if (!assets_) {
        err_ << "pardavel: cannot load the game configuration: " << error << "\n";
        return 2;
    }
    deadline_ = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(options_.timeoutSeconds));
    // One clock for the whole client: the UTC clock reads it, the loop ticks by it.
    Platform::UtcClock::Set([clock = clock_] { return clock.Now(); });
    Foundation::Utility::SetServerReadingFilter([clock = clock_](int64_t server) { return clock.ServerReading(server); });
    if (!SignIn()) return 2;
    // The seats a type is matched with (the bootstrap's hooks, here on this run's assets).
    flow_->supportedSeatCounts = [this](const std::string& rules) { return SupportedSeatCounts(*assets_, rules != "nightday"); };
    port_->matchTypeSeats = [flow = flow_](int id) {
        const auto seats = flow->MatchTypeSeatsFor(id);
        return EssentialServices::Network::MatchTypeSeats{seats.minPlayer, seats.maxPlayer};
    };
    flow_->changeSceneToGameplay = [this] { startGameplay_ = true; };
    if (auto friendly = Foundation::ServiceLocator::TryFind<Features::LayerTwo::FriendlyMatchJoinflow::FriendlyMatchJoinFlowHandlerService>())
        friendly->changeSceneToGameplay = [this] { startGameplay_ = true; };
    // The socket closed while matchmaking: the flow ends the search and goes back.
    flow_->changeSceneToMeta = [this] {
        if (!searching_) return;
        out_ << name_ << ": the search was cut off\n";
        searching_ = false;
        exit_ = 3;
    };
    for (int played = 0;;) {
        const int code = PlayOne();
        if (code != 0) return code;
        ++played;
        // What each match leaves behind: a service or socket a match forgets to release shows
        // as a count that grows from one match to the next.
        if (!options_.quiet)
            out_ << name_ << ": after match " << played << ": " << Foundation::ServiceLocator::Count() << " services, "
                 << OpenDescriptors() << " open descriptors" << std::endl;
        if (options_.matches != 0 && played >= options_.matches) return 0;
    }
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
    if (!(options.speed > 0 && options.speed <= 100)) {
        err << "pardavel: --speed takes a number above 0, at most 100\n";
        return 2;
    }
    if (!options.player.empty() && !options.dataFolder.empty()) {
        err << "pardavel: --player NAME or --data DIR, not both\n";
        return 2;
    }
    if (options.matches < 0) {
        err << "pardavel: --matches takes a count (0: until stopped)\n";
        return 2;
    }
    if (!options.dataFolder.empty()) Platform::SetDataFolder(options.dataFolder);
    else if (!options.player.empty()) Platform::SetDataFolder(Platform::DataFolder() / "players" / options.player);
    // How the transcript names this player: the player's name, else the folder's.
    std::string name = options.player;
    if (name.empty()) name = std::filesystem::path(Platform::DataFolder()).lexically_normal().filename().string();
    if (name.empty()) name = std::filesystem::path(Platform::DataFolder()).lexically_normal().parent_path().filename().string();
    if (name.empty()) name = "player";
    std::error_code ec;
    std::filesystem::create_directories(Platform::DataFolder(), ec);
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
        Client client(options, name, out, err);
        code = client.Run();
    }
    Platform::SceneManager::DestroyAll();
    Foundation::ServiceLocator::Clear();
    Platform::Loop::Main().Reset();
    Platform::UtcClock::UseSystem();
    Foundation::Utility::SetServerReadingFilter(nullptr);
    Platform::Debug::SetEnabled(true);
    return code;
}

}  // namespace App
