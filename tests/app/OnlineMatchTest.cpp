// Whole online matches on 127.0.0.1: the local game server and main server and one bot client
// process per player, started from the build folder and stopped by the test.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "tests/peers/NodeProcess.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path Bin(const std::string& name) { return fs::path(PARDAVEL_BINARY_DIR) / name; }

// Binds to port 0 on the loopback address, which makes the system pick an unused port, and reads
// the number back with getsockname. The socket is closed before returning, so that a server can
// bind the port itself.
int FreePort()
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    int port = ntohs(a.sin_port);
    close(s);
    return port;
}

// A connection that is accepted shows that something listens on the port. StartServers polls this
// to learn when a server is up.
bool PortOpen(int port)
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

// A child process whose output goes to a log file.
class Child {
public:
    // Forks at once, so the process runs as soon as the object exists. The child gets a copy of
    // the environment of this moment, which is why tests set variables before they start a
    // process. The first argument must be a full path, as execv does not search PATH.
    Child(std::vector<std::string> argv, fs::path log) : log_(std::move(log))
    {
        pid_ = fork();
        if (pid_ == 0) {
            // Opened for appending, so a process started again with the same log continues it. The
            // restart tests rely on finding the lines of both runs in one file.
            int fd = open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            close(fd);
            std::vector<char*> raw;
            for (auto& a : argv) raw.push_back(a.data());
            // execv reads the arguments up to a null pointer.
            raw.push_back(nullptr);
            execv(raw[0], raw.data());
            // Reached only if execv failed. _exit skips the exit handlers and stream buffers
            // copied from the test process, which would otherwise run or be written twice. The
            // test then sees exit code 127.
            _exit(127);
        }
    }
    ~Child() { Kill(SIGTERM); }
    // The object owns its process: a copy would signal and reap the same one a second time.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The exit code once it ended, -1 while it runs.
    int Poll()
    {
        // Once the process was reaped its pid may belong to another one, so from then on only the
        // remembered code is returned.
        if (pid_ <= 0) return code_;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // A normal exit gives its own code, a death by signal 128 plus the signal: exit 2
            // gives 2, SIGKILL (9) gives 137.
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            pid_ = -1;
        }
        return code_;
    }
    // Poll has to come first, because it reaps an ended process and sets pid_ to -1, which the
    // second half reads.
    bool Running() { return Poll() < 0 && pid_ > 0; }
    // Sends the signal and then waits up to 300 times 10 ms, about 3 seconds, for the process to
    // end; Running reaps it along the way. One that is still there gets SIGKILL and a blocking
    // wait, so no process is left when this returns. On one that already ended it does nothing.
    void Kill(int sig)
    {
        if (pid_ <= 0) return;
        kill(pid_, sig);
        for (int i = 0; i < 300 && Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    // Reads the whole log again on each call, so a test can poll it while the process is still
    // writing.
    std::string Output() const
    {
        std::ifstream in(log_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    fs::path log_;
    // Positive from a successful fork until the process is reaped, -1 otherwise.
    pid_t pid_ = -1;
    int code_ = -1;
};

class OnlineMatchTest : public ::testing::Test {
protected:
    // The tests run the built programs, so without one of them they are skipped, and dir_ stays
    // empty.
    void SetUp() override
    {
        for (auto b : {"pardavel", "pardavel-gameserver", "pardavel-mainserver"})
            if (!fs::exists(Bin(b))) GTEST_SKIP() << Bin(b) << " is not built";
        dir_ = fs::temp_directory_path() /
               ("pv-online-" + std::to_string(getpid()) + "-" + std::to_string(Clock::now().time_since_epoch().count()));
        fs::create_directories(dir_);
        // The servers inherit this variable. It holds the same key that StartGameServer passes on
        // the command line, so the two sides agree unless a test changes one of them.
        setenv("PARDAVEL_GAMESERVER_KEY", "online-test-key", 1);
    }
    // Clients are stopped before the main server they talk to. After a failure the folder stays,
    // with the logs, databases and final states in it; it is also left alone when SetUp skipped
    // before naming one.
    void TearDown() override
    {
        clients_.clear();
        servers_.clear();
        if (!HasFailure() && !dir_.empty()) fs::remove_all(dir_);
    }

    // The main server names the game server at its own port unless a port in front of it is
    // given (its game server then started first, on gamePort_).
    void StartServers(int players, bool withGameServer = true, int advertisedPort = 0)
    {
        const int mainPort = MainPort();
        if (!advertisedPort) {
            // The port is chosen even when no game server is to start. The main server then names
            // an address where nothing listens, which the tests of an unreachable game server
            // need.
            gamePort_ = FreePort();
            if (withGameServer) StartGameServer();
        }
        servers_.push_back(std::make_unique<Child>(
            std::vector<std::string>{Bin("pardavel-mainserver").string(), "--port", std::to_string(mainPort), "--game-server",
                                     "127.0.0.1:" + std::to_string(advertisedPort ? advertisedPort : gamePort_),
                                     "--match-players", std::to_string(players), "--internal-key", kInternalKey,
                                     "--test-controls", "--db", (dir_ / "mainserver.db").string()},
            dir_ / "mainserver.log"));
        // Waits until both ports accept connections, so clients started afterwards do not meet a
        // server that is still coming up. A game server left out on purpose is not waited for.
        ASSERT_TRUE(WaitFor([&] { return (!withGameServer || PortOpen(gamePort_)) && PortOpen(mainPort); }, 10))
            << "the servers did not start";
    }
    // The main server's port, chosen once: the game server is started knowing it.
    int MainPort()
    {
        // 0 means not chosen yet. A test that wants a new main server in the same fixture sets it
        // back to 0, and the next call picks another port and rebuilds the address with it.
        if (!mainPort_) {
            mainPort_ = FreePort();
            mainUrl_ = "http://127.0.0.1:" + std::to_string(mainPort_);
        }
        return mainPort_;
    }
    void StartGameServer()
    {
        // Called for its effect: it fills mainUrl_, which is still empty if the game server starts
        // first.
        MainPort();
        // Port, database and log stay the same on every call, so after a kill this brings the same
        // server back at the same address with its stored data.
        gameServer_ = std::make_unique<Child>(
            std::vector<std::string>{Bin("pardavel-gameserver").string(), "--port", std::to_string(gamePort_), "--db",
                                     (dir_ / "game.db").string(), "--server-key", "online-test-key", "--main-server", mainUrl_,
                                     "--internal-key", kInternalKey},
            dir_ / "gameserver.log");
    }
    // Player i of the table, on its own number and folder; the rules name the match type.
    Child& StartClient(int i, const std::string& rules, const std::string& folder = "", const std::vector<std::string>& more = {})
    {
        // Without a folder name the client gets one of its own by number. Starting the same i
        // again therefore finds the account and the stored match of the earlier process.
        const std::string data = folder.empty() ? "player-" + std::to_string(i) : folder;
        char phone[16];
        // Seven digits after the prefix give an 11-digit number: i = 3 becomes 09127000003, which
        // fits the buffer with its terminator.
        std::snprintf(phone, sizeof phone, "0912%07d", 7000000 + i);
        std::vector<std::string> args{Bin("pardavel").string(), "online", "--main-server", mainUrl_, "--match-type",
                                     rules == "nightday" ? "nightday_10players" : "simple_8players", "--bot", "--data",
                                     (dir_ / data).string(), "--phone", phone, "--speed", "40", "--timeout", "240",
                                     "--final-state", (dir_ / ("player-" + std::to_string(i) + ".state")).string()};
        // The extra options come last, after the defaults, so the 400 of the three-match test
        // follows the 240 given above.
        args.insert(args.end(), more.begin(), more.end());
        auto child = std::make_unique<Child>(args, dir_ / ("player-" + std::to_string(i) + ".log"));
        // A former process of the same i is terminated by this assignment, when the new one is
        // already running. Tests that restart a client make sure that the old one has ended first.
        clients_[i] = std::move(child);
        // The reference stays good while other clients are added, because the map holds pointers.
        // It ends when the same i is started again.
        return *clients_[i];
    }
    // A control call to the main server; its status, 0 without an answer.
    int PostJson(const std::string& path, const nlohmann::json& body) const
    {
        httplib::Client client("127.0.0.1", mainPort_);
        client.set_read_timeout(20, 0);
        // A failed request gives an empty result, not a response with a status, hence the check.
        auto res = client.Post(path, body.dump(), "application/json");
        return res ? res->status : 0;
    }
    // The main-server uuid client i signed in as ("" before it did).
    std::string UuidOf(int i) const
    {
        static const std::regex signedIn(R"(: signed in as ([0-9a-zA-Z-]+))");
        std::smatch m;
        // Kept in a variable because the match points into it.
        const std::string out = clients_.at(i)->Output();
        return std::regex_search(out, m, signedIn) ? m[1].str() : "";
    }
    // Tests the condition first and the clock after it, so the condition is tried at least once,
    // and then every 50 ms. True means it held, false that the time ran out.
    static bool WaitFor(const std::function<bool()>& pred, double seconds)
    {
        auto end = Clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000));
        while (!pred()) {
            if (Clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }
    // True once no client runs any more, however each of them ended. The exit codes are checked by
    // ExpectAgreement.
    bool AllEnded(double seconds)
    {
        return WaitFor([&] {
            for (auto& [i, c] : clients_)
                if (c->Running()) return false;
            return true;
        }, seconds);
    }
    // The final state without what depends on when each player left after the end (the
    // offline seats).
    std::string State(int i) const
    {
        std::ifstream in(dir_ / ("player-" + std::to_string(i) + ".state"));
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        // The file holds two JSON texts with a bar between them. If the bar is missing or one half
        // does not parse, the raw text is returned, so a damaged file still shows up as a
        // difference between clients.
        auto bar = text.find('|');
        if (bar == std::string::npos) return text;
        auto game = nlohmann::json::parse(text.substr(0, bar), nullptr, false);
        auto backup = nlohmann::json::parse(text.substr(bar + 1), nullptr, false);
        if (game.is_discarded() || backup.is_discarded()) return text;
        if (game.contains("playerData") && game["playerData"].is_object()) game["playerData"].erase("offlineIds");
        // Writing both halves out again gives the same key order and spacing for equal content, so
        // a plain string comparison is enough.
        return game.dump() + "|" + backup.dump();
    }
    // The client whose last word on hosting is "host".
    int Host(const std::set<int>& among = {}) const
    {
        for (auto& [i, c] : clients_) {
            if (!among.empty() && !among.count(i)) continue;
            std::string out = c->Output();
            // The last line of each kind is looked up, and the later one wins: "player-2: host"
            // followed by "player-2: not host" means that it no longer hosts. The two searches
            // cannot be confused, because "not" stands between the colon and "host". Clients are
            // tried in ascending order, and -1 means that none hosts.
            auto host = out.rfind("player-" + std::to_string(i) + ": host");
            auto not_host = out.rfind("player-" + std::to_string(i) + ": not host");
            if (host != std::string::npos && (not_host == std::string::npos || not_host < host)) return i;
        }
        return -1;
    }
    int Commands(int i) const
    {
        std::string out = clients_.at(i)->Output();
        int lines = 0;
        for (char c : out) lines += c == '\n';
        return lines;
    }
    // Every listed client must have exited with 0, printed a result and written a final state, and
    // the states must be equal. The first state that is not empty serves as the reference.
    void ExpectAgreement(const std::set<int>& players)
    {
        std::string first;
        for (int i : players) {
            auto& c = *clients_.at(i);
            EXPECT_EQ(c.Poll(), 0) << "player-" << i << ":\n" << c.Output();
            EXPECT_NE(c.Output().find("result:"), std::string::npos) << c.Output();
            std::string state = State(i);
            EXPECT_FALSE(state.empty()) << "player-" << i << " wrote no final state";
            if (first.empty()) first = state;
            EXPECT_EQ(state, first) << "player-" << i << " ended in another state";
        }
    }

    // Rows of a query on the game server's database.
    std::vector<std::vector<std::string>> GameDb(const std::string& sql) const
    {
        std::vector<std::vector<std::string>> rows;
        sqlite3* db = nullptr;
        // Opened read-only, so the test can look into the database while the game server is using
        // it.
        if (sqlite3_open_v2((dir_ / "game.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // SQLite may hand out a connection even when opening fails, and it has to be closed
            // all the same.
            sqlite3_close(db);
            ADD_FAILURE() << "cannot open the game server's database";
            return rows;
        }
        // Waits up to 5 seconds for a lock the server holds, where the query would otherwise fail
        // at once.
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                std::vector<std::string> row;
                for (int c = 0; c < sqlite3_column_count(st); ++c) {
                    auto* text = sqlite3_column_text(st, c);
                    // Copied right away, as the next step makes the pointer invalid. SQL NULL,
                    // which comes as a null pointer, becomes an empty string.
                    row.push_back(text ? reinterpret_cast<const char*>(text) : "");
                }
                rows.push_back(std::move(row));
            }
        } else {
            ADD_FAILURE() << sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    }
    // One stored result for the match, sent by a client that hosted it (on a busy machine the
    // server may move the host near the end), and a host that saw it confirmed.
    void ExpectOneResultFromTheHost()
    {
        auto results = GameDb("SELECT u.username, r.payload FROM match_results r JOIN users u ON u.id = r.user_id;");
        ASSERT_EQ(results.size(), 1u) << "one match, one stored result";
        // The part of the username before "___" is the uuid the client signed in with: "ab12___x"
        // gives "ab12". That ties the stored result to one of the logs.
        const std::string sender = results[0][0].substr(0, results[0][0].find("___"));
        int hosted = -1;
        // The newline in the pattern makes it a full line that says host. It may stand anywhere in
        // the log, so a client that hosted only for a while counts as well.
        for (auto& [i, c] : clients_)
            if (UuidOf(i) == sender && c->Output().find("player-" + std::to_string(i) + ": host\n") != std::string::npos) hosted = i;
        EXPECT_NE(hosted, -1) << results[0][0] << " is not a client that hosted";
        bool confirmed = false;
        // This line comes from a client that was the host when it printed the result, which need
        // not be the one that sent it.
        for (auto& [i, c] : clients_)
            confirmed = confirmed || c->Output().find("player-" + std::to_string(i) + " (host): result:") != std::string::npos;
        EXPECT_TRUE(confirmed) << "no client ended as the host";
        auto record = nlohmann::json::parse(results[0][1], nullptr, false);
        EXPECT_TRUE(record.is_object() && !record.empty()) << results[0][1];
    }

    // Given to both servers, which must hold the same key for their calls to each other.
    static constexpr const char* kInternalKey = "online-internal-key";
    fs::path dir_;
    std::string mainUrl_;
    int mainPort_ = 0;
    int gamePort_ = 0;
    // Holds the main server only, at index 0. The game server has its own pointer, so that a test
    // can kill it and start it again.
    std::vector<std::unique_ptr<Child>> servers_;
    std::unique_ptr<Child> gameServer_;
    // Keyed by player number, the same number that names the client's log, final state and default
    // folder. An ended client stays in the map, so its output and exit code can still be read.
    std::map<int, std::unique_ptr<Child>> clients_;
};

struct TableShape {
    const char* rules;
    int players;
};

// GoogleTest finds this by its name and uses it for the parameter in its messages, such as "policy
// with 5".
void PrintTo(const TableShape& shape, std::ostream* os) { *os << shape.rules << " with " << shape.players; }

class OnlineMatchShapeTest : public OnlineMatchTest, public ::testing::WithParamInterface<TableShape> {};

// Starts as many clients as the table seats, lets them play to the end and compares what each of
// them ended with, then looks into the game server's database for the one stored result.
TEST_P(OnlineMatchShapeTest, MatchedBotClientsPlayToOneResult)
{
    const TableShape c = GetParam();
    StartServers(c.players);
    for (int i = 1; i <= c.players; ++i) StartClient(i, c.rules);
    ASSERT_TRUE(AllEnded(240)) << "the match did not end in time";
    std::set<int> all;
    for (int i = 1; i <= c.players; ++i) all.insert(i);
    ExpectAgreement(all);
    EXPECT_NE(Host(), -1) << "no client hosted";
    ExpectOneResultFromTheHost();
    // Each read its profile once the main server had the match's result.
    for (int i = 1; i <= c.players; ++i)
        EXPECT_NE(clients_.at(i)->Output().find("player-" + std::to_string(i) + ": profile after the match: "), std::string::npos)
            << clients_.at(i)->Output();
}

INSTANTIATE_TEST_SUITE_P(OnlineMatchTables, OnlineMatchShapeTest,
                         ::testing::Values(TableShape{"policy", 5}, TableShape{"policy", 8}, TableShape{"nightday", 6},
                                           TableShape{"nightday", 9}),
                         [](const ::testing::TestParamInfo<TableShape>& info) {
                             // Test names may hold letters and digits only, so the parts are
                             // joined without a separator: policy5, nightday9.
                             return std::string(info.param.rules) + std::to_string(info.param.players);
                         });

// A proxy between the clients and the game server loses the server's answer to the result. The
// order matters: the proxy needs the game server's port, and the main server needs the proxy's
// port to hand it to the clients. So the game server starts first, then the proxy, then the main
// server.
TEST_F(OnlineMatchTest, TheHostSendsItsResultAgainWhenTheServersAnswerIsLost)
{
    if (auto missing = PeerTesting::PeersMissing(); !missing.empty()) GTEST_SKIP() << missing;
    const int players = 5;
    gamePort_ = FreePort();
    StartGameServer();
    ASSERT_TRUE(WaitFor([&] { return PortOpen(gamePort_); }, 10));
    PeerTesting::NodeProcess proxy;
    ASSERT_TRUE(proxy.Start("dropping_proxy.mjs", {"--target", std::to_string(gamePort_), "--drop-op", "6970"}));
    // Switched on only while the processes are started. They keep their copy of the environment,
    // so removing the variable afterwards leaves their logging on. The line counted at the end is
    // looked for in these logs.
    setenv("PARDAVEL_LOG", "1", 1);
    StartServers(players, true, proxy.Port());
    for (int i = 1; i <= players; ++i) StartClient(i, "policy");
    unsetenv("PARDAVEL_LOG");
    ASSERT_TRUE(AllEnded(240)) << "the match did not end in time";
    std::set<int> all;
    for (int i = 1; i <= players; ++i) all.insert(i);
    ExpectAgreement(all);
    ExpectOneResultFromTheHost();
    // Counts the clients that logged the line, one at most for each, not how often it appears.
    int resent = 0;
    for (auto& [i, c] : clients_)
        resent += c->Output().find("the match result was not confirmed; sending it again") != std::string::npos;
    EXPECT_EQ(resent, 1) << "the host waits for the lost answer and sends its result once more";
}

TEST_F(OnlineMatchTest, ATableSizeTheRulesCannotSeatIsRefusedBeforeMatchmaking)
{
    StartServers(4);  // the policy-card game seats 5 to 10
    auto& client = StartClient(1, "policy");
    // The client has to end by itself, with no other player at the table, so it did not wait for a
    // match to fill up.
    ASSERT_TRUE(WaitFor([&] { return !client.Running(); }, 30));
    EXPECT_EQ(client.Poll(), 2);
    EXPECT_NE(client.Output().find("the policy-card game seats 5, 6, 7, 8, 9, 10 players, not 4"), std::string::npos)
        << client.Output();
}

// "Gameplay" runs again and again in one process: each client plays three matches in a row, and
// what a match registers or opens is released before the next (the counts after the second and
// third match equal those after the first; a socket kept per match would add one each time, two by
// the third).
TEST_F(OnlineMatchTest, ThreeMatchesInOneProcessLeaveNoServiceOrSocketBehind)
{
    const int players = 6;
    StartServers(players);
    for (int i = 1; i <= players; ++i) StartClient(i, "nightday", "", {"--matches", "3", "--timeout", "400"});
    // The clients give up by themselves after 400 seconds, so this waits slightly longer.
    ASSERT_TRUE(AllEnded(420)) << "three matches did not end in time";
    // Captures the match number, the registered services and the open descriptors. The descriptor
    // count may be negative in the output, and the check for more than 0 below keeps such a value
    // from passing as a steady count.
    static const std::regex after(R"(: after match (\d): (\d+) services, (-?\d+) open descriptors)");
    for (int i = 1; i <= players; ++i) {
        auto& c = *clients_.at(i);
        EXPECT_EQ(c.Poll(), 0) << c.Output();
        const std::string out = c.Output();
        std::vector<std::pair<int, int>> counts;
        for (std::sregex_iterator m(out.begin(), out.end(), after), end; m != end; ++m)
            counts.emplace_back(std::stoi((*m)[2].str()), std::stoi((*m)[3].str()));
        // One line per match; fewer would mean that a client left early, and the comparisons would
        // cover less than they claim.
        ASSERT_EQ(counts.size(), 3u) << out;
        for (size_t k = 1; k < counts.size(); ++k) {
            EXPECT_EQ(counts[k].first, counts[0].first) << "services after match " << k + 1 << ", player-" << i;
            // One connection may still be closing when the line is printed.
            EXPECT_LE(counts[k].second, counts[0].second + 1) << "descriptors after match " << k + 1 << ", player-" << i;
        }
        EXPECT_GT(counts[0].second, 0) << out;
    }
}

// The seed of the kill points: PARDAVEL_TEST_SEED, else a fresh one that a failure names.
unsigned KillSeed()
{
    // Worked out on the first call and kept, so every kill test of this process, and the message
    // that names the seed, uses the same value.
    static const unsigned seed = [] {
        if (const char* given = std::getenv("PARDAVEL_TEST_SEED")) return unsigned(std::strtoul(given, nullptr, 10));
        return unsigned(std::random_device{}());
    }();
    return seed;
}

struct KillShape {
    const char* rules;
    int players;
    // The host commands stored when the kill may come: after the roles are dealt, well before
    // the shortest match of the table ends.
    int firstCommand;
    int lastCommand;
};

void PrintTo(const KillShape& shape, std::ostream* os) { *os << shape.rules << " with " << shape.players; }

class OnlineKillTest : public OnlineMatchTest, public ::testing::WithParamInterface<KillShape> {
protected:
    void SetUp() override
    {
        OnlineMatchTest::SetUp();
        // The skip in the base class returns only from its own SetUp. Without this check servers
        // would be started from programs that are not there.
        if (IsSkipped()) return;
        const KillShape shape = GetParam();
        // Mixes the table into the seed, so each table draws its own point: policy with 5 adds 5 *
        // 7919 + 112 = 39707, nightday with 6 adds 47624. The test's name plays no part, so the
        // tests of one table share a kill point in a run.
        std::mt19937 draw(KillSeed() ^ unsigned(shape.players * 7919 + shape.rules[0]));
        killAt_ = std::uniform_int_distribution<int>(shape.firstCommand, shape.lastCommand)(draw);
        const std::string where = "kill after stored command " + std::to_string(killAt_) + " (PARDAVEL_TEST_SEED=" +
                                  std::to_string(KillSeed()) + ")";
        // Kept in a member so that it lasts beyond SetUp: every failure in the test body then
        // names the kill point and the seed to repeat it with.
        trace_ = std::make_unique<::testing::ScopedTrace>(__FILE__, __LINE__, where);
        std::cout << where << std::endl;
        StartServers(shape.players);
        for (int i = 1; i <= shape.players; ++i) StartClient(i, shape.rules);
    }
    void TearDown() override
    {
        // The trace ends with the test body, so that it does not stick to anything reported
        // afterwards.
        trace_.reset();
        OnlineMatchTest::TearDown();
    }
    // The host commands the game server stored so far.
    int StoredCommands() const
    {
        auto rows = GameDb("SELECT COUNT(*) FROM storage WHERE user_id = '';");
        // The query returns one row. No row means that it failed, which GameDb has already
        // reported, and it counts as nothing stored yet.
        return rows.empty() ? 0 : std::stoi(rows[0][0]);
    }
    // Waits for the drawn command and returns the host then.
    int WaitForTheKillPoint()
    {
        int host = -1;
        // The host is looked up again on each try, so the value returned is the one seen together
        // with the stored command. The database is left alone until some client hosts. After a
        // timeout the value may still be -1, which the callers check.
        EXPECT_TRUE(WaitFor([&] { return (host = Host()) != -1 && StoredCommands() >= killAt_; }, 120))
            << "the match did not reach command " << killAt_;
        return host;
    }
    std::set<int> All() const
    {
        std::set<int> all;
        for (int i = 1; i <= GetParam().players; ++i) all.insert(i);
        return all;
    }

    int killAt_ = 0;
    std::unique_ptr<::testing::ScopedTrace> trace_;
};

INSTANTIATE_TEST_SUITE_P(OnlineKillTables, OnlineKillTest,
                         ::testing::Values(KillShape{"policy", 5, 12, 150}, KillShape{"nightday", 6, 12, 40},
                                           KillShape{"nightday", 9, 12, 100}),
                         [](const ::testing::TestParamInfo<KillShape>& info) {
                             return std::string(info.param.rules) + std::to_string(info.param.players);
                         });

// The others must go on without the host, move the hosting to one of themselves and still store
// exactly one result.
TEST_P(OnlineKillTest, HostKilledMidMatchAnotherHostFinishes)
{
    const int host = WaitForTheKillPoint();
    ASSERT_NE(host, -1);
    // SIGKILL gives the client no chance to say goodbye, so the others have to notice the loss by
    // themselves.
    clients_.at(host)->Kill(SIGKILL);
    std::set<int> rest = All();
    rest.erase(host);
    ASSERT_TRUE(WaitFor([&] {
        for (int i : rest)
            if (clients_.at(i)->Running()) return false;
        return true;
    }, 240)) << "the match did not end after the host left";
    // The killed client is left out: its exit code is 137 and it did not get to the end of the
    // match.
    ExpectAgreement(rest);
    // The search is limited to the remaining clients, because the killed one's log still ends with
    // it being the host.
    const int newHost = Host(rest);
    EXPECT_TRUE(rest.count(newHost)) << "no remaining client took the host's seat";
    ExpectOneResultFromTheHost();
}

TEST_P(OnlineKillTest, RestartedClientRejoinsAndFinishesWithTheOthers)
{
    const int host = WaitForTheKillPoint();
    ASSERT_NE(host, -1);
    // Picks a client that does not host: player 1, or player 2 if player 1 is the host.
    const int guest = host == 1 ? 2 : 1;
    clients_.at(guest)->Kill(SIGKILL);
    // Leaves the table without the guest for half a second before it comes back.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The same number means the same folder, phone and log, so the new process finds the stored
    // match. It also takes the old one's place in clients_, so ExpectAgreement below looks at its
    // exit code.
    Child& again = StartClient(guest, GetParam().rules);
    ASSERT_TRUE(AllEnded(240)) << again.Output();
    EXPECT_NE(again.Output().find("rejoining"), std::string::npos) << again.Output();
    ExpectAgreement(All());
    ExpectOneResultFromTheHost();
}

// Only the game server goes down; the clients keep running and have to get back into the match by
// themselves.
TEST_P(OnlineKillTest, GameServerRestartedMidMatchEveryClientFinishesTheMatch)
{
    ASSERT_NE(WaitForTheKillPoint(), -1);
    gameServer_->Kill(SIGKILL);
    StartGameServer();
    // Waiting for the port makes a server that fails to come back show up here, and not as a match
    // that never ends.
    ASSERT_TRUE(WaitFor([&] { return PortOpen(gamePort_); }, 10));
    ASSERT_TRUE(AllEnded(240)) << "the resumed match did not end:\n" << gameServer_->Output();
    // Counts the places where the text occurs, moving on by one character after each hit.
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    // Holds the lines of both server processes, since the second one appended to the same log.
    const std::string log = gameServer_->Output();
    EXPECT_NE(log.find("resumed match"), std::string::npos) << log;
    // Every client took its seat back, signed in again as the same account.
    for (int seat = 0; seat < GetParam().players; ++seat)
        EXPECT_NE(log.find("logical id " + std::to_string(seat) + " rejoined "), std::string::npos) << seat << ":\n" << log;
    // One account per player over both server runs: signing in again after the restart must not
    // create another.
    EXPECT_EQ(count(log, "created account"), size_t(GetParam().players)) << log;
    ExpectAgreement(All());
    ExpectOneResultFromTheHost();
}

}  // namespace

namespace {

TEST_F(OnlineMatchTest, NoProcessPrintsSecretsOrWhatItsSeatMayNotKnow)
{
    const int players = 6;
    // With logging on, the search below covers what the programs log and not just their normal
    // output.
    setenv("PARDAVEL_LOG", "1", 1);
    StartServers(players);
    for (int i = 1; i <= players; ++i) StartClient(i, "nightday");
    unsetenv("PARDAVEL_LOG");
    ASSERT_TRUE(AllEnded(240)) << "the match did not end in time";
    std::set<int> all;
    for (int i = 1; i <= players; ++i) all.insert(i);
    ExpectAgreement(all);

    // The texts that must not turn up in any output: the game server's key, the session tokens
    // from its database and the device id each client stored.
    std::vector<std::string> secrets = {"online-test-key"};
    for (auto& row : GameDb("SELECT token FROM sessions;")) secrets.push_back(row[0]);
    for (int i = 1; i <= players; ++i) {
        std::ifstream in(dir_ / ("player-" + std::to_string(i)) / "credentials.json");
        auto stored = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(stored.is_object() && stored.contains("General_DeviceID")) << "player-" << i;
        secrets.push_back(stored["General_DeviceID"].get<std::string>());
    }
    // Guards against searching for too little. With 6 players the list must be longer than 13. One
    // key and 6 device ids make 7, so at least 7 session tokens have to be there.
    ASSERT_GT(secrets.size(), size_t(1 + 2 * players));
    std::vector<std::pair<std::string, std::string>> outputs = {{"game server", gameServer_->Output()},
                                                                {"main server", servers_[0]->Output()}};
    for (auto& [i, c] : clients_) outputs.emplace_back("player-" + std::to_string(i), c->Output());
    for (const auto& [who, text] : outputs) {
        if (who.rfind("player-", 0) == 0) {
            // A client that logged nothing would pass the search for secrets without proving
            // anything.
            EXPECT_NE(text.find("[NakamaManager]"), std::string::npos) << who << " did not log";
        }
        for (const auto& secret : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << who << " printed a secret";
    }
    // A client's transcript holds its own seat's night actions only.
    const std::regex night(R"(night: [^\n]* seat (\d+) chooses)");
    int ownActions = 0;
    for (auto& [i, c] : clients_) {
        const std::string out = c->Output();
        std::smatch seatLine;
        const std::regex seatOf("player-" + std::to_string(i) + ": seat (\\d+) of");
        ASSERT_TRUE(std::regex_search(out, seatLine, seatOf)) << out;
        // The sign-on line counts seats from 0, so "seat 3 of" is seat 4 in the night lines.
        const int seat = std::stoi(seatLine[1]) + 1;  // the transcript counts from 1
        for (auto it = std::sregex_iterator(out.begin(), out.end(), night); it != std::sregex_iterator(); ++it) {
            EXPECT_EQ(std::stoi((*it)[1]), seat) << "player-" << i << " saw " << (*it)[0];
            ++ownActions;
        }
    }
    // Without this the check would also pass if the night lines had changed and the pattern
    // matched none of them.
    EXPECT_GT(ownActions, 0) << "no seat saw its own night action";
}

// Each case starts its own servers with a different fault between client and game server. The
// client has to name the fault and exit with 2 before it looks for a match.
TEST_F(OnlineMatchTest, BadOnlineInputIsAOneLineErrorAtOnce)
{
    struct Case {
        const char* name;
        bool gameServer;
        const char* key;  // what the main server hands out; null: none
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"no server key", true, nullptr, "no game-server key"},
        {"a wrong key", true, "not-the-key", "Server key invalid"},
        {"no game server", false, "online-test-key", "cannot reach the game server"},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        // Everything from the case before is stopped, and mainPort_ is set back to 0 so that the
        // next main server gets a new port. The game server needs its own reset, as it is not part
        // of servers_.
        clients_.clear();
        servers_.clear();
        gameServer_.reset();
        mainPort_ = 0;
        // Only the main server's side changes with this variable. StartGameServer passes a fixed
        // key on the command line, so a different value here makes the two disagree.
        if (c.key) setenv("PARDAVEL_GAMESERVER_KEY", c.key, 1);
        else unsetenv("PARDAVEL_GAMESERVER_KEY");
        StartServers(5, c.gameServer);
        // A number and a log of its own (a number asks for one code at a time).
        auto& client = StartClient(int(k) + 1, "policy", std::string("data-") + c.name);
        // Put back once the processes are running, as they have their own copy by then. The next
        // case and later tests start from the usual key.
        setenv("PARDAVEL_GAMESERVER_KEY", "online-test-key", 1);
        ASSERT_TRUE(WaitFor([&] { return !client.Running(); }, 60)) << client.Output();
        EXPECT_EQ(client.Poll(), 2) << client.Output();
        const std::string out = client.Output();
        EXPECT_NE(out.find("pardavel: cannot use the game server: "), std::string::npos) << out;
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
        EXPECT_EQ(out.find("looking for a match"), std::string::npos) << out;
    }
}

// A friendly lobby between processes: the guests are everyone's friends, the owner creates a
// lobby, invites them all and starts once four are ready; the five play the match to one end.
TEST_F(OnlineMatchTest, AFriendlyLobbysOwnerAndGuestsPlayItsMatchToOneEnd)
{
    StartServers(5);
    // Like StartClient, but without a match type or --bot, since the lobby decides what is played.
    // The numbers come from another range, 09128000000 for the owner with i = 0.
    auto lobbyClient = [&](int i, std::vector<std::string> more) -> Child& {
        char phone[16];
        std::snprintf(phone, sizeof phone, "0912%07d", 8000000 + i);
        std::vector<std::string> args{Bin("pardavel").string(), "online", "--main-server", mainUrl_, "--data",
                                      (dir_ / ("player-" + std::to_string(i))).string(), "--phone", phone, "--speed", "100",
                                      "--timeout", "200", "--final-state", (dir_ / ("player-" + std::to_string(i) + ".state")).string()};
        args.insert(args.end(), more.begin(), more.end());
        clients_[i] = std::make_unique<Child>(args, dir_ / ("player-" + std::to_string(i) + ".log"));
        return *clients_[i];
    };
    auto idOf = [&](int i) {
        static const std::regex as(R"(lobby \w+ as player (\d+))");
        std::smatch m;
        const std::string out = clients_.at(i)->Output();
        // 0 until the client has printed its player id, which lets the wait below poll for it.
        return std::regex_search(out, m, as) ? std::stoll(m[1].str()) : 0LL;
    };
    for (int i = 1; i <= 4; ++i) lobbyClient(i, {"--lobby", "guest"});
    for (int i = 1; i <= 4; ++i) {
        // Also stops waiting when the guest has ended, so a guest that failed is reported at once,
        // with its log, and not after a minute.
        ASSERT_TRUE(WaitFor([&] { return idOf(i) > 0 || !clients_[i]->Running(); }, 60)) << clients_[i]->Output();
        ASSERT_GT(idOf(i), 0) << clients_[i]->Output();
        // A bot is a friend of every account, the owner's made later too; coins for a later share.
        ASSERT_EQ(PostJson("/test/bot", {{"player", idOf(i)}}), 200);
    }
    // The owner comes last, when all four guests have accounts and are friends of everyone, so its
    // one invitation to all reaches them. The 5 counts the owner too.
    lobbyClient(0, {"--lobby", "owner", "--start-at", "5"});
    ASSERT_TRUE(AllEnded(200));
    for (auto& [i, c] : clients_) EXPECT_EQ(c->Poll(), 0) << "player-" << i << ":\n" << c->Output();
    const std::string owner = clients_[0]->Output();
    EXPECT_NE(owner.find("invite-all: invited 4 of 4 friends"), std::string::npos) << owner;
    // The owner also tries to start before enough players are ready, and that must be refused.
    EXPECT_NE(owner.find("start: not enabled"), std::string::npos) << owner;
    EXPECT_NE(owner.find("| 8 / 5 |"), std::string::npos) << owner;
    const size_t paid = owner.find("paid and started");
    ASSERT_NE(paid, std::string::npos) << owner;
    // Searches on from just behind the first hit, so a second payment or start would be found.
    EXPECT_EQ(owner.find("paid and started", paid + 1), std::string::npos) << "one start";
    for (int i = 1; i <= 4; ++i) {
        const std::string out = clients_[i]->Output();
        EXPECT_NE(out.find("accept: in lobby"), std::string::npos) << out;
        EXPECT_NE(out.find("ready: sent"), std::string::npos) << out;
    }
    ExpectAgreement({0, 1, 2, 3, 4});
}

TEST_F(OnlineMatchTest, ASecondProcessOnTheSameDataFolderIsRefused)
{
    StartServers(5);
    auto& first = StartClient(1, "policy", "shared");
    // Once the first client is looking for a match it is past its start and using the folder, so
    // the second one meets a folder that is taken.
    ASSERT_TRUE(WaitFor([&] { return first.Output().find("looking for a match") != std::string::npos; }, 60)) << first.Output();
    // It has a number and a log of its own and shares only the folder, so the folder must be the
    // reason for the refusal.
    auto& second = StartClient(2, "policy", "shared");
    ASSERT_TRUE(WaitFor([&] { return !second.Running(); }, 30)) << second.Output();
    EXPECT_EQ(second.Poll(), 2);
    EXPECT_NE(second.Output().find("is in use by another process"), std::string::npos) << second.Output();
    EXPECT_TRUE(first.Running()) << "the first process keeps its folder";
}

// The client is started twice with the same stored match. The first time the main server does not
// know the match, the second time it does but the game server cannot be reached. Both runs end
// with exit code 3, the first at once and the second after three attempts.
TEST_F(OnlineMatchTest, ARejoinEndsAtTheMainServersRefusalOrAfterThreeFailedAttempts)
{
    StartServers(5, false);  // the game server of the stored match never answers
    // Written before the client's first run, so that it already starts with a match to return to.
    fs::create_directories(dir_ / "player-1");
    std::ofstream(dir_ / "player-1" / "prefs.json") << R"({"General_LastMatchID":"lost.nakama-node-1"})";
    // The main server has no such match: gone at once, the id forgotten.
    auto& refused = StartClient(1, "policy");
    ASSERT_TRUE(WaitFor([&] { return !refused.Running(); }, 120)) << refused.Output();
    EXPECT_EQ(refused.Poll(), 3) << refused.Output();
    EXPECT_NE(refused.Output().find("player-1: the match is gone"), std::string::npos) << refused.Output();
    // The account's uuid is known only after this first run, and the main server needs it to put
    // the player into the match.
    const std::string uuid = UuidOf(1);
    ASSERT_FALSE(uuid.empty()) << refused.Output();

    // Now the main server has the player in that match, but its game server is not there.
    const auto registered = PostJson("/test/match", {{"match_id", "lost"}, {"match_type_id", 1}, {"players", {uuid}}});
    ASSERT_EQ(registered, 200);
    {
        // The first run forgot the match id, so it is set again. The file is read and changed, not
        // replaced, which keeps whatever else the first run stored in it.
        std::ifstream in(dir_ / "player-1" / "prefs.json");
        auto prefs = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(prefs.is_object());
        prefs["General_LastMatchID"] = "lost.nakama-node-1";
        std::ofstream(dir_ / "player-1" / "prefs.json") << prefs.dump();
    }
    auto& client = StartClient(1, "policy");
    ASSERT_TRUE(WaitFor([&] { return !client.Running(); }, 120)) << client.Output();
    const std::string all = client.Output();
    // Both runs wrote to the same log. The last sign-in line marks where the second one begins, so
    // the attempts counted below are its own.
    const std::string out = all.substr(all.rfind(": signed in as "));  // this run's lines
    EXPECT_EQ(client.Poll(), 3) << out;
    size_t attempts = 0;
    for (auto at = out.find(": rejoining "); at != std::string::npos; at = out.find(": rejoining ", at + 1)) ++attempts;
    EXPECT_EQ(attempts, 3u) << out;
    EXPECT_NE(out.find("pardavel: could not rejoin the match in 3 attempts"), std::string::npos) << out;
}

}  // namespace
