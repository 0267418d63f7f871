/*
 * Stores the match types and picks the one to start by time of day. SetData replaces the
 * repository's list; the selector then reads that list and asks the availability checker about
 * each type, which finds the type's window text and parses it with TryGetTimeRange. Times are
 * seconds since midnight throughout. SetData has to run with a non-empty list before a default can
 * be selected, or the selector throws.
 */
#include "meta/matchmaking/MatchTypeRetrieverService.h"

#include <algorithm>
#include <cctype>

#include "foundation/Utility.h"
#include "platform/core/Debug.h"

namespace Features::LayerThree::MatchJoinFlow {

namespace {

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// "H:MM" or "H:MM:SS", hours 0-23.
bool ParseTimeOfDay(const std::string& text, TimeOfDay& out) {
    // Seconds stay 0 when only two parts are given. "9:15:30" gives 9*3600 + 15*60 + 30 = 33330
    // seconds.
    int parts[3] = {0, 0, 0};
    int count = 0;
    size_t i = 0;
    // Uses <= so that a trailing colon yields one more, empty piece: "10:" is refused instead of
    // passing as "10".
    while (i <= text.size()) {
        if (count == 3) return false;
        size_t j = text.find(':', i);
        if (j == std::string::npos) j = text.size();
        const std::string piece = text.substr(i, j - i);
        // One or two digits only, which also keeps std::stoi from throwing.
        if (piece.empty() || piece.size() > 2 || !std::all_of(piece.begin(), piece.end(), [](unsigned char c) { return std::isdigit(c); }))
            return false;
        parts[count++] = std::stoi(piece);
        i = j + 1;
    }
    if (count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return false;
    out = std::chrono::hours(parts[0]) + std::chrono::minutes(parts[1]) + std::chrono::seconds(parts[2]);
    return true;
}

bool ContainsIgnoreCase(const std::string& text, const std::string& needle) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(needle) != std::string::npos;
}

TimeOfDay NowOfDay() {
    const auto now = Foundation::Utility::GetDateTimeUtc();
    const auto since = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    // The second modulo keeps the result in 0 to 86399 even before the epoch: -1 becomes 86399.
    return TimeOfDay(((since % 86400) + 86400) % 86400);
}

}  // namespace

// Logs when constructed, so throwing it needs no separate log call.
NoMatchTypeFoundWithId::NoMatchTypeFoundWithId(int id)
    : std::runtime_error("No Match Type Found With Id " + std::to_string(id) + "!") {
    Platform::Debug::LogError(what());
}

bool TryGetTimeRange(const std::string& text, TimeOfDay& start, TimeOfDay& end) {
    if (Trim(text).empty()) return false;
    std::vector<std::string> pieces;
    size_t i = 0;
    while (i <= text.size()) {
        // The separator is lower case "to" only. "10 to 22" splits into "10 " and " 22", which are
        // trimmed, get ":00" added and become 36000 and 79200.
        size_t j = text.find("to", i);
        if (j == std::string::npos) j = text.size();
        if (j > i) pieces.push_back(text.substr(i, j - i));
        i = j + 2;
    }
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(), [](const std::string& p) { return p.empty(); }), pieces.end());
    if (pieces.size() != 2) return false;
    TimeOfDay parsed[2];
    for (int k = 0; k < 2; ++k) {
        std::string p = Trim(pieces[k]);
        if (p.find(':') == std::string::npos) p += ":00";
        if (!ParseTimeOfDay(p, parsed[k])) return false;
    }
    // Written only after both sides parsed, so a false result leaves the caller's values alone.
    start = parsed[0];
    end = parsed[1];
    return true;
}

void MatchTypeRepository::SetData(const GetMatchTypesResponseData* dto) {
    // A null dto empties the repository. Otherwise the list is copied, so the reply need not
    // outlive this call; pointers from GetById and into All() must not be kept across it.
    matchTypes.clear();
    if (dto) matchTypes = dto->matchTypes;
}

const MatchTypeData* MatchTypeRepository::GetById(int id) const {
    for (const auto& t : matchTypes)
        if (t.Id == id) return &t;
    return nullptr;
}

bool MatchTypeAvailabilityChecker::IsActiveNow(const MatchTypeData& type) const { return IsActiveAt(type, NowOfDay()); }

bool MatchTypeAvailabilityChecker::IsActiveAt(const MatchTypeData& type, TimeOfDay now) {
    const JsonConfig* window = nullptr;
    for (const auto& c : type.JsonConfigs)
        if (!c.Name.empty() && ContainsIgnoreCase(c.Name, "available_time")) {
            window = &c;
            // Only the first window counts; if it has no body or its text can't be parsed, the
            // type is inactive even if another window follows.
            break;
        }
    if (!window || !window->Config) return false;
    TimeOfDay start{}, end{};
    if (!TryGetTimeRange(window->Config->AvailableTime, start, end)) return false;
    // The start belongs to the window and the end does not: "10 to 22" holds 10:00:00 but not
    // 22:00:00.
    if (start < end) return start <= now && now < end;
    // The window crosses midnight. "22:30 to 02:00" is 81000 to 7200: 23:00 (82800) and 01:00
    // (3600) are inside, 12:00 (43200) is not. Equal ends give an empty window.
    if (start > end) return now >= start || now < end;
    return false;
}

MatchTypeData DefaultMatchTypeSelector::SelectDefault() const { return SelectDefaultAt(NowOfDay()); }

MatchTypeData DefaultMatchTypeSelector::SelectDefaultAt(TimeOfDay now) const {
    if (!repo_ || repo_->IsEmpty()) throw NoMatchTypesCollectionFound();
    const MatchTypeData* fallback = nullptr;
    const MatchTypeData* active = nullptr;
    // Runs through the whole list without stopping, so the last active type wins when windows
    // overlap. The fallback is used even outside its own window.
    for (const auto& t : repo_->All()) {
        if (Foundation::JsonSerializer::EqualsIgnoreCase(t.Name, CLIENT_DEFAULT_KEY)) fallback = &t;
        if (checker_.IsActiveAt(t, now)) active = &t;
    }
    if (active) return *active;
    if (fallback) return *fallback;
    throw NoDefaultMatchTypeFoundException();
}

MatchTypeRetrieverServiceImpl::MatchTypeRetrieverServiceImpl()
    : repo_(std::make_shared<MatchTypeRepository>()), selector_(repo_, MatchTypeAvailabilityChecker{}) {}

MatchTypeData MatchTypeRetrieverServiceImpl::GetMatchTypeData(int id) const {
    if (const auto* t = repo_->GetById(id)) return *t;
    throw NoMatchTypeFoundWithId(id);
}

// The new service starts empty; GetDefaultMatchType throws until SetData has given it types.
std::shared_ptr<MatchTypeRetrieverService> DefaultMatchTypeRetrieverServiceImpl_ServiceInstaller::Install() {
    std::shared_ptr<MatchTypeRetrieverService> service = std::make_shared<MatchTypeRetrieverServiceImpl>();
    Foundation::ServiceLocator::Register(service);
    return service;
}

}  // namespace Features::LayerThree::MatchJoinFlow
