// Reply texts of the account requests and of the profile readers, one table each; and the
// device id and version check of the application metadata.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/FlagsHolder.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/WalletServices.h"
#include "meta/startup/AccountRequests.h"
#include "meta/startup/ApplicationMetaDataContainer.h"
#include "meta/startup/ResponsePresets.h"
#include "platform/core/Debug.h"
#include "platform/core/SystemInfo.h"
#include "platform/io/PreferenceStore.h"
#include "tests/foundation/TempFolder.h"

using namespace Features::Core::Authentication;
using namespace Features::LayerThree::ResponsePresets;
using Features::Core::ApplicationMetaData::ApplicationMetaDataContainer;
namespace Fields = Foundation::DataFields;
namespace Economy = Features::Economy;

namespace {

// Feeds hand-written JSON to the reply classes and checks what they give back or store. The
// request replies are read through their getters, while the profile reader is judged by its side
// effects on the data manager, wallet and asset container that the fixture registers in the
// service locator. The profile table shares one fixture, so a row also sees what earlier rows
// stored. The last test builds the metadata container twice over the same folder to imitate two
// starts of the application.
Foundation::JsonNode Parse(const std::string& text) { return Foundation::JsonNode::ParseJsonString(text); }

class Replies : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is set before the stores are reset and the data manager is made, so that what
        // a test stores lands in its own temporary folder.
        Platform::SetDataFolder(folder_.Path());
        Platform::ResetDefaultStores();
        Foundation::ServiceLocator::Clear();
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        wallet = std::make_shared<Economy::WalletInitializerService>();
        Foundation::ServiceLocator::Register(wallet);
        assets = std::make_shared<Economy::AssetModelContainer>();
        // The catalogue holds avatars 3 and 4 and plaque 7. The last member is true for avatar 3
        // and false for the others.
        for (int64_t id : {3, 4}) assets->AddAssetModel({Economy::AssetKind::Avatar, id, true, id == 3});
        assets->AddAssetModel({Economy::AssetKind::Plaque, 7, true, false});
        Foundation::ServiceLocator::Register(assets);
    }
    // The locator, the device id source, the flags and the default stores are process-wide, so
    // whatever a test leaves in them would carry over into the next one.
    void TearDown() override {
        Foundation::ServiceLocator::Clear();
        Platform::SystemInfo::SetDeviceUniqueIdentifier(nullptr);
        Foundation::FlagsHolder::Reset();
        Platform::ResetDefaultStores();
    }
    // The auto return type yields a copy of the field's value, so the result stays valid after the
    // field changes.
    template <class F>
    auto Get() {
        return data->GetFieldOfType<F>().value;
    }
    // Declared first and so destroyed last: the folder outlives the services held by the members
    // below.
    FoundationTest::TempFolder folder_;
    std::shared_ptr<Foundation::DataManager> data;
    std::shared_ptr<Economy::WalletInitializerService> wallet;
    std::shared_ptr<Economy::AssetModelContainer> assets;
};

}  // namespace

TEST_F(Replies, AccountRequestReplies) {
    EXPECT_FALSE(DoesAccountExistResponseData(Parse("{}")).DoesItExist());
    EXPECT_TRUE(DoesAccountExistResponseData(Parse(R"({"detail":true})")).DoesItExist());
    // Without "amount" the cost falls back to 1000; with it the reply's own number is used, here
    // 250.
    EXPECT_EQ(GetProfileNameChangeCostResponseData(Parse("{}")).GetChangeProfileCost(), 1000);
    EXPECT_EQ(GetProfileNameChangeCostResponseData(Parse(R"({"amount":250})")).GetChangeProfileCost(), 250);
    // An array in place of the object gives an empty token rather than a failure.
    EXPECT_EQ(RefreshTokenResponseData(Parse("[]")).GetAccessToken(), "");

    const auto other = OtherUserProfileResponseData(Parse(R"({"id":7,"profile_name":"Ali","avatar":{"current":"4"},"cup":3})"));
    EXPECT_EQ(other.GetOtherProfileData().IsSearchable, true);  // absent: searchable
    EXPECT_EQ(other.GetOtherProfileData().CosmeticProfileDataModel.avatarId, "4");
    // The round trip through text must bring back the same id, cup count and name. The result is
    // tested before it is dereferenced, because parsing may yield nothing.
    auto back = OtherUserProfileDataStructure::FromJsonText(other.GetOtherProfileData().ToJsonText());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ID, 7);
    EXPECT_EQ(back->CupCount, 3);
    EXPECT_EQ(back->ProfileName, "Ali");

    // The update body holds only what was given.
    struct Body {
        EditProfileDataRequest request;
        const char* expected;
    };
    std::vector<Body> bodies;
    // An empty string, -1 and nullopt each stand for a value not given, so the age range 2 is the
    // single member left in the body.
    bodies.push_back({EditProfileDataRequest("1", "", "", "", "", 2, std::nullopt), R"({"age_range":2})"});
    bodies.push_back({EditProfileDataRequest("1", "Ali", "3", "1", "1", -1, std::nullopt),
                      R"({"profile_name":"Ali","avatar":{"current":"3"},"frame":"1","nameplate":"1"})"});
    // False differs from nullopt: it is a given value and must be sent, or a player could not turn
    // searching off.
    bodies.push_back({EditProfileDataRequest("1", "", "", "", "", -1, false), R"({"is_searchable":false})"});
    for (auto& b : bodies) {
        Foundation::JsonObject body;
        b.request.AddParametersToJsonObject(body);
        // The bodies are compared as text, so the order of the members counts as well as their
        // values.
        EXPECT_EQ(body.ToJsonString(), b.expected);
    }
    // The plus sign becomes %2B and the space %20; a bare plus in a query is commonly read as a
    // space.
    EXPECT_EQ(DoesAccountExistRequest("+98 912").GetLink(), "/api/player/exists/mobile/?mobile_number=%2B98%20912");
    // Another player's id comes from elsewhere: it stays inside its segment of the route.
    EXPECT_EQ(GetOtherUserProfileInfoRequest("42").GetLink(), "/api/player/42/");
    // The dots, slashes and question mark of the id are escaped, so the closing slash still
    // belongs to the route and no query begins.
    EXPECT_EQ(GetOtherUserProfileInfoRequest("../1/update?x").GetLink(), "/api/player/%2E%2E%2F1%2Fupdate%3Fx/");
    EXPECT_EQ(EditProfileNameRequest("7", "Ali").GetLink(), "/api/player/7/change/profile_name/");
#ifndef PARDAVEL_DEV_OPTIONS
    EXPECT_EQ(SignupMobileRequest("0912", "d", true).GetLink(), "/api/player/signup/mobile/");  // no fixed code in a release build
#endif
}

TEST_F(Replies, ProfileReaderTable) {
    // Lives outside the loop, because the first row's check looks in it for the error logged while
    // the reply was read.
    Platform::LogCapture log;
    struct Case {
        const char* what;
        const char* reply;
        std::function<void()> check;
    };
    // The order of the rows matters: the row without credentials expects "r1", "p1", "u-1" and "9"
    // from the row before it.
    const std::vector<Case> cases = {
        {"no cohort", R"({"mobile_number":"0912"})",
         [&] {
             // The fallback is the text "NaN", not a number, and the missing key is also logged as
             // an error.
             EXPECT_EQ(Get<Fields::CohortName>(), "NaN");
             EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "data does NOT contain key \"cohort\""));
         }},
        {"no session number", R"({"cohort":{"name":"a"}})", [&] { EXPECT_EQ(Get<Fields::SessionNumber>(), -1); }},
        {"empty frame, no nameplate", R"({"frame":""})",
         [&] {
             // An empty frame and an absent nameplate end the same way, with the default id "1".
             EXPECT_EQ(Get<Fields::FrameID>(), "1");
             EXPECT_EQ(Get<Fields::NamePlaqueID>(), "1");
         }},
        {"a null name", R"({"profile_name":null})", [&] { EXPECT_EQ(Get<Fields::ProfileName>(), "ناشناس"); }},
        {"trial mode and stats", R"({"mode":"trial","cup":5,"age_range":2,"live_logging":true})",
         [&] {
             // The mode text "trial" and the boolean live_logging are both stored as the number 1,
             // while the absent level count below reads 0.
             EXPECT_EQ(Get<Fields::IsUserOnTrialMode>(), 1);
             EXPECT_EQ(Get<Fields::CupCount>(), 5);
             EXPECT_EQ(Get<Fields::AgeClassificationCode>(), 2);
             EXPECT_EQ(Get<Fields::IsLiveLoggingActive>(), 1);
             EXPECT_EQ(Get<Fields::LevelCount>(), 0);
         }},
        {"tokens and ids", R"({"uuid":"u-1","id":9,"credentials":{"access":"a1","refresh":"r1","jwt":"j1","token":"p1"}})",
         [&] {
             // The reply carries the number 9, but the field keeps it as text.
             EXPECT_EQ(Get<Fields::ID>(), "9");
             EXPECT_EQ(Get<Fields::PasswordToken>(), "p1");
         }},
        // An absent or empty member never wipes a stored credential or id.
        {"no credentials, no ids", R"({"credentials":{"access":"a2","refresh":""}})",
         [&] {
             EXPECT_EQ(Get<Fields::AccessToken>(), "a2");
             EXPECT_EQ(Get<Fields::RefreshToken>(), "r1");
             EXPECT_EQ(Get<Fields::PasswordToken>(), "p1");
             EXPECT_EQ(Get<Fields::UUID>(), "u-1");
             EXPECT_EQ(Get<Fields::ID>(), "9");
         }},
        {"wallet and cosmetics, either key spelling",
         R"({"wallet":[{"currency":{"id":1,"name":"coin"},"amount":40}],
             "asset":{"avatar":[{"currency":{"id":4},"amount":1},{"currency":{"id":99},"amount":1}],
                      "plaque":[{"currency":{"id":7},"amount":1}],"coupon":[{"currency":{"id":5,"name":"ticket"},"amount":2}]}})",
         [&] {
             // The reply names the currency "coin" and the lookup asks for "COIN", so letter case
             // must not matter.
             EXPECT_EQ(wallet->RetrieveCurrencyWithReadAccess("COIN")->amount, 40);
             // Coupons arrive under "asset" but are counted in the wallet, under their currency
             // name.
             EXPECT_EQ(wallet->RetrieveCurrencyWithReadAccess("ticket")->amount, 2);
             EXPECT_EQ(assets->Owned(Economy::AssetKind::Avatar).size(), 1u);  // 99 is not in the catalogue
             EXPECT_EQ(assets->Owned(Economy::AssetKind::Plaque).size(), 1u);
         }},
        {"no avatar list", R"({"wallet":[],"asset":{}})",
         [&] { EXPECT_EQ(assets->Owned(Economy::AssetKind::Avatar).size(), 1u); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Constructing the reader is enough to store the values; the check that follows makes no
        // further call on it.
        ProfileResponseDeserializer profile(Parse(c.reply));
        c.check();
    }
}

TEST_F(Replies, OneDeviceIdAcrossStartsAndTheUpdateFlagOnce) {
    // The platform offers "n/a", yet the id below must have 36 characters, the length of a UUID in
    // text form, so this answer is not taken as the id.
    Platform::SystemInfo::SetDeviceUniqueIdentifier([] { return std::string("n/a"); });
    std::string first;
    {
        // The inner block destroys the first container before the second start is set up.
        ApplicationMetaDataContainer meta;
        first = meta.GetDeviceId();
        EXPECT_EQ(first.size(), 36u);
        EXPECT_TRUE(Foundation::FlagsHolder::ShowGameUpdatePopup);
    }
    // The flag is lowered by hand, so finding it false at the end shows that the second container
    // did not raise it again.
    Foundation::FlagsHolder::Reset();
    Foundation::ServiceLocator::Clear();
    Platform::ResetDefaultStores();  // a new start reads the stores from disk
    // Made after the stores are reset; the old manager still held the id in memory and would prove
    // nothing about the disk.
    data = std::make_shared<Foundation::DataManager>();
    Foundation::ServiceLocator::Register(data);
    ApplicationMetaDataContainer again;
    EXPECT_EQ(again.GetDeviceId(), first);
    EXPECT_FALSE(Foundation::FlagsHolder::ShowGameUpdatePopup);
    EXPECT_EQ(Get<Fields::DeviceID>(), first);
}
