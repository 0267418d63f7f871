/*
 * Keeps one process-wide difference between the device clock and the server clock, and derives
 * corrected times from it. SetServerTime passes a reading through the optional filter, refuses
 * values the clock can't hold, then stores two differences that the "now" helpers read without a
 * lock. Until a reading is accepted, or after ResetServerTime, both are zero and the corrected
 * time equals device time. The remaining functions are stateless conversions and text helpers,
 * plus random helpers that draw from one shared generator.
 */
#include "foundation/Utility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <atomic>
#include <memory>
#include <mutex>

#include "platform/core/Debug.h"
#include "platform/core/LocalTimeZone.h"
#include "platform/core/UtcClock.h"

namespace Foundation {

namespace {

// Read on every corrected "now" (each running countdown, each frame), so reads take no lock.
// Both differences are zero while the server time is unknown.
struct ServerTimeStore {
    // Stored last when a reading is accepted and cleared first on reset; a thread that sees it
    // true through IsServerTimeKnown also sees the differences stored before it.
    std::atomic<bool> known{false};
    // Positive when the device runs ahead: device 12:00:10 against server 12:00:00 stores +10 s,
    // and subtracting it from device time gives server time.
    std::atomic<TimeSpan::rep> offset{0};           // device UTC - server UTC
    // Holds the zone shift as well as the clock error: a device at UTC+3:30 running 10 s fast
    // stores 3 h 30 min 10 s.
    std::atomic<TimeSpan::rep> localDifference{0};  // device local - server UTC
};

ServerTimeStore& Store() {
    static ServerTimeStore store;
    return store;
}

// The mutex guards only the pointer. SetServerTime copies the pointer and calls the filter after
// unlocking, so replacing the filter can't destroy one that is still running.
struct ReadingFilter {
    std::mutex mutex;
    std::shared_ptr<const Utility::ServerReadingFilter> filter;
};

ReadingFilter& Filter() {
    static ReadingFilter filter;
    return filter;
}

// Digits map to strings because each Persian digit takes two bytes in UTF-8. Other bytes, such as
// a minus sign, pass through unchanged.
std::string PersianDigits(const std::string& ascii) {
    static const char* digits[] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
    std::string out;
    for (char c : ascii) {
        if (c >= '0' && c <= '9') out += digits[c - '0'];
        else out += c;
    }
    return out;
}

}  // namespace

void Utility::SetServerReadingFilter(ServerReadingFilter filter) {
    auto& f = Filter();
    std::lock_guard lock(f.mutex);
    // An empty function is stored as null, which makes SetServerTime take readings as they come.
    f.filter = filter ? std::make_shared<const ServerReadingFilter>(std::move(filter)) : nullptr;
}

void Utility::SetServerTime(int64_t serverTimeUtc) {
    std::shared_ptr<const ServerReadingFilter> filter;
    {
        auto& f = Filter();
        std::lock_guard lock(f.mutex);
        filter = f.filter;
    }
    if (filter) {
        const std::optional<int64_t> onClock = (*filter)(serverTimeUtc);
        if (!onClock) {
            // The clocks agree: no offset, and the server's time is known.
            const DateTime deviceUtc = Platform::UtcClock::Now();
            auto& s = Store();
            s.offset.store(0);
            // Still not zero in general: with the clocks in agreement, what remains is the
            // device's zone shift.
            s.localDifference.store((Platform::LocalTimeZone::ToLocal(deviceUtc) - deviceUtc).count());
            s.known.store(true);
            Platform::Debug::Log("ServerClientTimeDifference: 0");
            return;
        }
        serverTimeUtc = *onClock;
    }
    if (!IsRepresentableUnixTime(serverTimeUtc)) {
        // Milliseconds sent as seconds, say: an offset of centuries would skew every clock.
        Platform::Debug::LogError("[Utility]: Server time " + std::to_string(serverTimeUtc) +
                                  " is not a usable Unix time; the server offset is kept.");
        return;
    }
    const DateTime server = GetDateTime(serverTimeUtc);
    // One device reading serves both differences, so they differ by exactly the zone shift; a
    // second call to Now would let time slip in between.
    const DateTime deviceUtc = Platform::UtcClock::Now();
    const DateTime deviceLocal = Platform::LocalTimeZone::ToLocal(deviceUtc);
    const TimeSpan offset = deviceUtc - server;
    auto& s = Store();
    s.offset.store(offset.count());
    s.localDifference.store((deviceLocal - server).count());
    s.known.store(true);
    const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(offset).count();
    Platform::Debug::Log("ServerClientTimeDifference: " + std::to_string(seconds));
}

bool Utility::IsServerTimeKnown() { return Store().known.load(); }

TimeSpan Utility::ServerClientTimeSpan() { return TimeSpan(Store().offset.load(std::memory_order_relaxed)); }

int64_t Utility::ServerClientTimeDifferenceSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(ServerClientTimeSpan()).count();
}

TimeSpan Utility::LocalTimeDifference() { return TimeSpan(Store().localDifference.load(std::memory_order_relaxed)); }

void Utility::ResetServerTime() {
    auto& s = Store();
    s.known.store(false);
    s.offset.store(0);
    s.localDifference.store(0);
}

DateTime Utility::GetDateTimeUtc() { return Platform::UtcClock::Now() - ServerClientTimeSpan(); }

DateTime Utility::GetDateTimeUtc(int64_t unixSeconds) { return GetDateTime(unixSeconds) - ServerClientTimeSpan(); }

// A float holds whole seconds exactly only up to 16,777,216 (about 194 days); longer spans come
// back rounded.
float Utility::GetSecondDiff(DateTime time) {
    return std::chrono::duration<float>(GetDateTimeUtc() - time).count();
}

int64_t Utility::GetCurrentUnixTime() { return Platform::UtcClock::NowUnixSeconds(); }

// The sum isn't wrapped at midnight: 23:00 plus a difference of 3:30 gives 26:30.
TimeSpan Utility::GetDateTimeNow(TimeSpan timeSpan) { return timeSpan + LocalTimeDifference(); }

DateTime Utility::GetDateTime(int64_t unixSeconds) {
    if (!IsRepresentableUnixTime(unixSeconds)) {
        Platform::Debug::LogWarning("[Utility]: Unix time " + std::to_string(unixSeconds) +
                                    " is out of the clock's range; using the nearest end.");
        unixSeconds = unixSeconds < 0 ? -MaxUnixSeconds() : MaxUnixSeconds();
    }
    return DateTime{} + std::chrono::seconds(unixSeconds);
}

// Rounding down drops the fraction of a second, so converting the result back can't pass
// MaxDateTime.
int64_t Utility::MaxUnixSeconds() {
    return std::chrono::floor<std::chrono::seconds>(MaxDateTime.time_since_epoch()).count();
}

bool Utility::IsRepresentableUnixTime(int64_t unixSeconds) {
    return unixSeconds >= -MaxUnixSeconds() && unixSeconds <= MaxUnixSeconds();
}

int64_t Utility::GetUtcTime(DateTime moment) {
    // Floor rather than truncation keeps moments before 1970 in the right second: -0.5 s gives -1,
    // not 0.
    return std::chrono::floor<std::chrono::seconds>(moment.time_since_epoch()).count();
}

int64_t Utility::ConvertTimeToUnixTime(DateTime moment) { return GetUtcTime(moment); }

DateTime Utility::ConvertTimeStampToDateTime(int64_t unixSeconds) { return GetDateTime(unixSeconds); }

std::string Utility::GetTimeInStringFormatMinuteAndSeconds(double seconds) {
    // Written as a negated comparison so that NaN also ends here instead of reaching the integer
    // cast.
    if (!(seconds > 0)) return "00:00";
    // Past this a whole count of seconds would not fit the integer (an endless timer, say).
    const long long total = static_cast<long long>(std::floor(std::min(seconds, 9.0e15)));
    char buf[32];
    // The width of two is a minimum, so 3725 s gives "62:05". At the 9.0e15 cap the minutes take
    // 15 digits, which still fits the buffer.
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", total / 60, total % 60);
    return buf;
}

// Values outside x1..x2 are extrapolated, not clamped: through (0, 0) and (10, 100), v = 15 gives
// 150.
float Utility::GetProportionRation(std::pair<float, float> p1, std::pair<float, float> p2, float v) {
    const auto [x1, y1] = p1;
    const auto [x2, y2] = p2;
    if (x1 == x2) return y1;
    return y1 + (y2 - y1) * (v - x1) / (x2 - x1);
}

bool Utility::GetRandomBool(float chance) { return Platform::Random::Shared().Value() < chance; }

Platform::Ui::Vector3 Utility::GetRandomVector3(float radius, float x, float y, float z) {
    auto pick = [radius](float given) {
        // Since -1 is the marker for "choose one", a component can't be fixed at exactly -1. A
        // draw of 0.75 with radius 4 gives 2.
        return given == -1 ? (Platform::Random::Shared().Value() * 2.0f - 1.0f) * radius : given;
    };
    // Draws happen in x, y, z order, and a given component consumes none; reordering these lines
    // would change the results for a given generator state.
    const float rx = pick(x);
    const float ry = pick(y);
    const float rz = pick(z);
    return {rx, ry, rz};
}

bool Utility::IsTarveskId(const std::string& text) { return text.size() >= 3 && text.compare(0, 3, "TRV") == 0; }

// Looks at the leading "09" only; the length and the other characters play no part in the answer.
bool Utility::IsPhoneNumberCorrect(const std::string& text) {
    return text.size() >= 2 && text.compare(0, 2, "09") == 0;
}

// A count of zero or less skips the loop and returns an empty string.
std::string Utility::GenerateRandomString(int count) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    for (int i = 0; i < count; ++i)
        out += alphabet[static_cast<size_t>(Platform::Random::Shared().Range(0, static_cast<int>(alphabet.size())))];
    return out;
}

std::string Utility::GetNumberOfDayOrdinalText(int number) {
    static const char* ordinals[] = {"روز اول",  "روز دوم",  "روز سوم", "روز چهارم", "روز پنجم",
                                     "روز ششم", "روز هفتم", "روز هشتم", "روز نهم",   "روز دهم"};
    if (number >= 1 && number <= 10) return ordinals[number - 1];
    Platform::Debug::LogWarning("[Utility]: Day " + std::to_string(number) + " has no ordinal text; using its number.");
    // For 12 the digits are converted one by one, giving "روز ۱۲".
    return "روز " + PersianDigits(std::to_string(number));
}

}  // namespace Foundation
