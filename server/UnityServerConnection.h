#pragma once
// The main-server connection service: the HTTP client every main-server request goes
// through, the default address, the request time-out, the stored access token and the
// single-flight gate of token refreshes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ServiceLocator.h"
#include "platform/io/HttpClient.h"
#include "server/IAccessTokenRefresher.h"

class UnityServerConnection : public Foundation::IService {
public:
    static constexpr double DefaultTimeoutSeconds = 15.0;
    static constexpr const char* DefaultBaseURL = "http://127.0.0.1:8000";

    UnityServerConnection();
    ~UnityServerConnection() override;

    // The registered connection, or the process's own one when none is registered.
    static UnityServerConnection& Get();

    const std::string& BaseURL() const { return baseURL_; }
    void SetBaseURL(std::string url) { baseURL_ = std::move(url); }

    double TimeoutSeconds() const { return timeoutSeconds_; }
    // Re-reads the time-out from the data field ServerTimeoutValue; a value of 0 or less
    // keeps the default.
    void UpdateTimeoutValue();

    void Send(Platform::HttpRequest request, Platform::HttpCallback done);
    // Replaces the HTTP client (the reply fuzzer and offline harnesses answer in-process);
    // an empty transport goes back to the client.
    using Transport = std::function<void(Platform::HttpRequest, Platform::HttpCallback)>;
    void SetTransport(Transport transport) { transport_ = std::move(transport); }
    Platform::HttpClient& Client() { return *client_; }

    // The stored access token (the AccessToken data field), never logged.
    static std::string ReadAccessToken();
    static void StoreAccessToken(const std::string& token);

    // The refresher used by the gate; without one set, the first registered in the service
    // locator. Null: expired tokens cannot be renewed and their requests fail.
    void SetTokenRefresher(std::shared_ptr<IAccessTokenRefresher> refresher) { refresher_ = std::move(refresher); }
    // Parks a request refused for its access token (`sentToken`, the one it carried) and calls
    // resume exactly once: true to send again, false when no new token could be had. Requests
    // parked while a refresh runs wait for that refresh; one whose token was already renewed
    // since it was sent resumes at once without another refresh. `sentEpoch` is RefreshEpoch()
    // when the request was sent: a request sent before a refresh of its token failed fails at
    // once rather than starting a second refresh.
    void ParkForTokenRefresh(const std::string& sentToken, uint64_t sentEpoch,
                             std::function<void(bool refreshed)> resume);
    // Counts finished refreshes.
    uint64_t RefreshEpoch() const { return refreshEpoch_; }
    bool IsRefreshing() const { return refreshing_; }
    size_t ParkedCount() const { return parked_.size(); }

private:
    std::shared_ptr<IAccessTokenRefresher> Refresher() const;
    void FinishRefresh(bool refreshed);

    std::unique_ptr<Platform::HttpClient> client_;
    Transport transport_;
    std::string baseURL_ = DefaultBaseURL;
    double timeoutSeconds_ = DefaultTimeoutSeconds;
    std::shared_ptr<IAccessTokenRefresher> refresher_;
    bool refreshing_ = false;
    std::string refreshingToken_;  // the access token whose refusal started the running refresh
    std::string failedToken_;      // the access token whose refresh last failed
    uint64_t refreshEpoch_ = 0;
    uint64_t failedEpoch_ = 0;     // the epoch that failure ended
    std::vector<std::function<void(bool)>> parked_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
