/*
 * Carries requests to the HTTP client, or to a replacement transport if one is set, and gives
 * access to the stored token. Its main work is to merge token refreshes: requests rejected for an
 * expired token wait in parked_ while a single refresh runs, and FinishRefresh answers them
 * together. The epoch and the failed token keep late rejections from starting the same failed
 * refresh again.
 */
#include "server/UnityServerConnection.h"

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"

namespace {

template <class Field>
Field* LiveField() {
    auto manager = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    return manager ? &manager->GetFieldOfType<Field>() : nullptr;
}

}  // namespace

UnityServerConnection::UnityServerConnection() : client_(std::make_unique<Platform::HttpClient>()) {}

UnityServerConnection::~UnityServerConnection() {
    // Parked requests still get their one outcome.
    auto parked = std::move(parked_);
    for (auto& resume : parked) Platform::Loop::Guard("UnityServerConnection", [&] { resume(false); });
}

UnityServerConnection& UnityServerConnection::Get() {
    // A registered service wins; otherwise a shared fallback is built on first use.
    if (auto registered = Foundation::ServiceLocator::TryFind<UnityServerConnection>()) return *registered;
    static UnityServerConnection own;
    return own;
}

void UnityServerConnection::UpdateTimeoutValue() {
    int value;
    // The live field is preferred to the stored one, as it holds the value the running program
    // uses.
    if (auto* live = LiveField<Foundation::DataFields::ServerTimeoutValue>()) {
        value = live->value;
    } else {
        Foundation::DataFields::ServerTimeoutValue stored;
        stored.ReadPersistentData();
        value = stored.value;
    }
    timeoutSeconds_ = value > 0 ? double(value) : DefaultTimeoutSeconds;
}

void UnityServerConnection::Send(Platform::HttpRequest request, Platform::HttpCallback done) {
    if (transport_) {
        transport_(std::move(request), std::move(done));
        return;
    }
    client_->Send(std::move(request), std::move(done));
}

std::string UnityServerConnection::ReadAccessToken() {
    if (auto* live = LiveField<Foundation::DataFields::AccessToken>()) return live->value;
    Foundation::DataFields::AccessToken stored;
    stored.ReadPersistentData();
    return stored.value;
}

void UnityServerConnection::StoreAccessToken(const std::string& token) {
    if (auto* live = LiveField<Foundation::DataFields::AccessToken>()) {
        live->SetValue(token);
        return;
    }
    Foundation::DataFields::AccessToken stored;
    stored.SetValue(token);
}

std::shared_ptr<IAccessTokenRefresher> UnityServerConnection::Refresher() const {
    if (refresher_) return refresher_;
    return Foundation::ServiceLocator::TryFind<IAccessTokenRefresher>();
}

void UnityServerConnection::ParkForTokenRefresh(const std::string& sentToken, uint64_t sentEpoch,
                                                std::function<void(bool)> resume) {
    if (!refreshing_) {
        std::string current = ReadAccessToken();
        // The stored token has changed since the request left, so a refresh is already done and
        // the request can be sent again at once.
        if (!current.empty() && current != sentToken) {
            resume(true);
            return;
        }
        // A request sent before the refresh for this very token failed fails too, instead of
        // starting another refresh for the same burst; one sent later may try again.
        if (!failedToken_.empty() && sentToken == failedToken_ && current == sentToken && sentEpoch < failedEpoch_) {
            // If a refresh of this token fails and moves the epoch from 4 to 5, a request sent at
            // 4 ends here, while one sent at 5 starts a new refresh.
            resume(false);
            return;
        }
    }
    parked_.push_back(std::move(resume));
    if (refreshing_) return;
    auto refresher = Refresher();
    if (!refresher) {
        Platform::Debug::LogWarning("[UnityServerConnection]: access token expired and no token refresher is set");
        // refreshingToken_ is still empty, so no token is remembered as failed and the next
        // request looks for a refresher again.
        FinishRefresh(false);
        return;
    }
    // Set before the call, since the refresher may answer before it returns.
    refreshing_ = true;
    refreshingToken_ = sentToken;
    Platform::Debug::Log("[UnityServerConnection]: refreshing the access token");
    std::weak_ptr<int> alive = alive_;
    auto answered = std::make_shared<bool>(false);
    try {
        refresher->RefreshAccessToken([this, alive, answered](bool refreshed) {
            if (alive.expired() || *answered) return;
            *answered = true;
            FinishRefresh(refreshed);
        });
    } catch (...) {
        Platform::Loop::LogCurrentException("UnityServerConnection.RefreshAccessToken");
        // A refresher that answered and then threw has already finished the refresh; finishing
        // twice would move the epoch again.
        if (!*answered) {
            *answered = true;
            FinishRefresh(false);
        }
    }
}

void UnityServerConnection::FinishRefresh(bool refreshed) {
    refreshing_ = false;
    ++refreshEpoch_;
    failedEpoch_ = refreshEpoch_;
    failedToken_ = refreshed ? std::string() : refreshingToken_;
    refreshingToken_.clear();
    if (!refreshed) Platform::Debug::LogWarning("[UnityServerConnection]: access token refresh failed");
    // The list is moved out and the state settled first, because a resumed request may park again,
    // and that entry belongs to the next refresh.
    auto parked = std::move(parked_);
    parked_.clear();
    for (auto& resume : parked) Platform::Loop::Guard("UnityServerConnection", [&] { resume(refreshed); });
}
