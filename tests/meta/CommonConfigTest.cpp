// The common configuration: decoding with every default, the stored fields and flags, the
// forced update by bundle versions and market, the update-link allow-list.
#include <gtest/gtest.h>

#include "foundation/FlagsHolder.h"
#include "meta/startup/CommonConfig.h"
#include "meta/startup/StartupPopups.h"
#include "tests/meta/StartupFixture.h"
#include "ui/MessagePopupTitleAndContentContainer.h"

namespace MetaTest {
namespace {

using namespace Features::Core::Startup;
using Features::Core::ApplicationMetaData::MarketType;
using Foundation::JsonNode;

// Parses and decodes in one step, so text that is not JSON takes the same path as a real reply and
// a failed parse has to end in the defaults too.
GetCommonConfigsResponseData Decode(const std::string& text) {
    return GetCommonConfigsResponseData::Decode(JsonNode::ParseJsonString(text));
}

// Each text lacks usable data in its own way: an empty object with or without the list around it,
// an empty list, a list holding a number, broken JSON, and a config list with a named entry that
// has no "config" next to a bare 5. All of them must give the same values, so a malformed reply
// can neither throw nor leave a field unset.
TEST(CommonConfigDecode, MissingKeysGiveTheDocumentedDefaults) {
    for (const char* text : {"[{}]", "{}", "[]", "[1]", "not json", R"([{"json_config":[{"name":"rs_time"}, 5]}])"}) {
        SCOPED_TRACE(text);
        auto r = Decode(text);
        EXPECT_EQ(r.serverConfAppName, "");
        EXPECT_EQ(r.minimumSupportedBundleVersion, 0);
        EXPECT_EQ(r.lastBundleVersion, 0);
        // The default is -1 here and for both lobby sizes, which keeps a missing value apart from
        // a 0 sent by the server.
        EXPECT_EQ(r.serverTimeout, -1);
        EXPECT_EQ(r.serverTime, 0);
        EXPECT_FALSE(r.isFriendlyMatchAvailable);
        // The last text does contain an "rs_time" entry, but without a config object. It must
        // leave 1440 and the active flag as they are instead of overwriting them with zeros.
        EXPECT_EQ(r.rsTime, 1440);
        EXPECT_TRUE(r.rsTimeActivate);
        EXPECT_EQ(r.matchmakingCap, 4);
        EXPECT_EQ(r.minMatchCountForExperience, 5);
        EXPECT_EQ(r.killTimeout, 4);
        EXPECT_TRUE(r.isGameAvailable);
        EXPECT_TRUE(r.isStickersFeatureAvailable);
        EXPECT_EQ(r.minLobbySize, -1);
        EXPECT_EQ(r.maxLobbySize, -1);
        EXPECT_TRUE(r.shouldShowCoinPurchaseOptionForBuyingExtraTimeForNewUsers);
        EXPECT_EQ(r.googleplayMarketType, MarketType::ZarinPal);
        EXPECT_TRUE(r.messagePopups.empty());
        // With no server entry the optional stays empty, so callers can test for an address
        // without looking at its parts.
        EXPECT_FALSE(r.nakamaServer.has_value());
    }
}

// One reply mixes good, partial and unknown entries. The "unknown_entry" item is there to show
// that an unrecognised name is passed over without disturbing its neighbours.
TEST(CommonConfigDecode, EntriesAndEdgeCases) {
    auto r = Decode(R"([{
      "app_name":"P","minimum_supported_bundle_version":3,"last_bundle_version":7,"server_time":1767225600,
      "currencies":[{"id":4,"name":"Avatar_Sticker"},{"id":5,"name":"my FRAME"},{"id":6,"name":"coin"},{"id":7,"name":"nameplate x"}],
      "json_config":[
        {"name":"startup_popups","config":{"data":[{"place":"MAIN-MENU","title":"a"},{"place":"elsewhere","title":"b",
          "should-halt":true,"confirm-button-text":"ok"},{"title":"c"}]}},
        {"name":"googleplay_market","config":{"market":"HILLA"}},
        {"name":"lobby_size_debug","config":{"is_active":true,"min_size":2,"max_size":9}},
        {"name":"active_log_sender","is_active":true,"config":{"is_active":false}},
        {"name":"default_assets","config":{"avatar":[{"currency":{"id":3}}],"frame":[{"no":1}],"nameplate":[{"currency":{"id":2}}]}},
        {"name":"unknown_entry","config":{"x":1}}],
      "servers":[{"name":"nakama","url":"http://10.0.0.2:7350"},{"name":"socket_social","url":"http://s:1"}]}])");
    EXPECT_EQ(r.serverConfAppName, "P");
    // The sticker word is tested first; currencies without a cosmetic word are skipped.
    ASSERT_EQ(r.serverActiveAssets.size(), 3u);
    // Results keep the order of the reply. "Avatar_Sticker" holds two cosmetic words and becomes a
    // sticker, "my FRAME" matches in spite of its case, and "coin" is dropped, so index 2 is
    // currency 7, whose word "nameplate" maps to the plaque kind.
    EXPECT_EQ(r.serverActiveAssets[0].kind, Features::Economy::AssetKind::Sticker);
    EXPECT_EQ(r.serverActiveAssets[1].kind, Features::Economy::AssetKind::Frame);
    EXPECT_EQ(r.serverActiveAssets[2].kind, Features::Economy::AssetKind::Plaque);
    ASSERT_EQ(r.messagePopups.size(), 3u);
    // The place is matched without regard to case, so "MAIN-MENU" is found. A place that is not
    // recognised, such as "elsewhere", falls back to Startup and the popup is kept.
    EXPECT_EQ(r.messagePopups[0].place, MessagePopupFromServerPlace::MainMenu);
    EXPECT_EQ(r.messagePopups[1].place, MessagePopupFromServerPlace::Startup);
    EXPECT_TRUE(r.messagePopups[1].shouldHaltGame);
    EXPECT_EQ(r.messagePopups[1].confirmButtonText, "ok");
    // The third popup sends only a title. Its button still needs a caption, so the decoder
    // supplies the Persian word for OK.
    EXPECT_EQ(r.messagePopups[2].confirmButtonText, "باشه");
    EXPECT_EQ(r.googleplayMarketType, MarketType::Hillapay);
    // Both sizes are sent along with the active flag; this boolean, not the sizes alone, tells
    // callers that the limits are to be used.
    EXPECT_TRUE(r.shouldUseMinMaxLobbySize);
    EXPECT_EQ(r.maxLobbySize, 9);
    EXPECT_TRUE(r.isLogSenderActive);  // the entry's own flag
    EXPECT_EQ(r.defaultAssets.avatars.size(), 1u);
    // The frame item is {"no":1}, without a currency. It is left out rather than stored with an id
    // of 0, while the avatar and the nameplate, which have one, are each kept.
    EXPECT_EQ(r.defaultAssets.frames.size(), 0u);
    EXPECT_EQ(r.defaultAssets.plaques.size(), 1u);
    EXPECT_EQ(r.nakamaServerIp, "10.0.0.2:7350");
    EXPECT_EQ(r.socketServerIp, "http://s:1");
}

// Parse must split an address into parts and reject what it cannot split. A missing scheme means
// http, so "game.example:7350" is valid, and https without a port gives 443. Another scheme, an
// empty host, a port above 65535 such as 99999, and a port that is not a number each give no
// address at all, not a partly filled one.
TEST(CommonConfigDecode, GameServerAddressesAreParsedNotCut) {
    struct Case {
        const char* url;
        bool ok;
        const char* scheme;
        const char* host;
        int port;
    } cases[] = {
        {"http://10.0.0.2:7350", true, "http", "10.0.0.2", 7350},
        {"https://game.example:443", true, "https", "game.example", 443},
        {"https://game.example", true, "https", "game.example", 443},
        {"game.example:7350", true, "http", "game.example", 7350},
        {"ftp://x:1", false, "", "", 0},
        {"http://:7350", false, "", "", 0},
        {"http://x:99999", false, "", "", 0},
        {"http://x:abc", false, "", "", 0},
        {"", false, "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto a = ServerAddress::Parse(c.url);
        // This is an ASSERT because the lines below dereference the result. A mismatch therefore
        // ends the whole test, and later rows are not run.
        ASSERT_EQ(a.has_value(), c.ok);
        // Rejected rows stop here; their empty scheme and host and their port 0 only fill the
        // table and are not compared.
        if (!a) continue;
        EXPECT_EQ(a->scheme, c.scheme);
        EXPECT_EQ(a->host, c.host);
        EXPECT_EQ(a->port, c.port);
    }
}

// The link comes from the server, so the check works by naming what is allowed: https and three
// store schemes. Plain http is refused as well.
TEST(CommonConfigDecode, OnlyKnownSchemesMayBeOpenedAsTheUpdateLink) {
    for (const char* ok : {"https://x.example/app", "bazaar://details?id=a", "myket://details?id=a", "market://details?id=a", "HTTPS://X"})
        EXPECT_TRUE(IsAllowedUpdateLink(ok)) << ok;
    for (const char* bad : {"http://x.example", "javascript:alert(1)", "file:///etc/passwd", "intent://x", "https://", ""})
        EXPECT_FALSE(IsAllowedUpdateLink(bad)) << bad;
}

// Store spreads one decoded reply over two places: typed fields in the data manager, and static
// flags in FlagsHolder. The checks read both, using values that differ from the defaults so that a
// field left unwritten shows up.
TEST_F(StartupServicesTest, StoringAReplyFillsTheFieldsAndFlags) {
    CommonConfigDataCollector::Store(Decode(R"([{
      "app_name":"P","game_package_name":"com.p","minimum_supported_bundle_version":2,"last_bundle_version":4,
      "request_expiration_time":9,"server_time_zone":"Asia/Tehran","server_time":1767225700,"is_friendly_available":true,
      "social_media":[{"name":"t","url":"https://t","image":"i"}],
      "json_config":[{"name":"force_update_link","config":{"force_update_link":"https://dl"}},
        {"name":"rs_time","config":{"time":60,"active":false}},{"name":"kill_timeout_midgame","config":{"mins":2}},
        {"name":"change_log","config":{"content":"new!"}},{"name":"radical_scenario","config":{"activate":true}},
        {"name":"social_socket_config","config":{"channel":"social","port":7360,"scheme":"http","url":"s.example","ip":"1.2.3.4"}},
        {"name":"social_chat_config","config":{"chat_display_limit":25}}],
      "servers":[{"name":"nakama","url":"https://g.example:7443"}]}])"));
    EXPECT_EQ(data->GetFieldOfType<Fields::GameAppName>().value, "P");
    EXPECT_EQ(data->GetFieldOfType<Fields::GamePackageName>().value, "com.p");
    EXPECT_EQ(data->GetFieldOfType<Fields::ApplicationMinimumSupportedBundleVersion>().value, 2);
    EXPECT_EQ(data->GetFieldOfType<Fields::ApplicationLastBundleVersion>().value, 4);
    EXPECT_EQ(data->GetFieldOfType<Fields::ForceUpdateLink>().value, "https://dl");
    // The value comes from "request_expiration_time"; the reply key and the field have unrelated
    // names.
    EXPECT_EQ(data->GetFieldOfType<Fields::ServerTimeoutValue>().value, 9);
    EXPECT_EQ(data->GetFieldOfType<Fields::ServerTimeSpan>().value, 1767225700);
    EXPECT_EQ(data->GetFieldOfType<Fields::RSTime>().value, 60);
    EXPECT_FALSE(data->GetFieldOfType<Fields::RSTimeActivate>().value);
    // The entry sends whole minutes and the field is read back through Minutes() as a float. 2 has
    // an exact float form, so plain equality is fine here.
    EXPECT_EQ(data->GetFieldOfType<Fields::KillTimeoutMidGame>().Minutes(), 2.0f);
    EXPECT_EQ(data->GetFieldOfType<Fields::SocialSocketPort>().value, 7360);
    // The socket entry carries both a "url" and an "ip"; this field takes the ip.
    EXPECT_EQ(data->GetFieldOfType<Fields::SocialSocketIP>().value, "1.2.3.4");
    EXPECT_EQ(data->GetFieldOfType<Fields::SocialChatDisplayLimit>().value, 25);
    EXPECT_EQ(data->GetFieldOfType<Fields::NakamaIP>().value, "g.example");
    EXPECT_EQ(data->GetFieldOfType<Fields::NakamaPort>().value, 7443);
    EXPECT_EQ(data->GetFieldOfType<Fields::NakamaScheme>().value, "https");
    // The list is stored as JSON text. The search expects no space after the colon, so a change to
    // indented output would break this line although the data is the same.
    EXPECT_NE(data->GetFieldOfType<Fields::SocialMedia>().value.find("\"url\":\"https://t\""), std::string::npos);
    EXPECT_EQ(Foundation::FlagsHolder::UpdatePopupContent, "new!");
    EXPECT_TRUE(Foundation::FlagsHolder::IsFriendlyMatchAvailable);
    // The "radical_scenario" entry switches on the behaviour flag alone; the button flag is
    // separate and must stay off.
    EXPECT_TRUE(Foundation::FlagsHolder::IsRadialBehaveActive);
    EXPECT_FALSE(Foundation::FlagsHolder::IsRadialButtonActive);
    // The flags are static and outlive the fixture, so without this "new!" and the two true flags
    // would leak into later tests. The checks above are EXPECTs, which carry on after a failure,
    // so the reset is still reached.
    Foundation::FlagsHolder::Reset();
}

// Three outcomes are covered. A build below min is forced, a build from min up to but not
// including last is offered an update, and anything else passes. For min 1 and last 5, build 2 is
// offered and build 5 passes. The callback gets true when an update is forced or accepted and
// false when there is none.
TEST_F(StartupServicesTest, ForcedUpdateByVersionsAndMarket) {
    using Texts = MessagePopupTitleAndContentContainer;
    struct Case {
        const char* name;
        int min, last, build;
        MarketType market;
        const char* popupTitle;   // empty: none
        const char* intentUri;    // after confirming; empty: no intent
    } cases[] = {
        {"0 and 0", 0, 0, 1, MarketType::Bazaar, "", ""},
        {"build below min", 3, 5, 2, MarketType::Bazaar, Texts::title_ForceUpdate, ""},
        {"min <= build < last, Bazaar", 1, 5, 2, MarketType::Bazaar, Texts::title_HaveNewUpdate, "bazaar://details?id="},
        {"min <= build < last, Myket", 1, 5, 2, MarketType::Myket, Texts::title_HaveNewUpdate, "myket://details?id="},
        {"min <= build < last, Hillapay", 1, 5, 2, MarketType::Hillapay, Texts::title_HaveNewUpdate,
         "https://play.google.com/store/apps/details?id="},
        {"min <= build < last, ZarinPal", 1, 5, 2, MarketType::ZarinPal, Texts::title_HaveNewUpdate, ""},
        {"build at last", 1, 5, 5, MarketType::Bazaar, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share one fixture, so the previous row's popup must be gone and its platform calls
        // cleared. Otherwise GetPopup could find the old popup and the call counts would add up
        // across rows.
        popups->CloseAllPopups(0);
        Platform::Loop::Main().Advance(0.5);
        Platform::Vendor::VendorCallLog::Shared().Clear();
        data->SetValueForFieldOfType<Fields::ApplicationMinimumSupportedBundleVersion>(c.min);
        data->SetValueForFieldOfType<Fields::ApplicationLastBundleVersion>(c.last);
        // The link is set for every row, but only the forced popup opens it. An accepted offer
        // goes to the store page of the build's market instead.
        data->SetValueForFieldOfType<Fields::ForceUpdateLink>("https://dl.example/app");
        SetBuild(c.build, c.market);
        std::vector<bool> answers;
        // Every callback call is appended, so comparing the whole vector catches a missing call
        // and a repeated one as well as a wrong value.
        CommonConfigDataCollector::HandleForceUpdateIfItsNeccessary([&](bool v) { answers.push_back(v); });
        auto* forced = popups->GetPopup<Popup_ForceUpdate>();
        auto* offered = popups->GetPopup<Popup_HaveNewUpdate>();
        // With neither popup open the title stays empty, which is what the rows without a popup
        // expect.
        const std::string title = forced ? forced->shownTitle : offered ? offered->shownTitle : "";
        EXPECT_EQ(title, c.popupTitle);
        if (forced) {
            // A forced update answers as soon as the popup is shown, before any button is pressed.
            EXPECT_EQ(answers, std::vector<bool>{true});
            forced->ConfirmButton().Click();
            Platform::Loop::Main().Advance(0.5);
            // The link opens and the popup stays.
            EXPECT_EQ(popups->GetPopup<Popup_ForceUpdate>(), forced);
            ASSERT_EQ(Calls("Android", "OpenURL").size(), 1u);
            EXPECT_EQ(Calls("Android", "OpenURL")[0].args["url"], "https://dl.example/app");
        } else if (offered) {
            // An offer has to wait for the player, so nothing may be reported until a button is
            // pressed.
            EXPECT_TRUE(answers.empty());
            offered->ConfirmButton().Click();
            EXPECT_EQ(answers, std::vector<bool>{true});
            auto intents = Calls("Android", "StartIntent");
            // ZarinPal has no store intent. Confirming still answers true there, but no intent is
            // started.
            ASSERT_EQ(intents.size(), std::string(c.intentUri).empty() ? 0u : 1u);
            if (!intents.empty()) {
                // rfind with position 0 tests only the start of the string, so the package id that
                // follows the prefix is not compared.
                EXPECT_EQ(intents[0].args["uri"].get<std::string>().rfind(c.intentUri, 0), 0u);
            }
        } else {
            EXPECT_EQ(answers, std::vector<bool>{false});
        }
    }
}

// The link is checked when the button is pressed, not when the popup opens. A bad link therefore
// still blocks the player with the popup, and the press only writes an error to the log.
TEST_F(StartupServicesTest, AForcedUpdateLinkOutsideTheAllowListIsNotOpened) {
    // Build 1 is below 9, which is enough to force the update; the last version does not need to
    // be set.
    data->SetValueForFieldOfType<Fields::ApplicationMinimumSupportedBundleVersion>(9);
    data->SetValueForFieldOfType<Fields::ForceUpdateLink>("javascript:alert(1)");
    SetBuild(1, MarketType::Bazaar);
    CommonConfigDataCollector::HandleForceUpdateIfItsNeccessary([](bool) {});
    auto* forced = popups->GetPopup<Popup_ForceUpdate>();
    ASSERT_NE(forced, nullptr);
    forced->ConfirmButton().Click();
    EXPECT_TRUE(Calls("Android", "OpenURL").empty());
    EXPECT_TRUE(capture->Contains(Platform::LogLevel::Error, "not an allowed address"));
    // The refused link must not close the popup, or a player on an unsupported build could get
    // past it.
    EXPECT_EQ(popups->GetPopup<Popup_ForceUpdate>(), forced);
}

// Only the last version is set, so build 1 gets the optional popup. Cancelling must answer false
// exactly once, the same answer as when no update exists, and must not start the store.
TEST_F(StartupServicesTest, TheOfferedUpdateCanBeDeclined) {
    data->SetValueForFieldOfType<Fields::ApplicationLastBundleVersion>(9);
    SetBuild(1, MarketType::Bazaar);
    std::vector<bool> answers;
    CommonConfigDataCollector::HandleForceUpdateIfItsNeccessary([&](bool v) { answers.push_back(v); });
    auto* offered = popups->GetPopup<Popup_HaveNewUpdate>();
    ASSERT_NE(offered, nullptr);
    offered->CancelButton().Click();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(Calls("Android", "StartIntent").empty());
}

}  // namespace
}  // namespace MetaTest
