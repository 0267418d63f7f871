#pragma once
// The common server configuration: its reply record (element 0 of the reply array, every key
// with its default), the request, and CommonConfigDataCollector, which stores the values in
// data fields and flags, shows the maintenance notice and decides on a forced update.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/JsonNode.h"
#include "meta/economy/WalletServices.h"
#include "meta/startup/ApplicationMetaDataContainer.h"
#include "server/GeneralPurposeMainServerRequest.h"

namespace Features::Core::Startup {

using ApplicationMetaData::MarketType;

enum class MessagePopupFromServerPlace { Startup = 0, MainMenu = 1 };

struct MessagePopupFromServer {
    MessagePopupFromServerPlace place = MessagePopupFromServerPlace::Startup;
    std::string title;
    std::string message;
    bool shouldHaltGame = false;
    std::string confirmButtonText = "باشه";
};

struct RadicalButtonScenario {
    bool activate = false;
    bool buttonGameobject = false;
};

struct SocialMediaModel {
    std::string name, url, image;
};

struct DefaultAssets {
    std::vector<Economy::AssetModel> avatars, frames, plaques;
};

// A game-server address: the "url" of the "nakama" entry, scheme, host and port parsed.
struct ServerAddress {
    std::string scheme;  // "http" or "https"
    std::string host;
    int port = 0;
    // "host:port" (the stored NakamaIP form)
    std::string HostAndPort() const { return port ? host + ":" + std::to_string(port) : host; }
    // A URL with a scheme, or a bare "host[:port]" taken as http. Nullopt for anything else.
    static std::optional<ServerAddress> Parse(const std::string& url);
};

class GetCommonConfigsResponseData {
public:
    // Never throws: a reply that is not an array of objects gives the defaults.
    static GetCommonConfigsResponseData Decode(const Foundation::JsonNode& reply);

    const std::string& GetServerConfAppName() const { return serverConfAppName; }
    int GetMinimumSupportedBundleVersion() const { return minimumSupportedBundleVersion; }
    const std::string& GetForceUpdateLink() const { return forceUpdateLink; }
    int GetMatchmakingCap() const { return matchmakingCap; }
    int GetKillTimeout() const { return killTimeout; }
    const std::string& GetUpdateMessage() const { return updateMessage; }
    const std::vector<MessagePopupFromServer>& GetMessagePopups() const { return messagePopups; }
    const DefaultAssets& GetDefaultAssets() const { return defaultAssets; }
    const std::vector<Economy::AssetModel>& GetServerActiveAssets() const { return serverActiveAssets; }
    const std::vector<SocialMediaModel>& GetSocialMeia() const { return socialMedia; }
    const std::string& GetNakamaServerIp() const { return nakamaServerIp; }
    const std::string& GetSocialSocketUrl() const { return socialSocketUrl; }
    int GetRSTime() const { return rsTime; }
    bool GetRSTimeActivate() const { return rsTimeActivate; }
    bool IsGameAvailable() const { return isGameAvailable; }
    bool IsFriendlyMatchAvailable() const { return isFriendlyMatchAvailable; }
    bool IsStarterPackAvailable() const { return isStarterPackAvailable; }
    bool IsEmoteFeatureActive() const { return isEmoteFeatureActive; }
    MarketType GetGooglePlayMarketType() const { return googleplayMarketType; }

    std::string serverConfAppName, serverConfPackageName;
    int minimumSupportedBundleVersion = 0, lastBundleVersion = 0;
    int serverTimeout = -1;
    std::string serverTimeZone;
    int64_t serverTime = 0;
    bool isFriendlyMatchAvailable = false;
    std::vector<Economy::AssetModel> serverActiveAssets;
    std::string forceUpdateLink;
    int rsTime = 1440;
    bool rsTimeActivate = true;
    RadicalButtonScenario radicalButtonScenario;
    int matchmakingCap = 4;
    bool isExperienceApplied = false, isAgeApplied = false;
    int minMatchCountForExperience = 5;
    int killTimeout = 4;
    std::string updateMessage;
    DefaultAssets defaultAssets;
    std::vector<MessagePopupFromServer> messagePopups;
    bool shouldUseMinMaxLobbySize = false;
    int minLobbySize = -1, maxLobbySize = -1;
    bool isGameAvailable = true;
    bool isStickersFeatureAvailable = true, referralAvailable = false, occasionalAvailable = false;
    bool isLogSenderActive = false;
    std::string socialSocketChannel;
    int socialSocketPort = 0;
    std::string socialSocketSchema, socialSocketUrl, SocialSocketServerIp;
    bool isStarterPackAvailable = false;
    bool shouldShowCoinPurchaseOptionForBuyingExtraTimeForNewUsers = true;
    int maxMatchCountForNotShowingCoinPurchaseOption = 0;
    bool isEmoteFeatureActive = false;
    std::string limitedOfferShopSectionTitle, limitedOfferInfoMessageContent;
    MarketType googleplayMarketType = MarketType::ZarinPal;
    std::string videoTutorialLink;
    int chatDisplayLimit = 0;
    std::vector<SocialMediaModel> socialMedia;
    std::string nakamaServerIp, socketServerIp;
    // The "nakama" entry parsed; unset when absent or unreadable.
    std::optional<ServerAddress> nakamaServer;
};

class GetCommonConfigsRequest : public GeneralPurposeMainServerRequest<GetCommonConfigsResponseData> {
public:
    GetCommonConfigsRequest() : GeneralPurposeMainServerRequest(false) {}
    std::string GetLink() override { return "/api/common/configuration/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override {
        Succeed(GetCommonConfigsResponseData::Decode(response));
    }
};

// Links the forced-update popup may open: https, bazaar://, myket://, market://.
bool IsAllowedUpdateLink(const std::string& link);

class CommonConfigDataCollector {
public:
    using Action = std::function<void()>;
    // Sends the request ("maintenance_mode" registered); success stores the reply and runs
    // onComplete, any failure runs onFail.
    static void GetCommonServerConfig(Action onComplete, Action onFail);
    // Stores a decoded reply in the data fields and flags, in the documented order.
    static void Store(const GetCommonConfigsResponseData& reply);
    // Answers true when the update popup owns the screen (forced, or the player chose to update).
    static void HandleForceUpdateIfItsNeccessary(std::function<void(bool)> mustForceUpdate);

    // The server popups of the last stored reply.
    static std::vector<MessagePopupFromServer>& PopupsFromServer();
    // The server-active cosmetics of the last stored reply (the cosmetics feature reads them).
    static std::vector<Economy::AssetModel>& ServerActiveAssets();
    static DefaultAssets& StoredDefaultAssets();
    // Shows the one maintenance notice (kept when already open).
    static void ShowMaintenancePopup();
};

}  // namespace Features::Core::Startup
