/*
 * Turns logging off and on around a LogCapture to check that plain logs and warnings are dropped
 * while it is off, but errors still get through.
 */
#include "platform/core/Debug.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(Debug, SwitchDropsLogsButNeverErrors) {
    Debug::SetStderrSink(false);
    LogCapture cap;
    Debug::SetEnabled(false);
    Debug::Log("hidden");
    Debug::LogWarning("hidden too");
    Debug::LogError("shown");
    Debug::SetEnabled(true);
    Debug::Log("visible");
    EXPECT_FALSE(cap.Contains("hidden"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "shown"));
    EXPECT_TRUE(cap.Contains(LogLevel::Log, "visible"));
    EXPECT_EQ(cap.Count(LogLevel::Warning), 0u);
    Debug::SetStderrSink(true);
}
