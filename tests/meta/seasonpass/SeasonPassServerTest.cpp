// The season pass client against the local main server on 127.0.0.1: the start-up fetch,
// claims, the premium subscription and the score a match brings.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <chrono>
#include <filesystem>
#include <thread>

#include "foundation/BasicEventManager.h"
#include "foundation/DataManager.h"
#include "meta/seasonpass/SeasonPassRequests.h"
#include "meta/seasonpass/SeasonPassServices.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/io/PreferenceStore.h"
#include "server/UnityServerConnection.h"
#include "servers/mainserver/MainServer.h"
#include "tests/meta/seasonpass/SeasonPassFixture.h"

namespace SeasonPassTest {
namespace {

using Servers::MainServer::ControlPath;
using nlohmann::json;

// Runs the real client against a main server started inside the test, with a new server and player
// for each test. The client talks through the registered connection, while the separate http
// client changes and reads the server's state directly, so results can be checked without relying
// on the code under test.
class SeasonPassAgainstServer : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Loop::Main().Reset();
        dir_ = std::filesystem::temp_directory_path() / ("pv-seasonpass-" + std::to_string(::getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Platform::SetDataFolder(dir_);
        Platform::ResetDefaultStores();
        Servers::MainServer::MainServerOptions o;
        o.testControls = true;
        server = std::make_unique<Servers::MainServer::MainServer>(o);
        // Start comes before the address and port are read below. If it fails, the assertion
        // leaves SetUp and the test body is skipped, but TearDown still runs.
        ASSERT_TRUE(server->Start()) << server->Error();
        Foundation::ServiceLocator::Clear();
        connection = std::make_shared<UnityServerConnection>();
        connection->SetBaseURL(server->BaseUrl());
        Foundation::ServiceLocator::Register(connection);
        Foundation::ServiceLocator::Register(std::make_shared<Foundation::BasicEventManager>());
        Foundation::ServiceLocator::Register(std::make_shared<Foundation::DataManager>());
        http = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        auto player = Control("player", json::object());
        playerId = player.value("id", int64_t(0));
        uuid = player.value("uuid", "");
        access = player["credentials"].value("access", "");
        ASSERT_FALSE(access.empty());
        // The token has to be stored before the first fetch, since the season pass requests are
        // made on behalf of this player.
        UnityServerConnection::StoreAccessToken(access);
        wallet = std::make_shared<RecordingWallet>();
        SeasonPassFeatureParts parts;
        // One recorder takes both roles, so currency deposits and added assets can be checked in
        // one place.
        parts.walletDepositor = wallet;
        parts.inventoryAssetAdder = wallet;
        feature = std::make_unique<SeasonPassFeatureInitializer>(parts);
        // Comes last because the feature works with the services registered above, and the helpers
        // below look up services that the fixture does not register itself.
        feature->OnInitialize();
    }
    void TearDown() override {
        // Replies still on their way are delivered while the feature exists. Only then are the
        // feature, the services and the connection released, and the server stops after its
        // clients are gone.
        Settle();
        feature.reset();
        Foundation::ServiceLocator::Clear();
        connection.reset();
        server->Stop();
        Platform::ResetDefaultStores();
        std::filesystem::remove_all(dir_);
    }
    // Posts to the server's test controls. It returns a null value if no reply came and a
    // discarded one if the body is not JSON, without throwing on the parse.
    json Control(const std::string& name, const json& body) {
        auto res = http->Post(ControlPath(name), body.dump(), "application/json");
        return res ? json::parse(res->body, nullptr, false) : json();
    }
    // Reads the balance from the server itself, not from the client's wallet. The result is -2 if
    // no reply came and -1 if the wallet has no coin entry.
    int64_t ServerCoins() {
        auto res = http->Get("/api/player/wallet/", {{"Authorization", "Bearer " + access}});
        if (!res) return -2;
        const json reply = json::parse(res->body, nullptr, false);
        for (const auto& c : reply.value("wallet", json::array()))
            if (c["currency"]["name"] == "coin") return c["amount"].get<int64_t>();
        return -1;
    }
    // Drives the loop by hand for up to ten real seconds. The short sleep gives the network
    // threads time to work, and the last check catches a condition met by the final tick.
    bool TickUntil(const std::function<bool()>& done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            Platform::Loop::Main().Tick(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Gives late or repeated callbacks a chance to arrive, about a third of a second of loop time.
    void Settle() {
        for (int i = 0; i < 20; ++i) {
            Platform::Loop::Main().Tick(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // One fetch; the counts of each callback.
    std::pair<int, int> Fetch() {
        int ok = 0, failed = 0;
        Foundation::ServiceLocator::Find<SeasonPassDataGetterRequestService>()->SendSeasonPassDataGetterRequest([&] { ++ok; },
                                                                                                               [&] { ++failed; });
        EXPECT_TRUE(TickUntil([&] { return ok + failed > 0; }));
        // Waiting on after the first callback is what exposes a second one: a fetch that answered
        // twice would return {2, 0} or {1, 1} instead of {1, 0}.
        Settle();
        return {ok, failed};
    }
    ClaimOutcome Claim(SubscriptionKind kind, int step) {
        // Empty until the callback runs, so a claim that is never answered differs from one that
        // is. In that case the expectation fails and the helper returns Ignored.
        std::optional<ClaimOutcome> outcome;
        Foundation::ServiceLocator::Find<SeasonPassRewardClaimerService>()->ClaimReward(kind, step, [&](ClaimOutcome o) { outcome = o; });
        EXPECT_TRUE(TickUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(ClaimOutcome::Ignored);
    }
    std::shared_ptr<SeasonPassModel> Model() { return feature->Container()->RetrieveSeasonPass(); }

    std::filesystem::path dir_;
    std::unique_ptr<Servers::MainServer::MainServer> server;
    std::shared_ptr<UnityServerConnection> connection;
    std::unique_ptr<httplib::Client> http;
    std::string access, uuid;
    int64_t playerId = 0;
    std::shared_ptr<RecordingWallet> wallet;
    std::unique_ptr<SeasonPassFeatureInitializer> feature;
};

TEST_F(SeasonPassAgainstServer, TheStartupFetchFillsTheModelAndTheUIData) {
    EXPECT_FALSE(Foundation::ServiceLocator::Find<SeasonPassActivationCheckerService>()->IsAnySeasonPassActive());
    EXPECT_EQ(Fetch(), std::make_pair(1, 0));
    auto model = Model();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetID(), 1);
    // Ten steps, 0 to 9, in the free and the premium row make 20 tiers.
    EXPECT_EQ(model->GetTiers().size(), 20u);
    EXPECT_EQ(model->GetFinalStep(), 9);
    EXPECT_EQ(model->GetSubscriptionTypes(), std::vector<SubscriptionKind>{SubscriptionKind::Free});
    EXPECT_TRUE(Foundation::ServiceLocator::Find<SeasonPassActivationCheckerService>()->IsAnySeasonPassActive());
    auto ui = Foundation::ServiceLocator::Find<SeasonPassUIDataContainerService>();
    EXPECT_EQ(ui->GetSeasonPassName(), model->GetName());
    EXPECT_EQ(ui->GetSeasonPassFinishDateTime(), model->GetFinishDateTime());
    // The reminder falls 72 hours before the season's finish.
    EXPECT_EQ(ui->GetSeasonPassMainPageDto().GetEndOfSeasonPassReminderTime(), model->GetFinishDateTime() - std::chrono::hours(72));
    EXPECT_EQ(ui->GetSeasonPassSubscriptionPageDto().GetSubscriptionsPriceMap().at(SubscriptionKind::Premium).price, 120000);
    EXPECT_FALSE(ui->GetSeasonPassMetaIconTitle().empty());
    EXPECT_EQ(Foundation::ServiceLocator::Find<Foundation::ISeasonPassUIDataRetriever>()->GetSeasonPassCurrencyImageURL(),
              ui->GetSeasonPassCurrencyImageURL());
}

TEST_F(SeasonPassAgainstServer, ClaimsMoveBothWalletsAlikeAndForgedOnesGrantNothing) {
    ASSERT_EQ(Fetch(), std::make_pair(1, 0));
    // The later checks use differences from this balance, so they do not depend on the coins a new
    // player starts with.
    const int64_t before = ServerCoins();
    EXPECT_EQ(Claim(SubscriptionKind::Free, 0), ClaimOutcome::Granted);
    EXPECT_EQ(ServerCoins() - before, 100);
    EXPECT_EQ(wallet->deposits, (std::vector<std::pair<std::string, int64_t>>{{"coin", 100}}));
    // The claim must carry an idempotency key, by which a server can tell a repeated request from
    // a new one.
    EXPECT_EQ(server->LastHeaders("/api/season_pass/1/reward/1001/claim/").count("idempotency-key"), 1u);
    // Not reached, and premium without the pass: the server refuses, the client grants nothing.
    EXPECT_EQ(Claim(SubscriptionKind::Free, 3), ClaimOutcome::Failed);
    EXPECT_EQ(Claim(SubscriptionKind::Premium, 0), ClaimOutcome::Failed);
    EXPECT_EQ(ServerCoins() - before, 100);
    EXPECT_EQ(wallet->deposits.size(), 1u);

    // The premium purchase (its stand-in) and a score of 300 make those tiers claimable.
    Control("season_pass/score", {{"player", playerId}, {"score", 300}, {"subscription_type", 1}});
    ASSERT_EQ(Fetch(), std::make_pair(1, 0));
    EXPECT_TRUE(Model()->DoesPlayerSubscribe(SubscriptionKind::Premium));
    // The claimed mark now comes from the server's answer, so the earlier claim survives a model
    // built anew.
    EXPECT_TRUE(Model()->RetrieveTier(SubscriptionKind::Free, 0)->IsRewardClaimed());
    EXPECT_EQ(Claim(SubscriptionKind::Free, 3), ClaimOutcome::Granted);    // 200 coin and avatar 21
    EXPECT_EQ(Claim(SubscriptionKind::Premium, 2), ClaimOutcome::Granted); // 300 coin
    // 100 from the first claim, 200 from free step 3 and 300 from premium step 2.
    EXPECT_EQ(ServerCoins() - before, 600);
    int64_t local = 0;
    // Only coins are added up, so that the sum can be compared with the server's coin balance.
    for (const auto& d : wallet->deposits) local += d.first == "coin" ? d.second : 0;
    EXPECT_EQ(local, 600);
    EXPECT_EQ(wallet->assets, std::vector<int64_t>{21});
}

TEST_F(SeasonPassAgainstServer, AMatchResultRaisesTheScoreTheNextFetchShows) {
    ASSERT_EQ(Fetch(), std::make_pair(1, 0));
    EXPECT_EQ(Model()->GetSeasonPassScoreAmount(), 0);
    // The match must exist before its result can be reported, and it lists the player by uuid so
    // that the result is credited to them.
    Control("match", {{"match_id", "spm"}, {"match_type_id", 1}, {"players", json::array({uuid})}});
    Control("match/spm/result", {{"winner_side", 0}, {"players", json::array({{{"uuid", uuid}, {"role", "Liberal"}}})}});
    ASSERT_EQ(Fetch(), std::make_pair(1, 0));
    // Only a rise is expected, so the test does not depend on how many points a win is worth.
    EXPECT_GT(Model()->GetSeasonPassScoreAmount(), 0);
}

TEST_F(SeasonPassAgainstServer, EveryFetchEndsInOneCallback) {
    using Scripted = Servers::MainServer::MainServer::ScriptedReply;
    // Taken before any reply is scripted, so the variants below are genuine answers with a single
    // part missing, and a failure can be traced to that part.
    auto list = [this] {
        auto res = http->Get("/api/season_pass/", {{"Authorization", "Bearer " + access}});
        return json::parse(res->body);
    }();
    json noPackages = list;
    noPackages["plans"][1]["shop_packages"] = json::array();
    json noConfig = list;
    noConfig["season_pass"].erase("config");
    // The flag ok says which callback must run, and model says whether a season must be held
    // afterwards. They are separate because a successful fetch may find no season.
    struct Case {
        const char* name;
        std::string path, body;
        int status;
        bool ok, model;
    };
    // A list without a usable season is a success with no model. Once the list names a season, an
    // error or unreadable data in its detail or status is a failure, and so is a missing config. A
    // plan without packages still gives a model.
    const std::vector<Case> cases = {
        {"null", "/api/season_pass/", "null", 200, true, false},
        {"empty list", "/api/season_pass/", "[]", 200, true, false},
        {"no id", "/api/season_pass/", "{}", 200, true, false},
        {"unreadable season", "/api/season_pass/", R"({"id": "one"})", 200, true, false},
        {"list fails", "/api/season_pass/", R"({"code": "server_error", "detail": "x"})", 500, false, false},
        {"detail fails", "/api/season_pass/1", R"({"code": "server_error", "detail": "x"})", 500, false, false},
        {"status fails", "/api/season_pass/1/my-status/", R"({"code": "server_error", "detail": "x"})", 500, false, false},
        {"unreadable status", "/api/season_pass/1/my-status/", R"({"score": "high"})", 200, false, false},
        {"unreadable detail", "/api/season_pass/1", R"({"levels": {}})", 200, false, false},
        {"no levels", "/api/season_pass/1", R"({"levels": []})", 200, false, false},
        {"no config", "/api/season_pass/", noConfig.dump(), 200, false, false},
        {"a plan without packages", "/api/season_pass/", noPackages.dump(), 200, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the model left by the case before, which would otherwise satisfy or spoil the
        // model check.
        feature->Container()->Initialize(nullptr);
        // Only this one path is scripted; a case for the detail or the status still relies on the
        // server's own list to get that far.
        server->SetReply(c.path, Scripted{c.status, c.body, 0, 1});
        Platform::LogCapture capture;
        EXPECT_EQ(Fetch(), std::make_pair(c.ok ? 1 : 0, c.ok ? 0 : 1));
        EXPECT_EQ(Model() != nullptr, c.model);
        // The prefix test makes the case name part of the logic: cases whose name starts with
        // "unreadable" must also log a message, so renaming one changes what is checked.
        if (std::string(c.name).rfind("unreadable", 0) == 0) EXPECT_TRUE(capture.Contains("could not be read"));
    }
}

}  // namespace
}  // namespace SeasonPassTest
