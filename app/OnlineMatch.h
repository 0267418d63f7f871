#pragma once
// One player of random online matches as a bot client, on a person's road: signs in to the
// main server, chooses the match type, rejoins a stored unfinished match or asks whether it may
// join, waits on the matchmaking page for the game server's match and its room, plays its seat
// with the bot ports and goes back to the meta scene when the match ends.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/OnlineLobby.h"

namespace App {

struct OnlineMatchOptions {
    std::string mainServerUrl;       // http://127.0.0.1:PORT
    std::string player;              // --player: the data folder players/NAME
    std::string dataFolder;          // --data: the client's stored data (a restart finds its match id here)
    std::string phone;               // signs up or in when no sign-in is stored
    std::string matchType;           // the type's name; empty: the main page's choice
    int matches = 1;                 // matches in a row; 0: until stopped
    std::string assetsFolder;        // default: $PARDAVEL_ASSETS or the built-in folder
    double speed = 1.0;              // game time per real second (every client of a match the same)
    double timeoutSeconds = 900;     // real seconds before giving up
    std::string finalStateFile;      // the last match's final state, written at its end
    bool quiet = false;              // no transcript
    uint64_t seed = 0;
    LobbyRoadOptions lobby;          // --lobby: a friendly lobby's match instead of a random one
};

// 0 the matches ended here; 1 no end in time, or the host's result was not confirmed; 2 bad
// options or set-up, or the game server refused or could not be reached; 3 the match is gone
// (refused for a rejoin, its start failed, or it could not be rejoined); 4 not allowed to join
// (the popup's text printed).
int PlayOnlineMatch(const OnlineMatchOptions& options, std::ostream& out, std::ostream& err);

// Whether a player's transcript shows this command: every seat sees what the table sees; a
// night action and the president's discard only their own seat.
bool SeatMaySee(const std::string& commandText, int seat);

}  // namespace App
