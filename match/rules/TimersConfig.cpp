/*
 * Expands the field list of the header into a lookup by name, a JSON writer and a strict JSON
 * reader, so the three cover the same durations under the same keys. ReadSeconds does the checks
 * for the reader, one key at a time, and the first bad key ends the read.
 */
#include "match/rules/TimersConfig.h"

#include <cmath>

namespace BoardGame::Logic {
namespace {

#define PARDAVEL_TIMER_COUNT(property, field, value) +1
// The list expands to 0 +1 +1 and so on, which makes an entry added or removed without changing
// DurationCount a compile error.
static_assert(0 PARDAVEL_TIMERS_CONFIG_FIELDS(PARDAVEL_TIMER_COUNT) == TimersConfig::DurationCount);
#undef PARDAVEL_TIMER_COUNT

bool ReadSeconds(const Foundation::Json& j, const char* key, float& out, std::string* error) {
    auto it = j.find(key);
    if (it == j.end()) {
        if (error) *error = std::string("missing key \"") + key + "\"";
        return false;
    }
    if (!it->is_number()) {
        if (error) *error = std::string("key \"") + key + "\" is not a number";
        return false;
    }
    const double v = it->get<double>();
    // Zero passes; infinity and NaN are stopped here, before they could reach a timer.
    if (!std::isfinite(v) || v < 0) {
        if (error) *error = std::string("key \"") + key + "\" must be a non-negative number";
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

}  // namespace

// timeScale is not in the list, so asking for it by name gives false, and `seconds` keeps its old
// value.
bool TimersConfig::TryGet(std::string_view fieldName, float& seconds) const {
#define PARDAVEL_TIMER_GET(property, field, value) \
    if (fieldName == #field) {                     \
        seconds = property();                      \
        return true;                               \
    }
    PARDAVEL_TIMERS_CONFIG_FIELDS(PARDAVEL_TIMER_GET)
#undef PARDAVEL_TIMER_GET
    return false;
}

void TimersConfig::ToJson(Foundation::Json& j) const {
    // An existing object keeps its unrelated keys; anything else is replaced.
    if (!j.is_object()) j = Foundation::Json::object();
#define PARDAVEL_TIMER_WRITE(property, field, value) j[#field] = field;
    PARDAVEL_TIMERS_CONFIG_FIELDS(PARDAVEL_TIMER_WRITE)
#undef PARDAVEL_TIMER_WRITE
    j["timeScale"] = timeScale;
}

bool TimersConfig::FromJson(const Foundation::Json& j, std::string* error) {
    if (!j.is_object()) {
        if (error) *error = "timers configuration is not an object";
        return false;
    }
    // Values go into a scratch object first, so a bad key halfway through leaves this one
    // untouched.
    TimersConfig read;
#define PARDAVEL_TIMER_READ(property, field, value) \
    if (!ReadSeconds(j, #field, read.field, error)) return false;
    PARDAVEL_TIMERS_CONFIG_FIELDS(PARDAVEL_TIMER_READ)
#undef PARDAVEL_TIMER_READ
    if (!ReadSeconds(j, "timeScale", read.timeScale, error)) return false;
    *this = read;
    return true;
}

}  // namespace BoardGame::Logic
