// The window under this test's own Xvfb: a click where a button is drawn reaches it, the F12
// picture is the frame on screen pixel for pixel, and the program's window closes cleanly.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "XvfbSupport.h"
#include "platform/render/DisplayList.h"
#include "platform/render/Fonts.h"
#include "platform/render/Window.h"
#include "platform/core/Input.h"
#include "platform/core/Loop.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

extern char** environ;

namespace {

// The program locks its data folder: each test process gives the programs it runs a folder of
// its own, not the machine's default one that other processes may hold.
const bool kOwnDataFolder = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("pv-render-data-" + std::to_string(::getpid()));
    // A folder already set in the environment stays, because the last argument is 0.
    return ::setenv("PARDAVEL_DATA_DIR", dir.c_str(), 0) == 0;
}();


using namespace Platform::Render;
using namespace Platform::Ui;
namespace fs = std::filesystem;
using namespace RenderTest;

// The window lives in this process while xdotool sends it real pointer and key events through the
// X server. Nothing reaches the widgets until the test itself calls HandleEvents, so an input is
// followed by a loop that pumps events until its effect shows or the time runs out.
TEST(RenderWindowTest, InputReachesTheTreeAndF12EqualsTheScreen)
{
    Xvfb x;
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start (scripts/setup installs it)";
    // Set before the window opens, since SDL reads both variables when it starts its video driver.
    // The xdotool and xwd processes find the server through DISPLAY too.
    setenv("DISPLAY", x.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    Fonts* fonts = Fonts::Shared();
    ASSERT_TRUE(fonts);
    std::string error;
    auto window = Platform::Render::Window::Open(540, 960, "Pardavel test", fonts, &error);
    ASSERT_TRUE(window) << error;

    // A table of seats with select buttons, and a label that must not swallow the click.
    auto root = std::make_unique<Widget>("Canvas");
    root->Rect().sizeDelta = {1080, 1920};
    auto& seats = root->Add("Seats");
    seats.Rect().Stretch();
    std::vector<std::string> clicked;
    for (int i = 0; i < 6; ++i) {
        auto& seat = seats.Add<Image>("Seat" + std::to_string(i), "SeatFrame");
        seat.Rect().sizeDelta = {300, 300};
        // Two columns and three rows; i / 2 is a whole-number division. Seat 3 gets x 250 and y
        // 500 - 400 * 1 = 100, measured from the middle of the canvas with y upwards.
        seat.Rect().anchoredPosition = {i % 2 ? 250.0f : -250.0f, 500.0f - 400.0f * (i / 2)};
        auto& select = seat.Add<Button>("SelectButton");
        select.Rect().sizeDelta = {200, 90};
        select.Rect().anchoredPosition = {0, -80};
        // The index is captured by value, as the loop variable is gone when a click arrives.
        select.onClick.AddListener([&clicked, i] { clicked.push_back("seat " + std::to_string(i)); });
        auto& name = seat.Add<Text>("Name", "بازیکن " + std::to_string(i + 1));
        name.peerText = true;
        name.Rect().sizeDelta = {280, 60};
        name.Rect().anchoredPosition = {0, 60};
    }
    // A list to scroll and a box to type into, below the seats.
    auto& list = root->Add<ScrollList>("Chat");
    list.Rect().sizeDelta = {800, 200};
    list.Rect().anchoredPosition = {0, -700};
    list.Content().Rect().sizeDelta = {800, 1000};
    // Anchors and pivot at the top centre make the content hang from the list's upper edge. It is
    // 1000 high in a view of 200, which leaves room to scroll.
    list.Content().Rect().anchorMin = list.Content().Rect().anchorMax = {0.5f, 1};
    list.Content().Rect().pivot = {0.5f, 1};
    list.AddItem<Image>("Line").Rect().Stretch();
    auto& field = root->Add<InputField>("Message");
    field.Rect().sizeDelta = {800, 100};
    field.Rect().anchoredPosition = {0, -880};
    // The list is collected anew from the live tree on request, so it follows scrolling, typing
    // and other changes to the widgets.
    window->collect = [&] { return CollectDisplayList({root.get()}); };
    std::vector<std::string> reported;
    window->onClick = [&](const std::string& path) { reported.push_back(path); };
    const fs::path dir = TempDir("window");
    window->nextShotPath = [&] { return (dir / "f12.png").string(); };
    std::string shot;
    // An empty path means the picture was not written. Storing a word for it ends the wait for the
    // shot at once, and the comparison with the expected path then fails.
    window->onShot = [&](const std::string& path, const std::string&) { shot = path.empty() ? "failed" : path; };
    window->Show(window->collect());

    // Where seat 3's select button is drawn, in window pixels.
    const DrawItem* button = window->collect().First("Canvas/Seats/Seat3/SelectButton");
    ASSERT_TRUE(button);
    auto corners = button->Corners();
    const float scale = 540.0f / 1080.0f;
    // The midpoint of two opposite corners is the centre of the button. Seat 3's button lies at x
    // 540 + 250 = 790 and y 960 - 100 + 80 = 940 on the canvas, which is pixel (395, 470) at half
    // scale.
    const int px = static_cast<int>((corners[0].x + corners[2].x) / 2 * scale);
    const int py = static_cast<int>((corners[0].y + corners[2].y) / 2 * scale);
    const std::string id = std::to_string(window->NativeId());
    ASSERT_NE(id, "0");
    ASSERT_EQ(Wait(Spawn({"xdotool", "mousemove", "--window", id, std::to_string(px), std::to_string(py)})), 0);
    ASSERT_EQ(Wait(Spawn({"xdotool", "click", "1"})), 0);
    // One deadline covers all the waits in this test, not a fresh one for each.
    const auto deadline = Clock::now() + kHang;
    while (reported.empty() && Clock::now() < deadline) {
        ASSERT_TRUE(window->HandleEvents());
        SDL_Delay(5);
    }
    // Comparing whole lists also proves that the press was delivered once and to no other seat.
    EXPECT_EQ(reported, std::vector<std::string>{"Canvas/Seats/Seat3/SelectButton"});
    EXPECT_EQ(clicked, std::vector<std::string>{"seat 3"});

    // Where a widget is drawn, in window pixels.
    auto at = [&](const std::string& path) {
        const DrawItem* item = window->collect().First(path);
        auto c = item->Corners();
        return std::vector<std::string>{std::to_string(static_cast<int>((c[0].x + c[2].x) / 2 * scale)),
                                        std::to_string(static_cast<int>((c[0].y + c[2].y) / 2 * scale))};
    };
    // Handles events and advances the main loop until the condition holds. Each round counts as a
    // thirtieth of a second for the loop, however long it really took. It gives false when the
    // window closes, and asks the condition once more after the deadline.
    auto pumpUntil = [&](const std::function<bool()>& done) {
        while (!done() && Clock::now() < deadline) {
            if (!window->HandleEvents()) return false;
            Platform::Loop::Main().Tick(1.0 / 30);
            SDL_Delay(5);
        }
        return done();
    };
    // The wheel scrolls the list under the pointer.
    // The middle of the list's visible box: the line is clipped to it.
    const auto& clip = *window->collect().First("Canvas/Chat/Content/Line")->clip;
    // The line's own centre would miss: it is 1000 high and hangs from y -600, so its middle is at
    // -1100, below the canvas edge at -960. The middle of the clip is the list's own, y -700, or
    // pixel (270, 830).
    const std::vector<std::string> chat = {std::to_string(static_cast<int>((clip[0] + clip[2]) / 2 * scale)),
                                           std::to_string(static_cast<int>((clip[1] + clip[3]) / 2 * scale))};
    // X reports a turn of the wheel as a button press, and button 5 is downwards.
    ASSERT_EQ(Wait(Spawn({"xdotool", "mousemove", "--window", id, chat[0], chat[1], "click", "5"})), 0);
    EXPECT_TRUE(pumpUntil([&] { return list.NormalizedPosition().y < 1; }));
    // A click focuses the box; typed text and Esc follow.
    int backKeys = 0;
    Platform::Input::AddBackKeyListener([&] { ++backKeys; });
    auto box = at("Canvas/Message");
    ASSERT_EQ(Wait(Spawn({"xdotool", "mousemove", "--window", id, box[0], box[1], "click", "1"})), 0);
    // Click and letters are both sent before the window handles either. They arrive in the order
    // sent, so the box has the focus by the time the first letter is handled.
    ASSERT_EQ(Wait(Spawn({"xdotool", "type", "--delay", "1", "salam"})), 0);
    EXPECT_TRUE(pumpUntil([&] { return field.GetText() == "salam"; })) << field.GetText();
    ASSERT_EQ(Wait(Spawn({"xdotool", "key", "Escape"})), 0);
    EXPECT_TRUE(pumpUntil([&] { return backKeys == 1; }));

    // F12 writes the frame on screen; an X capture of the window is the same picture.
    window->Show(window->collect());
    ASSERT_EQ(Wait(Spawn({"xdotool", "key", "--window", id, "F12"})), 0);
    while (shot.empty() && Clock::now() < deadline) {
        ASSERT_TRUE(window->HandleEvents());
        SDL_Delay(5);
    }
    ASSERT_EQ(shot, (dir / "f12.png").string());
    const std::string xwd = (dir / "capture.xwd").string(), png = (dir / "capture.png").string();
    ASSERT_EQ(Wait(Spawn({"xwd", "-silent", "-id", id, "-out", xwd})), 0);
    // The window dump is turned into a PNG so that both pictures go through the same ReadPng.
    ASSERT_EQ(Wait(Spawn({"/usr/bin/convert", "xwd:" + xwd, "png:" + png})), 0);
    const Pixels screen = ReadPng(png), saved = ReadPng(dir / "f12.png");
    ASSERT_EQ(saved.w, 540);
    ASSERT_EQ(saved.h, 960);
    ASSERT_EQ(screen.w, saved.w);
    ASSERT_EQ(screen.h, saved.h);
    size_t differing = 0;
    // The sizes were found equal above, so one index names the same pixel in both pictures.
    for (size_t i = 0; i < saved.rgb.size(); ++i) differing += saved.rgb[i] != screen.rgb[i];
    EXPECT_EQ(differing, 0u);
    // The callbacks refer to the tree and to other locals declared after the window, which would
    // be destroyed before it. Closing it here keeps that order from mattering.
    window.reset();
    Platform::Loop::Main().Reset();
    // The environment outlives this function, and the X server of this test does not.
    unsetenv("DISPLAY");
}

// Asks the window to close as a window manager would (WM_DELETE_WINDOW).
bool CloseWindow(const std::string& display, unsigned long id)
{
    // Opens a connection of its own, because the window belongs to another process. Gives false
    // when the display cannot be reached.
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = id;
    // The message type says that this is a window manager protocol, and the first data item says
    // which one. Format 32 makes the data be read as longs.
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(d, id, False, NoEventMask, &e) != 0;
    // Waits until the server has taken the event before the connection goes away.
    XSync(d, False);
    XCloseDisplay(d);
    return sent;
}

// Here the window belongs to the real program, and the test follows it through its printed lines:
// the first gives the window id, a later one reports the pause, and the last awaited one the
// closing. Both reading loops share one deadline.
TEST(RenderWindowTest, ProgramWindowPausesAndClosesWithExitZero)
{
    Xvfb x;
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start (scripts/setup installs it)";
    setenv("DISPLAY", x.display.c_str(), 1);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = Spawn({PARDAVEL_PROGRAM, "offline", "--person", "auto", "--window", "--sim", "--pause-at", "30",
                             "--rules", "nightday", "--players", "8", "--seed", "2"},
                            fds[1]);
    // The child holds its own copy of the write end. With this one closed, reading ends when the
    // program does instead of waiting for the deadline.
    close(fds[1]);
    unsetenv("DISPLAY");
    ASSERT_GT(pid, 0);
    std::string buffered, line, first;
    bool paused = false;
    const auto deadline = Clock::now() + kHang;
    while (!paused && ReadLine(fds[0], buffered, line, deadline)) {
        if (first.empty()) first = line;
        // Searching backwards from position 0 can match at the start of the line alone, so this is
        // a "starts with" test.
        paused = line.rfind("paused at t 30.0 s", 0) == 0;
    }
    EXPECT_TRUE(paused) << first;
    const auto at = first.find("(id ");
    ASSERT_NE(at, std::string::npos) << first;
    // Skips the four characters of "(id " and reads digits up to the closing bracket: "(id 123)"
    // gives 123.
    const unsigned long id = std::stoul(first.substr(at + 4));
    EXPECT_TRUE(CloseWindow(x.display, id));
    bool closed = false;
    while (!closed && ReadLine(fds[0], buffered, line, deadline)) closed = line.rfind("window closed", 0) == 0;
    close(fds[0]);
    EXPECT_TRUE(closed);
    // Asking the window to close must count as a normal end, so the exit status has to be 0, not a
    // signal or an error.
    EXPECT_EQ(Wait(pid), 0);
}

}  // namespace
