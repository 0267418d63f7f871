// Sign-in plus own-profile round trips per second on the local main server, 32 clients at
// once, against a bare HTTP handler that answers the same bodies in the same run.
#include <benchmark/benchmark.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Debug.h"
#include "servers/mainserver/MainServer.h"

namespace {

// One Run makes 32 * 40 = 1280 round trips, each a sign-in followed by a profile request.
constexpr int Clients = 32;
constexpr int RoundTripsPerClient = 40;

struct Player {
    std::string mobile, password, device, access, profilePath;
};

// Seconds for every client to make its round trips; false when a reply was not 200.
// Each client keeps its newest password and access token in `players`.
double Run(int port, std::vector<Player>& players, bool& allOk) {
    // Shared by all client threads, hence atomic. It only ever goes from true to false, so the
    // order of the writes does not matter.
    std::atomic<bool> ok{true};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (auto& player : players) {
        // Each thread holds a reference to its own vector element, so the tokens need no lock, but
        // the vector must not be resized before the join.
        threads.emplace_back([&ok, port, &p = player] {
            httplib::Client client("127.0.0.1", port);
            // Keep-alive reuses the connection across requests, and no-delay stops small writes
            // from waiting to be merged, so neither cost hides the server's.
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            std::string& password = p.password;
            std::string& access = p.access;
            for (int i = 0; i < RoundTripsPerClient; ++i) {
                auto a = client.Post("/api/player/signin/mobile/",
                                     nlohmann::json{{"mobile_number", p.mobile}, {"password", password},
                                                    {"device_id", p.device}, {"bundle_id", 1}}.dump(),
                                     "application/json");
                // An empty result means that no reply came, so it is tested before the status is
                // read. A failing client stops early while the others carry on.
                if (!a || a->status != 200) {
                    ok = false;
                    return;
                }
                // The server hands out a new password token at each sign-in.
                auto reply = nlohmann::json::parse(a->body, nullptr, false);
                // The parse above does not throw: bad JSON gives a value that is not an object,
                // and the old tokens stay in use. A missing field falls back to the old token in
                // the same way.
                if (reply.is_object() && reply.contains("credentials")) {
                    password = reply["credentials"].value("token", password);
                    access = reply["credentials"].value("access", access);
                }
                auto b = client.Get(p.profilePath, httplib::Headers{{"Authorization", "Bearer " + access}});
                if (!b || b->status != 200) {
                    ok = false;
                    return;
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    allOk = ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_MainServerSignInAndProfile(benchmark::State& state) {
    Platform::Debug::SetEnabled(false);
    Servers::MainServer::MainServerOptions options;
    options.testControls = true;
    options.smsOut = "/dev/null";
    Servers::MainServer::MainServer server(options);
    if (!server.Start()) return state.SkipWithError("main server did not start");
    std::vector<Player> players;
    std::string signinBody, profileBody;
    {
        httplib::Client control("127.0.0.1", server.Port());
        for (int i = 0; i < Clients; ++i) {
            // The tail runs from 1000000 to 1000031, so every client has its own number and all
            // have the same length.
            const std::string mobile = "0912" + std::to_string(1000000 + i);
            auto made = control.Post(Servers::MainServer::ControlPath("player"),
                                     nlohmann::json{{"mobile_number", mobile}, {"device_id", "bench"}}.dump(),
                                     "application/json");
            if (!made || made->status != 200) return state.SkipWithError("no test player");
            auto j = nlohmann::json::parse(made->body);
            players.push_back({mobile, j["credentials"]["token"], "bench", j["credentials"]["access"],
                               "/api/player/" + std::to_string(j["id"].get<int64_t>()) + "/"});
        }
        // A copy, so it still holds the old tokens after the sign-in below. The new ones must go
        // into players.front(), or the timed run would start with outdated ones.
        auto p = players.front();
        auto a = control.Post("/api/player/signin/mobile/",
                              nlohmann::json{{"mobile_number", p.mobile}, {"password", p.password}, {"device_id", p.device}}.dump(),
                              "application/json");
        signinBody = a ? a->body : "{}";
        players.front().password = nlohmann::json::parse(signinBody)["credentials"]["token"];
        players.front().access = nlohmann::json::parse(signinBody)["credentials"]["access"];
        auto b = control.Get(p.profilePath, httplib::Headers{{"Authorization", "Bearer " + players.front().access}});
        profileBody = b ? b->body : "{}";
    }
    // The baseline: the library alone answering the same texts.
    httplib::Server bare;
    // A worker stays with a kept-alive connection until it closes, so the pool must be larger than
    // the 32 clients or some would wait for a free worker.
    bare.new_task_queue = [] { return new httplib::ThreadPool(64); };
    bare.set_tcp_nodelay(true);
    bare.Post("/api/player/signin/mobile/", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(signinBody, "application/json");
    });
    // Any numeric id matches and gets the first player's profile; the tokens are not checked.
    bare.Get(R"(/api/player/(\d+)/)", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(profileBody, "application/json");
    });
    // Binding comes before the thread starts, so the port is known here; the loop below then waits
    // until the server is running.
    const int barePort = bare.bind_to_any_port("127.0.0.1");
    std::thread bareThread([&] { bare.listen_after_bind(); });
    while (!bare.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    double mainSeconds = 0, bareSeconds = 0;
    bool mainOk = true, bareOk = true;
    // A separate copy, because the bare server answers every sign-in with the first player's
    // tokens. Sharing one list would spread those to all clients and spoil the next run against
    // the main server.
    std::vector<Player> barePlayers = players;
    for (auto _ : state) {
        mainSeconds += Run(server.Port(), players, mainOk);
        bareSeconds += Run(barePort, barePlayers, bareOk);
    }
    // Stop must come before join, since the listening call returns only once the server is
    // stopped. Both come before the error return, as destroying a thread that was not joined ends
    // the program.
    bare.stop();
    bareThread.join();
    if (!mainOk || !bareOk) return state.SkipWithError("a round trip failed");
    const double trips = double(Clients) * RoundTripsPerClient * double(state.iterations());
    state.counters["main_round_trips_per_s"] = trips / mainSeconds;
    state.counters["bare_round_trips_per_s"] = trips / bareSeconds;
    // Equal trip counts cancel, so this is the main server's rate over the bare one's: 4 s against
    // 1 s gives 0.25.
    state.counters["main_to_bare"] = bareSeconds / mainSeconds;
}
// The work happens in other threads, so wall time is used; the CPU time of the benchmark's thread
// would miss most of it.
BENCHMARK(BM_MainServerSignInAndProfile)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
