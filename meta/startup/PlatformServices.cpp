/*
 * Covers three separate start-up jobs: passing the device's push token to the main server,
 * scheduling tomorrow's daily-reward reminders, and working out whether this is a first login. The
 * push part is a chain of callbacks, from the dependency check to the subscription, then the
 * token, then the server request. The login checker does its work in its constructor and leaves
 * its answers in DataManager, where its stored dates also live. Reminder times and login dates
 * both come from Utility::GetDateTimeUtc, so a "day" here is a UTC day.
 */
#include "meta/startup/PlatformServices.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/vendor/PushMessaging.h"
#include "server/RefreshFCMTokenRequest.h"

namespace Features::Core::Notifications {

namespace Fields = Foundation::DataFields;
using Platform::Vendor::PushMessaging;

// The callbacks hold a raw this and may run after the controller is gone. Each one therefore first
// tests a weak copy of life_, which expires when the controller's members are destroyed. A new
// callback that uses this needs the same test.
void FirebaseNotificationController::Start() {
    std::weak_ptr<int> life = life_;
    PushMessaging::Shared().CheckDependencies([this, life](const std::string& status) {
        if (life.expired()) return;
        Platform::Debug::Log("[FirebaseNotificationController]: firebase dependencies status: " + status);
        if (status != "Available") {
            Platform::Debug::LogError("[FirebaseNotificationController]: Could not resolve all Firebase dependencies: " + status);
            return;
        }
        Platform::Debug::Log("[FirebaseNotificationController]: OnCheckDependenciesFininshed method...");
        // The handlers are subscribed before the token is asked for, so that one is in place when
        // the token arrives. Reversing the two steps could lose a token that is delivered at once.
        PushMessaging::Shared().Subscribe(
            [this, life](const std::string& token) {
                if (!life.expired()) OnTokenReceived(token);
            },
            [this, life](const std::string& from) {
                if (!life.expired()) OnMessageReceived(from);
            });
        Platform::Debug::Log("[FirebaseNotificationController]: GET TOKEN ASYNC ");
        PushMessaging::Shared().GetTokenAsync();
    });
}

void FirebaseNotificationController::OnTokenReceived(const std::string& token) {
    // The token is the device's push credential: that one arrived is logged, never the token.
    Platform::Debug::Log("[FirebaseNotificationController]: Received Registration Token.");
    Platform::Debug::Log("[FirebaseNotificationController]: Sending FCM Token...");
    SendTokenToServer(token);
}

void FirebaseNotificationController::SendTokenToServer(const std::string& token) {
    // Without a DataManager the name and device go out as empty strings, and the request is still
    // sent. Both are read at this moment, so a profile name stored later is not part of this
    // request.
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    const std::string name = data ? data->GetFieldOfType<Fields::ProfileName>().value : "";
    const std::string device = data ? data->GetFieldOfType<Fields::DeviceID>().value : "";
    auto request = std::make_shared<RefreshFCMTokenRequest>(name, device, token);
    request->SendRequest([](const RefreshFCMTokenResponseData&) { Platform::Debug::Log("Token sent successfully"); },
                         [](const std::string&) { Platform::Debug::LogError("[FirebaseNotificationController]: Token sending failed"); });
}

// Only the sender is logged; a received message triggers nothing else here.
void FirebaseNotificationController::OnMessageReceived(const std::string& from) {
    Platform::Debug::Log("[FirebaseNotificationController]: Received a new message from: " + from);
}

// Rounds down to whole hours: 13.5 hours ahead gives 13, and 40 minutes ahead gives 0, the same
// answer as for a past time. The early return keeps negative hours away from the scheduler.
double OfflineNotificationHandlerDailyReward::GetRemainingHours(Foundation::DateTime time) {
    const auto now = Foundation::Utility::GetDateTimeUtc();
    if (time <= now) return 0;
    return std::floor(std::chrono::duration<double>(time - now).count() / 3600.0);
}

// The hours are worked out once, so all reminders in the list share one delay.
void OfflineNotificationHandlerDailyReward::AddNotification(Foundation::DateTime time, const std::vector<NotificationConfig>& configs) {
    const double hours = GetRemainingHours(time);
    for (const auto& c : configs) Platform::Vendor::LocalNotificationScheduler::Shared().Schedule(c.title, c.text, hours);
}

void OfflineNotificationHandlerDailyReward::HandleNotification() {
    using namespace std::chrono;
    // Cutting the time to whole days gives midnight UTC, so the drawn hours are UTC hours, not the
    // player's local ones. If it is 21:30 and the morning draw is 2, the reminder is set for 11:00
    // tomorrow; that is 13.5 hours away and is scheduled as 13.
    const auto today = floor<days>(Foundation::Utility::GetDateTimeUtc());
    const auto tomorrow = today + days(1);
    auto& random = Platform::Random::Shared();
    // The morning is drawn before the afternoon from the shared generator. Swapping the two lines,
    // or adding a draw, changes the results for a given seed, here and for later users of the
    // generator.
    const auto morning = tomorrow + hours(9 + int(random.Index(6)));      // 9 to 14
    const auto afternoon = tomorrow + hours(18 + int(random.Index(5)));   // 18 to 22
    AddNotification(morning, DailyRewardNextMorningNotificationConfigs);
    AddNotification(afternoon, DailyRewardNextAfterNoonNotificationConfigs);
    // Calling an empty std::function throws, so the reminder is skipped until the daily-reward
    // feature has set the callback. It reuses the morning time instead of drawing a new one.
    if (DoesNextLevelHaveReward && DoesNextLevelHaveReward()) AddNotification(morning, DailyRewardNextLevelHasRewardNotificationConfigs);
}

}  // namespace Features::Core::Notifications

namespace Features::Meta::FirstLogin {

namespace Fields = Foundation::DataFields;

namespace {

// "yyyy-MM-dd" as a day count; nullopt when it is not a real date of that form.
std::optional<int> DayOf(const std::string& text) {
    using namespace std::chrono;
    int y, m, d;
    char tail;
    // The trailing %c catches leftovers: exactly three conversions means the text ended after the
    // day. "2024-01-2x" has ten characters but converts four items, so it is refused.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const year_month_day ymd{year{y}, month{unsigned(m)}, day{unsigned(d)}};
    // Refuses well-formed text that names no real day, such as "2024-02-30".
    if (!ymd.ok()) return std::nullopt;
    // Days since 1970-01-01, so "1970-01-02" gives 1. Plain integers make the date comparisons
    // below simple.
    return int(sys_days(ymd).time_since_epoch().count());
}

}  // namespace

// Zero padding gives the ten characters DayOf insists on; a stored date without it would no longer
// be readable.
std::string FirstDayLoginCheckerService::Today() {
    using namespace std::chrono;
    const year_month_day ymd{floor<days>(Foundation::Utility::GetDateTimeUtc())};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
    return buf;
}

// DataManager has to be installed before this service is built. Without it both checks answer
// false and nothing is stored.
FirstDayLoginCheckerService::FirstDayLoginCheckerService() {
    HandleFirstLoginDate();
    HandleFirstLoginInCurrentDay();
}

bool FirstDayLoginCheckerService::HandleFirstLoginDate() {
    const bool v = IsFirstDayLoginAfterInstallApp();
    if (auto d = Foundation::ServiceLocator::TryFind<Foundation::DataManager>()) d->SetValueForFieldOfType<Fields::IsFirstTimeToLaunchApp>(v);
    return v;
}

bool FirstDayLoginCheckerService::HandleFirstLoginInCurrentDay() {
    const bool v = IsFirstLoginInCurrentDay();
    if (auto d = Foundation::ServiceLocator::TryFind<Foundation::DataManager>()) d->SetValueForFieldOfType<Fields::IsFirstLoginInCurrentDay>(v);
    return v;
}

// Stays true for the whole first day, because the stored date is written once and then compared
// with today. An unreadable stored date counts as none and is replaced by today, which starts the
// first day again.
bool FirstDayLoginCheckerService::IsFirstDayLoginAfterInstallApp() {
    auto d = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    if (!d) return false;
    const std::string today = Today();
    const std::string stored = d->GetFieldOfType<Fields::FirstLoginDate>().value;
    if (stored.empty() || !DayOf(stored)) {
        d->SetValueForFieldOfType<Fields::FirstLoginDate>(today);
        return true;
    }
    return *DayOf(stored) == *DayOf(today);
}

// Answering uses the answer up: today's date is stored on the way out, so a second call on the
// same day returns false. The constructor already makes the first call, so later code should read
// the IsFirstLoginInCurrentDay field instead of asking again.
bool FirstDayLoginCheckerService::IsFirstLoginInCurrentDay() {
    auto d = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    if (!d) return false;
    const std::string today = Today();
    const std::string stored = d->GetFieldOfType<Fields::FirstLoginInCurrentDate>().value;
    bool answer;
    // With "2024-05-09" stored, the answer on 2024-05-10 is 11 minus 10 in effect: a later day, so
    // true. Unreadable text answers false, but it is overwritten below, so the next day is judged
    // normally.
    if (stored.empty()) answer = true;
    else if (auto day = DayOf(stored)) answer = *DayOf(today) > *day;
    else answer = false;
    d->SetValueForFieldOfType<Fields::FirstLoginInCurrentDate>(today);
    return answer;
}

}  // namespace Features::Meta::FirstLogin
