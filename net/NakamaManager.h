#pragma once
// The one service through which the game talks to the game server: it builds the client,
// signs the device in, opens one realtime socket, routes every received match-state message
// by opcode (with its sender) to the other network parts, and runs the server calls and the
// reading of a match's command history. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ServiceLocator.h"
#include "net/GameServerClient.h"
#include "net/ListenerHandle.h"
#include "net/NakamaMatchPresenceManager.h"
#include "net/NakamaMatchmaker.h"
#include "platform/io/Result.h"

namespace EssentialServices::Network {

struct NakamaClientSettings {
    std::string scheme = "http";
    std::string host;
    int port = 0;
    std::string serverKey;  // empty: the NakamaServerKey data field, then $PARDAVEL_GAMESERVER_KEY
};

struct NakamaCredentialSettings {
    std::string username;
};

enum class NakamaConnectionStatus { Connected = 0, IsConnecting = 1, Disconnected = 2 };

// (opcode, text, sender's user id; "" when the server itself sent it).
using MatchStateListener = std::function<void(int opCode, const std::string& text, const std::string& senderUserId)>;
using FriendlyMatchStateListener =
    std::function<void(int opCode, const std::string& matchId, const std::string& text, const std::string& senderUserId)>;

// Reconnection outside a running match: attempts with a doubling pause, then an error.
struct NakamaRetryPolicy {
    int maxAttempts = 5;
    double firstDelaySeconds = 0.5;
    double maxDelaySeconds = 8.0;
};

class NakamaManager : public Foundation::IService {
public:
    // registerServices: put the matchmaker and presence manager into the service locator.
    explicit NakamaManager(bool isFriendly, bool registerServices = true);
    ~NakamaManager() override;
    NakamaManager(const NakamaManager&) = delete;
    NakamaManager& operator=(const NakamaManager&) = delete;

    void SetClientSettings(const NakamaClientSettings& settings) { clientSettings = settings; }
    void SetCredentials(const NakamaCredentialSettings& credentials);
    void SetRetryPolicy(const NakamaRetryPolicy& policy) { retryPolicy = policy; }

    // Every caller is called back once, also while a connection attempt is running.
    void Connect(std::function<void(bool)> onComplete);
    // doneAction once connected; onFailure (and an error log) when connecting failed for good.
    void HandleNakamaActivityPrequesites(std::function<void()> doneAction,
                                         std::function<void(const std::string&)> onFailure = {});
    void AuthenticateUser(std::function<void(bool, const std::string&)> done);

    // presences none: the whole match.
    void SendMessage_AsMatchState(int opCode, const std::string& message,
                                  const std::optional<std::vector<UserPresence>>& presences = std::nullopt);

    void GetCurrentUTCTimeFromServer(std::function<void(Platform::Result<std::string>)> done);
    void GetMatchAliveFromServer(const std::string& matchId, std::function<void(Platform::Result<bool>)> done);
    void GetCommandHistoryFromServer(std::function<void(Platform::Result<std::vector<std::string>>)> done);
    void CallServer(const std::string& id, const std::string& payload,
                    std::function<void(Platform::Result<std::string>)> done);

    [[nodiscard]] ListenerHandle RegisterMatchStateOutsideNakamaSecondaryCallback(MatchStateListener listener);
    [[nodiscard]] ListenerHandle RegisterSpecificOpcodesCallback(MatchStateListener listener);
    [[nodiscard]] ListenerHandle RegisterLobbyStateCallback(MatchStateListener listener);
    [[nodiscard]] ListenerHandle RegisterChatStateCallback(MatchStateListener listener);
    size_t ChatStateCallbackCount() const { return recievedChatStateCallbacks.size(); }
    void RegisterFriendlyMatchStateCallback(FriendlyMatchStateListener listener) { receivedFriendlyMatchStateCallbacks = std::move(listener); }
    void RegisterMatchPresenceUpdateMessageCallback(std::function<void(const std::string&)> l) { matchPresencesUpdatedCallback = std::move(l); }
    void RegisterMatchDataRetrieveCallback(std::function<void(const std::string&)> l) { matchDataRetrievedCallback = std::move(l); }
    void RegisterMatchStartFailedCallback(std::function<void(const std::string&)> l) { matchStartFailedCallback = std::move(l); }
    // The server's word that it stored this match's result (6970, the answer to the host's
    // 6969); taken only from the server itself, for the current match.
    void RegisterMatchResultStoredCallback(std::function<void()> l) { matchResultStoredCallback = std::move(l); }
    void RegisterOnSocketCloseInGameCallback(std::function<void(bool)> l) { onSocketCloseInGameCallback = std::move(l); }
    void RegisterOnSocketCloseInMatchmakingCallback(std::function<void()> l) { onSocketCloseInMatchmakingCallback = std::move(l); }
    void RegisterOnSocketCloseInLobbyCallback(std::function<void()> l) { onSocketCloseInLobbyCallback = std::move(l); }
    void UnRegisterMatchDataRetrieveCallback() { matchDataRetrievedCallback = nullptr; }
    void UnRegisterMatchStartFailedCallback() { matchStartFailedCallback = nullptr; }

    // How many room records (161) the server sent in this session so far.
    int RoomDataReceived() const { return roomDataReceived_; }
    NakamaConnectionStatus GetConnectionStatus() const { return connectionStatus; }
    bool IsFriendlyMatch() const { return isFriendly; }
    GameServerClient* GetClient() const { return client.get(); }
    const std::optional<GameServerSession>& GetSession() const { return session; }
    std::string GetThisUserUID() const;
    std::string GetThisUserUsername() const;
    void KillTheSession();

    void StartTimerAsync(double seconds, std::function<void()> doneAction);
    void ResetTimer();
    bool IsTimerRunning() const { return isTimerRunning; }

    // Analytics of the connection steps (service "Nakama"); the analytics layer sets it.
    std::function<void(const std::string& point, const std::string& status)> analyticsHook;
    void HandleNakamaNetworkConnectionAnalytics(const std::string& point, const std::string& status);

    std::string GetUsernameToAuthenticate();
    static std::string GetRandomString(int minLength, int maxLengthExclusive);
    // The stable sign-in device id: DeviceID + "_" + UUID; a missing DeviceID is made once from
    // the kernel's random source and kept in the credential store.
    std::string GetDeviceIdToAuthenticate();
    // Replaces the device id above (several players in one process, in tests and harnesses).
    std::function<std::string()> deviceIdProvider;

    NakamaMatchmaker& GetMatchmaker() { return *matchmaker; }
    NakamaMatchPresenceManager& GetPresenceManager() { return *presenceManager; }

    // Routing of one received message (public so that tests can drive it without a socket).
    void OnReceivedMatchState(const MatchDataMessage& message);

private:
    void FinishConnect(bool ok);
    void OnSocketClosed();
    void SetupCallbacks();
    void RetryLater(double delay, std::function<void()> action);
    void Tick();
    std::optional<std::string> ResolveServerKey() const;
    void ConnectWithRetry(std::shared_ptr<std::function<void()>> done,
                          std::shared_ptr<std::function<void(const std::string&)>> fail, int attempt);

    NakamaConnectionStatus connectionStatus = NakamaConnectionStatus::Disconnected;
    std::unique_ptr<GameServerClient> client;
    std::optional<GameServerSession> session;
    bool callbacksAreAlreadyRegistered = false;
    NakamaClientSettings clientSettings;
    NakamaCredentialSettings credentialSettings;
    bool credentialSettingsWasSet = false;
    // Each listener with the id its handle removes it by.
    using ListenerList = std::vector<std::pair<uint64_t, MatchStateListener>>;
    ListenerHandle AddListener(ListenerList& list, MatchStateListener listener);
    uint64_t nextListenerId = 1;
    ListenerList recievedMatchStateCallbacks;
    ListenerList recievedEmoteStateCallbacks;
    ListenerList recievedChatStateCallbacks;
    FriendlyMatchStateListener receivedFriendlyMatchStateCallbacks;
    ListenerList recievedLobbyStateCallbacks;
    std::function<void(const std::string&)> matchPresencesUpdatedCallback;
    std::function<void(bool)> onSocketCloseInGameCallback;
    std::function<void()> onSocketCloseInMatchmakingCallback;
    std::function<void()> onSocketCloseInLobbyCallback;
    std::function<void(const std::string&)> matchDataRetrievedCallback;
    int roomDataReceived_ = 0;
    std::function<void(const std::string&)> matchStartFailedCallback;
    std::function<void()> matchResultStoredCallback;
    bool isFriendly;
    bool isTimerRunning = false;
    uint64_t timerGeneration = 0;

    std::shared_ptr<NakamaMatchmaker> matchmaker;
    std::shared_ptr<NakamaMatchPresenceManager> presenceManager;
    bool registeredServices = false;
    NakamaRetryPolicy retryPolicy;
    std::vector<std::function<void(bool)>> connectWaiters;
    std::string lastConnectError;
    bool closedDuringMatch = false;
    struct Scheduled {
        double at;
        std::function<void()> action;
    };
    std::vector<Scheduled> scheduled;
    int frameHook = -1;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace EssentialServices::Network
