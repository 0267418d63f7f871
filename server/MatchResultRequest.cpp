/*
 * Fetches the match result and passes on only whether it succeeded; no currency difference is
 * worked out.
 */
#include "server/MatchResultRequest.h"

#include "platform/core/Debug.h"

void MatchResultManager::SendMatchResultRequest(std::function<void()> onSuccess, std::function<void()> onFail) {
    Platform::Debug::Log("[MatchResultManager] Sending Match Results Request");
    // Replacing the pointer does not cancel an earlier request: while in flight it owns itself and
    // still calls its own callbacks.
    request_ = std::make_shared<MatchResultRequest>();
    request_->SendRequest(
        [onSuccess](const SingleUserDataResponseData&) {
            if (onSuccess) onSuccess();
        },
        [onFail](const std::string&) {
            if (onFail) onFail();
        });
}

std::optional<CurrencyDiff> MatchResultManager::CalculateCurrencyDiff(const SingleUserDataResponseData&) const {
    return std::nullopt;
}
