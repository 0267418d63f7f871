#pragma once
// Data fields of start-up, the common configuration, ads and analytics, declared beside the
// foundation's. Lists of texts are stored as JSON arrays in text fields (StringListField).
#include <string>
#include <vector>

#include "foundation/DataField.h"
#include "foundation/DataFields.h"

namespace Foundation::DataFields {

// false until the intro has run once
PV_DATA_FIELD(IsFirstTimeToOpenGame, BooleanDataField, General, false, Preferences, true)
// false until the first splash has sent the cached data
PV_DATA_FIELD(FirstAppOpen, BooleanDataField, General, false, Preferences, true)
// -1 until the tutorial choice was offered
PV_DATA_FIELD(HasSeenTutorial, IntegerDataField, General, -1, Preferences, true)
PV_DATA_FIELD(GameAppName, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(GamePackageName, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(ApplicationMinimumSupportedBundleVersion, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(ApplicationLastBundleVersion, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(ForceUpdateLink, StringDataField, General, "", Preferences, true)
// the server's clock at the configuration reply, Unix seconds
PV_DATA_FIELD(ServerTimeSpan, LongDataField, General, 0, Preferences, true)
PV_DATA_FIELD(MinLobbySize, IntegerDataField, General, -1, Preferences, true)
PV_DATA_FIELD(MaxLobbySize, IntegerDataField, General, -1, Preferences, true)
PV_DATA_FIELD(ShouldUseMinMaxLobbySize, BooleanDataField, General, false, Preferences, true)
// the social media list as JSON: [{"name","url","image"}]
PV_DATA_FIELD(SocialMedia, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(SocialSocketIP, StringDataField, Social, "", Preferences, true)
PV_DATA_FIELD(RSTimeActivate, BooleanDataField, General, true, Preferences, true)
PV_DATA_FIELD(RSTime, IntegerDataField, General, 1440, Preferences, true)
// "Failover", "Sequential" or "Random"
PV_DATA_FIELD(AdPolicyConfig, StringDataField, General, "", Preferences, true)
// JSON array of service names
PV_DATA_FIELD(AdServicesConfig, StringDataField, General, "", Preferences, true)
// JSON array of service names
PV_DATA_FIELD(AdServicesPriorityConfig, StringDataField, General, "", Preferences, true)

}  // namespace Foundation::DataFields

namespace Features::Core::Startup {

// A text field holding a JSON array of texts; anything else reads as empty.
std::vector<std::string> ReadStringList(const std::string& stored);
std::string WriteStringList(const std::vector<std::string>& items);

}  // namespace Features::Core::Startup
