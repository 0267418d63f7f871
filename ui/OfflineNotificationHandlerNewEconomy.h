#pragma once
// Offline-notification handling of the economy: the random-match entry button hands it the
// normal match type's cooldown each time it evaluates its state. The local reminders built on it
// belong to the local-notification feature, which listens through onCooldown.
#include <cstdint>
#include <functional>
#include <optional>

#include "foundation/ServiceLocator.h"
#include "platform/core/Loop.h"

// What the handler receives of the matchmaking feature's cooldown record.
struct OfflineNotificationCooldownData {
    int matchTypeId = 0;                     // the record's match type id
    int64_t availableJoinTimeTimeStamp = 0;  // Unix seconds of the next free match (0: none)
};

class OfflineNotificationHandlerNewEconomy : public Foundation::IService {
public:
    void HandleNotification(const OfflineNotificationCooldownData& cooldownData) {
        last_ = cooldownData;
        auto listener = onCooldown;
        if (listener) Platform::Loop::Guard("OfflineNotificationHandlerNewEconomy", [&] { listener(cooldownData); });
    }
    // The last cooldown received; none before the first.
    const std::optional<OfflineNotificationCooldownData>& LastCooldown() const { return last_; }

    std::function<void(const OfflineNotificationCooldownData&)> onCooldown;

private:
    std::optional<OfflineNotificationCooldownData> last_;
};
