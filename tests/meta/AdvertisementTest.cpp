// Rewarded ads: the policy and service lists from the stored configuration, switching by
// policy, and an index that always names a service.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "meta/startup/AdvertisementHandler.h"
#include "platform/core/Random.h"
#include "tests/meta/StartupFixture.h"

namespace MetaTest {
namespace {

using namespace Features::LayerOne::Advertisement;

// A network whose readiness a test sets; it records the shows.
class FakeNetwork : public IAdNetworkService {
public:
    // Borrows both pointers: whoever builds the fake must keep the list and the flag alive for as
    // long as the handler holds it.
    explicit FakeNetwork(AdServiceType t, std::vector<AdServiceType>* shows, bool* ready) : type_(t), shows_(shows), ready_(ready) {}
    void Initialize() override {}
    void PrepareAd(AdType) override {}
    // One flag answers for each fake and each ad type, so a test cannot make one network ready and
    // another not.
    bool IsAdAvailable(AdType) const override { return *ready_; }
    void ShowAdIfAvailable(AdType, AdCallback complete, AdCallback, AdCallback) override {
        // The show is recorded before the callback runs, and readiness is not checked here.
        // Completion arrives inside the call itself; the other two callbacks are never used, so a
        // "not available" answer can only come from the handler.
        shows_->push_back(type_);
        if (complete) complete();
    }

private:
    AdServiceType type_;
    std::vector<AdServiceType>* shows_;
    bool* ready_;
};

// The handler is declared last, so it is destroyed before the list and the flag its networks point
// to. The factory captures this, so a copied or moved Fixture would still write to the old one.
struct Fixture {
    std::vector<AdServiceType> shows;
    bool ready = true;
    AdvertisementHandler handler{[this](AdServiceType t) { return std::make_unique<FakeNetwork>(t, &shows, &ready); }};
};

TEST(AdServiceConfigTest, StoredTextsGiveThePolicyAndLists) {
    // With nothing stored the result is still usable: failover, with Adivery as the single entry
    // in both lists.
    auto c = AdServiceConfig::FromStored("", {}, {});
    EXPECT_EQ(c.Policy, AdServicePolicy::Failover);
    EXPECT_EQ(c.ServiceTypes, std::vector<AdServiceType>{AdServiceType::Adivery});
    EXPECT_EQ(c.PriorityList, std::vector<AdServiceType>{AdServiceType::Adivery});
    EXPECT_EQ(AdServiceConfig::FromStored("Sequential", {}, {}).Policy, AdServicePolicy::Sequential);
    EXPECT_EQ(AdServiceConfig::FromStored("Random", {}, {}).Policy, AdServicePolicy::Random);
    // Policy names are matched by exact case: "random" is not "Random" and ends as failover.
    EXPECT_EQ(AdServiceConfig::FromStored("random", {}, {}).Policy, AdServicePolicy::Failover);
    // An unknown service name is not dropped but turned into Adivery, so {"Tapsell", "Other"}
    // keeps its length of two.
    EXPECT_EQ(AdServiceConfig::FromStored("Whatever", {"Tapsell", "Other"}, {}).ServiceTypes,
              (std::vector<AdServiceType>{AdServiceType::Tapsell, AdServiceType::Adivery}));
}

TEST(AdPolicyDecodeTest, TheAdNetworkPolicyEntry) {
    // The entry is found by its name, not its position: "x" comes first and is passed over. In
    // priorityList the number 3 is skipped because it is not a string, which leaves only
    // "Tapsell".
    auto m = AdPolicyConfigModel::Decode(Foundation::JsonNode::ParseJsonString(
        R"([{"json_config":[{"name":"x"},{"name":"adnetwork_policy","is_active":true,"config":{"policy":"Random","priorityList":["Tapsell",3],"serviceTypes":[]}}]}])"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->policy, "Random");
    EXPECT_EQ(m->priorityList, std::vector<std::string>{"Tapsell"});
    // An empty serviceTypes array still counts as present; the flag tells that apart from its
    // contents.
    EXPECT_TRUE(m->hasServiceTypes);
    // Without a matching entry, or with an object where the outer array is expected, decoding
    // gives an empty result instead of a default model.
    EXPECT_FALSE(AdPolicyConfigModel::Decode(Foundation::JsonNode::ParseJsonString(R"([{"json_config":[]}])")));
    EXPECT_FALSE(AdPolicyConfigModel::Decode(Foundation::JsonNode::ParseJsonString("{}")));
}

TEST(AdvertisementHandlerTest, TapsellAloneNeverSwitches) {
    Fixture f;
    f.handler.Setup(AdServiceConfig::FromStored("Sequential", {"Tapsell"}, {"Tapsell"}));
    // Sequential moves to the next service after a show, but a list of one leads back to itself,
    // so four shows give Tapsell four times.
    for (int i = 0; i < 4; ++i) f.handler.ShowAdIfAvailable(AdType::Shop, nullptr, nullptr, nullptr);
    EXPECT_EQ(f.shows, std::vector<AdServiceType>(4, AdServiceType::Tapsell));
}

TEST(AdvertisementHandlerTest, AnUnknownPolicyActsAsFailover) {
    Fixture f;
    f.handler.Setup(AdServiceConfig::FromStored("Roundrobin", {"Adivery", "Tapsell"}, {"Adivery", "Tapsell"}));
    EXPECT_EQ(f.handler.Policy(), AdServicePolicy::Failover);
    // Ready: failover stays on the current network.
    f.handler.ShowAdIfAvailable(AdType::Shop, nullptr, nullptr, nullptr);
    f.handler.ShowAdIfAvailable(AdType::Shop, nullptr, nullptr, nullptr);
    EXPECT_EQ(f.shows, std::vector<AdServiceType>(2, AdServiceType::Adivery));
    // Nothing ready: each show moves on.
    f.ready = false;
    int notAvailable = 0;
    // Both networks read the same flag, so neither is ready. The caller hears of it once, and the
    // current service has moved from Adivery to Tapsell by the time the call returns.
    f.handler.ShowAdIfAvailable(AdType::Shop, nullptr, nullptr, [&] { ++notAvailable; });
    EXPECT_EQ(notAvailable, 1);
    EXPECT_EQ(f.handler.CurrentServiceType(), AdServiceType::Tapsell);
}

TEST(AdvertisementHandlerTest, SequentialOverTwoServicesAlternates) {
    Fixture f;
    f.handler.Setup(AdServiceConfig::FromStored("Sequential", {"Adivery", "Tapsell"}, {"Adivery", "Tapsell"}));
    for (int i = 0; i < 4; ++i) f.handler.ShowAdIfAvailable(AdType::LuckyWheel, nullptr, nullptr, nullptr);
    EXPECT_EQ(f.shows, (std::vector<AdServiceType>{AdServiceType::Adivery, AdServiceType::Tapsell, AdServiceType::Adivery,
                                                   AdServiceType::Tapsell}));
}

// The two lists differ in length or content, so an index drawn for one need not fit the other:
// with five priorities and two services, a draw of 4 would point past the services.
TEST(AdvertisementHandlerTest, RandomDrawsStayWithinTheServicesThatExist) {
    struct Case {
        const char* name;
        std::vector<std::string> services, priority;
    } cases[] = {
        {"priority longer than the services", {"Adivery", "Tapsell"}, {"Tapsell", "Adivery", "Tapsell", "Adivery", "Tapsell"}},
        {"priority shorter than the services", {"Adivery", "Tapsell"}, {"Tapsell"}},
        {"priority disjoint from the services", {"Tapsell", "Tapsell"}, {"Adivery"}},
    };
    // The generator is shared by the whole process; a fixed seed makes the draws repeatable for
    // the same order of calls.
    Platform::Random::Shared().Seed(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.handler.Setup(AdServiceConfig::FromStored("Random", c.services, c.priority));
        std::set<AdServiceType> seen;
        for (int i = 0; i < 10000; ++i) {
            ASSERT_TRUE(f.handler.IsAdAvailable(AdType::Shop));
            f.handler.ShowAdIfAvailable(AdType::Shop, nullptr, nullptr, nullptr);
            auto current = f.handler.CurrentServiceType();
            // Must stop the test here, since the value is dereferenced next.
            ASSERT_TRUE(current.has_value());
            seen.insert(*current);
        }
        // The fake records each show it gets, so a full count means that no draw ended without a
        // network.
        EXPECT_EQ(f.shows.size(), 10000u);
        for (auto t : seen) {
            // Turns the type back into its stored name to search the case's own list. In the
            // disjoint case Adivery has priority but is not a service, so seeing it even once
            // fails.
            const std::string n = t == AdServiceType::Tapsell ? "Tapsell" : "Adivery";
            EXPECT_NE(std::find(c.services.begin(), c.services.end(), n), c.services.end()) << n;
        }
    }
}

TEST_F(StartupServicesTest, TheHandlerAgainstTheNetworkStandIns) {
    // This network object is shared, hence the Reset at both ends. The checks between are EXPECTs,
    // so a failed one still lets the closing Reset run.
    auto& adivery = Platform::Vendor::RewardedAdNetwork::Adivery();
    adivery.Reset();
    adivery.SetBehaviour(AdiveryAdService::PlacementOf(AdType::Shop), {true, 0, Platform::Vendor::AdShowOutcome::SeenNotCompletely});
    AdvertisementHandler handler;
    handler.Setup(AdServiceConfig::FromStored("", {}, {}));
    EXPECT_TRUE(handler.IsAdAvailable(AdType::Shop));
    // The used ad is replaced at once; this network has none to give now.
    adivery.SetBehaviour(AdiveryAdService::PlacementOf(AdType::Shop), {false, 0, Platform::Vendor::AdShowOutcome::SeenNotCompletely});
    int complete = 0, notComplete = 0, notAvailable = 0;
    // The first show uses the ad obtained before the behaviour changed, so it opens and ends as
    // not completed. The second finds no replacement and reports not available.
    handler.ShowAdIfAvailable(AdType::Shop, [&] { ++complete; }, [&] { ++notComplete; }, [&] { ++notAvailable; });
    EXPECT_EQ(notComplete, 1);
    handler.ShowAdIfAvailable(AdType::Shop, [&] { ++complete; }, [&] { ++notComplete; }, [&] { ++notAvailable; });
    EXPECT_EQ(notAvailable, 1);
    EXPECT_TRUE(capture->Contains(Platform::LogLevel::Error, "[AdvertisementService]: Placement error: "));
    adivery.Reset();
}

}  // namespace
}  // namespace MetaTest
