#pragma once
// Small start-up services on the platform's vendors: the push token sent to the main server,
// the daily-reward reminders, and the first-login checker.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/ServiceLocator.h"
#include "foundation/Utility.h"

namespace Features::Core::Notifications {

class FirebaseNotificationController {
public:
    // Checks the dependencies, subscribes and asks for the token.
    void Start();
    void OnTokenReceived(const std::string& token);
    void SendTokenToServer(const std::string& token);
    void OnMessageReceived(const std::string& from);

private:
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

struct NotificationConfig {
    std::string title, text;
};

class OfflineNotificationHandlerDailyReward {
public:
    std::vector<NotificationConfig> DailyRewardNextMorningNotificationConfigs = {{"جایزه روزانه", "جایزه امروزت منتظرته!"}};
    std::vector<NotificationConfig> DailyRewardNextAfterNoonNotificationConfigs = {{"جایزه روزانه", "یادت نره جایزه امروزت رو بگیری!"}};
    std::vector<NotificationConfig> DailyRewardNextLevelHasRewardNotificationConfigs = {{"جایزه ویژه", "فردا جایزه ویژه داری!"}};
    // Whether the next daily-reward level has a reward (the daily-reward feature answers).
    std::function<bool()> DoesNextLevelHaveReward;

    // Schedules tomorrow's morning (9-14 h) and afternoon (18-22 h) reminders, drawn from the
    // shared seeded generator.
    void HandleNotification();
    void AddNotification(Foundation::DateTime time, const std::vector<NotificationConfig>& configs);
    // Whole hours from now to `time` (0 when past).
    static double GetRemainingHours(Foundation::DateTime time);
};

}  // namespace Features::Core::Notifications

namespace Features::Meta::FirstLogin {

class FirstDayLoginCheckerService : public Foundation::IService {
public:
    // Runs both checks and stores IsFirstTimeToLaunchApp and IsFirstLoginInCurrentDay.
    FirstDayLoginCheckerService();
    bool HandleFirstLoginDate();
    bool HandleFirstLoginInCurrentDay();
    bool IsFirstDayLoginAfterInstallApp();
    bool IsFirstLoginInCurrentDay();
    // "yyyy-MM-dd" of the server-corrected UTC now.
    static std::string Today();
};

class FirstDayLoginCheckerService_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override {
        RegisterService(std::make_shared<FirstDayLoginCheckerService>(), "FirstDayLoginCheckerService");
    }
};

}  // namespace Features::Meta::FirstLogin
