// pardavel-gameserver --port P --db FILE [--server-key K] [--address A]
#include <iostream>
#include <string>

#include "servers/ServerMain.h"
#include "servers/gameserver/GameServer.h"

int main(int argc, char** argv)
{
    Servers::GameServer::GameServerOptions options;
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
        } else {
            std::cerr << "usage: pardavel-gameserver --port P --db FILE [--server-key K] [--address A]\n";
            return 2;
        }
    }
    Servers::GameServer::GameServer server(options);
    return Servers::ServeUntilSignalled(server, "pardavel-gameserver", options.address);
}
