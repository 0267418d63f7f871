// The log collector: what it keeps, the five-minute window, its bound, and a whole upload to
// the local main server read back through the control interface.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <chrono>
#include <memory>

#include "devtools/logs/EncryptionManager.h"
#include "devtools/logs/LogCollectorManager.h"
#include "devtools/logs/LogReader.h"
#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "platform/core/Debug.h"
#include "platform/core/UtcClock.h"
#include "foundation/BasicEventManager.h"
#include "platform/core/LocalTimeZone.h"
#include "platform/core/Loop.h"
#include "platform/io/PreferenceStore.h"
#include "server/UnityServerConnection.h"
#include "servers/mainserver/MainServer.h"

#include <filesystem>
#include <thread>
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/Popup_Message.h"
#include "ui/Popup_UserCostumeSettings_Settings.h"

namespace {

using Devtools::LogCollectorManager;
using Devtools::LogCollectorSettings;
namespace Fields = Foundation::DataFields;

constexpr const char* FixtureKey = "collector-fixture-key";
const auto Start = std::chrono::system_clock::from_time_t(1798761600);  // 2027-01-01 00:00 UTC

// The local main server with its control interface, the connection pointed at it.
class LogServerTest : public ::testing::Test {
protected:
    // Options() is static because it runs in the initialiser list, before the fixture's other
    // members exist.
    LogServerTest() : server(Options()) {}
    static Servers::MainServer::MainServerOptions Options() {
        Servers::MainServer::MainServerOptions o;
        o.testControls = true;
        o.smsOut = "/dev/null";
        return o;
    }
    void SetUp() override {
        // The main loop, the data folder, the time zone and the service locator are process-wide,
        // so SetUp puts them into a known state and nothing carries over from an earlier test.
        Platform::Loop::Main().Reset();
        // The process id and the test name keep test processes that run side by side out of each
        // other's folder.
        dataDir = std::filesystem::temp_directory_path() /
                  ("pv-logs-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Platform::SetDataFolder(dataDir);
        Platform::ResetDefaultStores();
        // A fixed zone, 210 minutes ahead of UTC, makes the expected local times independent of
        // the machine.
        Platform::LocalTimeZone::Set(Platform::TimeZoneInfo::Fixed("Asia/Tehran", "+0330", std::chrono::minutes(210)));
        // A fatal failure here makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(server.Start()) << server.Error();
        Foundation::ServiceLocator::Clear();
        connection = std::make_shared<UnityServerConnection>();
        connection->SetBaseURL(server.BaseUrl());
        Foundation::ServiceLocator::Register(connection);
        events = std::make_shared<Foundation::BasicEventManager>();
        Foundation::ServiceLocator::Register(events);
    }
    // The locator and the fixture give up their references to the connection before the server it
    // points at stops.
    void TearDown() override {
        Foundation::ServiceLocator::Clear();
        connection.reset();
        server.Stop();
        Platform::LocalTimeZone::UseSystem();
        Platform::ResetDefaultStores();
        std::filesystem::remove_all(dataDir);
    }
    // Ticks the main loop until the condition holds, and returns false if the time runs out. The
    // deadline uses the steady clock, so a simulated UTC clock neither stretches nor shortens it.
    // The millisecond of sleep leaves time for the server's answer to arrive, and the last call to
    // done() counts a success that came with the final tick.
    bool TickUntil(const std::function<bool()>& done, double seconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            Platform::Loop::Main().Tick(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    Servers::MainServer::MainServer server;
    std::shared_ptr<UnityServerConnection> connection;
    std::shared_ptr<Foundation::BasicEventManager> events;
    std::filesystem::path dataDir;
};

// Adds what a collector needs on top of the server: a simulated clock, the data manager that holds
// the on/off switch, and settings with a key. Tests change the settings before they construct the
// collector.
class LogCollector : public LogServerTest {
protected:
    void SetUp() override {
        // The base SetUp comes first because it clears the service locator; a data manager
        // registered earlier would be lost.
        LogServerTest::SetUp();
        Devtools::EncryptionManager::Clear();
        Platform::UtcClock::UseSimulated(Start);
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        settings.log_encryption_key = FixtureKey;
    }
    void TearDown() override {
        // The instance pointer is a plain one into popups, so it is cleared before the object goes
        // away.
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
        popups.reset();
        Devtools::EncryptionManager::Clear();
        Platform::UtcClock::UseSystem();
        LogServerTest::TearDown();
    }
    // Moves the simulated clock along with the loop; the window test depends on both advancing
    // together.
    void Advance(double seconds) { Platform::Loop::Main().Advance(seconds, 1.0); }
    // The switch for log sending. The tests set it before they build a collector.
    void SetSenderActive(bool on) { data->SetValueForFieldOfType<Fields::LogSenderActive>(on); }

    std::shared_ptr<Foundation::DataManager> data;
    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> popups;
    LogCollectorSettings settings;
};

// The settings do carry a key here and SetUp has cleared the shared one, so HasKey() staying false
// shows that a disabled collector does not install its key either.
TEST_F(LogCollector, IsDisabledAndCollectsNothingWhileLogSendingIsOff) {
    SetSenderActive(false);
    LogCollectorManager collector(settings);
    collector.Start();
    Platform::Debug::LogError("an error nobody collects");
    EXPECT_FALSE(collector.IsEnabled());
    EXPECT_TRUE(collector.Lines().empty());
    EXPECT_FALSE(Devtools::EncryptionManager::HasKey());
}

// Two limits act separately. Messages arrive at 0, 60, 60 and 360 seconds; with maxLines = 3 the
// fourth pushes out the first whatever its age, while RecentLines() filters what is left by age.
TEST_F(LogCollector, KeepsTheLastFiveMinutesAndAtMostItsBound) {
    SetSenderActive(true);
    settings.maxLines = 3;
    LogCollectorManager collector(settings);
    collector.Start();
    Platform::Debug::Log("first");
    Advance(60);
    Platform::Debug::LogWarning("second");
    // Sent through the stream directly, because the test needs a stack trace of its own to find in
    // the line.
    Devtools::LogMessageStream::LogException("third", "at Somewhere()");
    Advance(300);  // "second" is now exactly five minutes old and stays
    Platform::Debug::LogError("fourth");
    const auto lines = collector.Lines();
    ASSERT_EQ(lines.size(), 3u);  // "first" left the bounded list
    EXPECT_NE(lines[0].find("] [Warning] second"), std::string::npos);
    EXPECT_NE(lines[1].find("] [Exception] third at Somewhere() "), std::string::npos);
    // rfind with position 0 tests for a prefix. The time is 00:00 UTC plus 360 seconds, 00:06,
    // plus 03:30, which gives 03:36.
    EXPECT_EQ(lines[2].rfind("[2027-01-01 03:36:00] [Error] fourth", 0), 0u) << lines[2];  // local time, +03:30
    EXPECT_EQ(collector.RecentLines(Platform::UtcClock::Now()).size(), 3u);
    // At 361 seconds "second" and "third" are both 301 seconds old and drop out of the window, so
    // "fourth" alone remains.
    Advance(1);
    EXPECT_EQ(collector.RecentLines(Platform::UtcClock::Now()).size(), 1u);
}

// Follows one report all the way: a logged line, the encrypted upload, the code handed to the
// callback, the popup that shows the code, and the stored text fetched by that code and decrypted
// with the same key.
TEST_F(LogCollector, AnUploadIsStoredUnderItsCodeAndShownToThePlayer) {
    SetSenderActive(true);
    auto tokens = server.IssueTokens();
    // The upload needs an access token; ARefusedUploadShowsNothing leaves this step out and gets a
    // 401.
    UnityServerConnection::StoreAccessToken(tokens.access);
    popups = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
    Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = popups.get();
    // The capture starts before the collector, so it also holds the lines written during the
    // upload.
    Platform::LogCapture capture;
    LogCollectorManager collector(settings);
    collector.Start();
    Platform::Debug::Log("[Match]: the player saw something odd");

    bool done = false, ok = false;
    std::string code;
    collector.Upload([&](bool sent, const std::string& c) { done = true, ok = sent, code = c; });
    // The answer is delivered through the main loop, so without ticking the callback would not
    // run.
    ASSERT_TRUE(TickUntil([&] { return done; }));
    ASSERT_TRUE(ok);
    EXPECT_EQ(code.size(), 6u);
    EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), std::string::npos);

    // The cast gives null both when no popup is open and when the top one is of another type.
    auto* popup = dynamic_cast<Popup_Message*>(popups->Top());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ContentText().GetText(), std::string(MessagePopupTitleAndContentContainer::message_LogCode) + code);
    EXPECT_TRUE(popup->ConfirmButton().ActiveSelf());
    EXPECT_FALSE(popup->CancelButton().ActiveSelf());

    // Only the length of the cipher text reaches the log.
    bool logged = false;
    for (const auto& line : capture.Lines())
        if (line.text.rfind("SendLogToServer", 0) == 0) {
            logged = true;
            EXPECT_NE(line.text.find("characters"), std::string::npos);
        }
    // Without this check the loop above would pass even if no line began with SendLogToServer.
    EXPECT_TRUE(logged);

    // A plain HTTP client reads the report back, independent of the connection under test.
    httplib::Client client("127.0.0.1", server.Port());
    auto stored = client.Get("/test/logs?name=" + code);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->status, 200);
    // The first 24 characters stand for the whole cipher text. An empty body would fail here too,
    // since an empty string is found at position 0 of any line.
    for (const auto& line : capture.Lines()) EXPECT_EQ(line.text.find(stored->body.substr(0, 24)), std::string::npos);
    auto text = Devtools::LogReader::DecryptReports(FixtureKey, stored->body);
    ASSERT_TRUE(text.IsOk()) << text.Error();
    EXPECT_NE(text.Value().find("] [Log] [Match]: the player saw something odd "), std::string::npos);
    // An unknown name gives 404, so the 200 above really depended on the code.
    EXPECT_EQ(client.Get("/test/logs?name=NOSUCH")->status, 404);
}

// A token is stored, so the missing key is the one reason left for refusing.
TEST_F(LogCollector, WithoutAKeyNothingIsSent) {
    SetSenderActive(true);
    settings.log_encryption_key.clear();
    auto tokens = server.IssueTokens();
    UnityServerConnection::StoreAccessToken(tokens.access);
    LogCollectorManager collector(settings);
    collector.Start();
    bool done = false, ok = true;
    collector.Upload([&](bool sent, const std::string&) { done = true, ok = sent; });
    // No tick has run yet: the refusal reaches the callback inside Upload() itself. ok starts as
    // true, so the false below must come from the callback.
    EXPECT_TRUE(done);
    EXPECT_FALSE(ok);
    // Gives a request that was queued by mistake the chance to go out before the server's count is
    // read.
    for (int i = 0; i < 20; ++i) Platform::Loop::Main().Tick(1.0 / 60.0);
    EXPECT_EQ(server.RequestCount("/api/common/log/"), 0);
}

TEST_F(LogCollector, ARefusedUploadShowsNothing) {
    SetSenderActive(true);
    popups = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
    Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = popups.get();
    Platform::LogCapture capture;
    LogCollectorManager collector(settings);
    collector.Start();
    bool done = false, ok = true;
    collector.Upload([&](bool sent, const std::string&) { done = true, ok = sent; });  // no token: 401
    ASSERT_TRUE(TickUntil([&] { return done; }));
    EXPECT_FALSE(ok);
    EXPECT_EQ(popups->Top(), nullptr);
    EXPECT_TRUE(capture.Contains("Can't send the log"));
    EXPECT_TRUE(capture.Contains("because SendPlayerLogResponseData"));
}

// The same popup is set up twice. In between, the switch goes on and a sender is registered, so
// the second Setup() has to read the state again instead of keeping its first answer.
TEST_F(LogCollector, TheSettingsPopupOffersTheUploadOnlyWhileLogSendingIsOn) {
    popups = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
    Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = popups.get();
    SetSenderActive(false);
    auto* settingsPopup = popups->OpenPopup<Popup_UserCostumeSettings_Settings>();
    ASSERT_NE(settingsPopup, nullptr);
    settingsPopup->Setup();
    EXPECT_FALSE(settingsPopup->SendLogButton().ActiveSelf());

    SetSenderActive(true);
    UnityServerConnection::StoreAccessToken(server.IssueTokens().access);
    auto collector = std::make_shared<LogCollectorManager>(settings);
    collector->Start();
    // Registered under the interface type, which is how code that knows nothing of the collector
    // class can look it up. The locator shares ownership, hence the shared_ptr where other tests
    // use a local.
    Foundation::ServiceLocator::Register<ILogReportSender>(collector);
    settingsPopup->Setup();
    ASSERT_TRUE(settingsPopup->SendLogButton().ActiveSelf());
    EXPECT_TRUE(settingsPopup->SendLogButton().Click());
    // Waits for the code and the popup together, as they need not appear in the same tick. Once
    // this holds, the cast in the next check cannot be null.
    ASSERT_TRUE(TickUntil([&] { return !collector->RandCode().empty() && dynamic_cast<Popup_Message*>(popups->Top()); }));
    EXPECT_EQ(dynamic_cast<Popup_Message*>(popups->Top())->ContentText().GetText(),
              std::string(MessagePopupTitleAndContentContainer::message_LogCode) + collector->RandCode());
}

}  // namespace
