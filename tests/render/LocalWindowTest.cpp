// The whole game in one window under the test's own Xvfb: scripts/play-local --window signs a
// person up with the outbox code, the play button is pressed by a real pointer click where it
// is drawn, and the same window goes on into the random match with bot clients, the person's
// seat answering its prompts through the match screen, to the match's end and back to the main
// page with the reward in the wallet. The test reads the printed widget trees, not pixels.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "XvfbSupport.h"

namespace {

using namespace RenderTest;
namespace fs = std::filesystem;

TEST(LocalWindowTest, SignUpAndPlayARandomMatchOnTheScreenInOneWindow)
{
    Xvfb x;
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start (scripts/setup installs it)";
    setenv("DISPLAY", x.display.c_str(), 1);  // for xdotool
    const fs::path dir = fs::path(PARDAVEL_BINARY_DIR) / "local-window-test" / std::to_string(::getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "script.txt";
    std::ofstream(script) << "phone 09127654001\ncode\navatar 1\nname Sara\naccept-rules\n"
                             "expect بالای 600\n"
                             "click Canvas/Popup_AgeConsent/Content/FirstButton\n"
                             "click Canvas/Popup_CheckTutorials/Content/SecondButton\n"
                             "click Canvas/Popup_Tutorial/Content/CloseButton\n"
                             "click Canvas/Popup_DailyReward/Background\n"
                             // the seeded mandatory mail and the occasional offer; back closes each
                             "expect خوش آمدید 20\nexpect بسته ویژه 20\nback\nwait 0.5\nback\nwait 0.5\n"
                             "wait 2\nshow\n"
                             "where State_Main/PlayButton/RandomMatchmakingEntry/Free/Button\n"
                             "click Canvas/Popup_StepGuide/Content/CloseButton\n"
                             "expect-scene Gameplay 3000\n"
                             "expect-scene Meta 20000\nwait 5\nshow\nquit\n";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string command = "DISPLAY='" + x.display + "' SDL_VIDEODRIVER=x11 PARDAVEL_BUILD='" + PARDAVEL_BINARY_DIR +
                                "' PARDAVEL_DATA_DIR='" + (dir / "data").string() + "' exec bash '" + PARDAVEL_SOURCE_DIR +
                                "/scripts/play-local' --window --fresh --speed 60 --players 5 -- --fast --person auto --script '" +
                                script.string() + "' 2>&1 </dev/null";
    const pid_t pid = Spawn({"bash", "-c", command}, fds[1]);
    close(fds[1]);
    ASSERT_GT(pid, 0);

    // The play button is clicked by the pointer where the program says it is drawn.
    std::string out, buffered, line, window;
    const auto deadline = Clock::now() + std::chrono::seconds(200);
    bool clicked = false;
    while (ReadLine(fds[0], buffered, line, deadline)) {
        out += line + "\n";
        std::smatch m;
        if (std::regex_search(line, m, std::regex(R"(^window: \d+x\d+ \(id (\d+)\))"))) window = m[1];
        if (!clicked && std::regex_search(line, m, std::regex(R"(^where: (\S+) (\d+) (\d+)$)"))) {
            ASSERT_FALSE(window.empty()) << out;
            clicked = true;
            EXPECT_EQ(Wait(Spawn({"xdotool", "mousemove", "--window", window, m[2], m[3], "click", "1"})), 0);
        }
    }
    close(fds[0]);
    // Only against a hang: play-local stops what it started when it is told to end.
    if (Clock::now() >= deadline) kill(pid, SIGTERM);
    const int status = Wait(pid);
    ASSERT_EQ(status, 0) << out;

    EXPECT_NE(out.find("scene: SignupSigninFlow"), std::string::npos) << out;
    ASSERT_TRUE(clicked) << out;
    // The window's own click (not a command's) pressed the button.
    EXPECT_NE(out.find("\nclick: State_Main/PlayButton/RandomMatchmakingEntry/Free/Button\n"), std::string::npos) << out;
    const size_t seat = out.find("played through the match screen");
    ASSERT_NE(seat, std::string::npos) << out;
    EXPECT_NE(out.find("scene: Gameplay", seat), std::string::npos) << out;
    EXPECT_NE(out.find("\nperson: ", seat), std::string::npos) << out;  // prompts answered on the screen
    // The match to its end, and back on the main page of the same window with its reward.
    const size_t result = out.find("match: result: ", seat);
    ASSERT_NE(result, std::string::npos) << out;
    const size_t back = out.find("scene: Meta", result);
    ASSERT_NE(back, std::string::npos) << out;
    const bool lost = out.find("status: Sara | coins 1010 | gems 0", back) != std::string::npos;
    const bool won = out.find("status: Sara | coins 1040 | gems 1", back) != std::string::npos;
    EXPECT_TRUE(lost || won) << out;
    // One window for the whole run.
    EXPECT_EQ(out.find("window: ", out.find("window: ") + 1), std::string::npos) << out;
    fs::remove_all(dir);
}

}  // namespace
