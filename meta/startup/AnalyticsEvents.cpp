/*
 * Builds the custom ids that depend on the stored match type or on a lookup table. The matchmaking
 * attempt and the design-event match mode both get the type through StoredMatchTypeName. The
 * attempt keeps the name as it stood at construction and ignores a failed read, while
 * MatchModeForDesignEvent reads it afresh on each call and turns a failure into "NotFound".
 */
#include "meta/startup/AnalyticsEvents.h"

#include <map>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"

namespace {

std::string StoredMatchTypeName(bool& found) {
    found = true;
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
        return data->GetFieldOfType<Foundation::DataFields::DesiredMatchTypeName>().value;
    // Without a registered DataManager the field is read straight from persistent storage, and a
    // throw there is the one case that clears found.
    Foundation::DataFields::DesiredMatchTypeName stored;
    try {
        stored.ReadPersistentData();
    } catch (...) {
        found = false;
    }
    return stored.value;
}

}  // namespace

namespace Features::Global::MicroEvents {

SimpleMatchMakingAttempt::SimpleMatchMakingAttempt(const std::string& status) {
    bool found;
    customId_ = StoredMatchTypeName(found) + ":" + status;
}

NewEconomyEvent::NewEconomyEvent(bool isRefreshedAndPlayedMatch, int customActionCount) {
    static const std::map<int, std::string> refreshed = {
        {1, "RefreshedOnce"}, {2, "RefreshedTwice"}, {3, "RefreshedMoreThanThree"}};
    static const std::map<int, std::string> notRefreshed = {{0, "ReturnAndPlayFreeLessThanOneDay"},
                                                             {1, "ReturnAndPlayFreeAfterOneDay"},
                                                             {2, "ReturnAndPlayFreeAfterTwoDay"},
                                                             {3, "ReturnAndPlayFreeAfterMoreThanThreeDay"}};
    const auto& table = isRefreshedAndPlayedMatch ? refreshed : notRefreshed;
    // A count with no entry leaves nothing after the colon: (true, 2) gives
    // "RefreshedMatch:RefreshedTwice", (true, 0) gives "RefreshedMatch:".
    auto it = table.find(customActionCount);
    customId_ = std::string(isRefreshedAndPlayedMatch ? "RefreshedMatch:" : "NotRefreshedMatch:") +
                (it == table.end() ? std::string() : it->second);
}

}  // namespace Features::Global::MicroEvents

namespace Features::Managers::__Game_Design_Events {

std::string MatchModeForDesignEvent() {
    bool found;
    const std::string name = StoredMatchTypeName(found);
    if (!found) return "NotFound";
    // The "radical" test is case-sensitive, as the analytics already counts it.
    if (name.find("radical") != std::string::npos) return "Radical8";
    // Tested after "radical", so a name holding both texts gives "Radical8".
    if (name.find("simple_8players") != std::string::npos) return "Simple8";
    if (name.find("simple_6players") != std::string::npos) return "Simple6";
    return name;
}

}  // namespace Features::Managers::__Game_Design_Events
