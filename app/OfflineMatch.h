#pragma once
// The program's main job: a whole match against bots on this machine, printed as a
// transcript, and the replay of a written history through a fresh client.
#include <cstdint>
#include <ostream>
#include <string>

namespace App {

struct OfflineMatchOptions {
    bool policyCard = true;
    int players = 7;
    uint64_t seed = 0;
    bool realtime = false;
    bool quiet = false;
    std::string historyFile;
    std::string statsFile;
    // The configuration assets; empty: $PARDAVEL_ASSETS or the shipped folder.
    std::string assetsFolder;
};

struct ReplayOptions {
    std::string historyFile;
    bool quiet = false;
    std::string assetsFolder;
};

// Exit codes: 0 the match ended, 1 it did not end within its bound, 2 bad options or files.
int PlayOfflineMatch(const OfflineMatchOptions& options, std::ostream& out, std::ostream& err);
int ReplayMatch(const ReplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace App
