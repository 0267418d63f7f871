/*
 * Defines plain records for the prompts and outcomes around a player's exit: the mayor step, the
 * choice of a last-move card and the follow-up of the single cards. A record holds public members
 * and a static Fields function, which hands a visitor one key and one reference per member, so no
 * reading or writing code sits here. Prompts carry a player id and a time, outcomes the chosen
 * values. The records share no state, which is why the single-card records repeat exitPlayerId in
 * both prompt and outcome.
 */
#pragma once
// Records of the mayor's decision and the last-move cards.
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "match/commands/CommandRecords.h"
#include "match/rules/PlayerRole.h"

namespace BoardGame::Command {

// The record passes its own type to the base because Fields is a member template and so cannot be
// virtual; generic code can reach it only through the concrete type.
class WaitForMayorActionCommandData : public CommandDataOf<WaitForMayorActionCommandData> {
public:
    int mayorId = 0;
    DateTime utcNow{};

    using CommandDataOf::CommandDataOf;

    // S deduces to a const type for a const record, so one list can serve a visitor that reads the
    // members and one that fills them. V is taken by lvalue reference, so the visitor must be a
    // named object and keeps its state from call to call.
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("mayorId", s.mayorId);
        v("utcNow", s.utcNow);
    }
};

class AnnounceMayorActionCommandData : public CommandDataOf<AnnounceMayorActionCommandData> {
public:
    // Iteration runs in ascending key order whatever the insertion order, with one list per key;
    // the list keeps its own order and any duplicates.
    std::map<int, std::vector<int>> finalVotes{};
    std::vector<int> inDefensePlayerIds{};
    Logic::MayorAbilityData mayorAction{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("finalVotes", s.finalVotes);
        v("inDefensePlayerIds", s.inDefensePlayerIds);
        v("mayorAction", s.mayorAction);
    }
};

class WaitForLastMoveSelectCommandData : public CommandDataOf<WaitForLastMoveSelectCommandData> {
public:
    int exitPlayerId = 0;
    DateTime utc{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("exitPlayerId", s.exitPlayerId);
        // The time's key varies between prompts: utc here, utcNow for vertigo, green path and
        // beautiful mind, spentTime for the red carpet. A visitor that matches by key needs the
        // spelling of the record at hand.
        v("utc", s.utc);
    }
};

class AnnounceLastMoveCommandData : public CommandDataOf<AnnounceLastMoveCommandData> {
public:
    std::pair<int, LastMove> selectorLastMove{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        // The pair reaches the visitor as one value under one key, so the visitor must accept a
        // pair of int and LastMove.
        v("selectorLastMove", s.selectorLastMove);
    }
};

class WaitForVertigoSelectCommandData : public CommandDataOf<WaitForVertigoSelectCommandData> {
public:
    int exitPlayerId = 0;
    DateTime utcNow{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("exitPlayerId", s.exitPlayerId);
        v("utcNow", s.utcNow);
    }
};

class SetVertigoOnPlayerCommandData : public CommandDataOf<SetVertigoOnPlayerCommandData> {
public:
    int vertigoPlayerId = 0;
    int exitPlayerId = 0;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("vertigoPlayerId", s.vertigoPlayerId);
        v("exitPlayerId", s.exitPlayerId);
    }
};

class WaitForGreenPathSelectCommandData : public CommandDataOf<WaitForGreenPathSelectCommandData> {
public:
    int exitPlayerId = 0;
    DateTime utcNow{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("exitPlayerId", s.exitPlayerId);
        v("utcNow", s.utcNow);
    }
};

class AnnounceGreenPathCommandData : public CommandDataOf<AnnounceGreenPathCommandData> {
public:
    int greenPathPlayerId = 0;
    int exitPlayerId = 0;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("greenPathPlayerId", s.greenPathPlayerId);
        v("exitPlayerId", s.exitPlayerId);
    }
};

class WaitForRedCarpetSelectCommandData : public CommandDataOf<WaitForRedCarpetSelectCommandData> {
public:
    int exitPlayerId = 0;
    // Has the same DateTime type as the other prompts' times; only the name and key differ.
    DateTime spentTime{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("exitPlayerId", s.exitPlayerId);
        v("spentTime", s.spentTime);
    }
};

class AnnounceRedCarpetCommandData : public CommandDataOf<AnnounceRedCarpetCommandData> {
public:
    int redCarpetPlayerId = 0;
    int exitPlayerId = 0;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("redCarpetPlayerId", s.redCarpetPlayerId);
        v("exitPlayerId", s.exitPlayerId);
    }
};

class WaitForBeautifulMindSelectCommandData : public CommandDataOf<WaitForBeautifulMindSelectCommandData> {
public:
    int exitPlayerId = 0;
    DateTime utcNow{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("exitPlayerId", s.exitPlayerId);
        v("utcNow", s.utcNow);
    }
};

class AnnounceBeautifulMindCommandData : public CommandDataOf<AnnounceBeautifulMindCommandData> {
public:
    std::pair<int, Logic::RoleList> beautifulMindData{};
    // Starts as false, so a positive outcome has to be set explicitly.
    bool success = false;
    int exitPlayerId = 0;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("beautifulMindData", s.beautifulMindData);
        v("success", s.success);
        v("exitPlayerId", s.exitPlayerId);
    }
};

class SetFinalShotCommandData : public CommandDataOf<SetFinalShotCommandData> {
public:
    int exitPlayerId = 0;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("exitPlayerId", s.exitPlayerId);
    }
};

}  // namespace BoardGame::Command
