// `pardavel meta` against the local main server on 127.0.0.1: a fresh folder signs up first,
// a stored sign-in goes straight to the splash; popups that hold the road end --until meta
// with 1; bad options exit 2.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/MetaApp.h"
#include "servers/mainserver/MainServer.h"
#include "ui/MessagePopupTitleAndContentContainer.h"

namespace fs = std::filesystem;

namespace {

// Runs the meta program in process through App::RunMetaApp against a main server that the fixture
// starts for each test, and judges it by its exit code and printed text. The data folder persists
// from one run to the next within a test, so the first run signs up and later ones find the stored
// sign-in. Control changes the server's answers between runs. The derived fixture feeds the
// program a script in place of a person, and the last test needs no server because its arguments
// are refused.
class MetaAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        Servers::MainServer::MainServerOptions options;
        options.testControls = true;
        options.smsOut = "/dev/null";
        server = std::make_unique<Servers::MainServer::MainServer>(options);
        // A failed ASSERT returns from SetUp; GoogleTest then skips the test body but still calls
        // TearDown, with dir still empty.
        ASSERT_TRUE(server->Start()) << server->Error();
        // Only the name is made here, from the steady clock's tick count. The folder is not
        // created, so the first run meets a path that does not exist yet.
        dir = fs::temp_directory_path() /
              ("pv-meta-app-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    }
    void TearDown() override {
        server.reset();
        fs::remove_all(dir);
    }
    // The input is empty and the extra options go last. With --until meta the goal is the main
    // page: the tests read 0 as arrived and 1 as held up on the way.
    int Run(std::vector<std::string> extra, std::string& out) {
        std::vector<std::string> args = {"--main-server", server->BaseUrl(), "--data", dir.string(), "--fast", "--until", "meta"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::istringstream in;
        std::ostringstream o, e;
        const int code = App::RunMetaApp(args, in, o, e);
        // All of the standard output comes before all of the error output, so comparing positions
        // in the text gives the order of events only within one stream.
        out = o.str() + e.str();
        return code;
    }
    // The ASSERT leaves only this helper: after a refused request the failure is recorded, but the
    // calling test carries on.
    void Control(const std::string& route, const std::string& body) {
        httplib::Client c("127.0.0.1", server->Port());
        auto r = c.Post(("/test/" + route).c_str(), body, "application/json");
        ASSERT_TRUE(r && r->status == 200) << route;
    }
    std::unique_ptr<Servers::MainServer::MainServer> server;
    fs::path dir;
};

TEST_F(MetaAppTest, AFreshFolderSignsUpFirstAndAStoredSignInGoesStraightToTheMainPage) {
    std::string out;
    ASSERT_EQ(Run({"--phone", "09127650001"}, out), 0) << out;
    const auto signup = out.find("scene: SignupSigninFlow");
    const auto splash = out.find("scene: Splash");
    ASSERT_NE(signup, std::string::npos) << out;
    ASSERT_NE(splash, std::string::npos) << out;
    EXPECT_LT(signup, splash);
    EXPECT_NE(out.find("task: GetCohortData: completed"), std::string::npos) << out;
    EXPECT_NE(out.find("scene: Meta"), std::string::npos) << out;

    const fs::path log = dir / "platform.log";
    // No phone is passed this time, so getting past sign-up depends on the sign-in that the first
    // run left in dir.
    ASSERT_EQ(Run({"--platform-log", log.string()}, out), 0) << out;
    EXPECT_EQ(out.find("scene: SignupSigninFlow"), std::string::npos) << out;
    // Every vendor call as one JSON object a line: the splash's microphone request among them.
    std::ifstream lines(log);
    int calls = 0, microphone = 0;
    for (std::string line; std::getline(lines, line);) {
        // The last argument turns parse exceptions off. A malformed line gives a discarded value,
        // which fails is_object, so the test reports the line instead of throwing.
        auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        ++calls;
        // Adds the condition as 0 or 1. The && guards the lookup: on a line without "args",
        // operator[] would insert a null, and value() throws on anything but an object.
        microphone += j.value("call", "") == "RequestUserPermission" && j["args"].value("permission", "") == "android.permission.RECORD_AUDIO";
    }
    EXPECT_GT(calls, 3);
    EXPECT_EQ(microphone, 1);
    EXPECT_NE(out.find("scene: Meta"), std::string::npos) << out;
    // The count spans the server's life, not one run: two runs with two requests each make 4.
    EXPECT_EQ(server->RequestCount("/api/common/configuration/"), 4);  // the flow's and the ad policy's, twice
}

TEST_F(MetaAppTest, AForcedUpdateOrMaintenanceHoldsTheRoad) {
    std::string out;
    // Signing up first lets the runs below start from a stored sign-in, so what stops them is the
    // server's answer.
    ASSERT_EQ(Run({"--phone", "09127650002"}, out), 0) << out;
    Control("config", R"({"minimum_supported_bundle_version": 99})");
    EXPECT_EQ(Run({}, out), 1) << out;
    EXPECT_NE(out.find(MessagePopupTitleAndContentContainer::title_ForceUpdate), std::string::npos) << out;
    EXPECT_EQ(out.find("scene: Splash"), std::string::npos) << out;

    // Settings stay on the server between runs, so each hold is lifted before the next is set. A
    // leftover minimum of 99 could bring up the update popup in place of the maintenance one.
    Control("config", R"({"minimum_supported_bundle_version": 0})");
    Control("maintenance", R"({"on": true})");
    EXPECT_EQ(Run({}, out), 1) << out;
    EXPECT_NE(out.find(MessagePopupTitleAndContentContainer::title_ServerUpdating), std::string::npos) << out;

    Control("maintenance", R"({"on": false})");
    Control("config", R"({"startup_popups": [{"place": "startup", "title": "stop", "message": "closed", "should-halt": true}]})");
    EXPECT_EQ(Run({}, out), 1) << out;
    EXPECT_NE(out.find("popup: Popup_ServerMessage | stop | closed"), std::string::npos) << out;
}

// A script for the person: lines of commands written to a file of the test's folder.
class MetaScriptTest : public MetaAppTest {
protected:
    // Unlike Run it passes no --until, so the script decides how far the run goes. The tests
    // expect 0 when it quits or runs out of lines, 1 for a failed expect and 2 for a bad command.
    int RunScript(const std::string& script, std::string& out, std::vector<std::string> extra = {}) {
        fs::create_directories(dir);
        // The script lies beside the data folder, not in it. TearDown's remove_all does not reach
        // it, hence the removal after the run.
        const fs::path file = dir.parent_path() / (dir.filename().string() + ".script");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the program opens it.
        std::ofstream(file) << script;
        std::vector<std::string> args = {"--main-server", server->BaseUrl(), "--data", dir.string(), "--fast", "--script", file.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::istringstream in;
        std::ostringstream o, e;
        const int code = App::RunMetaApp(args, in, o, e);
        fs::remove(file);
        out = o.str() + e.str();
        return code;
    }
};

TEST_F(MetaScriptTest, APersonSignsUpReachesTheMainPageAndLeavesThroughTheExitPrompt) {
    std::string out;
    // The exit prompt is declined the first time and accepted the second, so both of its buttons
    // are exercised, and the prompt must be able to open again after a refusal.
    const int code = RunScript(
        "# sign-up with the code from the outbox\n"
        "phone 09127650101\n"
        "code\n"
        "avatar 1\n"
        "name Sara\n"
        "accept-rules\n"
        "# the age question over the daily reward, which the main page's popups open over\n"
        "expect بالای 60\n"
        "expect روز اول 20\n"
        "click بله\n"
        "expect گرداننده 20\n"
        "click بدون گرداننده\n"
        "# the seeded mandatory mail, the occasional offer, the text tutorial, then the daily reward; back closes each\n"
        "expect خوش آمدید 20\n"
        "expect بسته ویژه 20\n"
        "back\n"
        "wait 0.5\n"
        "back\n"
        "wait 0.5\n"
        "back\n"
        "wait 0.5\n"
        "back\n"
        "wait 0.5\n"
        "back\n"
        "expect آیا میخواهید از بازی خارج شوید؟ 20\n"
        "click انصراف\n"
        "wait 0.5\n"
        "back\n"
        "expect آیا میخواهید از بازی خارج شوید؟ 20\n"
        "click خروج\n"
        "expect never-shown 600\n",
        out);
    EXPECT_EQ(code, 0) << out;  // "خروج" quits before the last line can fail
    // What the screen printer shows for each screen on the way.
    const std::vector<std::string> lines = {
        "scene: SignupSigninFlow",
        "  input SignupSigninFlow/StepOne/PhoneNumberInputField \"\"",
        "scene: Meta\npage: HOME\n",
        "status: Sara | coins 1000 | gems 0",
        "  text MetaHUD/CoinButton/CoinCount \"1000\"",  // the HUD over the main page
        "  button State_Main/PlayButton/RandomMatchmakingEntry/",  // the entry's presentation
        " (disabled)\n",  // the play button's first three seconds
        "  text Canvas/Popup_AgeConsent/Content/Question \"آیا بالای ۱۸ سال سن دارید؟\"",
        "  button Canvas/Popup_AgeConsent/Content/FirstButton [بله]",
        " Popup_AgeConsent Popup_SpecialOffer Popup_DailyReward\n",  // the age question over the offer and the daily reward
        "popups: Popup_Message",
        "  button Canvas/Popup_Message/Content/Buttons/ConfirmButton [انصراف]",
        "  button Canvas/Popup_Message/Content/Buttons/CancelButton [خروج]",
        "click: خروج",
    };
    // Each string is searched for in the whole output, so this proves presence, not order. A
    // newline inside a string ties it to the end of a line or to the line that follows.
    for (const auto& line : lines) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_EQ(out.find("expected text not shown"), std::string::npos) << out;
}

TEST_F(MetaScriptTest, APracticeMatchAgainstBotsThenTheMainPageAgain) {
    std::string out;
    ASSERT_EQ(Run({"--phone", "09127650102"}, out), 0) << out;
    ::setenv("PARDAVEL_PROGRAM", (std::string(PARDAVEL_BINARY_DIR) + "/pardavel").c_str(), 1);
    const int code = RunScript("wait 1\noffline --rules nightday --players 6 --seed 7\nwait 1\nquit\n", out);
    ::unsetenv("PARDAVEL_PROGRAM");
    // Checked only after the variable is unset: a failing ASSERT leaves the test at once and would
    // otherwise keep it set for later tests in the process.
    ASSERT_EQ(code, 0) << out;
    const auto practice = out.find("offline: a practice match against bots");
    const auto ended = out.find("offline: the match ended (0)");
    ASSERT_NE(practice, std::string::npos) << out;
    ASSERT_NE(ended, std::string::npos) << out;
    // Searching from the practice line ignores any earlier "result". The next search starts at the
    // match's end for the same reason, since the main page was already shown before the match.
    EXPECT_NE(out.find("result", practice), std::string::npos) << out;  // the transcript's end
    EXPECT_NE(out.find("scene: Meta", ended), std::string::npos) << out;
    std::string bad;
    EXPECT_EQ(RunScript("offline --rules chess\n", bad), 2) << bad;
}

TEST_F(MetaScriptTest, AnUnknownCommandInAScriptExitsTwoAndAFailedExpectOne) {
    std::string out;
    // The quit after the bad line would end the run with 0 if unknown commands were skipped, so 2
    // shows that the script stops there.
    EXPECT_EQ(RunScript("show\nfly away\nquit\n", out), 2) << out;
    EXPECT_NE(out.find("unknown command 'fly away'"), std::string::npos) << out;
    EXPECT_NE(out.find("click PATH|TEXT"), std::string::npos) << out;  // the list of what is allowed
    EXPECT_EQ(RunScript("expect nothing-of-the-kind 1\nquit\n", out), 1) << out;
    EXPECT_NE(out.find("expected text not shown: nothing-of-the-kind"), std::string::npos) << out;
    // There is no quit here: a script that runs out of lines ends with 0 by itself.
    EXPECT_EQ(RunScript("# only a comment\n", out), 0) << out;
}

TEST(MetaApp, BadOptionsExitTwo) {
    // The address on port 1 is well formed, so in the rows that use it the refusal comes from what
    // follows: an unknown option, an unsupported --until value, --player together with --data, a
    // player name that climbs out of its folder, an option without its value, a speed of 0 or a
    // script that cannot be opened.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--main-server", "ftp://x"},
        {"--main-server", "http://127.0.0.1:1", "--unknown"},
        {"--main-server", "http://127.0.0.1:1", "--until", "splash"},
        {"--main-server", "http://127.0.0.1:1", "--player", "a", "--data", "/tmp/x"},
        {"--main-server", "http://127.0.0.1:1", "--player", "../up"},
        {"--main-server", "http://127.0.0.1:1", "--chat-server", "nope"},
        {"--main-server", "http://127.0.0.1:1", "--phone"},
        {"--main-server", "http://127.0.0.1:1", "--speed", "0"},
        {"--main-server", "http://127.0.0.1:1", "--script", "/nonexistent/script"},
    };
    for (const auto& args : cases) {
        std::istringstream in;
        std::ostringstream out, err;
        // The last argument labels a failure. The first row is empty, and calling back() on an
        // empty vector is undefined, hence the check.
        EXPECT_EQ(App::RunMetaApp(args, in, out, err), 2) << (args.empty() ? "" : args.back());
        EXPECT_NE(err.str().find("usage: pardavel meta"), std::string::npos);
    }
}

}  // namespace
