/*
 * Builds the account service graph for one test on top of the main server fixture, which supplies
 * the connection, the server and the ticking. The services go into the global locator, and the
 * account manager is also handed to the connection as its token refresher, so teardown must detach
 * it there before letting go. Sign-up runs in two callback steps driven by ticking. Teardown also
 * searches the captured log for the tokens then held, so every test on this fixture checks its
 * log.
 */
#pragma once
// The account service against the local main server on 127.0.0.1: a data manager, the
// application metadata, the minimal wallet and the account manager as the refresher.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "meta/economy/WalletServices.h"
#include "meta/startup/ApplicationMetaDataContainer.h"
#include "meta/startup/ResponsePresets.h"
#include "meta/startup/UserAccountManager.h"
#include "platform/core/Debug.h"
#include "server/MatchResultRequest.h"
#include "tests/server/MainServerFixture.h"

namespace MetaTest {

namespace Fields = Foundation::DataFields;
using Features::Core::Authentication::UserAccountManager;

class AccountTest : public TestSupport::MainServerTest {
protected:
    void SetUp() override {
        TestSupport::MainServerTest::SetUp();
        capture = std::make_unique<Platform::LogCapture>();
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        Features::LayerThree::ResponsePresets::InstallProfileCacher();
        Features::Economy::InstallMinimalWalletServices();
        assets = std::make_shared<Features::Economy::AssetModelContainer>();
        Foundation::ServiceLocator::Register(assets);
        meta = std::make_shared<Features::Core::ApplicationMetaData::ApplicationMetaDataContainer>();
        Foundation::ServiceLocator::Register(meta);
        accounts = std::make_shared<UserAccountManager>();
        Foundation::ServiceLocator::Register(accounts);
        connection->SetTokenRefresher(accounts);
    }
    void TearDown() override {
        // No test's log holds a token the player holds at its end.
        for (const std::string& secret : {Get<Fields::AccessToken>(), Get<Fields::RefreshToken>(), Get<Fields::JwtToken>(),
                                          Get<Fields::PasswordToken>()}) {
            // Values under 16 characters are passed over. An empty string is found at position 0
            // of any line, so an unset token would otherwise fail on every line logged.
            if (secret.size() < 16) continue;
            for (const auto& line : capture->Lines()) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        }
        // The hook sits behind a static accessor and outlives the fixture, so it is cleared while
        // this test's services still exist.
        SingleUserDataResponseData::ProfileCacher() = nullptr;
        connection->SetTokenRefresher(nullptr);
        accounts.reset();
        capture.reset();
        TestSupport::MainServerTest::TearDown();
    }
    template <class F>
    std::string Get() {
        // Read from the data manager at each call, so a test sees the token as it stands after a
        // refresh.
        return data->GetFieldOfType<F>().value;
    }
    // A new account through the code route, as the sign-up screen drives it.
    bool SignUp(const std::string& typed, const std::string& canonical) {
        bool sent = false, verified = false, failed = false;
        accounts->RequestSignupCode(canonical, [&] { sent = true; }, [&] { failed = true; });
        if (!TickUntil([&] { return sent || failed; }) || failed) return false;
        (void)typed;
        // `failed` is still false here, since a failed request has already returned, so both steps
        // can share it.
        accounts->VerifyOneTimeCode(canonical, server.LastCode(canonical), [&] { verified = true; }, [&] { failed = true; });
        return TickUntil([&] { return verified || failed; }) && verified;
    }

    std::unique_ptr<Platform::LogCapture> capture;
    std::shared_ptr<Foundation::DataManager> data;
    std::shared_ptr<Features::Economy::AssetModelContainer> assets;
    std::shared_ptr<Features::Core::ApplicationMetaData::ApplicationMetaDataContainer> meta;
    std::shared_ptr<UserAccountManager> accounts;
};

}  // namespace MetaTest
