/*
 * Exercises the typed fields of a DataManager over two preference files in a temporary folder, one
 * for plain values and one for credentials. Values go in through SetValueForFieldOfType, which
 * converts or refuses them, and are read back through GetFieldOfType, with the field class as the
 * key. To imitate a restart, a test calls Open, which puts new stores on the same files, and
 * builds another DataManager on them. The manager receives raw store pointers, so fields of one
 * built before Open must not be used after it.
 */
#include "foundation/DataManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "foundation/FeatureLevelCacheScheduler.h"
#include "platform/core/Debug.h"
#include "platform/io/PreferenceStore.h"

using namespace Foundation;
using namespace Foundation::DataFields;

namespace {

// Binary mode keeps the exact bytes for the searches below. A file that cannot be opened gives an
// empty string, so a search for absent text means something only next to one that expects a match.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DataManagerTest : public ::testing::Test {
protected:
    FoundationTest::TempFolder folder;
    std::unique_ptr<Platform::PreferenceStore> prefs;
    std::unique_ptr<Platform::PreferenceStore> creds;

    // Each new store is constructed before the assignment frees the old one. Data that an old
    // store wrote only in its destructor would therefore come too late for a new store that loads
    // on construction.
    void Open() {
        prefs = std::make_unique<Platform::PreferenceStore>(folder / "prefs.json");
        creds = std::make_unique<Platform::PreferenceStore>(folder / "credentials.json", true);
    }
    // The pointers do not own the stores; they are good until the next Open or the end of the
    // fixture.
    DataStores Stores() { return {prefs.get(), creds.get()}; }
    void SetUp() override { Open(); }
};

}  // namespace

TEST_F(DataManagerTest, CoercionTable) {
    DataManager dm(Stores());
    struct Case {
        const char* what;
        std::function<bool()> set;
        bool accepted;
        std::function<bool()> check;
    };
    // The rows run in order on one DataManager and build on each other. A refused row checks that
    // the value from the last accepted row is still there: -7 survives "1.5" and 1.5 until 3.0
    // stores 3, which then survives 2^31, one more than the largest 32-bit int. Moving a row, or
    // inserting an accepted one, changes what later rows must expect.
    const Case cases[] = {
        {"int from \"12\"", [&] { return dm.SetValueForFieldOfType<CupCount>("12"); }, true,
         [&] { return dm.GetFieldOfType<CupCount>().value == 12; }},
        {"int from \" -7 \"", [&] { return dm.SetValueForFieldOfType<CupCount>(" -7 "); }, true,
         [&] { return dm.GetFieldOfType<CupCount>().value == -7; }},
        {"int from \"1.5\" fails", [&] { return dm.SetValueForFieldOfType<CupCount>("1.5"); }, false,
         [&] { return dm.GetFieldOfType<CupCount>().value == -7; }},
        {"int from 1.5 fails", [&] { return dm.SetValueForFieldOfType<CupCount>(1.5); }, false,
         [&] { return dm.GetFieldOfType<CupCount>().value == -7; }},
        {"int from 3.0", [&] { return dm.SetValueForFieldOfType<CupCount>(3.0); }, true,
         [&] { return dm.GetFieldOfType<CupCount>().value == 3; }},
        {"int from 2^31 fails", [&] { return dm.SetValueForFieldOfType<CupCount>(int64_t{1} << 31); }, false,
         [&] { return dm.GetFieldOfType<CupCount>().value == 3; }},
        {"int from \"abc\" fails", [&] { return dm.SetValueForFieldOfType<CupCount>("abc"); }, false,
         [&] { return dm.GetFieldOfType<CupCount>().value == 3; }},
        {"bool from 1", [&] { return dm.SetValueForFieldOfType<VivoxActive>(1); }, true,
         [&] { return dm.GetFieldOfType<VivoxActive>().value; }},
        {"bool from 0", [&] { return dm.SetValueForFieldOfType<VivoxActive>(0); }, true,
         [&] { return !dm.GetFieldOfType<VivoxActive>().value; }},
        {"bool from true", [&] { return dm.SetValueForFieldOfType<VivoxActive>(true); }, true,
         [&] { return dm.GetFieldOfType<VivoxActive>().value; }},
        {"bool from \"x\" fails", [&] { return dm.SetValueForFieldOfType<VivoxActive>("x"); }, false,
         [&] { return dm.GetFieldOfType<VivoxActive>().value; }},
        {"string id from an int", [&] { return dm.SetValueForFieldOfType<ID>(4521); }, true,
         [&] { return dm.GetFieldOfType<ID>().value == "4521"; }},
        {"string from a bool fails", [&] { return dm.SetValueForFieldOfType<ID>(true); }, false,
         [&] { return dm.GetFieldOfType<ID>().value == "4521"; }},
        {"long from text", [&] { return dm.SetValueForFieldOfType<UnBlockTime>("1700000000123"); }, true,
         [&] { return dm.GetFieldOfType<UnBlockTime>().value == 1700000000123LL; }},
        {"list from JSON text", [&] { return dm.SetValueForFieldOfType<Friends>("[5,6]"); }, true,
         [&] { return dm.GetFieldOfType<Friends>().value == std::vector<int>{5, 6}; }},
        {"list from bad text fails", [&] { return dm.SetValueForFieldOfType<Friends>("[5,"); }, false,
         [&] { return dm.GetFieldOfType<Friends>().value == std::vector<int>{5, 6}; }},
    };
    for (const auto& c : cases) {
        // A new capture for each row keeps the count to that row, so a refusal must log exactly
        // one error.
        Platform::LogCapture log;
        EXPECT_EQ(c.set(), c.accepted) << c.what;
        EXPECT_TRUE(c.check()) << c.what;
        if (!c.accepted) {
            EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u) << c.what;
        }
    }
    Platform::LogCapture log;
    dm.SetValueForFieldOfType<VivoxActive>(std::string("x"));
    EXPECT_TRUE(log.Contains("Unexpected type for set value for VivoxActive"));

    // Refers to the manager's own field, which still holds {5, 6} from the last accepted list row.
    auto& friends = dm.GetFieldOfType<Friends>();
    friends.AddValue(5);
    EXPECT_EQ(friends.value, (std::vector<int>{5, 6, 5}));
    // Duplicates are allowed, and only the first match goes: {5, 6, 5} becomes {6, 5}. With 42
    // there is no match, so the result is false.
    EXPECT_TRUE(friends.RemoveValue(5));
    EXPECT_EQ(friends.value, (std::vector<int>{6, 5}));
    EXPECT_FALSE(friends.RemoveValue(42));
    friends.WipeList();
    EXPECT_TRUE(friends.value.empty());
}

TEST_F(DataManagerTest, DefaultsAndIntegerFlags) {
    DataManager dm(Stores());
    EXPECT_EQ(dm.GetFieldOfType<CanceledMatchByNakamaCounter>().value, -1);
    EXPECT_FALSE(dm.GetFieldOfType<CanceledMatchByNakamaCounter>().IsPersistent());
    EXPECT_EQ(dm.GetFieldOfType<FriendlyMatchSettingTurnTime>().value, -1);
    EXPECT_EQ(dm.GetFieldOfType<SocialChatDisplayLimit>().value, -1);
    EXPECT_EQ(dm.GetFieldOfType<GooglePlayMarketType>().value, -1);
    EXPECT_EQ(dm.GetFieldOfType<LastSeenSeasonPassProgressAmount>().value, -1);
    EXPECT_EQ(dm.GetFieldOfType<LastSeenSeasonPassProgressAmount>().Category(), DataFieldCategory::SeasonPass);
    // The literal pins the key used in storage; under a changed key, values saved earlier would no
    // longer be found. Two fields must also never share a key, or each would overwrite the other.
    EXPECT_EQ(dm.GetFieldOfType<ReportedPlayersRole>().StorageKey(), "Match_ReportedPlayersRole");
    EXPECT_NE(dm.GetFieldOfType<ReportedPlayersReasons>().StorageKey(),
              dm.GetFieldOfType<ReportedPlayersRole>().StorageKey());

    // The flag is kept as an int. A plain nonzero test would read both the default -1 and the 2
    // set below as true, while GetBool has to give false for both.
    auto& live = dm.GetFieldOfType<IsLiveLoggingActive>();
    EXPECT_EQ(live.value, -1);
    EXPECT_FALSE(live.GetBool());
    live.SetValue(1);
    EXPECT_TRUE(live.GetBool());
    live.SetValue(2);
    EXPECT_FALSE(live.GetBool()) << "only 1 reads as true";

    auto& kill = dm.GetFieldOfType<KillTimeoutMidGame>();
    Platform::LogCapture log;
    EXPECT_FLOAT_EQ(kill.Minutes(), 4.0f);
    EXPECT_TRUE(log.Contains("KillTimeoutMidGame"));
    EXPECT_TRUE(dm.SetValueForFieldOfType<KillTimeoutMidGame>(0.5));
    EXPECT_FLOAT_EQ(kill.Minutes(), 0.5f);
    // The setter accepts text that is not a number, and the problem shows only when Minutes reads
    // it: "two" gives the fallback of 4, the same as a field that was never set.
    EXPECT_TRUE(dm.SetValueForFieldOfType<KillTimeoutMidGame>("two"));
    EXPECT_FLOAT_EQ(kill.Minutes(), 4.0f);
}

TEST_F(DataManagerTest, FieldsSurviveARestartOfTheStore) {
    {
        // The inner scope ends this manager before Open replaces the stores it points to.
        DataManager dm(Stores());
        // Text outside ASCII has to come back from the file unchanged.
        dm.SetValueForFieldOfType<ProfileName>("مهسا");
        dm.SetValueForFieldOfType<CupCount>(120);
        dm.SetValueForFieldOfType<NextCodeResendTime>(int64_t{1700000000});
        dm.SetValueForFieldOfType<HasUserEverPurchased>(true);
        // Out of numeric order, so the comparison after reopening also shows that list order is
        // kept.
        dm.SetValueForFieldOfType<PinnedPlayer>(std::vector<int>{3, 1});
        dm.SetValueForFieldOfType<AccessToken>("access-secret");
        dm.SetValueForFieldOfType<CanceledMatchByNakamaCounter>(5);
    }
    Open();  // new store objects read the files again
    DataManager dm(Stores());
    EXPECT_EQ(dm.GetFieldOfType<ProfileName>().value, "مهسا");
    EXPECT_EQ(dm.GetFieldOfType<CupCount>().value, 120);
    EXPECT_EQ(dm.GetFieldOfType<NextCodeResendTime>().value, 1700000000);
    EXPECT_TRUE(dm.GetFieldOfType<HasUserEverPurchased>().value);
    EXPECT_EQ(dm.GetFieldOfType<PinnedPlayer>().value, (std::vector<int>{3, 1}));
    EXPECT_EQ(dm.GetFieldOfType<AccessToken>().value, "access-secret");
    EXPECT_EQ(dm.GetFieldOfType<CanceledMatchByNakamaCounter>().value, -1) << "session fields start over";

    // ReadPersistentData picks up a change made behind the field's back.
    prefs->SetInt(dm.GetFieldOfType<CupCount>().StorageKey(), 7);
    // The field keeps its value in memory, so without this call it would go on giving 120 after
    // the direct write to the store.
    dm.GetFieldOfType<CupCount>().ReadPersistentData();
    EXPECT_EQ(dm.GetFieldOfType<CupCount>().value, 7);
}

TEST_F(DataManagerTest, SecretsStayOutOfThePlainFileAndTheLogAndAreWiped) {
    // Capture starts before the first value is set, so a setter that printed its value would be
    // caught in the loop below.
    Platform::LogCapture log;
    {
        DataManager dm(Stores());
        dm.SetValueForFieldOfType<AccessToken>("tok-access-1");
        dm.SetValueForFieldOfType<RefreshToken>("tok-refresh-2");
        dm.SetValueForFieldOfType<JwtToken>("tok-jwt-3");
        dm.SetValueForFieldOfType<PasswordToken>("tok-pass-4");
        dm.SetValueForFieldOfType<ZarinPalSecretKey>("tok-zp-5");
        dm.SetValueForFieldOfType<NakamaServerKey>("tok-server-6");
        dm.SetValueForFieldOfType<VivoxSecretKey>("tok-vivox-7");
        dm.SetValueForFieldOfType<MobileNumber>("09120000000");
        EXPECT_EQ(dm.GetFieldOfType<NakamaServerKey>().value, "tok-server-6");
    }
    const std::string plain = ReadFile(folder / "prefs.json");
    const std::string secure = ReadFile(folder / "credentials.json");
    // Finding the phone number shows that the plain file was written and read, which gives the
    // searches for absent tokens their meaning.
    EXPECT_NE(plain.find("09120000000"), std::string::npos);
    for (const char* secret : {"tok-access-1", "tok-refresh-2", "tok-jwt-3", "tok-pass-4", "tok-zp-5", "tok-server-6",
                               "tok-vivox-7"}) {
        EXPECT_EQ(plain.find(secret), std::string::npos) << secret;
        EXPECT_FALSE(log.Contains(secret)) << secret;
    }
    // The matching half of the check: this token went to the credentials store and reached the
    // disk.
    EXPECT_NE(secure.find("tok-access-1"), std::string::npos);
    EXPECT_EQ(secure.find("tok-server-6"), std::string::npos) << "session keys are never written";

    Open();
    DataManager dm(Stores());
    EXPECT_EQ(dm.GetFieldOfType<NakamaServerKey>().value, "");
    // Written straight to the store and not through a field, so the wipe has to clear the whole
    // credentials store and not just the keys of known fields.
    creds->SetString("unrelated-credential", "x");
    FeatureLevelCacheScheduler cache(prefs.get());
    // An hour keeps the entry fresh for the length of the test, so the false result after the wipe
    // comes from the wipe and not from its age.
    cache.ScheduleCacheWithATimespan(std::chrono::hours(1), "shop", "{}");

    // Values in memory must be reset along with the files, since this same manager is read again
    // straight afterwards.
    dm.WipeAllPersistentData();
    EXPECT_EQ(dm.GetFieldOfType<AccessToken>().value, "");
    EXPECT_EQ(dm.GetFieldOfType<MobileNumber>().value, "");
    EXPECT_FALSE(creds->HasKey("unrelated-credential"));
    EXPECT_FALSE(cache.ShouldUseCachedDataAndIfYesIncludeDataInResponse("shop").first);
    Open();
    // The token values share the prefix "tok-", so one search covers them all. A missing file
    // would pass too, because ReadFile then gives an empty string.
    EXPECT_EQ(ReadFile(folder / "credentials.json").find("tok-"), std::string::npos);
    DataManager after(Stores());
    EXPECT_EQ(after.GetFieldOfType<RefreshToken>().value, "");
    EXPECT_EQ(after.GetFieldOfType<MobileNumber>().value, "");
}

namespace {
// Its default is true, so a false read after reopening can only have come from the store.
struct LaterFeatureFlag : BooleanDataField {
    LaterFeatureFlag() : BooleanDataField("LaterFeatureFlag", DataFieldCategory::Feature, true) {}
};
}  // namespace

TEST_F(DataManagerTest, UndeclaredFieldClassIsCreatedOnFirstUse) {
    DataManager dm(Stores());
    EXPECT_TRUE(dm.GetFieldOfType<LaterFeatureFlag>().value);
    // Stores the opposite of the default, which shows that a field created on demand is saved like
    // the others.
    EXPECT_TRUE(dm.SetValueForFieldOfType<LaterFeatureFlag>(false));
    Open();
    DataManager again(Stores());
    EXPECT_FALSE(again.GetFieldOfType<LaterFeatureFlag>().value);
}
