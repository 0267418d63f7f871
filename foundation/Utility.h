#pragma once
// Time helpers around the one server-clock offset, and small list, text and random helpers.
// The offset is device UTC minus server UTC, measured by SetServerTime; until then it is
// unknown and the corrected clock is the device clock.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/JsonSerializer.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/Random.h"
#include "platform/ui/Vector2.h"

namespace Foundation {

using TimeSpan = std::chrono::system_clock::duration;

class Utility {
public:
    // ---- server time ----
    // Stores the offset from the server's UTC time (Unix seconds) and logs
    // "ServerClientTimeDifference: <seconds>". A time beyond MaxUnixSeconds is refused (logged).
    static void SetServerTime(int64_t serverTimeUtc);
    // How a server's reading (Unix seconds, real time) reads on this process's clock, or none
    // when the two agree within the reading's resolution (the offset is then zero). Unset, a
    // reading is taken as it is; a sped-up clock sets it, so that every reading of the server's
    // time (the start-up's config, the game server's) lands on the same clock.
    using ServerReadingFilter = std::function<std::optional<int64_t>(int64_t serverUnixSeconds)>;
    static void SetServerReadingFilter(ServerReadingFilter filter);
    static bool IsServerTimeKnown();
    // Device minus server, zero while unknown.
    static TimeSpan ServerClientTimeSpan();
    // The same in whole seconds; meaningful only when known.
    static int64_t ServerClientTimeDifferenceSeconds();
    // Device local time minus server UTC time, zero while unknown.
    static TimeSpan LocalTimeDifference();
    // Forgets the measured offset.
    static void ResetServerTime();

    // Device UTC now minus the offset (plain device UTC while unknown).
    static DateTime GetDateTimeUtc();
    // The moment of these Unix seconds, shifted by the offset when known.
    static DateTime GetDateTimeUtc(int64_t unixSeconds);
    // Seconds from `time` to the corrected now: positive for a past instant.
    static float GetSecondDiff(DateTime time);
    // Device UTC now in whole Unix seconds (uncorrected).
    static int64_t GetCurrentUnixTime();
    // A time of day received from another device, moved onto this device's local clock.
    static TimeSpan GetDateTimeNow(TimeSpan timeSpan);

    // ---- conversions ----
    // A time beyond MaxUnixSeconds either side of 1970 (a reply in milliseconds, say) is moved
    // to the nearest end with a warning rather than overflowing the clock.
    static DateTime GetDateTime(int64_t unixSeconds);
    static int64_t MaxUnixSeconds();
    static bool IsRepresentableUnixTime(int64_t unixSeconds);
    static int64_t GetUtcTime(DateTime moment);
    static int64_t ConvertTimeToUnixTime(DateTime moment);
    static DateTime ConvertTimeStampToDateTime(int64_t unixSeconds);
    // "mm:ss" (minutes may pass 59); negative gives "00:00".
    static std::string GetTimeInStringFormatMinuteAndSeconds(double seconds);

    // ---- numbers and lists ----
    // Linear map of v through (x1, y1) and (x2, y2); y1 when x1 == x2.
    static float GetProportionRation(std::pair<float, float> p1, std::pair<float, float> p2, float v);
    template <typename T>
    static std::vector<T> NewList(const std::vector<T>& items) {
        return items;
    }
    template <typename T, size_t N>
    static std::vector<T> NewList(const T (&items)[N]) {
        return std::vector<T>(items, items + N);
    }
    // A shuffled copy, from the shared seeded generator.
    template <typename T>
    static std::vector<T> Shuffle(std::vector<T> items) {
        Platform::Random::Shared().Shuffle(items);
        return items;
    }
    template <typename T>
    static std::vector<T> ShuffleList(std::vector<T> items) {
        return Shuffle(std::move(items));
    }
    // True with probability `chance` (0..1).
    static bool GetRandomBool(float chance);
    // Components given as -1 become uniform values in [-radius, radius].
    static Platform::Ui::Vector3 GetRandomVector3(float radius, float x = -1, float y = -1, float z = -1);
    template <typename T>
    static std::vector<T> AppendLists(const std::vector<std::vector<T>>& lists) {
        std::vector<T> all;
        for (const auto& l : lists) all.insert(all.end(), l.begin(), l.end());
        return all;
    }

    // ---- texts ----
    static bool IsTarveskId(const std::string& text);
    static bool IsPhoneNumberCorrect(const std::string& text);
    static std::string GenerateRandomString(int count);
    // "روز اول" .. "روز دهم"; any other number gives "روز " and the number in Persian digits.
    static std::string GetNumberOfDayOrdinalText(int number);
};

// The meta screens' view of the same server clock.
class MetaUtility_Service : public IService {
public:
    DateTime GetDateTimeUtc() const { return Utility::GetDateTimeUtc(); }
    void SetServerTime(int64_t serverTimeUtc) { Utility::SetServerTime(serverTimeUtc); }
    bool IsServerTimeKnown() const { return Utility::IsServerTimeKnown(); }
};

}  // namespace Foundation
