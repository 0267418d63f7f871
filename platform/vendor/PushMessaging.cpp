/*
 * Plays the part of a push service and a notification scheduler: calls are logged, and answers
 * come from public fields through callbacks that run before the call returns. Subscribe has to
 * come before GetTokenAsync and Deliver, which otherwise reach nobody.
 */
#include "platform/vendor/PushMessaging.h"

#include "platform/vendor/VendorCallLog.h"

namespace Platform::Vendor {

PushMessaging& PushMessaging::Shared() {
    static PushMessaging push;
    return push;
}

void PushMessaging::CheckDependencies(std::function<void(const std::string&)> done) {
    VendorCallLog::Shared().Record("Push", "CheckDependencies", {{"status", dependencyStatus}});
    if (done) done(dependencyStatus);
}

void PushMessaging::Subscribe(std::function<void(const std::string&)> onToken, std::function<void(const std::string&)> onMessage) {
    VendorCallLog::Shared().Record("Push", "Subscribe");
    // There is one slot per callback, so a second Subscribe replaces the first pair.
    onToken_ = std::move(onToken);
    onMessage_ = std::move(onMessage);
}

void PushMessaging::GetTokenAsync() {
    // The token itself is a credential of the device: it is not written to the call log.
    VendorCallLog::Shared().Record("Push", "GetTokenAsync");
    if (onToken_) onToken_(token);
}

void PushMessaging::Deliver(const std::string& from) {
    if (onMessage_) onMessage_(from);
}

// Drops both callbacks and restores the default status and token.
void PushMessaging::Reset() { *this = PushMessaging(); }

LocalNotificationScheduler& LocalNotificationScheduler::Shared() {
    static LocalNotificationScheduler scheduler;
    return scheduler;
}

void LocalNotificationScheduler::Schedule(const std::string& title, const std::string& text, double delayHours) {
    VendorCallLog::Shared().Record("LocalNotifications", "Schedule", {{"title", title}, {"text", text}, {"delayHours", delayHours}});
    // The entry is only stored; no timer is started for the delay.
    scheduled_.push_back({title, text, delayHours});
}

}  // namespace Platform::Vendor
