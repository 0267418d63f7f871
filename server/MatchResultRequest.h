#pragma once
// The player's match result on the main server, and the manager that asks for it after a
// match.
#include <functional>
#include <optional>
#include <string>

#include "foundation/JsonNode.h"
#include "server/GeneralPurposeMainServerRequest.h"

// A user-profile reply of the main server, kept as it came. Building it caches the profile
// through the account feature's reader (set when that feature is installed).
struct SingleUserDataResponseData {
    explicit SingleUserDataResponseData(Foundation::JsonNode json) : json(std::move(json)) {
        if (auto& cache = ProfileCacher()) cache(this->json);
    }
    Foundation::JsonNode json;
    static std::function<void(const Foundation::JsonNode&)>& ProfileCacher() {
        static std::function<void(const Foundation::JsonNode&)> cacher;
        return cacher;
    }
};

class MatchResultRequest : public GeneralPurposeMainServerRequest<SingleUserDataResponseData> {
public:
    MatchResultRequest() : GeneralPurposeMainServerRequest(true) {}

    std::string GetLink() override { return "/api/match/result/history/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override { Succeed(SingleUserDataResponseData(response)); }
};

// The currency won or lost in the match; the reply carries none yet.
struct CurrencyDiff {};

class MatchResultManager {
public:
    // onSuccess without the reply (it is not read), or onFail.
    void SendMatchResultRequest(std::function<void()> onSuccess, std::function<void()> onFail);
    std::optional<CurrencyDiff> CalculateCurrencyDiff(const SingleUserDataResponseData& response) const;

private:
    std::shared_ptr<MatchResultRequest> request_;
};
