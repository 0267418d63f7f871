/*
 * Plays whole matches inside the test process, with no server, and checks what they print, store
 * and leave behind. Play and Replay run the application's entry points with string streams and
 * return the exit code with both outputs, which ResultLine and Steps cut down for comparison.
 * Other tests build the match manager themselves and look at the services it registers.
 * Preferences, service locator, main loop and clock are shared by the whole process, so DataFolder
 * and CleanProcess set them up before a match and put them back in their destructors. Files go
 * into one folder under the build directory, named after the running test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/OfflineMatch.h"
#include "tests/ShippedAssets.h"
#include "foundation/ApplicationSeams.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "match/engine/GameModel.h"
#include "match/engine/OfflineMessageBus.h"
#include "match/ports/TimersManagementService.h"
#include "match/rules/RulesAssets.h"
#include "net/AIGamePlayManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/UtcClock.h"
#include "platform/io/PreferenceStore.h"
#include "ui/Moderator.h"

namespace {

struct Outcome {
    // Starts at -1, so an outcome that was never filled in cannot pass for exit code 0.
    int code = -1;
    std::string out, err;
};

Outcome Play(App::OfflineMatchOptions options)
{
    std::ostringstream out, err;
    Outcome r;
    r.code = App::PlayOfflineMatch(options, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

Outcome Replay(App::ReplayOptions options)
{
    std::ostringstream out, err;
    Outcome r;
    r.code = App::ReplayMatch(options, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Returns the text from the first "result: " up to its line end: "a\nresult: x\nb" gives "result:
// x". Without a result the string is empty. If no newline follows, the length is larger than the
// rest and substr stops at the end.
std::string ResultLine(const std::string& out)
{
    auto at = out.find("result: ");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

// The transcript without its first line, which names how the match was started.
std::string Steps(const std::string& out) { return out.substr(out.find('\n') + 1); }

// Prefixes the name with the running test's, so "data" becomes "<test>-data" and two tests do not
// share a path. The parent folder is created, the returned path is not. It must be called while a
// test runs, since there is no current test otherwise. The same name gives the same path again,
// which the tests use to reopen a file.
std::filesystem::path Temp(const std::string& name)
{
    auto dir = std::filesystem::path(PARDAVEL_BINARY_DIR) / "offline-match-test";
    std::filesystem::create_directories(dir);
    return dir / (::testing::UnitTest::GetInstance()->current_test_info()->name() + ("-" + name));
}

const BoardGame::Logic::RulesAssets& Assets() { return TestSupport::ShippedAssets(); }

// The process's preference and credential stores in an empty folder of this test's own.
class DataFolder {
public:
    // The folder is emptied before the stores are pointed at it, so nothing left by an earlier run
    // of the same test is read.
    DataFolder() : path_(Temp("data"))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        Platform::SetDataFolder(path_);
        Platform::ResetDefaultStores();
    }
    // The stores are moved off the folder before it is deleted.
    ~DataFolder()
    {
        Platform::SetDataFolder({});
        Platform::ResetDefaultStores();
        std::filesystem::remove_all(path_);
    }
    // Lets a test open the preference file itself, apart from the process's own store.
    std::filesystem::path Prefs() const { return path_ / "prefs.json"; }

private:
    std::filesystem::path path_;
};

// A quiet log, an empty service locator and a fresh loop for a bootstrap built by the test
// itself; the system clock again at the end.
struct CleanProcess {
    CleanProcess()
    {
        Platform::Debug::SetStderrSink(false);
        Foundation::ServiceLocator::Clear();
        Platform::Loop::Main().Reset();
    }
    // UseSystem is here for the test that switches to a simulated clock; without it the tests that
    // follow in this process would keep the simulated time.
    ~CleanProcess()
    {
        Platform::Loop::Main().Reset();
        Platform::UtcClock::UseSystem();
        Foundation::ServiceLocator::Clear();
        Platform::Debug::SetStderrSink(true);
    }
};

}  // namespace

TEST(OfflineMatch, PlaysAsIdZeroAndLeavesTheStoredIdAsItWas)
{
    // A signed-in player's main-server id, and a machine where nobody signed in yet.
    for (const std::string stored : {"4821", ""}) {
        SCOPED_TRACE(stored.empty() ? "no stored id" : "stored id " + stored);
        DataFolder folder;
        if (!stored.empty()) Platform::Preferences().SetString("General_ID", stored);
        // Collects the id seen at every callback. Comparing the whole set with {"0"} fails on a
        // single other id, on a moment without a data manager because of the marker text, and also
        // if the callback never ran, since the set is then empty.
        std::set<std::string> seenIds;
        const auto run = App::RunBotMatch(Assets(), true, 5, 3, [&](int, auto&, const auto&) {
            if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
                seenIds.insert(data->GetFieldOfType<Foundation::DataFields::ID>().value);
            else
                seenIds.insert("<no data manager>");
        });
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(seenIds, std::set<std::string>{"0"}) << "the match plays as id 0 throughout";

        // Opened from the file, so this checks what reached the disk. On the machine without a
        // stored id the key must be absent altogether, not present with an empty value.
        const Platform::PreferenceStore onDisk(folder.Prefs());
        EXPECT_EQ(onDisk.HasKey("General_ID"), !stored.empty());
        EXPECT_EQ(onDisk.GetString("General_ID"), stored);
        Platform::ResetDefaultStores();
        // A data manager built after the match must give the player's own id again, not the 0 the
        // match played under.
        EXPECT_EQ(Foundation::DataManager().GetFieldOfType<Foundation::DataFields::ID>().value, stored);
    }
}

TEST(OfflineMatch, TheBootstrapRegistersItsServicesWithAModeratorAndRemovesOnlyThoseAtTheEnd)
{
    using EssentialServices::Network::AIGamePlayManager;
    // Declared before process, so it is destroyed after it: the locator is emptied while the data
    // folder is still there.
    DataFolder folder;
    CleanProcess process;
    // A moderator of someone else's that outlives the match.
    auto othersModerator = std::make_shared<Moderator>();
    Foundation::ServiceLocator::Register(othersModerator);
    // Taken after the foreign moderator was registered, so returning to this count means that it
    // is still there and the manager's services are gone.
    const size_t before = Foundation::ServiceLocator::Count();
    for (bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "replay" : "match");
        {
            // The manager lives in a block of its own, because its destructor is what has to
            // remove the services. The checks after the block run once it is gone.
            AIGamePlayManager manager(Assets(), BoardGame::Logic::MatchRuleSet::PolicyCard, 5);
            if (replay)
                manager.SetupReplay({}, 4);
            else
                manager.Setup();
            // The foreign moderator comes first and the manager's own second, so the manager adds
            // one and does not replace the one it finds.
            const auto moderators = Foundation::ServiceLocator::FindAll<Moderator>();
            ASSERT_EQ(moderators.size(), 2u);
            EXPECT_EQ(moderators.front(), othersModerator);
            EXPECT_EQ(Foundation::ServiceLocator::TryFind<Foundation::DataManager>(), manager.Data());
            EXPECT_NE(Foundation::ServiceLocator::TryFind<BoardGame::Kovra::Featurs::Timer::TimersManagementService>(),
                      nullptr);
            EXPECT_EQ(Foundation::ServiceLocator::TryFind<EssentialServices::Network::OfflineMessageBus>() != nullptr,
                      !replay) << "only a played match has a bus";
            EXPECT_NE(Foundation::ServiceLocator::TryFind<Foundation::WalletDataGetterRequestService>(), nullptr)
                << "a wallet that asks no main server";
            EXPECT_GT(Foundation::ServiceLocator::Count(), before);
        }
        EXPECT_EQ(Foundation::ServiceLocator::Count(), before);
        // The count alone could hide a swap, so the remaining moderator is compared by identity as
        // well.
        EXPECT_EQ(Foundation::ServiceLocator::FindAll<Moderator>(), std::vector<std::shared_ptr<Moderator>>{othersModerator});
    }
}

TEST(OfflineMatch, EveryAgentRefreshesTheMockedWalletOnceWhenTheGameStarts)
{
    using EssentialServices::Network::AIGamePlayManager;
    CleanProcess process;
    // A fixed start time, so the match does not depend on when the test runs. CleanProcess brings
    // the system clock back.
    Platform::UtcClock::UseSimulated(std::chrono::system_clock::time_point(std::chrono::seconds(1767139200)));
    for (auto rules : {BoardGame::Logic::MatchRuleSet::PolicyCard, BoardGame::Logic::MatchRuleSet::NightAndDay}) {
        AIGamePlayManager manager(Assets(), rules, 6);
        manager.Setup();
        auto wallet = Foundation::ServiceLocator::TryFind<Foundation::MockedWalletDataGetterRequestService>();
        ASSERT_NE(wallet, nullptr);
        // Still 0 after Setup: the refreshes come only while the loop runs. Each rule set gets a
        // new manager, and its wallet must start from 0 too.
        EXPECT_EQ(wallet->requests, 0);
        // Runs until the history holds 6 commands, but for 240 ticks at the most, which is 60
        // seconds of loop time at 0.25 each. A match that never gets going therefore ends the loop
        // instead of hanging the test.
        for (int frame = 0; frame < 240 && manager.HostModel().commandManager.GetHistory().size() < 6; ++frame)
            Platform::Loop::Main().Tick(0.25);
        EXPECT_EQ(wallet->requests, 6) << "one refresh per agent, none later";
    }
}

// For each rule set one match is recorded, played again from its seed and then replayed from its
// history file, and all three have to tell the same story.
TEST(OfflineMatch, BothRuleSetsPlayToAResultAndReplayTheSame)
{
    for (bool policy : {true, false}) {
        SCOPED_TRACE(policy ? "policy-card" : "night-and-day");
        App::OfflineMatchOptions options;
        options.policyCard = policy;
        options.seed = 11;
        options.historyFile = Temp(policy ? "policy.json" : "nightday.json").string();
        options.statsFile = Temp(policy ? "policy-stats.json" : "nightday-stats.json").string();
        const Outcome first = Play(options);
        ASSERT_EQ(first.code, 0) << first.err << first.out;
        EXPECT_NE(ResultLine(first.out).find(") after "), std::string::npos) << "the result names how it was won: " << first.out;
        EXPECT_NE(first.out.find("seat 7: "), std::string::npos) << "every role is listed";

        // The same seed plays the same match.
        options.historyFile.clear();
        // With both names cleared, the second run does not write over the history and the record
        // that the checks below read.
        options.statsFile.clear();
        // The whole output has to match, first line included, since both runs were started in the
        // same way.
        EXPECT_EQ(Play(options).out, first.out);

        std::ifstream stats(Temp(policy ? "policy-stats.json" : "nightday-stats.json"));
        std::string record((std::istreambuf_iterator<char>(stats)), std::istreambuf_iterator<char>());
        EXPECT_NE(record.find("\"winner_side\""), std::string::npos) << record;

        App::ReplayOptions replay;
        replay.historyFile = Temp(policy ? "policy.json" : "nightday.json").string();
        const Outcome again = Replay(replay);
        ASSERT_EQ(again.code, 0) << again.err << again.out;
        // A replay introduces itself differently in the first line, so only what follows it is
        // compared.
        EXPECT_EQ(Steps(again.out), Steps(first.out));
        replay.quiet = true;
        EXPECT_EQ(Replay(replay).out, ResultLine(first.out) + "\n");
    }
}

TEST(OfflineMatch, QuietPrintsOnlyTheResult)
{
    App::OfflineMatchOptions options;
    options.seed = 5;
    options.quiet = true;
    const Outcome r = Play(options);
    ASSERT_EQ(r.code, 0) << r.err;
    // An output without a result fails too: ResultLine is then empty, and the expected text would
    // be a lone newline.
    EXPECT_EQ(r.out, ResultLine(r.out) + "\n");
}

// Each of these inputs must end with exit code 2: a table size the rules do not have, a history
// that cannot be written, and a history file that is absent or malformed.
TEST(OfflineMatch, BadInputIsRefusedWithWhatIsAllowed)
{
    App::OfflineMatchOptions seats;
    seats.players = 3;
    Outcome r = Play(seats);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("5, 6, 7, 8, 9, 10"), std::string::npos) << r.err;

    App::OfflineMatchOptions unwritable;
    const auto missingFolder = Temp("missing-folder");
    // Removed in case it exists. Without its parent folder the history file cannot be created.
    std::filesystem::remove_all(missingFolder);
    unwritable.historyFile = (missingFolder / "history.json").string();
    EXPECT_EQ(Play(unwritable).code, 2);

    App::ReplayOptions missing;
    missing.historyFile = Temp("absent.json").string();
    EXPECT_EQ(Replay(missing).code, 2);

    // The temporary stream closes at the end of this statement, so the text is in the file before
    // Replay opens it. The object lacks its closing brace, so it is not even valid JSON.
    std::ofstream(Temp("garbage.json")) << "{\"not\": \"a history\"";
    App::ReplayOptions garbage;
    garbage.historyFile = Temp("garbage.json").string();
    r = Replay(garbage);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("not a match history"), std::string::npos);
}
