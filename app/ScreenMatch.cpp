/*
 * Plays an offline match with seat 0 driven through the match screen's widget tree, either
 * headless up to a chosen moment that is saved as a PNG, or live in a window. Both commands parse
 * into the same options, check the seat count, prepare the fonts, set the seed scope and screen
 * size, and only then build the match. After that the command's own loop drives everything: a tick
 * of the shared main loop moves the match and the scripted person's frame hook, seat 0's commands
 * come back through a callback that counts them, and the trees are collected for drawing between
 * ticks. Built without the renderer, both commands still parse their options and then refuse with
 * an error.
 */
#include "app/ScreenMatch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "app/OfflineMatch.h"
#include "app/ScreenPlayer.h"
#include "devtools/MatchTranscript.h"
#include "foundation/ServiceLocator.h"
#include "match/engine/GameModel.h"
#include "match/engine/ICommand.h"
#include "match/screen/MainGamePresenterManager.h"
#include "match/screen/ScreenArtStandIns.h"
#include "net/AIGamePlayManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/UtcClock.h"
#ifdef PARDAVEL_RENDER
#include "platform/render/DisplayList.h"
#include "platform/render/Fonts.h"
#include "platform/render/Rasteriser.h"
#include "platform/render/Window.h"
#endif

namespace App {

namespace {

using BoardGame::Logic::MatchRuleSet;

// One drawn frame advances the simulated clock by this much (--sim and shot).
constexpr double kSimFrame = 0.1;
// Real seconds slept after a drawn frame in the window loop. It paces drawing only; the tick
// length is measured separately.
constexpr double kRealFrame = 1.0 / 30;
// Upper bound in match seconds, not wall time, so that a match that never finishes cannot loop for
// ever: 43200 s, or about 432000 ticks of 0.1 s.
constexpr double kMaxMatchSeconds = 12 * 3600.0;

// Holds the options of both commands. For pauseAt, step and at a negative value means not given,
// because 0 is a valid request for each of them.
struct Options {
    bool policyCard = true;
    int players = 7;
    uint64_t seed = 0;
    // Tells an explicit --seed 0 from no seed at all; only the window command draws a random seed
    // when this is false, while shot then plays seed 0.
    bool seeded = false;
    std::string person = "auto";
    bool window = false;
    int width = 540, height = 960;
    bool sim = false;
    double pauseAt = -1;
    std::string shotsDir;
    // 0 turns timed pictures off, which is why the parser refuses an explicit 0.
    double shotEvery = 0;
    // shot
    int step = -1;
    double at = -1;
    bool list = false;
    std::string out;
};

// Returns the exit code for failure, so a caller can print and leave in one return statement.
int Fail(std::ostream& err, const std::string& message)
{
    err << "pardavel: " << message << "\n";
    return 2;
}

// The whole text must be a number: "1.5" passes, while "1.5s" stops at the s and is refused.
// strtod also accepts "inf" and "nan", hence the finite check, and for an empty text it reports no
// leftover, hence the separate test.
std::optional<double> Seconds(const std::string& text)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(v) || v < 0) return std::nullopt;
    return v;
}

std::optional<long long> Whole(const std::string& text)
{
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a stale value from an
    // earlier call would make a good number look bad.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0) return std::nullopt;
    return v;
}

// Parses the options both commands share and those of one; empty on success, else the error.
std::string Parse(const std::vector<std::string>& args, bool shot, Options& o)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the following word and moves i onto it, so the loop does not read it again as an
        // option. It takes the word whatever it looks like: "--out --list" names a file called
        // --list.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--rules") {
            auto v = value();
            if (!v || (*v != "policy" && *v != "nightday")) return "--rules takes policy or nightday";
            o.policyCard = *v == "policy";
        } else if (a == "--players") {
            auto v = value();
            auto n = v ? Whole(*v) : std::nullopt;
            // A coarse range only. The limits that depend on the rule set are checked once the
            // configuration is loaded.
            if (!n || *n < 1 || *n > 64) return "--players takes a seat count";
            o.players = static_cast<int>(*n);
        } else if (a == "--seed") {
            auto v = value();
            auto n = v ? Whole(*v) : std::nullopt;
            if (!n || *n < 0) return "--seed takes a whole number, 0 or more";
            o.seed = static_cast<uint64_t>(*n);
            o.seeded = true;
        } else if (a == "--person") {
            auto v = value();
            // A shot has no window to click in, so "window" is accepted for offline only.
            const bool ok = v && (*v == "auto" || *v == "idle" || *v == "late" || (!shot && *v == "window"));
            if (!ok) return shot ? "--person takes auto, idle or late" : "--person takes window, auto, idle or late";
            o.person = *v;
        } else if (a == "--size") {
            auto v = value();
            int w = 0, h = 0;
            char tail = 0;
            // The trailing %c catches leftovers: "540x960" converts two items and passes,
            // "540x960px" converts three and is refused.
            if (!v || std::sscanf(v->c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 ||
                h > 8192)
                return "--size takes WIDTHxHEIGHT, e.g. 540x960";
            o.width = w, o.height = h;
        } else if (a == "--window" && !shot) {
            // The shot flag in these conditions keeps the commands' options apart: one that
            // belongs to the other command falls through to the unknown option error.
            o.window = true;
        } else if (a == "--sim" && !shot) {
            o.sim = true;
        } else if (a == "--pause-at" && !shot) {
            auto v = value();
            auto s = v ? Seconds(*v) : std::nullopt;
            if (!s) return "--pause-at takes seconds";
            o.pauseAt = *s;
        } else if (a == "--shots" && !shot) {
            auto v = value();
            if (!v) return "--shots takes a folder";
            o.shotsDir = *v;
        } else if (a == "--shot-every" && !shot) {
            auto v = value();
            auto s = v ? Seconds(*v) : std::nullopt;
            if (!s || *s <= 0) return "--shot-every takes seconds";
            o.shotEvery = *s;
        } else if (a == "--step" && shot) {
            auto v = value();
            auto n = v ? Whole(*v) : std::nullopt;
            if (!n || *n < 0) return "--step takes a step number, 0 or more";
            o.step = static_cast<int>(*n);
        } else if (a == "--at" && shot) {
            auto v = value();
            auto s = v ? Seconds(*v) : std::nullopt;
            if (!s) return "--at takes seconds";
            o.at = *s;
        } else if (a == "--list" && shot) {
            o.list = true;
        } else if (a == "--out" && shot) {
            auto v = value();
            if (!v) return "--out takes a file name";
            o.out = *v;
        } else {
            return "unknown option '" + a + "' for " + (shot ? "shot" : "offline") + " (see --help)";
        }
    }
    return "";
}

// The match with seat 0's steps counted; the owner ticks it.
struct Match {
    // The command callback is installed before Setup, so a command executed during set-up is
    // already counted. The screen is asked for after Setup and may be absent, in which case there
    // is neither a scripted person nor a continue listener.
    Match(const BoardGame::Logic::RulesAssets& assets, const Options& o)
        : manager(assets, o.policyCard ? MatchRuleSet::PolicyCard : MatchRuleSet::NightAndDay, o.players)
    {
        manager.onAgentCommand = [this](int seat, BoardGame::Logic::GameModel&,
                                        const BoardGame::Command::ICommand& command) {
            // The callback is told the seat of each command; only seat 0's make up the step
            // numbers that --step and the listing use.
            if (seat != 0) return;
            ++steps;
            // One command may add no transcript line, one or several. The lines added since this
            // mark are joined, so "a" and "b" become "a / b"; with none added the opcode stands
            // in, so a step never has an empty text.
            const size_t before = transcript.Lines().size();
            transcript.Add(command.ToString());
            std::string line;
            for (size_t i = before; i < transcript.Lines().size(); ++i)
                line += (line.empty() ? "" : " / ") + transcript.Lines()[i];
            if (line.empty()) line = "opcode " + std::to_string(command.GetCommandOpCode());
            lastLine = line;
            if (onStep) onStep(steps, line);
        };
        manager.InitializeApplicationSettings();
        // Seat 0 is played through the match screen: by the window's clicks, or by the
        // scripted person reading the same tree.
        manager.UseScreenForLocalSeat(o.seed);
        manager.Setup();
        if (auto* screen = manager.LocalScreen()) {
            ScreenPlayer::Mode mode = ScreenPlayer::Mode::Auto;
            // With "window" no scripted person is made and the seat waits for the mouse. The
            // default is "auto", so a window opened without --person is played by the script.
            if (o.person != "window" && ScreenPlayer::ParseMode(o.person, mode)) {
                person = std::make_unique<ScreenPlayer>(screen->ScreenManager().Root(), mode, o.seed);
                // The person gets the loop's clock, not the wall clock, so its timing follows the
                // ticks when the match runs faster than real time.
                hook = Platform::Loop::Main().AddFrameHook(
                    [this] { person->Update(Platform::Loop::Main().UnscaledTime()); });
            }
            // The continue button after the end closes the program, as the leave button does.
            screen->ScreenManager().ContinueToResultPopup.onClick.AddListener([this] { continued = true; });
        }
    }
    ~Match()
    {
        // The hook captures this object and uses person, so it must leave the shared loop, which
        // outlives the match, before the members are destroyed. 0 means none was added.
        if (hook) Platform::Loop::Main().RemoveFrameHook(hook);
    }
    // The trees drawn and clicked: the screen's root, then every root of the interface.
    std::vector<const Platform::Ui::Widget*> Roots() const
    {
        std::vector<const Platform::Ui::Widget*> roots;
        if (auto* screen = manager.LocalScreen()) roots.push_back(&screen->ScreenManager().Root());
        // At gives null past the last root, which ends the loop. The list is built anew for each
        // frame, so roots that come or go between frames are picked up.
        for (size_t i = 0; Platform::Ui::Widget* root = Platform::Ui::UiRoot::At(i); ++i) roots.push_back(root);
        return roots;
    }
    // Declared before person on purpose: members are destroyed in reverse order, and person holds
    // a reference into the screen tree that the manager owns.
    EssentialServices::Network::AIGamePlayManager manager;
    std::unique_ptr<ScreenPlayer> person;
    int hook = 0;
    bool continued = false;
    Devtools::MatchTranscript transcript;
    int steps = 0;
    std::string lastLine;
    // Set by the owner after construction, so it is still empty while the constructor runs; the
    // callback tests it before calling.
    std::function<void(int, const std::string&)> onStep;
};

// For example 12.34 seconds and 5 steps give "t 12.3 s   step 5".
std::string StatusLine(double seconds, int steps)
{
    char text[96];
    std::snprintf(text, sizeof text, "t %.1f s   step %d", seconds, steps);
    return text;
}

#ifdef PARDAVEL_RENDER
// Draws the trees as they stand into a target made for this one picture. On failure it prints the
// reason itself and returns false, so the caller only has to choose the exit code.
bool Draw(const Match& match, const std::string& path, int width, int height, const std::string& status,
          std::ostream& err)
{
    using namespace Platform::Render;
    Fonts* fonts = Fonts::Shared();
    if (!fonts) {
        err << "pardavel: the fonts are missing (see the log above; scripts/setup installs them)\n";
        return false;
    }
    OffscreenTarget target(width, height, fonts);
    if (!target.Ok()) {
        err << "pardavel: cannot draw offscreen\n";
        return false;
    }
    DisplayList list = CollectDisplayList(match.Roots());
    list.debugLine = status;
    target.Draw(list);
    std::string error;
    if (!target.SavePng(path, &error)) {
        err << "pardavel: " << error << "\n";
        return false;
    }
    return true;
}

Platform::Render::Fonts* PrepareDrawing() { return PrepareScreenDrawing(); }
#endif

}  // namespace

#ifdef PARDAVEL_RENDER
// Must run before a match is built, since its layouts need the text measurer. Returns null when
// the fonts are missing and leaves that decision to the caller: the window command stops, while
// shot goes on, so --list works without fonts and only drawing fails.
Platform::Render::Fonts* PrepareScreenDrawing()
{
    auto* fonts = Platform::Render::Fonts::Shared();
    if (fonts) Platform::Render::InstallTextMeasurer(*fonts);
    BoardGame::Kovra::Screen::ScreenArtStandIns art;
    // The colours are optional: if the file does not load, none are set and the preparation still
    // counts as done.
    if (art.LoadFile(AssetsFolder("") + "/InGameStaticConfigs.json")) Platform::Render::SetStandInColours(art.Colours());
    return fonts;
}
#endif

// Written by hand apart from the parser, so a changed option, range or default must be changed
// here too. Seats are numbered from 1 for the reader: its seat 1 is seat 0 in the code.
const char* ScreenHelp()
{
    return "  offline --window           draw the match in a window (x11); with it:\n"
           "             --person window|auto|idle|late seat 1 through the screen: you with the mouse, or the\n"
           "                                       scripted person (auto, the default; idle never answers; late\n"
           "                                       answers in the last second)\n"
           "             --size WxH                window size (default 540x960)\n"
           "             --sim                     one simulated frame per drawn frame (deterministic, fast)\n"
           "             --pause-at SECONDS        stop the match there; the window keeps drawing\n"
           "             --shots DIR --shot-every SECONDS   PNGs of the window while it runs\n"
           "             F12 writes a PNG of the frame; Esc is the back key; closing the window ends it\n"
           "  shot       one frame of a seeded match as a PNG, headless, on the simulated clock\n"
           "             --rules policy|nightday --players N --seed S --person auto|idle|late\n"
           "             --step K (the K-th command seat 0 executed) | --at SECONDS, --out FILE.png, --size WxH\n"
           "             --list                    print every step with its transcript line instead\n";
}

// Looks at the raw words before any parsing and checks no values; wrong ones are reported later by
// the parser. A --person as the last word has no value to compare and does not count.
bool WantsScreen(const std::vector<std::string>& args)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const auto& a = args[i];
        if (a == "--window" || a == "--size" || a == "--sim" || a == "--pause-at" || a == "--shots" ||
            a == "--shot-every")
            return true;
        // A person in a window needs the renderer; auto, idle and late play headless.
        if (a == "--person" && i + 1 < args.size() && args[i + 1] == "window") return true;
    }
    return false;
}

// Ticks the match without waiting between frames until the wanted moment, then draws once. Returns
// 0 when the picture is written or the list printed, and 2 for every failure.
int RunShot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options o;
    o.person = "auto";
    if (auto error = Parse(args, true, o); !error.empty()) return Fail(err, error);
#ifndef PARDAVEL_RENDER
    (void)out;
    return Fail(err, "this build has no renderer (configured with PARDAVEL_RENDER=OFF)");
#else
    if (!o.list && o.out.empty()) return Fail(err, "shot needs --out FILE.png (or --list)");
    // Equal answers mean that both were given or neither was; exactly one must be set. With --step
    // 3 alone the two tests are false and true, which passes.
    if (!o.list && (o.step < 0) == (o.at < 0)) return Fail(err, "shot needs one of --step K and --at SECONDS");
    std::string error;
    auto assets = BoardGame::Logic::RulesAssets::Load(AssetsFolder(""), &error);
    if (!assets) return Fail(err, "cannot load the game configuration: " + error);
    if (auto seatError = SeatCountError(*assets, o.policyCard, o.players); !seatError.empty())
        return Fail(err, seatError);
    // Two separate limits apply: the count must suit the loaded rules above, and also the match
    // screen here.
    if (auto seatError = ScreenSeatCountError(o.policyCard, o.players); !seatError.empty()) return Fail(err, seatError);

    // Layouts measure texts as they are drawn from the first frame on.
    PrepareDrawing();
    // Declared before the match, so the scope is in place while the match is built and ends only
    // after it is destroyed.
    MatchScope scope(o.seed);
    Platform::Screen::SetSize(o.width, o.height);
    Match match(*assets, o);
    // Step 0 is the moment before the first tick, so the loop ends at once and the picture shows
    // the match as set up, at 0.0 s.
    bool reached = o.step == 0;
    match.onStep = [&](int step, const std::string& line) {
        if (o.list) {
            char at[32];
            std::snprintf(at, sizeof at, "%.1f", Platform::Loop::Main().UnscaledTime());
            out << "step " << step << " (t " << at << " s): " << line << "\n";
        }
        // Only marks the step; the loop stops after the running tick has ended. If that tick
        // executes more commands of seat 0, the picture and its status line include them and may
        // show a higher step.
        if (step == o.step) reached = true;
    };
    double elapsed = 0;
    auto& loop = Platform::Loop::Main();
    // The frame ends before anything is drawn: drawing never runs inside a routine.
    while (!match.manager.IsFinished() && elapsed < kMaxMatchSeconds) {
        if (!o.list && reached) break;
        double dt = kSimFrame;
        if (!o.list && o.at >= 0) {
            // The tolerance absorbs rounding from adding 0.1 many times, which could otherwise
            // leave a tiny extra tick.
            if (elapsed >= o.at - 1e-9) break;
            // The last tick is shortened to land on the asked time: --at 1.25 takes twelve ticks
            // of 0.1 and one of about 0.05.
            dt = std::min(dt, o.at - elapsed);
        }
        loop.Tick(dt);
        elapsed += dt;
    }
    // A listing runs to the match's end or the time bound; --step, --at and --out have no effect
    // on it.
    if (o.list) return 0;
    // A match that ends before the wanted step is an error, whereas one that ends before --at is
    // drawn in its final state.
    if (o.step > 0 && !reached)
        return Fail(err, "seat 0 executed only " + std::to_string(match.steps) + " steps, not " +
                             std::to_string(o.step));
    if (!Draw(match, o.out, o.width, o.height, StatusLine(elapsed, match.steps), err)) return 2;
    out << "wrote " << o.out << " at " << StatusLine(elapsed, match.steps) << "\n";
    return 0;
#endif
}

// Returns 0 however the window loop ends, whether by closing, leaving or continuing, and 2 when
// the set-up fails.
int RunScreenOffline(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options o;
    if (auto error = Parse(args, false, o); !error.empty()) return Fail(err, error);
#ifndef PARDAVEL_RENDER
    (void)out;
    return Fail(err, "this build has no renderer (configured with PARDAVEL_RENDER=OFF)");
#else
    using namespace Platform::Render;
    if (!o.window && !o.shotsDir.empty() && o.shotEvery <= 0) return Fail(err, "--shots needs --shot-every");
    // Kept below 1000000 so it is short to type; it is printed in the line about the match, from
    // where it can be given back as --seed.
    if (!o.seeded) o.seed = std::random_device{}() % 1000000;
    std::string error;
    auto assets = BoardGame::Logic::RulesAssets::Load(AssetsFolder(""), &error);
    if (!assets) return Fail(err, "cannot load the game configuration: " + error);
    if (auto seatError = SeatCountError(*assets, o.policyCard, o.players); !seatError.empty())
        return Fail(err, seatError);
    if (auto seatError = ScreenSeatCountError(o.policyCard, o.players); !seatError.empty()) return Fail(err, seatError);
    Fonts* fonts = PrepareDrawing();
    if (!fonts) return Fail(err, "the fonts are missing (scripts/setup installs them)");
    if (!o.shotsDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.shotsDir, ec);
        if (ec) return Fail(err, "cannot make " + o.shotsDir + ": " + ec.message());
    }
    auto window = Window::Open(o.width, o.height, "Pardavel", fonts, &error);
    if (!window) return Fail(err, error + " (without a display, pardavel shot draws frames to PNG files)");

    MatchScope scope(o.seed);
    // The aspect formulas of the screen see the window's shape.
    Platform::Screen::SetSize(window->Width(), window->Height());
    out << (o.policyCard ? "policy-card" : "night-and-day") << " match, " << o.players << " seats, seed " << o.seed
        << ", window " << window->Width() << "x" << window->Height() << " (id " << window->NativeId() << ")"
        << std::endl;
    Match match(*assets, o);
    match.onStep = [&](int step, const std::string& line) { out << "step " << step << ": " << line << "\n"; };
    int shotNumber = 0;
    // Timed pictures and F12 share this counter, so they cannot overwrite each other within a run.
    // Each run starts again at frame-0001.png, and without --shots the files go to the current
    // folder.
    auto shotPath = [&] {
        char name[64];
        std::snprintf(name, sizeof name, "frame-%04d.png", ++shotNumber);
        return (o.shotsDir.empty() ? std::filesystem::path(".") : std::filesystem::path(o.shotsDir)) / name;
    };
    window->onClick = [&](const std::string& path) { out << "click: " << path << std::endl; };
    window->collect = [&match] { return CollectDisplayList(match.Roots()); };
    if (match.person) match.person->onClick = [&](const std::string& path) { out << "person: " << path << std::endl; };
    window->nextShotPath = [&] { return shotPath().string(); };
    window->onShot = [&](const std::string& path, const std::string& why) {
        // An empty path signals that the picture failed, and the second argument then carries the
        // reason.
        if (path.empty()) err << "pardavel: F12: " << why << std::endl;
        else out << "F12: wrote " << path << std::endl;
    };

    auto& loop = Platform::Loop::Main();
    // The first timed picture is due after one full interval, not at time 0.
    double elapsed = 0, nextShot = o.shotEvery;
    bool paused = false, reportedEnd = false;
    auto last = std::chrono::steady_clock::now();
    while (true) {
        // Input first, then the frame's tick, then the tree as it stands is drawn.
        if (!window->HandleEvents()) break;
        if (match.manager.PersonLeft()) {
            out << "the player at seat 1 left the match" << std::endl;
            return 0;
        }
        if (match.continued) {
            out << "continued after the end" << std::endl;
            return 0;
        }
        // Decided once per pass, so the pass that reaches the pause still counts as running and
        // can take its timed picture. After a pause or the end the loop keeps handling input and
        // drawing until the window closes or the player leaves.
        const bool running = !paused && !match.manager.IsFinished() && elapsed < kMaxMatchSeconds;
        if (running) {
            double dt = kSimFrame;
            if (!o.sim) {
                const auto now = std::chrono::steady_clock::now();
                // A long stall moves the match by a quarter second at most: after 2 s without a
                // frame it advances 0.25 s instead of jumping over what should have been seen.
                dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, 0.25);
                last = now;
            }
            // Shortens the tick to stop on the pause time: at 4.95 s with --pause-at 5 a frame of
            // 0.1 s becomes 0.05. With --pause-at 0 the first tick is 0 long and the match pauses
            // at once.
            if (o.pauseAt >= 0) dt = std::min(dt, o.pauseAt - elapsed);
            loop.Tick(std::max(dt, 0.0));
            elapsed += std::max(dt, 0.0);
            if (o.pauseAt >= 0 && elapsed >= o.pauseAt - 1e-9) {
                paused = true;
                out << "paused at " << StatusLine(elapsed, match.steps) << std::endl;
            }
        } else if (!reportedEnd && match.manager.IsFinished()) {
            // The finished state lasts for all later passes, so this flag keeps the message to one
            // line.
            reportedEnd = true;
            out << "match over at " << StatusLine(elapsed, match.steps) << std::endl;
        }
        DisplayList list = CollectDisplayList(match.Roots());
        list.debugLine = StatusLine(elapsed, match.steps) + (paused ? "   paused" : "");
        window->Show(list);
        if (o.shotEvery > 0 && running && elapsed >= nextShot) {
            // Counts on from the due time, not from the current one, so late frames do not add up:
            // at an interval of 1 s, a picture taken at 1.02 is followed by one due at 2.
            nextShot += o.shotEvery;
            const std::string path = shotPath().string();
            if (window->SaveFrame(path, &error)) out << "shot: " << path << std::endl;
            else err << "pardavel: " << error << std::endl;
        }
        // With --sim a running match goes as fast as it can be drawn; in real time, or once
        // stopped, the sleep keeps the loop from taking a whole processor core.
        if (!running || !o.sim) std::this_thread::sleep_for(std::chrono::duration<double>(kRealFrame));
        // In real time the old mark must stay, so that the next measured tick includes this
        // frame's drawing and sleep; resetting it here would make the match run slow.
        last = o.sim ? std::chrono::steady_clock::now() : last;
    }
    out << "window closed at " << StatusLine(elapsed, match.steps) << std::endl;
    return 0;
#endif
}

}  // namespace App
