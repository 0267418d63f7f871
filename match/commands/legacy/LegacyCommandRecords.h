/*
 * Defines records that are filled by a constructor or from JSON and turn back into JSON through
 * the same member list. ToJson writes the header fields and then runs Fields with a writer; Read
 * runs Fields with a reader on a copy and replaces the record once the last key has been read.
 * DecodeLegacyRecord starts from a default-built record, so the classes keep a default constructor
 * beside the full one. A key missing from the text is no error, so a misspelt key goes unnoticed.
 * A new record also belongs in the LegacyCommandDataTypes tuple at the end.
 */
#pragma once
// The older command records of the night-and-day game: the payloads of the room-transport
// command family, one per command. Nothing decodes them from the match channel; the family's
// commands (developer builds) and one common-port operation use them.
//
// Constructors store what the host handed them; arguments that the records never carried
// (canDefense, inDefensePlayerIds of the mayor's action, the final vote's voteData, the
// mayor wait's mayorId and utcNow) are taken and dropped, as the older host code passed them.
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "match/commands/CommandRecords.h"
#include "match/commands/legacy/LegacyCommandData.h"
#include "match/engine/PlayerRecords.h"
#include "match/rules/MatchStatsData.h"
#include "match/rules/NightResultsData.h"
#include "match/rules/PlayerRole.h"
#include "match/rules/RoleList.h"

namespace BoardGame::Command::Kovra {

// The kind of an ability's effect inside a night result ("abilityEffect.abilityType").
enum class AbilityType : int { Heal = 0, Inquiry = 8, Neutral = 9 };
// "Heal", "Inquiry", "Neutral", else the number.
std::string AbilityTypeName(int type);

// One seat's night-action offer of the older night command.
struct RoleInfo : JsonFieldRecord<RoleInfo> {
    int MyId = 0;
    bool CanAction = false;
    std::vector<int> CustomProperty1{};
    // Mayor is also what a missing key yields, so after reading, an absent CustomProperty2 can't
    // be told from one that says Mayor.
    Logic::RoleList CustomProperty2 = Logic::RoleList::Mayor;
    std::vector<int> CustomProperty3{};

    // Read as a list item of WaitForNightActionsCommandData_Photon. Each item starts from a fresh
    // RoleInfo, so {"MyId":3} gives CanAction false and empty lists, not the values of the item
    // before.
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("MyId", s.MyId);
        v("CanAction", s.CanAction);
        v("CustomProperty1", s.CustomProperty1);
        v("CustomProperty2", s.CustomProperty2);
        v("CustomProperty3", s.CustomProperty3);
    }
};

// Close to ActivateSimVoiceCommandData, with lastExitedId added and another key for the speaker
// list. A text that says remianSpeakers leaves remainingSpeakers as it was, with no error.
class ActivateSimVoiceCommandData_Photon : public LegacyCommandDataOf<ActivateSimVoiceCommandData_Photon> {
public:
    std::vector<int> remainingSpeakers{};
    DateTime utcNow{};
    int lastExitedId = 0;
    bool equalHandshake = false;

    ActivateSimVoiceCommandData_Photon() = default;
    // The parameters carry the names of the members. In
    // remainingSpeakers(std::move(remainingSpeakers)) the outer name is the member and the inner
    // one the parameter, which is the constructor's own object and may be moved from. The base
    // gets the name and three numbers; commandTimer and opCode, also header fields, are not
    // arguments here.
    ActivateSimVoiceCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                       int receiveCommandNumber, std::vector<int> remainingSpeakers, DateTime utcNow,
                                       int lastExitedId, bool equalHandshake)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          remainingSpeakers(std::move(remainingSpeakers)),
          utcNow(utcNow),
          lastExitedId(lastExitedId),
          equalHandshake(equalHandshake)
    {
    }

    // S is a const record when ToJson calls this and a mutable copy when Read does, which is why
    // it is a template parameter and not the class itself. The calls run from top to bottom, so
    // when several of these keys are bad, the first one in this order is the one the error names.
    // The own keys must differ from the five header keys, which share the same JSON object.
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("remainingSpeakers", s.remainingSpeakers);
        v("utcNow", s.utcNow);
        v("lastExitedId", s.lastExitedId);
        v("equalHandshake", s.equalHandshake);
    }
};

class ActivateVoiceCommandData_Photon : public LegacyCommandDataOf<ActivateVoiceCommandData_Photon> {
public:
    int currentSpeakerId = 0;
    std::vector<int> inQueuePlayerList{};
    bool isDefence = false;
    bool isCurrentTurnChallenge = false;
    std::vector<int> whoCanGetChallenge{};
    std::vector<int> whoCanEmote{};
    DateTime startTime{};

    ActivateVoiceCommandData_Photon() = default;
    // Three arguments change name on the way in: remianSpeakers becomes inQueuePlayerList,
    // isChallenge becomes isCurrentTurnChallenge and utcNow becomes startTime. The JSON keys
    // follow the members, not the arguments. The two bools are neighbours, so swapping them at a
    // call still compiles.
    ActivateVoiceCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                    int receiveCommandNumber, int currentSpeakerId, std::vector<int> remianSpeakers,
                                    bool isDefence, bool isChallenge, std::vector<int> whoCanGetChallenge,
                                    std::vector<int> whoCanEmote, DateTime utcNow)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          currentSpeakerId(currentSpeakerId),
          inQueuePlayerList(std::move(remianSpeakers)),
          isDefence(isDefence),
          isCurrentTurnChallenge(isChallenge),
          whoCanGetChallenge(std::move(whoCanGetChallenge)),
          whoCanEmote(std::move(whoCanEmote)),
          startTime(utcNow)
    {
    }

    // The three lists read null as an empty list. One item of the wrong kind refuses the whole
    // record; the path handed down for the third item of whoCanEmote is whoCanEmote[2].
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("currentSpeakerId", s.currentSpeakerId);
        v("inQueuePlayerList", s.inQueuePlayerList);
        v("isDefence", s.isDefence);
        v("isCurrentTurnChallenge", s.isCurrentTurnChallenge);
        v("whoCanGetChallenge", s.whoCanGetChallenge);
        v("whoCanEmote", s.whoCanEmote);
        v("startTime", s.startTime);
    }
};

class AnnounceBeautifulMindCommandData_Photon : public LegacyCommandDataOf<AnnounceBeautifulMindCommandData_Photon> {
public:
    // Read from an object with the keys Item1 and Item2. {"Item1":5} gives id 5 with the zero
    // value of RoleList, and null gives the zero value for both halves.
    std::pair<int, Logic::RoleList> beautifulMindData{};
    bool success = false;
    int exitPlayerId = 0;

    AnnounceBeautifulMindCommandData_Photon() = default;
    AnnounceBeautifulMindCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                            int receiveCommandNumber, std::pair<int, Logic::RoleList> beautifulMindData,
                                            bool success, int exitPlayerId)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          beautifulMindData(std::move(beautifulMindData)),
          success(success),
          exitPlayerId(exitPlayerId)
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("beautifulMindData", s.beautifulMindData);
        v("success", s.success);
        v("exitPlayerId", s.exitPlayerId);
    }
};

// The template argument must be the class itself, here and in the other records, because ToJson
// and Read cast the base to it. Naming another record there would make those casts invalid.
class AnnounceChallengeCommandData_Photon : public LegacyCommandDataOf<AnnounceChallengeCommandData_Photon> {
public:
    // {"Item1":3,"Item2":8} reads as (3, 8) and {"Item2":8} as (0, 8), because reading a pair
    // starts from zeros and not from the old pair.
    std::pair<int, int> ids{};
    // The full constructor has no argument for this, so a record built by it says false until the
    // member is assigned.
    bool canGiveChallenge = false;

    AnnounceChallengeCommandData_Photon() = default;
    AnnounceChallengeCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                        int receiveCommandNumber, std::pair<int, int> ids)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber), ids(std::move(ids))
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("ids", s.ids);
        v("canGiveChallenge", s.canGiveChallenge);
    }
};

// Named without the word Command, unlike the other records of the family, so a search for the
// usual ending misses it. Its own keys equal those of AnnounceFinalVoteResultsCommandData.
class AnnounceFinalVoteResultsData_Photon : public LegacyCommandDataOf<AnnounceFinalVoteResultsData_Photon> {
public:
    // The JSON keys are decimal ids: {"4":[1,6]} gives finalVotes[4] = {1, 6}. An empty key, "4a"
    // or a number too big for int refuses the whole record. "04" and "4" are the same key after
    // parsing, and the one met later replaces the other.
    std::map<int, std::vector<int>> finalVotes{};
    std::vector<int> exitPlayers{};
    bool canIShowTheResults = false;

    AnnounceFinalVoteResultsData_Photon() = default;
    AnnounceFinalVoteResultsData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                        int receiveCommandNumber, std::map<int, std::vector<int>> finalVotes,
                                        std::vector<int> exitPlayers, bool canIShowTheResults)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          finalVotes(std::move(finalVotes)),
          exitPlayers(std::move(exitPlayers)),
          canIShowTheResults(canIShowTheResults)
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("finalVotes", s.finalVotes);
        v("exitPlayers", s.exitPlayers);
        v("canIShowTheResults", s.canIShowTheResults);
    }
};

class AnnounceGreenPathCommandData_Photon : public LegacyCommandDataOf<AnnounceGreenPathCommandData_Photon> {
public:
    int greenPathPlayerId = 0;
    int exitPlayerId = 0;

    AnnounceGreenPathCommandData_Photon() = default;
    // Two ints stand side by side here, so the compiler can't catch a swap. The red carpet and
    // vertigo records keep the same order: first the id the record is named after, then
    // exitPlayerId.
    AnnounceGreenPathCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                        int receiveCommandNumber, int greenPathPlayerId, int exitPlayerId)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          greenPathPlayerId(greenPathPlayerId),
          exitPlayerId(exitPlayerId)
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("greenPathPlayerId", s.greenPathPlayerId);
        v("exitPlayerId", s.exitPlayerId);
    }
};

// Has the same two keys as AnnounceHandshakeResultCommandData, in the same order, but another
// base, so one type can't stand in for the other in code.
class AnnounceHandshakeResultCommandData_Photon
    : public LegacyCommandDataOf<AnnounceHandshakeResultCommandData_Photon> {
public:
    // A text without this key leaves 0 in a fresh record, so 0 alone doesn't show that a player
    // was named.
    int alonePlayer = 0;
    bool isLoopResult = false;

    AnnounceHandshakeResultCommandData_Photon() = default;
    AnnounceHandshakeResultCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                              int receiveCommandNumber, int alonePlayer, bool isLoopResult)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          alonePlayer(alonePlayer),
          isLoopResult(isLoopResult)
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("alonePlayer", s.alonePlayer);
        v("isLoopResult", s.isLoopResult);
    }
};

class AnnounceHandshakeSelectCommandData_Photon
    : public LegacyCommandDataOf<AnnounceHandshakeSelectCommandData_Photon> {
public:
    std::pair<int, int> selectorSelected{};
    int startedHandshakes = 0;

    AnnounceHandshakeSelectCommandData_Photon() = default;
    AnnounceHandshakeSelectCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                              int receiveCommandNumber, std::pair<int, int> selectorSelected,
                                              int startedHandshakes)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          selectorSelected(std::move(selectorSelected)),
          startedHandshakes(startedHandshakes)
    {
    }

    // The pair is a nested object, so a bad half of it is reported as selectorSelected.Item1 or
    // selectorSelected.Item2, while startedHandshakes is reported under its plain key.
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("selectorSelected", s.selectorSelected);
        v("startedHandshakes", s.startedHandshakes);
    }
};

class AnnounceInitialVoteCommandData_Photon : public LegacyCommandDataOf<AnnounceInitialVoteCommandData_Photon> {
public:
    // Read from Item1, Item2 and Item3: {"Item1":1,"Item3":7} gives (1, 0, 7). Further keys in the
    // object are ignored because nothing asks for them.
    std::tuple<int, int, int> voteData{};
    // UpdateInitialVotesCommandData names its list inDefencePlayers; a text with that key leaves
    // this list untouched.
    std::vector<int> inDefensePlayerIds{};

    AnnounceInitialVoteCommandData_Photon() = default;
    AnnounceInitialVoteCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                          int receiveCommandNumber, std::tuple<int, int, int> voteData,
                                          std::vector<int> inDefensePlayerIds)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          voteData(std::move(voteData)),
          inDefensePlayerIds(std::move(inDefensePlayerIds))
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("voteData", s.voteData);
        v("inDefensePlayerIds", s.inDefensePlayerIds);
    }
};

class AnnounceInitialVoteResultsCommandData_Photon
    : public LegacyCommandDataOf<AnnounceInitialVoteResultsCommandData_Photon> {
public:
    // A key mapped to null becomes an entry with an empty list, which is not the same as no entry:
    // {"3":null} gives playersAndVotes[3] = {}.
    std::map<int, std::vector<int>> playersAndVotes{};
    std::vector<int> inDefensePlayerIds{};

    AnnounceInitialVoteResultsCommandData_Photon() = default;
    // The last list has no member to go to, so its values don't reach the text;
    // AnnounceInitialVoteResultsCommandData does carry a canDefense list. It is taken by const
    // reference, as nothing is moved out of it.
    AnnounceInitialVoteResultsCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                                 int receiveCommandNumber,
                                                 std::map<int, std::vector<int>> playersAndVotes,
                                                 std::vector<int> inDefensePlayerIds,
                                                 const std::vector<int>& /*canDefense*/)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          playersAndVotes(std::move(playersAndVotes)),
          inDefensePlayerIds(std::move(inDefensePlayerIds))
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("playersAndVotes", s.playersAndVotes);
        v("inDefensePlayerIds", s.inDefensePlayerIds);
    }
};

class AnnounceLastMoveCommandData_Photon : public LegacyCommandDataOf<AnnounceLastMoveCommandData_Photon> {
public:
    // Item2 has to fit LastMove, or the whole record is refused, the id in Item1 included.
    std::pair<int, LastMove> selectorLastMove{};

    AnnounceLastMoveCommandData_Photon() = default;
    AnnounceLastMoveCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                       int receiveCommandNumber, std::pair<int, LastMove> selectorLastMove)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          selectorLastMove(std::move(selectorLastMove))
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("selectorLastMove", s.selectorLastMove);
    }
};

class AnnounceMayorActionCommandData_Photon : public LegacyCommandDataOf<AnnounceMayorActionCommandData_Photon> {
public:
    // Null clears the map, while a missing key leaves the earlier votes in place, as Read starts
    // from a copy of the record.
    std::map<int, std::vector<int>> finalVotes{};
    Logic::MayorAbilityData mayorAction{};

    AnnounceMayorActionCommandData_Photon() = default;
    // The unnamed list stands between finalVotes and mayorAction, so a caller has to pass
    // something there, even if it is an empty list.
    AnnounceMayorActionCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                          int receiveCommandNumber, std::map<int, std::vector<int>> finalVotes,
                                          const std::vector<int>& /*inDefensePlayerIds*/,
                                          Logic::MayorAbilityData mayorAction)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          finalVotes(std::move(finalVotes)),
          mayorAction(mayorAction)
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("finalVotes", s.finalVotes);
        v("mayorAction", s.mayorAction);
    }
};

class AnnounceRedCarpetCommandData_Photon : public LegacyCommandDataOf<AnnounceRedCarpetCommandData_Photon> {
public:
    int redCarpetPlayerId = 0;
    int exitPlayerId = 0;

    AnnounceRedCarpetCommandData_Photon() = default;
    AnnounceRedCarpetCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                        int receiveCommandNumber, int redCarpetPlayerId, int exitPlayerId)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          redCarpetPlayerId(redCarpetPlayerId),
          exitPlayerId(exitPlayerId)
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        // Read fills opCode but doesn't compare it with the record type. A text of another command
        // is therefore not refused for that reason, and the caller has to choose the right type
        // before decoding.
        v("redCarpetPlayerId", s.redCarpetPlayerId);
        v("exitPlayerId", s.exitPlayerId);
    }
};

class AnnounceStartVoteCommandData_Photon : public LegacyCommandDataOf<AnnounceStartVoteCommandData_Photon> {
public:
    std::vector<int> whoCanBeVoted{};
    std::vector<int> inGamePlayerIds{};

    AnnounceStartVoteCommandData_Photon() = default;
    // Sets the header and nothing else. Both lists stay empty unless they are assigned afterwards,
    // so fill them before calling ToJson.
    AnnounceStartVoteCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                        int receiveCommandNumber)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber)
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("whoCanBeVoted", s.whoCanBeVoted);
        v("inGamePlayerIds", s.inGamePlayerIds);
    }
};

class DayAnnouncementCommandData_Photon : public LegacyCommandDataOf<DayAnnouncementCommandData_Photon> {
public:
    // EndOfTheNightCommandData_Photon has a member of the same type, so a change to that type's
    // fields changes both texts.
    Logic::DayAnnouncementData dayAnnouncementData{};
    std::vector<int> deadOfflines{};

    DayAnnouncementCommandData_Photon() = default;
    DayAnnouncementCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                      int receiveCommandNumber, Logic::DayAnnouncementData dayAnnouncementData,
                                      std::vector<int> deadOfflines)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          dayAnnouncementData(std::move(dayAnnouncementData)),
          deadOfflines(std::move(deadOfflines))
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("dayAnnouncementData", s.dayAnnouncementData);
        v("deadOfflines", s.deadOfflines);
    }
};

class EndOfTheNightCommandData_Photon : public LegacyCommandDataOf<EndOfTheNightCommandData_Photon> {
public:
    // Logic::Kovra has to be spelled out: inside this namespace a bare Kovra names the command
    // namespace.
    Logic::Kovra::NightResultsData nightResults{};
    Logic::DayAnnouncementData dayAnnouncementData{};
    // The night results are in the record whatever this flag says. The constructor and Fields
    // don't look at it, so acting on it is up to the code that uses the record.
    bool shouldShowDetectiveInquiry = false;

    EndOfTheNightCommandData_Photon() = default;
    EndOfTheNightCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                    int receiveCommandNumber, Logic::Kovra::NightResultsData nightResults,
                                    Logic::DayAnnouncementData dayAnnouncementData, bool shouldShowDetectiveInquiry)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          nightResults(std::move(nightResults)),
          dayAnnouncementData(std::move(dayAnnouncementData)),
          shouldShowDetectiveInquiry(shouldShowDetectiveInquiry)
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("nightResults", s.nightResults);
        v("dayAnnouncementData", s.dayAnnouncementData);
        v("shouldShowDetectiveInquiry", s.shouldShowDetectiveInquiry);
    }
};

class FinishGameCommandData_Photon : public LegacyCommandDataOf<FinishGameCommandData_Photon> {
public:
    // An int, not a bool, though the name reads like a yes or no. Used as a bare condition, any
    // nonzero value would count as true.
    int isKovraWon = 0;
    // If a part of this is refused, isKovraWon isn't taken over either, since Read replaces the
    // record in one step at the end.
    Logic::MatchStatsData matchStatsData{};

    FinishGameCommandData_Photon() = default;
    FinishGameCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                 int receiveCommandNumber, int isKovraWon, Logic::MatchStatsData matchStatsData)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          isKovraWon(isKovraWon),
          matchStatsData(std::move(matchStatsData))
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("isKovraWon", s.isKovraWon);
        v("matchStatsData", s.matchStatsData);
    }
};

class HandleNightCommandData_Photon : public LegacyCommandDataOf<HandleNightCommandData_Photon> {
public:
    std::vector<int> inGamePlayerIds{};
    bool resetSpecialData = false;
    int exitedPlayer = 0;
    // A list of roles, although the name speaks of card ids. One value outside RoleList refuses
    // the whole record. The JSON key has this same spelling.
    std::vector<Logic::RoleList> shuffeledCardIds{};

    HandleNightCommandData_Photon() = default;
    HandleNightCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                  int receiveCommandNumber, std::vector<int> inGamePlayerIds, bool resetSpecialData,
                                  int lastExitPlayer, std::vector<Logic::RoleList> shuffeledCardIds)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          inGamePlayerIds(std::move(inGamePlayerIds)),
          resetSpecialData(resetSpecialData),
          exitedPlayer(-1),
          shuffeledCardIds(std::move(shuffeledCardIds))
    {
        // Replaces the -1 from the initializer list, so a record from this constructor carries
        // lastExitPlayer as given: passing 6 leaves 6. A default-built record has 0 instead.
        exitedPlayer = lastExitPlayer;
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("inGamePlayerIds", s.inGamePlayerIds);
        v("resetSpecialData", s.resetSpecialData);
        v("exitedPlayer", s.exitedPlayer);
        v("shuffeledCardIds", s.shuffeledCardIds);
    }
};

class RandomPlayerExitCommandData_Photon : public LegacyCommandDataOf<RandomPlayerExitCommandData_Photon> {
public:
    int exitId = 0;
    std::vector<int> equalVotes{};

    RandomPlayerExitCommandData_Photon() = default;
    // No draw happens here in spite of the name: exitId must already be decided when the record is
    // built. equalVotes is stored beside it without a check that exitId is in it.
    RandomPlayerExitCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                       int receiveCommandNumber, int exitId, std::vector<int> equalVotes)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          exitId(exitId),
          equalVotes(std::move(equalVotes))
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("exitId", s.exitId);
        v("equalVotes", s.equalVotes);
    }
};

// Has ids like AnnounceChallengeCommandData_Photon but no canGiveChallenge. The own fields of that
// record also read here, the extra key being ignored, so a successful read doesn't prove that the
// type was right.
class SetChallengeSpeakerCommandData_Photon : public LegacyCommandDataOf<SetChallengeSpeakerCommandData_Photon> {
public:
    std::pair<int, int> ids{};

    SetChallengeSpeakerCommandData_Photon() = default;
    SetChallengeSpeakerCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                          int receiveCommandNumber, std::pair<int, int> ids)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber), ids(std::move(ids))
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        // SetChallengeSpeakerCommandData calls its pair getterGiverIds; this reader looks for ids
        // alone.
        v("ids", s.ids);
    }
};

class SetFinalShotCommandData_Photon : public LegacyCommandDataOf<SetFinalShotCommandData_Photon> {
public:
    int exitPlayerId = 0;

    SetFinalShotCommandData_Photon() = default;
    SetFinalShotCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                   int receiveCommandNumber, int exitPlayerId)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber), exitPlayerId(exitPlayerId)
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("exitPlayerId", s.exitPlayerId);
    }
};

class SetupGameCommandData_Photon : public LegacyCommandDataOf<SetupGameCommandData_Photon> {
public:
    // users, playersData and players are independent lists, and nothing here checks that they have
    // the same length. Code that walks them by a common index has to compare the sizes first.
    std::vector<Logic::UserSmallData> users{};
    std::vector<Logic::PlayerData> playersData{};
    int firstPartyCardReceiver = 0;
    std::string roomId{};
    std::vector<Logic::PlayerModelData> players{};

    SetupGameCommandData_Photon() = default;
    // The three lists have different element types, so lists handed over in the wrong order don't
    // compile, unlike swapped int arguments. They and roomId are moved into their members.
    SetupGameCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                int receiveCommandNumber, std::vector<Logic::UserSmallData> users,
                                std::vector<Logic::PlayerData> playersData, int firstPartyCardReceiver,
                                std::string roomId, std::vector<Logic::PlayerModelData> players)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          users(std::move(users)),
          playersData(std::move(playersData)),
          firstPartyCardReceiver(firstPartyCardReceiver),
          roomId(std::move(roomId)),
          players(std::move(players))
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("users", s.users);
        v("playersData", s.playersData);
        v("firstPartyCardReceiver", s.firstPartyCardReceiver);
        v("roomId", s.roomId);
        v("players", s.players);
    }
};

class SetVertigoOnPlayerCommandData_Photon : public LegacyCommandDataOf<SetVertigoOnPlayerCommandData_Photon> {
public:
    int vertigoPlayerId = 0;
    int exitPlayerId = 0;

    SetVertigoOnPlayerCommandData_Photon() = default;
    SetVertigoOnPlayerCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                         int receiveCommandNumber, int vertigoPlayerId, int exitPlayerId)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          vertigoPlayerId(vertigoPlayerId),
          exitPlayerId(exitPlayerId)
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        // {"redCarpetPlayerId":5,"exitPlayerId":2} read into a fresh record of this type gives
        // vertigoPlayerId 0 and exitPlayerId 2, and Read reports no error.
        v("vertigoPlayerId", s.vertigoPlayerId);
        v("exitPlayerId", s.exitPlayerId);
    }
};

class StartGameCommandData_Photon : public LegacyCommandDataOf<StartGameCommandData_Photon> {
public:
    // The list holds roles without ids, so whose role an entry is can be told just from its
    // position. Don't sort or filter it on the way.
    std::vector<Logic::RoleList> playerRoles{};
    std::vector<int> whoCanSpeak{};

    StartGameCommandData_Photon() = default;
    StartGameCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                int receiveCommandNumber, std::vector<Logic::RoleList> playerRoles,
                                std::vector<int> whoCanSpeak)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          playerRoles(std::move(playerRoles)),
          whoCanSpeak(std::move(whoCanSpeak))
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("playerRoles", s.playerRoles);
        v("whoCanSpeak", s.whoCanSpeak);
    }
};

class UpdateFinalVotesCommandData_Photon : public LegacyCommandDataOf<UpdateFinalVotesCommandData_Photon> {
public:
    // The full constructor doesn't set this, so it is 0 after building and has to be assigned if
    // the text is to name a voter.
    int voterId = 0;

    UpdateFinalVotesCommandData_Photon() = default;
    // The pair has no member here, so neither half of it reaches the text, whereas
    // UpdateFinalVotesCommandData carries its voteData.
    UpdateFinalVotesCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                       int receiveCommandNumber, const std::pair<int, int>& /*voteData*/)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber)
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("voterId", s.voterId);
    }
};

class UpdateNightActionSelectionCommandData_Photon
    : public LegacyCommandDataOf<UpdateNightActionSelectionCommandData_Photon> {
public:
    RoleActionsData roleActionsData{};
    // Has the same name as argument, member and key; in the voice record and the two vote waits
    // the argument is called utcNow instead.
    DateTime startTime{};

    UpdateNightActionSelectionCommandData_Photon() = default;
    UpdateNightActionSelectionCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                                 int receiveCommandNumber, RoleActionsData roleActionsData,
                                                 DateTime startTime)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          roleActionsData(std::move(roleActionsData)),
          startTime(startTime)
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("roleActionsData", s.roleActionsData);
        v("startTime", s.startTime);
    }
};

// Shares its shape with the green path and vertigo waits: exitPlayerId and utcNow. The own keys of
// the three are the same, so a text doesn't show by them which record it came from.
class WaitForBeautifulMindSelectCommandData_Photon
    : public LegacyCommandDataOf<WaitForBeautifulMindSelectCommandData_Photon> {
public:
    int exitPlayerId = 0;
    // A missing utcNow leaves DateTime{} in a fresh record with no error, so code that counts from
    // this time can't take a decoded value for granted.
    DateTime utcNow{};

    WaitForBeautifulMindSelectCommandData_Photon() = default;
    WaitForBeautifulMindSelectCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                                 int receiveCommandNumber, int exitPlayerId, DateTime utcNow)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          exitPlayerId(exitPlayerId),
          utcNow(utcNow)
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("exitPlayerId", s.exitPlayerId);
        v("utcNow", s.utcNow);
    }
};

class WaitForFinalVoteCommandData_Photon : public LegacyCommandDataOf<WaitForFinalVoteCommandData_Photon> {
public:
    // Has no constructor argument: it is empty after building, while inDefensePlayerIds and
    // startTime are set.
    std::vector<int> inGamePlayerIds{};
    std::vector<int> inDefensePlayerIds{};
    DateTime startTime{};

    WaitForFinalVoteCommandData_Photon() = default;
    WaitForFinalVoteCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                       int receiveCommandNumber, std::vector<int> inDefensePlayerIds, DateTime utcNow)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          inDefensePlayerIds(std::move(inDefensePlayerIds)),
          startTime(utcNow)
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("inGamePlayerIds", s.inGamePlayerIds);
        v("inDefensePlayerIds", s.inDefensePlayerIds);
        // The argument and WaitForFinalVoteCommandData say utcNow, but the key is startTime.
        // Renaming it to match would make Read skip the time in texts that use the present key.
        v("startTime", s.startTime);
    }
};

class WaitForGreenPathSelectCommandData_Photon : public LegacyCommandDataOf<WaitForGreenPathSelectCommandData_Photon> {
public:
    int exitPlayerId = 0;
    DateTime utcNow{};

    WaitForGreenPathSelectCommandData_Photon() = default;
    WaitForGreenPathSelectCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                             int receiveCommandNumber, int exitPlayerId, DateTime utcNow)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          exitPlayerId(exitPlayerId),
          utcNow(utcNow)
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("exitPlayerId", s.exitPlayerId);
        v("utcNow", s.utcNow);
    }
};

// Carries the same six keys as WaitForHandshakeCommandData in another order. Reading looks keys up
// by name, so their order in the text doesn't matter; in the constructor it does, since arguments
// go by position.
class WaitForHandshakeCommandData_Photon : public LegacyCommandDataOf<WaitForHandshakeCommandData_Photon> {
public:
    int voterId = 0;
    int startedHandshakes = 0;
    DateTime utcNow{};
    std::vector<int> remainPlayers{};
    std::vector<int> inGames{};
    // Maps an id to one int: {"2":5,"3":2} gives playerVotes[2] = 5 and playerVotes[3] = 2. The
    // keys are parsed strictly, so " 2" or "+2" refuses the record.
    std::map<int, int> playerVotes{};

    WaitForHandshakeCommandData_Photon() = default;
    WaitForHandshakeCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                       int receiveCommandNumber, int voterId, int startedHandshakes, DateTime utcNow,
                                       std::vector<int> remainPlayers, std::vector<int> inGames,
                                       std::map<int, int> playerVotes)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          voterId(voterId),
          startedHandshakes(startedHandshakes),
          utcNow(utcNow),
          remainPlayers(std::move(remainPlayers)),
          inGames(std::move(inGames)),
          playerVotes(std::move(playerVotes))
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("voterId", s.voterId);
        v("startedHandshakes", s.startedHandshakes);
        v("utcNow", s.utcNow);
        v("remainPlayers", s.remainPlayers);
        v("inGames", s.inGames);
        v("playerVotes", s.playerVotes);
    }
};

class WaitForInitialVoteCommandData_Photon : public LegacyCommandDataOf<WaitForInitialVoteCommandData_Photon> {
public:
    int toBeVoted = 0;
    std::vector<int> remianToBeVoted{};
    DateTime startTime{};
    // This list and inDefensePlayerIds have no constructor argument and stay empty unless assigned
    // after building.
    std::vector<int> inGamePlayerIds{};
    std::vector<int> inDefensePlayerIds{};

    WaitForInitialVoteCommandData_Photon() = default;
    // Nothing removes toBeVoted from remianToBeVoted or checks whether it is there, so the caller
    // must pass the list just as it should appear in the text.
    WaitForInitialVoteCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                         int receiveCommandNumber, int toBeVoted, std::vector<int> remianToBeVoted,
                                         DateTime utcNow)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          toBeVoted(toBeVoted),
          remianToBeVoted(std::move(remianToBeVoted)),
          startTime(utcNow)
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("toBeVoted", s.toBeVoted);
        v("remianToBeVoted", s.remianToBeVoted);
        v("startTime", s.startTime);
        v("inGamePlayerIds", s.inGamePlayerIds);
        v("inDefensePlayerIds", s.inDefensePlayerIds);
    }
};

class WaitForLastMoveSelectCommandData_Photon : public LegacyCommandDataOf<WaitForLastMoveSelectCommandData_Photon> {
public:
    int exitPlayerId = 0;
    // The key is utc, not utcNow as in the beautiful mind, green path and vertigo waits. A text
    // with utcNow leaves this time unset without an error.
    DateTime utc{};
    // An empty list, null and, in a fresh record, a missing key all read as no moves, so the three
    // can't be told apart afterwards.
    std::vector<LastMove> lastMoves{};

    WaitForLastMoveSelectCommandData_Photon() = default;
    WaitForLastMoveSelectCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                            int receiveCommandNumber, int exitPlayerId, DateTime utc,
                                            std::vector<LastMove> lastMoves)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          exitPlayerId(exitPlayerId),
          utc(utc),
          lastMoves(std::move(lastMoves))
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("exitPlayerId", s.exitPlayerId);
        v("utc", s.utc);
        v("lastMoves", s.lastMoves);
    }
};

class WaitForMayorActionCommandData_Photon : public LegacyCommandDataOf<WaitForMayorActionCommandData_Photon> {
public:
    // The full constructor leaves both members at their defaults, false and DateTime{}; the time
    // passed to it doesn't become startTime. Assign them before ToJson if the text is to say
    // anything else.
    bool canMayorAction = false;
    DateTime startTime{};

    WaitForMayorActionCommandData_Photon() = default;
    WaitForMayorActionCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                         int receiveCommandNumber, int /*mayorId*/, DateTime /*utcNow*/)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber)
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("canMayorAction", s.canMayorAction);
        v("startTime", s.startTime);
    }
};

class WaitForNightActionsCommandData_Photon : public LegacyCommandDataOf<WaitForNightActionsCommandData_Photon> {
public:
    std::vector<int> inGamePlayerIds{};
    DateTime utcNow{};
    // An item is tied to a seat by its own MyId and not by its position. Nothing checks that these
    // ids are unique or match inGamePlayerIds.
    std::vector<RoleInfo> customClass{};

    WaitForNightActionsCommandData_Photon() = default;
    WaitForNightActionsCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                          int receiveCommandNumber, std::vector<int> inGamePlayerIds, DateTime utcNow,
                                          std::vector<RoleInfo> customClass)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          inGamePlayerIds(std::move(inGamePlayerIds)),
          utcNow(utcNow),
          customClass(std::move(customClass))
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("inGamePlayerIds", s.inGamePlayerIds);
        v("utcNow", s.utcNow);
        // A bad MyId in the second item is reported under the path customClass[1].MyId, and one
        // such item refuses the whole record.
        v("customClass", s.customClass);
    }
};

class WaitForRedCarpetSelectCommandData_Photon : public LegacyCommandDataOf<WaitForRedCarpetSelectCommandData_Photon> {
public:
    int exitPlayerId = 0;
    // A DateTime, though the name sounds like a duration. The key is spentTime too, where the
    // green path wait has utcNow.
    DateTime spentTime{};

    WaitForRedCarpetSelectCommandData_Photon() = default;
    WaitForRedCarpetSelectCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                             int receiveCommandNumber, int exitPlayerId, DateTime spentTime)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          exitPlayerId(exitPlayerId),
          spentTime(spentTime)
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("exitPlayerId", s.exitPlayerId);
        v("spentTime", s.spentTime);
    }
};

// Its members match those of other waits, but it has to stay a type of its own:
// LegacyCommandDataTypes lists the family by type, and Read copies and assigns through the exact
// derived class.
class WaitForVertigoSelectCommandData_Photon : public LegacyCommandDataOf<WaitForVertigoSelectCommandData_Photon> {
public:
    int exitPlayerId = 0;
    // Stored as handed in. No clock is read here, so the caller decides which moment it stands
    // for.
    DateTime utcNow{};

    WaitForVertigoSelectCommandData_Photon() = default;
    WaitForVertigoSelectCommandData_Photon(std::string_view commandName, int commandNumber, int dayNumber,
                                           int receiveCommandNumber, int exitPlayerId, DateTime utcNow)
        : LegacyCommandDataOf(commandName, commandNumber, dayNumber, receiveCommandNumber),
          exitPlayerId(exitPlayerId),
          utcNow(utcNow)
    {
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("exitPlayerId", s.exitPlayerId);
        v("utcNow", s.utcNow);
    }
};

// Every record of the family, in the order above.
using LegacyCommandDataTypes = std::tuple<
    ActivateSimVoiceCommandData_Photon,
    ActivateVoiceCommandData_Photon,
    AnnounceBeautifulMindCommandData_Photon,
    AnnounceChallengeCommandData_Photon,
    AnnounceFinalVoteResultsData_Photon,
    AnnounceGreenPathCommandData_Photon,
    AnnounceHandshakeResultCommandData_Photon,
    AnnounceHandshakeSelectCommandData_Photon,
    AnnounceInitialVoteCommandData_Photon,
    AnnounceInitialVoteResultsCommandData_Photon,
    AnnounceLastMoveCommandData_Photon,
    AnnounceMayorActionCommandData_Photon,
    AnnounceRedCarpetCommandData_Photon,
    AnnounceStartVoteCommandData_Photon,
    DayAnnouncementCommandData_Photon,
    EndOfTheNightCommandData_Photon,
    FinishGameCommandData_Photon,
    HandleNightCommandData_Photon,
    RandomPlayerExitCommandData_Photon,
    SetChallengeSpeakerCommandData_Photon,
    SetFinalShotCommandData_Photon,
    SetupGameCommandData_Photon,
    SetVertigoOnPlayerCommandData_Photon,
    StartGameCommandData_Photon,
    UpdateFinalVotesCommandData_Photon,
    UpdateNightActionSelectionCommandData_Photon,
    WaitForBeautifulMindSelectCommandData_Photon,
    WaitForFinalVoteCommandData_Photon,
    WaitForGreenPathSelectCommandData_Photon,
    WaitForHandshakeCommandData_Photon,
    WaitForInitialVoteCommandData_Photon,
    WaitForLastMoveSelectCommandData_Photon,
    WaitForMayorActionCommandData_Photon,
    WaitForNightActionsCommandData_Photon,
    WaitForRedCarpetSelectCommandData_Photon,
    WaitForVertigoSelectCommandData_Photon>;

}  // namespace BoardGame::Command::Kovra
