/*
 * Splits a vote into records for the open question, for one single vote and for the result, so a
 * vote can travel alone while the totals travel as maps from an id to a list. Each record names
 * its keys and members in Fields. The keys are close but not equal from record to record, for
 * example inDefencePlayers, inDefencePlayerIds and inDefensePlayers, so a string can't be carried
 * over from one record to another.
 */
#pragma once
// Records of the day vote (initial vote, defence, final vote, random exit).
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "match/commands/CommandRecords.h"

namespace BoardGame::Command {

class AnnounceStartVoteCommandData : public CommandDataOf<AnnounceStartVoteCommandData> {
public:
    std::vector<int> whoCanBeVoted{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("whoCanBeVoted", s.whoCanBeVoted);
    }
};

class WaitForInitialVoteCommandData : public CommandDataOf<WaitForInitialVoteCommandData> {
public:
    int toBeVoted = 0;
    std::vector<int> remianToBeVoted{};
    DateTime utcNow{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("toBeVoted", s.toBeVoted);
        v("remianToBeVoted", s.remianToBeVoted);
        // WaitForInitialVoteCommandData_Photon calls its time startTime, so the two texts don't
        // match on this key, although they agree on remianToBeVoted.
        v("utcNow", s.utcNow);
    }
};

// voteOfPlayerToPlayer: (vote 1/0, voter id, player on trial).
class UpdateInitialVotesCommandData : public CommandDataOf<UpdateInitialVotesCommandData> {
public:
    // {1, 4, 7} is vote 1 by voter 4 on player 7; {0, 4, 7} is the same voter with vote 0.
    std::tuple<int, int, int> voteOfPlayerToPlayer{};
    std::vector<int> inDefencePlayers{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("voteOfPlayerToPlayer", s.voteOfPlayerToPlayer);
        v("inDefencePlayers", s.inDefencePlayers);
    }
};

class AnnounceInitialVoteResultsCommandData : public CommandDataOf<AnnounceInitialVoteResultsCommandData> {
public:
    // A key with an empty list and a missing key are different states here.
    std::map<int, std::vector<int>> playersAndVotes{};
    std::vector<int> inDefencePlayerIds{};
    std::vector<int> canDefense{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("playersAndVotes", s.playersAndVotes);
        v("inDefencePlayerIds", s.inDefencePlayerIds);
        v("canDefense", s.canDefense);
    }
};

class WaitForFinalVoteCommandData : public CommandDataOf<WaitForFinalVoteCommandData> {
public:
    std::vector<int> inDefensePlayers{};
    DateTime utcNow{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("inDefensePlayers", s.inDefensePlayers);
        v("utcNow", s.utcNow);
    }
};

// voteData: (voter id, chosen defender or -1).
class UpdateFinalVotesCommandData : public CommandDataOf<UpdateFinalVotesCommandData> {
public:
    // {4, 9} means that voter 4 chose defender 9, and {4, -1} that voter 4 chose nobody. The
    // default {0, 0} is not the no-choice value, so -1 has to be set explicitly.
    std::pair<int, int> voteData{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("voteData", s.voteData);
    }
};

class AnnounceFinalVoteResultsCommandData : public CommandDataOf<AnnounceFinalVoteResultsCommandData> {
public:
    std::map<int, std::vector<int>> finalVotes{};
    std::vector<int> exitPlayers{};
    bool canIShowTheResults = false;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("finalVotes", s.finalVotes);
        v("exitPlayers", s.exitPlayers);
        v("canIShowTheResults", s.canIShowTheResults);
    }
};

class RandomPlayerExitCommandData : public CommandDataOf<RandomPlayerExitCommandData> {
public:
    int exitId = 0;
    // Nothing in this record checks that exitId is one of these.
    std::vector<int> equalVotes{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("exitId", s.exitId);
        v("equalVotes", s.equalVotes);
    }
};

}  // namespace BoardGame::Command
