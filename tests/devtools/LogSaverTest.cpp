// The log saver's batches: their names and contents, the unknown length, the file cap, and
// the live-logging switch of the online and hybrid modes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "devtools/logs/LogSaver.h"
#include "foundation/DataManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/UtcClock.h"
#include "platform/io/PreferenceStore.h"

namespace {

using namespace Devtools;

class LogSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("pv-logsaver-" + std::to_string(::getpid()) + "-" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Platform::SetDataFolder(dir);
        Platform::ResetDefaultStores();
        Platform::Loop::Main().Reset();
        // Batch files carry the UTC time in seconds, so with a simulated clock this number appears
        // in the expected names below.
        Platform::UtcClock::UseSimulated(std::chrono::system_clock::from_time_t(1798790400));
        Foundation::ServiceLocator::Clear();
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
    }
    void TearDown() override {
        Foundation::ServiceLocator::Clear();
        Platform::UtcClock::UseSystem();
        Platform::ResetDefaultStores();
        std::filesystem::remove_all(dir);
    }
    // Names of the .txt files in the data folder. A set is used because directory iteration has no
    // fixed order, and the extension filter leaves out other files that the stores may put there.
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().extension() == ".txt") names.insert(e.path().filename().string());
        return names;
    }
    // A missing file reads as an empty string, so the comparison in the test fails instead of
    // throwing.
    std::string Read(const std::string& name) const {
        std::ifstream in(dir / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir;
    std::shared_ptr<Foundation::DataManager> data;
};

// With a batch size of 1 a message fills its batch at once, and the file is there before the log
// call returns. The clock stands still between the two messages, so the running index, 0 and then
// 1, is what keeps the names apart.
TEST_F(LogSaverTest, EachMessageIsItsOwnBatchWithBatchSizeOne) {
    LogSaver saver({.isActive = true, .logLength = LogLength::Normal, .batchSize = 1});
    saver.Start();
    Platform::Debug::Log("one");
    Platform::Debug::LogWarning("two");
    EXPECT_EQ(Files(), (std::set<std::string>{"LOG_1798790400_short_0.txt", "LOG_1798790400_short_1.txt"}));
    EXPECT_EQ(Read("LOG_1798790400_short_0.txt"), R"(["Log :: one"])");
    EXPECT_EQ(Read("LOG_1798790400_short_1.txt"), R"(["Warning :: two"])");
}

TEST_F(LogSaverTest, LengthsShapeTheLinesAndAnUnknownOneWritesEmptyBatches) {
    // Nothing is written until the second message fills the batch. An ordinary log line has no
    // stack trace here, which leaves the closing separator with nothing after it.
    LogSaver longSaver({.isActive = true, .logLength = LogLength::WithStackTrace, .batchSize = 2});
    longSaver.Start();
    LogMessageStream::LogException("boom", "at Here()");
    Platform::Debug::Log("after");
    // The raw string needs its own delimiter x, because the text itself contains a closing
    // parenthesis followed by a quote.
    const std::string expected = R"x(["Exception :: boom :: at Here()","Log :: after :: "])x";
    EXPECT_EQ(Read("LOG_1798790400_long_0.txt"), expected);

    std::filesystem::remove(dir / "LOG_1798790400_long_0.txt");
    // A length outside the known ones leaves its part of the name empty, hence the two underscores
    // in a row. The message still counts towards the batch, so a file appears, but it holds an
    // empty list. longSaver is still in scope, yet one message cannot fill its batch of two.
    LogSaver odd({.isActive = true, .logLength = LogLength(7), .batchSize = 1});
    odd.Start();
    Platform::Debug::Log("counted, not kept");
    EXPECT_EQ(Read("LOG_1798790400__0.txt"), "[]");
}

TEST_F(LogSaverTest, AnInactiveSaverWritesNothingAndPauseWritesTheBatch) {
    LogSaver off({});  // the default: inactive
    off.Start();
    Platform::Debug::Log("dropped");
    // Neither an explicit save nor quitting makes an inactive saver write.
    off.SaveLogs();
    off.OnApplicationQuit();
    EXPECT_TRUE(Files().empty());

    // One message is far from filling a batch of 100, so a file can come from the pause alone.
    // OnApplicationPause(false) means resuming and must not write.
    LogSaver on({.isActive = true, .batchSize = 100});
    on.Start();
    Platform::Debug::Log("kept");
    on.OnApplicationPause(false);
    EXPECT_TRUE(Files().empty());
    on.OnApplicationPause(true);
    EXPECT_EQ(Files(), std::set<std::string>{"LOG_1798790400_short_0.txt"});
}

TEST_F(LogSaverTest, KeepsAtMostItsCapOfBatchFiles) {
    // Shares the folder and the extension with the batches; the cap must neither count it nor
    // delete it.
    std::ofstream(dir / "notes.txt") << "not a batch";
    LogSaver saver({.isActive = true, .batchSize = 1, .maxFiles = 3});
    saver.Start();
    // The clock moves one second per message, so batches 0 to 4 get the times ...400 to ...404.
    // With maxFiles = 3 the two oldest go and 2, 3 and 4 stay.
    for (int i = 0; i < 5; ++i) {
        Platform::Debug::Log("line " + std::to_string(i));
        Platform::Loop::Main().Advance(1.0, 1.0);
    }
    EXPECT_EQ(Files(), (std::set<std::string>{"LOG_1798790402_short_2.txt", "LOG_1798790403_short_3.txt",
                                              "LOG_1798790404_short_4.txt", "notes.txt"}));
}

// The check returns true when the saver has to switch itself off. With live logging at 0 the
// online mode does so, while hybrid returns false and carries on with an offline processor. With
// live logging at 1 the online mode stays active.
TEST_F(LogSaverTest, LiveLoggingOffStopsTheOnlineModeAndMakesHybridOffline) {
    data->SetValueForFieldOfType<Foundation::DataFields::IsLiveLoggingActive>(0);
    LogSaver online({.isActive = true});
    online.SetMode(LogSaverMode::Online, std::make_unique<OnlineLogProcessor>());
    EXPECT_TRUE(online.CheckIfShouldDeactivateAndHandleLogProcessorActiavtions());
    EXPECT_FALSE(online.IsActive());

    LogSaver hybrid({.isActive = true});
    hybrid.SetMode(LogSaverMode::Hybrid, std::make_unique<HybridLogProcessor>());
    EXPECT_FALSE(hybrid.CheckIfShouldDeactivateAndHandleLogProcessorActiavtions());
    // The saver was given a HybridLogProcessor, so finding an offline one here shows how the mode
    // falls back.
    EXPECT_NE(dynamic_cast<OfflineLogProcessor*>(&hybrid.Processor()), nullptr);
    EXPECT_TRUE(hybrid.IsActive());

    data->SetValueForFieldOfType<Foundation::DataFields::IsLiveLoggingActive>(1);
    LogSaver live({.isActive = true});
    live.SetMode(LogSaverMode::Online, std::make_unique<OnlineLogProcessor>());
    EXPECT_FALSE(live.CheckIfShouldDeactivateAndHandleLogProcessorActiavtions());
    EXPECT_TRUE(live.IsActive());
}

}  // namespace
