/*
 * Carries the game's server calls over two channels: sign-in and storage listing as HTTP requests,
 * the rest as JSON envelopes on one socket. Sign-in comes first, since ConnectSocket puts the
 * session's token into the socket's address. A socket call goes through Request, which numbers it
 * and parks its callback in pending_. The entry leaves that map when a reply with the same cid
 * arrives, when the per-frame check finds it too old, or when the socket closes or is replaced.
 * Messages without a cid are pushes and go to the public handlers. SendMatchState bypasses this
 * bookkeeping and expects no reply.
 */
#include "net/GameServerClient.h"

#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/io/HttpClient.h"
#include "platform/net/Url.h"

namespace EssentialServices::Network {

using Codec = GameServerCodec;
using Platform::Debug;
using Platform::Result;

namespace {

// Status 0 means that no HTTP reply came, so the text is built from the transport error. Otherwise
// the server's own "message" is added when the body parses: a 401 whose message is "bad key" gives
// "HTTP 401: bad key", and one with an unreadable body gives just "HTTP 401".
std::string ErrorText(const Platform::HttpResponse& r)
{
    if (r.status == 0) return std::string(Platform::HttpErrorName(r.error)) + (r.errorText.empty() ? "" : ": " + r.errorText);
    auto body = Codec::Parse(r.body);
    std::string message = body ? Codec::StringOr(*body, "message") : "";
    return "HTTP " + std::to_string(r.status) + (message.empty() ? "" : ": " + message);
}

}  // namespace

// The frame hook captures a bare this, so it must not outlive the object; the destructor removes
// it by the stored id.
GameServerClient::GameServerClient(Settings settings)
    : settings_(std::move(settings)), alive_(std::make_shared<bool>(true)), http_(std::make_unique<Platform::HttpClient>())
{
    frameHook_ = Platform::Loop::Main().AddFrameHook([this] { CheckDeadlines(); });
}

// The map is emptied before the socket is closed, so if Close reports back at once, FailPending
// finds no callback to run in the middle of destruction.
GameServerClient::~GameServerClient()
{
    Platform::Loop::Main().RemoveFrameHook(frameHook_);
    *alive_ = false;
    pending_.clear();
    if (socket_) socket_->Close();
}

std::string GameServerClient::BaseUrl() const
{
    return settings_.scheme + "://" + settings_.host + ":" + std::to_string(settings_.port);
}

void GameServerClient::AuthenticateDevice(const std::string& deviceId, const std::string& username, bool create,
                                          Callback<GameServerSession> done)
{
    Platform::HttpRequest request;
    request.method = Platform::HttpMethod::Post;
    request.url = BaseUrl() + "/v2/account/authenticate/device?create=" + (create ? "true" : "false");
    if (!username.empty()) request.url += "&username=" + Platform::Net::UrlEncode(username);
    // Basic authentication encodes "user:password"; the server key stands as the user and the
    // password is left empty, hence the trailing colon.
    request.headers = {{"Authorization", "Basic " + Codec::EncodeBase64(settings_.serverKey + ":")}};
    request.contentType = "application/json";
    request.body = GsJson{{"id", deviceId}, {"vars", GsJson::object()}}.dump();
    request.timeoutSeconds = settings_.requestTimeoutSeconds;
    request.maxResponseBytes = size_t(4) << 20;
    // Both tests in the completion are needed. Members are destroyed in reverse order of
    // declaration, so http_ goes before alive_, and a request cancelled by that destruction still
    // sees a live pointer; the Cancelled test catches it.
    std::weak_ptr<bool> alive = alive_;
    http_->Send(std::move(request), [alive, done = std::move(done)](const Platform::HttpResponse& r) {
        // The client's destruction completes open requests as cancelled; nobody waits then.
        if (alive.expired() || r.error == Platform::HttpError::Cancelled) return;
        using R = Result<GameServerSession>;
        if (!r.IsSuccess()) return done(R::Failure(ErrorText(r)));
        auto body = Codec::Parse(r.body);
        if (!body || !body->is_object()) return done(R::Failure("malformed sign-in reply"));
        GameServerSession session;
        session.token = Codec::StringOr(*body, "token");
        session.refreshToken = Codec::StringOr(*body, "refresh_token");
        // Anything but a JSON true counts as not created. The type is tested first because
        // get<bool> throws on other types.
        session.created = body->contains("created") && (*body)["created"].is_boolean() && (*body)["created"].get<bool>();
        // The user id, name and expiry are read from the token's claims, not from the reply body,
        // so a token that cannot be read fails the whole sign-in.
        auto claims = Codec::ReadToken(session.token);
        if (!claims) return done(R::Failure("sign-in reply without a valid token"));
        session.userId = claims->userId;
        session.username = claims->username;
        session.expiresAt = claims->expiresAt;
        done(R::Success(std::move(session)));
    });
}

// Fetches one page. To walk a collection, the caller passes the returned page's cursor into the
// next call and stops when it comes back empty.
void GameServerClient::ListStorageObjects(const GameServerSession& session, const std::string& collection, int limit,
                                          const std::string& cursor, Callback<GameServerStoragePage> done)
{
    Platform::HttpRequest request;
    request.method = Platform::HttpMethod::Get;
    request.url = BaseUrl() + "/v2/storage/" + Platform::Net::UrlEncode(collection) + "?limit=" + std::to_string(limit);
    if (!cursor.empty()) request.url += "&cursor=" + Platform::Net::UrlEncode(cursor);
    request.headers = {{"Authorization", "Bearer " + session.token}};
    request.timeoutSeconds = settings_.requestTimeoutSeconds;
    request.maxResponseBytes = size_t(8) << 20;
    std::weak_ptr<bool> alive = alive_;
    http_->Send(std::move(request), [alive, done = std::move(done)](const Platform::HttpResponse& r) {
        if (alive.expired() || r.error == Platform::HttpError::Cancelled) return;
        using R = Result<GameServerStoragePage>;
        if (!r.IsSuccess()) return done(R::Failure(ErrorText(r)));
        // The parser gets the same 8 MiB figure (8 x 1,048,576 = 8,388,608 bytes) as
        // maxResponseBytes above; change the two together.
        auto body = Codec::Parse(r.body, size_t(8) << 20);
        if (!body || !body->is_object()) return done(R::Failure("malformed storage reply"));
        GameServerStoragePage page;
        page.cursor = Codec::StringOr(*body, "cursor");
        // A reply without an "objects" array is a valid empty page, but one entry that is not an
        // object fails the page as a whole, so the caller gets no partial list.
        if (auto objects = body->find("objects"); objects != body->end() && objects->is_array()) {
            for (const auto& o : *objects) {
                if (!o.is_object()) return done(R::Failure("malformed storage object"));
                page.objects.push_back({Codec::StringOr(o, "collection"), Codec::StringOr(o, "key"),
                                        Codec::StringOr(o, "user_id"), Codec::StringOr(o, "value")});
            }
        }
        done(R::Success(std::move(page)));
    });
}

// Replaces any earlier socket, then reports the outcome through done: true from the open handler,
// or false if the socket closes before it opened. A later loss goes to onSocketClosed instead.
void GameServerClient::ConnectSocket(const GameServerSession& session, bool appearOnline, double timeoutSeconds,
                                     std::function<void(bool, const std::string&)> done)
{
    if (socket_) {
        socket_->Close();
        socket_.reset();
    }
    socketOpen_ = false;
    // The old socket is already gone here, so a failed callback that sends again at once gets
    // "socket not connected" rather than slipping into the new connection.
    FailPending("socket replaced");
    if (settings_.scheme != "http") {
        // Posted to the loop, so that done is not called from inside ConnectSocket, as with the
        // socket's other outcomes that arrive through handlers.
        Platform::Loop::Main().Post([done, scheme = settings_.scheme] { done(false, "unsupported scheme " + scheme); });
        return;
    }
    socket_ = std::make_unique<Platform::Net::WebSocketClient>();
    socket_->SetMaxMessageSize(GameServerCodec::MaxEnvelopeSize);
    // Shared between the open and close handlers; a plain bool captured by value would give each
    // its own copy, and a close after a successful open would call done again.
    auto settled = std::make_shared<bool>(false);
    Platform::Net::WebSocketClient::Handlers h;
    h.onOpen = [this, done, settled] {
        // Set before done runs, so the callback can already send on the socket.
        socketOpen_ = true;
        *settled = true;
        done(true, "");
    };
    h.onMessage = [this](const std::string& text) { OnSocketMessage(text); };
    h.onError = [this](const std::string& error) {
        if (onSocketError) onSocketError(error);
    };
    h.onClose = [this, done, settled](int, const std::string& reason) {
        // Read before the flag is cleared, because the choice below needs the former state. The
        // flag in turn is cleared before FailPending, so the failing callbacks already see
        // IsSocketConnected() return false.
        bool wasOpen = socketOpen_;
        socketOpen_ = false;
        FailPending("socket closed");
        if (!*settled) {
            *settled = true;
            done(false, reason.empty() ? "socket closed" : reason);
        } else if (wasOpen && onSocketClosed) {
            onSocketClosed(reason);
        }
    };
    socket_->SetHandlers(std::move(h));
    std::string url = "ws://" + settings_.host + ":" + std::to_string(settings_.port) +
                      "/ws?lang=en&status=" + (appearOnline ? "true" : "false") +
                      "&token=" + Platform::Net::UrlEncode(session.token);
    socket_->Connect(url, {}, timeoutSeconds);
}

bool GameServerClient::IsSocketConnected() const { return socket_ && socketOpen_; }

// Leaves socket_ and the flag alone; the close handler clears the flag and fails the waiting
// requests.
void GameServerClient::CloseSocket()
{
    if (socket_) socket_->Close();
}

// Accepts a request while the socket is still connecting as well as when it is open. The time-out
// runs from this call, so time spent connecting counts against it.
void GameServerClient::Request(GsJson body, std::function<void(Result<GsJson>)> done)
{
    if (!socket_ || (!socketOpen_ && socket_->State() != Platform::Net::WebSocketState::Connecting)) {
        Platform::Loop::Main().Post([done = std::move(done)] { done(Result<GsJson>::Failure("socket not connected")); });
        return;
    }
    // The counter is not reset when a socket is replaced, so a number from an old connection
    // cannot match a newer request.
    std::string cid = std::to_string(nextCid_++);
    body["cid"] = cid;
    // Stored before sending, so that an answer or a close finds the entry. With the default 30
    // seconds, a request made at unscaled time 100 has the deadline 130.
    pending_[cid] = Pending{Platform::Loop::Main().UnscaledTime() + settings_.requestTimeoutSeconds, std::move(done)};
    socket_->Send(body.dump());
}

void GameServerClient::OnSocketMessage(const std::string& text)
{
    auto decoded = GameServerEnvelope::Decode(text);
    if (!decoded) {
        Debug::LogError("[GameServerClient]: dropped envelope: " + decoded.Error());
        return;
    }
    GameServerEnvelope& e = decoded.Value();
    if (!e.cid.empty()) {
        auto it = pending_.find(e.cid);
        // No entry means that the request has already timed out or been failed; dropping the late
        // reply keeps its callback from running twice.
        if (it == pending_.end()) return;
        // The callback is taken out and its entry erased before the call, since the callback may
        // send a new request or close the socket and so change the map.
        auto done = std::move(it->second.done);
        pending_.erase(it);
        // An error that carries a cid fails just that request. Without a message the code is
        // shown: code 5 becomes "error 5".
        if (e.kind == GameServerEnvelope::Kind::Error)
            return done(Result<GsJson>::Failure(e.errorMessage.empty() ? "error " + std::to_string(e.errorCode) : e.errorMessage));
        return done(Result<GsJson>::Success(std::move(e.body)));
    }
    switch (e.kind) {
    case GameServerEnvelope::Kind::MatchData:
        if (onMatchData) onMatchData(e.matchData);
        break;
    case GameServerEnvelope::Kind::MatchPresence:
        if (onMatchPresence) onMatchPresence(e.presenceEvent);
        break;
    case GameServerEnvelope::Kind::MatchmakerMatched:
        if (onMatchmakerMatched) onMatchmakerMatched(e.matched);
        break;
    // An error without a cid belongs to no known request, so logging is all that can be done with
    // it.
    case GameServerEnvelope::Kind::Error:
        Debug::LogError("[GameServerClient]: server error: " + e.errorMessage);
        break;
    // Kinds this client has no handler for are ignored. Replies do not get here, as Decode gives
    // that kind only to messages with a cid.
    default:
        break;
    }
}

// The map is moved to a local first, so callbacks may add new requests without disturbing the
// loop, and those additions are not failed with the old ones. The clear is needed because a
// moved-from map has no guaranteed content.
void GameServerClient::FailPending(const std::string& reason)
{
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& [cid, p] : pending) p.done(Result<GsJson>::Failure(reason));
}

// Runs once a frame in two passes: overdue entries are first taken out, then their callbacks run.
// Calling them inside the first loop could change pending_ under its iterator. A deadline equal to
// the current time counts as overdue.
void GameServerClient::CheckDeadlines()
{
    if (pending_.empty()) return;
    double now = Platform::Loop::Main().UnscaledTime();
    std::vector<std::function<void(Result<GsJson>)>> expired;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second.deadline <= now) {
            expired.push_back(std::move(it->second.done));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& done : expired) done(Result<GsJson>::Failure("request timed out"));
}

void GameServerClient::AddMatchmaker(const std::string& query, int minCount, int maxCount,
                                     const std::map<std::string, std::string>& stringProperties,
                                     const std::map<std::string, double>& numericProperties, Callback<std::string> done)
{
    // Made as explicit objects so that empty property maps are sent as {} and not as null.
    GsJson strings = GsJson::object(), numbers = GsJson::object();
    for (const auto& [k, v] : stringProperties) strings[k] = v;
    for (const auto& [k, v] : numericProperties) numbers[k] = v;
    GsJson body = {{"matchmaker_add", GsJson{{"min_count", minCount},
                                              {"max_count", maxCount},
                                              {"query", query},
                                              {"string_properties", strings},
                                              {"numeric_properties", numbers}}}};
    Request(std::move(body), [done = std::move(done)](Result<GsJson> r) {
        if (!r) return done(Result<std::string>::Failure(r.Error()));
        const GsJson& b = r.Value();
        std::string ticket = b.contains("matchmaker_ticket") ? Codec::StringOr(b["matchmaker_ticket"], "ticket") : "";
        // The ticket is what RemoveMatchmaker needs to withdraw the search, so a reply without one
        // is a failure.
        if (ticket.empty()) return done(Result<std::string>::Failure("reply without a ticket"));
        done(Result<std::string>::Success(ticket));
    });
}

// The boolean inside a success is always true; callers tell the outcomes apart by success or
// failure.
void GameServerClient::RemoveMatchmaker(const std::string& ticket, Callback<bool> done)
{
    Request(GsJson{{"matchmaker_remove", GsJson{{"ticket", ticket}}}}, [done = std::move(done)](Result<GsJson> r) {
        done(r ? Result<bool>::Success(true) : Result<bool>::Failure(r.Error()));
    });
}

void GameServerClient::JoinMatch(const std::string& matchId, Callback<MatchInfo> done)
{
    Request(GsJson{{"match_join", GsJson{{"match_id", matchId}}}}, [done = std::move(done)](Result<GsJson> r) {
        if (!r) return done(Result<MatchInfo>::Failure(r.Error()));
        const GsJson& b = r.Value();
        if (!b.contains("match")) return done(Result<MatchInfo>::Failure("reply without a match"));
        // ReadMatch returns its own failure for a malformed match, and that is passed on
        // unchanged.
        done(GameServerEnvelope::ReadMatch(b["match"]));
    });
}

void GameServerClient::LeaveMatch(const std::string& matchId, Callback<bool> done)
{
    Request(GsJson{{"match_leave", GsJson{{"match_id", matchId}}}}, [done = std::move(done)](Result<GsJson> r) {
        done(r ? Result<bool>::Success(true) : Result<bool>::Failure(r.Error()));
    });
}

// The reply has the same "match" form as a join, so ReadMatch serves both.
void GameServerClient::CreateMatch(Callback<MatchInfo> done)
{
    Request(GsJson{{"match_create", GsJson::object()}}, [done = std::move(done)](Result<GsJson> r) {
        if (!r) return done(Result<MatchInfo>::Failure(r.Error()));
        const GsJson& b = r.Value();
        if (!b.contains("match")) return done(Result<MatchInfo>::Failure("reply without a match"));
        done(GameServerEnvelope::ReadMatch(b["match"]));
    });
}

// Unlike Request, this refuses while the socket is still connecting and returns false at once. It
// sends no cid, so no callback or time-out is tied to the message.
bool GameServerClient::SendMatchState(const std::string& matchId, int64_t opCode, const std::string& data,
                                      const std::vector<UserPresence>& presences)
{
    if (!socket_ || !socketOpen_) return false;
    GsJson list = GsJson::array();
    for (const auto& p : presences) list.push_back(GameServerEnvelope::PresenceJson(p));
    // The 64-bit op code travels as text, 142 as "142", so a JSON reader that stores numbers as
    // doubles cannot round it.
    GsJson body = {{"match_id", matchId}, {"op_code", std::to_string(opCode)}};
    if (!data.empty()) body["data"] = Codec::EncodeBase64(data);
    body["presences"] = list;
    body["reliable"] = true;
    return socket_->Send(GsJson{{"match_data_send", body}}.dump());
}

void GameServerClient::Rpc(const std::string& id, const std::string& payload, Callback<std::string> done)
{
    GsJson rpc = {{"id", id}};
    if (!payload.empty()) rpc["payload"] = payload;
    Request(GsJson{{"rpc", rpc}}, [done = std::move(done)](Result<GsJson> r) {
        if (!r) return done(Result<std::string>::Failure(r.Error()));
        const GsJson& b = r.Value();
        // A reply without an "rpc" part still counts as success, with an empty payload.
        done(Result<std::string>::Success(b.contains("rpc") ? Codec::StringOr(b["rpc"], "payload") : ""));
    });
}

// Whatever the reply holds, a non-error answer with the right cid counts as success; silence ends
// in the request time-out.
void GameServerClient::Ping(Callback<bool> done)
{
    Request(GsJson{{"ping", GsJson::object()}}, [done = std::move(done)](Result<GsJson> r) {
        done(r ? Result<bool>::Success(true) : Result<bool>::Failure(r.Error()));
    });
}

}  // namespace EssentialServices::Network
