#pragma once
// The one connection to the social server: connects at every load of the meta scene (closing
// the previous connection first, so there is one live connection), subscribes to the room
// "single", turns server events into typed events for the social screens and the lobby views,
// shows the friend-request toasts, and lets screens emit events.
//
// Listeners are added through the guard (RegisterRemoveAction): at most one per subscriber
// class; each add returns a handle, and destroying the handle removes the listener, so a
// destroyed screen is never called and its rebuilt twin can subscribe.
//
// A "NOT AUTHORIZED" refusal (at the first connect too) asks the account service's single-flight
// token refresh through the main-server connection's gate, then connects once with the stored
// token; a refusal right after a refresh waits 1 s doubling to 30 s first; a refused refresh
// leaves the socket down (the account service signs out). Other refusals are tried again after
// the same back-off. Tokens never reach the log.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ApplicationSeams.h"
#include "foundation/BasicEventManager.h"
#include "foundation/ServiceLocator.h"
#include "meta/social/ChatItemModel.h"
#include "meta/social/SocialSocketRecords.h"
#include "platform/net/SocketIoClient.h"

namespace Features::Social {

// A listener's registration: destroying or resetting it removes the listener; outliving the
// manager is harmless. Empty (not Active) when the guard refused the listener.
class ListenerHandle {
public:
    ListenerHandle() = default;
    ListenerHandle(std::weak_ptr<bool> ownerAlive, std::function<void()> remove)
        : ownerAlive_(std::move(ownerAlive)), remove_(std::move(remove)) {}
    ~ListenerHandle() { Reset(); }
    ListenerHandle(ListenerHandle&& other) noexcept { *this = std::move(other); }
    ListenerHandle& operator=(ListenerHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            ownerAlive_ = std::move(other.ownerAlive_);
            remove_ = std::move(other.remove_);
            other.remove_ = nullptr;
        }
        return *this;
    }
    ListenerHandle(const ListenerHandle&) = delete;
    ListenerHandle& operator=(const ListenerHandle&) = delete;
    bool Active() const { return remove_ != nullptr && !ownerAlive_.expired(); }
    void Reset() {
        auto remove = std::move(remove_);
        remove_ = nullptr;
        if (remove && !ownerAlive_.expired()) remove();
    }

private:
    std::weak_ptr<bool> ownerAlive_;
    std::function<void()> remove_;
};

// The friends tab rebuilds on it; it carries nothing.
struct CreateFriendsTabDto {};

// One event's listeners, in the order added.
template <class... Args>
class SocketEvent {
public:
    struct Entry {
        int id;
        std::string subscriberClass;
        std::string method;
        std::function<void(Args...)> call;
    };
    bool HasListeners() const { return !entries_.empty(); }
    size_t Count() const { return entries_.size(); }
    const std::vector<Entry>& Entries() const { return entries_; }
    std::vector<Entry>& MutableEntries() { return entries_; }
    void Clear() { entries_.clear(); }
    // Listeners removed meanwhile are skipped; those added meanwhile wait for the next raise.
    void Raise(Args... args) {
        std::vector<int> ids;
        for (const auto& e : entries_) ids.push_back(e.id);
        for (int id : ids) {
            auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
            if (it == entries_.end()) continue;
            auto call = it->call;  // the listener may remove itself
            if (call) call(args...);
        }
    }

private:
    std::vector<Entry> entries_;
};

// The guard every add and removal goes through (its log lines are the system's own).
class RegisterRemoveAction {
public:
    explicit RegisterRemoveAction(std::weak_ptr<bool> ownerAlive) : ownerAlive_(std::move(ownerAlive)) {}

    // Adds unless a listener of the same subscriber class is there; an empty handle when refused.
    template <class... Args>
    ListenerHandle Execute(SocketEvent<Args...>& event, const std::string& subscriberClass, const std::string& method,
                           std::function<void(Args...)> listener, const std::string& eventName) {
        auto& entries = event.MutableEntries();
        bool refused = false;
        for (const auto& e : entries)
            if (e.subscriberClass == subscriberClass) refused = true;
        int id = 0;
        if (refused) {
            LogRefused();
        } else {
            id = nextId_++;
            entries.push_back({id, subscriberClass, method, std::move(listener)});
        }
        std::vector<std::string> classes;
        for (const auto& e : entries) classes.push_back(e.subscriberClass);
        LogRegistered(entries.back().method, classes);
        if (refused) return {};
        SocketEvent<Args...>* target = &event;
        return ListenerHandle(ownerAlive_, [this, target, id, eventName] { Remove(*target, id, eventName); });
    }

    template <class... Args>
    void Remove(SocketEvent<Args...>& event, int id, const std::string& eventName) {
        auto& entries = event.MutableEntries();
        auto it = std::find_if(entries.begin(), entries.end(), [id](const auto& e) { return e.id == id; });
        if (it == entries.end()) return;
        const std::string subscriberClass = it->subscriberClass;
        entries.erase(it);
        LogRemoved(eventName, subscriberClass);
    }

private:
    static void LogRefused();
    static void LogRegistered(const std::string& lastMethod, const std::vector<std::string>& classes);
    static void LogRemoved(const std::string& eventName, const std::string& subscriberClass);
    std::weak_ptr<bool> ownerAlive_;
    int nextId_ = 1;
};

class SocketIOManager : public Foundation::IService,
                        public Foundation::ISocketIOManager,
                        public Foundation::EventListener {
public:
    SocketIOManager();
    ~SocketIOManager() override;

    // Closes the previous connection (with its handlers) and starts a new one; no token means
    // the stored AccessToken, read again at every attempt.
    void ConnectToSocket(std::optional<std::string> accessToken = std::nullopt);
    // scheme://host:port from the common configuration's fields.
    std::string SocialSocketUrIGenerator() const;
    void Emit(const std::string& eventName, const std::map<std::string, std::string>& dictionary);
    // The text is a JSON object of text values; empty sends a null argument.
    void Emit(const std::string& eventName, const std::string& json);
    // Stops delivery from this connection and closes it; listeners stay with their owners.
    void DisconnectSocket();
    void OnEvent(const Foundation::GameEvent& event, const void* sender) override;
    // Application quit: disconnects and leaves the event manager and the service locator.
    void Quit();

    // The seven events, each through the guard. subscriberClass names the owner's class.
    ListenerHandle AddOnGetChat(const std::string& subscriberClass, const std::string& method,
                                std::function<void(const SocketChatMessageModel&, const std::string&)> listener);
    ListenerHandle AddOnChat(const std::string& subscriberClass, const std::string& method,
                             std::function<void(const std::string&, const SocketChatMessageModel&)> listener);
    ListenerHandle AddOnConnected(const std::string& subscriberClass, const std::string& method, std::function<void()> listener);
    ListenerHandle AddOnFriendlyMatchInvited(const std::string& subscriberClass, const std::string& method,
                                             std::function<void(const FriendlyMatch::AddFriendDto&)> listener);
    ListenerHandle AddOnInvitations(const std::string& subscriberClass, const std::string& method,
                                    std::function<void(const std::vector<FriendlyMatch::Invitation>&)> listener);
    ListenerHandle AddOnSocketMessage(const std::string& subscriberClass, const std::string& method,
                                      std::function<void(const CreateFriendsTabDto&)> listener);
    ListenerHandle AddOnSubscribed(const std::string& subscriberClass, const std::string& method, std::function<void()> listener);

    // Start-up's view (ISocketIOManager).
    int AddConnectedListener(std::function<void()> listener) override;
    void RemoveConnectedListener(int handle) override;

    bool Connected() const { return connected_; }
    bool Connecting() const { return connecting_; }
    const std::string& MySocketId() const { return mySocketId_; }
    std::string currentOpenedChat;
    Platform::Net::SocketIoClient* Socket() const { return socket_.get(); }
    // Connections made so far (each ConnectToSocket and each reconnection after a refusal).
    int ConnectionCount() const { return connectionCount_; }
    // The pause before the pending retry after a refusal (0 when none waits).
    double PendingRetryDelay() const { return pendingRetryDelay_; }

    static constexpr double FirstRetryDelay = 1.0;
    static constexpr double LongestRetryDelay = 30.0;

private:
    void RegisterHandlers();
    void OnSocketConnected();
    void OnConnectError(const SioJson& args);
    void OnNotAuthorized();
    void RetryLater(std::function<void()> then);
    void OnGetChatPayload(const SioJson& payload);
    void OnChatPayload(const SioJson& payload);
    void OnFriendRequestNews(const SioJson& payload, const std::string& toastPrefix);
    SocialChatMessageSender MyOwnSender() const;

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    RegisterRemoveAction registerRemoveAction{alive_};
    SocketEvent<const SocketChatMessageModel&, const std::string&> onGetChat;
    SocketEvent<const std::string&, const SocketChatMessageModel&> onChat;
    SocketEvent<> onConnected;
    SocketEvent<const FriendlyMatch::AddFriendDto&> onFriendlyMatchInvited;
    SocketEvent<const std::vector<FriendlyMatch::Invitation>&> onInvitations;
    SocketEvent<const CreateFriendsTabDto&> onSocketMessage;
    SocketEvent<> onSubscribed;

    std::unique_ptr<Platform::Net::SocketIoClient> socket_;
    bool connected_ = false;
    bool connecting_ = false;
    std::string mySocketId_;
    std::optional<std::string> firstAttemptToken_;
    std::string lastSentToken_;     // what the latest attempt carried (never logged)
    uint64_t lastSentEpoch_ = 0;    // the connection's refresh epoch at that attempt
    bool refreshedSinceConnect_ = false;
    double retryDelay_ = 0;
    double pendingRetryDelay_ = 0;
    uint64_t generation_ = 0;       // connections made; late callbacks of older ones do nothing
    int connectionCount_ = 0;
    std::map<int, ListenerHandle> startupListeners_;
    int nextStartupHandle_ = 1;
};

}  // namespace Features::Social
