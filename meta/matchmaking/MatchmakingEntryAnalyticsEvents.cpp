/*
 * Turns the player's stored stamps and flags into analytics events about cooldowns and returning
 * to play. The state lives in the data manager's fields, not in the object, and the methods work
 * together through it: SendMatchmakingCoolDownEvents sets the flag that OnMatchmaking later tests,
 * and OnMatchmaking writes the last-match stamp that OnEvent measures from. The refresh flag and
 * count that OnEvent reads are set by the cooldown refresh service. Without a data manager all
 * three methods do nothing.
 */
#include "meta/matchmaking/MatchmakingEntryAnalyticsEvents.h"

#include <chrono>

#include "foundation/DataManager.h"
#include "foundation/Utility.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/core/Debug.h"

namespace Features::LayerThree::MatchJoinFlow {

namespace Fields = Foundation::DataFields;
namespace Micro = Features::Global::MicroEvents;
using Foundation::ServiceLocator;

namespace {

constexpr int64_t Day = 86400;

int64_t Now() { return Foundation::Utility::GetUtcTime(Foundation::Utility::GetDateTimeUtc()); }

// A stored stamp, or `fallback` when it is empty or unreadable.
int64_t Stamp(const std::string& text, int64_t fallback) {
    if (text.empty()) return fallback;
    try {
        size_t used = 0;
        const int64_t v = std::stoll(text, &used);
        // std::stoll stops at the first character that is not a digit without complaint, so this
        // length check is what turns "123abc" into the fallback instead of 123.
        return used == text.size() ? v : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

void Propagate(const Foundation::GameEvent& e, const void* sender) {
    if (auto events = ServiceLocator::TryFind<Foundation::EventManager>()) events->Propagate(e, sender);
}

}  // namespace

MatchmakingEntryAnalyticsEvents::MatchmakingEntryAnalyticsEvents() {
    if (auto events = ServiceLocator::TryFind<Foundation::EventManager>()) events->Register(this);
}

MatchmakingEntryAnalyticsEvents::~MatchmakingEntryAnalyticsEvents() = default;

void MatchmakingEntryAnalyticsEvents::SendMatchmakingCoolDownEvents(const MatchmakingCooldownData& cooldownData) {
    auto data = ServiceLocator::TryFind<Foundation::DataManager>();
    if (!data || data->GetFieldOfType<Fields::IsRefreshedCoolDown>().value) return;
    const int64_t now = Now();
    const int64_t end = Foundation::Utility::GetUtcTime(cooldownData.AvailableJoinTime);
    // A join time more than 30 days past raises nothing and leaves the flag as it was; a record
    // rebuilt from stamp 0 ends here.
    if (end < now - 30 * Day) return;
    if (now >= end) {
        Propagate(Micro::CooldownEndedByTime(), this);
        data->SetValueForFieldOfType<Fields::IsCoolDownEndedByTime>(true);
        data->SetValueForFieldOfType<Fields::IsRefreshedCoolDown>(false);
    } else {
        data->SetValueForFieldOfType<Fields::IsCoolDownEndedByTime>(false);
    }
}

void MatchmakingEntryAnalyticsEvents::OnMatchmaking() {
    auto data = ServiceLocator::TryFind<Foundation::DataManager>();
    if (!data) return;
    const int64_t now = Now();
    // A missing stamp reads as now, so a player with no recorded match counts as zero days away
    // and no return event goes out.
    const int64_t last = Stamp(data->GetFieldOfType<Fields::LastPlayedMatchTimeStamp>().value, now);
    if (data->GetFieldOfType<Fields::IsCoolDownEndedByTime>().value && last <= now - Day)
        Propagate(Micro::ReturnAndPlayFreeGame(static_cast<int>((now - last) / Day)), this);
    // Written after the comparison, or the gap would be zero at each press. The days sent above
    // are rounded down: 216000 seconds give 2.
    data->SetValueForFieldOfType<Fields::LastPlayedMatchTimeStamp>(std::to_string(now));
}

void MatchmakingEntryAnalyticsEvents::OnEvent(const Foundation::GameEvent& gameEvent, const void*) {
    if (!gameEvent.Is<Micro::MatchmakingSuccessful>()) return;
    auto data = ServiceLocator::TryFind<Foundation::DataManager>();
    if (!data) return;
    const int64_t now = Now();
    const bool refreshed = data->GetFieldOfType<Fields::IsRefreshedCoolDown>().value;
    int count = 0;
    if (refreshed) {
        const std::string first = data->GetFieldOfType<Fields::FirstRefreshedCoolDownTimeStampInPastDay>().value;
        // The counting window starts at the first refresh. Once that is over a day old, it
        // restarts at now with a count of zero, which the clamp below reports as 1.
        if (!first.empty() && Stamp(first, now) < now - Day) {
            data->SetValueForFieldOfType<Fields::FirstRefreshedCoolDownTimeStampInPastDay>(std::to_string(now));
            data->SetValueForFieldOfType<Fields::RefreshedCoolDownCountInPastDay>(0);
        } else if (first.empty()) {
            data->SetValueForFieldOfType<Fields::FirstRefreshedCoolDownTimeStampInPastDay>(std::to_string(now));
        }
        const int n = data->GetFieldOfType<Fields::RefreshedCoolDownCountInPastDay>().value;
        count = n > 2 ? 3 : n == 2 ? 2 : 1;
    } else {
        const int64_t last = Stamp(data->GetFieldOfType<Fields::LastPlayedMatchTimeStamp>().value, now);
        const int64_t ago = now - last;
        // Full days since the last match, capped at 3: 216000 seconds give 2, and ten days give 3.
        count = ago >= 3 * Day ? 3 : ago >= 2 * Day ? 2 : ago >= Day ? 1 : 0;
    }
    Propagate(Micro::NewEconomyEvent(refreshed, count), this);
    Platform::Debug::Log(std::string("NewEconomy Event Raised ") + (refreshed ? "True" : "False") + " : " + std::to_string(count) + " ");
}

}  // namespace Features::LayerThree::MatchJoinFlow
