// The match-join waiting page and the random-match entry button, headless, on the simulated
// clock; the entry's cooldown comes from the local main server.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/economy/WalletServices.h"
#include "meta/matchmaking/MatchJoinFlowHandlerService.h"
#include "meta/matchmaking/MatchJoinFlowPage.h"
#include "meta/matchmaking/MatchTypeRetrieverService.h"
#include "meta/matchmaking/RandomMatchmakingEntryPresenter.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/core/UtcClock.h"
#include "platform/io/PreferenceStore.h"
#include "tests/server/MainServerFixture.h"
#include "ui/MetaNavigationEvents.h"
#include "ui/Popup_Message.h"

namespace {

using namespace Features::LayerThree::MatchJoinFlow;
namespace Fields = Foundation::DataFields;
namespace Micro = Features::Global::MicroEvents;
using Foundation::Json;

// A fixed Unix time in seconds. The simulated clock starts here and the cooldowns are written
// relative to it.
constexpr int64_t Now = 1800000000;

// Takes the place of the gameplay side. It starts no search of its own but keeps the two
// callbacks, so a test decides when a match is found or leaving is disabled. The flag of each
// terminated session is recorded in order.
class Port : public Foundation::AbstractMetaGameplayPort {
public:
    void TerminateGameplaySession(bool wipe) override { terminated.push_back(wipe); }
    void TerminateGameplayPhoton(bool) override {}
    void RequestToFindMatch(std::function<void(const std::string&)> found, std::function<void()> disable) override {
        onFound = std::move(found);
        onDisable = std::move(disable);
    }
    bool MakeThePlayersPresentationDataReadyForGameplay(const std::vector<Foundation::RoomPlayerData>&, bool) override { return true; }
    std::vector<bool> terminated;
    std::function<void(const std::string&)> onFound;
    std::function<void()> onDisable;
};

// Lets a test deliver matchmaking data or a failure by hand. The third function is ignored, and
// Clear keeps the others, so they can still be called after the flow has cleared its callbacks.
class Callbacks : public IMatchmakingCallbacks {
public:
    void Set(std::function<void(const std::string&)> d, std::function<void(const std::string&)> f, std::function<void()>) override {
        data = std::move(d);
        failed = std::move(f);
    }
    void Clear() override {}
    std::function<void(const std::string&)> data, failed;
};

class Recorder : public Foundation::EventListener {
public:
    // Every event leaves its type name; only those that carry a custom analytics id also add to
    // ids, so the two lists do not line up by position.
    void OnEvent(const Foundation::GameEvent& e, const void*) override {
        names.emplace_back(e.TypeName());
        if (auto c = dynamic_cast<const Micro::ICustomDesignAnalytics*>(&e)) ids.push_back(c->CustomId());
    }
    int Count(std::string_view n) const { return int(std::count(names.begin(), names.end(), std::string(n))); }
    std::vector<std::string> names, ids;
};

class PageTest : public TestSupport::MainServerTest {
protected:
    // The data manager, the port and the popup manager are in place before the flow is installed,
    // and the flow exists before a test opens a page.
    void SetUp() override {
        TestSupport::MainServerTest::SetUp();
        Platform::UtcClock::UseSimulated(std::chrono::system_clock::from_time_t(Now));
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        retriever = DefaultMatchTypeRetrieverServiceImpl_ServiceInstaller::Install();
        port = std::make_shared<Port>();
        // Registered under the abstract type, because code that asks the locator for the interface
        // would not find it under Port.
        Foundation::ServiceLocator::Register<Foundation::AbstractMetaGameplayPort>(port);
        popups = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = popups.get();
        flow = MatchJoinFlowHandlerService_ServiceInstaller::Install();
        callbacks = std::make_shared<Callbacks>();
        flow->callbacks = callbacks;
        // Only counts the scene change, so no gameplay scene is loaded and a repeated change can
        // be seen.
        flow->changeSceneToGameplay = [this] { ++toGameplay; };
        events->Register(&rec);
    }
    // Takes things down in the reverse direction: the listener first, then page and presenter,
    // then the flow and the popups they use. The static pointer is cleared because it does not own
    // the manager and would otherwise point to a destroyed one.
    void TearDown() override {
        events->UnRegister(&rec);
        page.reset();
        presenter.reset();
        flow.reset();
        popups.reset();
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
        TestSupport::MainServerTest::TearDown();
        Platform::UtcClock::UseSystem();
    }
    // Feeds the retriever a reply built from the given JSON, so match types can be set without a
    // request.
    void Types(Json types) {
        GetMatchTypesResponseData reply(types);
        retriever->SetData(&reply);
    }
    // A second call stands for a new search: the old page is replaced, while preferences, data and
    // flow stay as they were.
    void Open(TipBarConfig tips = {}, int icons = 12) {
        page = std::make_unique<MatchJoinFlowPage>("MatchJoinFlowPage", std::move(tips), icons);
        page->PrepareState({});
    }
    void Advance(double seconds) { Platform::Loop::Main().Advance(seconds, 0.25); }
    // Gives an empty text when nothing is open or the top page is not a message, so a title check
    // fails instead of crashing.
    std::string TopTitle() const {
        auto* m = dynamic_cast<Popup_Message*>(popups->Top());
        return m ? m->TitleText().GetText() : "";
    }
    int Shown() const {
        int n = 0;
        for (auto* i : page->foundPlayerIndicators) n += i->ActiveSelf();
        return n;
    }

    std::shared_ptr<Foundation::DataManager> data;
    std::shared_ptr<MatchTypeRetrieverService> retriever;
    std::shared_ptr<Port> port;
    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> popups;
    std::shared_ptr<MatchJoinFlowHandlerService> flow;
    std::shared_ptr<Callbacks> callbacks;
    std::unique_ptr<MatchJoinFlowPage> page;
    std::unique_ptr<RandomMatchmakingEntryPresenter> presenter;
    Recorder rec;
    int toGameplay = 0;
};

// Exactly 60 seconds still read as seconds; minutes begin at 61, which gives 1 minute and 1
// second. The entry countdown does not turn hours into days, so 26 hours stay "26:00:00", and
// negative times are held at zero.
TEST(MatchJoinPageTexts, Timer) {
    EXPECT_EQ(MatchJoinFlowPage::TimerText(59), "59 ثانیه");
    EXPECT_EQ(MatchJoinFlowPage::TimerText(60), "60 ثانیه");
    EXPECT_EQ(MatchJoinFlowPage::TimerText(61), "1 دقیقه و 1 ثانیه");
    EXPECT_EQ(MatchJoinFlowPage::TimerText(125), "2 دقیقه و 5 ثانیه");
    EXPECT_EQ(RandomMatchmakingEntryPresenter::CountdownText(26 * 3600), "26:00:00");
    EXPECT_EQ(RandomMatchmakingEntryPresenter::CountdownText(3661), "01:01:01");
    EXPECT_EQ(RandomMatchmakingEntryPresenter::CountdownText(-5), "00:00:00");
}

TEST_F(PageTest, TitleDotsTimerAndTheTooLongPopupOnce) {
    Open();
    std::vector<size_t> dots;
    for (int i = 0; i < 4; ++i) {
        // The dots are what the text has gained over the initial title, one byte each. The first
        // one is there on opening, before time has moved.
        dots.push_back(page->titleTxt->GetText().size() - page->initialTitleText.size());
        Advance(1);
    }
    EXPECT_EQ(dots, (std::vector<size_t>{1, 2, 0, 1}));
    EXPECT_EQ(data->GetFieldOfType<Fields::StartMatchmakingTick>().value, Now);
    // With the 4 seconds from the loop the search is now 1204 seconds old, past the point where
    // the page says it takes too long.
    Advance(1200);
    EXPECT_EQ(TopTitle(), "پیدا کردن بازی طول کشید");
    EXPECT_EQ(popups->OpenPages().size(), 1u);
    Advance(30);
    // Time goes on while the popup is open and must not stack a second one on top.
    EXPECT_EQ(popups->OpenPages().size(), 1u);
    dynamic_cast<Popup_Message*>(popups->Top())->ConfirmButton().Click();
    EXPECT_EQ(rec.Count(ReturnToHomeEvent::FullName), 1);
    EXPECT_EQ(rec.Count(Manager::Events::MatchMakingStateClosed::FullName), 1);
    // Confirming wipes the session, and does so exactly once: the whole list is compared, not just
    // its last entry.
    EXPECT_EQ(port->terminated, std::vector<bool>{true});
}

TEST_F(PageTest, IndicatorsFollowTheTypesSeatsOrEight) {
    Json t{{"id", 7}, {"name", "x"}, {"min_player", 10}, {"max_player", 10}};
    Types(Json::array({t}));
    // The type has to be set before the page opens, because the number of indicators is chosen for
    // the type current then.
    data->SetValueForFieldOfType<Fields::MatchTypeID>(7);
    Open({}, 12);
    // Ten seats of the 12 icons are shown. Type 99 below is not among the known types, so the page
    // falls back to eight.
    EXPECT_EQ(Shown(), 10);
    for (auto* i : page->foundPlayerIndicators) EXPECT_FALSE(i->IsLit());
    data->SetValueForFieldOfType<Fields::MatchTypeID>(99);
    Open({}, 12);
    EXPECT_EQ(Shown(), 8);
}

// The place in the sequence has to outlive the page, so the test leaves the first search halfway
// and opens a second one.
TEST_F(PageTest, SequentialTipsFirstAcrossSearchesThenAny) {
    TipBarConfig tips;
    std::set<std::string> all;
    for (int i = 0; i < 5; ++i) {
        tips.tipsThatShouldBeShownSequentiallyAtFirstInOrder.push_back("s" + std::to_string(i));
        tips.tipsThatAreOkToBeShownRandomly.push_back("r" + std::to_string(i));
        all.insert("s" + std::to_string(i));
        all.insert("r" + std::to_string(i));
    }
    std::vector<std::string> seen;
    Open(tips);
    seen.push_back(page->tipText->GetText());
    // A tip stays for ten seconds. The first is shown on opening, so s1 comes after one wait and
    // s2 opens the next search without one.
    Advance(10);
    seen.push_back(page->tipText->GetText());
    page->OnBeforeStateChange({});
    Open(tips);  // a second search goes on where the first stopped
    seen.push_back(page->tipText->GetText());
    for (int i = 0; i < 2; ++i) {
        Advance(10);
        seen.push_back(page->tipText->GetText());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"s0", "s1", "s2", "s3", "s4"}));
    // All five sequential tips have been shown, so either list may supply the next one. The choice
    // is random, so only membership in the ten tips is checked.
    for (int i = 0; i < 20; ++i) {
        Advance(10);
        EXPECT_TRUE(all.count(page->tipText->GetText())) << page->tipText->GetText();
    }
    // The default asked for is 1, so a 0 proves that the end of the sequence was really stored.
    EXPECT_EQ(Platform::Preferences().GetInt("tips__should_show_sequential_tips", 1), 0);
}

TEST_F(PageTest, BackConfirmedEndsTheSearch) {
    Open();
    // 20 seconds of searching puts the cancel into the group from 15 to 30 seconds, the id checked
    // at the end.
    Advance(20);
    page->backButton->Click();
    EXPECT_EQ(TopTitle(), "توقف جستجوی بازی");
    dynamic_cast<Popup_Message*>(popups->Top())->ConfirmButton().Click();
    EXPECT_EQ(port->terminated, std::vector<bool>{true});
    EXPECT_EQ(rec.Count(Micro::MatchmakingCanceled::FullName), 1);
    EXPECT_EQ(rec.Count(ReturnToHomeEvent::FullName), 1);
    ASSERT_FALSE(rec.ids.empty());
    EXPECT_EQ(rec.ids.back(), "Between15And30Seconds");
    // The pause of a focused page does the same without a popup.
    Open();
    page->OnApplicationPause(true);
    // One session ended by the confirmed back button and a second by the pause make two.
    EXPECT_EQ(port->terminated.size(), 2u);
}

TEST_F(PageTest, FailuresShowTheirPopupAndReportOnce) {
    Open();
    callbacks->failed("nakama");
    EXPECT_EQ(TopTitle(), "نتيجه درخواست جستجوي بازي");
    // The first popup is closed so that the title below belongs to the second failure.
    popups->CloseAllPopups(0);
    port->onFound("m");  // no room: "mw"
    EXPECT_EQ(TopTitle(), "خطا");
    // Two failures in one search, each with its own popup, still give a single report.
    EXPECT_EQ(rec.Count(Micro::MatchmakingUnsuccessful::FullName), 1);
    dynamic_cast<Popup_Message*>(popups->Top())->ConfirmButton().Click();
    EXPECT_EQ(rec.Count(ReturnToHomeEvent::FullName), 1);
}

TEST_F(PageTest, FoundMatchHidesBackAndChangesSceneAfterTheIndicators) {
    Open({}, 8);
    // The data names one player only; even so all eight indicators must be lit at the end, so they
    // do not depend on how many players are listed.
    callbacks->data(Json{{"players", {{{"id", 1}, {"uuid", "u1"}}}}}.dump());
    port->onDisable();
    EXPECT_FALSE(page->backButton->ActiveSelf());
    port->onFound("m");
    EXPECT_TRUE(page->matchIsFound);
    // Half a second is too early: the indicators are still being lit and the scene must not change
    // yet. After five more seconds it has changed exactly once.
    Advance(0.5);
    EXPECT_EQ(toGameplay, 0);
    Advance(5);
    EXPECT_EQ(toGameplay, 1);
    for (auto* i : page->foundPlayerIndicators) EXPECT_TRUE(i->IsLit());
}

// Adds a signed-in player and a wallet to the page fixture. The cooldown is read from the server
// under the player's own path, so the replies scripted there decide which button appears.
class EntryPresenterTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        InstallMatchmakingEntryServices();
        auto tokens = server.IssueTokens();
        UnityServerConnection::StoreAccessToken(tokens.access);
        data->SetValueForFieldOfType<Fields::ID>(std::to_string(tokens.id));
        // Both ids are 1 to agree with the match type in the scripted reply.
        data->SetValueForFieldOfType<Fields::NormalMatchTypeID>(1);
        data->SetValueForFieldOfType<Fields::MatchTypeID>(1);
        path = "/api/player/" + std::to_string(tokens.id) + "/";
        wallet = std::make_shared<Features::Economy::WalletInitializerService>();
        Foundation::ServiceLocator::Register(wallet);
    }
    // Scripts the reply about match type 1: next is the Unix second from which joining is free
    // again, refresh the price in coins to skip the wait. The reply serves one request by default,
    // so every further evaluation needs its own call.
    void Cooldown(int64_t next, int times = 1, int refresh = 100) {
        Servers::MainServer::MainServer::ScriptedReply r;
        r.body = Json{{"matches_remaining_time",
                       {{{"match_type", {{"id", 1}, {"has_refreshable_fee", true}, {"refresh_fee", {{"id", 1}, {"amount", refresh}, {"currency", 1}}}}},
                         {"next_join_time", next}}}}}
                     .dump();
        r.times = times;
        server.SetReply(path, r);
    }
    void Show() {
        presenter = std::make_unique<RandomMatchmakingEntryPresenter>();
        // The count is taken before OnShown, so an evaluation that finishes at once is not missed.
        // The presentations are only settled when the reply has been evaluated.
        const int before = presenter->evaluations;
        presenter->OnShown();
        ASSERT_TRUE(TickUntil([&] { return presenter->evaluations > before; }));
    }
    // Joins the names of all visible presentations, so two shown at once give a text that matches
    // no expectation.
    std::string Visible() const {
        std::string out;
        for (auto* p : presenter->MatchmakingButtonPresentations)
            if (p->ActiveSelf()) out += p->Name();
        return out;
    }
    std::string path;
    std::shared_ptr<Features::Economy::WalletInitializerService> wallet;
};

TEST_F(EntryPresenterTest, FreeOrCostAndTheCooldownAnalytics) {
    // The next join time is an hour in the past: the cooldown has run out by itself, which is
    // reported as ended by time.
    Cooldown(Now - 3600);
    Show();
    EXPECT_EQ(Visible(), "Free");
    EXPECT_EQ(rec.Count(Micro::CooldownEndedByTime::FullName), 1);
    data->SetValueForFieldOfType<Fields::NormalMatchEntryCost>(200);
    Cooldown(Now - 3600);
    Show();
    EXPECT_EQ(Visible(), "WithCost");
    EXPECT_EQ(presenter->costPresentation->entryCostText->GetText(), "x200");
    // A new presenter sees the same ended cooldown and must not report it a second time, so the
    // count stays at 1. Only the entry cost of 200 has changed the button.
    EXPECT_EQ(rec.Count(Micro::CooldownEndedByTime::FullName), 1);
    presenter->costPresentation->button->Click();
    EXPECT_EQ(rec.Count(Micro::OnMatchStartButtonPressed::FullName), 1);
}

TEST_F(EntryPresenterTest, CooldownCountsDownAndEndsWhileOpen) {
    Cooldown(Now + 26 * 3600);
    // The clock stands still while the reply is on its way, so that the first text is whole.
    Platform::UtcClock::Set([] { return std::chrono::system_clock::from_time_t(Now); });
    Show();
    // From here the clock moves with the loop again, starting from the very second at which it was
    // held.
    Platform::UtcClock::UseSimulated(std::chrono::system_clock::from_time_t(Now));
    EXPECT_EQ(Visible(), "Cooldown");
    EXPECT_EQ(presenter->matchmakingCooldownPresentation->timerText->GetText(), "26:00:00");
    EXPECT_EQ(presenter->matchmakingCooldownPresentation->refreshCostText->GetText(), "x100");
    EXPECT_FALSE(data->GetFieldOfType<Fields::IsRefreshedCoolDown>().value);
    // This reply is used when the countdown ends. Its join time lies one second before that
    // moment, so the evaluation finds it past and shows the free button.
    Cooldown(Now + 26 * 3600 - 1);  // the next evaluation: over
    // Taken before the long advance, since the new evaluation may already finish during it.
    const int before = presenter->evaluations;
    Advance(26 * 3600);
    ASSERT_TRUE(TickUntil([&] { return presenter->evaluations > before; }));
    EXPECT_EQ(Visible(), "Free");
    EXPECT_EQ(rec.Count(Micro::OnMatchmakingCoolDownFinished::FullName), 1);
}

TEST_F(EntryPresenterTest, RefreshNeedsTheWholePrice) {
    Cooldown(Now + 3600);
    Show();
    // One coin short of the price of 100 gives the popup about missing coins; exactly 100, further
    // down, is enough and asks for confirmation.
    wallet->InitializeCurrencies({{1, "coin", 99}});
    presenter->matchmakingCooldownPresentation->button->Click();
    EXPECT_EQ(TopTitle(), "کمبود سکه");
    popups->CloseAllPopups(0);
    wallet->InitializeCurrencies({{1, "coin", 100}});
    presenter->matchmakingCooldownPresentation->button->Click();
    EXPECT_EQ(TopTitle(), "همین الان بازی کن!");
    Servers::MainServer::MainServer::ScriptedReply ok;
    ok.body = "{}";
    ok.times = 1;
    server.SetReply("/api/match/type/1/can_join/refresh_time/", ok);
    // Answers the evaluation that follows the refresh: a join time of 0 is long past, so the free
    // button appears.
    Cooldown(0);
    dynamic_cast<Popup_Message*>(popups->Top())->ConfirmButton().Click();
    // Waits for both the event and the button, because the refresh and the evaluation after it are
    // separate replies and need not arrive together.
    ASSERT_TRUE(TickUntil([&] { return rec.Count(Micro::OnMatchmakingCoolDownRefreshed::FullName) == 1 && Visible() == "Free"; }));
    EXPECT_EQ(server.RequestCount("/api/match/type/1/can_join/refresh_time/"), 1);
}

}  // namespace
