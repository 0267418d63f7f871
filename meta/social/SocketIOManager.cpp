/*
 * Holds the one connection to the social server, turns its events into models for registered
 * listeners and sends events out. ConnectToSocket builds a client, attaches the handlers and opens
 * it; incoming payloads are decoded, copied into a model and raised. A refused connection goes
 * through OnConnectError to a token refresh or a growing delay, and both lead back to
 * ConnectToSocket. The shared generation_ ties it together: handlers, delays and refresh callbacks
 * remember its value and do nothing once a newer connect or a disconnect has raised it.
 */
#include "meta/social/SocketIOManager.h"

#include <algorithm>

#include "foundation/DataManager.h"
#include "foundation/GameEvents.h"
#include "foundation/GlobalActionRunner.h"
#include "match/engine/MatchServices.h"
#include "platform/core/Debug.h"
#include "platform/core/UtcClock.h"
#include "server/UnityServerConnection.h"
#include "ui/ToastController.h"

namespace Features::Social {

namespace {

constexpr const char* Tag = "[SocketIOManager]: ";
constexpr size_t MaxLoggedErrorBytes = 512;

template <class Field>
auto Read() {
    // With no DataManager registered, the field loads its own persisted value into a temporary, so
    // settings can be read either way.
    if (auto d = Foundation::ServiceLocator::TryFind<Foundation::DataManager>()) return d->GetFieldOfType<Field>().value;
    Field stored;
    stored.ReadPersistentData();
    return stored.value;
}

std::string JsonList(const std::vector<std::string>& names) {
    SioJson list = SioJson::array();
    for (const auto& n : names) list.push_back(n);
    return list.dump();
}

// Whole seconds of UTC; an unreadable date counts as now (logged by event name only).
int64_t MessageTime(const std::string& date, const char* event) {
    if (auto t = ParseIsoDateTime(date)) return *t;
    Platform::Debug::LogWarning(std::string(Tag) + "a \"" + event + "\" date is unreadable; taken as now");
    return Platform::UtcClock::NowUnixSeconds();
}

// The first argument of an event, or null.
SioJson First(const SioJson& args) { return args.is_array() && !args.empty() ? args[0] : SioJson(); }

}  // namespace

void RegisterRemoveAction::LogRefused() { Platform::Debug::Log("RegisterAction : method already exist"); }

void RegisterRemoveAction::LogRegistered(const std::string& lastMethod, const std::vector<std::string>& classes) {
    Platform::Debug::Log("RegisterAction " + lastMethod + " : Register " + JsonList(classes));
}

void RegisterRemoveAction::LogRemoved(const std::string& eventName, const std::string& subscriberClass) {
    Platform::Debug::Log("RegisterAction  " + eventName + " : Remove " + subscriberClass);
}

SocketIOManager::SocketIOManager() {
    // This registration is what brings MetaSceneWasLoaded to OnEvent, and with it the first
    // automatic connect.
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->Register(this);
}

SocketIOManager::~SocketIOManager() {
    *alive_ = false;
    // Callbacks test whether the weak pointer has expired, which it has not while this body runs.
    // The raised generation is what stops a handler that Close might call here.
    ++generation_;
    if (socket_) {
        socket_->Close();
        socket_.reset();
    }
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->UnRegister(this);
}

std::string SocketIOManager::SocialSocketUrIGenerator() const {
    return Read<Foundation::DataFields::SocialSocketSchema>() + "://" + Read<Foundation::DataFields::SocialSocketUrl>() + ":" +
           std::to_string(Read<Foundation::DataFields::SocialSocketPort>());
}

void SocketIOManager::ConnectToSocket(std::optional<std::string> accessToken) {
    // One live connection: the previous one goes with its handlers, so nothing is delivered twice.
    if (socket_) {
        // The generation is raised only after Close here, so the handlers' own check would still
        // pass during it. Taking these three off first keeps the old connection's end from
        // changing the state of the new one.
        socket_->Off("connect"), socket_->Off("connect_error"), socket_->Off("disconnect");
        auto old = std::move(socket_);
        old->Close();
    }
    // Also cancels a waiting retry or token refresh of the previous connection, since their
    // callbacks compare this number. The grown retryDelay_ is deliberately not touched: only a
    // successful connect resets it.
    ++generation_;
    ++connectionCount_;
    connected_ = false;
    connecting_ = true;
    pendingRetryDelay_ = 0;
    firstAttemptToken_ = std::move(accessToken);

    Platform::Net::SocketIoOptions options;
    options.url = SocialSocketUrIGenerator();
    const std::string scheme = Read<Foundation::DataFields::SocialSocketSchema>();
    // An unsupported scheme ends the attempt with no socket and no retry, so later Emit calls log
    // "socket not found".
    if (scheme != "http" && scheme != "ws") {
        connecting_ = false;
        Platform::Debug::LogError(std::string(Tag) + "the social server's scheme \"" + scheme + "\" is not supported (plain connections only)");
        return;
    }
    options.nsp = "/" + Read<Foundation::DataFields::SocialSocketChannel>();
    // The rest are the client's defaults: websocket only, unlimited attempts, 1 s to 5 s with
    // randomization 0.5, 20 s to connect.
    socket_ = std::make_unique<Platform::Net::SocketIoClient>(options);
    std::weak_ptr<bool> alive = alive_;
    // The query is built when the client asks for it, not once up front, so a later attempt
    // carries the access token stored by then.
    socket_->queryProvider = [this, alive] {
        std::vector<std::pair<std::string, std::string>> query;
        if (alive.expired()) return query;
        // A token handed to ConnectToSocket serves one attempt. What was sent is kept together
        // with its refresh epoch, because OnNotAuthorized has to name the token that was refused.
        lastSentToken_ = firstAttemptToken_ ? *firstAttemptToken_ : UnityServerConnection::ReadAccessToken();
        firstAttemptToken_.reset();
        lastSentEpoch_ = UnityServerConnection::Get().RefreshEpoch();
        query.emplace_back("token", lastSentToken_);
        return query;
    };
    // Needs socket_ to exist, and comes before Open so that no early event finds its handler
    // missing.
    RegisterHandlers();
    Platform::Debug::Log("Connecting Async");
    socket_->Open();
}

void SocketIOManager::RegisterHandlers() {
    auto& s = *socket_;
    const uint64_t generation = generation_;
    std::weak_ptr<bool> alive = alive_;
    // Every handler checks that its connection is still the current one.
    auto on = [&](const std::string& event, std::function<void(const SioJson&)> handler) {
        s.On(event, [this, alive, generation, handler](const SioJson& args) {
            if (alive.expired() || generation != generation_) return;
            handler(args);
        });
    };
    on("connect", [this](const SioJson&) { OnSocketConnected(); });
    on("connect_error", [this](const SioJson& args) { OnConnectError(args); });
    on("disconnect", [this](const SioJson&) {
        connected_ = false;
        Platform::Debug::Log("Socket Disconnect");
    });
    // "connect" says that the connection stands; this later event brings the player's id, and only
    // it sets connected_. The id is kept as text, 42 as "42", and becomes the uuid of the player's
    // own messages in MyOwnSender.
    on("connected", [this](const SioJson& args) {
        auto c = DecodeConnected(First(args));
        if (!c) return;
        mySocketId_ = std::to_string(c->data);
        ChatItemModel::myId = mySocketId_;
        connected_ = true;
    });
    on("subscribe", [this](const SioJson& args) {
        // Any object counts as a successful subscription; its members are not read.
        if (!First(args).is_object()) {
            Platform::Debug::LogWarning(std::string(Tag) + "dropped a \"subscribe\" answer that is not an object");
            return;
        }
        onSubscribed.Raise();
    });
    on("get_chat", [this](const SioJson& args) { OnGetChatPayload(First(args)); });
    on("chat", [this](const SioJson& args) { OnChatPayload(First(args)); });
    on("friendly_match_invited", [this](const SioJson& args) {
        auto invited = DecodeFriendlyMatchInvited(First(args));
        // Checked after decoding, so an unreadable invitation is logged even when nobody listens.
        // The chat handlers check first and skip the decoding.
        if (!invited || !onFriendlyMatchInvited.HasListeners()) return;
        FriendlyMatch::AddFriendDto dto;
        dto.CosmeticProfileData.avatarId = invited->owner.cosmeticProfile.avatarId;
        dto.CosmeticProfileData.frameId = invited->owner.cosmeticProfile.frameId;
        dto.CosmeticProfileData.namePlaqueId = invited->owner.cosmeticProfile.namePlaqueId;
        dto.FriendName = invited->owner.profile_name;
        dto.Id = std::to_string(invited->owner.id);
        dto.InvitationId = invited->id;
        dto.LobbyID = invited->lobby;
        dto.IsShared = invited->is_shared;
        onFriendlyMatchInvited.Raise(dto);
    });
    // The Persian prefixes announce a friend request received from, or accepted by, the sender.
    // Their trailing space matters, as the profile name is appended directly.
    on("friend_request_received", [this](const SioJson& args) { OnFriendRequestNews(First(args), "دریافت درخواست دوستی از طرف "); });
    on("friend_request_accepted", [this](const SioJson& args) { OnFriendRequestNews(First(args), "قبول درخواست دوستی از طرف "); });
    on("invitations", [this](const SioJson& args) {
        auto list = DecodeInvitations(First(args));
        // An answer without invitations is raised too, as an empty list.
        if (list) onInvitations.Raise(list->invitations);
    });
    on("error", [](const SioJson& args) {
        // The server's errors carry codes, never message texts; the log keeps a bounded copy.
        std::string text = First(args).dump();
        if (text.size() > MaxLoggedErrorBytes) text = text.substr(0, MaxLoggedErrorBytes) + "...";
        Platform::Debug::Log("OnErrorCallback_Response : " + text);
    });
}

void SocketIOManager::OnSocketConnected() {
    connecting_ = false;
    // Success ends the series of failures: the next refusal waits the shortest delay again, and a
    // refused token may be refreshed at once.
    retryDelay_ = 0;
    refreshedSinceConnect_ = false;
    onConnected.Raise();
    // Listeners have just run and may have disconnected, so the socket is tested again.
    if (socket_) socket_->Emit("subscribe", SioJson::array({SioJson{{"room", "single"}}}));
    Platform::Debug::Log("Socket_OnConnected");
}

void SocketIOManager::OnConnectError(const SioJson& args) {
    auto error = DecodeCustomError(First(args));
    if (!error) return;
    if (error->message == "NOT AUTHORIZED") {
        Platform::Debug::LogWarning(std::string(Tag) + error->ToString());
        return OnNotAuthorized();
    }
    // A refusal is not retried by the client; a lost transport is.
    if (socket_ && !socket_->IsActive()) {
        Platform::Debug::LogWarning(std::string(Tag) + "refused: " + error->ToString());
        RetryLater([this] { ConnectToSocket(); });
    }
}

void SocketIOManager::OnNotAuthorized() {
    connecting_ = false;
    // Kept as a function because it runs either now or after a delay. It reads the generation when
    // it runs, so the refresh callback is tied to the connection current at that moment.
    auto ask = [this] {
        const uint64_t generation = generation_;
        std::weak_ptr<bool> alive = alive_;
        UnityServerConnection::Get().ParkForTokenRefresh(lastSentToken_, lastSentEpoch_, [this, alive, generation](bool refreshed) {
            if (alive.expired() || generation != generation_) return;
            // Nothing is scheduled after a failed refresh; the next ConnectToSocket, for instance
            // on a meta scene load, tries again.
            if (!refreshed) {
                Platform::Debug::LogWarning(std::string(Tag) + "no new access token; the social socket stays down");
                return;
            }
            // Survives ConnectToSocket and is cleared only by a successful connect. A second "NOT
            // AUTHORIZED" therefore takes the delayed path instead of looping through refreshes
            // without a pause.
            refreshedSinceConnect_ = true;
            ConnectToSocket();
        });
    };
    // Refused again right after a refresh: the new token is no better, so wait before asking.
    if (refreshedSinceConnect_) return RetryLater(ask);
    ask();
}

void SocketIOManager::RetryLater(std::function<void()> then) {
    // Waits grow as FirstRetryDelay, then twice and four times that, up to LongestRetryDelay. The
    // value outlives reconnects and disconnects, so repeated refusals keep spreading out.
    retryDelay_ = retryDelay_ <= 0 ? FirstRetryDelay : std::min(retryDelay_ * 2, LongestRetryDelay);
    pendingRetryDelay_ = retryDelay_;
    const uint64_t generation = generation_;
    std::weak_ptr<bool> alive = alive_;
    Foundation::PrimitiveGameManager::DelayCall(retryDelay_, [this, alive, generation, then] {
        // A cancelled wait is not removed from the runner; it still fires, finds another
        // generation and returns.
        if (alive.expired() || generation != generation_) return;
        pendingRetryDelay_ = 0;
        then();
    });
}

void SocketIOManager::OnGetChatPayload(const SioJson& payload) {
    if (!onGetChat.HasListeners()) return;
    auto chat = DecodeGetChat(payload);
    if (!chat) return;
    SocketChatMessageModel model;
    model.id = chat->id;
    model.message = chat->message;
    model.dateTime = MessageTime(chat->date, "get_chat");
    // This event carries other people's messages, while "chat" brings back the player's own. The
    // sender's numeric id becomes the uuid text, and clientId keeps its default.
    model.isMyMessage = false;
    model.sender.uuid = std::to_string(chat->sender.id);
    model.sender.cosmeticProfile = chat->sender.cosmeticProfile;
    model.sender.profileName = chat->sender.profile_name;
    onGetChat.Raise(model, chat->sender.profile_name);
}

SocialChatMessageSender SocketIOManager::MyOwnSender() const {
    SocketChatMessageSender me;
    me.uuid = mySocketId_;
    me.profileName = Read<Foundation::DataFields::ProfileName>();
    // The "chat" payload has no sender, so the player is described from local data. Without a
    // CosmeticManager the cosmetic profile keeps its defaults.
    if (auto cosmetics = Foundation::ServiceLocator::TryFind<BoardGame::Logic::CosmeticManager>()) {
        const auto mine = cosmetics->GetMyCosmeticProfileData();
        // The values are matched by position: profile name, avatar, frame, name plaque. Reordering
        // the members of CosmeticProfileDataModel would silently swap the texts.
        me.cosmeticProfile = {mine.profileName, mine.avatar.imageId, mine.frame.imageId, mine.namePlaque.imageId};
    }
    return me;
}

void SocketIOManager::OnChatPayload(const SioJson& payload) {
    if (!onChat.HasListeners()) return;
    auto chat = DecodeChat(payload);
    if (!chat) return;
    SocketChatMessageModel model;
    model.id = chat->id;
    model.message = chat->message;
    model.dateTime = MessageTime(chat->date, "chat");
    model.isMyMessage = true;
    model.sender = MyOwnSender();
    // Lets a listener match this echo with the message it sent, since the id given by the server
    // is new to it.
    model.clientId = chat->client_id;
    onChat.Raise(chat->recipient, model);
}

void SocketIOManager::OnFriendRequestNews(const SioJson& payload, const std::string& toastPrefix) {
    auto news = DecodeSocialSocketMessage(payload);
    if (!news) return;
    // The toast is optional, but the event below is raised in either case, so the friends tab
    // hears the news without a ToastController.
    if (auto toast = ToastController::Find()) toast->FireToast(toastPrefix + news->sender.profile_name, 2.0f, TriggerPlace::Instantly);
    onSocketMessage.Raise(CreateFriendsTabDto{});
}

void SocketIOManager::Emit(const std::string& eventName, const std::map<std::string, std::string>& dictionary) {
    // Tests only that a socket exists, not connected_, so an event can be handed to the client
    // before the player's id has arrived.
    if (!socket_) {
        Platform::Debug::LogError(std::string(Tag) + "socket not found");
        return;
    }
    SioJson object = SioJson::object();
    for (const auto& entry : dictionary) object[entry.first] = entry.second;
    socket_->Emit(eventName, SioJson::array({object}));
}

void SocketIOManager::Emit(const std::string& eventName, const std::string& json) {
    if (!socket_) {
        Platform::Debug::LogError(std::string(Tag) + "socket not found");
        return;
    }
    if (json.empty()) {
        // An empty text means an event with one null argument, not an event without arguments.
        socket_->Emit(eventName, SioJson::array({nullptr}));
        return;
    }
    // With exceptions off, malformed text yields a discarded value, which is no object and falls
    // into the refusal below.
    SioJson parsed = SioJson::parse(json, nullptr, false);
    bool ok = parsed.is_object();
    // Values must be texts, as in the map overload: {"limit":"20"} is sent, {"limit":20} is
    // refused, and {} passes.
    if (ok)
        for (const auto& item : parsed.items()) ok = ok && item.value().is_string();
    if (!ok) {
        Platform::Debug::LogError(std::string(Tag) + "\"" + eventName + "\" not sent: its payload is not a JSON object of texts");
        return;
    }
    socket_->Emit(eventName, SioJson::array({parsed}));
}

void SocketIOManager::DisconnectSocket() {
    // While a retry is waiting, the refused socket is still held here, so a disconnect in that
    // time gets past this check and cancels the retry as well.
    if (!socket_) {
        Platform::Debug::LogError("socket not found");
        return;
    }
    ++generation_;  // nothing more from this connection reaches anyone
    auto old = std::move(socket_);
    old->Off("connect"), old->Off("connect_error"), old->Off("disconnect");
    old->Close();
    connected_ = false;
    connecting_ = false;
    pendingRetryDelay_ = 0;
}

void SocketIOManager::OnEvent(const Foundation::GameEvent& event, const void*) {
    // Every load of the meta scene replaces the connection, even a working one, and uses the
    // stored access token.
    if (event.Is<Manager::Events::MetaSceneWasLoaded>()) ConnectToSocket();
}

void SocketIOManager::Quit() {
    // The order matters: the socket closes first, then the events stop so that a scene load cannot
    // reconnect, and the locator lets go last because no member is used after that.
    if (socket_) DisconnectSocket();
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->UnRegister(this);
    Foundation::ServiceLocator::UnRegisterInstance(this);
}

ListenerHandle SocketIOManager::AddOnGetChat(const std::string& c, const std::string& m,
                                             std::function<void(const SocketChatMessageModel&, const std::string&)> l) {
    // Like the other AddOn functions, this leaves the bookkeeping to registerRemoveAction; the
    // last text is the event's name.
    return registerRemoveAction.Execute(onGetChat, c, m, std::move(l), "OnGetChat");
}
ListenerHandle SocketIOManager::AddOnChat(const std::string& c, const std::string& m,
                                          std::function<void(const std::string&, const SocketChatMessageModel&)> l) {
    return registerRemoveAction.Execute(onChat, c, m, std::move(l), "OnChat");
}
ListenerHandle SocketIOManager::AddOnConnected(const std::string& c, const std::string& m, std::function<void()> l) {
    return registerRemoveAction.Execute(onConnected, c, m, std::move(l), "OnConnected");
}
ListenerHandle SocketIOManager::AddOnFriendlyMatchInvited(const std::string& c, const std::string& m,
                                                          std::function<void(const FriendlyMatch::AddFriendDto&)> l) {
    return registerRemoveAction.Execute(onFriendlyMatchInvited, c, m, std::move(l), "OnFriendlyMatchInvited");
}
ListenerHandle SocketIOManager::AddOnInvitations(const std::string& c, const std::string& m,
                                                 std::function<void(const std::vector<FriendlyMatch::Invitation>&)> l) {
    return registerRemoveAction.Execute(onInvitations, c, m, std::move(l), "OnInvitations");
}
ListenerHandle SocketIOManager::AddOnSocketMessage(const std::string& c, const std::string& m,
                                                   std::function<void(const CreateFriendsTabDto&)> l) {
    return registerRemoveAction.Execute(onSocketMessage, c, m, std::move(l), "OnSocketMessage");
}
ListenerHandle SocketIOManager::AddOnSubscribed(const std::string& c, const std::string& m, std::function<void()> l) {
    return registerRemoveAction.Execute(onSubscribed, c, m, std::move(l), "OnSubscribed");
}

int SocketIOManager::AddConnectedListener(std::function<void()> listener) {
    // The caller gets a plain number while the real handle stays in startupListeners_, so the
    // listener does not depend on the caller keeping a ListenerHandle. Numbers count up and are
    // not reused.
    auto handle = AddOnConnected("ApplicationManager", "OnSocketConnected", std::move(listener));
    const int id = nextStartupHandle_++;
    startupListeners_.emplace(id, std::move(handle));
    return id;
}

// Erasing destroys the stored handle; an unknown or already removed number does nothing.
void SocketIOManager::RemoveConnectedListener(int handle) { startupListeners_.erase(handle); }

}  // namespace Features::Social
