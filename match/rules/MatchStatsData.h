#pragma once
// The match statistics record the host reports at the end of a match (match-state opcode
// 6969). Keys are the server's and must stay exactly as written.
#include <cstdint>
#include <string>
#include <vector>

#include "match/commands/CommandRecords.h"
#include "match/rules/RoleList.h"

namespace BoardGame::Logic {

struct PlayerMatchData : Command::JsonFieldRecord<PlayerMatchData> {
    std::string uuid;
    RoleList role = RoleList::None;
    std::vector<std::string> player_acts;

    bool operator==(const PlayerMatchData& o) const
    {
        return uuid == o.uuid && role == o.role && player_acts == o.player_acts;
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("uuid", s.uuid);
        v("role", s.role);
        v("player_acts", s.player_acts);
    }
};

struct MatchStatsData : Command::JsonFieldRecord<MatchStatsData> {
    int match_status = 1;
    int winner_side = -1;
    int64_t end_time = 0;
    std::vector<PlayerMatchData> players;
    std::vector<Command::DeserterPlayer> deserterPlayers;

    bool operator==(const MatchStatsData& o) const
    {
        return match_status == o.match_status && winner_side == o.winner_side && end_time == o.end_time &&
               players == o.players && deserterPlayers == o.deserterPlayers;
    }

    // Adds a player unless one with the same uuid is already listed; false when skipped.
    bool AddPlayer(PlayerMatchData player);
    // Adds a deserter unless his uuid is empty or already listed; false when skipped. The
    // deserter command may name a player more than once over a match.
    bool AddDeserter(const Command::DeserterPlayer& deserter);

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("match_status", s.match_status);
        v("winner_side", s.winner_side);
        v("end_time", s.end_time);
        v("players", s.players);
        v("deserterPlayers", s.deserterPlayers);
    }
};

struct MatchResultResponseData : Command::JsonFieldRecord<MatchResultResponseData> {
    int CoinCount = 0;
    int GemCount = 0;
    int CupCount = 0;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("CoinCount", s.CoinCount);
        v("GemCount", s.GemCount);
        v("CupCount", s.CupCount);
    }
};

}  // namespace BoardGame::Logic
