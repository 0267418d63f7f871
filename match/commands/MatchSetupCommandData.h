/*
 * Bundles the data a match needs at its turning points: table and room at set-up, roles and deck
 * at the start, a snapshot for a rejoining user, the next phase, and the result. Fields lists the
 * members for a visitor. The member initializers matter, because the inherited constructors set no
 * member declared here: one that the sender leaves alone keeps its zero, false or empty start
 * value.
 */
#pragma once
// Records of match set-up, start, game-data sync, phase change and end.
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "match/commands/CommandRecords.h"
#include "match/engine/PlayerRecords.h"
#include "match/engine/PolicyStateModels.h"

namespace BoardGame::Command {

class SetupGameCommandData : public CommandDataOf<SetupGameCommandData> {
public:
    std::vector<Logic::UserSmallData> users{};
    std::vector<Logic::PlayerData> playersData{};
    int startingPlayerIndex = 0;
    std::string roomId{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("users", s.users);
        v("playersData", s.playersData);
        v("startingPlayerIndex", s.startingPlayerIndex);
        v("roomId", s.roomId);
    }
};

// DeckModel: the host's policy deck (its UpdateUi is not sent).
class StartGameCommandData : public CommandDataOf<StartGameCommandData> {
public:
    std::vector<Logic::RoleList> playerRoles{};
    std::vector<int> playersWhoCanSpeak{};
    // The member has the same name as its type, so the Logic:: qualifier is needed to name the
    // type.
    Logic::DeckModel DeckModel{};
    bool zulmekKnowsOtherFascists = false;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("playerRoles", s.playerRoles);
        v("playersWhoCanSpeak", s.playersWhoCanSpeak);
        v("DeckModel", s.DeckModel);
        v("zulmekKnowsOtherFascists", s.zulmekKnowsOtherFascists);
    }
};

// gameData and backupData are packed texts (UTF-8, gzip, Base64).
class SendGameDataCommandData : public CommandDataOf<SendGameDataCommandData> {
public:
    // The record treats the packed texts as ordinary strings: pack before assigning, unpack after
    // decoding.
    std::string gameData{};
    std::string voiceChatRoomId{};
    int rejoinedUserId = 0;
    std::string backupData{};
    std::vector<RecordObject> playerVoiceChatData{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("gameData", s.gameData);
        v("voiceChatRoomId", s.voiceChatRoomId);
        v("rejoinedUserId", s.rejoinedUserId);
        v("backupData", s.backupData);
        v("playerVoiceChatData", s.playerVoiceChatData);
    }
};

class ChangeGameStateCommandData : public CommandDataOf<ChangeGameStateCommandData> {
public:
    // The enum's underlying type is int, so a number such as 17 can be stored here;
    // IsDefinedGameState tells it apart from the named phases 0 to 16.
    GameStates nextGameState = GameStates::NotStarted;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("nextGameState", s.nextGameState);
    }
};

// Never sent: its opcode stays 0, which is SetupGame; the registry refuses it.
class CheckEndGameCommandData : public CommandDataOf<CheckEndGameCommandData> {
public:
    using CommandDataOf::CommandDataOf;

    // The visitor gets no call, yet the function exists so that generic code can treat this record
    // like the others.
    template <typename S, typename V>
    static void Fields(S&, V&) {}
};

// isKovraWon: 0 liberal side, 1 hidden side, 2 radical.
class FinishGameCommandData : public CommandDataOf<FinishGameCommandData> {
public:
    // Compare with the exact number: used as a condition, 1 and 2 would both count as true. The
    // start value 0 is itself a real outcome.
    int isKovraWon = 0;
    RecordObject matchStatsData{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("isKovraWon", s.isKovraWon);
        v("matchStatsData", s.matchStatsData);
    }
};

}  // namespace BoardGame::Command
