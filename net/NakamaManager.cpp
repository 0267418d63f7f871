/*
 * Owns the connection to the game server: it signs in, opens the socket, retries with growing
 * delays and routes received match data by opcode range to listener lists and callbacks. Sends and
 * server calls go through HandleNakamaActivityPrequesites, which runs them at once when connected
 * or connects first. Work that must outlast a call is held in connectWaiters or in scheduled,
 * which Tick empties on the main loop's frames. Asynchronous replies commonly hold a weak pointer
 * to alive, so that they stop once the manager is destroyed. A socket closed during a match blocks
 * automatic reconnects until a direct Connect succeeds.
 */
#include "net/NakamaManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/DataManager.h"
#include "foundation/PrefsKeyManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Random.h"
#include "platform/core/SecureRandom.h"
#include "platform/io/PreferenceStore.h"

namespace EssentialServices::Network {

using Platform::Debug;
using Platform::Result;
namespace Fields = Foundation::DataFields;

namespace {

// AuthenticateUser writes the tokens under these two keys and KillTheSession deletes them, so both
// must keep using the same names.
constexpr const char* kSessionTokenKey = "nakama_session_token";
constexpr const char* kRefreshTokenKey = "nakama_refresh_token";
constexpr double kSocketConnectTimeout = 30.0;
// Lies outside the opcode ranges routed in OnReceivedMatchState, so it has a branch of its own
// there.
constexpr int64_t kOpMatchResultStored = 6970;

std::shared_ptr<Foundation::DataManager> Data() { return Foundation::ServiceLocator::TryFind<Foundation::DataManager>(); }

// Removes every square bracket, so that a reply such as [{"is_alive":true}] can be read as the
// object inside it. Brackets within strings or nested arrays would go too.
std::string StripBrackets(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '[' || c == ']'; }), text.end());
    return text;
}

}  // namespace

NakamaManager::NakamaManager(bool isFriendly, bool registerServices) : isFriendly(isFriendly)
{
    matchmaker = std::make_shared<NakamaMatchmaker>(*this);
    presenceManager = std::make_shared<NakamaMatchPresenceManager>(isFriendly);
    // The presence manager asks through these functions whenever it needs the values, so it gets
    // an empty id and name before sign-in and those of the current session afterwards.
    presenceManager->thisUserUid = [this] { return GetThisUserUID(); };
    presenceManager->thisUserBaseName = [this] { return GetThisUserUsername(); };
    presenceManager->isMatchRunning = [this] { return matchmaker->GetMatchmakingStatus() == NakamaMatchmakingStatus::Done; };
    if (registerServices) {
        Foundation::ServiceLocator::Register(matchmaker);
        Foundation::ServiceLocator::Register(presenceManager);
        registeredServices = true;
    }
    matchPresencesUpdatedCallback = [pm = presenceManager.get()](const std::string& text) { pm->NakamaMatchPresenceUpdateCallback(text); };
    // Tick is what runs the delayed actions; without this hook neither a connect retry nor a timer
    // would fire.
    frameHook = Platform::Loop::Main().AddFrameHook([this] { Tick(); });
    Debug::Log("[NakamaManager]: Initialized the Nakama manager... Registered the matchmaker and match presence manager.");
}

NakamaManager::~NakamaManager()
{
    *alive = false;
    // The hook captures this, so it has to be gone before the object is.
    Platform::Loop::Main().RemoveFrameHook(frameHook);
    // Only a manager that registered its services takes them out again, and it does so by
    // instance, naming its own two objects.
    if (registeredServices) {
        Foundation::ServiceLocator::UnRegisterInstance(matchmaker.get());
        Foundation::ServiceLocator::UnRegisterInstance(presenceManager.get());
    }
    // The client's callbacks reach other members through this, so the client is released here,
    // while those members still exist.
    client.reset();
}

void NakamaManager::SetCredentials(const NakamaCredentialSettings& credentials)
{
    credentialSettings = credentials;
    credentialSettingsWasSet = true;
}

void NakamaManager::HandleNakamaNetworkConnectionAnalytics(const std::string& point, const std::string& status)
{
    if (analyticsHook) analyticsHook(point, status);
}

// The upper bound is exclusive: (5, 8) gives 5 to 7 characters. This shared generator serves user
// names; the device secret comes from SecureRandom instead.
std::string NakamaManager::GetRandomString(int minLength, int maxLengthExclusive)
{
    static const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    auto& random = Platform::Random::Shared();
    int length = random.Range(minLength, maxLengthExclusive);
    std::string out;
    for (int i = 0; i < length; ++i) out += alphabet[size_t(random.Range(0, int(alphabet.size())))];
    return out;
}

// Puts "___" between the base name and a random suffix, and GetThisUserUsername cuts the name
// there again: "ana" may become "ana___x7k2p" and is shown as "ana". Without a set name, one
// random text stands on both sides. Each call makes a new name and overwrites the one kept in the
// preferences.
std::string NakamaManager::GetUsernameToAuthenticate()
{
    std::string name;
    if (credentialSettingsWasSet && !credentialSettings.username.empty()) {
        Debug::Log("[NakamaManager]: Username set from before.");
        name = credentialSettings.username + "___" + GetRandomString(5, 8);
    } else {
        Debug::Log("[NakamaManager]: Username was not set. Will choose a random one.");
        std::string r = GetRandomString(4, 8);
        name = r + "___" + r;
    }
    Foundation::PrefsKeyManager::SetString(Foundation::PrefsKeyManager::NakamaUsername, name);
    return name;
}

// Returns an empty string when there is no data manager, which AuthenticateUser reports as a
// failure instead of signing in.
std::string NakamaManager::GetDeviceIdToAuthenticate()
{
    auto data = Data();
    if (!data) return "";
    auto& device = data->GetFieldOfType<Fields::DeviceID>();
    // An empty value and "n/a" both count as not yet set.
    if (device.value.empty() || device.value == "n/a") {
        // One secret per data folder, kept so that every later sign-in finds the same account;
        // names are public, so only this part keeps another process out of the account.
        data->SetValueForFieldOfType<Fields::DeviceID>(Platform::SecureRandom::Hex(16));
    }
    // The id joins the stored secret and the UUID field, so a change in either part gives a
    // different device id.
    return device.value + "_" + data->GetFieldOfType<Fields::UUID>().value;
}

// Looks in the client settings first, then in the data manager, then in the environment. An empty
// value counts as not set and lets the next source decide; if none has a key, the result is
// nullopt and Connect fails before it creates a client.
std::optional<std::string> NakamaManager::ResolveServerKey() const
{
    if (!clientSettings.serverKey.empty()) return clientSettings.serverKey;
    if (auto data = Data()) {
        const auto& key = data->GetFieldOfType<Fields::NakamaServerKey>().value;
        if (!key.empty()) return key;
    }
    if (const char* env = std::getenv("PARDAVEL_GAMESERVER_KEY"); env && *env) return std::string(env);
    return std::nullopt;
}

void NakamaManager::AuthenticateUser(std::function<void(bool, const std::string&)> done)
{
    if (!client) return done(false, "no client");
    std::string username = GetUsernameToAuthenticate();
    // A provider, when set, replaces the stored device id entirely, and its result may not be
    // empty either.
    std::string deviceId = deviceIdProvider ? deviceIdProvider() : GetDeviceIdToAuthenticate();
    if (deviceId.empty()) {
        HandleNakamaNetworkConnectionAnalytics("Session", "SessionCreationError_NoDeviceId");
        return done(false, "no device id (the data manager is missing)");
    }
    // The device id is the account's credential: only the user name is logged.
    Debug::Log("[NakamaManager]: AuthenticateUser: " + username);
    std::weak_ptr<bool> guard = alive;
    client->AuthenticateDevice(deviceId, username, true, [this, guard, done](Result<GameServerSession> r) {
        // If the manager was destroyed while the request ran, the reply is dropped and done is not
        // called.
        if (guard.expired()) return;
        if (!r) {
            HandleNakamaNetworkConnectionAnalytics("Session", "SessionCreationError_" + r.Error());
            return done(false, r.Error());
        }
        // Must be set before done runs, because Connect's continuation dereferences session to
        // open the socket.
        session = r.Value();
        // Session tokens live in the credential store only.
        if (auto data = Data()) {
            data->Stores().Credentials().SetString(kSessionTokenKey, session->token);
            data->Stores().Credentials().SetString(kRefreshTokenKey, session->refreshToken);
        }
        HandleNakamaNetworkConnectionAnalytics("Session", "SessionCreated");
        done(true, "");
    });
}

// Calls that arrive while a connect is under way only add their callback to connectWaiters, so
// they share one attempt and get its result. When the socket is already connected, the callback
// runs before Connect returns.
void NakamaManager::Connect(std::function<void(bool)> onComplete)
{
    Debug::Log("[NakamaManager]: INSIDE CONNECT");
    if (onComplete) connectWaiters.push_back(std::move(onComplete));
    if (connectionStatus == NakamaConnectionStatus::Connected) return FinishConnect(true);
    if (connectionStatus == NakamaConnectionStatus::IsConnecting) return;
    // From here every ending has to go through FinishConnect. A path that skipped it would leave
    // the status at IsConnecting, and later callers would queue without starting an attempt.
    connectionStatus = NakamaConnectionStatus::IsConnecting;

    auto key = ResolveServerKey();
    if (!key) {
        lastConnectError = "no game-server key: set NakamaServerKey or PARDAVEL_GAMESERVER_KEY";
        Debug::LogError("[NakamaManager]: " + lastConnectError);
        HandleNakamaNetworkConnectionAnalytics("Client", "ClientCreationError_NoServerKey");
        return FinishConnect(false);
    }
    GameServerClient::Settings settings;
    settings.scheme = clientSettings.scheme;
    settings.host = clientSettings.host;
    settings.port = clientSettings.port;
    settings.serverKey = *key;
    client = std::make_unique<GameServerClient>(settings);
    // The handlers belong to the client object. A new client has none, so SetupCallbacks must be
    // allowed to run again.
    callbacksAreAlreadyRegistered = false;
    HandleNakamaNetworkConnectionAnalytics("Client", "ClientCreated");

    AuthenticateUser([this](bool ok, const std::string& error) {
        if (!ok) {
            lastConnectError = error;
            Debug::LogError("[NakamaManager]: sign-in failed: " + error);
            return FinishConnect(false);
        }
        HandleNakamaNetworkConnectionAnalytics("GameSocket", "Created");
        // Set before ConnectSocket, so that a close or an error during the connect itself can be
        // reported too.
        client->onSocketClosed = [this](const std::string&) { OnSocketClosed(); };
        client->onSocketError = [this](const std::string& error) {
            HandleNakamaNetworkConnectionAnalytics("GameSocket", "ReceivedError_" + error);
            Debug::LogError("Nakama socket exception with reason!!! " + error);
        };
        client->ConnectSocket(*session, false, kSocketConnectTimeout, [this](bool connected, const std::string& error) {
            if (!connected) {
                lastConnectError = error;
                HandleNakamaNetworkConnectionAnalytics("GameSocket", "Disconnected");
                return FinishConnect(false);
            }
            Debug::Log("[NakamaManager]: Socket connected.");
            // The data handlers must be in place before FinishConnect, because a waiter may send
            // at once and the answer arrives through them.
            SetupCallbacks();
            HandleNakamaNetworkConnectionAnalytics("GameSocket", "Connected");
            FinishConnect(true);
        });
    });
}

void NakamaManager::FinishConnect(bool ok)
{
    connectionStatus = ok ? NakamaConnectionStatus::Connected : NakamaConnectionStatus::Disconnected;
    // Lifts the block that a close during a match puts on HandleNakamaActivityPrequesites. That
    // method refuses to connect while the flag is set, so coming back takes a direct call to
    // Connect.
    if (ok) closedDuringMatch = false;
    // A waiter may call Connect again, which adds to connectWaiters. Walking a moved list keeps
    // the loop valid and leaves a new waiter to its own FinishConnect.
    auto waiters = std::move(connectWaiters);
    connectWaiters.clear();
    for (auto& waiter : waiters) waiter(ok);
}

void NakamaManager::SetupCallbacks()
{
    // Connect clears the flag for each new client, so the handlers are set once per client.
    if (callbacksAreAlreadyRegistered) return;
    callbacksAreAlreadyRegistered = true;
    client->onMatchData = [this](const MatchDataMessage& m) { OnReceivedMatchState(m); };
    client->onMatchmakerMatched = [this](const MatchmakerMatchedMessage& m) { matchmaker->OnReceivedMatchmakerMatched(m); };
    // Presence events keep the known presences, so that targeted sends reach only their targets.
    client->onMatchPresence = [this](const MatchPresenceEvent& e) {
        Debug::Log("RECEIVED MATCH PRESENCE");
        for (const auto& p : e.joins) presenceManager->ReplacePresenceInMatch(p);
        for (const auto& p : e.leaves) presenceManager->RemovePresenceInMatch(p.userId);
    };
    Debug::Log("[NakamaManager]: Nakama manager external callbacks registered successfully...");
}

// What happens depends on the matchmaking status. Done means that a match is running: the match
// callback is told and nothing reconnects. Started reconnects first and calls back only when that
// worked. Any other status tells the lobby callback at once and then reconnects.
void NakamaManager::OnSocketClosed()
{
    connectionStatus = NakamaConnectionStatus::Disconnected;
    Debug::LogWarning("[NakamaManager]: Socket closed.");
    HandleNakamaNetworkConnectionAnalytics("GameSocket", "Closed");
    if (matchmaker->GetMatchmakingStatus() == NakamaMatchmakingStatus::Done) {
        Debug::Log("[WIPER] On Socket Close Wipe");
        // Set before the callback, so that a send made from inside it fails at once instead of
        // starting a reconnect.
        closedDuringMatch = true;
        if (onSocketCloseInGameCallback) onSocketCloseInGameCallback(false);
        return;
    }
    if (matchmaker->GetMatchmakingStatus() == NakamaMatchmakingStatus::Started) {
        HandleNakamaActivityPrequesites([this] {
            if (onSocketCloseInMatchmakingCallback) onSocketCloseInMatchmakingCallback();
        });
    } else {
        if (onSocketCloseInLobbyCallback) onSocketCloseInLobbyCallback();
        HandleNakamaActivityPrequesites([] {});
    }
}

// Runs doneAction on the caller's stack when already connected; otherwise it may run much later,
// after one or more connect attempts. Callers must therefore capture by value and not rely on it
// having run on return. onFailure gets the reason when the attempts run out or a match's socket
// was closed, and either function may be empty.
void NakamaManager::HandleNakamaActivityPrequesites(std::function<void()> doneAction,
                                                    std::function<void(const std::string&)> onFailure)
{
    if (connectionStatus == NakamaConnectionStatus::Connected) {
        if (doneAction) doneAction();
        return;
    }
    // Shared ownership lets every retry carry the same two actions on without copying them.
    auto done = std::make_shared<std::function<void()>>(std::move(doneAction));
    auto fail = std::make_shared<std::function<void(const std::string&)>>(std::move(onFailure));
    if (closedDuringMatch) {
        // The match's socket does not come back here; the player returns to the meta scene and rejoins.
        std::string error = "the socket closed during the match";
        Debug::LogError("[NakamaManager]: " + error);
        if (*fail) (*fail)(error);
        return;
    }
    ConnectWithRetry(done, fail, 1);
}

void NakamaManager::ConnectWithRetry(std::shared_ptr<std::function<void()>> done,
                                     std::shared_ptr<std::function<void(const std::string&)>> fail, int attempt)
{
    Connect([this, done, fail, attempt](bool ok) {
        if (ok) {
            if (*done) (*done)();
            return;
        }
        // The flag is tested again because a match's socket may have closed since the first
        // attempt; further retries would then be pointless. Attempts count from 1, so maxAttempts
        // of 3 allows two retries.
        if (attempt >= retryPolicy.maxAttempts || closedDuringMatch) {
            std::string error = "cannot reach the game server after " + std::to_string(attempt) +
                                " attempts: " + lastConnectError;
            Debug::LogError("[NakamaManager]: " + error);
            if (*fail) (*fail)(error);
            return;
        }
        // The wait doubles after each failure up to the cap. With a first delay of 1 second and a
        // cap of 5, the waits after attempts 1 to 4 are 1, 2, 4 and 5 seconds.
        double delay = std::min(retryPolicy.maxDelaySeconds, retryPolicy.firstDelaySeconds * std::pow(2.0, attempt - 1));
        RetryLater(delay, [this, done, fail, attempt] { ConnectWithRetry(done, fail, attempt + 1); });
    });
}

// Stores a due time on the same unscaled clock that Tick reads. The action runs on the first Tick
// at or after that time, so even a delay of 0 does not run it inside this call.
void NakamaManager::RetryLater(double delay, std::function<void()> action)
{
    scheduled.push_back({Platform::Loop::Main().UnscaledTime() + delay, std::move(action)});
}

void NakamaManager::Tick()
{
    if (scheduled.empty()) return;
    double now = Platform::Loop::Main().UnscaledTime();
    // Due actions are taken out before the first one runs, because an action may call RetryLater
    // and so change scheduled during the walk. Anything it adds waits for a later Tick. Actions
    // due together run in the order they were scheduled, not by their due times.
    std::vector<std::function<void()>> due;
    for (auto it = scheduled.begin(); it != scheduled.end();) {
        if (it->at <= now) {
            due.push_back(std::move(it->action));
            it = scheduled.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& action : due) action();
}

void NakamaManager::SendMessage_AsMatchState(int opCode, const std::string& message,
                                             const std::optional<std::vector<UserPresence>>& presences)
{
    // Payloads carry hidden roles and night actions: only the opcode and the size are logged.
    Debug::Log("<color=orange> [NakamaManager]: Sending a message - OpCode: " + std::to_string(opCode) +
               ", size: " + std::to_string(message.size()) + " </color>");
    std::weak_ptr<bool> guard = alive;
    HandleNakamaActivityPrequesites(
        [this, guard, opCode, message, presences] {
            if (guard.expired() || !client) return;
            // Read when the send really happens, not when it was asked for, so a message held back
            // by a reconnect goes to the match that is current by then.
            std::string matchId = isFriendly ? matchmaker->GetFriendlyMatchId() : matchmaker->GetMatchID();
            if (matchId.empty()) {
                Debug::LogError("[NakamaManager]: no match to send opcode " + std::to_string(opCode) + " to");
                return;
            }
            // A missing target list and an empty one become the same thing here, so a caller whose
            // list names nobody has to stop before this method.
            if (!client->SendMatchState(matchId, opCode, message, presences.value_or(std::vector<UserPresence>{})))
                Debug::LogError("[NakamaManager]: opcode " + std::to_string(opCode) + " was not sent");
        },
        [opCode](const std::string& error) {
            Debug::LogError("[NakamaManager]: opcode " + std::to_string(opCode) + " lost: " + error);
        });
}

// Connects first if needed and then makes the call; if no connection can be had, done gets a
// Failure with the reason.
void NakamaManager::CallServer(const std::string& id, const std::string& payload,
                               std::function<void(Result<std::string>)> done)
{
    std::weak_ptr<bool> guard = alive;
    HandleNakamaActivityPrequesites(
        [this, guard, id, payload, done] {
            // Once the manager is gone, the call is given up without running done.
            if (guard.expired()) return;
            client->Rpc(id, payload, done);
        },
        [done](const std::string& error) { done(Result<std::string>::Failure(error)); });
}

void NakamaManager::GetCurrentUTCTimeFromServer(std::function<void(Result<std::string>)> done)
{
    CallServer("get_utc_time", "", std::move(done));
}

void NakamaManager::GetMatchAliveFromServer(const std::string& matchId, std::function<void(Result<bool>)> done)
{
    CallServer("get_match_alive", GsJson{{"match_id", matchId}}.dump(), [done](Result<std::string> r) {
        if (!r) return done(Result<bool>::Failure(r.Error()));
        auto parsed = GameServerCodec::Parse(StripBrackets(r.Value()));
        // A reply that cannot be parsed, or has no boolean is_alive, still ends as Success, with
        // the value false. Failure is kept for a call that did not go through, so a caller can
        // tell "not alive" from "could not ask".
        bool alive = parsed && parsed->is_object() && parsed->contains("is_alive") && (*parsed)["is_alive"].is_boolean() &&
                     (*parsed)["is_alive"].get<bool>();
        done(Result<bool>::Success(alive));
    });
}

// Reads the storage collection named after the current match id, 100 objects at a time, and hands
// over the "data" strings in the order read. step holds a function that refers to itself so that
// each reply can ask for the next page; the success and failure endings clear it, since the
// function and its shared pointer would otherwise keep each other alive. After a failed page,
// nothing already read is delivered.
void NakamaManager::GetCommandHistoryFromServer(std::function<void(Result<std::vector<std::string>>)> done)
{
    using R = Result<std::vector<std::string>>;
    std::string collection = matchmaker->GetMatchID();
    if (collection.empty()) return done(R::Failure("no current match"));
    struct State {
        std::vector<GameServerStorageObject> objects;
        size_t lastPageCount = 0;
        std::vector<std::string> seenCursors;
    };
    auto state = std::make_shared<State>();
    auto step = std::make_shared<std::function<void(const std::string&)>>();
    std::weak_ptr<bool> guard = alive;
    *step = [this, guard, collection, state, step, done](const std::string& cursor) {
        if (guard.expired()) return;
        HandleNakamaActivityPrequesites(
            [this, guard, collection, state, step, done, cursor] {
                // Tested again because a reconnect may have passed between asking for the page and
                // sending the request.
                if (guard.expired()) return;
                client->ListStorageObjects(*session, collection, 100, cursor, [guard, state, step, done](Result<GameServerStoragePage> r) {
                    if (guard.expired()) return;
                    if (!r) {
                        *step = nullptr;
                        return done(R::Failure(r.Error()));
                    }
                    auto& page = r.Value();
                    for (auto& o : page.objects) state->objects.push_back(o);
                    state->lastPageCount = page.objects.size();
                    // A cursor seen before would lead to the same pages again, so without this
                    // test the reading could go round in circles.
                    bool repeated = std::find(state->seenCursors.begin(), state->seenCursors.end(), page.cursor) !=
                                    state->seenCursors.end();
                    // Goes on only with a new, non-empty cursor, up to 10000 of them. With 250
                    // objects, replies of 100, 100 and 50 use two cursors, and an empty one on the
                    // third reply ends the reading.
                    if (!page.cursor.empty() && !repeated && state->seenCursors.size() < 10000) {
                        state->seenCursors.push_back(page.cursor);
                        return (*step)(page.cursor);
                    }
                    if (repeated) Debug::LogError("[NakamaManager]: the history cursor repeated; reading stops");
                    // The history is every seat's roles and night actions: its size only.
                    Debug::Log("counttttt => " + std::to_string(state->objects.size()) + " objects, " +
                               std::to_string(state->lastPageCount) + " on the last page");
                    std::vector<std::string> commands;
                    for (const auto& o : state->objects) {
                        auto value = GameServerCodec::Parse(o.value);
                        // Objects without a string under "data" are left out, so the result can be
                        // shorter than the number of objects read.
                        if (!value || !value->is_object() || value->empty() || !value->contains("data") ||
                            !(*value)["data"].is_string())
                            continue;
                        commands.push_back((*value)["data"].get<std::string>());
                    }
                    Debug::Log("COMMANDS COUNTT : " + std::to_string(commands.size()));
                    *step = nullptr;  // ends the self-reference
                    done(R::Success(std::move(commands)));
                });
            },
            [step, done](const std::string& error) {
                *step = nullptr;
                done(R::Failure(error));
            });
    };
    (*step)("");
}

// Entries are removed by id and not by position, because other removals shift positions. The
// removal captures the list by reference; the handle runs it only while alive exists, that is,
// while the manager that owns the list does.
ListenerHandle NakamaManager::AddListener(ListenerList& list, MatchStateListener listener)
{
    const uint64_t id = nextListenerId++;
    list.emplace_back(id, std::move(listener));
    return ListenerHandle(alive, [&list, id] {
        list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& entry) { return entry.first == id; }), list.end());
    });
}

// These listeners get opcodes 0 to 99. The caller must keep the returned handle, since dropping it
// removes the listener at once.
ListenerHandle NakamaManager::RegisterMatchStateOutsideNakamaSecondaryCallback(MatchStateListener listener)
{
    Debug::Log("[NakamaManager]: Match state callback was registered");
    return AddListener(recievedMatchStateCallbacks, std::move(listener));
}

// These listeners get the server's opcodes from 101 to 199, except 161 and 187, which have
// callbacks of their own.
ListenerHandle NakamaManager::RegisterSpecificOpcodesCallback(MatchStateListener listener)
{
    Debug::Log("[NakamaManager]: Emote state callback was registered");
    return AddListener(recievedEmoteStateCallbacks, std::move(listener));
}

// These listeners get opcodes 200 to 299.
ListenerHandle NakamaManager::RegisterLobbyStateCallback(MatchStateListener listener)
{
    return AddListener(recievedLobbyStateCallbacks, std::move(listener));
}

// These listeners get opcodes 300 to 399.
ListenerHandle NakamaManager::RegisterChatStateCallback(MatchStateListener listener)
{
    return AddListener(recievedChatStateCallbacks, std::move(listener));
}

// Routes one message by its opcode after dropping those of another match. An opcode outside the
// tested ranges, such as 100 or 410, is logged as received and goes no further.
void NakamaManager::OnReceivedMatchState(const MatchDataMessage& message)
{
    int64_t op = message.opCode;
    Debug::Log("RECEIVED " + std::to_string(op));
    std::string sender = message.presence ? message.presence->userId : "";
    // Messages of another match than ours are not ours to route.
    if (!message.matchId.empty()) {
        std::string current = isFriendly ? matchmaker->GetFriendlyMatchId() : matchmaker->GetMatchID();
        // While our own match id is still empty there is nothing to compare with, so the message
        // goes on to the routing.
        if (!current.empty() && message.matchId != current) {
            Debug::LogWarning("[NakamaManager]: dropped opcode " + std::to_string(op) + " of another match");
            return;
        }
    }
    // A message with no presence, or one with an empty user id, counts as sent by the server; the
    // control opcodes and the match-result acknowledgement depend on this.
    bool fromServer = sender.empty();
    auto dispatch = [&](const ListenerList& list) {
        // A listener may add or remove listeners while it runs: walk a copy, and skip one
        // removed meanwhile (its owner may be gone).
        auto copy = list;
        // A listener may destroy this manager, and list is one of its members, so the guard is
        // tested before list is read again.
        std::weak_ptr<bool> guard = alive;
        for (auto& [id, listener] : copy) {
            if (guard.expired()) return;  // a listener ended the session
            const bool stillThere = std::any_of(list.begin(), list.end(), [id = id](const auto& e) { return e.first == id; });
            if (stillThere) listener(int(op), message.data, sender);
        }
    };
    if (op == 9090 || (op >= 101 && op <= 199)) {
        // Control opcodes can end or restart a session, so a 185 that carries a player's user id
        // is dropped before any listener sees it.
        if (!fromServer) {
            Debug::LogWarning("[NakamaManager]: dropped control opcode " + std::to_string(op) + " sent by a player");
            return;
        }
        if (op == 9090) {
            Debug::Log("RECEIVED 9090");
            if (matchPresencesUpdatedCallback) matchPresencesUpdatedCallback(message.data);
        } else if (op == 161) {
            Debug::Log("[NakamaManager]: received 161");
            Debug::Log(" RAW DATA: " + std::to_string(message.data.size()) + " bytes");
            // Counted before the callback runs, so the callback already sees the new number, and
            // counted even when no callback is set.
            ++roomDataReceived_;
            if (matchDataRetrievedCallback) matchDataRetrievedCallback(message.data);
        } else if (op == 187) {
            if (matchStartFailedCallback) matchStartFailedCallback("nakama");
        } else {
            dispatch(recievedEmoteStateCallbacks);
        }
    } else if (op == kOpMatchResultStored) {
        if (!fromServer) {
            Debug::LogWarning("[NakamaManager]: dropped a match-result acknowledgement sent by a player");
            return;
        }
        auto parsed = GameServerCodec::Parse(message.data);
        const std::string current = matchmaker->GetMatchID();
        // The acknowledgement counts only with stored set to true and the id of the current match.
        // One for match A that arrives when match B is current is dropped, so it cannot confirm
        // B's result.
        if (!parsed || !parsed->is_object() || !parsed->contains("stored") || !(*parsed)["stored"].is_boolean() ||
            !(*parsed)["stored"].get<bool>() || GameServerCodec::StringOr(*parsed, "matchId") != current) {
            Debug::LogWarning("[NakamaManager]: dropped a match-result acknowledgement that is not for this match");
            return;
        }
        Debug::Log("[NakamaManager]: the server stored the match result");
        if (matchResultStoredCallback) matchResultStoredCallback();
    } else if (op >= 0 && op <= 99) {
        dispatch(recievedMatchStateCallbacks);
    } else if (op >= 200 && op <= 299) {
        Debug::Log("LOBBY OPCODE " + std::to_string(op));
        dispatch(recievedLobbyStateCallbacks);
    } else if (op >= 300 && op <= 399) {
        dispatch(recievedChatStateCallbacks);
    } else if (op >= 400 && op <= 409) {
        if (receivedFriendlyMatchStateCallbacks) receivedFriendlyMatchStateCallbacks(int(op), message.matchId, message.data, sender);
    }
}

std::string NakamaManager::GetThisUserUID() const { return session ? session->userId : ""; }

// Gives the part before the first "___", which removes the suffix added at sign-in; a name without
// that separator is returned whole.
std::string NakamaManager::GetThisUserUsername() const
{
    if (!session) return "";
    auto separator = session->username.find("___");
    return separator == std::string::npos ? session->username : session->username.substr(0, separator);
}

// Drops the session in memory as well as the stored tokens, so the user id and name read as empty
// until the next sign-in.
void NakamaManager::KillTheSession()
{
    if (client) client->CloseSocket();
    session.reset();
    if (auto data = Data()) {
        data->Stores().Credentials().DeleteKey(kSessionTokenKey);
        data->Stores().Credentials().DeleteKey(kRefreshTokenKey);
    }
}

// Each start takes a new generation number, and the delayed action runs only if its number is
// still current. If timer 2 starts while timer 1 is waiting, timer 1 only logs when its time
// comes, so at most one timer is in effect.
void NakamaManager::StartTimerAsync(double seconds, std::function<void()> doneAction)
{
    uint64_t generation = ++timerGeneration;
    isTimerRunning = true;
    RetryLater(seconds, [this, generation, doneAction] {
        if (generation != timerGeneration) {
            Debug::Log("Timer was reset before completion.");
            return;
        }
        if (doneAction) doneAction();
        isTimerRunning = false;
    });
}

// The waiting entry stays in scheduled until its time; raising the generation is what makes it do
// nothing then.
void NakamaManager::ResetTimer()
{
    ++timerGeneration;
    isTimerRunning = false;
}

}  // namespace EssentialServices::Network
