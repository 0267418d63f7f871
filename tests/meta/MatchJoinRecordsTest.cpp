// Match type records, the can-join / can-rejoin parser, the default match type and its
// windows, and the room reply.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <unistd.h>
#include <memory>
#include <string>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "meta/matchmaking/GameplayRequestsAndResponses.h"
#include "meta/matchmaking/MatchJoinRequests.h"
#include "meta/matchmaking/MatchTypeRetrieverService.h"
#include "platform/core/Debug.h"
#include "platform/io/PreferenceStore.h"

namespace {

using namespace Features::LayerThree::MatchJoinFlow;
namespace Fields = Foundation::DataFields;
using Foundation::Json;

// Gives each test an empty service locator and a data folder of its own, so stored fields cannot
// leak from one test to the next. The parsers under test write some results to the DataManager
// registered here.
class MatchJoinRecords : public ::testing::Test {
protected:
    void SetUp() override {
        Foundation::ServiceLocator::Clear();
        // The process id and the test name keep parallel runs apart.
        folder = std::filesystem::temp_directory_path() /
                 ("pv-matchjoin-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left behind.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The folder is set and the stores are reset before the DataManager is created, so that it
        // starts from this test's empty folder.
        Platform::SetDataFolder(folder);
        Platform::ResetDefaultStores();
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
    }
    void TearDown() override {
        // Services and stores are let go first, and the folder is deleted last.
        Foundation::ServiceLocator::Clear();
        Platform::ResetDefaultStores();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::shared_ptr<Foundation::DataManager> data;
};

// The port is taken as Json so that a test can pass text, a fraction or a number out of range.
// Without the key, config stays an empty list and is not left out.
Json NakamaEntry(Json port, bool withKey = true) {
    Json e{{"type", {{"name", "nakama2"}}}, {"ip", "10.0.0.2"}, {"port", port}, {"config", Json::array()}};
    if (withKey)
        e["config"].push_back({{"name", "nakama2_client_key"}, {"config", {{"key", "client-key-1"}, {"scheme", "https"}}}});
    return e;
}

TEST_F(MatchJoinRecords, CanJoinRepliesTable) {
    struct Case {
        const char* name;
        Json reply;
        bool allowed;
        int port;
        std::string key;
    };
    // A reply is allowed when its servers list can be read, even if it is empty or the game
    // server's key is absent; port and key then keep 0 and "". One bad entry refuses the whole
    // reply. Ports must be whole numbers from 1 to 65535, so 70000, 0, 7350.5 and the text "7350"
    // all fail.
    const Case cases[] = {
        {"empty servers list", {{"servers", Json::array()}}, true, 0, ""},
        {"game server without its key", {{"servers", {NakamaEntry(7350, false)}}}, true, 7350, ""},
        {"game server with key", {{"servers", {NakamaEntry(7350)}}}, true, 7350, "client-key-1"},
        {"port as text", {{"servers", {NakamaEntry("7350")}}}, false, 0, ""},
        {"port out of range", {{"servers", {NakamaEntry(70000)}}}, false, 0, ""},
        {"port zero", {{"servers", {NakamaEntry(0)}}}, false, 0, ""},
        {"port as a fraction", {{"servers", {NakamaEntry(7350.5)}}}, false, 0, ""},
        {"servers not a list", {{"servers", "x"}}, false, 0, ""},
        {"an entry not an object", {{"servers", {1}}}, false, 0, ""},
        {"no servers", {{"detail", "ok"}}, false, 0, ""},
        {"not an object", Json::array(), false, 0, ""},
    };
    for (const auto& c : cases) {
        CanJoinResponseData r(c.reply);
        EXPECT_EQ(r.canJoin, c.allowed) << c.name;
        EXPECT_EQ(r.nakamaPort, c.port) << c.name;
        EXPECT_EQ(r.nakamaServerKey, c.key) << c.name;
        // Voice fields that nothing filled hold "~", unlike the game server key, which stays
        // empty.
        EXPECT_EQ(r.vivoxSecretKey, "~") << c.name;
        EXPECT_EQ(r.photonVoiceUrl, "~") << c.name;
    }
}

// Entries are read in order into one set of fields: the second game server's port 2000 replaces
// 1000. A server of unknown type is passed over without refusing the reply.
TEST_F(MatchJoinRecords, VoiceEntriesAndLaterEntriesOverwrite) {
    Json reply{{"servers",
                {NakamaEntry(1000), NakamaEntry(2000),
                 {{"type", {{"name", "vivox"}}},
                  {"config", {{{"name", "vivox_creds"}, {"config", {{"active", true}, {"server", "s"}, {"secret_key", "sk"}}}}}}},
                 {{"type", {{"name", "photon_voice"}}},
                  {"config", {{{"name", "photon_voice_creds"}, {"config", {{"active", false}, {"url", "u"}, {"port", 5055}}}}}}},
                 {{"type", {{"name", "other"}}}}}}};
    CanJoinResponseData r(reply);
    ASSERT_TRUE(r.canJoin);
    EXPECT_EQ(r.nakamaPort, 2000);
    EXPECT_TRUE(r.vivoxActive);
    EXPECT_EQ(r.vivoxServerURI, "s");
    EXPECT_EQ(r.vivoxSecretKey, "sk");
    // The vivox entry has no issuer, so this field keeps its "~" while its neighbours are filled.
    EXPECT_EQ(r.vivoxIssuer, "~");
    // Address and port are taken over even though this entry is marked inactive.
    EXPECT_EQ(r.photonVoiceUrl, "u");
    EXPECT_EQ(r.photonVoicePort, 5055);
}

TEST_F(MatchJoinRecords, BlockedBodyStoresUnBlockTimeOthersLeaveIt) {
    // A recognisable old value: if it is still 5 afterwards, the parser did not touch the field.
    data->SetValueForFieldOfType<Fields::UnBlockTime>(int64_t{5});
    CanJoinResponseData maintenance = CanJoinResponseData::FromText(R"({"code":"maintenance_mode","detail":"x"})");
    EXPECT_FALSE(maintenance.canJoin);
    EXPECT_EQ(data->GetFieldOfType<Fields::UnBlockTime>().value, 5);
    // The time as text, a number far too large for 64 bits, plain words and an empty body. None
    // may throw, and none may replace the stored time with a guess.
    for (const char* body : {R"({"code":"you_are_blocked","block_info":{"un_block_time":"1800000000"}})",
                             R"({"code":"you_are_blocked","block_info":{"un_block_time":1e300}})", "timeout",
                             "host is unreachable", ""}) {
        EXPECT_FALSE(CanJoinResponseData::FromText(body).canJoin) << body;
        EXPECT_EQ(data->GetFieldOfType<Fields::UnBlockTime>().value, 5) << body;
    }
    CanJoinResponseData blocked =
        CanJoinResponseData::FromText(R"({"code":"you_are_blocked","detail":"","block_info":{"un_block_time":1800000000}})");
    EXPECT_FALSE(blocked.canJoin);
    EXPECT_EQ(blocked.deadline, 1800000000);
    // Parsing has a side effect: the block time goes both into the result and into the data field,
    // where the popup text can find it.
    EXPECT_EQ(data->GetFieldOfType<Fields::UnBlockTime>().value, 1800000000);
}

TEST_F(MatchJoinRecords, RejoinLogMasksEveryCredential) {
    // Must exist before the response is built, because the constructor is what writes the log
    // line.
    Platform::LogCapture capture;
    Json reply{{"servers",
                {NakamaEntry(7350),
                 {{"type", {{"name", "vivox"}}},
                  {"config", {{{"name", "vivox_creds"}, {"config", {{"active", true}, {"secret_key", "vivox-secret-9"}}}}}}}}}};
    CanRejoinResponseData r(reply);
    EXPECT_TRUE(r.canRejoin());
    EXPECT_TRUE(capture.Contains("can rejoin response "));
    EXPECT_FALSE(capture.Contains("client-key-1"));
    EXPECT_FALSE(capture.Contains("vivox-secret-9"));
}

TEST_F(MatchJoinRecords, CachingKeepsKeysForTheSessionOnly) {
    // Writes to the DataManager found through the service locator, which is why the fixture
    // registers one.
    CacheServerSettings(CanJoinResponseData(Json{{"servers", {NakamaEntry(7350)}}}));
    EXPECT_EQ(data->GetFieldOfType<Fields::NakamaServerKey>().value, "client-key-1");
    EXPECT_EQ(data->GetFieldOfType<Fields::NakamaPort>().value, 7350);
    EXPECT_FALSE(data->GetFieldOfType<Fields::NakamaServerKey>().IsPersistent());
    EXPECT_EQ(CleanMatchId("abc.nakama-node-1"), "abc");
    // The suffix is removed wherever it occurs, not only at the end: both copies go, and "a" and
    // "b" close up to "ab".
    EXPECT_EQ(CleanMatchId("a.nakama-node-1b.nakama-node-1"), "ab");
}

// The coin item is called "Gold_Coin_Pack" so that the currency lookup has to find "coin" inside a
// longer name and in another letter case. The loser's item list is empty.
Json Type(int id, const std::string& name, Json configs = Json::array()) {
    return {{"id", id},
            {"name", name},
            {"entry_cost", {{"id", 1}, {"amount", 200}, {"currency", 1}}},
            {"winner_package", {{"items", {{{"name", "Gold_Coin_Pack"}, {"amount", 40}}, {{"name", "gem"}, {"amount", 2}}}}}},
            {"loser_package", {{"items", Json::array()}}},
            {"json_config", configs}};
}

TEST_F(MatchJoinRecords, MatchTypeListLookups) {
    // Role settings sit in a json_config entry named Roles_Config, next to whatever other entries
    // a type has.
    Json roles{{"name", "Roles_Config"},
               {"config", {{"configId", 7}, {"cards", {{{"playerCounts", 5}, {"roleCountData", Json::array()}}}}}}};
    Json reply = Json::array(
        {Type(1, "simple_8players", {{{"name", "a"}, {"config", Json::object()}}, {{"name", "b"}, {"config", {{"is_veto_active", false}}}}}),
         Type(2, "simple_6players"), Type(3, "x", {{{"name", "Other"}}}), Type(3, "x", {roles})});
    GetMatchTypesResponseData r(reply);
    // Both types with id 3 are kept; the list does not merge duplicates.
    ASSERT_EQ(r.GetAllMatchTypes().size(), 4u);
    EXPECT_EQ(r.GetCurrencyAmount(1, "coin", true), 40);
    // 0 because the loser package is empty, not because of the capitals.
    EXPECT_EQ(r.GetCurrencyAmount(1, "COIN", false), 0);
    EXPECT_EQ(r.GetCurrencyAmount(1, "star", true), 0);
    EXPECT_EQ(r.GetCurrencyAmount(1, "gem", true), 2);
    // A currency that is not in the package gives 0, but an unknown match type id is an error.
    EXPECT_THROW(r.GetCurrencyAmount(99, "coin", true), std::out_of_range);
    // The first config entry says nothing about the veto, so the search has to go on to the
    // second.
    EXPECT_FALSE(r.IsVetoActive("simple_8players"));
    // Veto counts as active unless a type switches it off, and this also holds for a name that is
    // not in the list.
    EXPECT_TRUE(r.IsVetoActive("simple_6players"));
    EXPECT_TRUE(r.IsVetoActive("nobody"));
    EXPECT_EQ(r.GetMatchTypeEnteryCost("simple_6players"), 200);
    // The first type with id 3 has no role settings; the lookup must go past it to the second one,
    // which has configId 7.
    auto found = r.FindMatchTypeRoleConfig(3);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->configId, 7);
    EXPECT_FALSE(r.FindMatchTypeRoleConfig(1).has_value());
    // Type 2 names no rule set, so "policy" is the default.
    EXPECT_EQ(r.GetMatchTypeByID(2)->RuleSet(), "policy");
}

// One unreadable entry rejects the whole list, so callers never work with half of the match types.
// Here the valid type 1 is lost together with the entry whose id is text, and 1e12 fails because
// it does not fit a 32-bit int. Unknown keys, a null fee and absent fields are accepted.
TEST_F(MatchJoinRecords, UnreadableListFailsWhole) {
    EXPECT_THROW(GetMatchTypesResponseData(Json::object()), std::runtime_error);
    EXPECT_THROW(GetMatchTypesResponseData(Json::array({Type(1, "a"), {{"id", "one"}}})), std::runtime_error);
    EXPECT_THROW(GetMatchTypesResponseData(Json::array({{{"min_player", 1e12}}})), std::runtime_error);
    EXPECT_NO_THROW(GetMatchTypesResponseData(Json::array({{{"unknown", 1}, {"refresh_fee", nullptr}}})));
}

using std::chrono::hours;
using std::chrono::minutes;

TEST(MatchTypeWindows, RangesAndMoments) {
    // Fills the structs directly, so only the reading of the window text is tested and not the
    // JSON parser.
    auto windowed = [](const std::string& text) {
        MatchTypeData t;
        JsonConfig c;
        c.Name = "Simple_Available_Time";
        c.Config = MatchTypeConfig{};
        c.Config->AvailableTime = text;
        t.JsonConfigs.push_back(c);
        return t;
    };
    struct Case {
        const char* text;
        TimeOfDay at;
        bool active;
    };
    // The start belongs to the window and the end does not: "10 to 22" is active at 10:00 and
    // 21:59 but not at 22:00. A start later than the end runs past midnight, so "22:30 to 02:00"
    // covers 23:00 and 01:59. Equal ends give an empty window, not a full day. Text that cannot be
    // read, such as a missing "to", three parts or hour 25, means inactive and does not throw.
    const Case cases[] = {
        {"10 to 22", hours(21) + minutes(59), true},   {"10 to 22", hours(22), false},
        {"10 to 22", hours(10), true},                 {"22:30 to 02:00", hours(23), true},
        {"22:30 to 02:00", hours(1) + minutes(59), true}, {"22:30 to 02:00", hours(2), false},
        {"22:30 to 02:00", hours(12), false},          {"10 22", hours(12), false},
        {"to 22", hours(12), false},                   {"10 to 12 to 14", hours(11), false},
        {"10 to 10", hours(10), false},                {"", hours(10), false},
        {"25 to 26", hours(1), false},                 {"9:15:30 to 10", hours(9) + minutes(20), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchTypeAvailabilityChecker::IsActiveAt(windowed(c.text), c.at), c.active) << c.text << " at " << c.at.count();
}

TEST(MatchTypeWindows, DefaultChoice) {
    auto repo = std::make_shared<MatchTypeRepository>();
    DefaultMatchTypeSelector selector(repo, {});
    // No list loaded yet has its own exception, apart from a loaded list in which nothing fits.
    EXPECT_THROW(selector.SelectDefaultAt(hours(12)), NoMatchTypesCollectionFound);

    // An empty window text adds no config entry at all, which makes a type without a time limit.
    auto make = [](int id, const std::string& name, const std::string& window) {
        Json configs = Json::array();
        if (!window.empty()) configs.push_back({{"name", "available_time"}, {"config", {{"available_time", window}}}});
        return Type(id, name, configs);
    };
    GetMatchTypesResponseData two(Json::array({make(1, "a", "10 to 14"), make(2, "b", "11 to 13"), make(3, "Simple_8Players", "")}));
    // The selector was built earlier and shares this repository, so it sees the new list without
    // being created again.
    repo->SetData(&two);
    // At 12:00 both "10 to 14" and "11 to 13" are open. At 10:00 the second has not begun, and at
    // 20:00 both are over, which leaves type 3, chosen by its name.
    EXPECT_EQ(selector.SelectDefaultAt(hours(12)).Id, 2);  // the later active one
    EXPECT_EQ(selector.SelectDefaultAt(hours(10)).Id, 1);
    EXPECT_EQ(selector.SelectDefaultAt(hours(20)).Id, 3);  // fallback, any letter case
    GetMatchTypesResponseData none(Json::array({make(1, "a", "10 to 14")}));
    repo->SetData(&none);
    // At 20:00 the only window is closed and there is no simple_8players to fall back on.
    EXPECT_THROW(selector.SelectDefaultAt(hours(20)), NoDefaultMatchTypeFoundException);

    MatchTypeRetrieverServiceImpl service;
    service.SetData(&two);
    EXPECT_EQ(service.GetMatchTypeData(3).Name, "Simple_8Players");
    // Created before the lookup, since an unknown id is both logged and thrown.
    Platform::LogCapture capture;
    EXPECT_THROW(service.GetMatchTypeData(9), NoMatchTypeFoundWithId);
    EXPECT_TRUE(capture.Contains("No Match Type Found With Id 9!"));
    service.SetData(nullptr);
    // Setting null gives an empty list here, where the selector throws if it has no collection.
    EXPECT_TRUE(service.GetMatchTypes().empty());
}

TEST(RoomReply, DefaultsAndShapes) {
    using Features::LayerThree::GameplayTools::GetRoomPlayersInfoResponseData;
    // With only id and uuid sent, frame and plaque fall back to "1", while name and avatar stay
    // empty.
    GetRoomPlayersInfoResponseData onlyIds(Json{{"players", {{{"id", 4}, {"uuid", "u-4"}}}}});
    ASSERT_EQ(onlyIds.GetRoomPlayersData().size(), 1u);
    const auto& p = onlyIds.GetRoomPlayersData()[0];
    EXPECT_EQ(p.frameId, "1");
    EXPECT_EQ(p.plaqueId, "1");
    EXPECT_EQ(p.profileName, "");
    EXPECT_EQ(p.avatarId, "");
    EXPECT_EQ(p.id, 4);
    EXPECT_EQ(p.uuid, "u-4");
    // The avatar is nested under "current", unlike the frame and the nameplate. The quotes are
    // part of the player's name and must not be stripped.
    GetRoomPlayersInfoResponseData full(Json{{"players",
                                              {{{"profile_name", "\"سارا\""}, {"avatar", {{"current", "7"}}}, {"frame", "2"},
                                                {"nameplate", "3"}, {"id", 5}, {"uuid", "u-5"}}}}});
    EXPECT_EQ(full.GetRoomPlayersData()[0].profileName, "\"سارا\"");
    EXPECT_EQ(full.GetRoomPlayersData()[0].avatarId, "7");
    // Unlike the match type list, a reply without usable players gives an empty list and does not
    // throw.
    EXPECT_TRUE(GetRoomPlayersInfoResponseData(Json{{"players", Json::array()}}).GetRoomPlayersData().empty());
    EXPECT_TRUE(GetRoomPlayersInfoResponseData(Json::object()).GetRoomPlayersData().empty());
    EXPECT_TRUE(GetRoomPlayersInfoResponseData(Json{{"players", 3}}).GetRoomPlayersData().empty());
}

}  // namespace

namespace {

// The shipped main-server seed reads with the client's strict reader, and its radical role set
// is sound for the policy-card game.
TEST(MatchTypeSeed, ReadsWholeAndItsRoleSetIsPlayable) {
    // The path starts from the source folder set at build time, so the test does not depend on the
    // working directory.
    std::ifstream in(std::string(PARDAVEL_SOURCE_DIR) + "/servers/mainserver/seed/match_types.json");
    ASSERT_TRUE(in);
    const Json seed = Json::parse(in);
    // A copy, because seed is const and the loop below removes a key from each type.
    Json types = seed["match_types"];
    for (auto& t : types) t.erase("cooldown_seconds");
    // Throws if any single entry cannot be read, so a mistake in one seeded type fails the test
    // here.
    GetMatchTypesResponseData reply(types);
    ASSERT_EQ(reply.GetAllMatchTypes().size(), 5u);
    auto roles = reply.FindMatchTypeRoleConfig(3);
    ASSERT_TRUE(roles.has_value());
    // An empty text means no problem was found; otherwise the text appears in the failure message.
    EXPECT_EQ(BoardGame::Logic::CheckRolesConfig(*roles, BoardGame::Logic::RoleRuleSet::PolicyCard), "");
    EXPECT_FALSE(reply.FindMatchTypeRoleConfig(1).has_value());
    // Has to be set in the seed itself, since a type that names no rule set is read as "policy".
    EXPECT_EQ(reply.GetMatchTypeByID(5)->RuleSet(), "nightday");
    EXPECT_EQ(reply.GetMatchTypeByID(1)->RuleSet(), "policy");
    // Veto is on by default, so this type must switch it off explicitly in its config.
    EXPECT_FALSE(reply.IsVetoActive("simple_6players"));
    EXPECT_TRUE(reply.IsVetoActive("simple_8players"));
}

}  // namespace
