#pragma once
// The push-messaging service and the local-notification scheduler as the game calls them:
// recording stand-ins. The push dependency status, the token and incoming messages are set by
// a test or setting; scheduled notifications are kept and logged.
#include <functional>
#include <string>
#include <vector>

namespace Platform::Vendor {

class PushMessaging {
public:
    static PushMessaging& Shared();

    // "Available" or a failure name, answered at once.
    void CheckDependencies(std::function<void(const std::string& status)> done);
    void Subscribe(std::function<void(const std::string& token)> onToken,
                   std::function<void(const std::string& from)> onMessage);
    void GetTokenAsync();
    // A message arriving from a sender (tests).
    void Deliver(const std::string& from);

    std::string dependencyStatus = "Available";
    std::string token = "stand-in-push-token";
    void Reset();

private:
    std::function<void(const std::string&)> onToken_;
    std::function<void(const std::string&)> onMessage_;
};

struct ScheduledNotification {
    std::string title, text;
    double delayHours = 0;
};

class LocalNotificationScheduler {
public:
    static LocalNotificationScheduler& Shared();
    void Schedule(const std::string& title, const std::string& text, double delayHours);
    const std::vector<ScheduledNotification>& Scheduled() const { return scheduled_; }
    void Reset() { scheduled_.clear(); }

private:
    std::vector<ScheduledNotification> scheduled_;
};

}  // namespace Platform::Vendor
