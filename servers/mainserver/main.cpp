// pardavel-mainserver --port P [--address A] [--game-server HOST:PORT] [--match-players MIN[:MAX]]
//                     [--no-test-control]
// The test-control routes are served on the loopback address only.
#include <cstdlib>
#include <iostream>
#include <string>

#include "servers/ServerMain.h"
#include "servers/mainserver/MainServer.h"

int main(int argc, char** argv)
{
    Servers::MainServer::MainServerOptions options;
    options.port = 8000;
    Servers::ServerArgs args(argc, argv);
    std::string arg;
    while (args.Next(arg)) {
        if (arg == "--port") {
            auto port = Servers::ServerArgs::Port(args.Value());
            if (!port) {
                std::cerr << "bad port\n";
                return 2;
            }
            options.port = *port;
        } else if (arg == "--address") {
            options.address = args.Value();
        } else if (arg == "--game-server") {
            // HOST:PORT of the game server the match-join replies name.
            std::string v = args.Value();
            auto colon = v.rfind(':');
            int port = colon == std::string::npos ? -1 : std::atoi(v.c_str() + colon + 1);
            if (port <= 0 || port > 65535) {
                std::cerr << "bad --game-server, HOST:PORT\n";
                return 2;
            }
            options.gameServerHost = v.substr(0, colon);
            options.gameServerPort = port;
        } else if (arg == "--match-players") {
            // MIN[:MAX] seats of every match type.
            std::string v = args.Value();
            auto colon = v.find(':');
            int min = std::atoi(v.c_str());
            int max = colon == std::string::npos ? min : std::atoi(v.c_str() + colon + 1);
            if (min < 1 || max < min || max > 64) {
                std::cerr << "bad --match-players, MIN[:MAX]\n";
                return 2;
            }
            options.matchMinPlayer = min;
            options.matchMaxPlayer = max;
        } else if (arg == "--no-test-control") {
            options.testControl = false;
        } else {
            std::cerr << "usage: pardavel-mainserver --port P [--address A] [--game-server HOST:PORT]"
                         " [--match-players MIN[:MAX]] [--no-test-control]\n";
            return 2;
        }
    }
    // The control routes hand out tokens to whoever asks: only on the loopback address.
    if (options.testControl && options.address != "127.0.0.1" && options.address != "localhost" &&
        options.address != "::1") {
        std::cerr << "pardavel-mainserver: test control is off on " << options.address << "\n";
        options.testControl = false;
    }
    Servers::MainServer::MainServer server(options);
    return Servers::ServeUntilSignalled(server, "pardavel-mainserver", options.address);
}
