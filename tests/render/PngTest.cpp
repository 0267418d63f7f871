// Frames drawn offscreen and written as PNG: deterministic, not blank, safe on bad image bytes.
#include <cstdlib>
#include <unistd.h>
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "RenderTestSupport.h"
#include "platform/render/DisplayList.h"
#include "platform/render/Fonts.h"
#include "platform/render/Rasteriser.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// The program locks its data folder: each test process gives the programs it runs a folder of
// its own, not the machine's default one that other processes may hold.
const bool kOwnDataFolder = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("pv-render-data-" + std::to_string(::getpid()));
    // The final 0 keeps a folder that is already set in the environment, so whoever starts the
    // tests can still choose one. The initialiser runs before the tests do, and programs started
    // later inherit the variable.
    return ::setenv("PARDAVEL_DATA_DIR", dir.c_str(), 0) == 0;
}();


using namespace Platform::Render;
using namespace Platform::Ui;
namespace fs = std::filesystem;
using namespace RenderTest;

// Binary mode keeps the bytes as they are on disk. A missing file gives an empty string, so two
// missing files would compare equal; the caller below has already decoded the picture by then.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the program through the shell and returns its exit status, or -1 when the pipe cannot be
// opened or the program did not exit normally, for example when a signal ended it. The shell
// splits args at spaces, so a path in it must not contain any. Error messages land in out together
// with normal output.
int RunProgram(const std::string& args, std::string* out = nullptr, bool noDisplay = false)
{
    const std::string command = std::string(noDisplay ? "env -u DISPLAY " : "") + PARDAVEL_PROGRAM + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    std::string text;
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    // The output is read to its end before this wait; a program still writing into a full pipe
    // would otherwise never finish.
    const int status = pclose(pipe);
    if (out) *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two separate processes get identical arguments and their files are compared byte for byte, so
// nothing left in memory by the first run can help the second. The cases pick the moment both by
// step number and by time.
TEST(PngTest, ShotWritesTheSameNonBlankPictureForTheSameSeedAndStep)
{
    const fs::path dir = TempDir("shot");
    struct Case {
        const char* rules;
        int players;
        const char* where;
        const char* person;
    } cases[] = {{"policy", 7, "--step 12", "auto"}, {"nightday", 8, "--at 40", "auto"}, {"nightday", 6, "--at 90", "idle"}};
    for (const auto& c : cases) {
        std::vector<std::string> bytes;
        for (int run = 0; run < 2; ++run) {
            // The two nightday cases share the names nightday0.png and nightday1.png. That works
            // because the bytes are held in memory and compared before the next case overwrites
            // the files.
            const fs::path file = dir / (std::string(c.rules) + std::to_string(run) + ".png");
            std::string output;
            const std::string args = std::string("shot --rules ") + c.rules + " --players " +
                                     std::to_string(c.players) + " --seed 5 --person " + c.person + " " + c.where +
                                     " --size 360x640 --out " + file.string();
            ASSERT_EQ(RunProgram(args, &output), 0) << output;
            const Pixels p = ReadPng(file);
            ASSERT_EQ(p.w, 360) << c.rules;
            ASSERT_EQ(p.h, 640);
            // A set keeps one entry per distinct colour, so a frame of one flat colour, or of two,
            // fails the check below.
            std::set<uint32_t> colours(p.rgb.begin(), p.rgb.end());
            EXPECT_GT(colours.size(), 2u) << "not blank";
            bytes.push_back(ReadAll(file));
        }
        EXPECT_EQ(bytes[0], bytes[1]) << c.rules;
    }
    std::string output;
    // Both calls are refused with status 2: the first names neither a step nor a time, the second
    // asks for 4 players, one below the fewest the screen seats.
    EXPECT_EQ(RunProgram("shot --rules policy --players 7 --seed 5 --out " + (dir / "x.png").string(), &output), 2) << output;
    EXPECT_EQ(RunProgram("shot --rules policy --players 4 --seed 5 --step 1 --out " + (dir / "x.png").string(), &output),
              2)
        << output;
}

TEST(PngTest, WhatCannotRunSaysSo)
{
    // Pairs a command line with a piece of the message it must print. The status must be 2 as
    // well, so a crash or a refusal for another reason does not pass.
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        // The screen seats 5 to 10; night-and-day's 11 and 12 are bots' only.
        {"offline --person window --sim --rules nightday --players 11", "6 to 10"},
        {"shot --rules nightday --players 12 --person idle --step 1 --out x.png", "6 to 10"},
        {"shot --person window --step 1 --out x.png", "--person takes auto, idle or late"},
        {"offline --window --size 10x10", "--size takes"},
    };
    for (const auto& c : cases) {
        std::string output;
        EXPECT_EQ(RunProgram(c.args, &output), 2) << c.args;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.args << ": " << output;
    }
    // Without a display the window names the headless command.
    std::string output;
    // The last argument removes DISPLAY from the child's environment alone; this process keeps its
    // own.
    EXPECT_EQ(RunProgram("offline --window --sim --rules policy --players 7", &output, true), 2);
    EXPECT_NE(output.find("pardavel shot"), std::string::npos) << output;
}

TEST(PngTest, ShotListsSeatZerosSteps)
{
    std::string output;
    ASSERT_EQ(RunProgram("shot --rules nightday --players 8 --seed 5 --list", &output), 0);
    // The space after the number matters: without it "step 10" would satisfy the search too.
    EXPECT_NE(output.find("step 1 "), std::string::npos) << output.substr(0, 400);
    EXPECT_NE(output.find("roles are dealt"), std::string::npos);
}

// A PNG whose chunks are intact but whose pixel data is not a zlib stream.
std::vector<uint8_t> UndecodablePng()
{
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Appends one chunk: length, type, data, checksum. Both numbers go out highest byte first, so
    // the 13 data bytes of IHDR give the length bytes 0, 0, 0, 13.
    auto chunk = [&](const char* type, std::vector<uint8_t> data) {
        const uint32_t n = static_cast<uint32_t>(data.size());
        for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<uint8_t>(n >> s));
        // Takes the four letters of the type without the terminating zero. The checksum covers
        // type and data but not the length, which is why body is built separately.
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        png.insert(png.end(), body.begin(), body.end());
        const uint32_t crc = static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
        for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<uint8_t>(crc >> s));
    };
    chunk("IHDR", {0, 0, 0, 4, 0, 0, 0, 4, 8, 2, 0, 0, 0});
    // The checksum is computed from these very bytes, so the chunk itself is valid and the failure
    // comes when the data is unpacked.
    chunk("IDAT", {0xde, 0xad, 0xbe, 0xef, 0x01, 0x02});
    chunk("IEND", {});
    return png;
}

// Draws one list three times over two targets, with a line of text and an undecodable image in it,
// then checks equality, the error count and a few known places in the frame.
TEST(PngTest, FramesAreDeterministicAndBadImageBytesDrawTheStandIn)
{
    Fonts* fonts = Fonts::Shared();
    ASSERT_TRUE(fonts);
    auto root = std::make_unique<Widget>("Canvas");
    root->Rect().sizeDelta = {1080, 1920};
    auto& line = root->Add<Text>("Line", "گرداننده: شب فرا رسیده است");
    line.Rect().sizeDelta = {900, 120};
    line.Rect().anchoredPosition = {0, 600};
    line.rightToLeft = true;
    line.alignment = TextAnchor::MiddleRight;
    auto& avatar = root->Add<Image>("Avatar");
    avatar.Rect().sizeDelta = {300, 300};
    const auto bytes = UndecodablePng();
    avatar.texture = Texture2D::LoadImage(bytes);
    ASSERT_TRUE(avatar.texture) << "the header check accepts it; only decoding finds the fault";

    // Must exist before the first draw, since decoding, and with it the error line, happens while
    // drawing and not in LoadImage.
    Platform::LogCapture log;
    const DisplayList list = CollectDisplayList({root.get()});
    OffscreenTarget a(540, 960, fonts), b(540, 960, fonts);
    ASSERT_TRUE(a.Ok() && b.Ok());
    a.Draw(list);
    // The second draw replaces the first in a, so the frame read from a was made with whatever the
    // first draw left cached. It also gives the decode error a chance to be logged again.
    a.Draw(list);
    b.Draw(list);
    const Pixels pa = Read(a.Surface()), pb = Read(b.Surface());
    EXPECT_EQ(pa.rgb, pb.rgb) << "the same list gives the same pixels, warm cache or cold";

    size_t decodeErrors = 0;
    for (const auto& l : log.Lines()) decodeErrors += l.text.find("cannot decode the image") != std::string::npos;
    EXPECT_EQ(decodeErrors, 1u) << "logged once, not every frame";
    // A spot outside both widgets. The canvas is halved on the target, so the avatar covers x 195
    // to 345 and y 405 to 555, and the text box x 45 to 495 and y 150 to 210.
    const uint32_t background = pa.At(5, 900);
    EXPECT_NE(pa.At(270, 480), background) << "the stand-in fills the avatar's box";

    // The text's box (centre at 540, 360 canvas -> 270, 180 pixels) has ink in it.
    int ink = 0;
    // Counts the pixels in a band inside the text box's height that differ from the background.
    // The limit asks for real glyph coverage without depending on exact letter shapes.
    for (int y = 160; y < 200; ++y)
        for (int x = 60; x < 500; ++x) ink += pa.At(x, y) != background;
    EXPECT_GT(ink, 100);
}

}  // namespace
