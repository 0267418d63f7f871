/*
 * Boots the real application inside a test and answers its HTTP requests from a table of scripted
 * routes. Boot adds an installer that swaps the transport of UnityServerConnection for a function
 * that hands requests to the fixture's FakeMainServer, found through the CurrentServer slot.
 * Replies come back through the main loop, so nothing moves until a test advances it with Frames
 * or RunUntil. Register must run before Boot, because Boot refers to the test installer by the
 * name that Register gives it. Much of the state is process-wide, so SetUp and TearDown both reset
 * it.
 */
#pragma once
// The whole application bootstrap on the simulated clock, its main server an in-process
// stand-in whose routes a test scripts (and may hold, to answer later in any order).
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/AppBootstrap.h"
#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/FlagsHolder.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/ServiceLocator.h"
#include "meta/startup/GameStartupFlowHandler.h"
#include "meta/startup/StartupDataFields.h"
#include "meta/startup/StartupPopups.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Loop.h"
#include "platform/core/Scene.h"
#include "platform/core/UtcClock.h"
#include "platform/io/PreferenceStore.h"
#include "platform/vendor/AndroidBridge.h"
#include "platform/vendor/VendorCallLog.h"
#include "server/UnityServerConnection.h"
#include "tests/foundation/TempFolder.h"

namespace AppTest {

namespace Fields = Foundation::DataFields;

// Answers from the exact path; a path with no route gets a 404 with a JSON body, so a forgotten
// route shows up as an ordinary server error.
class FakeMainServer {
public:
    struct Route {
        int status = 200;
        std::string body = "{}";
        bool hold = false;  // kept in `held` until the test answers it
    };
    // Keys have neither host nor query, and a trailing slash counts: "/api/cache/" and
    // "/api/cache" are different routes.
    std::map<std::string, Route> routes;
    // The response is fixed when the request arrives, so changing the route later doesn't alter
    // what a held request will receive.
    struct Held {
        std::string path;
        Platform::HttpCallback done;
        Platform::HttpResponse response;
    };
    std::deque<Held> held;
    // Counts requests on arrival, including unrouted and held ones. Reading a path that was not
    // requested inserts 0, which lets tests compare it with 0 directly.
    std::map<std::string, int> hits;

    static std::string PathOf(const std::string& url) {
        auto scheme = url.find("://");
        auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
        std::string path = slash == std::string::npos ? "/" : url.substr(slash);
        return path.substr(0, path.find('?'));
    }
    void Answer(const Platform::HttpRequest& request, Platform::HttpCallback done) {
        const std::string path = PathOf(request.url);
        ++hits[path];
        Platform::HttpResponse r;
        auto it = routes.find(path);
        if (it == routes.end()) {
            r.status = 404;
            r.body = R"({"code":"not_found","detail":"no route"})";
        } else {
            r.status = it->second.status;
            r.body = it->second.body;
        }
        // Set after both branches, so the built-in 404 and a scripted failure reach the caller in
        // the same form.
        if (r.status >= 400) r.error = Platform::HttpError::Status;
        if (it != routes.end() && it->second.hold) {
            held.push_back({path, done, r});
            return;
        }
        // Posted rather than called here, so the sender's callback doesn't run inside its own send
        // call.
        Platform::Loop::Main().Post([done, r] { done(r); });
    }
    // Answers the held request of that path that came first.
    bool Release(const std::string& path) {
        for (auto i = held.begin(); i != held.end(); ++i)
            if (i->path == path) {
                // Copied and erased before the callback runs: the callback may send another
                // request that is held too, and changing the deque would invalidate the iterator.
                // Unlike Answer, this runs the callback directly in the test's call.
                auto h = *i;
                held.erase(i);
                h.done(h.response);
                return true;
            }
        return false;
    }
};

// The static local gives one slot for the whole program, through which the installer, created by
// name without arguments, reaches the running test's server.
inline FakeMainServer*& CurrentServer() {
    static FakeMainServer* server = nullptr;
    return server;
}

class TestTransportInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override {
        if (auto c = Foundation::ServiceLocator::TryFind<UnityServerConnection>())
            c->SetTransport([](Platform::HttpRequest r, Platform::HttpCallback done) {
                // The slot is read at request time, not captured, so the transport holds no
                // pointer to a fixture. While the slot is null a request gets no reply at all.
                if (CurrentServer()) CurrentServer()->Answer(r, std::move(done));
            });
    }
};

// server_time equals the second at which SetUp starts the simulated clock, 2026-01-01 00:00:00
// UTC, so server and device agree unless a test changes one of them.
inline const char* kConfigReply =
    R"([{"server_time":1767225600,"app_name":"Pardavel","json_config":[{"name":"adnetwork_policy","config":{"policy":"Failover"}}]}])";

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::SetDataFolder(folder.Path());
        Platform::ResetDefaultStores();
        Platform::Loop::Main().Reset();
        Platform::UtcClock::UseSimulated(Platform::UtcClock::TimePoint(std::chrono::seconds(1767225600)));
        Foundation::FlagsHolder::Reset();
        Platform::Vendor::AndroidBridge::Shared().Reset();
        Platform::Vendor::VendorCallLog::Shared().Clear();
        Features::Core::Startup::GameStartupSequentialTaskExecutor::ClearTasks();
        Platform::Debug::SetEnabled(true);
        capture = std::make_unique<Platform::LogCapture>();
        CurrentServer() = &server;
        // These defaults describe a healthy server on which the start-up can reach the main page.
        // A test overrides single routes after SetUp and before the request it wants to affect.
        server.routes["/api/common/configuration/"] = {200, kConfigReply};
        server.routes["/api/common/cohort"] = {
            200, R"({"name":"A","uuid":"u-a","id":1,"json_config":[{"name":"random_match","config":{"random_match_type_name":"simple_6players"}}]})"};
        server.routes["/api/cache/"] = {200, "{}"};
        server.routes["/v1/api/match/items"] = {200, "[]"};
        server.routes["/api/player/wallet/"] = {200, R"({"wallet":[{"currency":{"id":1,"name":"coin"},"amount":120}],"asset":{}})"};
        // The engagement features' start-up fetches.
        server.routes["/api/lucky_wheel/"] = {200, R"({"id":1,"reward_packages":[]})"};
        server.routes["/api/player/lucky_wheel/"] = {200, "[]"};
        server.routes["/api/reward/package/list_with_item/"] = {200, "[]"};
        server.routes["/api/reason/"] = {200, R"({"results":[]})"};
        server.routes["/api/inbox/summary/"] = {200, R"({"public":[],"private":[]})"};
        // The shop's start-up fetches: no packages, no offer, no starter pack.
        server.routes["/api/shop/package/shop/"] = {200, R"({"shop":[],"rotation":{}})"};
        server.routes["/api/shop/configuration/"] = {200, R"({"starter_pack_duration":"7 00:00:00"})"};
        server.routes["/api/shop/package/shop/in-game/"] = {200, "[]"};
        server.routes["/v1/api/shop/package/occasional/"] = {200, "[]"};
        server.routes["/v1/api/shop/package/starter_pack/"] = {404, R"({"code":"not_found","detail":"No starter pack."})"};
        // The cohort task's second step.
        server.routes["/api/match/type/"] = {200, R"([{"id":2,"name":"simple_6players","min_player":6,"max_player":6}])"};
        // The path carries the id that StoreSignIn saves; the two must be changed together.
        server.routes["/api/player/5/"] = {200, R"({"id":5,"mobile_number":"09120000005","cohort":{"name":"A"},"session_number":3})"};
        server.routes["/api/player/signin/mobile/"] = {
            200, R"({"id":5,"mobile_number":"09120000005","credentials":{"access":"a2","refresh":"r2","token":"p2"}})"};
        // The hook holds this fixture's address, so it must not be called once the fixture is
        // gone.
        Platform::Vendor::AndroidBridge::Shared().onQuit = [this] { quit = true; };
    }
    void TearDown() override {
        // Requests keep themselves alive until answered: let those still in flight finish.
        if (CurrentServer()) Frames(1.0);
        Platform::SceneManager::DestroyAll();
        Foundation::ServiceLocator::Clear();
        Platform::Loop::Main().Reset();
        Platform::UtcClock::UseSystem();
        Foundation::FlagsHolder::Reset();
        Features::Core::Startup::GameStartupSequentialTaskExecutor::ClearTasks();
        Platform::Vendor::AndroidBridge::Shared().Reset();
        CurrentServer() = nullptr;
    }
    // Registers everything, then lets the test adjust slots before the manager wakes.
    void Register() {
        App::BootstrapOptions o;
        // The host is not contacted: the transport is replaced and PathOf drops it.
        o.mainServerUrl = "http://main.test";
        o.fast = true;
        App::RegisterApplication(o);
        Foundation::ServiceInstallerRegistry::Register("TestTransport", [] { return std::make_unique<TestTransportInstaller>(); });
    }
    void Boot(bool loadIntro = true) {
        auto settings = App::DefaultSettings();
        // In the pre-layer list, so the fake transport is in place before the services of the
        // layers begin to send.
        settings.preLayerInstallers.push_back("TestTransport");
        settings.switchDebugLogOff = false;  // the tests read the log
        manager = App::StartApplicationManager(settings);
        // With loadIntro false no scene is loaded, and the test starts the flow itself through
        // Handler.
        if (loadIntro) Platform::SceneManager::Load("Intro");
    }
    // A stored sign-in of player 5 before the boot.
    void StoreSignIn() {
        // A separate DataManager writes the values, and the application's own one finds them in
        // the store during the boot. Call this after SetUp, which chooses the data folder.
        Foundation::DataManager d;
        d.SetValueForFieldOfType<Fields::PasswordToken>("p1");
        d.SetValueForFieldOfType<Fields::AccessToken>("a1");
        d.SetValueForFieldOfType<Fields::MobileNumber>("09120000005");
        d.SetValueForFieldOfType<Fields::ID>("5");
        d.SetValueForFieldOfType<Fields::IsUserAuthenticatedProperly>(1);
    }
    void Frames(double seconds) { Platform::Loop::Main().Advance(seconds, 0.05); }
    // Checks before each step, so a condition that already holds costs no time, and once more
    // after the last step. The 30 seconds are simulated, about 600 steps; false means that the
    // time ran out.
    bool RunUntil(const std::function<bool()>& done, double seconds = 30) {
        for (double t = 0; t < seconds; t += 0.05) {
            if (done()) return true;
            Platform::Loop::Main().Advance(0.05, 0.05);
        }
        return done();
    }
    static std::string Scene() { return Platform::SceneManager::ActiveSceneName(); }
    static std::shared_ptr<Foundation::GeneralPurposePopupAndStateManager> Popups() {
        return Foundation::ServiceLocator::TryFind<Foundation::GeneralPurposePopupAndStateManager>();
    }
    // Null covers both a missing popup manager and no popup of that type, so a test can poll this
    // from before the boot is finished. The caller doesn't own the result.
    template <typename T>
    static T* Popup() {
        auto p = Popups();
        return p ? p->GetPopup<T>() : nullptr;
    }
    static std::shared_ptr<Foundation::DataManager> Data() { return Foundation::ServiceLocator::TryFind<Foundation::DataManager>(); }
    static Features::Core::Startup::GameStartupFlowHandler* Handler() {
        // The temporary shared_ptr ends here; the pointer stays valid because the locator holds
        // the service, until TearDown clears it.
        return Foundation::ServiceLocator::TryFind<Features::Core::Startup::GameStartupFlowHandler>().get();
    }

    // Built before SetUp and kept until the fixture dies. A test that calls TearDown and SetUp
    // itself therefore keeps the same folder and the same hit counts.
    FoundationTest::TempFolder folder;
    FakeMainServer server;
    std::unique_ptr<Platform::LogCapture> capture;
    Foundation::ApplicationManager* manager = nullptr;
    bool quit = false;
};

}  // namespace AppTest
