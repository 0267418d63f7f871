/*
 * Exercises the friendly lobby data layer without a server. JSON literals are read by ReadReply
 * into records, and the lookup helpers then run on those same records, so a parsing slip shows up
 * there too. Request objects are built and asked for their route, method and body, but not sent.
 * The shared ratio test sits on the UI fixture and goes through both a data field and the
 * preference store behind it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "meta/matchmaking/FriendlyLobbyRequests.h"
#include "platform/core/Debug.h"
#include "platform/io/PreferenceStore.h"
#include "tests/server/UiKitFixture.h"

namespace {

using namespace Features::LayerTwo::FriendlyMatch;
namespace Fields = Foundation::DataFields;

TEST(FriendlyLobbyRecords, KeysAreTheDeclaredOnesOrTheNameInAnyCaseAndAbsentOrNullKeepDefaults) {
    FriendlyMatchTypeResponseDto type;
    // "ID" and "MATCHMAKINGQUERY" still land in Id and MatchmakingQuery. "EntryCost" holds a
    // string beside a proper entry_cost object; were it matched to the member, the wrong type
    // would make the whole read fail instead of returning true.
    ASSERT_TRUE(ReadReply(R"({"ID": 4, "name": "Friendly", "MATCHMAKINGQUERY": "+properties.mode:f",
        "entry_cost": {"amount": 1000.0, "currency": 1}, "shared_ratio": 2.5, "max_player": 8, "max_cup": null,
        "EntryCost": "ignored: the declared key wins", "winner_package": {"items": [
          {"currency": {"name": "gem"}, "amount": 7}, {"currency": {"name": "coin"}, "amount": 150}]}})",
                          type));
    EXPECT_EQ(type.Id, 4);
    EXPECT_EQ(type.Name, "Friendly");
    EXPECT_EQ(type.MatchmakingQuery, "+properties.mode:f");
    EXPECT_EQ(type.EntryCost.Amount, 1000.0);
    EXPECT_EQ(type.SharedRatio, 2.5);
    EXPECT_EQ(type.MaxPlayer, 8);
    EXPECT_EQ(type.MaxCup, 0);
    // The gem item comes first, so 150 rather than 7 shows that the item is picked by currency
    // name and not by position. LoserPackage is absent from the reply, and a package without coins
    // gives a result that tests false.
    EXPECT_EQ(FindCoinAmountInRewardPackage(type.WinnerPackage), 150);
    EXPECT_FALSE(FindCoinAmountInRewardPackage(type.LoserPackage));

    // A value of another type is not read as a default: the record is unreadable.
    for (const char* bad : {R"({"id": "four"})", R"({"entry_cost": 5})", R"([1])", R"({"shared_ratio": true})", "{"})
        EXPECT_FALSE(ReadReply(bad, type)) << bad;

    Config config;
    ASSERT_TRUE(ReadReply("{}", config));
    EXPECT_EQ(config.Issuer, "~");
    EXPECT_EQ(config.Domain, "~");

    FriendlyLobbyJoinAccessDto join;
    ASSERT_TRUE(ReadReply(R"({"id": 57, "shared": true, "owner": 12, "name": "r1.nakama-node-1", "link": "L"})", join));
    EXPECT_EQ(join.LobbyID, 57);
    EXPECT_TRUE(join.Shared);
    EXPECT_EQ(join.Owner, 12);
    EXPECT_EQ(join.LobbyName, "r1.nakama-node-1");

    StartMatchResponseData start;
    ASSERT_TRUE(ReadReply("{}", start));
    EXPECT_EQ(start.GetMatchID(), "");
    // The vector starts with one element, so an empty result proves that reading a list replaces
    // the old contents instead of appending to them.
    std::vector<FriendData> friends{FriendData{}};
    ASSERT_TRUE(ReadReply("[]", friends));
    EXPECT_TRUE(friends.empty());
}

TEST(FriendlyLobbyRecords, AllowanceServersAreFoundByTypeAndConfigurationName) {
    FriendlyLobbyCreationAllowanceDto allowance;
    ASSERT_TRUE(ReadReply(R"({"servers": [
        {"id": 1, "type": {"id": 2, "name": "photon_voice"}, "is_active": false, "config": []},
        {"id": 3, "type": {"id": 1, "name": "nakama2"}, "ip": "127.0.0.1", "port": 7350, "server_key": "k",
         "config": [{"name": "nakama2_client_key", "config": {"key": "defaultkey", "scheme": "http"}}]}]})",
                          allowance));
    const FriendlyMatchServer* game = FindFriendlyMatchServer(allowance.Servers, "nakama2");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->IP, "127.0.0.1");
    EXPECT_EQ(game->Port, 7350);
    const ServerConfig* key = FindServerConfiguration(*game, "nakama2_client_key");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Configuration.Key, "defaultkey");
    EXPECT_EQ(FindServerConfiguration(*game, "photon_voice_creds"), nullptr);
    // Inactive servers are not filtered out: the voice entry is found although its is_active is
    // false, so a caller that needs an active server has to test IsActive.
    EXPECT_FALSE(FindFriendlyMatchServer(allowance.Servers, "photon_voice")->IsActive);
    EXPECT_EQ(FindFriendlyMatchServer(allowance.Servers, "vivox"), nullptr);
}

TEST(FriendlyLobbyRecords, OneShareOfTheEntryCost) {
    Platform::LogCapture capture;
    struct Case {
        int cost;
        double ratio;
        int share;
        bool logged;
    };
    // The share is the cost divided by the ratio, as a whole number: 1000 / 3 gives 333 and 1000 /
    // 2.5 gives 400. A ratio of exactly 0 gives 0 quietly, whereas 1e-30 would give 1e33, far
    // beyond an int, and ends as 0 with a warning, as do negative, NaN and infinite ratios.
    const std::vector<Case> cases = {
        {1000, 10, 100, false},   {1000, 0, 0, false},       {1000, 1e-30, 0, true},
        {1000, 3, 333, false},    {1000, 2.5, 400, false},   {1000, -2, 0, true},
        {1000, std::nan(""), 0, true}, {1000, std::numeric_limits<double>::infinity(), 0, true},
        {0, 4, 0, false},
    };
    for (const auto& c : cases) {
        // Warnings pile up in the capture, so without this a logged case would make the next quiet
        // one fail.
        capture.Clear();
        EXPECT_EQ(FriendlyMatchShare(c.cost, c.ratio), c.share) << c.ratio;
        EXPECT_EQ(capture.Count(Platform::LogLevel::Warning) > 0, c.logged) << c.ratio;
    }
}

Invitation Invite(int id, int owner, int lobby, const char* name) {
    Invitation i;
    i.id = id;
    i.lobby.OwnerID = owner;
    i.lobby.LobbyID = lobby;
    i.inviter.ProfileName = name;
    return i;
}

TEST(FriendlyLobbyRecords, OneInvitationRowPerOwnerShowingHisLatest) {
    // Owner 12 invites with ids 1, 3 and 4, owner 30 with id 2. The result has id 4 for lobby 52
    // in front and id 2 behind it, so the older lobbies 50 and 51 vanish while owner 12 keeps the
    // first place.
    const auto kept = FindLastInvitationsPerOwner(
        {Invite(1, 12, 50, "a"), Invite(2, 30, 60, "b"), Invite(3, 12, 51, "a"), Invite(4, 12, 52, "a")});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].id, 4);
    EXPECT_EQ(kept[0].lobby.LobbyID, 52);
    EXPECT_EQ(kept[1].id, 2);
    const AddFriendDto dto = ToAddFriendDto(kept[0]);
    EXPECT_EQ(dto.Id, "12");
    EXPECT_EQ(dto.InvitationId, 4);
    EXPECT_EQ(dto.LobbyID, 52);
    EXPECT_EQ(dto.FriendName, "a");
    EXPECT_TRUE(FindLastInvitationsPerOwner({}).empty());
}

std::string BodyOf(MainServerRequest& request) {
    Foundation::JsonObject body;
    request.AddParametersToJsonObject(body);
    return body.ToJsonString();
}

TEST(FriendlyLobbyRequests, RoutesAndBodies) {
    FriendlyLobbyCreationAllowanceRequest allowance(true);
    EXPECT_EQ(allowance.GetLink(), "/api/match/type/4/can_create_friendly/");
    EXPECT_EQ(BodyOf(allowance), R"({"shared":true})");
    // The last two numbers are the match type and then the owner, 9 and 12 in the body; swapping
    // them would still compile.
    FriendlyLobbyCreationRequest create({}, false, "L", "u-1", "u-1.nakama-node-1", 9, 12);
    EXPECT_EQ(BodyOf(create),
              R"({"match_type":9,"owner":12,"shared":false,"visibility":0,"link":"L","name":"u-1.nakama-node-1","uuid":"u-1","servers":[]})");
    CreateFriendlyMatchRequest start(57, {"a", "b"});
    EXPECT_EQ(start.GetLink(), "/api/match/friendly/");
    EXPECT_EQ(BodyOf(start), R"({"lobby":57,"players":["a","b"]})");
    const std::string key = start.IdempotencyKey();
    EXPECT_FALSE(key.empty());
    EXPECT_NE(CreateFriendlyMatchRequest(57, {"a"}).IdempotencyKey(), key);  // a new press, a new key
    EXPECT_EQ(FriendlyLobbyDeletionRequest(57).GetRequestType(), HTTPRequestType::DELETE);
    EXPECT_EQ(LobbyInvitationRejectionRequest(3).GetLink(), "/api/lobby/invitation/3/decline/");
    // BodyOf takes a non-const reference, which a temporary cannot bind to; dereferencing the
    // shared pointer gives it an lvalue.
    EXPECT_EQ(BodyOf(*std::make_shared<InviteFriendToLobbyRequest>(57, 30)), R"({"lobby":57,"invitee":30})");
}

using SharedRatioField = TestSupport::UiKitTest;

TEST_F(SharedRatioField, TakesAFractionAndReadsAStoredWholeNumberAsTheSame) {
    Foundation::DataManager data;
    auto& field = data.GetFieldOfType<Fields::FriendlyMatchSharedRatio>();
    EXPECT_EQ(field.value, -1.0f);
    EXPECT_TRUE(data.SetValueForFieldOfType<Fields::FriendlyMatchSharedRatio>(2.5));
    EXPECT_EQ(field.value, 2.5f);
    EXPECT_FALSE(data.SetValueForFieldOfType<Fields::FriendlyMatchSharedRatio>(std::nan("")));
    EXPECT_EQ(field.value, 2.5f);
    // What an integer field of the same name left behind.
    Platform::Preferences().SetInt(field.StorageKey(), 10);
    // SetInt went straight to the store, so the field still holds 2.5 until it reads again and
    // turns the stored integer 10 into 10.0.
    field.ReadPersistentData();
    EXPECT_EQ(field.value, 10.0f);
}

}  // namespace
