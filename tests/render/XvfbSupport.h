#pragma once
// The window tests' own X server and the programs they run: spawned by argument vector,
// waited for by process id, their output read a line at a time up to a deadline.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace RenderTest {

using Clock = std::chrono::steady_clock;

// Only against a hang: every wait ends as soon as its event arrives.
constexpr auto kHang = std::chrono::seconds(120);

inline pid_t Spawn(const std::vector<std::string>& argv, int stdoutFd = -1)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline int Wait(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Reads one line from a pipe, or gives up at the deadline.
inline bool ReadLine(int fd, std::string& buffered, std::string& line, Clock::time_point deadline)
{
    while (true) {
        if (auto nl = buffered.find('\n'); nl != std::string::npos) {
            line = buffered.substr(0, nl);
            buffered.erase(0, nl + 1);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000))) <= 0) continue;
        char chunk[512];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) return false;
        buffered.append(chunk, static_cast<size_t>(n));
    }
}

// An X server of the test's own on a free display, stopped by its process id.
struct Xvfb {
    pid_t pid = -1;
    std::string display;
    Xvfb()
    {
        int fds[2];
        if (pipe(fds) != 0) return;
        // The server writes its display number to the descriptor it is given.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const char* args[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                              nullptr};
        if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(args), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string buffered, line;
        if (pid > 0 && ReadLine(fds[0], buffered, line, Clock::now() + kHang)) display = ":" + line;
        close(fds[0]);
    }
    ~Xvfb()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            Wait(pid);
        }
    }
};

}  // namespace RenderTest
