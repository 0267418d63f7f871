/*
 * Runs a real HTTP server inside the test process and builds the client's services around it, so a
 * test exercises both ends. SetUp clears the shared state, starts the server, registers the
 * services and creates a player last, since that takes a running server and signing in writes to
 * the data manager. A test then acts through the client and ticks the loop until the reply has
 * arrived, or goes past the client with Control and Call. TearDown takes the services away before
 * it stops the server and deletes its files.
 */
#pragma once
// The engagement features against the local main server on 127.0.0.1 (with its control
// routes): the popup stack, a data manager, the loading overlay, an event recorder, a signed-in
// test player and helpers for the control routes.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/BasicEventManager.h"
#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/ServiceLocator.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/core/Debug.h"
#include "platform/core/LocalTimeZone.h"
#include "platform/core/Loop.h"
#include "platform/io/PreferenceStore.h"
#include "platform/ui/TweenRunner.h"
#include "platform/ui/Widget.h"
#include "server/UnityServerConnection.h"
#include "servers/mainserver/MainServer.h"
#include "tests/server/MainServerFixture.h"
#include "ui/AudioManager.h"
#include "ui/LoadingOverlay.h"

namespace EngagementTest {

// Every event that passes, by its type's name.
class EventRecorder : public Foundation::EventListener {
public:
    // "Name" or "Name:CustomId" for events that carry a custom id.
    void OnEvent(const Foundation::GameEvent& e, const void*) override {
        std::string name(e.TypeName());
        // A cast across to another interface: it succeeds only for events that also implement the
        // analytics one, and the others keep their bare type name.
        if (auto* c = dynamic_cast<const Features::Global::MicroEvents::ICustomDesignAnalytics*>(&e)) name += ":" + c->CustomId();
        names.push_back(name);
    }
    // By the name's last part: "ReportReason:Insult" counts "Features.Global.MicroEvents.ReportReason:Insult".
    int Count(std::string_view name) const {
        int n = 0;
        // The character before the match must be a dot, so "Reason:Insult" does not count
        // "ReportReason:Insult". The size test comes first and keeps the index of that dot from
        // going below zero. An event with a custom id is counted only when the id is part of the
        // name asked for.
        for (const auto& x : names)
            if (x == name || (x.size() > name.size() && x.compare(x.size() - name.size(), name.size(), name) == 0 &&
                              x[x.size() - name.size() - 1] == '.'))
                ++n;
        return n;
    }
    std::vector<std::string> names;
};

// An id of 0 or an empty text means that the server's reply lacked that field.
struct TestPlayer {
    int64_t id = 0;
    std::string uuid, access;
};

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Loop::Main().Reset();
        Platform::Ui::UiRoot::Clear();
        Foundation::ServiceLocator::Clear();
        // The process id and the test's name keep tests that run side by side from sharing a
        // database.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("pv-engagement-test-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        Platform::SetDataFolder(dataDir_);
        // Comes after the folder is set, so the stores do not go on with data from an earlier one.
        Platform::ResetDefaultStores();
        // Fixed at 210 minutes, which is +03:30, so that days and times do not depend on the
        // machine running the test.
        Platform::LocalTimeZone::Set(Platform::TimeZoneInfo::Fixed("Asia/Tehran", "+0330", std::chrono::minutes(210)));
        capture = std::make_unique<Platform::LogCapture>();

        Servers::MainServer::MainServerOptions o;
        o.testControls = true;
        o.db = DbFile();
        // The client's kept-alive connection would hold the server's stop for the whole timeout.
        o.keepAliveTimeoutSeconds = 1;
        o.readTimeoutSeconds = 1;
        server = std::make_unique<Servers::MainServer::MainServer>(o);
        ASSERT_TRUE(server->Start()) << server->Error();
        connection = std::make_shared<UnityServerConnection>();
        connection->SetBaseURL(server->BaseUrl());
        Foundation::ServiceLocator::Register(connection);
        events = std::make_shared<Foundation::BasicEventManager>();
        Foundation::ServiceLocator::Register(events);
        events->Register(&recorder);
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        overlay = std::make_shared<LoadingOverlay>();
        Foundation::ServiceLocator::Register(overlay);
        Foundation::ServiceLocator::Register(std::make_shared<AudioManager>());
        popups = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = popups.get();
        me = NewPlayer();
        SignIn(me);
    }
    void TearDown() override {
        // The global is a plain pointer to the stack destroyed on the next line.
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
        popups.reset();
        events->UnRegister(&recorder);
        Foundation::ServiceLocator::Clear();
        Platform::Ui::TweenRunner::Main().Reset();
        server->Stop();
        Platform::LocalTimeZone::UseSystem();
        capture.reset();
        Platform::Loop::Main().Reset();
        Platform::Ui::UiRoot::Clear();
        Platform::ResetDefaultStores();
        // Last, because the server's database file lies in this folder and the server must have
        // stopped using it.
        std::filesystem::remove_all(dataDir_);
    }

    std::string DbFile() const { return (dataDir_ / "meta.db").string(); }

    // ---- control routes ----
    nlohmann::json Control(const std::string& name, const nlohmann::json& body) {
        httplib::Client client("127.0.0.1", server->Port());
        auto r = client.Post(Servers::MainServer::ControlPath(name), body.dump(), "application/json");
        // A non-fatal check, as a function that returns a value cannot use the fatal ones. The
        // test goes on with whatever is returned.
        EXPECT_TRUE(r && r->status == 200) << name << ": " << (r ? r->body : "no reply");
        // With exceptions turned off, a body that is not JSON gives a discarded value and does not
        // throw.
        return r ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json();
    }
    // A direct call as a player: {status, body}.
    std::pair<int, nlohmann::json> Call(const std::string& verb, const std::string& path, const TestPlayer& as,
                                        const nlohmann::json& body = nlohmann::json::object(), const std::string& key = "") {
        httplib::Client client("127.0.0.1", server->Port());
        httplib::Headers headers = {{"Authorization", "Bearer " + as.access}};
        if (!key.empty()) headers.emplace("Idempotency-Key", key);
        // Anything but "GET" is sent as a POST, and a GET leaves the body out.
        auto r = verb == "GET" ? client.Get(path, headers) : client.Post(path, headers, body.dump(), "application/json");
        // Status 0 stands for no reply at all, which no HTTP answer can be confused with.
        if (!r) return {0, nullptr};
        return {r->status, nlohmann::json::parse(r->body, nullptr, false)};
    }
    TestPlayer NewPlayer(const std::string& mobile = "") {
        nlohmann::json body = nlohmann::json::object();
        if (!mobile.empty()) body["mobile_number"] = mobile;
        auto j = Control("player", body);
        TestPlayer p;
        // The type of the default decides how the number is read: a plain 0 would read the id as
        // an int and could cut it short.
        p.id = j.value("id", int64_t(0));
        p.uuid = j.value("uuid", "");
        p.access = j["credentials"].value("access", "");
        return p;
    }
    // Can be called again in mid-test to change players. The token and the id must change
    // together, or requests would go out as one player while the client's data names another.
    void SignIn(const TestPlayer& p) {
        me = p;
        UnityServerConnection::StoreAccessToken(p.access);
        data->SetValueForFieldOfType<Foundation::DataFields::ID>(std::to_string(p.id));
    }
    // The match is registered by the players' uuids, not by their numeric ids.
    void RegisterMatch(const std::string& matchId, const std::vector<TestPlayer>& players) {
        nlohmann::json uuids = nlohmann::json::array();
        for (const auto& p : players) uuids.push_back(p.uuid);
        Control("match", {{"match_id", matchId}, {"match_type_id", 1}, {"players", uuids}});
    }

    // Replies come from a real server at no fixed frame, so the wait is for a condition, with a
    // limit in seconds.
    bool TickUntil(const std::function<bool()>& done, double seconds = 10) { return TestSupport::TickLoopUntil(done, seconds); }
    void Settle(int frames = 20) { TestSupport::SettleLoop(frames); }
    template <class T>
    T* Open() const {
        // Finds the first open page that is a T or derives from it, or null when there is none.
        // The stack keeps ownership.
        for (auto* p : popups->OpenPages())
            if (auto* t = dynamic_cast<T*>(p)) return t;
        return nullptr;
    }
    // For tests that must see a page opened once and not twice, which Open cannot tell apart.
    template <class T>
    int OpenCount() const {
        int n = 0;
        for (auto* p : popups->OpenPages())
            if (dynamic_cast<T*>(p)) ++n;
        return n;
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : capture->Lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<Servers::MainServer::MainServer> server;
    std::shared_ptr<UnityServerConnection> connection;
    std::shared_ptr<Foundation::BasicEventManager> events;
    std::shared_ptr<Foundation::DataManager> data;
    std::shared_ptr<LoadingOverlay> overlay;
    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> popups;
    std::unique_ptr<Platform::LogCapture> capture;
    // Registered with events by address, so TearDown unregisters it before the fixture goes.
    EventRecorder recorder;
    TestPlayer me;
    std::filesystem::path dataDir_;
};

}  // namespace EngagementTest
