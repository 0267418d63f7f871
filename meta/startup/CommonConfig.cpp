#include "meta/startup/CommonConfig.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "foundation/DataManager.h"
#include "foundation/FlagsHolder.h"
#include "foundation/ServiceLocator.h"
#include "foundation/Utility.h"
#include "meta/startup/StartupDataFields.h"
#include "meta/startup/StartupPopups.h"
#include "meta/startup/StoreFunctionalityManagers.h"
#include "platform/core/Debug.h"
#include "platform/vendor/AndroidBridge.h"
#include "server/UnityServerConnection.h"
#include "ui/MessagePopupTitleAndContentContainer.h"

namespace Features::Core::Startup {

namespace {

namespace Fields = Foundation::DataFields;
using Foundation::JsonNode;
using Texts = MessagePopupTitleAndContentContainer;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

Economy::AssetModel AssetOf(const JsonNode& node, Economy::AssetKind kind) {
    Economy::AssetModel m;
    m.kind = kind;
    m.id = node.GetLong("id", 0);
    m.active = node.GetBoolean("is_active", true);
    m.isDefault = node.GetBoolean("is_default", false);
    return m;
}

void ReadJsonConfig(const JsonNode& entry, GetCommonConfigsResponseData& r) {
    const std::string name = entry.GetString("name", "");
    const JsonNode config = entry.GetJsonNode("config");
    if (name == "force_update_link") {
        r.forceUpdateLink = config.GetString("force_update_link", "");
    } else if (name == "rs_time") {
        r.rsTime = config.GetInt("time", 1440);
        r.rsTimeActivate = config.GetBoolean("active", true);
    } else if (name == "radical_scenario") {
        r.radicalButtonScenario.activate = config.GetBoolean("activate", false);
        r.radicalButtonScenario.buttonGameobject = config.GetBoolean("buttonGameobject", false);
    } else if (name == "matchmake_indicator_cap") {
        r.matchmakingCap = config.GetInt("max", 4);
        r.isExperienceApplied = config.GetBoolean("is_is_experienced_applied", false);
        r.isAgeApplied = config.GetBoolean("is_age_applied", false);
        r.minMatchCountForExperience = config.GetInt("is_experienced_match_count_min", 5);
    } else if (name == "kill_timeout_midgame") {
        r.killTimeout = config.GetInt("mins", 4);
    } else if (name == "change_log") {
        r.updateMessage = config.GetString("content", "");
    } else if (name == "default_assets") {
        const std::pair<const char*, std::vector<Economy::AssetModel>*> lists[] = {
            {"avatar", &r.defaultAssets.avatars}, {"frame", &r.defaultAssets.frames}, {"nameplate", &r.defaultAssets.plaques}};
        const Economy::AssetKind kinds[] = {Economy::AssetKind::Avatar, Economy::AssetKind::Frame, Economy::AssetKind::Plaque};
        for (int i = 0; i < 3; ++i)
            for (const auto& e : config.GetJsonArray(lists[i].first))
                if (e.GetJsonNode("currency").IsObject()) lists[i].second->push_back(AssetOf(e["currency"], kinds[i]));
    } else if (name == "startup_popups") {
        for (const auto& p : config.GetJsonArray("data")) {
            if (!p.IsObject()) continue;
            MessagePopupFromServer popup;
            popup.place = Lower(p.GetString("place", "")) == "main-menu" ? MessagePopupFromServerPlace::MainMenu
                                                                         : MessagePopupFromServerPlace::Startup;
            popup.title = p.GetString("title", "");
            popup.message = p.GetString("message", "");
            popup.shouldHaltGame = p.GetBoolean("should-halt", false);
            popup.confirmButtonText = p.GetString("confirm-button-text", "باشه");
            r.messagePopups.push_back(std::move(popup));
        }
    } else if (name == "lobby_size_debug") {
        r.shouldUseMinMaxLobbySize = config.GetBoolean("is_active", false);
        r.minLobbySize = config.GetInt("min_size", -1);
        r.maxLobbySize = config.GetInt("max_size", -1);
    } else if (name == "game_is_available") {
        r.isGameAvailable = true;
    } else if (name == "features_active_list") {
        r.isStickersFeatureAvailable = config.GetBoolean("stickers", true);
        r.referralAvailable = config.GetBoolean("referral", false);
        r.occasionalAvailable = config.GetBoolean("occasional", false);
    } else if (name == "active_log_sender") {
        r.isLogSenderActive = entry.GetBoolean("is_active", false);
    } else if (name == "social_socket_config") {
        r.socialSocketChannel = config.GetString("channel", "");
        r.socialSocketPort = config.GetInt("port", 0);
        r.socialSocketSchema = config.GetString("scheme", "");
        r.socialSocketUrl = config.GetString("url", "");
        r.SocialSocketServerIp = config.GetString("ip", "");
    } else if (name == "starter_pack") {
        r.isStarterPackAvailable = config.GetBoolean("isAvailable", false);
    } else if (name == "ExtraTime_for_new_users") {
        r.shouldShowCoinPurchaseOptionForBuyingExtraTimeForNewUsers = config.GetBoolean("showCoin", true);
        r.maxMatchCountForNotShowingCoinPurchaseOption = config.GetInt("match_count", 0);
    } else if (name == "Emote_feature_activation") {
        r.isEmoteFeatureActive = config.GetBoolean("is_active", false);
    } else if (name == "limitedOffer_texts") {
        r.limitedOfferShopSectionTitle = config.GetString("section_title", "");
        r.limitedOfferInfoMessageContent = config.GetString("info_content", "");
    } else if (name == "googleplay_market") {
        Platform::Debug::Log("googleplay_market : " + config.ToJsonPrettyPrintString());
        const std::string market = config.GetString("market", "");
        r.googleplayMarketType = market == "HILLA" ? MarketType::Hillapay : MarketType::ZarinPal;
    } else if (name == "video_tutorial") {
        r.videoTutorialLink = config.GetString("link", "");
    } else if (name == "social_chat_config") {
        r.chatDisplayLimit = config.GetInt("chat_display_limit", 0);
    }
}

}  // namespace

std::optional<ServerAddress> ServerAddress::Parse(const std::string& url) {
    std::string rest = url;
    ServerAddress a;
    const auto sep = rest.find("://");
    if (sep != std::string::npos) {
        a.scheme = Lower(rest.substr(0, sep));
        if (a.scheme != "http" && a.scheme != "https") return std::nullopt;
        rest = rest.substr(sep + 3);
    } else {
        a.scheme = "http";
    }
    const auto slash = rest.find('/');
    if (slash != std::string::npos) rest = rest.substr(0, slash);
    const auto colon = rest.rfind(':');
    if (colon != std::string::npos) {
        const std::string port = rest.substr(colon + 1);
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), ::isdigit)) return std::nullopt;
        a.port = std::stoi(port);
        if (a.port < 1 || a.port > 65535) return std::nullopt;
        rest = rest.substr(0, colon);
    } else {
        a.port = a.scheme == "https" ? 443 : 80;
    }
    if (rest.empty() || rest.find_first_of(" @\\?#") != std::string::npos) return std::nullopt;
    a.host = rest;
    return a;
}

GetCommonConfigsResponseData GetCommonConfigsResponseData::Decode(const JsonNode& reply) {
    GetCommonConfigsResponseData r;
    if (!reply.IsArray() || reply.Count() == 0 || !reply[size_t(0)].IsObject()) {
        Platform::Debug::LogError("[CommonConfigDataCollector]: the configuration reply is not an array of objects");
        return r;
    }
    const JsonNode e = reply[size_t(0)];
    r.serverConfAppName = e.GetString("app_name", "");
    r.serverConfPackageName = e.GetString("game_package_name", "");
    r.minimumSupportedBundleVersion = e.GetInt("minimum_supported_bundle_version", 0);
    r.lastBundleVersion = e.GetInt("last_bundle_version", 0);
    r.serverTimeout = e.GetInt("request_expiration_time", -1);
    r.serverTimeZone = e.GetString("server_time_zone", "");
    r.serverTime = e.GetLong("server_time", 0);
    r.isFriendlyMatchAvailable = e.GetBoolean("is_friendly_available", false);
    for (const auto& c : e.GetJsonArray("currencies")) {
        if (!c.IsObject()) continue;
        const std::string n = Lower(c.GetString("name", ""));
        // The sticker test comes first: a name with both words is a sticker.
        if (n.find("sticker") != std::string::npos) r.serverActiveAssets.push_back(AssetOf(c, Economy::AssetKind::Sticker));
        else if (n.find("avatar") != std::string::npos) r.serverActiveAssets.push_back(AssetOf(c, Economy::AssetKind::Avatar));
        else if (n.find("frame") != std::string::npos) r.serverActiveAssets.push_back(AssetOf(c, Economy::AssetKind::Frame));
        else if (n.find("nameplate") != std::string::npos) r.serverActiveAssets.push_back(AssetOf(c, Economy::AssetKind::Plaque));
    }
    for (const auto& entry : e.GetJsonArray("json_config"))
        if (entry.IsObject()) ReadJsonConfig(entry, r);
    for (const auto& s : e.GetJsonArray("social_media"))
        if (s.IsObject()) r.socialMedia.push_back({s.GetString("name", ""), s.GetString("url", ""), s.GetString("image", "")});
    for (const auto& s : e.GetJsonArray("servers")) {
        if (!s.IsObject()) continue;
        const std::string name = s.GetString("name", "");
        if (name == "nakama") {
            // Parsed, not cut: "https://" and a bare host have other lengths than "http://".
            r.nakamaServer = ServerAddress::Parse(s.GetString("url", ""));
            if (r.nakamaServer) r.nakamaServerIp = r.nakamaServer->HostAndPort();
            else Platform::Debug::LogError("[CommonConfigDataCollector]: unreadable game-server url; ignored");
        } else if (name == "socket_social") {
            r.socketServerIp = s.GetString("url", "");
        }
    }
    return r;
}

bool IsAllowedUpdateLink(const std::string& link) {
    const std::string l = Lower(link);
    for (const char* prefix : {"https://", "bazaar://", "myket://", "market://"})
        if (l.rfind(prefix, 0) == 0 && l.size() > std::char_traits<char>::length(prefix)) return true;
    return false;
}

std::vector<MessagePopupFromServer>& CommonConfigDataCollector::PopupsFromServer() {
    static std::vector<MessagePopupFromServer> popups;
    return popups;
}

std::vector<Economy::AssetModel>& CommonConfigDataCollector::ServerActiveAssets() {
    static std::vector<Economy::AssetModel> assets;
    return assets;
}

DefaultAssets& CommonConfigDataCollector::StoredDefaultAssets() {
    static DefaultAssets assets;
    return assets;
}

void CommonConfigDataCollector::ShowMaintenancePopup() {
    // One notice: each retry of the configuration would otherwise stack one more.
    auto popups = Foundation::ServiceLocator::TryFind<Foundation::GeneralPurposePopupAndStateManager>();
    if (popups && popups->GetPopup<Popup_ServerUpdating>()) return;
    OpenStartupMessage<Popup_ServerUpdating>(Texts::title_ServerUpdating, Texts::message_ServerUpdating,
                                             Popup_Message::DefaultTitle, Popup_Message::DefaultTitle, nullptr, nullptr);
}

void CommonConfigDataCollector::GetCommonServerConfig(Action onComplete, Action onFail) {
    auto request = std::make_shared<GetCommonConfigsRequest>();
    request->AddSpecificError("maintenance_mode", [](const std::string&) { ShowMaintenancePopup(); });
    request->SendRequest(
        [onComplete](const GetCommonConfigsResponseData& reply) {
            Store(reply);
            if (onComplete) onComplete();
        },
        [onFail](const std::string&) {
            if (onFail) onFail();
        });
}

void CommonConfigDataCollector::Store(const GetCommonConfigsResponseData& r) {
    using Foundation::FlagsHolder;
    FlagsHolder::IsGameAvailable = true;
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    if (!data) {
        Platform::Debug::LogError("[CommonConfigDataCollector]: no data manager; the configuration was not stored");
        return;
    }
    auto& d = *data;
    d.SetValueForFieldOfType<Fields::GooglePlayMarketType>(int(r.googleplayMarketType));
    d.SetValueForFieldOfType<Fields::GameAppName>(r.serverConfAppName);
    d.SetValueForFieldOfType<Fields::GamePackageName>(r.serverConfPackageName);
    d.SetValueForFieldOfType<Fields::ApplicationMinimumSupportedBundleVersion>(r.minimumSupportedBundleVersion);
    d.SetValueForFieldOfType<Fields::ApplicationLastBundleVersion>(r.lastBundleVersion);
    d.SetValueForFieldOfType<Fields::ForceUpdateLink>(r.forceUpdateLink);
    d.SetValueForFieldOfType<Fields::MatchmakingIndicatorCap>(r.matchmakingCap);
    d.SetValueForFieldOfType<Fields::KillTimeoutMidGame>(std::to_string(r.killTimeout));
    FlagsHolder::UpdatePopupContent = r.updateMessage;
    d.SetValueForFieldOfType<Fields::IsExperienceAppliedForMatchmaking>(r.isExperienceApplied);
    d.SetValueForFieldOfType<Fields::IsAgeAppliedForMatchmaking>(r.isAgeApplied);
    d.SetValueForFieldOfType<Fields::MinMatchCountForExperienceForMatchmaking>(r.minMatchCountForExperience);
    ServerActiveAssets() = r.serverActiveAssets;
    StoredDefaultAssets() = r.defaultAssets;
    d.SetValueForFieldOfType<Fields::ServerTimeZone>(r.serverTimeZone);
    d.SetValueForFieldOfType<Fields::ServerTimeSpan>(r.serverTime);
    if (r.serverTime > 0) {
        if (auto meta = Foundation::ServiceLocator::TryFind<Foundation::MetaUtility_Service>()) meta->SetServerTime(r.serverTime);
        else Foundation::Utility::SetServerTime(r.serverTime);
    }
    FlagsHolder::IsStickersFeatureAvailable = r.isStickersFeatureAvailable;
    FlagsHolder::IsFriendlyMatchAvailable = r.isFriendlyMatchAvailable;
    FlagsHolder::IsRadialBehaveActive = r.radicalButtonScenario.activate;
    FlagsHolder::IsRadialButtonActive = r.radicalButtonScenario.buttonGameobject;
    d.SetValueForFieldOfType<Fields::ReferralActive>(r.referralAvailable);
    d.SetValueForFieldOfType<Fields::OccasionalOfferActive>(r.occasionalAvailable);
    d.SetValueForFieldOfType<Fields::StarterPackActive>(r.isStarterPackAvailable);
    d.SetValueForFieldOfType<Fields::MinLobbySize>(r.minLobbySize);
    d.SetValueForFieldOfType<Fields::MaxLobbySize>(r.maxLobbySize);
    d.SetValueForFieldOfType<Fields::ShouldUseMinMaxLobbySize>(r.shouldUseMinMaxLobbySize);
    Foundation::Json media = Foundation::Json::array();
    for (const auto& m : r.socialMedia) media.push_back({{"name", m.name}, {"url", m.url}, {"image", m.image}});
    d.SetValueForFieldOfType<Fields::SocialMedia>(media.dump());
    d.SetValueForFieldOfType<Fields::ServerTimeoutValue>(r.serverTimeout);
    if (r.nakamaServer) {
        d.SetValueForFieldOfType<Fields::NakamaIP>(r.nakamaServer->host);
        d.SetValueForFieldOfType<Fields::NakamaPort>(r.nakamaServer->port);
        d.SetValueForFieldOfType<Fields::NakamaScheme>(r.nakamaServer->scheme);
    }
    d.SetValueForFieldOfType<Fields::VideoTutorialLink>(r.videoTutorialLink);
    d.SetValueForFieldOfType<Fields::LogSenderActive>(r.isLogSenderActive);
    d.SetValueForFieldOfType<Fields::SocialSocketIP>(r.SocialSocketServerIp);
    d.SetValueForFieldOfType<Fields::RSTimeActivate>(r.rsTimeActivate);
    d.SetValueForFieldOfType<Fields::RSTime>(r.rsTime);
    d.SetValueForFieldOfType<Fields::SocialSocketPort>(r.socialSocketPort);
    d.SetValueForFieldOfType<Fields::SocialSocketUrl>(r.socialSocketUrl);
    d.SetValueForFieldOfType<Fields::SocialSocketSchema>(r.socialSocketSchema);
    d.SetValueForFieldOfType<Fields::SocialSocketChannel>(r.socialSocketChannel);
    d.SetValueForFieldOfType<Fields::LimitedOfferShopSectionTitle>(r.limitedOfferShopSectionTitle);
    d.SetValueForFieldOfType<Fields::LimitedOfferInfoMessageContent>(r.limitedOfferInfoMessageContent);
    d.SetValueForFieldOfType<Fields::SocialChatDisplayLimit>(r.chatDisplayLimit);
    d.SetValueForFieldOfType<Fields::ShouldShowCoinPurchaseOption>(r.shouldShowCoinPurchaseOptionForBuyingExtraTimeForNewUsers);
    d.SetValueForFieldOfType<Fields::MaxMatchCountNotToShowCoinPurchaseOption>(r.maxMatchCountForNotShowingCoinPurchaseOption);
    d.SetValueForFieldOfType<Fields::IsEmoteOptionActive>(r.isEmoteFeatureActive);
    UnityServerConnection::Get().UpdateTimeoutValue();
    PopupsFromServer() = r.messagePopups;
}

void CommonConfigDataCollector::HandleForceUpdateIfItsNeccessary(std::function<void(bool)> mustForceUpdate) {
    auto answer = [mustForceUpdate](bool v) {
        if (mustForceUpdate) mustForceUpdate(v);
    };
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    auto meta = Foundation::ServiceLocator::TryFind<ApplicationMetaData::ApplicationMetaDataContainer>();
    if (!data || !meta) {
        Platform::Debug::LogError("[CommonConfigDataCollector]: no data or build metadata; no update check");
        return answer(false);
    }
    const int min = data->GetFieldOfType<Fields::ApplicationMinimumSupportedBundleVersion>().value;
    const int last = data->GetFieldOfType<Fields::ApplicationLastBundleVersion>().value;
    const int build = meta->GetBundleVersion();
    const MarketType market = meta->GetMarketType();
    const std::string package = meta->GetPackageName();
    if (build < min) {
        answer(true);
        auto* popup = OpenStartupMessage<Popup_ForceUpdate>(
            Texts::title_ForceUpdate, Texts::message_ForceUpdate, Texts::confirmButtonTitle_ForceUpdate,
            Popup_Message::DefaultTitle, [] {}, nullptr);
        if (popup)
            popup->KeepOpenOnConfirm([data] {
                const std::string link = data->GetFieldOfType<Fields::ForceUpdateLink>().value;
                if (!IsAllowedUpdateLink(link)) {
                    Platform::Debug::LogError("[CommonConfigDataCollector]: the update link is not an allowed address; not opened");
                    return;
                }
                Platform::Vendor::AndroidBridge::Shared().OpenURL(link);
            });
        return;
    }
    if (build < last) {
        OpenStartupMessage<Popup_HaveNewUpdate>(
            Texts::title_HaveNewUpdate, Texts::message_HaveNewUpdate, Texts::confirmButtonTitle_HaveNewUpdate,
            Texts::cancelButtonTitle_HaveNewUpdate,
            [answer, market, package] {
                auto store = LayerTwo::MarketsUtilities::StoreFunctionalityManagerFor(market, package);
                if (store) store->RequestVisitPage();
                answer(true);
            },
            [answer] { answer(false); }, nullptr, false);
        return;
    }
    answer(false);
}

}  // namespace Features::Core::Startup
