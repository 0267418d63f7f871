/*
 * Declares plain records that each list their members once, in a static Fields function that hands
 * a visitor a key string and the matching member. The visitor decides whether the member is
 * written or filled, so the records hold no parsing code. Command records derive from
 * CommandDataOf and inherit its constructors, while PhotonPresence is only an element nested
 * inside one of them. RejoinCommandData is the large one: it gathers a whole match state for one
 * returning player.
 */
#pragma once
// Player and room records of the older transport, kept for its rejoin restore and its test
// harness. They travel as ordinary command records and set no opcode of their own.
#include <string>
#include <vector>

#include "match/commands/CommandRecords.h"
#include "match/engine/PlayerRecords.h"
#include "match/rules/RoleList.h"

namespace BoardGame::Command {

class InLobbyPlayers : public CommandDataOf<InLobbyPlayers> {
public:
    std::vector<Logic::PlayerData> playersData{};
    using CommandDataOf::CommandDataOf;
    // S is deduced, so the same list accepts a const record as well as one being filled.
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        // The string is the key; renaming the member alone leaves the format as it was, changing
        // the string does not.
        v("playersData", s.playersData);
    }
};

class LoadGameSceneCommandData : public CommandDataOf<LoadGameSceneCommandData> {
public:
    std::string matchId{};
    using CommandDataOf::CommandDataOf;
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("matchId", s.matchId);
    }
};

class PlayerLeftData : public CommandDataOf<PlayerLeftData> {
public:
    int playerID = 0;
    using CommandDataOf::CommandDataOf;
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("playerID", s.playerID);
    }
};

class RejoinPlayerInfoData : public CommandDataOf<RejoinPlayerInfoData> {
public:
    // Two separate numbers under separate keys; both start at 0, so a 0 does not show whether the
    // value was ever set.
    int actorNumber = 0;
    int playerId = 0;
    using CommandDataOf::CommandDataOf;
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("actorNumber", s.actorNumber);
        v("playerId", s.playerId);
    }
};

// Derives from JsonFieldRecord because it is no command by itself, only an entry of userModels
// below.
struct PhotonPresence : JsonFieldRecord<PhotonPresence> {
    int lobbyId = 0;
    std::string userId;
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("lobbyId", s.lobbyId);
        v("userId", s.userId);
    }
};

class RoomPlayersInfoCommandData : public CommandDataOf<RoomPlayersInfoCommandData> {
public:
    std::vector<PhotonPresence> userModels{};
    using CommandDataOf::CommandDataOf;
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("userModels", s.userModels);
    }
};

class RejoinCommandData : public CommandDataOf<RejoinCommandData> {
public:
    std::vector<Logic::UserSmallData> users{};
    std::vector<Logic::PlayerData> playersData{};
    std::string roomId{};
    std::vector<Logic::PlayerModelData> players{};
    // Starts at 0, unlike the other single player ids here, which start at -1.
    int playerId = 0;
    std::vector<Logic::RoleList> playerRoles{};
    std::vector<int> whoCanSpeak{};
    // The single ids that start at -1 name no player until set, so 0 stays usable as a real id.
    int vertigoPlayerId = -1;
    bool amIKilled = false;
    bool isNight = false;
    int dayCounter = 0;
    std::vector<int> spectatorsId{};
    int greenPathPlayerId = -1;
    int redCarpetPlayerId = -1;
    int tempKovraId = -1;
    int silencedId = -1;
    std::vector<int> inDefensePlayerIds{};
    std::vector<int> offlinesId{};
    std::vector<int> exposedRolePlayers{};

    using CommandDataOf::CommandDataOf;

    // Follows the declaration order; a new member needs a line here too, or the visitor never sees
    // it.
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("users", s.users);
        v("playersData", s.playersData);
        v("roomId", s.roomId);
        v("players", s.players);
        v("playerId", s.playerId);
        v("playerRoles", s.playerRoles);
        v("whoCanSpeak", s.whoCanSpeak);
        v("vertigoPlayerId", s.vertigoPlayerId);
        v("amIKilled", s.amIKilled);
        v("isNight", s.isNight);
        v("dayCounter", s.dayCounter);
        v("spectatorsId", s.spectatorsId);
        v("greenPathPlayerId", s.greenPathPlayerId);
        v("redCarpetPlayerId", s.redCarpetPlayerId);
        v("tempKovraId", s.tempKovraId);
        v("silencedId", s.silencedId);
        v("inDefensePlayerIds", s.inDefensePlayerIds);
        v("offlinesId", s.offlinesId);
        v("exposedRolePlayers", s.exposedRolePlayers);
    }
};

}  // namespace BoardGame::Command
