#pragma once
// The base of every main-server request: builds the call from GetLink, GetRequestType and
// AddParametersToJsonObject, sends it with the default headers through the connection
// service, and gives every send exactly one outcome (success or failure).
//
// Failure dispatch (ManageFailureResponse): the raw text is logged ("Server Raw Response:"),
// its "code" and "detail" read; "token_not_valid" for the access token raises
// AccessTokenExpiredEvent and parks the request until the token is refreshed (then it is sent
// again, once) with no failure callback; for the refresh token, or "user_not_found", it raises
// RefreshTokenExpiredEvent and fails; any other code runs the specific-error handler (while
// handleError is set), then the specific-status handler, then the failure callback.
// Transport errors fail with "timeout" or "host is unreachable" (a reply over the HTTP client's
// size cap too, with an error log saying so).
//
// A request must be owned by a std::shared_ptr when sent: it keeps itself alive until its
// outcome.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "foundation/JsonNode.h"
#include "platform/io/HttpClient.h"
#include "server/BaseRequest.h"
#include "server/HTTPRequestType.h"

class MainServerRequest : public BaseRequest, public std::enable_shared_from_this<MainServerRequest> {
public:
    using FailureAction = std::function<void(const std::string& text)>;
    using DetailAction = std::function<void(const std::string& detail)>;
    using BodyAction = std::function<void(const std::string& body)>;

    // customBaseURL "NaN" (or empty) means the connection's default address.
    MainServerRequest(bool shouldIncludeTokenHeader, std::string customBaseURL);
    ~MainServerRequest() override = default;

    virtual std::string GetLink() = 0;
    virtual HTTPRequestType GetRequestType() = 0;
    virtual void AddParametersToJsonObject(Foundation::JsonObject& body) { (void)body; }
    // Builds the reply record and hands it to the success callback (DeliverSuccess); one that
    // returns without doing so fails the send. An absent node stands for an empty reply (204).
    virtual void ManageSucceedResponse(const Foundation::JsonNode& response) = 0;

    // Reads the stored access token into the token header map ({"Authorization": "Bearer
    // ..."} when the token is not empty, else empty).
    void SetAccessToken();

    bool handleError = true;
    void SetHandleError(bool on) { handleError = on; }
    // The first registration of a code wins.
    void AddSpecificError(const std::string& code, DetailAction action);
    void AddSpecificCode(int status, BodyAction action);
    void AddSpecificStatus(std::pair<int, std::string> statusAndCode, DetailAction action);

    // Makes this request's Idempotency-Key, once for one player action: every re-send of the
    // request (after a token refresh, or by the caller) carries the same key.
    void UseIdempotencyKey();
    // The key of an action made earlier (kept across a restart); empty makes a new one.
    void UseIdempotencyKey(const std::string& key);
    const std::string& IdempotencyKey() const { return idempotencyKey_; }

    // A time-out for this request only; otherwise the connection's.
    void SetTimeoutSeconds(double seconds) { timeoutOverride_ = seconds; }

    const FailureAction& GetOnFailed() const { return onFailure_; }
    bool IsFinished() const { return finished_; }

    // The transport's answer (public for tests and the reply fuzzer).
    void ManageResponse(const Platform::HttpResponse& response);
    void ManageFailureResponse(const std::string& text, long status);

    struct FailureReply {
        std::string code;
        std::string detail;
        std::string tokenType;  // messages[0].token_type
    };
    // Never throws; unreadable text gives empty fields.
    static FailureReply DecodeFailure(const std::string& text);
    // Hours east of UTC as the header carries them: "3.5", "-9.5", "0", "5.75".
    static std::string FormatTimeZoneOffset(int offsetMinutes);

protected:
    // Sends with the stored callbacks. Subclasses' SendRequest set them first.
    void Send(FailureAction onFailure);
    // Runs the caller's success callback. Its exceptions are the caller's: they are logged here
    // and never turn into a failure. A reply parser that throws before getting this far fails
    // the request instead, so that the caller still hears one outcome.
    void DeliverSuccess(const std::function<void()>& callOnSucceed);
    // True (and logged) while a send has no outcome yet: a second send is refused and the
    // first keeps its callbacks.
    bool RefuseWhileInFlight();
    // The HTTP status of the reply being handled by ManageSucceedResponse (200, 208, ...).
    long SucceededStatus() const { return succeededStatus_; }
    // Replies of sign-in requests hold secrets: their bodies are not logged.
    virtual bool IsReplySensitive() const { return false; }

private:
    void Dispatch();
    void ManageSuccess(long status, const std::string& body);
    void RunSpecificHandlers(const FailureReply& reply, long status);
    void Fail(const std::string& text);
    void Release();
    void Propagate(bool accessExpired);

    bool shouldIncludeTokenHeader_;
    std::string customBaseURL_;
    std::map<std::string, std::string> tokenHeader_;
    std::string sentToken_;
    std::map<std::string, DetailAction> specificErrors_;
    std::map<int, BodyAction> specificCodes_;
    std::map<std::pair<int, std::string>, DetailAction> specificStatuses_;
    FailureAction onFailure_;
    double timeoutOverride_ = 0;
    std::string idempotencyKey_;
    long succeededStatus_ = 0;
    bool finished_ = true;
    bool refreshedOnce_ = false;
    bool delivered_ = false;
    uint64_t sendGeneration_ = 0;
    uint64_t sentEpoch_ = 0;  // the connection's refresh epoch when last dispatched
    std::shared_ptr<MainServerRequest> self_;
};
