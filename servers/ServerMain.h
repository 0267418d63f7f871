#pragma once
// What the local servers' executables share: walking the command line and serving until
// SIGINT or SIGTERM.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

namespace Servers {

class ServerArgs {
public:
    ServerArgs(int argc, char** argv) : argc_(argc), argv_(argv) {}

    // The next option, or false at the end.
    bool Next(std::string& arg)
    {
        if (i_ + 1 >= argc_) return false;
        arg = argv_[++i_];
        current_ = arg;
        return true;
    }
    // The current option's value; a missing one ends the program with status 2.
    std::string Value()
    {
        if (i_ + 1 >= argc_) {
            std::cerr << "missing value for " << current_ << "\n";
            std::exit(2);
        }
        return argv_[++i_];
    }
    // A port number 0..65535 (0 picks a free one), or none.
    static std::optional<int> Port(const std::string& text)
    {
        char* end = nullptr;
        const long port = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || port < 0 || port > 65535) return std::nullopt;
        return int(port);
    }

private:
    int argc_;
    char** argv_;
    int i_ = 0;
    std::string current_;
};

namespace Detail {
inline volatile std::sig_atomic_t stopRequested = 0;
inline void OnStopSignal(int) { stopRequested = 1; }
}  // namespace Detail

// Starts the server, prints "<name> listening on A:P", serves until a stop signal, stops it.
template <class Server>
int ServeUntilSignalled(Server& server, const std::string& name, const std::string& address)
{
    if (!server.Start()) {
        std::cerr << name << ": " << server.Error() << "\n";
        return 1;
    }
    std::cout << name << " listening on " << address << ":" << server.Port() << std::endl;
    std::signal(SIGINT, Detail::OnStopSignal);
    std::signal(SIGTERM, Detail::OnStopSignal);
    while (!Detail::stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    return 0;
}

}  // namespace Servers
