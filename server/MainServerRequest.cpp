/*
 * Turns what a subclass supplies (link, method, body) into an HTTP call and its answer into one
 * outcome. Send resets the state of the send and makes the request own itself through self_;
 * Dispatch builds the call, and ManageResponse routes the answer to the success or the failure
 * path. An expired access token leads back to Dispatch within the same send. finished_ blocks a
 * second outcome, while sendGeneration_ tells a handler that is still unwinding whether one of its
 * callbacks has started a newer send, whose state it must then leave alone.
 */
#include "server/MainServerRequest.h"

#include <cmath>
#include <cstdio>

#include "foundation/ServiceLocator.h"
#include "platform/core/Debug.h"
#include "platform/core/LocalTimeZone.h"
#include "platform/core/Loop.h"
#include "platform/core/SecureRandom.h"
#include "server/AccessTokenExpiredEvent.h"
#include "server/UnityServerConnection.h"

namespace {

constexpr const char* Unreachable = "host is unreachable";
constexpr const char* TimedOut = "timeout";

// Looks only at the first non-blank character: " \n{" passes, while "timeout", an HTML page or an
// empty text does not. It is a cheap filter and does not prove that the text parses.
bool LooksLikeJson(const std::string& text) {
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        return c == '{' || c == '[';
    }
    return false;
}

Platform::HttpMethod MethodOf(HTTPRequestType type, bool& ok) {
    ok = true;
    switch (type) {
        case HTTPRequestType::GET:
        case HTTPRequestType::GET_IMAGE: return Platform::HttpMethod::Get;
        case HTTPRequestType::POST:
        case HTTPRequestType::UPLOAD: return Platform::HttpMethod::Post;
        case HTTPRequestType::PUT: return Platform::HttpMethod::Put;
        case HTTPRequestType::PATCH: return Platform::HttpMethod::Patch;
        case HTTPRequestType::DELETE: return Platform::HttpMethod::Delete;
        case HTTPRequestType::NONE: break;
    }
    // Reached for NONE. The Get returned with it only fills the return value; callers must check
    // ok before using it.
    ok = false;
    return Platform::HttpMethod::Get;
}

}  // namespace

MainServerRequest::MainServerRequest(bool shouldIncludeTokenHeader, std::string customBaseURL)
    : shouldIncludeTokenHeader_(shouldIncludeTokenHeader), customBaseURL_(std::move(customBaseURL)) {}

void MainServerRequest::SetAccessToken() {
    tokenHeader_.clear();
    sentToken_ = UnityServerConnection::ReadAccessToken();
    // sentToken_ keeps the bare token beside the header, because a rejected call later compares it
    // with the stored token to see whether a refresh has already happened.
    if (!sentToken_.empty()) tokenHeader_["Authorization"] = "Bearer " + sentToken_;
}

void MainServerRequest::UseIdempotencyKey() {
    if (idempotencyKey_.empty()) idempotencyKey_ = Platform::SecureRandom::Hex(16);
}

void MainServerRequest::UseIdempotencyKey(const std::string& key) {
    // An empty key goes to the other overload, which keeps a key that is already set and makes one
    // only when there is none. A non-empty key replaces the current one.
    if (key.empty()) return UseIdempotencyKey();
    idempotencyKey_ = key;
}

void MainServerRequest::AddSpecificError(const std::string& code, DetailAction action) {
    specificErrors_.emplace(code, std::move(action));
}

void MainServerRequest::AddSpecificCode(int status, BodyAction action) {
    specificCodes_.emplace(status, std::move(action));
}

void MainServerRequest::AddSpecificStatus(std::pair<int, std::string> statusAndCode, DetailAction action) {
    specificStatuses_.emplace(std::move(statusAndCode), std::move(action));
}

std::string MainServerRequest::FormatTimeZoneOffset(int offsetMinutes) {
    char buf[32];
    // Two decimals are enough for quarter-hour offsets: 345 minutes gives "5.75", and 210 gives
    // "3.50", which is trimmed to "3.5".
    std::snprintf(buf, sizeof buf, "%.2f", offsetMinutes / 60.0);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The decimal point stops the trimming of zeros, so 600 minutes goes from "10.00" to "10." and
    // then to "10", never to "1".
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

MainServerRequest::FailureReply MainServerRequest::DecodeFailure(const std::string& text) {
    FailureReply reply;
    if (!LooksLikeJson(text)) return reply;
    Foundation::JsonNode node = Foundation::JsonNode::ParseJsonString(text);
    // An array passes the first-character filter but has no named fields, so it gives an empty
    // reply like any other unusable text.
    if (!node.IsObject()) return reply;
    reply.code = node["code"].IsString() ? node["code"].Value() : "";
    reply.detail = node["detail"].IsString() ? node["detail"].Value() : "";
    Foundation::JsonNode first = node["messages"][size_t(0)];
    if (node["messages"].IsArray() && first.IsObject() && first["token_type"].IsString())
        reply.tokenType = first["token_type"].Value();
    return reply;
}

bool MainServerRequest::RefuseWhileInFlight() {
    // finished_ starts out true, so a request that was never sent passes here. It turns true again
    // before the outcome callbacks run, which lets them send the same request again.
    if (finished_) return false;
    // The send in flight keeps its callbacks and its one outcome.
    Platform::Debug::LogError("[MainServerRequest]: " + GetLink() + " sent again before its outcome; refused");
    return true;
}

void MainServerRequest::Send(FailureAction onFailure) {
    if (RefuseWhileInFlight()) return;
    onFailure_ = std::move(onFailure);
    // Each accepted send gets its own number. If send 1 succeeds and its callback sends again, the
    // number becomes 2; the code still running for send 1 holds 1, sees the difference and leaves
    // the new send alone.
    ++sendGeneration_;
    // Locking the weak pointer gives null for an object without a shared owner, where
    // shared_from_this would throw. The stored pointer is a deliberate cycle that Release breaks.
    self_ = weak_from_this().lock();
    if (!self_) {
        // A request not held by a shared_ptr would be gone before its reply arrives.
        Platform::Debug::LogError("[MainServerRequest]: " + GetLink() + " must be owned by a shared_ptr to be sent");
        auto callback = onFailure_;
        if (callback) Platform::Loop::Guard("MainServerRequest.onFailure", [&] { callback(Unreachable); });
        return;
    }
    finished_ = false;
    // Reset here and not in Dispatch, since the re-send after a refresh also goes through
    // Dispatch; otherwise a token that keeps being rejected could be refreshed over and over.
    refreshedOnce_ = false;
    delivered_ = false;
    Dispatch();
}

void MainServerRequest::Dispatch() {
    auto& connection = UnityServerConnection::Get();
    bool known;
    Platform::HttpRequest request;
    request.method = MethodOf(GetRequestType(), known);
    std::string base = (customBaseURL_.empty() || customBaseURL_ == "NaN") ? connection.BaseURL() : customBaseURL_;
    std::string link = GetLink();
    request.url = base + link;
    // finished_ is already false here, so Fail still gives the caller its outcome although nothing
    // goes out.
    if (!known) {
        Platform::Debug::LogError("[MainServerRequest]: " + link + " has no request type");
        Fail(Unreachable);
        return;
    }
    request.headers.emplace_back("Content-Type", "application/json");
    request.headers.emplace_back("time-zone-offset",
                                 FormatTimeZoneOffset(int(Platform::LocalTimeZone::Current().utcOffset.count())));
    request.headers.emplace_back("Accept-Language", "fa");
    if (shouldIncludeTokenHeader_) {
        // The token is read again on every dispatch, so the re-send after a refresh carries the
        // new one.
        SetAccessToken();
        for (const auto& [name, value] : tokenHeader_) request.headers.emplace_back(name, value);
    } else {
        tokenHeader_.clear();
        sentToken_.clear();
    }
    if (!idempotencyKey_.empty()) request.headers.emplace_back("Idempotency-Key", idempotencyKey_);
    for (const auto& h : AppendedHeaders()) request.headers.push_back(h);
    // GET and DELETE go out without a body, and AddParametersToJsonObject is not called for them.
    if (request.method != Platform::HttpMethod::Get && request.method != Platform::HttpMethod::Delete) {
        Foundation::JsonObject body;
        AddParametersToJsonObject(body);
        request.body = body.ToJsonString();
        request.contentType = "application/json";
    }
    request.timeoutSeconds = timeoutOverride_ > 0 ? timeoutOverride_ : connection.TimeoutSeconds();
    // Tells ParkForTokenRefresh whether this call left before or after the last refresh ended, so
    // it must be taken anew for each dispatch.
    sentEpoch_ = connection.RefreshEpoch();
    Platform::Debug::Log("[MainServerRequest]: " + std::string(Platform::HttpMethodName(request.method)) + " " +
                         request.url);
    // The callback holds no ownership; self_ does. Once the request has been released and
    // destroyed, a late answer finds nothing to lock and is dropped.
    std::weak_ptr<MainServerRequest> weak = self_;
    connection.Send(std::move(request), [weak](const Platform::HttpResponse& response) {
        if (auto self = weak.lock()) self->ManageResponse(response);
    });
}

void MainServerRequest::ManageResponse(const Platform::HttpResponse& response) {
    switch (response.error) {
        case Platform::HttpError::None: ManageSuccess(response.status, response.body); return;
        case Platform::HttpError::Status: ManageFailureResponse(response.body, response.status); return;
        case Platform::HttpError::Timeout: ManageFailureResponse(TimedOut, 0); return;
        case Platform::HttpError::TooLarge:
            // Callers only know the transport texts; an error (kept when the debug log is off)
            // says what really happened.
            Platform::Debug::LogError("[MainServerRequest]: " + GetLink() + " reply over the HTTP client's size cap" +
                                      (response.errorText.empty() ? std::string() : " (" + response.errorText + ")") +
                                      "; reported as \"" + Unreachable + "\"");
            ManageFailureResponse(Unreachable, 0);
            return;
        default:
            Platform::Debug::LogWarning("[MainServerRequest]: " + GetLink() + " transport failure: " +
                                        std::string(Platform::HttpErrorName(response.error)) + " " +
                                        response.errorText);
            ManageFailureResponse(Unreachable, 0);
            return;
    }
}

void MainServerRequest::ManageSuccess(long status, const std::string& body) {
    if (finished_) return;
    // A 204 never reaches the parser, even with a stray body. Like any empty body, it leaves node
    // absent, and the subclass must cope with that.
    std::string text = status == 204 ? std::string() : body;
    Foundation::JsonNode node;
    if (!text.empty()) {
        node = Foundation::JsonNode::ParseJsonString(text);
        if (!node.IsValid()) {
            Platform::Debug::LogError("[MainServerRequest]: unreadable reply from " + GetLink());
            Fail(text);
            return;
        }
    }
    succeededStatus_ = status;
    auto keep = self_;  // stays alive through the handlers
    const uint64_t generation = sendGeneration_;
    bool parserThrew = false;
    // If the parser throws after calling DeliverSuccess, delivered_ is already set and the send
    // still counts as a success. An exception before that call leads to Fail below.
    try {
        ManageSucceedResponse(node);
    } catch (...) {
        Platform::Loop::LogCurrentException("MainServerRequest.ManageSucceedResponse");
        parserThrew = true;
    }
    if (generation != sendGeneration_) return;  // sent again from its callback: that send owns the state now
    if (!delivered_) {
        // A parser that threw, or returned without handing a result over, fails the send: the
        // caller still hears one outcome.
        if (!parserThrew)
            Platform::Debug::LogError("[MainServerRequest]: " + GetLink() + " reply handled without a result; failed");
        Fail(text);
        return;
    }
    finished_ = true;
    auto it = specificCodes_.find(int(status));
    if (it != specificCodes_.end() && it->second) {
        auto handler = it->second;
        Platform::Loop::Guard("MainServerRequest.SpecificCode", [&] { handler(text); });
    }
    // The specific-code handler may have sent the request again; self_ then belongs to that send
    // and must not be dropped.
    if (generation == sendGeneration_) Release();
}

void MainServerRequest::DeliverSuccess(const std::function<void()>& callOnSucceed) {
    if (finished_ || delivered_) return;  // one outcome only
    delivered_ = true;
    // Set before the callback runs, or a new send from inside it would be refused as still in
    // flight.
    finished_ = true;
    Platform::Loop::Guard("MainServerRequest.onSucceed", callOnSucceed);
}

void MainServerRequest::ManageFailureResponse(const std::string& text, long status) {
    if (finished_) return;
    if (IsReplySensitive())
        Platform::Debug::Log("Server Raw Response:<not logged>");
    else
        Platform::Debug::Log("Server Raw Response:" + text);
    // The transport texts are not JSON, so they decode to empty fields. A timeout therefore
    // arrives at the handlers with code "" and status 0.
    FailureReply reply = DecodeFailure(text);

    // Only the first rejection within a send is parked. A second one finds refreshedOnce_ set,
    // matches neither token branch and ends in the ordinary handlers and Fail.
    if (reply.code == "token_not_valid" && reply.tokenType == "access" && !refreshedOnce_) {
        refreshedOnce_ = true;
        Propagate(true);
        std::weak_ptr<MainServerRequest> weak = self_;
        UnityServerConnection::Get().ParkForTokenRefresh(sentToken_, sentEpoch_, [weak, text, status, reply](bool refreshed) {
            auto self = weak.lock();
            if (!self || self->finished_) return;
            if (refreshed) {
                // Goes straight to Dispatch and not through Send, so the callbacks, the generation
                // and refreshedOnce_ carry over: it is still the same send.
                self->Dispatch();
            } else {
                self->RunSpecificHandlers(reply, status);
                self->Fail(text);
            }
        });
        return;
    }
    // The session itself is over in these cases, so the specific handlers are skipped and only the
    // event and the failure callback run.
    if ((reply.code == "token_not_valid" && reply.tokenType == "refresh") || reply.code == "user_not_found") {
        Propagate(false);
        Fail(text);
        return;
    }
    RunSpecificHandlers(reply, status);
    Fail(text);
}

void MainServerRequest::RunSpecificHandlers(const FailureReply& reply, long status) {
    auto keep = self_;
    // handleError switches off only the handlers keyed by code; those keyed by status and code run
    // regardless. finished_ is still false for both, so a send started from them is refused.
    if (handleError) {
        auto it = specificErrors_.find(reply.code);
        if (it != specificErrors_.end() && it->second)
            Platform::Loop::Guard("MainServerRequest.SpecificError", [&] { it->second(reply.detail); });
    }
    auto st = specificStatuses_.find({int(status), reply.code});
    if (st != specificStatuses_.end() && st->second)
        Platform::Loop::Guard("MainServerRequest.SpecificStatus", [&] { st->second(reply.detail); });
}

void MainServerRequest::Fail(const std::string& text) {
    if (finished_) return;
    finished_ = true;
    // Release may drop the last owner, so this local copy keeps the object alive until the method
    // returns.
    auto keep = self_;
    const uint64_t generation = sendGeneration_;
    auto callback = onFailure_;  // the callback may send the request again, replacing onFailure_
    if (callback) Platform::Loop::Guard("MainServerRequest.onFailure", [&] { callback(text); });
    if (generation == sendGeneration_) Release();
}

void MainServerRequest::Release() { self_.reset(); }

void MainServerRequest::Propagate(bool accessExpired) {
    // Without a registered event manager nobody is told, but the caller's own failure or refresh
    // handling goes on unchanged.
    auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>();
    if (!events) return;
    auto keep = self_;
    Platform::Loop::Guard("MainServerRequest.Propagate", [&] {
        if (accessExpired)
            events->Propagate(AccessTokenExpiredEvent{}, this);
        else
            events->Propagate(RefreshTokenExpiredEvent{}, this);
    });
}
