/*
 * Turns a profile reply from the server into stored fields and an updated wallet.
 * InstallProfileCacher hooks this up: for each object reply it builds a
 * ProfileResponseDeserializer, which builds the wallet, identity, statistics and display parts
 * from the same reply. Each part reads its members in its constructor and then stores them through
 * its own CacheData, so constructing one is what does the work. DataManager is the shared
 * destination; without it the members are still filled but no fields are stored.
 */
#include "meta/startup/ResponsePresets.h"

#include "foundation/DataFields.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/WalletFeature.h"
#include "platform/core/Debug.h"
#include "server/MatchResultRequest.h"

namespace Features::LayerThree::ResponsePresets {

namespace Fields = Foundation::DataFields;
using Economy::AssetKind;

namespace {

// A member as text, whether the server sent text or a number.
std::string Text(const Foundation::JsonNode& node, const char* key) { return node.GetString(key); }

}  // namespace

// Both lookups may come back empty, so each CacheData tests what it uses. The derived constructors
// call CacheData themselves, once their members are filled; this constructor runs before those
// members exist.
BaseDeserializer::BaseDeserializer()
    : dataManager(Foundation::ServiceLocator::TryFind<Foundation::DataManager>()),
      assetModelContainer(Foundation::ServiceLocator::TryFind<Economy::AssetModelContainer>()) {}

WalletResponseDeserializer::WalletResponseDeserializer(const Foundation::JsonNode& reply) : reply_(reply) { CacheData(); }

// Works in two stages: the wallet amounts are applied first, then the owned cosmetics are added to
// the inventory. The second stage is left out when there is no asset container or the reply has no
// "asset" object.
void WalletResponseDeserializer::CacheData() {
    if (!reply_.IsObject()) return;
    // A profile reply need not carry the wallet.
    if (!reply_.ContainsKey("wallet") && !reply_["asset"].IsObject()) return;
    // The wallet's one reader: a reply that fails is dropped whole and the old wallet stays.
    auto dto = Features::PlayerAssets::Wallet::Runtime::Adapter::Controllers::ReadInventoryDto(reply_);
    if (!dto) return;
    auto feature = Features::PlayerAssets::Wallet::WalletFeatureInitializer::Installed();
    feature->Apply(feature->TakeTicket(), *dto);
    const auto asset = reply_["asset"];
    if (!assetModelContainer || !asset.IsObject()) return;
    auto addAssets = [&](AssetKind kind, const Foundation::JsonNode& list) {
        // A kind the reply leaves out is not an array, so it is skipped without touching the
        // inventory.
        if (!list.IsArray()) return;
        std::vector<std::optional<Economy::AssetModel>> models;
        for (const auto& item : list) models.push_back(assetModelContainer->GetSingleActiveAssetModel(kind, item["currency"].GetLong("id", 0)));
        assetModelContainer->AppendValueToInventoryAssets(models);
    };
    addAssets(AssetKind::Avatar, asset["avatar"]);
    addAssets(AssetKind::Sticker, asset["sticker"]);
    addAssets(AssetKind::Frame, asset["frame"]);
    // "nameplate" wins over "plaque" when both are present, the same preference as in
    // PlayerDisplayInfoResponseDeserializer.
    addAssets(AssetKind::Plaque, asset.ContainsKey("nameplate") ? asset["nameplate"] : asset["plaque"]);
}

AuthDataResponseDeserializer::AuthDataResponseDeserializer(const Foundation::JsonNode& reply) {
    uuid = Text(reply, "uuid");
    id = Text(reply, "id");
    mobileNumber = Text(reply, "mobile_number");
    const auto credentials = reply["credentials"];
    accessToken = Text(credentials, "access");
    refreshToken = Text(credentials, "refresh");
    jwtToken = Text(credentials, "jwt");
    passwordToken = Text(credentials, "token");
    tarveskId = Text(reply, "tarvesk_id");
    // A reply without a cohort name gives the text "NaN", which CacheData stores like any other
    // name. Code that reads CohortName has to expect it.
    cohortName = reply["cohort"].GetString("name", "NaN");
    if (!reply.ContainsKey("cohort"))
        Platform::Debug::LogError("Cohort Check for user: " + mobileNumber + "\n" + "data does NOT contain key \"cohort\"\n");
    // The -1 marks a missing number and keeps ServerSideFlurryDataCollector from treating the
    // session as a fifth one.
    sessionNumber = reply.GetInt("session_number", -1);
    CacheData();
}

void AuthDataResponseDeserializer::CacheData() {
    if (!dataManager) return;
    auto& d = *dataManager;
    // A reply without a member, or with an empty one, never wipes a stored credential or id.
    auto keep = [&d]<class Field>(const std::string& value, Field*) {
        if (!value.empty()) d.SetValueForFieldOfType<Field>(value);
    };
    // The null pointers are never followed; their type alone tells the lambda which field to
    // write. This avoids the awkward syntax for naming a lambda's template argument at the call.
    keep(uuid, (Fields::UUID*)nullptr);
    keep(id, (Fields::ID*)nullptr);
    keep(accessToken, (Fields::AccessToken*)nullptr);
    keep(refreshToken, (Fields::RefreshToken*)nullptr);
    keep(jwtToken, (Fields::JwtToken*)nullptr);
    keep(passwordToken, (Fields::PasswordToken*)nullptr);
    // From here on the values are written whatever the reply held, unlike the credentials and ids
    // above. A field that must survive a partial reply belongs with the keep calls.
    d.SetValueForFieldOfType<Fields::MobileNumber>(mobileNumber);
    d.SetValueForFieldOfType<Fields::TarveskID>(tarveskId);
    d.SetValueForFieldOfType<Fields::CohortName>(cohortName);
    d.SetValueForFieldOfType<Fields::SessionNumber>(sessionNumber);
}

// A missing count reads as 0 and is stored as 0, so this expects a reply that carries the full
// statistics.
PlayerStatsResponseDeserializer::PlayerStatsResponseDeserializer(const Foundation::JsonNode& reply) {
    cup = reply.GetInt("cup", 0);
    fascismWins = reply.GetInt("fascism_wins", 0);
    liberalWins = reply.GetInt("liberal_wins", 0);
    liberalLoses = reply.GetInt("liberal_loses", 0);
    fascismLoses = reply.GetInt("fascism_loses", 0);
    isSearchable = Text(reply, "is_searchable");
    CacheData();
}

void PlayerStatsResponseDeserializer::CacheData() {
    if (!dataManager) return;
    auto& d = *dataManager;
    d.SetValueForFieldOfType<Fields::CupCount>(cup);
    d.SetValueForFieldOfType<Fields::PlayerWinsAsFascist>(fascismWins);
    d.SetValueForFieldOfType<Fields::PlayerWinsAsLiberal>(liberalWins);
    d.SetValueForFieldOfType<Fields::PlayerLosesAsFascist>(fascismLoses);
    d.SetValueForFieldOfType<Fields::PlayerLosesAsLiberal>(liberalLoses);
    d.SetValueForFieldOfType<Fields::IsSearchable>(isSearchable);
    d.SetValueForFieldOfType<Fields::LevelCount>(0);
}

// Frame and plaque fall back to "1" when missing or empty, so the stored ids are not blank. The
// avatar has no such fallback.
PlayerDisplayInfoResponseDeserializer::PlayerDisplayInfoResponseDeserializer(const Foundation::JsonNode& reply) {
    avatarId = reply["avatar"].GetString("current");
    frameId = Text(reply, "frame");
    if (frameId.empty()) frameId = "1";
    namePlaqueId = Text(reply, "nameplate");
    if (namePlaqueId.empty()) namePlaqueId = Text(reply, "plaque");
    if (namePlaqueId.empty()) namePlaqueId = "1";
    // Only a string counts as a name; a missing or non-text member gives the fixed placeholder. An
    // empty string is still a string and is kept as it is.
    profileName = reply["profile_name"].IsString() ? reply["profile_name"].Value() : "ناشناس";
    createdTime = reply.GetLong("created_time", 0);
    CacheData();
}

void PlayerDisplayInfoResponseDeserializer::CacheData() {
    if (!dataManager) return;
    auto& d = *dataManager;
    d.SetValueForFieldOfType<Fields::ProfileName>(profileName);
    d.SetValueForFieldOfType<Fields::AvatarID>(avatarId);
    d.SetValueForFieldOfType<Fields::FrameID>(frameId);
    d.SetValueForFieldOfType<Fields::NamePlaqueID>(namePlaqueId);
    d.SetValueForFieldOfType<Fields::InstallDate>(int(createdTime));
}

ProfileResponseDeserializer::ProfileResponseDeserializer(const Foundation::JsonNode& reply) {
    // The wallet first, then identity and tokens, statistics, display information.
    walletData = std::make_unique<WalletResponseDeserializer>(reply);
    // Each part has stored its own fields by the time its constructor returns, so the statements
    // here also fix the order in which fields change.
    authData = std::make_unique<AuthDataResponseDeserializer>(reply);
    statsData = std::make_unique<PlayerStatsResponseDeserializer>(reply);
    displayInfoData = std::make_unique<PlayerDisplayInfoResponseDeserializer>(reply);
    // Only the exact text "trial" turns trial mode on; a missing or different mode means off.
    isUserInTrialMode = reply.GetString("mode") == "trial";
    ageClassificationCode = reply.GetInt("age_range", 0);
    isLiveLoggingActive = reply.GetBoolean("live_logging", false);
    adsCount = reply.GetInt("ads_count", 0);
    // Kept as a member only. The stored IsSearchable field is written by the statistics part from
    // the same key.
    isSearchable = Text(reply, "is_searchable");
    joinedDate = Text(reply, "date_joined");
    CacheData();
}

void ProfileResponseDeserializer::CacheData() {
    if (!dataManager) return;
    auto& d = *dataManager;
    // The two flags are stored as 1 and -1, not 1 and 0, so readers have to compare with 1: a
    // plain non-zero test would take "off" for "on".
    d.SetValueForFieldOfType<Fields::IsUserOnTrialMode>(isUserInTrialMode ? 1 : -1);
    d.SetValueForFieldOfType<Fields::IsLiveLoggingActive>(isLiveLoggingActive ? 1 : -1);
    d.SetValueForFieldOfType<Fields::AgeClassificationCode>(ageClassificationCode);
    d.SetValueForFieldOfType<Fields::AdsCount>(adsCount);
    d.SetValueForFieldOfType<Fields::JoinedDate>(joinedDate);
}

// Has to run before the first profile reply that should be cached. Calling it again simply assigns
// the same function.
void InstallProfileCacher() {
    SingleUserDataResponseData::ProfileCacher() = [](const Foundation::JsonNode& reply) {
        // The object is built for its constructor's effects and dropped at once. The object test
        // matters because the parts fall back to defaults: any other reply would overwrite stored
        // fields with values such as 0 cups and the cohort "NaN".
        if (reply.IsObject()) ProfileResponseDeserializer profile(reply);
    };
}

}  // namespace Features::LayerThree::ResponsePresets
