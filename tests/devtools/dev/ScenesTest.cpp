// Developer builds only: the developer scenes' own behaviour.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "devtools/dev/scenes/DeveloperScenes.h"
#include "foundation/ServiceLocator.h"
#include "match/engine/GameModel.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"

namespace {

using namespace Devtools::Dev;

// The fourth value is a distinctive marker that the sign-in test searches for in the captured log
// lines, so it must differ from ordinary log text.
VoiceSettings Voice() { return {"https://voice.test", "voice.test", "issuer-fixture", "secret-fixture", "user-fixture"}; }

// The value is read after each call. The first result, 40, fits a start at 50; the eleventh call,
// made at -50, gives 50 instead of -60, and the twelfth begins the cycle again with 40.
TEST(VivoxSampleUse, TheVolumeStepsDownByTenAndWrapsBackTo50) {
    Platform::Loop::Main().Reset();
    VivoxSampleUse sample(Voice());
    std::vector<int> steps;
    for (int i = 0; i < 12; ++i) {
        sample.AdjustVolume();
        steps.push_back(sample.outputVolume);
    }
    EXPECT_EQ(steps, (std::vector<int>{40, 30, 20, 10, 0, -10, -20, -30, -40, -50, 50, 40}));
}

TEST(VivoxSampleUse, ControlsFollowSignInRoomAndLeave) {
    Platform::Loop::Main().Reset();
    Platform::LogCapture capture;
    VivoxSampleUse sample(Voice());
    EXPECT_TRUE(sample.Shown("authenticate"));
    EXPECT_FALSE(sample.Shown("joinRoom"));
    // Start with the permission refused must only report the error. The screen is then used
    // normally, so a refusal at start-up must not block a later sign-in.
    sample.permission->granted = false;
    sample.Start();
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Error, "[VivoxExample]: Microphone access not granted"));
    sample.permission->granted = true;  // granted later in the settings: the screen is still usable
    sample.Authenticate();
    // Read before any tick: signing in finishes on the main loop, so the pending text is still
    // there until the ticks below run.
    EXPECT_EQ(sample.roomId->GetText(), "user is logging in...");
    for (int i = 0; i < 5; ++i) Platform::Loop::Main().Tick(0.05);
    EXPECT_TRUE(sample.Shown("joinRoom") && sample.Shown("createRoom") && sample.Shown("inputField"));
    EXPECT_FALSE(sample.Shown("authenticate"));
    sample.CreateRoom();
    for (int i = 0; i < 5; ++i) Platform::Loop::Main().Tick(0.05);
    EXPECT_FALSE(sample.roomId->GetText().empty());
    EXPECT_TRUE(sample.Shown("leaveRoom") && sample.Shown("adjustVolume"));
    EXPECT_FALSE(sample.Shown("joinRoom"));
    sample.LeaveRoom();
    EXPECT_TRUE(sample.Shown("joinRoom") && sample.Shown("rejoinRoom"));
    EXPECT_FALSE(sample.Shown("leaveRoom") || sample.Shown("authenticate"));
    // The credentials reach the voice client only inside its signed tokens, never the log.
    for (const auto& line : capture.Lines()) EXPECT_EQ(line.text.find("secret-fixture"), std::string::npos) << line.text;
}

TEST(Nakama_Logger, KeepsTheLast700Characters) {
    Nakama_Logger logger;
    EXPECT_EQ(logger.Log(), "*begin log");
    Platform::Debug::Log("first");
    EXPECT_EQ(logger.Log(), "*begin log\nfirst");
    // Each line adds 16 or 17 bytes, about 1690 in all, which forces the log to drop its oldest
    // text. The four Arabic letters take two bytes each in UTF-8, so a cut by bytes could fall
    // inside one.
    for (int i = 0; i < 100; ++i) Platform::Debug::Log("line " + std::to_string(i) + " سلام");
    EXPECT_LE(logger.Log().size(), Nakama_Logger::kChars);
    // A UTF-8 character has at most four bytes, so moving the cut to the next character start
    // loses up to three.
    EXPECT_GE(logger.Log().size(), Nakama_Logger::kChars - 3);
    EXPECT_NE(logger.Log().find("line 99 سلام"), std::string::npos);
    // The mask 0xC0 keeps the top two bits; the pattern 10 (0x80) marks a continuation byte.
    EXPECT_NE(static_cast<unsigned char>(logger.Log()[0]) & 0xC0, 0x80);  // starts on a character
}

TEST(TestMonoBehaviour, MovesTheItemAtTheIndexToTheFront) {
    struct Case {
        int index;
        std::vector<std::string> value;
    };
    // Index 2 takes "e" out of q w e r t and puts it first, while the other four keep their order;
    // index 0 changes nothing.
    const Case cases[] = {{0, {"q", "w", "e", "r", "t"}}, {4, {"t", "q", "w", "e", "r"}}, {2, {"e", "q", "w", "r", "t"}}};
    for (const auto& c : cases) {
        TestMonoBehaviour driver;
        Platform::LogCapture capture;
        EXPECT_TRUE(driver.MoveItemOfIndexToFront(c.index));
        EXPECT_EQ(driver.value, c.value) << c.index;
        EXPECT_TRUE(capture.Contains(nlohmann::json(c.value).dump()));
    }
    TestMonoBehaviour driver;
    // With five items the last index is 4, so 5 is the first one past the end. A refused move
    // leaves value unfilled.
    EXPECT_FALSE(driver.MoveItemOfIndexToFront(5));
    EXPECT_FALSE(driver.MoveItemOfIndexToFront(-1));
    EXPECT_TRUE(driver.value.empty());
}

TEST(TestMonoBehaviour, StartGameDealsAMockMatchOfThatSize) {
    Platform::Loop::Main().Reset();
    {
        TestMonoBehaviour driver;
        ASSERT_TRUE(driver.StartGame(6));
        EXPECT_EQ(driver.Model()->playerCount, 6);
        EXPECT_NE(driver.Model()->playerController->GetRoleOfPlayer(5), nullptr);
        Platform::LogCapture capture;
        EXPECT_FALSE(driver.StartGame(0));
        EXPECT_TRUE(capture.Contains(Platform::LogLevel::Error, "no mock match of 0 players"));
    }
    // The inner block has destroyed the driver by now, so this reset drops what its match left on
    // the shared loop.
    Platform::Loop::Main().Reset();
}

TEST(TestMonoBehaviour, EightBotAgentsFinishTheMatch) {
    Foundation::ServiceLocator::Clear();
    TestMonoBehaviour driver;
    std::string error;
    Platform::Debug::SetStderrSink(false);
    // EXPECT rather than ASSERT, since an early return would leave the process-wide stderr sink
    // off for later tests.
    EXPECT_TRUE(driver.TestGame(&error, 7)) << error;
    Platform::Debug::SetStderrSink(true);
    EXPECT_TRUE(driver.isGameFinished);
    Foundation::ServiceLocator::Clear();
}

}  // namespace
