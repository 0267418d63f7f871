/*
 * Runs request tests against a real HTTP server in the same process, with request types whose
 * route, verb and body the test picks. SetUp resets the loop and the stored state, starts the
 * server, and then points the connection at the address the server got; TearDown drops the
 * connection before it stops the server. When an access token is refused, the connection calls the
 * refresher a test has given it, which sends its own request, stores the new token and reports
 * back. The listener counts the token events raised along the way.
 */
#pragma once
// A main-server stand-in on a free port, a fresh data folder, the connection service pointed
// at the stand-in, an event manager, and helpers that tick the main loop while real sockets work.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "foundation/BasicEventManager.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/LocalTimeZone.h"
#include "platform/core/Loop.h"
#include "platform/io/PreferenceStore.h"
#include "server/AccessTokenExpiredEvent.h"
#include "server/GeneralPurposeMainServerRequest.h"
#include "server/UnityServerConnection.h"
#include "servers/mainserver/MainServer.h"

namespace TestSupport {

// Counts the two token events and remembers the last sender.
class TokenEventListener : public Foundation::EventListener {
public:
    void OnEvent(const Foundation::GameEvent& e, const void* sender) override {
        if (e.Is<AccessTokenExpiredEvent>()) ++accessExpired;
        if (e.Is<RefreshTokenExpiredEvent>()) ++refreshExpired;
        // Set for any event, counted or not, and kept just for comparing addresses, so it says
        // nothing about whether the sender still exists.
        lastSender = sender;
    }
    int accessExpired = 0;
    int refreshExpired = 0;
    const void* lastSender = nullptr;
};

// A request whose path, verb and body the test chooses; the reply record is the JSON tree.
class JsonRequest : public GeneralPurposeMainServerRequest<Foundation::JsonNode> {
public:
    // The default "NaN" leaves the connection's base URL in force; any other value sends this one
    // request elsewhere.
    JsonRequest(std::string link, HTTPRequestType type, bool withToken, std::string baseURL = "NaN")
        : GeneralPurposeMainServerRequest(withToken, std::move(baseURL)), link_(std::move(link)), type_(type) {}
    std::string GetLink() override { return link_; }
    HTTPRequestType GetRequestType() override { return type_; }
    void AddParametersToJsonObject(Foundation::JsonObject& body) override {
        // Tests that need no body leave the function empty, and calling an empty one would throw.
        if (body_) body_(body);
    }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override { Succeed(response); }
    std::function<void(Foundation::JsonObject&)> body_;

private:
    std::string link_;
    HTTPRequestType type_;
};

// Asks the stand-in for a new access token with the stored refresh token.
class RefreshTokenRequest : public GeneralPurposeMainServerRequest<std::string> {
public:
    // Sent without the access token, since that token is the one being replaced.
    explicit RefreshTokenRequest(std::string refresh) : GeneralPurposeMainServerRequest(false), refresh_(std::move(refresh)) {}
    std::string GetLink() override { return "/api/player/token/refresh/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    void AddParametersToJsonObject(Foundation::JsonObject& body) override { body.Add("refresh", refresh_); }
    // A reply without the key yields an empty string, which the refresher below reports as a
    // failed refresh.
    void ManageSucceedResponse(const Foundation::JsonNode& response) override { Succeed(response.GetString("access")); }

protected:
    // Keeps the raw reply out of the log, because it carries tokens.
    bool IsReplySensitive() const override { return true; }

private:
    std::string refresh_;
};

class TestRefresher : public IAccessTokenRefresher {
public:
    void RefreshAccessToken(std::function<void(bool)> done) override {
        ++calls;
        // The refresh token is read at the time of the call, so a test may set it after handing
        // the refresher to the connection. The request outlives this local pointer until its
        // outcome arrives.
        auto request = std::make_shared<RefreshTokenRequest>(refreshToken);
        request->SendRequest(
            [done](const std::string& access) {
                // Stored before done runs, because done lets the waiting requests go out again and
                // they must pick up the new token.
                UnityServerConnection::StoreAccessToken(access);
                done(!access.empty());
            },
            [done](const std::string&) { done(false); });
    }
    std::string refreshToken;
    int calls = 0;
};

// Ticks the main loop while real sockets work, until done (bounded against a hang).
inline bool TickLoopUntil(const std::function<bool()>& done, double seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        // Each pass advances the loop by a sixtieth of a second but sleeps about a millisecond, so
        // loop time may run ahead of real time; the bound counts real time.
        Platform::Loop::Main().Tick(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}
// A few more frames, so that a second (wrong) outcome would have had its chance.
inline void SettleLoop(int frames = 20) {
    for (int i = 0; i < frames; ++i) {
        Platform::Loop::Main().Tick(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class MainServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Loop::Main().Reset();
        // The process id and the test name keep test processes running side by side out of each
        // other's folders.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("pv-server-test-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        Platform::SetDataFolder(dataDir_);
        Platform::ResetDefaultStores();
        // A fixed offset of 210 minutes makes the time zone header the same on any machine.
        Platform::LocalTimeZone::Set(Platform::TimeZoneInfo::Fixed("Asia/Tehran", "+0330", std::chrono::minutes(210)));

        // Must come before the connection is set up, as the base URL is asked of the started
        // server. A failed start ends SetUp and the test body is skipped.
        ASSERT_TRUE(server.Start()) << server.Error();
        Foundation::ServiceLocator::Clear();
        connection = std::make_shared<UnityServerConnection>();
        connection->SetBaseURL(server.BaseUrl());
        Foundation::ServiceLocator::Register(connection);
        events = std::make_shared<Foundation::BasicEventManager>();
        Foundation::ServiceLocator::Register(events);
        events->Register(&listener);
    }
    void TearDown() override {
        // The listener is a member of this fixture, so it leaves the event manager before either
        // of them goes away.
        events->UnRegister(&listener);
        Foundation::ServiceLocator::Clear();
        connection.reset();
        server.Stop();
        Platform::LocalTimeZone::UseSystem();
        Platform::ResetDefaultStores();
        std::filesystem::remove_all(dataDir_);
    }

    bool TickUntil(const std::function<bool()>& done, double seconds = 10) { return TickLoopUntil(done, seconds); }
    void Settle(int frames = 20) { SettleLoop(frames); }

    Servers::MainServer::MainServer server;
    std::shared_ptr<UnityServerConnection> connection;
    std::shared_ptr<Foundation::BasicEventManager> events;
    TokenEventListener listener;
    std::filesystem::path dataDir_;
};

}  // namespace TestSupport
