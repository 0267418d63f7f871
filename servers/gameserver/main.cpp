// pardavel-gameserver --port P --db FILE [--server-key K] [--address A] [--match-data-rate N]
//                     [--main-server URL --internal-key K]
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

#include "servers/ServerMain.h"
#include "servers/gameserver/GameServer.h"

// Reads the options from left to right, so a repeated one keeps its last value. Bad arguments end
// with exit code 2 before a server is made; otherwise the exit code is what ServeUntilSignalled
// returns.
int main(int argc, char** argv)
{
    Servers::GameServer::GameServerOptions options;
    // The default when --port is not given.
    options.port = 7350;
    Servers::ServerArgs args(argc, argv);
    std::string arg;
    while (args.Next(arg)) {
        if (arg == "--port") {
            auto port = Servers::ServerArgs::Port(args.Value());
            if (!port) {
                std::cerr << "bad port\n";
                return 2;
            }
            options.port = uint16_t(*port);
        } else if (arg == "--db") {
            options.dbPath = args.Value();
        } else if (arg == "--server-key") {
            options.serverKey = args.Value();
        } else if (arg == "--address") {
            options.address = args.Value();
        } else if (arg == "--main-server") {
            options.mainServerUrl = args.Value();
        } else if (arg == "--internal-key") {
            options.internalKey = args.Value();
        } else if (arg == "--match-data-rate") {
            // Match data a session may send per second; 0 lifts the limit (the relay benchmark).
            char* end = nullptr;
            std::string v = args.Value();
            double rate = std::strtod(v.c_str(), &end);
            // strtod on an empty string also leaves `end` at the terminator, hence the separate
            // check for empty. Writing !(rate >= 0) instead of rate < 0 refuses NaN as well, since
            // every comparison with NaN is false.
            if (v.empty() || *end != '\0' || !(rate >= 0)) {
                std::cerr << "bad match data rate\n";
                return 2;
            }
            options.matchDataPerSecond = rate;
            // The burst is at least twice the rate and does not drop below its earlier value: a
            // rate of 0 leaves it as it was.
            options.matchDataBurst = std::max(rate * 2, options.matchDataBurst);
        } else {
            std::cerr << "usage: pardavel-gameserver --port P --db FILE [--server-key K] [--address A] "
                         "[--match-data-rate N] [--main-server URL --internal-key K]\n";
            return 2;
        }
    }
    // Compares the two emptiness flags, so both options or neither must be given.
    if (options.mainServerUrl.empty() != options.internalKey.empty()) {
        std::cerr << "--main-server and --internal-key go together\n";
        return 2;
    }
    Servers::GameServer::GameServer server(options);
    return Servers::ServeUntilSignalled(server, "pardavel-gameserver", options.address);
}
