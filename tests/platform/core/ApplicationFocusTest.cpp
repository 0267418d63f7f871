// The pause and focus signal: changes raised on any thread reach the listeners in order at the
// next frame, and the state reads as delivered.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/ApplicationFocus.h"
#include "platform/core/Loop.h"

namespace {

using Platform::ApplicationFocus;

// Raises changes from a second thread and checks that listeners and state see them only at the
// next Tick.
TEST(ApplicationFocus, ChangesReachTheListenersInOrderAtTheNextFrame) {
    auto& loop = Platform::Loop::Main();
    loop.Reset();
    std::vector<std::string> heard;
    const int pause = ApplicationFocus::AddPauseListener([&](bool p) { heard.push_back(p ? "paused" : "resumed"); });
    const int focus = ApplicationFocus::AddFocusListener([&](bool f) {
        heard.push_back(f ? "focus" : "no focus");
        // Read inside the listener, to show that the state has already changed when the listener
        // is called.
        heard.push_back(std::string("reads ") + (ApplicationFocus::HasFocus() ? "focused" : "unfocused"));
    });
    EXPECT_TRUE(ApplicationFocus::HasFocus());
    EXPECT_FALSE(ApplicationFocus::IsPaused());

    std::thread device([] {
        ApplicationFocus::RaiseFocus(false);
        ApplicationFocus::RaisePause(true);
    });
    // Both changes are queued before the checks below, so the result does not depend on thread
    // timing.
    device.join();
    EXPECT_TRUE(heard.empty()) << "nothing before the frame";
    EXPECT_TRUE(ApplicationFocus::HasFocus());
    loop.Tick(0.01);
    // The order is that of raising: focus comes first although the pause listener was added first.
    EXPECT_EQ(heard, (std::vector<std::string>{"no focus", "reads unfocused", "paused"}));
    EXPECT_TRUE(ApplicationFocus::IsPaused());

    ApplicationFocus::RemoveListener(pause);
    ApplicationFocus::RaisePause(false);
    ApplicationFocus::RaiseFocus(true);
    loop.Tick(0.01);
    EXPECT_EQ(heard.back(), "reads focused");
    // Three entries from the first frame plus "focus" and "reads focused".
    EXPECT_EQ(heard.size(), 5u) << "the removed pause listener heard nothing";
    // The state follows even with no pause listener left.
    EXPECT_FALSE(ApplicationFocus::IsPaused());

    ApplicationFocus::RaiseFocus(false);
    loop.Reset();
    loop.Tick(0.01);
    EXPECT_TRUE(ApplicationFocus::HasFocus()) << "a reset forgets what was raised";
    EXPECT_EQ(heard.size(), 5u);
    // The listener refers to locals of this test, so it must not outlive them.
    ApplicationFocus::RemoveListener(focus);
}

}  // namespace
