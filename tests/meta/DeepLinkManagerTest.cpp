/*
 * Follows deep links from raw URL text to their effect. The parse tests call ParseDeepLinkUrl and
 * CheckDeepLink as plain functions; the fixture tests hand a URL to a DeepLinkManager and move
 * simulated time forward, because a link is acted on in timed attempts once IsMainMenuLoaded is
 * set. What comes out is read from data fields, from the list of joined lobbies or from counted
 * purchase events. Joins have a second stage: the id is first stored in a field and is taken from
 * there after JoinDelay.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/FlagsHolder.h"
#include "meta/startup/DeepLinkManager.h"
#include "platform/core/Debug.h"
#include "platform/net/Url.h"
#include "platform/vendor/AndroidBridge.h"
#include "server/UnityServerConnection.h"
#include "tests/server/UiKitFixture.h"

namespace {

namespace Fields = Foundation::DataFields;
namespace Shop = Features::LayerThree::Shop;
using namespace Features::Core::DeepLink;

// Success and failure are counted apart, so a refused payment link, which moves neither count, can
// be told from a payment that failed.
class PurchaseEvents : public Foundation::EventListener {
public:
    void OnEvent(const Foundation::GameEvent& e, const void*) override {
        if (e.Is<Shop::ZarinPalPurchaseSuccessEvent>()) ++success;
        if (e.Is<Shop::ZarinPalPurchaseFailedEvent>()) ++failed;
    }
    int success = 0, failed = 0;
};

class DeepLinkTest : public TestSupport::UiKitTest {
protected:
    // The menu flag is static and outlives a test, so it is reset here: left true by an earlier
    // test, it would let a link through before the test says the page has loaded. The log capture
    // starts before the manager is built, so it also holds what the manager logs while starting.
    void SetUp() override {
        UiKitTest::SetUp();
        capture = std::make_unique<Platform::LogCapture>();
        Foundation::FlagsHolder::Reset();
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        events->Register(&purchases);
        links = std::make_unique<DeepLinkManager>();
        // Records the id in place of a real join. Repeats are kept, so a lobby joined twice shows
        // as two entries.
        links->SetLobbyJoiner([this](int id) { joined.push_back(id); });
    }
    void TearDown() override {
        // Runs after each test of the fixture: a log line that holds the pending payment key in
        // plain text fails the test that wrote it. It has to come before the capture is released.
        for (const auto& line : capture->Lines()) EXPECT_EQ(line.text.find(Key), std::string::npos) << line.text;
        links.reset();
        capture.reset();
        Foundation::FlagsHolder::Reset();
        UiKitTest::TearDown();
    }
    template <class F>
    std::string Get() {
        // The tests read an empty string as "nothing stored, or already taken".
        return data->GetFieldOfType<F>().value;
    }
    void MainPageLoadedAndSettled() {
        Foundation::FlagsHolder::IsMainMenuLoaded = true;
        // One interval lets the next attempt see the flag and store the link, JoinDelay lets the
        // join follow, and the extra 0.1 keeps the check off the exact moment the join is due.
        Advance(DeepLinkManager::HandleAttemptInterval + DeepLinkManager::JoinDelay + 0.1);
    }

    // Must be a text that no ordinary log line contains, since TearDown searches the whole log for
    // it.
    static constexpr const char* Key = "zp-pending-key-4f2a9c";
    std::unique_ptr<Platform::LogCapture> capture;
    std::shared_ptr<Foundation::DataManager> data;
    PurchaseEvents purchases;
    std::unique_ptr<DeepLinkManager> links;
    std::vector<int> joined;
};

TEST(DeepLinkParse, JoinAndReferralLinksAreCheckedBeforeAnythingIsKept) {
    struct Case {
        const char* url;
        // When both optionals are empty the link must be refused; the table does not say whether
        // by the parse or by the check.
        std::optional<int> lobby;
        std::optional<std::string> referral;
    };
    // After the section come key!value pieces parted by "?". A lobby id may have nine digits at
    // most: 1234567890 would still fit an int, so it is the digit count that refuses it. A player
    // id passes with six characters after "TRV-" and fails with seven.
    const std::vector<Case> cases = {
        {"pardavel://game?join_lobby?id!57", 57, {}},
        {"PARDAVEL://Game/?JOIN_LOBBY?id!57", 57, {}},
        {"pardavel://game?join_lobby?57!57", 57, {}},      // positional value
        {"pardavel://game?join_lobby?id!999999999", 999999999, {}},
        {"pardavel://game?join_lobby", {}, {}},             // missing piece
        {"pardavel://game?join_lobby?id", {}, {}},          // no "!"
        {"pardavel://game?join_lobby?id!", {}, {}},         // empty value
        {"pardavel://game?join_lobby?id!abc", {}, {}},
        {"pardavel://game?join_lobby?id!-5", {}, {}},
        {"pardavel://game?join_lobby?id!0", {}, {}},
        {"pardavel://game?join_lobby?id!1234567890", {}, {}},   // 10 digits
        {"pardavel://game?join_lobby?id!99999999999999999999", {}, {}},
        {"pardavel://game?join_lobby?id!%35%37", 57, {}},   // decoded first
        {"pardavel://game?join_lobby?id!%zz", {}, {}},
        {"pardavel://game?open_shop?id!1", {}, {}},         // unknown section
        {"pardavel://game?", {}, {}},
        {"otherapp://game?join_lobby?id!57", {}, {}},
        {"https://game?join_lobby?id!57", {}, {}},
        {"pardavel://elsewhere?join_lobby?id!57", {}, {}},
        {"pardavel://game?invite_friend?id!TRV-a1B2c3", {}, "TRV-a1B2c3"},
        {"pardavel://game?invite_friend?id!123", {}, {}},
        {"pardavel://game?invite_friend?id!TRV-1234567", {}, {}},
        {"pardavel://game?invite_friend?id!TRV-a1%C3%A9c", {}, {}},
    };
    for (const auto& c : cases) {
        std::optional<CheckedDeepLink> checked;
        // The check runs on a parsed link alone, so checked stays empty whichever of the two steps
        // refused it.
        if (auto parsed = ParseDeepLinkUrl(c.url)) checked = CheckDeepLink(*parsed);
        const bool wanted = c.lobby || c.referral;
        ASSERT_EQ(checked.has_value(), wanted) << c.url;
        if (!checked) continue;
        // Both fields are compared in each accepted case, so a join link that also filled the
        // referral would fail.
        EXPECT_EQ(checked->joinLobby ? std::optional<int>(checked->joinLobby->lobbyId) : std::nullopt, c.lobby) << c.url;
        EXPECT_EQ(checked->referral ? std::optional<std::string>(checked->referral->tarveskId) : std::nullopt, c.referral)
            << c.url;
    }
}

// Two layers of encoding are at work. The "?", "!" and "%" inside a key or value are encoded
// within the app link, so splitting it into pieces leaves them whole; then the entire app link is
// encoded again to travel as one query. UrlDecode below takes off the outer layer and
// ParseDeepLinkUrl the inner one.
TEST(DeepLinkParse, GeneratedLinksRoundTripKeysAndValuesWithSeparators) {
    UnityServerConnection::Get().SetBaseURL("http://127.0.0.1:9");
    DeepLinkManager links;
    const DeepLinkParams params = {{"id", "57"}, {"note?x", "a!b?c d%"}};
    const std::string url = links.GenerateDeepLinkUrl(DeepLinkType::JoinLobby, params);
    const std::string prefix = "http://127.0.0.1:9/api/dl/?";
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
    EXPECT_EQ(url.find('?', prefix.size()), std::string::npos) << url;  // one query: the app link
    const auto link = Platform::Net::UrlDecode(url.substr(prefix.size()));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->rfind("pardavel://game?join_lobby?id!57?", 0), 0u) << *link;
    auto parsed = ParseDeepLinkUrl(*link);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->section, "join_lobby");
    EXPECT_EQ(parsed->parameters, params);
    // The optional is compared directly with the text, so a failed decode counts as a mismatch.
    EXPECT_EQ(Platform::Net::UrlDecode(links.GenerateDeepLinkUrl(DeepLinkType::Referral, {{"id", "TRV-a1B2c3"}})
                                           .substr(prefix.size())),
              "pardavel://game?invite_friend?id!TRV-a1B2c3");
    // The connection is shared by the whole process, so its address is put back for the tests that
    // follow.
    UnityServerConnection::Get().SetBaseURL(UnityServerConnection::DefaultBaseURL);
}

TEST_F(DeepLinkTest, AJoinLinkBeforeTheMainPageJoinsOnceWhenItLoads) {
    links->OnDeepLinkActivated("pardavel://game?join_lobby?id!57");
    // Attempts run and are logged during these twenty seconds, but with the menu flag still false
    // none of them may join.
    Advance(20);
    EXPECT_TRUE(joined.empty());
    EXPECT_TRUE(capture->Contains("TryToHandleDeepLink: 3"));
    MainPageLoadedAndSettled();
    EXPECT_EQ(joined, std::vector<int>{57});
    // Taken when joined: the next main-page load finds nothing to join again.
    EXPECT_EQ(Get<Fields::OpenedUsingLobbyDeepLink>(), "");
    EXPECT_FALSE(TakeOpenedLobbyDeepLink());
    Advance(10);
    EXPECT_EQ(joined.size(), 1u);
}

TEST_F(DeepLinkTest, TheMainPagesOwnHandlerTakingTheIdFirstLeavesNothingToJoin) {
    Foundation::FlagsHolder::IsMainMenuLoaded = true;
    links->OnDeepLinkActivated("pardavel://game/?join_lobby?id!8");
    // Exactly one interval: the id has been stored, but JoinDelay has not passed. This is the
    // window in which the page's own handler can get there first.
    Advance(DeepLinkManager::HandleAttemptInterval);
    EXPECT_EQ(Get<Fields::OpenedUsingLobbyDeepLink>(), "8");
    // Taking the id returns it as a number and empties the field, so the delayed join finds
    // nothing.
    EXPECT_EQ(TakeOpenedLobbyDeepLink(), 8);
    Advance(DeepLinkManager::JoinDelay + 0.1);
    EXPECT_TRUE(joined.empty());
}

TEST_F(DeepLinkTest, ALinkWaitsAtMostSeventyFiveSeconds) {
    links->OnDeepLinkActivated("pardavel://game?invite_friend?id!TRV-a1B2c3");
    // Goes one second past the last attempt. The page loads only after that, so the five seconds
    // that follow show the link was dropped and not merely late.
    Advance(DeepLinkManager::MaxHandleAttempts * DeepLinkManager::HandleAttemptInterval + 1);
    Foundation::FlagsHolder::IsMainMenuLoaded = true;
    Advance(5);
    EXPECT_EQ(Get<Fields::OpenedUsingReferralDeepLink>(), "");
    EXPECT_TRUE(capture->Contains("TryToHandleDeepLink: 150"));
    EXPECT_FALSE(capture->Contains("TryToHandleDeepLink: 151"));
}

// The first link is refused for its id, and must neither be stored nor keep the valid one after it
// from being handled.
TEST_F(DeepLinkTest, AReferralLinkKeepsTheInvitersPlayerIdOnly) {
    links->OnDeepLinkActivated("pardavel://game?invite_friend?id!123");
    links->OnDeepLinkActivated("pardavel://game?invite_friend?id!TRV-a1B2c3");
    MainPageLoadedAndSettled();
    EXPECT_EQ(Get<Fields::OpenedUsingReferralDeepLink>(), "TRV-a1B2c3");
}

TEST_F(DeepLinkTest, PaymentReturnsNeedThePendingKeyOnce) {
    Foundation::FlagsHolder::IsMainMenuLoaded = true;
    // Gives each link one attempt before the next arrives. The menu flag is already set, so one is
    // enough.
    auto deliver = [&](const std::string& url) {
        links->OnDeepLinkActivated(url);
        Advance(DeepLinkManager::HandleAttemptInterval);
    };
    const std::string key = Key;
    // No payment pending: an empty key matches nothing.
    deliver("pardavel://game?zarinpal_shop?status!ok?key!");
    deliver("pardavel://game?zarinpal_shop?status!ok?key!x");
    EXPECT_EQ(purchases.success, 0);

    data->SetValueForFieldOfType<Fields::ZarinPalSecretKey>(key);
    deliver("pardavel://game?zarinpal_shop?purchase!ok?id!wrong-key");
    // The right key without its last character, which a comparison of prefixes would accept. A
    // wrong key must also leave the stored one in place, so that the real return can still match.
    deliver("pardavel://game?zarinpal_shop?purchase!ok?id!" + key.substr(0, key.size() - 1));
    EXPECT_EQ(purchases.success, 0);
    EXPECT_EQ(Get<Fields::ZarinPalSecretKey>(), key);

    deliver("pardavel://game/?zarinpal_shop?purchase!OK?id!" + key);
    EXPECT_EQ(purchases.success, 1);
    // The match used the key up, which is why the same link sent again has nothing to match.
    EXPECT_EQ(Get<Fields::ZarinPalSecretKey>(), "");
    deliver("pardavel://game/?zarinpal_shop?purchase!OK?id!" + key);  // the replay
    EXPECT_EQ(purchases.success, 1);

    struct Case {
        std::string url;
        int success, failed;
    };
    // Names are tried first, so id before status still works; unknown names such as s and k fall
    // back to position. A right key with the status "maybe", or with none, raises neither event.
    const std::vector<Case> cases = {
        {"pardavel://game?zarinpal_shop?purchase!nok?id!" + key, 0, 1},
        {"pardavel://game?zarinpal_shop?purchase!maybe?id!" + key, 0, 0},
        {"pardavel://game/?zarinpal_shop?s!ok?k!" + key, 1, 0},  // positions: status, then key
        {"pardavel://game?zarinpal_shop?id!" + key + "?status!ok", 1, 0},
        {"pardavel://game?zarinpal_shop?id!" + key, 0, 0},  // no status
    };
    for (const auto& c : cases) {
        // A matched case clears the key and the counts run on, so both are set afresh for each
        // case.
        purchases.success = purchases.failed = 0;
        data->SetValueForFieldOfType<Fields::ZarinPalSecretKey>(key);
        deliver(c.url);
        EXPECT_EQ(purchases.success, c.success) << MaskedForLog(c.url);
        EXPECT_EQ(purchases.failed, c.failed) << MaskedForLog(c.url);
    }
    EXPECT_TRUE(capture->Contains("On Deep Link Activated => pardavel://game?zarinpal_shop?purchase!nok?id!***"));
}

}  // namespace

namespace {

TEST_F(DeepLinkTest, TheInstalledManagerTakesTheLaunchLinkAndLaterOnesAndBuildsLinksForTheApplication) {
    // The fixture's own manager goes first, so that the installed one alone reacts to the links
    // below.
    links.reset();
    auto& bridge = Platform::Vendor::AndroidBridge::Shared();
    bridge.Reset();
    // Set before Install, because the manager is to find this link waiting when it starts.
    bridge.SetLaunchLink("pardavel://game?invite_friend?id!TRV-a1B2c3");
    DeepLinkManager_ServiceInstaller().Install();
    auto installed = Foundation::ServiceLocator::TryFind<Foundation::IDeepLinkGenerator>();
    ASSERT_NE(installed, nullptr);
    EXPECT_NE(installed->GenerateDeepLinkUrl(DeepLinkType::JoinLobby, {{"id", "5"}}).find("/api/dl/?pardavel"), std::string::npos);
    MainPageLoadedAndSettled();
    EXPECT_EQ(Get<Fields::OpenedUsingLobbyDeepLink>(), "");
    EXPECT_EQ(Get<Fields::OpenedUsingReferralDeepLink>(), "TRV-a1B2c3");
    bridge.ActivateDeepLink("pardavel://game?join_lobby?id!9");
    Advance(DeepLinkManager::HandleAttemptInterval);
    EXPECT_EQ(Get<Fields::OpenedUsingLobbyDeepLink>(), "9");  // no join flow here to take it
    // The locator and the bridge are shared, so the installed manager and its link must not reach
    // the next test.
    Foundation::ServiceLocator::UnRegister<Foundation::IDeepLinkGenerator>();
    bridge.Reset();
}

}  // namespace
