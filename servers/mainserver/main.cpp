// pardavel-mainserver --port P [--address A] [--db FILE] [--seed DIR] [--test-controls]
//                     [--internal-key K] [--sms-out FILE] [--access-ttl S] [--refresh-ttl S]
//                     [--game-server HOST:PORT] [--match-players MIN[:MAX]] [--social URL]
#include <cstdlib>
#include <iostream>
#include <string>

#include "servers/ServerMain.h"
#include "servers/mainserver/MainServer.h"
#include "servers/mainserver/MainServerSeed.h"

namespace {

constexpr const char* Usage =
    "usage: pardavel-mainserver --port P [--address A] [--db FILE] [--seed DIR] [--test-controls]"
    " [--internal-key K] [--sms-out FILE] [--access-ttl S] [--refresh-ttl S] [--game-server HOST:PORT]"
    " [--match-players MIN[:MAX]] [--social URL]\n";

// Every refusal in main returns this value, so the first bad option ends the start with exit
// status 2 before the seed is loaded or a server is built.
int Bad(const std::string& what) {
    std::cerr << "pardavel-mainserver: " << what << "\n" << Usage;
    return 2;
}

bool Seconds(const std::string& text, int64_t& out) {
    // strtoll stops at the first character it can't use, so end must sit on the terminator: "90s"
    // leaves it on the 's' and fails. Empty text also ends on a terminator and needs its own test.
    // The upper bound is ten 365-day years, 315360000 seconds, which also turns down the clamped
    // value of an overflow. On failure out is left as it was.
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 1 || v > 10LL * 365 * 24 * 3600) return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Servers::MainServer::MainServerOptions options;
    // Defaults go in before the loop so that an option can replace them; a repeated option
    // overwrites the earlier one.
    options.port = 8000;
    options.db = "mainserver.db";
    Servers::ServerArgs args(argc, argv);
    std::string arg;
    while (args.Next(arg)) {
        if (arg == "--port") {
            auto port = Servers::ServerArgs::Port(args.Value());
            if (!port) return Bad("bad --port");
            options.port = *port;
        } else if (arg == "--address") {
            options.address = args.Value();
        } else if (arg == "--db") {
            options.db = args.Value();
        } else if (arg == "--seed") {
            options.seedFolder = args.Value();
        } else if (arg == "--test-controls") {
            options.testControls = true;
        } else if (arg == "--internal-key") {
            options.internalKey = args.Value();
            if (options.internalKey.empty()) return Bad("empty --internal-key");
        } else if (arg == "--sms-out") {
            options.smsOut = args.Value();
        } else if (arg == "--access-ttl") {
            if (!Seconds(args.Value(), options.accessTtlSeconds)) return Bad("bad --access-ttl, seconds");
        } else if (arg == "--refresh-ttl") {
            if (!Seconds(args.Value(), options.refreshTtlSeconds)) return Bad("bad --refresh-ttl, seconds");
        } else if (arg == "--game-server") {
            // HOST:PORT of the game server the match-join replies name.
            std::string v = args.Value();
            // The last colon splits the value, so a host with colons of its own survives:
            // "::1:7000" gives "::1" and 7000. No colon gives -1 and text that is not a number
            // gives 0, and the range test refuses both.
            auto colon = v.rfind(':');
            int port = colon == std::string::npos ? -1 : std::atoi(v.c_str() + colon + 1);
            if (port <= 0 || port > 65535) return Bad("bad --game-server, HOST:PORT");
            options.gameServerHost = v.substr(0, colon);
            options.gameServerPort = port;
        } else if (arg == "--social") {
            options.socialUrl = args.Value();
            // rfind with position 0 can only match at the very start, which makes it a prefix
            // test.
            if (options.socialUrl.rfind("http://", 0) != 0 && options.socialUrl.rfind("https://", 0) != 0)
                return Bad("bad --social, an http:// or https:// URL");
        } else if (arg == "--match-players") {
            // MIN[:MAX] seats of every match type.
            std::string v = args.Value();
            auto colon = v.find(':');
            // atoi stops at the colon, so "2:4" gives 2 and 4, and a plain "3" gives 3 for both.
            // "4:" reads its maximum as 0 and is refused for being below the minimum.
            int min = std::atoi(v.c_str());
            int max = colon == std::string::npos ? min : std::atoi(v.c_str() + colon + 1);
            if (min < 1 || max < min || max > 64) return Bad("bad --match-players, MIN[:MAX]");
            options.matchPlayersOverride = true;
            options.matchMinPlayer = min;
            options.matchMaxPlayer = max;
        } else {
            return Bad("unknown option " + arg);
        }
    }
    // A bad seed is a bad start, named by file and key.
    auto seed = Servers::MainServer::LoadSeed(options.seedFolder.empty() ? Servers::MainServer::DefaultSeedFolder()
                                                                         : options.seedFolder);
    // Only the outcome of the load is used here; the server is handed the options, not this seed.
    // The usage text is left out because the command line itself was readable.
    if (!seed.seed) {
        std::cerr << "pardavel-mainserver: seed: " << seed.error << "\n";
        return 2;
    }
    Servers::MainServer::MainServer server(options);
    return Servers::ServeUntilSignalled(server, "pardavel-mainserver", options.address);
}
