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

class MetaAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        Servers::MainServer::MainServerOptions options;
        options.testControls = true;
        options.smsOut = "/dev/null";
        server = std::make_unique<Servers::MainServer::MainServer>(options);
        ASSERT_TRUE(server->Start()) << server->Error();
        dir = fs::temp_directory_path() /
              ("pv-meta-app-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    }
    void TearDown() override {
        server.reset();
        fs::remove_all(dir);
    }
    int Run(std::vector<std::string> extra, std::string& out) {
        std::vector<std::string> args = {"--main-server", server->BaseUrl(), "--data", dir.string(), "--fast", "--until", "meta"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::istringstream in;
        std::ostringstream o, e;
        const int code = App::RunMetaApp(args, in, o, e);
        out = o.str() + e.str();
        return code;
    }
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
    ASSERT_EQ(Run({"--platform-log", log.string()}, out), 0) << out;
    EXPECT_EQ(out.find("scene: SignupSigninFlow"), std::string::npos) << out;
    // Every vendor call as one JSON object a line: the splash's microphone request among them.
    std::ifstream lines(log);
    int calls = 0, microphone = 0;
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        ++calls;
        microphone += j.value("call", "") == "RequestUserPermission" && j["args"].value("permission", "") == "android.permission.RECORD_AUDIO";
    }
    EXPECT_GT(calls, 3);
    EXPECT_EQ(microphone, 1);
    EXPECT_NE(out.find("scene: Meta"), std::string::npos) << out;
    EXPECT_EQ(server->RequestCount("/api/common/configuration/"), 4);  // the flow's and the ad policy's, twice
}

TEST_F(MetaAppTest, AForcedUpdateOrMaintenanceHoldsTheRoad) {
    std::string out;
    ASSERT_EQ(Run({"--phone", "09127650002"}, out), 0) << out;
    Control("config", R"({"minimum_supported_bundle_version": 99})");
    EXPECT_EQ(Run({}, out), 1) << out;
    EXPECT_NE(out.find(MessagePopupTitleAndContentContainer::title_ForceUpdate), std::string::npos) << out;
    EXPECT_EQ(out.find("scene: Splash"), std::string::npos) << out;

    Control("config", R"({"minimum_supported_bundle_version": 0})");
    Control("maintenance", R"({"on": true})");
    EXPECT_EQ(Run({}, out), 1) << out;
    EXPECT_NE(out.find(MessagePopupTitleAndContentContainer::title_ServerUpdating), std::string::npos) << out;

    Control("maintenance", R"({"on": false})");
    Control("config", R"({"startup_popups": [{"place": "startup", "title": "stop", "message": "closed", "should-halt": true}]})");
    EXPECT_EQ(Run({}, out), 1) << out;
    EXPECT_NE(out.find("popup: Popup_ServerMessage | stop | closed"), std::string::npos) << out;
}

TEST(MetaApp, BadOptionsExitTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--main-server", "ftp://x"},
        {"--main-server", "http://127.0.0.1:1", "--unknown"},
        {"--main-server", "http://127.0.0.1:1", "--until", "splash"},
        {"--main-server", "http://127.0.0.1:1", "--player", "a", "--data", "/tmp/x"},
        {"--main-server", "http://127.0.0.1:1", "--player", "../up"},
        {"--main-server", "http://127.0.0.1:1", "--chat-server", "nope"},
        {"--main-server", "http://127.0.0.1:1", "--phone"},
    };
    for (const auto& args : cases) {
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(App::RunMetaApp(args, in, out, err), 2) << (args.empty() ? "" : args.back());
        EXPECT_NE(err.str().find("usage: pardavel meta"), std::string::npos);
    }
}

}  // namespace
