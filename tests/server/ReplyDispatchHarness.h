#pragma once
// Drives one main-server request through a series of transport answers decoded from bytes and
// checks the request's contract: exactly one outcome, no success callback after a failure,
// failure texts that are a reply's body or a transport text, specific handlers at most once
// and only when allowed, nothing left parked. Shared by the reply fuzzer and a unit test.
//
// Input: one flag byte (bit 0 handleError, bit 1 a refresher, bit 2 the refresher renews,
// bit 3 the bearer header asked, bit 4 a success callback that throws), then answers of
// [kind, status hi, status lo, length hi, length lo, body...]. Once the bytes run out every
// further send times out.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "foundation/BasicEventManager.h"
#include "foundation/ServiceLocator.h"
#include "server/GeneralPurposeMainServerRequest.h"
#include "server/UnityServerConnection.h"

namespace TestSupport {

struct ReplyDispatchResult {
    int succeeded = 0;
    int failed = 0;
    int sends = 0;
    std::string violation;  // empty when the contract held
};

namespace ReplyDispatchDetail {

class Request : public GeneralPurposeMainServerRequest<Foundation::JsonNode> {
public:
    explicit Request(bool withToken) : GeneralPurposeMainServerRequest(withToken, "http://127.0.0.1:9") {}
    std::string GetLink() override { return "/api/fuzz/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    void AddParametersToJsonObject(Foundation::JsonObject& body) override { body.Add("n", 1); }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override {
        // A parser that reads what it was given, as the typed requests do.
        (void)response.GetString("detail");
        (void)response["messages"][size_t(0)]["token_type"].Value();
        Succeed(response);
    }
};

class Refresher : public IAccessTokenRefresher {
public:
    std::function<void(std::function<void()>)> defer;
    bool renews = false;
    int calls = 0;
    void RefreshAccessToken(std::function<void(bool)> done) override {
        ++calls;
        bool ok = renews;
        defer([done, ok] { done(ok); });
    }
};

}  // namespace ReplyDispatchDetail

inline ReplyDispatchResult RunReplyDispatch(const uint8_t* data, size_t size) {
    using namespace ReplyDispatchDetail;
    ReplyDispatchResult result;
    size_t at = 0;
    auto byte = [&]() -> int { return at < size ? data[at++] : -1; };
    const int flags = byte() < 0 ? 0 : data[0];

    std::deque<std::function<void()>> pending;  // transport and refresher answers, as if later
    std::set<std::string> bodies = {"timeout", "host is unreachable"};

    Foundation::ServiceLocator::Clear();
    auto connection = std::make_shared<UnityServerConnection>();
    connection->SetTransport([&](Platform::HttpRequest, Platform::HttpCallback done) {
        ++result.sends;
        Platform::HttpResponse response;
        int kind = byte();
        if (kind < 0 || result.sends > 16) {
            response.error = Platform::HttpError::Timeout;
        } else {
            int hi = byte(), lo = byte(), lhi = byte(), llo = byte();
            response.status = ((hi < 0 ? 0 : hi) << 8 | (lo < 0 ? 0 : lo)) % 600;
            size_t length = size_t((lhi < 0 ? 0 : lhi) << 8 | (llo < 0 ? 0 : llo));
            length = std::min(length, size - std::min(at, size));
            response.body.assign(reinterpret_cast<const char*>(data) + at, length);
            at += length;
            bodies.insert(response.body);
            static const Platform::HttpError kinds[] = {Platform::HttpError::None, Platform::HttpError::Status,
                                                        Platform::HttpError::Connect, Platform::HttpError::Timeout,
                                                        Platform::HttpError::TooLarge, Platform::HttpError::Network};
            response.error = kinds[size_t(kind) % std::size(kinds)];
        }
        pending.push_back([done, response] { done(response); });
    });
    Foundation::ServiceLocator::Register(connection);
    auto events = std::make_shared<Foundation::BasicEventManager>();
    Foundation::ServiceLocator::Register(events);
    if (flags & 2) {
        auto refresher = std::make_shared<Refresher>();
        refresher->renews = (flags & 4) != 0;
        refresher->defer = [&](std::function<void()> fn) { pending.push_back(std::move(fn)); };
        connection->SetTokenRefresher(refresher);
    }

    int specificError = 0, specificCode = 0, specificStatus = 0;
    bool failedFirst = false;
    auto request = std::make_shared<Request>((flags & 8) != 0);
    request->SetHandleError((flags & 1) != 0);
    request->AddSpecificError("limit", [&](const std::string&) { ++specificError; });
    request->AddSpecificError("token_not_valid", [&](const std::string&) { ++specificError; });
    request->AddSpecificStatus({400, "bad"}, [&](const std::string&) { ++specificStatus; });
    request->AddSpecificCode(200, [&](const std::string&) { ++specificCode; });
    const bool throwing = (flags & 16) != 0;
    request->SendRequest(
        [&](const Foundation::JsonNode&) {
            ++result.succeeded;
            if (result.failed) failedFirst = true;
            if (throwing) throw std::runtime_error("caller fault");
        },
        [&](const std::string& text) {
            ++result.failed;
            if (!bodies.count(text)) result.violation = "failure text is neither a body nor a transport text";
        });
    for (int steps = 0; !pending.empty() && steps < 64; ++steps) {
        auto next = std::move(pending.front());
        pending.pop_front();
        next();
    }

    if (result.succeeded + result.failed != 1) result.violation = "not exactly one outcome";
    if (failedFirst) result.violation = "success after a failure";
    if (!request->IsFinished()) result.violation = "request not finished";
    if (specificError > 1 || specificStatus > 1 || specificCode > 1) result.violation = "a handler ran twice";
    if (!(flags & 1) && specificError) result.violation = "specific error ran with handleError off";
    if (specificCode && !result.succeeded) result.violation = "status handler without a success";
    if (connection->ParkedCount() != 0 || connection->IsRefreshing()) result.violation = "left parked";
    Foundation::ServiceLocator::Clear();
    return result;
}

}  // namespace TestSupport
