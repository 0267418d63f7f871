#pragma once
// A typed main-server request: T is the reply record that ManageSucceedResponse builds and
// hands to GetOnSucceed().
#include <functional>
#include <string>
#include <utility>

#include "server/MainServerRequest.h"

template <class T>
class GeneralPurposeMainServerRequest : public MainServerRequest {
public:
    using SucceedAction = std::function<void(const T& reply)>;

    GeneralPurposeMainServerRequest(bool shouldIncludeTokenHeader, std::string customBaseURL = "NaN")
        : MainServerRequest(shouldIncludeTokenHeader, std::move(customBaseURL)) {}

    void SendRequest(SucceedAction onSucceed, FailureAction onFailure) {
        if (RefuseWhileInFlight()) return;
        onSucceed_ = std::move(onSucceed);
        Send(std::move(onFailure));
    }
    const SucceedAction& GetOnSucceed() const { return onSucceed_; }

protected:
    // Calls the success callback when there is one.
    void Succeed(const T& reply) {
        auto callback = onSucceed_;  // it may send the request again, replacing onSucceed_
        DeliverSuccess([&] {
            if (callback) callback(reply);
        });
    }

private:
    SucceedAction onSucceed_;
};
