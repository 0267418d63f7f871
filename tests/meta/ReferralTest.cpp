// Referrals: the rows and invitation readers, the popup's rows, the invite message and link, the
// arrival against the local main server (refusals told from dropped connections) and the
// inviter's slot reward paid at the invitee's first finished match.
#include <gtest/gtest.h>

#include "meta/engagement/EngagementMainPageFeatures.h"
#include "meta/engagement/referral/Referral.h"
#include "meta/startup/DeepLinkManager.h"
#include "platform/vendor/AnalyticsClients.h"
#include "platform/vendor/AndroidBridge.h"
#include "tests/meta/EngagementFixture.h"
#include "ui/Popup_Message.h"

namespace {

using namespace Features::LayerTwo::Referral;
using EngagementTest::TestPlayer;

// Checks the referral readers on hand-written JSON, then follows a referral through the local main
// server. An invitee arrives with the inviter's code, the server grants the invitee's reward and
// fills a slot of the inviter, and that slot pays when a match of the invitee gets its result.
// Balances are read from the server, while rows and messages are read from the popups. In the long
// test the order is essential: the signed-in player is first the invitee, and the client then
// signs in as the inviter.
TEST(ReferralReaders, RowsAndTheInvitation) {
    const GetReferralRowsResponse reply(Foundation::JsonNode::ParseJsonString(R"([
        {"reward":{"items":[{"currency":{"name":"COIN","image":{"id":"1"}},"amount":100}]},
         "invited":{"profile_name":"sara","avatar":{"current":"12"}}},
        {"reward":{"items":[{"currency":{"name":"big_Gem_pack","image":{"id":"2"}},"amount":5},
                            {"currency":{"name":"avatar","image":{"id":"7"}},"amount":1}]},"invited":null},
        {"reward":{"items":[]}}
    ])"));
    ASSERT_EQ(reply.rows.size(), 3u);
    const auto& first = reply.rows[0];
    // Done follows from "invited": an object fills the row, while null in the second row and a
    // missing key in the third both leave it open.
    EXPECT_TRUE(first.done);
    EXPECT_EQ(first.avatarName, "sara");
    EXPECT_EQ(first.avatarID, "12");
    ASSERT_EQ(first.referralRewards.size(), 1u);
    EXPECT_EQ(first.referralRewards[0].type, ReferralRewardType::Coin);
    // The number 100 becomes the display text "x100".
    EXPECT_EQ(first.referralRewards[0].rewardAmount, "x100");
    const auto& second = reply.rows[1];
    EXPECT_FALSE(second.done);
    // Placement counts from 1, so the row at index 1 has placement 2.
    EXPECT_EQ(second.placement, 2);
    // The type is recognised although "big_Gem_pack" merely contains the word, just as "COIN" is
    // recognised in capitals.
    EXPECT_EQ(second.referralRewards[0].type, ReferralRewardType::Gem);
    EXPECT_EQ(second.referralRewards[1].type, ReferralRewardType::Avatar);
    // An avatar shows no amount; its image id "7" serves as the avatar id instead.
    EXPECT_EQ(second.referralRewards[1].rewardAmount, "");
    EXPECT_EQ(second.referralRewards[1].rewardAvatarID, "7");
    EXPECT_FALSE(reply.rows[2].done) << "no \"invited\": an open slot";

    EXPECT_EQ(DescriptionCast::GetDescriptionText(2), "جایزه دومین دعوت");
    EXPECT_EQ(DescriptionCast::GetDescriptionText(9), RewardTexts::nifth);
    // A placement beyond the known texts gives an empty description rather than an error.
    EXPECT_EQ(DescriptionCast::GetDescriptionText(11), "");

    const ReferralDeepLinkResponse invitation(Foundation::JsonNode::ParseJsonString(
        R"({"package":{"package":{"items":[{"currency":{"name":"coin"},"amount":200},{"currency":{"name":"Gem"},"amount":3}]}}})"));
    // Of the two items, 200 coin and 3 Gem, the invitation reports the second, with its name
    // spelled as in the reply.
    EXPECT_EQ(invitation.rewardName, "Gem");
    EXPECT_EQ(invitation.amount, 3);
}

class Referrals : public EngagementTest::ServerTest {
protected:
    void SetUp() override {
        // The base fixture goes first, since it prepares the server and the services this one
        // builds on.
        ServerTest::SetUp();
        manager = std::make_shared<ReferralManager>();
        Foundation::ServiceLocator::Register(manager);
        Foundation::ServiceLocator::Register(std::make_shared<Features::Core::DeepLink::DeepLinkManager>());
        // The bridge is shared by the whole process; without the reset, texts shared by an earlier
        // test would spoil the count of one.
        Platform::Vendor::AndroidBridge::Shared().Reset();
    }
    // The server's own profile reply is the source of the id that others pass as a referral code.
    std::string TarveskIdOf(const TestPlayer& p) { return Call("GET", "/api/player/" + std::to_string(p.id) + "/", p).second["tarvesk_id"]; }
    int64_t Coins(const TestPlayer& p) {
        const auto wallet = Call("GET", "/api/player/wallet/", p).second;
        for (const auto& c : wallet["wallet"])
            if (c["currency"]["name"] == "coin") return c["amount"].get<int64_t>();
        // No coin entry gives -1, which cannot be mistaken for an empty balance of 0.
        return -1;
    }
    // The main page's road: {reward name, amount} or {error, refused}.
    struct Answer {
        // Three outcomes are told apart: ok for a grant, refused for the server's no, and both
        // false for a request that got no answer.
        bool ok = false, refused = false;
        std::string name;
        int amount = 0;
    };
    // Turns the two callbacks into one answer by ticking until either has run. It also checks that
    // no holder of the overlay remains, whichever way the arrival ended.
    Answer Arrive(const std::string& inviter) {
        Answer a;
        bool done = false;
        features.InvitedPlayerUsingReferralDeepLink([&](const std::string& n, int amount) { a.ok = true, a.name = n, a.amount = amount, done = true; },
                                                    [&](const std::string&, bool refused) { a.refused = refused, done = true; }, inviter, true);
        EXPECT_TRUE(TickUntil([&] { return done; }));
        EXPECT_EQ(overlay->HolderCount(), 0u);
        return a;
    }

    std::shared_ptr<ReferralManager> manager;
    Engagement::EngagementMainPageFeatures features;
};

TEST_F(Referrals, TheInviteMessageCarriesThePlayersLink) {
    data->SetValueForFieldOfType<Foundation::DataFields::TarveskID>(std::string("TRV-AB12CD"));
    auto* popup = popups->OpenPopup<Popup_Referral>();
    popup->OnInviteButtonClick();
    // The deep link travels as a query value, so its colon, slashes, question marks and
    // exclamation mark appear as %3A, %2F, %3F and %21.
    const std::string link = server->BaseUrl() + "/api/dl/?pardavel%3A%2F%2Fgame%3Finvite_friend%3Fid%21TRV-AB12CD";
    // The install link comes before the invitation link, as the game must be installed before the
    // second can open it.
    const std::string expected = "Pardavel \n با استفاده از لینک زیر بازی را نصب کنید \n" +
                                 Platform::Vendor::VendorSettings::Current().attributionInstallLink +
                                 "\nسپس از طریق لینک زیر بازی را اجرا کنید و جایزه بگیرید \n" + link;
    const auto& bridge = Platform::Vendor::AndroidBridge::Shared();
    // One click puts the same text on the clipboard and into the share call.
    EXPECT_EQ(bridge.ClipboardText(), expected);
    ASSERT_EQ(bridge.SharedTexts().size(), 1u);
    EXPECT_EQ(bridge.SharedTexts()[0], expected);
    EXPECT_TRUE(Logged("generated deeplink code " + link));
}

TEST_F(Referrals, AnArrivalFillsTheInvitersSlotWhichPaysAtTheFirstMatch) {
    const auto inviter = NewPlayer(), friend2 = NewPlayer();
    const std::string code = TarveskIdOf(inviter);

    EXPECT_EQ(Arrive("TRV-NOONE1").refused, true) << "an unknown code is a refusal";
    EXPECT_TRUE(Arrive(TarveskIdOf(me)).refused) << "one's own code";
    // Taken after the two refusals, so the difference below is due to the accepted code alone.
    const int64_t before = Coins(me);
    const auto first = Arrive(code);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.name, "coin");
    EXPECT_EQ(first.amount, 200);
    EXPECT_EQ(Coins(me), before + 200);
    EXPECT_TRUE(Arrive(code).refused) << "a code is used once";
    // The client itself must send a key with the request; the calls below show what the server
    // does with one.
    EXPECT_FALSE(server->LastHeaders("/api/player/referral/use/")["idempotency-key"].empty());
    // A repeated key replays the reply and grants nothing more.
    auto once = Call("POST", "/api/player/referral/use/", friend2, {{"referral_code", code}}, "k-1");
    // Both the status and the body must equal those of the first call. This player's use of the
    // code takes the second slot.
    auto twice = Call("POST", "/api/player/referral/use/", friend2, {{"referral_code", code}}, "k-1");
    EXPECT_EQ(once.first, 200);
    EXPECT_EQ(twice, once);

    // The inviter's rows: the first two slots taken at once, the reward not yet paid.
    const TestPlayer invitee = me;
    SignIn(inviter);
    auto* popup = popups->OpenPopup<Popup_Referral>();
    popup->Setup();
    // The rows come from a server request, so they appear after some ticks: five slots, of which
    // two are filled.
    ASSERT_TRUE(TickUntil([&] { return popup->Rows().size() == 5; }));
    EXPECT_TRUE(popup->Rows()[0]->doneCheck->ActiveSelf());
    EXPECT_TRUE(popup->Rows()[1]->doneCheck->ActiveSelf());
    EXPECT_EQ(popup->Rows()[2]->description->GetText(), "جایزه سومین دعوت");
    EXPECT_TRUE(popup->Rows()[0]->referralRewards[0]->rewardCoinIcon->ActiveSelf());
    // Read while both slots are filled and no match has finished, so the payment shows up as a
    // difference.
    const int64_t inviterCoins = Coins(inviter);

    RegisterMatch("m-ref", {invitee, NewPlayer()});
    Control("match/m-ref/result", {{"winner_side", 0}, {"players", nlohmann::json::array()}});
    // The rise is 100 and no more: the second slot's invitee took no part in this match, so that
    // slot stays unpaid.
    EXPECT_EQ(Coins(inviter), inviterCoins + 100) << "the first slot's reward";
    RegisterMatch("m-ref-2", {invitee, NewPlayer()});
    Control("match/m-ref-2/result", {{"winner_side", 0}, {"players", nlohmann::json::array()}});
    // The same invitee finishes a second match, and the balance stays where the first one left it.
    EXPECT_EQ(Coins(inviter), inviterCoins + 100) << "paid once";
}

TEST_F(Referrals, ADroppedConnectionIsNoRefusal) {
    // No test server answers at this port, so the request fails before any reply exists.
    connection->SetBaseURL("http://127.0.0.1:1");
    const auto a = Arrive("TRV-AB12CD");
    EXPECT_FALSE(a.ok);
    // Treating this as a refusal would tell the player that the code is bad when the network was
    // at fault.
    EXPECT_FALSE(a.refused);
}

TEST_F(Referrals, AFailedRowsRequestShowsTheError) {
    server->SetReply("/api/player/referral/rewards/", {500, R"({"code":"server_error","detail":"x"})", 0, 1});
    auto* popup = popups->OpenPopup<Popup_Referral>();
    popup->Setup();
    ASSERT_TRUE(TickUntil([&] { return popups->GetPopup<Popup_Message>() != nullptr; }));
    // The popup shows the client's own text, not the "x" from the server's detail.
    EXPECT_EQ(popups->GetPopup<Popup_Message>()->ContentText().GetText(), "خطا در دریافت اطلاعات");
    EXPECT_TRUE(popup->Rows().empty());
}

}  // namespace
