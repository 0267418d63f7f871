#pragma once
// Starts one of the Node peers of tests/peers (npm packages installed there by scripts/setup)
// as a child process on 127.0.0.1 and waits for its "listening <port>" line; and a pump that
// ticks the main loop with the real clock, since a real peer keeps real time (heartbeats).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Loop.h"

namespace PeerTesting {

inline std::filesystem::path PeersDir() { return std::filesystem::path(PARDAVEL_SOURCE_DIR) / "tests" / "peers"; }

// Empty when the peers can run; otherwise what is missing.
inline std::string PeersMissing()
{
    if (!std::filesystem::exists(PeersDir() / "node_modules" / "socket.io")) return "tests/peers/node_modules (run scripts/setup)";
    if (std::system("command -v node >/dev/null 2>&1") != 0) return "node";
    return "";
}

class NodeProcess {
public:
    NodeProcess() = default;
    NodeProcess(const NodeProcess&) = delete;
    NodeProcess& operator=(const NodeProcess&) = delete;
    ~NodeProcess() { Stop(); }

    // Runs `node <script> args...` from tests/peers; true once it printed "listening <port>".
    bool Start(const std::string& script, const std::vector<std::string>& args, double timeoutSeconds = 15.0)
    {
        Stop();
        int out[2];
        if (pipe(out) != 0) return false;
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            if (chdir(PeersDir().c_str()) != 0) _exit(127);
            std::vector<std::string> argv{"node", script};
            argv.insert(argv.end(), args.begin(), args.end());
            std::vector<char*> raw;
            for (auto& a : argv) raw.push_back(a.data());
            raw.push_back(nullptr);
            execvp("node", raw.data());
            _exit(127);
        }
        close(out[1]);
        fd_ = out[0];
        fcntl(fd_, F_SETFL, O_NONBLOCK);
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t(timeoutSeconds * 1000));
        std::string buffer;
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 50) > 0) {
                char chunk[256];
                ssize_t n = read(fd_, chunk, sizeof chunk);
                if (n == 0) break;  // the child ended
                if (n > 0) buffer.append(chunk, size_t(n));
            }
            auto at = buffer.find("listening ");
            auto eol = at == std::string::npos ? std::string::npos : buffer.find('\n', at);
            if (eol != std::string::npos) {
                port_ = std::stoi(buffer.substr(at + 10, eol - at - 10));
                return true;
            }
        }
        Stop();
        return false;
    }

    void Stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGCONT);
            kill(pid_, SIGTERM);
            for (int i = 0; i < 200; ++i) {
                if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                    pid_ = -1;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (pid_ > 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        pid_ = -1;
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

    // Freezes and thaws the peer (a server that stops answering while its port stays open).
    void Suspend() { if (pid_ > 0) kill(pid_, SIGSTOP); }
    void Resume() { if (pid_ > 0) kill(pid_, SIGCONT); }

    int Port() const { return port_; }
    bool Running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    int port_ = 0;
};

// Ticks the main loop with the real elapsed time until pred holds or `seconds` pass.
inline bool PumpRealUntil(const std::function<bool()>& pred, double seconds = 5.0)
{
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now(), last = start;
    auto end = start + std::chrono::milliseconds(int64_t(seconds * 1000));
    while (!pred()) {
        auto now = Clock::now();
        if (now > end) return false;
        Platform::Loop::Main().Tick(std::chrono::duration<double>(now - last).count());
        last = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline void PumpRealFor(double seconds)
{
    PumpRealUntil([] { return false; }, seconds);
}

}  // namespace PeerTesting
