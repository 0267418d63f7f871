/*
 * Gives each record one static Fields list, which pairs every JSON key with its member and so
 * drives writing, reading and comparison alike. The records nest: GameData is the root of what a
 * rejoining player gets and holds the game model, the player controller and the party cards, and
 * PlayerControllerData in turn holds one PlayerModelData per player and the last-move state.
 * Elsewhere players are named by their integer id; since 0 is a real seat, -1 stands for nobody.
 */
#pragma once
// The player and match records of the game model: what a seat shows, what a rejoining player
// receives, and the saved form of each player model.
#include <string>
#include <vector>

#include "match/commands/CommandRecords.h"
#include "match/commands/GameStates.h"
#include "match/rules/PlayerRole.h"
#include "match/rules/RoleList.h"

namespace BoardGame::Logic {

using Command::GameStates;
using Command::JsonFieldRecord;
using Json = Foundation::Json;
using Command::LastMove;

// Records compare by their JSON form: the form is what travels and what must agree.
template <typename T>
bool SameJson(const T& a, const T& b)
{
    // ToJson fills in a value that already exists, so both sides start as empty objects. A member
    // that is missing from a record's Fields is not seen here: two records that differ only there
    // compare equal.
    Json x = Json::object(), y = Json::object();
    a.ToJson(x);
    b.ToJson(y);
    return x == y;
}

// One cosmetic item of a profile (avatar, frame or name plaque).
struct CosmeticItemModel : JsonFieldRecord<CosmeticItemModel> {
    int id = 0;
    std::string name;
    int priority = 0;
    std::string imageId;
    bool operator==(const CosmeticItemModel& o) const { return SameJson(*this, o); }
    // The quoted names are the JSON keys, so renaming one breaks the match with data written under
    // the old name. S is a template parameter so that the same list accepts a const record as well
    // as one being filled.
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("id", s.id);
        v("name", s.name);
        v("priority", s.priority);
        v("imageId", s.imageId);
    }
};

struct CosmeticProfileDataModel : JsonFieldRecord<CosmeticProfileDataModel> {
    std::string profileName;
    CosmeticItemModel avatar;
    CosmeticItemModel frame;
    CosmeticItemModel namePlaque;
    bool operator==(const CosmeticProfileDataModel& o) const { return SameJson(*this, o); }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("profileName", s.profileName);
        v("avatar", s.avatar);
        v("frame", s.frame);
        v("namePlaque", s.namePlaque);
    }
};

// A user of the match as the set-up command lists them.
struct UserSmallData : JsonFieldRecord<UserSmallData> {
    std::string uuid;
    std::string username;
    int level = 0;
    bool operator==(const UserSmallData& o) const { return SameJson(*this, o); }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("uuid", s.uuid);
        v("username", s.username);
        v("level", s.level);
    }
};

// A player's in-match record; userId is the logical id (0-based seat).
struct PlayerData : JsonFieldRecord<PlayerData> {
    std::string playerName;
    int userId = 0;
    std::string serverId;
    std::string uuid;
    CosmeticProfileDataModel CosmeticProfileData;
    int side = 0;

    // Spelled out because the constructor below would suppress the implicit one, and
    // PlayerModelData holds a PlayerData that starts empty. The other form leaves serverId empty,
    // so a caller that needs it sets it afterwards.
    PlayerData() = default;
    // The seat widget's form.
    PlayerData(std::string name, int id, std::string uuidText, CosmeticProfileDataModel cosmetics, int sideValue)
        : playerName(std::move(name)), userId(id), uuid(std::move(uuidText)),
          CosmeticProfileData(std::move(cosmetics)), side(sideValue) {}
    bool operator==(const PlayerData& o) const { return SameJson(*this, o); }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("playerName", s.playerName);
        v("userId", s.userId);
        v("serverId", s.serverId);
        v("uuid", s.uuid);
        v("CosmeticProfileData", s.CosmeticProfileData);
        v("side", s.side);
    }
};

// The saved form of a player model; roleModelData carries the role's own save data.
struct PlayerModelData : JsonFieldRecord<PlayerModelData> {
    PlayerData playerData;
    bool isOutOfGame = false;
    // Starts true, unlike the other flag: a fresh player may ask for a challenge until something
    // takes that away.
    bool canRequestChallenge = true;
    RoleSaveData roleModelData;
    bool operator==(const PlayerModelData& o) const { return SameJson(*this, o); }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("playerData", s.playerData);
        v("isOutOfGame", s.isOutOfGame);
        v("canRequestChallenge", s.canRequestChallenge);
        v("roleModelData", s.roleModelData);
    }
};

// One absent player. Add fills in only the id and the time, so both flags start false for each new
// entry.
struct OfflinePlayerEntry : JsonFieldRecord<OfflinePlayerEntry> {
    int playerId = -1;
    double offlineTime = 0;
    bool timedOut = false;
    // Set by MarkAnnounced and cleared by no method of the list. A player who is removed and later
    // added again gets a new entry, with the mark back to false.
    bool announced = false;
    bool operator==(const OfflinePlayerEntry& o) const { return SameJson(*this, o); }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("playerId", s.playerId);
        v("offlineTime", s.offlineTime);
        v("timedOut", s.timedOut);
        v("announced", s.announced);
    }
};

// Offline players in the order they were added. Add refuses an id that is already present, which
// is why Find can stop at the first match; code that pushes into players directly has to keep ids
// unique itself.
struct OfflinePlayerList : JsonFieldRecord<OfflinePlayerList> {
    std::vector<OfflinePlayerEntry> players;
    bool operator==(const OfflinePlayerList& o) const { return SameJson(*this, o); }
    OfflinePlayerEntry* Find(int id);
    bool Contains(int id) const;
    void Add(int id, double offlineTime);
    bool Remove(int id);
    void MarkAnnounced(int id);
    // Gives the ids alone, in list order. The rejoin snapshot's offlineIds is such a plain int
    // list, with no room for the times or flags.
    std::vector<int> Ids() const;
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("players", s.players);
    }
};

// State of the last-move cards: whom a card concerns, which phase is running, which cards are left
// and which one was picked. The ids and flags are separate fields; only the vertigo pair has a
// setter that keeps the two in step.
struct LastMoveModel : JsonFieldRecord<LastMoveModel> {
    int greenPathPlayerId = -1;
    int redCarpetPlayerId = -1;
    int vertigoPlayerId = -1;
    bool isInVertigo = false;
    bool isInGreenPath = false;
    bool isInRedCarpet = false;
    bool isInFinalShot = false;
    bool isInInsomnia = false;
    std::vector<LastMove> availableLastMoves;
    LastMove selectedLastMove = LastMove::Default;
    bool operator==(const LastMoveModel& o) const { return SameJson(*this, o); }

    // Use this instead of writing the two fields, so that they cannot disagree. Id 0 is a valid
    // seat, hence the test for >= 0: 0 stores 0 and true, while -1 stores -1 and false, which ends
    // the phase.
    void SetVertigoPlayerId(int id)
    {
        vertigoPlayerId = id;
        isInVertigo = id >= 0;
    }
    void RemoveLastMove(LastMove card);

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("greenPathPlayerId", s.greenPathPlayerId);
        v("redCarpetPlayerId", s.redCarpetPlayerId);
        v("vertigoPlayerId", s.vertigoPlayerId);
        v("isInVertigo", s.isInVertigo);
        v("isInGreenPath", s.isInGreenPath);
        v("isInRedCarpet", s.isInRedCarpet);
        v("isInFinalShot", s.isInFinalShot);
        v("isInInsomnia", s.isInInsomnia);
        v("availableLastMoves", s.availableLastMoves);
        v("selectedLastMove", s.selectedLastMove);
    }
};

// What the start of a day has to tell the players. It sits inside GameModelData, so a rejoining
// player receives it with the snapshot.
struct DayAnnouncementData : JsonFieldRecord<DayAnnouncementData> {
    std::vector<int> lastNightKilledIds;
    int silencedId = -1;
    bool hasDieHardInquired = false;
    std::vector<RoleList> outOfGameRoles;
    bool operator==(const DayAnnouncementData& o) const { return SameJson(*this, o); }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("lastNightKilledIds", s.lastNightKilledIds);
        v("silencedId", s.silencedId);
        v("hasDieHardInquired", s.hasDieHardInquired);
        v("outOfGameRoles", s.outOfGameRoles);
    }
};

// The game model's part of the rejoin snapshot.
struct GameModelData : JsonFieldRecord<GameModelData> {
    bool isNight = false;
    // Days count from 1, so a default record already describes the first day.
    int dayCounter = 1;
    int winnerSide = -1;
    int playerCount = 0;
    DayAnnouncementData dayAnnouncement;
    bool operator==(const GameModelData& o) const { return SameJson(*this, o); }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("isNight", s.isNight);
        v("dayCounter", s.dayCounter);
        v("winnerSide", s.winnerSide);
        v("playerCount", s.playerCount);
        v("dayAnnouncement", s.dayAnnouncement);
    }
};

// The player controller's part of the rejoin snapshot.
struct PlayerControllerData : JsonFieldRecord<PlayerControllerData> {
    // The full player models; the int lists that follow refer to these players by id. Restoring
    // fails if two entries carry the same id.
    std::vector<PlayerModelData> players;
    std::vector<int> deadIds;
    std::vector<int> offlineIds;
    int silencedId = -1;
    std::vector<int> inDefenseIds;
    int finalShotTargetId = -1;
    std::vector<int> revealedIds;
    std::vector<int> deserterIds;
    // With -1 there is no temporary killer, and the two tempKovra fields below then carry no
    // information. All three have to be saved and restored together.
    int tempKovraId = -1;
    // The temporary killer's own role and side, which his role's save data does not hold;
    // without them a restored temporary killer could not be turned back.
    RoleList tempKovraPreviousRole = RoleList::None;
    bool tempKovraWasKovra = false;
    int lastExitedPlayerId = -1;
    LastMoveModel lastMoveModel;
    bool operator==(const PlayerControllerData& o) const { return SameJson(*this, o); }
    // A member added to this struct needs a line here too; otherwise it is left out of the
    // snapshot and the rejoining side keeps its default.
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("players", s.players);
        v("deadIds", s.deadIds);
        v("offlineIds", s.offlineIds);
        v("silencedId", s.silencedId);
        v("inDefenseIds", s.inDefenseIds);
        v("finalShotTargetId", s.finalShotTargetId);
        v("revealedIds", s.revealedIds);
        v("deserterIds", s.deserterIds);
        v("tempKovraId", s.tempKovraId);
        v("tempKovraPreviousRole", s.tempKovraPreviousRole);
        v("tempKovraWasKovra", s.tempKovraWasKovra);
        v("lastExitedPlayerId", s.lastExitedPlayerId);
        v("lastMoveModel", s.lastMoveModel);
    }
};

struct PartyCardData : JsonFieldRecord<PartyCardData> {
    // The order is part of the state: the same cards in another order compare as different,
    // because JSON arrays compare element by element.
    std::vector<RoleList> shuffledRoleCards;
    bool operator==(const PartyCardData& o) const { return SameJson(*this, o); }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("shuffledRoleCards", s.shuffledRoleCards);
    }
};

// The match state a rejoining player receives (packed into SendGameData).
struct GameData : JsonFieldRecord<GameData> {
    // The three parts refer to one moment of the match, so fill them together with gameState;
    // playerCount in the first part should agree with the number of players in the second.
    GameModelData gameModelData;
    PlayerControllerData playerData;
    PartyCardData partyCardData;
    GameStates gameState = GameStates::NotStarted;
    bool operator==(const GameData& o) const { return SameJson(*this, o); }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("gameModelData", s.gameModelData);
        v("playerData", s.playerData);
        v("partyCardData", s.partyCardData);
        v("gameState", s.gameState);
    }
};

}  // namespace BoardGame::Logic
