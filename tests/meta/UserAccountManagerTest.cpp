// The account service against the local main server: sign-up, the refresh gate, the silent
// sign-in with its back-off and sign-out, and what a profile reply may not overwrite.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "meta/startup/AccountRequests.h"
#include "platform/core/Loop.h"
#include "platform/core/UtcClock.h"
#include "foundation/ApplicationManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/LayerManagers.h"
#include "ui/GeneralStaticTexts.h"
#include "tests/foundation/TempFolder.h"
#include "tests/meta/AccountFixture.h"

using namespace MetaTest;
using namespace Features::Core::Authentication;

namespace {

// The local spelling, which is the form a sign-up has to store whatever spelling was typed.
constexpr const char* Number = "09123456789";

class UserAccounts : public AccountTest {};

}  // namespace

// The steps build on one another: the name change spends the 1000 coins found after the sign-up,
// and the tokens saved early are compared again after the profile read.
TEST_F(UserAccounts, SignUpStoresTheAccountAndAProfileReadKeepsTheSignInTokens) {
    // Every spelling of the number finds one account.
    bool exists = true, done = false;
    // The flag starts as true, so a false can come only from the answer. The failure callback also
    // ends the wait, and would leave the flag true and fail the check.
    accounts->CheckAccountExists("+98 912 345 ۶۷۸۹", [&](bool e) { exists = e, done = true; }, [&] { done = true; });
    ASSERT_TRUE(TickUntil([&] { return done; }));
    EXPECT_FALSE(exists);
    ASSERT_TRUE(SignUp("+98 912 345 ۶۷۸۹", Number));
    EXPECT_TRUE(accounts->IsLoggedIn());
    EXPECT_EQ(data->GetFieldOfType<Fields::IsUserAuthenticatedProperly>().value, -1);
    const std::string refresh = Get<Fields::RefreshToken>(), password = Get<Fields::PasswordToken>();
    EXPECT_FALSE(Get<Fields::AccessToken>().empty());
    EXPECT_FALSE(refresh.empty());
    EXPECT_FALSE(password.empty());
    EXPECT_FALSE(Get<Fields::ID>().empty());
    EXPECT_EQ(Get<Fields::MobileNumber>(), Number);
    auto wallet = Foundation::ServiceLocator::TryFind<Features::Economy::WalletInitializerService>();
    ASSERT_TRUE(wallet);
    // The fallback currency keeps an absent coin entry from dereferencing an empty optional; it
    // then shows up as a wrong amount.
    EXPECT_EQ(wallet->RetrieveCurrencyWithReadAccess("Coin").value_or(Features::Economy::CurrencyImplementation{}).amount, 1000);

    // Without this reset the wait below would end at once on the flag left by the first lookup.
    done = false;
    accounts->CheckAccountExists("00989123456789", [&](bool e) { exists = e, done = true; }, [&] { done = true; });
    ASSERT_TRUE(TickUntil([&] { return done; }));
    EXPECT_TRUE(exists);

    bool named = false;
    // A failure sets the other flag, so it shows as a wait that never succeeds and not as a wrong
    // name.
    accounts->EditCosmeticProfile({"Ali_1", "3", "1", "1"}, [&] { named = true; }, [&] { done = true; });
    ASSERT_TRUE(TickUntil([&] { return named; }));
    EXPECT_EQ(Get<Fields::ProfileName>(), "Ali_1");

    bool fetched = false;
    // Both callbacks end the wait; the avatar check below is what shows that the reply was really
    // applied.
    accounts->FetchOwnProfile([&] { fetched = true; }, [&] { fetched = true; });
    ASSERT_TRUE(TickUntil([&] { return fetched; }));
    EXPECT_EQ(Get<Fields::RefreshToken>(), refresh);   // the reply has no "refresh"
    EXPECT_EQ(Get<Fields::PasswordToken>(), password);  // nor "token"
    EXPECT_EQ(Get<Fields::AvatarID>(), "3");

    // The name change: one debit however often the request is re-sent.
    int cost = 0;
    // The cost stays 0 until the answer arrives, which is why the wait tests for a value above 0.
    accounts->FetchNameChangeCost([&](int c) { cost = c; }, nullptr);
    ASSERT_TRUE(TickUntil([&] { return cost > 0; }));
    EXPECT_EQ(cost, 1000);
    bool changed = false;
    accounts->SendProfileNameChange("Reza", [&] { changed = true; }, [&](const std::string&) { changed = true; });
    ASSERT_TRUE(TickUntil([&] { return changed; }));
    EXPECT_EQ(Get<Fields::ProfileName>(), "Reza");
    EXPECT_TRUE(accounts->IsLoggedIn());
    // The wallet held 1000 and the change costs 1000, so one debit leaves exactly 0. The lookup
    // spells the name in lower case here and with a capital above, and both must find the same
    // currency.
    EXPECT_EQ(wallet->RetrieveCurrencyWithReadAccess("coin")->amount, 0);

    // Neither the tokens nor the last code sent to the number may appear in a captured log line.
    for (const auto& line : capture->Lines())
        for (const auto& secret : {refresh, password, Get<Fields::AccessToken>(), server.LastCode(Number)})
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

TEST_F(UserAccounts, TenExpiredRequestsShareOneRefreshAndAreSentAgainHalfASecondAfterIt) {
    ASSERT_TRUE(SignUp(Number, Number));
    const std::string path = "/api/player/" + Get<Fields::ID>() + "/";
    const std::string old = Get<Fields::AccessToken>();
    // The gate takes the place of the account service as refresher, so that the refresh cannot
    // finish before all ten requests are parked.
    server.ExpireAccessTokens();
    // The account service refreshes once every request has met its refusal.
    struct Gate : IAccessTokenRefresher {
        // Keeps the callback and does not call it, which leaves the connection waiting until the
        // test hands the callback to the real service.
        void RefreshAccessToken(std::function<void(bool)> done) override { held = std::move(done); }
        std::function<void(bool)> held;
    };
    auto gate = std::make_shared<Gate>();
    connection->SetTokenRefresher(gate);
    // A success adds 1 and a failure adds 100, so 1 means one success and nothing else: 2 would be
    // a double answer and 101 an answer of both sorts.
    std::vector<int> outcomes(10, 0);
    std::vector<std::shared_ptr<GetThisUserProfileInfoRequest>> requests;
    for (int i = 0; i < 10; ++i) {
        requests.push_back(std::make_shared<GetThisUserProfileInfoRequest>(Get<Fields::ID>()));
        requests.back()->SendRequest([&outcomes, i](const SingleUserDataResponseData&) { outcomes[i] += 1; },
                                     [&outcomes, i](const std::string&) { outcomes[i] += 100; });
    }
    ASSERT_TRUE(TickUntil([&] { return connection->ParkedCount() == 10; }));
    ASSERT_TRUE(gate->held);
    // The account service now does the real refresh and reports to the callback the connection
    // gave the gate, which releases the parked requests.
    accounts->RefreshAccessToken(std::move(gate->held));
    // The count on the server can rise before the reply has been stored here, so the wait asks for
    // both.
    ASSERT_TRUE(TickUntil([&] { return server.RefreshCount() == 1 && Get<Fields::AccessToken>() != old; }));
    // The new token is stored; nothing is sent again for half a second of game time.
    const double stored = Platform::Loop::Main().UnscaledTime();
    // Stops at 0.4 seconds, short of the half second, so that the last tick of a sixtieth cannot
    // reach the moment of sending. The count stays at the ten refused requests.
    while (Platform::Loop::Main().UnscaledTime() - stored < 0.4) {
        Platform::Loop::Main().Tick(1.0 / 60.0);
        EXPECT_EQ(server.RequestCount(path), 10);
    }
    ASSERT_TRUE(TickUntil([&] {
        for (int o : outcomes)
            if (o == 0) return false;
        return true;
    }));
    // Lets further work run after the first answers, so that a second answer or an extra request
    // would show in the counts.
    Settle();
    for (int o : outcomes) EXPECT_EQ(o, 1);
    EXPECT_EQ(server.RefreshCount(), 1);
    // Ten refused sends and ten repeated ones make 20.
    EXPECT_EQ(server.RequestCount(path), 20);
}

// With both tokens expired the refresh cannot succeed, so the request depends on one sign-in by
// mobile number. The caller sees a single success and nothing of the steps between.
TEST_F(UserAccounts, ARefusedRefreshSignsInSilentlyAndTheRequestIsSentAgain) {
    ASSERT_TRUE(SignUp(Number, Number));
    server.ExpireAccessTokens();
    server.ExpireRefreshTokens();
    int ok = 0, failed = 0;
    auto request = std::make_shared<GetThisUserProfileInfoRequest>(Get<Fields::ID>());
    request->SendRequest([&](const SingleUserDataResponseData&) { ++ok; }, [&](const std::string&) { ++failed; });
    ASSERT_TRUE(TickUntil([&] { return ok + failed > 0; }));
    Settle();
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(server.RequestCount("/api/player/signin/mobile/"), 1);
    EXPECT_TRUE(accounts->IsLoggedIn());
}

TEST_F(UserAccounts, AStoppedServerIsWaitedForAndNeverSignsThePlayerOut) {
    ASSERT_TRUE(SignUp(Number, Number));
    const std::string password = Get<Fields::PasswordToken>();
    // A sign-up leaves this field at -1, the same value a sign-out gives. Setting it to 1 makes a
    // sign-out visible at the end.
    data->SetValueForFieldOfType<Fields::IsUserAuthenticatedProperly>(1);
    server.Stop();
    Foundation::GeneralPurposePopupAndStateManager popups;
    Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = &popups;
    struct Reset {
        // Clears the global pointer even when an assertion leaves the test early. It is declared
        // after the popup manager and so destroyed before it, which keeps the pointer from
        // outliving its target.
        ~Reset() { Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr; }
    } reset;
    bool succeeded = false, failed = false;
    accounts->SignInAgain([&] { succeeded = true; }, [&] { failed = true; });
    // Ten minutes of game time; each attempt's refusal of the connection comes at once.
    auto& loop = Platform::Loop::Main();
    const double start = loop.UnscaledTime();
    double longest = 0;
    // The condition moves game time on by 0.5 seconds each time it is asked, so 600 seconds take
    // at most 1200 rounds and no real waiting for the back-off.
    ASSERT_TRUE(TickUntil(
        [&] {
            loop.Tick(0.5);
            longest = std::max(longest, accounts->CurrentBackOffSeconds());
            return loop.UnscaledTime() - start >= 600;
        },
        120));
    EXPECT_FALSE(succeeded);
    EXPECT_FALSE(failed);
    EXPECT_EQ(longest, UserAccountManager::LongestBackOffSeconds);
    // An attempt that gets no connection is not a refusal and must not count towards the sign-out.
    EXPECT_EQ(accounts->SignInRetryCount(), 0);
    EXPECT_EQ(Get<Fields::PasswordToken>(), password);
    EXPECT_EQ(data->GetFieldOfType<Fields::IsUserAuthenticatedProperly>().value, 1);
    // One connection popup for all the attempts, saying that the server is being reached.
    int open = 0;
    for (auto* page : popups.OpenPages()) open += dynamic_cast<ConnectionPopup*>(page) != nullptr;
    EXPECT_EQ(open, 1);
    auto* popup = popups.GetPopup<ConnectionPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ContentText().GetText(), GeneralStaticTexts::RetryingConnection);
}

TEST_F(UserAccounts, TheConnectionPopupClosesWhenTheServerAnswersAgain) {
    ASSERT_TRUE(SignUp(Number, Number));
    Foundation::GeneralPurposePopupAndStateManager popups;
    Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = &popups;
    struct Reset {
        ~Reset() { Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr; }
    } reset;
    Servers::MainServer::MainServer::ScriptedReply unavailable;
    unavailable.status = 503;
    // The first two sign-ins get 503 and the third gets the server's normal answer, which gives
    // the count of 3 below.
    unavailable.times = 2;
    server.SetReply("/api/player/signin/mobile/", unavailable);
    bool succeeded = false, failed = false;
    accounts->SignInAgain([&] { succeeded = true; }, [&] { failed = true; });
    // The popup must be seen first, or the final check for its absence would also pass if it had
    // never opened.
    ASSERT_TRUE(TickUntil([&] { return popups.GetPopup<ConnectionPopup>() != nullptr; }));
    ASSERT_TRUE(TickUntil([&] {
        Platform::Loop::Main().Tick(0.25);
        return succeeded || failed;
    }));
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(server.RequestCount("/api/player/signin/mobile/"), 3);
    EXPECT_EQ(popups.GetPopup<ConnectionPopup>(), nullptr);
}

TEST_F(UserAccounts, ThreeRefusalsInARowSignOutAndKeepTheRestOfTheData) {
    ASSERT_TRUE(SignUp(Number, Number));
    // This field has nothing to do with signing in; it is set to show that the sign-out clears
    // chosen fields and not the whole store.
    data->SetValueForFieldOfType<Fields::DesiredMatchTypeName>(std::string("simple_6players"));
    // A wrong token makes the server itself refuse the sign-in, unlike a stopped server or a 503,
    // which are waited out.
    data->SetValueForFieldOfType<Fields::PasswordToken>(std::string("not-the-token"));
    bool succeeded = false, failed = false;
    accounts->SignInAgain([&] { succeeded = true; }, [&] { failed = true; });
    ASSERT_TRUE(TickUntil([&] { return succeeded || failed; }));
    EXPECT_TRUE(failed);
    EXPECT_EQ(server.RequestCount("/api/player/signin/mobile/"), 3);
    for (const std::string& token :
         {Get<Fields::AccessToken>(), Get<Fields::RefreshToken>(), Get<Fields::PasswordToken>(), Get<Fields::ID>()})
        EXPECT_TRUE(token.empty());
    EXPECT_EQ(data->GetFieldOfType<Fields::IsUserAuthenticatedProperly>().value, -1);
    EXPECT_EQ(Get<Fields::DesiredMatchTypeName>(), "simple_6players");
    EXPECT_EQ(Get<Fields::MobileNumber>(), Number);
}

TEST_F(UserAccounts, TheResendGateHoldsOneNumberUntilItsMoment) {
    // Whole seconds since the epoch, the unit in which the next resend time is stored.
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(Platform::UtcClock::Now().time_since_epoch()).count();
    struct Case {
        const char* stored;
        int64_t next;
        const char* asked;
        bool sends;
    };
    // The number is held back only when it is the stored one and its moment is still ahead. The 60
    // seconds leave room for a slow run, and now - 1 has already passed.
    for (const Case& c : {Case{Number, now + 60, Number, false}, Case{Number, now + 60, "09350000000", true},
                          Case{Number, now - 1, Number, true}, Case{"", 0, Number, true}}) {
        data->SetValueForFieldOfType<Fields::MobileNumber>(std::string(c.stored));
        data->SetValueForFieldOfType<Fields::NextCodeResendTime>(c.next);
        EXPECT_EQ(UserAccountManager::CanResendCode(c.asked), c.sends) << c.stored << " " << c.asked;
    }
}

// There is no fixture here, so the test sets up and clears the global locator, registry and stores
// itself.
TEST(AccountInstallers, TheCoreLayerInstallsTheMetadataAndTheAccountService) {
    FoundationTest::TempFolder folder;
    Platform::SetDataFolder(folder.Path());
    Platform::ResetDefaultStores();
    Foundation::ServiceLocator::Clear();
    // Installers left over from another test would change the number that Build returns.
    Foundation::ServiceInstallerRegistry::Clear();
    // The capture has to exist before Build, since the installation lines are logged during it.
    Platform::LogCapture log;
    Foundation::ApplicationManager::RegisterFoundationInstallers();
    Features::Core::Authentication::RegisterStartupInstallers();
    Foundation::CoreManager core;
    EXPECT_EQ(core.Build(), 4);
    EXPECT_TRUE(Foundation::ServiceLocator::TryFind<UserAccountManager>());
    EXPECT_TRUE(Foundation::ServiceLocator::TryFind<Features::Core::ApplicationMetaData::ApplicationMetaDataContainer>());
    EXPECT_TRUE(Foundation::ServiceLocator::TryFind<IAccessTokenRefresher>());
    EXPECT_TRUE(log.Contains("[ServiceInstallers]: Installed service: [UserAccountManager]"));
    EXPECT_TRUE(log.Contains("[ServiceInstallers]: Installed service: [ApplicationMetaDataContainer]"));
    Foundation::ServiceLocator::Clear();
    Foundation::ServiceInstallerRegistry::Clear();
    // The cacher is static and would otherwise carry over into the next test.
    SingleUserDataResponseData::ProfileCacher() = nullptr;
    Platform::ResetDefaultStores();
}
