// pardavel-roomserver --port P --players N (on 127.0.0.1 only)
#include <cstdlib>
#include <iostream>
#include <string>

#include "servers/ServerMain.h"
#include "servers/roomserver/RoomServer.h"

// Options are read strictly: an unknown word or a bad value prints the usage and exits 2 before a
// server is made.
int main(int argc, char** argv)
{
    Servers::RoomServer::RoomServerOptions options;
    Servers::ServerArgs args(argc, argv);
    std::string arg;
    auto usage = [] {
        std::cerr << "usage: pardavel-roomserver --port P --players N\n";
        return 2;
    };
    while (args.Next(arg)) {
        if (arg == "--port") {
            auto port = Servers::ServerArgs::Port(args.Value());
            if (!port) return usage();
            options.port = uint16_t(*port);
        } else if (arg == "--players") {
            std::string v = args.Value();
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            // strtol stops at the first character it can't use, so 6x leaves end on the x and is
            // refused. An empty value leaves end on the terminator and needs its own test. A
            // number too large for long is clamped and fails the upper bound.
            if (v.empty() || *end != '\0' || n < 1 || n > 64) return usage();
            options.players = int(n);
        } else {
            return usage();
        }
    }
    Servers::RoomServer::RoomServer server(options);
    return Servers::ServeUntilSignalled(server, "pardavel-roomserver", options.address);
}
