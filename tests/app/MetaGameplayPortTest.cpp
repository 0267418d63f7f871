#include <gtest/gtest.h>

#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "foundation/Utility.h"
#include "net/KovraMetaGameplayPort.h"
#include "net/NakamaManager.h"
#include "net/NakamaMatchPresenceManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/io/PreferenceStore.h"

#include <unistd.h>

#include <filesystem>

using namespace EssentialServices::Network;
namespace Fields = Foundation::DataFields;

namespace {

RoomPlayerData Player(const std::string& uuid, const std::string& name, int64_t id)
{
    RoomPlayerData p;
    p.uuid = uuid;
    p.profileName = name;
    p.avatarId = "av-" + uuid;
    p.frameId = "fr";
    p.plaqueId = "pl";
    p.id = id;
    return p;
}

NakamaMatchPresenceManager Table(const std::string& json)
{
    NakamaMatchPresenceManager presences(false);
    presences.NakamaMatchPresenceUpdateCallback(json);
    return presences;
}

const char* kTwoRows =
    R"([{"user_id":"u1","user_username":"acc-b","logical_id":0,"user_stat":2},)"
    R"({"user_id":"u2","user_username":"acc-a","logical_id":1,"user_stat":1}])";

TEST(MetaGameplayDataHolderTest, SeatsFollowThePresenceTableWithAccountIdsAndAreRebuiltOnEveryCall)
{
    auto presences = Table(kTwoRows);
    KovraMetaGameplayDataHolder holder;
    std::vector<RoomPlayerData> room{Player("acc-a", "Ana", 11), Player("acc-b", "", 12)};
    ASSERT_TRUE(holder.FillIngamePlayerData(room, presences));
    ASSERT_TRUE(holder.FillIngamePlayerData(room, presences));
    const auto& seats = holder.GetPlayersData();
    ASSERT_EQ(seats.size(), 2u) << "a second call must not append a second set";
    ASSERT_EQ(holder.GetUsersSmallData().size(), 2u);
    EXPECT_EQ(seats[0].uuid, "acc-b") << "the seat carries the player's account id";
    EXPECT_EQ(seats[0].userId, 0);
    EXPECT_EQ(seats[0].playerName, "ناشناس");
    EXPECT_EQ(seats[0].serverId, "12");
    EXPECT_EQ(seats[1].uuid, "acc-a");
    EXPECT_EQ(seats[1].playerName, "Ana");
    EXPECT_EQ(seats[1].CosmeticProfileData.avatar.imageId, "av-acc-a");
    EXPECT_EQ(holder.GetUsersSmallData()[1].username, "1");
    EXPECT_EQ(holder.GetUsersSmallData()[1].level, 1);
    EXPECT_EQ(holder.GetUsersSmallData()[1].uuid, "acc-a");

    // A table row without a room player: refused, nothing half-filled.
    EXPECT_FALSE(holder.FillIngamePlayerData({Player("acc-a", "Ana", 11)}, presences));
    EXPECT_TRUE(holder.GetPlayersData().empty());
}

TEST(MetaGameplayPortTest, ServerTimeReplies)
{
    EXPECT_EQ(KovraMetaGameplayPort::ParseServerTime(R"([{"raw_time":1767139200}])"), 1767139200);
    EXPECT_EQ(KovraMetaGameplayPort::ParseServerTime(R"({"other":1})"), 0) << "absent raw_time counts as 0";
    EXPECT_EQ(KovraMetaGameplayPort::ParseServerTime("not json"), std::nullopt);
    EXPECT_EQ(KovraMetaGameplayPort::ParseServerTime(R"({"raw_time":"x"})"), std::nullopt);
}

class MetaGameplayPortSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() / ("pv-port-" + std::to_string(getpid()));
        Platform::SetDataFolder(folder_);
        Platform::ResetDefaultStores();
        Foundation::ServiceLocator::Clear();
        Platform::Loop::Main().Reset();
        data_ = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data_);
        data_->SetValueForFieldOfType<Fields::UUID>("acc-x");
        data_->SetValueForFieldOfType<Fields::NakamaIP>("127.0.0.1");
        data_->SetValueForFieldOfType<Fields::NakamaPort>(1);  // nothing listens there
        data_->SetValueForFieldOfType<Fields::MatchTypeID>(2);
        data_->SetValueForFieldOfType<Fields::AgeClassificationCode>(2);
        data_->SetValueForFieldOfType<Fields::PlayerWinsAsLiberal>(2);
        data_->SetValueForFieldOfType<Fields::PlayerWinsAsFascist>(1);
        data_->SetValueForFieldOfType<Fields::MinMatchCountForExperienceForMatchmaking>(3);
    }
    void TearDown() override
    {
        Foundation::ServiceLocator::Clear();
        Platform::Loop::Main().Reset();
        Platform::ResetDefaultStores();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
    std::shared_ptr<Foundation::DataManager> data_;
};

TEST_F(MetaGameplayPortSessionTest, SettingsRejoinFailureAndTeardownWithoutVoice)
{
    KovraMetaGameplayPort port;
    port.matchTypeSeats = [](int id) { return MatchTypeSeats{id == 2 ? 6 : 0, id == 2 ? 9 : 0}; };
    port.SetupANewGameplaySession(false);
    ASSERT_TRUE(port.gameplaySessionIsSetuppedSuccessfully);
    ASSERT_TRUE(Foundation::ServiceLocator::TryFind<NakamaManager>());
    const auto settings = port.BuildMatchSettings();
    EXPECT_EQ(settings.minLobbySize, 6);
    EXPECT_EQ(settings.maxLobbySize, 9);
    EXPECT_TRUE(settings.isPlayerOverAge);
    EXPECT_TRUE(settings.isPlayerExperienced) << "wins on both sides count";

    // The server cannot be reached: the caller still hears of the failed rejoin.
    port.Manager()->SetRetryPolicy({1, 0.01, 0.01});
    data_->SetValueForFieldOfType<Fields::LastMatchID>("m1.nakama-node-1");
    std::optional<bool> rejoined;
    port.RejoinPreviousMatch("m1.nakama-node-1", [&](bool ok) { rejoined = ok; });
    for (int i = 0; i < 500 && !rejoined; ++i) Platform::Loop::Main().Tick(0.01);
    ASSERT_TRUE(rejoined.has_value()) << "a failed rejoin must call back";
    EXPECT_FALSE(*rejoined);

    // No voice provider was set up; the teardown must not look for one by force. The id stays.
    EXPECT_NO_THROW(port.TerminateGameplaySession(false));
    EXPECT_FALSE(port.gameplaySessionIsSetuppedSuccessfully);
    EXPECT_FALSE(Foundation::ServiceLocator::TryFind<NakamaManager>());
    EXPECT_TRUE(port.DoesUserHaveOngoingMatchIdCached());

    port.SetupANewGameplaySession(false);
    port.TerminateGameplaySession(true);
    EXPECT_FALSE(port.DoesUserHaveOngoingMatchIdCached());
}

}  // namespace
