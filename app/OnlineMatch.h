#pragma once
// One player of an online match as a bot client: signs in to the main server, takes the game
// server and the match type's seats from the match-join replies, is matched by the game
// server, plays its seat with the bot ports and tears down when the match ends. A client that
// still holds the id of an unfinished match (a restart) rejoins it instead.
#include <cstdint>
#include <iosfwd>
#include <string>

namespace App {

struct OnlineMatchOptions {
    std::string mainServerUrl;       // http://127.0.0.1:PORT
    bool policyCard = true;          // the match type: 1 policy-card, 2 night-and-day
    std::string name;                // the account (UUID); a random one when empty
    std::string dataFolder;          // the client's stored data (a restart finds its match id here)
    std::string assetsFolder;        // default: $PARDAVEL_ASSETS or the built-in folder
    double speed = 1.0;              // game time per real second (every client of a match the same)
    double timeoutSeconds = 900;     // real seconds before giving up
    std::string finalStateFile;      // the match's final state, written at the end
    bool quiet = false;              // no transcript
    uint64_t seed = 0;
};

// 0 the match ended here; 1 no end in time, or the host's result was not confirmed; 2 bad
// options or set-up, or the game server refused or could not be reached; 3 the match is gone
// (the stored ids were wiped) or could not be rejoined.
int PlayOnlineMatch(const OnlineMatchOptions& options, std::ostream& out, std::ostream& err);

// Whether a player's transcript shows this command: every seat sees what the table sees; a
// night action and the president's discard only their own seat.
bool SeatMaySee(const std::string& commandText, int seat);

}  // namespace App
