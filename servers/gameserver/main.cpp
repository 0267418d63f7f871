// pardavel-gameserver --port P --db FILE [--server-key K]
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "servers/gameserver/GameServer.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv)
{
    Servers::GameServer::GameServerOptions options;
    options.port = 7350;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "missing value for " << arg << "\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--port") {
            int port = std::atoi(value().c_str());
            if (port < 0 || port > 65535) {
                std::cerr << "bad port\n";
                return 2;
            }
            options.port = uint16_t(port);
        } else if (arg == "--db") {
            options.dbPath = value();
        } else if (arg == "--server-key") {
            options.serverKey = value();
        } else if (arg == "--address") {
            options.address = value();
        } else {
            std::cerr << "usage: pardavel-gameserver --port P --db FILE [--server-key K] [--address A]\n";
            return 2;
        }
    }
    Servers::GameServer::GameServer server(options);
    if (!server.Start()) {
        std::cerr << "pardavel-gameserver: " << server.Error() << "\n";
        return 1;
    }
    std::cout << "pardavel-gameserver listening on " << options.address << ":" << server.Port() << std::endl;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    return 0;
}
